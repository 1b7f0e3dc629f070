#pragma once
#include "components/DocumentRecord.h"
#include "views/EditorParts.h"

#include <QObject>
#include <QString>
#include <optional>

class DocumentSaving;
class EditorHost;
class MyViewNavigator;
class ReopenCheck;
struct DocumentEvent;

// The file commands of one editor view: new, open, close with the prompt and close all; saving
// and the reopen check of a document opened again are units of their own. Every command works
// on the view's own tab; answers of the document storage arrive later and land in the view that
// is active then.
class DocumentCommands : public QObject
{
    Q_OBJECT
public:
    explicit DocumentCommands(const EditorParts &parts);

    void newDocument();
    void openDocument();
    void closeDocument();
    void closeAll();
    void closeAfterSaving();
    void closeWithoutSaving(bool fromButton = true);
    void cancelClose();

    void onRead(const DocumentEvent &event);
    // A document by path, for a tab saved while its view still had to read it: its folder
    // becomes "dir"; returns the text, or none when unreadable.
    std::optional<QString> openByPath(const QString &path);
    static QString documentName(const QString &address);
    // What the document at the address is on disk now; empty when that cannot be told.
    static QString stampOf(const QString &address);

    // A new tab for a document read, its view starting with the document's text (also left in
    // the tabs' start text).
    static MyViewNavigator *newDocumentTab(EditorHost &host, const DocumentRecord &record, const QString &text);

    DocumentSaving *saving;
    ReopenCheck *reopenCheck;

private:
    MyViewNavigator *record() const;
    void removeThisTab();

    const EditorParts m_parts;
};
