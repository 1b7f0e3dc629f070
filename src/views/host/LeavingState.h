#pragma once
#include <utility>

// How the program leaves the screen. A trip to the background deactivates the editor view and the
// application, in either order; the second of the two writes the tabs, once the view has put its
// snapshot in. A program leaving for good keeps nothing more.
class LeavingState
{
public:
    void viewActivated() { m_deactivated = false; }
    // One of the two deactivations: true when the tabs are to be written now.
    bool deactivated() { return std::exchange(m_deactivated, true); }
    bool deactivatedSinceShown() const { return m_deactivated; }

    void leaveForGood() { m_leavingForGood = true; }
    bool leavingForGood() const { return m_leavingForGood; }

private:
    bool m_deactivated = false;
    bool m_leavingForGood = false;
};
