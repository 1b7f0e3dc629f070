#pragma once
#include "platform/SharedText.h"

#include <QObject>
#include <QString>
#include <optional>

class EditorHost;
class Main_mobile;
class MyViewNavigator;
struct DocumentEvent;

// The file commands of one editor view: new, open, save, save as, close with the prompt, close
// all, and the reopen check of a document opened again. Every command works on the view's own
// tab; answers of the document storage arrive later and land in the view that is active then.
class DocumentCommands : public QObject
{
    Q_OBJECT
public:
    explicit DocumentCommands(Main_mobile &view);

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
    // encoding: the name of the document's encoding on disk ("" or "UTF-8" for UTF-8).
    QString openByAddress(const QString &address, const QString &text, const QString &encoding = {});
    void reopenByAddress(const QString &address, const QString &text, const QString &encoding = {});
    // A document by path: its folder becomes "dir"; returns the text, or none when unreadable.
    std::optional<QString> openByPath(const QString &path);
    void reopenByPath(const QString &path);
    void takeReopened();
    static QString documentName(const QString &address);

    // A new tab for a document read by address, its view starting with the document's text
    // (also left in the host's txt).
    static MyViewNavigator *newDocumentTab(EditorHost &host, const QString &address, const QString &name,
                                           const QString &storedText, const QString &encoding = {});

    QString reopenedText;
    QString reopenedLineBreak; // the line-break style of the text found by the reopen check
    QString reopenedEncoding;  // and its encoding
    QString reopenedStamp;     // and what the file was when it was read

private:
    MyViewNavigator *record() const;
    void removeThisTab();
    void markSaved(MyViewNavigator &tab, const SharedText &writtenText);
    void reopenCheck(const QString &storedText, const QString &encoding, const QString &stamp);
    void takeReopenedFile(MyViewNavigator &tab) const;
    bool writeAtOnce(MyViewNavigator &tab, bool closing);
    static QString stampOf(const QString &address);
    void storeDir(const QString &dir);
    // The folder of a document read by address.
    void storeFolderOf(const QString &address);

    Main_mobile &m_view;
    bool m_closingAfterOverwrite = false; // the save asking was the close prompt's Yes
};
