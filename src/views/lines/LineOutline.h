#pragma once
#include <QObject>

class Main_mobile;
class QListWidget;

// The outline of the go-to-line dialog: a list under its entry with the rows OutlineRows gives
// for the latest reading of the document. A tap on a row goes to its line as typing the number
// would; Enter with a name typed goes to the first row that holds it.
class LineOutline : public QObject
{
    Q_OBJECT
public:
    explicit LineOutline(Main_mobile &view);

    // Enter in the entry: true when a name was typed and a row holds it, the first one taken.
    bool takeEnter();

    QListWidget *list;

private:
    void refresh();
    void goTo(int row);

    Main_mobile &m_view;
    std::vector<int> m_lines; // of the rows shown
};
