#pragma once
#include <utility>

// Steps a run takes once, for the first editor view that reaches them.
class StartUpSteps
{
public:
    // The key listener is registered by the first view to complete: true for that view only.
    bool claimKeyListener() { return !std::exchange(m_keyListenerClaimed, true); }

    // The consent step runs once a run: until it has, the first view holds its menu open, unseen,
    // for the consent request to close. True for the view that takes it.
    bool takeConsentStep() { return !std::exchange(m_consentStepTaken, true); }
    bool consentStepTaken() const { return m_consentStepTaken; }

private:
    bool m_keyListenerClaimed = false;
    bool m_consentStepTaken = false;
};
