/*
 * Folds the window system's reports into flags and derives one answer from them, so that observe()
 * can tell a real change from a repeat.
 */
#include "Foreground.h"

bool Foreground::observe(Signal signal)
{
    const bool before = inForeground();
    switch (signal) {
    case Shown: m_shown = true; break;
    case Hidden: m_shown = false; break;
    case Minimised: m_minimised = true; break;
    case Restored: m_minimised = false; break;
    case Iconic: m_iconic = true; break;
    case NotIconic: m_iconic = false; break;
    case Exposed: m_exposed = true; break;
    case Unexposed: m_exposed = false; break;
    case Focused:
        m_focused = true;
        m_hadFocus = true;
        break;
    case Unfocused: m_focused = false; break;
    }
    return inForeground() != before;
}

bool Foreground::inForeground() const
{
    if (!m_shown || m_minimised || m_iconic) return false;
    // Shown alone gives true; after Focused and then Unfocused it is false until the focus
    // returns.
    return !m_hadFocus || (m_focused && m_exposed);
}
