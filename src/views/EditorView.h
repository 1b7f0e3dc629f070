#pragma once
#include "platform/SharedText.h"
#include "platform/View.h"
#include "views/undo/UndoHistory.h"

#include <functional>

class DocumentCommands;
struct DocumentRecord;
class EditorHost;
class MyViewNavigator;
class QKeyEvent;

// The editor view of a document tab, as the application and the browsers reach it.
class EditorView : public View
{
    Q_OBJECT
public:
    static constexpr char viewKind[] = "Main_mobile";
    static EditorView *create(EditorHost &host);
    QString kind() const override { return viewKind; }

    // The tab that holds the document record; nullptr while the view is in no tab.
    virtual MyViewNavigator *documentTab() const = 0;
    virtual DocumentCommands &documents() = 0;
    virtual SharedText text() const = 0;
    // Puts a text in place by code (a document opened) and asks for its colours.
    virtual void showText(const QString &text) = 0;
    // The saved mark to keep after the text was written.
    virtual SavedMark markSaved(const SharedText &text) const = 0;
    // Shows the message box with a text; with openAsWindows1252, it also offers to open the
    // document it refused as Windows-1252, which that does.
    virtual void showMessage(const QString &text, std::function<void()> openAsWindows1252 = {}) = 0;
    // Opens the close prompt, modal and centred (close-all asks it of each unsaved tab).
    virtual void openClosePrompt() = 0;
    virtual void closeDialogs() = 0;
    // A key press of the screen; returns true when the view handled it.
    virtual bool handleKey(QKeyEvent *event) = 0;

    // The data of a new tab's first view that starts with a text: the record and the text travel
    // with the tab, so that a tab whose view is made later cannot take another document's text.
    static QVariantMap startData(const DocumentRecord &record, const QString &text);

signals:
    // Something the snapshot holds may have changed: the text, the selection, the history or the
    // tab's saved mark.
    void snapshotChanged();
};
