/*
 * Chooses the rule that answers a typed text: the auto-indent line break first, then closing
 * pairs, then the auto-indent closer, and plain replacement last. Planning leaves m_brought behind
 * for applied(), so a plan must be applied before the next one is made.
 */
#include "TypedEdits.h"

#include <algorithm>

PlannedEdit TypedEdits::typed(const SharedText &text, int anchor, int caret, const QString &typed) const
{
    m_brought = false;
    const int begin = std::min(anchor, caret);
    const int end = std::max(anchor, caret);
    if (autoIndent && (typed == u"\r" || typed == u"\n" || typed == u"\r\n")) return AutoIndent::lineBreak(text, begin, end);
    if (typed.size() == 1) {
        if (closePairs) {
            if (auto edit = m_pairs.typed(text, anchor, caret, typed[0])) {
                // Stepping over has an empty text and wrapping has begin != end, so this holds
                // only for a new pair.
                m_brought = edit->text.size() == 2 && edit->begin == edit->end;
                return *edit;
            }
        }
        if (autoIndent && begin == end)
            if (auto edit = AutoIndent::closer(text, caret, typed[0])) return *edit;
    }
    const int after = begin + int(typed.size());
    return {begin, end, typed, after, after};
}

std::optional<PlannedEdit> TypedEdits::backspace(const SharedText &text, int anchor, int caret) const
{
    m_brought = false;
    return closePairs ? m_pairs.backspace(text, anchor, caret) : std::nullopt;
}

void TypedEdits::applied(const PlannedEdit &edit, int length) { m_pairs.edited(edit, length, m_brought); }
