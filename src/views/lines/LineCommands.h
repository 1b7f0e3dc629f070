#pragma once
#include "views/EditorParts.h"
#include "views/lines/LineSelection.h"

#include <QObject>
#include <QString>

class LineOutline;
class PopUp;
class QLabel;
class QPushButton;
class TextInput;

// The go-to-line dialog of one editor view: its heading says where the caret or the selection
// lies, its entry takes one line or a range of lines, and the range is selected once the dialog
// has closed. The reading of lines is LineRange's.
class LineCommands : public QObject
{
    Q_OBJECT
public:
    explicit LineCommands(const EditorParts &parts);

    // Menu row 5: opens the dialog, without modality.
    void openDialog();
    // The go button and Enter in the entry.
    void goToLines();

    QLabel *heading;
    TextInput *lineEntry;
    QPushButton *cancelButton;
    QPushButton *goButton;
    LineOutline *outline = nullptr; // the list under the entry, once the view initialises
    bool messageShowing = false; // a message of this dialog is showing: the dialog stays open

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PopUp *dialog() const;
    // The heading and the entry proposed, from where the caret or the selection lies.
    void fillIn();
    void closeUnlessMessage();
    void refuse(const QString &text);

    const EditorParts m_parts;
    LineSelection m_selection;
};
