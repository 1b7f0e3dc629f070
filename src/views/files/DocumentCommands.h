#pragma once
#include "platform/SharedText.h"
#include "views/EditorParts.h"
#include "views/files/DocumentPlacement.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class EditorHost;
class MyViewNavigator;
struct DocumentEvent;

// The file commands of one editor view: new, open, save, save as, close with the prompt, close
// all, and the reopen check of a document opened again. Every command works on the view's own
// tab; answers of the document storage arrive later and land in the view that is active then.
class DocumentCommands : public QObject
{
    Q_OBJECT
public:
    explicit DocumentCommands(const EditorParts &parts);

    void newDocument();
    void openDocument();
    // True when the text was written at once (the tab is then marked saved).
    bool saveDocument(bool closing = false);
    void saveAs();
    void closeDocument();
    void closeAll();
    void closeAfterSaving();
    void closeWithoutSaving(bool fromButton = true);
    void cancelClose();
    // The answers to the question asked when the file changed on disk since it was read or
    // saved: write over it, or save this text elsewhere and keep both.
    void overwriteChanged();
    void keepBothChanged();

    void onRead(const DocumentEvent &event);
    void onEdit(const DocumentEvent &event);
    // A document by path, for a tab saved while its view still had to read it: its folder
    // becomes "dir"; returns the text, or none when unreadable.
    std::optional<QString> openByPath(const QString &path);
    // The check of a document opened again in the tab that holds it: the text read is taken
    // when it is the tab's, else the person is asked.
    void reopenCheck(const DocumentPlacement::Document &document);
    void takeReopened();
    static QString documentName(const QString &address);
    // What the document at the address is on disk now; empty when that cannot be told.
    static QString stampOf(const QString &address);

    // A new tab for a document read, its view starting with the document's text (also left in
    // the tabs' start text).
    static MyViewNavigator *newDocumentTab(EditorHost &host, const DocumentRecord &record, const QString &text);

    QString reopenedText; // the text found by the reopen check, as the text area would hold it

private:
    MyViewNavigator *record() const;
    void removeThisTab();
    // Marks the tab saved with what the write changed in its record.
    void markSaved(MyViewNavigator &tab, const SharedText &writtenText,
                   const std::function<void(DocumentRecord &)> &written = [](DocumentRecord &) {});
    void takeReopenedFile(DocumentRecord &record) const;
    bool writeAtOnce(MyViewNavigator &tab, bool closing);

    const EditorParts m_parts;
    DocumentRecord m_reopened; // the file found by the reopen check: its line breaks, encoding and stamp
    bool m_closingAfterOverwrite = false; // the save asking was the close prompt's Yes
};
