#pragma once
#include "platform/SharedText.h"
#include "views/editing/PlannedEdit.h"

#include <optional>
#include <vector>

// Brackets and quotes typed in pairs: an opener brings its partner when a blank, the end of the
// line or a closer follows; a closer typed over one just brought steps over it; Backspace
// between an empty pair just brought removes both; an opener typed over a selection wraps it.
//
// It remembers the closers it brought for as long as every edit of the text is told to it
// (edited()); an edit it was not told of (the text's length tells) makes it forget them.
class ClosingPairs
{
public:
    static bool isOpener(QChar c);
    static QChar closerOf(QChar opener);

    // c typed over the selection [anchor, caret]; none when plain typing applies.
    std::optional<PlannedEdit> typed(const SharedText &text, int anchor, int caret, QChar c) const;
    std::optional<PlannedEdit> backspace(const SharedText &text, int anchor, int caret) const;

    // edit was applied, the text is now length long. brought: the edit came from typed() and
    // left a closer just after the caret.
    void edited(const PlannedEdit &edit, int length, bool brought);
    void forget() { m_closers.clear(); }

private:
    bool broughtAt(const SharedText &text, int position) const;

    std::vector<int> m_closers; // positions of the closers brought, in the text as it was left
    int m_length = -1;          // the text's length after the last edit told
};
