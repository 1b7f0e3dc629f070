#pragma once

// Whether the program is in the foreground, from what the window system tells of its window.
// Window managers differ in what they report when a window is minimised: some set the window's
// state, some only mark it iconic or unmap it, and a phone-style one may only move the focus
// elsewhere. The program is in the foreground only while none of these holds.
class Foreground
{
public:
    enum Signal {
        Shown,
        Hidden,
        Minimised,   // the window's state
        Restored,
        Iconic,      // the window manager's own mark of a minimised window
        NotIconic,
        Exposed,     // mapped on the screen
        Unexposed,
        Focused,     // one of the program's windows has the focus
        Unfocused,
    };

    // Takes one report; true when it moved the program into or out of the foreground.
    bool observe(Signal signal);
    bool inForeground() const;

private:
    bool m_shown = false;
    bool m_minimised = false;
    bool m_iconic = false;
    bool m_exposed = true;
    bool m_focused = false;
    // A window manager may map and unmap the window while it frames it, and may not give it the
    // focus at once: the focus and the exposure count once the program has had the focus.
    bool m_hadFocus = false;
};
