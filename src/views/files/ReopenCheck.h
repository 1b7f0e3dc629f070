#pragma once
#include "views/files/DocumentPlacement.h"

#include <QObject>
#include <QString>

class DialogPlacer;
class EditorColouring;
class EditorDialogs;
class EditorHistory;
class MyViewNavigator;
class TextArea;
class View;
struct EditorParts;

// The check of a document opened again in the tab that holds it: the text read is taken when it
// is the tab's, else the person is asked with the reopen prompt.
class ReopenCheck : public QObject
{
    Q_OBJECT
public:
    ReopenCheck(const EditorParts &parts, QObject *owner);

    void check(const DocumentPlacement::Document &document);
    // The prompt's yes: the text read replaces the tab's.
    void takeReopened();

    QString reopenedText; // the text found by the check, as the text area would hold it

private:
    MyViewNavigator *record() const;
    void takeReopenedFile(DocumentRecord &record) const;

    View &m_view;
    TextArea &m_textArea;
    EditorHistory &m_history;
    EditorColouring &m_colouring;
    EditorDialogs &m_dialogs;
    DialogPlacer &m_placer;
    DocumentRecord m_reopened; // the file found by the check: its line breaks, encoding and stamp
};
