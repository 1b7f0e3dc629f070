#pragma once
#include "components/DocumentRecord.h"
#include "platform/SharedText.h"

#include <QObject>
#include <functional>

class DialogPlacer;
class EditorDialogs;
class EditorHistory;
class EditorMessages;
class MyViewNavigator;
class TextArea;
class View;
struct DocumentEvent;
struct EditorParts;

// Save and save as of one editor view's document, with the question asked when the file
// changed on disk since it was read or saved. Only a save written at once marks the tab saved.
class DocumentSaving : public QObject
{
    Q_OBJECT
public:
    DocumentSaving(const EditorParts &parts, QObject *owner);

    // True when the text was written at once (the tab is then marked saved). With closing, a
    // save written at once closes the tab.
    bool saveDocument(bool closing = false);
    void saveAs();
    // The answers to the question asked when the file changed on disk since it was read or
    // saved: write over it, or save this text elsewhere and keep both.
    void overwriteChanged();
    void keepBothChanged();
    // The document storage wrote the text where the picker said.
    void onEdit(const DocumentEvent &event);

signals:
    // A save made to close the tab was written: the tab closes.
    void savedForClose();

private:
    MyViewNavigator *record() const;
    // Marks the tab saved with what the write changed in its record.
    void markSaved(MyViewNavigator &tab, const SharedText &writtenText,
                   const std::function<void(DocumentRecord &)> &written = [](DocumentRecord &) {});
    bool writeAtOnce(MyViewNavigator &tab, bool closing);

    View &m_view;
    TextArea &m_textArea;
    EditorHistory &m_history;
    EditorMessages &m_messages;
    EditorDialogs &m_dialogs;
    DialogPlacer &m_placer;
    bool m_closingAfterOverwrite = false; // the save asking was the close prompt's Yes
};
