#pragma once
#include "views/EditorParts.h"
#include "components/textedit/TextArea.h"
#include "views/editing/BracketMatcher.h"
#include "views/editing/EditingOptions.h"
#include "views/editing/TypedEdits.h"

#include <QObject>


// The editing options at work in an editor view's text area: typed keys go through the typing
// rules (auto-indent, closing pairs) and come out as the user's own change; the bracket beside
// the caret and its partner are marked, brackets that are not code (as the last colouring
// read the text) left out. While the colouring is behind the text, no bracket is marked.
class EditingKeys : public QObject
{
    Q_OBJECT
public:
    explicit EditingKeys(const EditorParts &parts);

    void follow(const EditingOptions &options);
    // What is marked now: nothing while the option is off or the colouring is behind the text.
    BracketMatch bracketMatch() const;
    // The boxes of the bracket and its partner.
    std::vector<PieceTextEdit::Mark> marks() const;

private:
    bool typed(const TextArea::Typed &typed);

    const EditorParts m_parts;
    TypedEdits m_rules;
    bool m_matchBracket = false;
    struct Found
    {
        quint32 colouring = 0; // the colouring request the match was found under
        int caret = -1;
        qsizetype length = -1;
        BracketMatch match;
    };
    mutable Found m_found; // a repaint without a move searches nothing
};
