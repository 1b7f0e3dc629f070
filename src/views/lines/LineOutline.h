#pragma once
#include "views/EditorParts.h"
#include <QObject>

class LineCommands;
class QListWidget;
class SyntaxMarks;

// The outline of the go-to-line dialog: a list under its entry with the rows OutlineRows gives
// for the latest reading of the document. A tap on a row goes to its line as typing the number
// would; Enter with a name typed goes to the first row that holds it.
class LineOutline : public QObject
{
    Q_OBJECT
public:
    LineOutline(const EditorParts &parts, LineCommands &goToLine, SyntaxMarks &syntax);

    // Enter in the entry: true when a name was typed and a row holds it, the first one taken.
    bool takeEnter();

    QListWidget *list;

private:
    void refresh();
    void goTo(int row);

    const EditorParts m_parts;
    LineCommands &m_goToLine;
    SyntaxMarks &m_syntax;
    std::vector<int> m_lines; // of the rows shown
};
