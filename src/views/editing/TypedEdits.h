#pragma once
#include "views/editing/AutoIndent.h"
#include "views/editing/ClosingPairs.h"

// What a typed text or a Backspace does to the text area under the editing options that change
// the text: auto-indent and closing pairs. Every typed text gets an edit, plain typing included,
// so that the closers brought are followed through the typing between them.
class TypedEdits
{
public:
    bool autoIndent = false;
    bool closePairs = false;
    bool active() const { return autoIndent || closePairs; }

    // typed goes over the selection [anchor, caret]; a line break is "\r".
    PlannedEdit typed(const SharedText &text, int anchor, int caret, const QString &typed) const;
    // none: Backspace does what it always does.
    std::optional<PlannedEdit> backspace(const SharedText &text, int anchor, int caret) const;
    // edit, from typed() or backspace(), was applied; the text is now length long.
    void applied(const PlannedEdit &edit, int length);
    // The text changed some other way.
    void forget() { m_pairs.forget(); }

private:
    ClosingPairs m_pairs;
    mutable bool m_brought = false; // the last planned edit brought a closer
};
