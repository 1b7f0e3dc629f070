/*
 * Finds the tab for a document that has been read and brings the text into it. openDocumentRead()
 * has receiver() compare the document with the records of the tabs, then follows one of three
 * ways: a check against the tab already holding it, a takeover of the first tab, or a new tab. The
 * first two must wait for an editor whose creation is complete, the check through
 * whenEditorReady(). The stored folder changes only when a tab takes the text, not when the
 * document was already open.
 */
#include "DocumentOpening.h"

#include "components/MyViewNavigator.h"
#include "platform/EventServices.h"
#include "platform/SettingsStore.h"
#include "platform/TabHost.h"
#include "views/EditorHost.h"
#include "views/EditorView.h"
#include "views/files/DocumentCommands.h"
#include "views/files/ReopenCheck.h"

#include <QPointer>

using namespace DocumentPlacement;

namespace {

// A tab of another kind adds a null rather than being skipped, so a position in the list is also
// the index of the tab.
QList<const DocumentRecord *> tabRecords(TabHost &tabs)
{
    QList<const DocumentRecord *> records;
    for (int i = 0; i < tabs.count(); ++i) {
        const auto *tab = qobject_cast<MyViewNavigator *>(tabs.navigator(i));
        records << (tab ? &tab->record() : nullptr);
    }
    return records;
}

EditorView *editorOf(ViewNavigator *tab) { return tab ? qobject_cast<EditorView *>(tab->activeView()) : nullptr; }

void storeBrowserFolder(EditorHost &host, const Document &document)
{
    const QString folder = document.browserFolder();
    // A document without a folder leaves the last stored one in place.
    if (folder.isEmpty()) return;
    host.settings().setValue("dir", folder);
    host.settings().flush();
}

}

void whenEditorReady(ViewNavigator &tab, std::function<void(EditorView &)> fn)
{
    const auto whenCreated = [fn = std::move(fn)](EditorView *editor) { editor->whenCreated([editor, fn] { fn(*editor); }); };
    if (EditorView *editor = editorOf(&tab)) return whenCreated(editor);
    // The tab is the context of the connection, so a tab deleted while waiting takes the pending
    // call with it.
    QObject::connect(&tab, &ViewNavigator::activeViewChanged, &tab, [whenCreated](View *view) {
        if (auto *editor = qobject_cast<EditorView *>(view)) whenCreated(editor);
    }, Qt::SingleShotConnection);
}

Receiver openDocumentRead(EditorHost &host, const Document &document, ViewNavigator *leaving)
{
    TabHost &tabs = host.tabHost();
    // While the program is in the background a tab may have no view yet: the first tab takes a
    // document only when its view is there to show it.
    const bool firstTabUntouched = host.tabsState().firstTabUntouched() && editorOf(tabs.navigator(0));
    const Placement placement = receiver(tabRecords(tabs), document.wanted, firstTabUntouched);
    if (placement.receiver == Receiver::HoldingTab) {
        // The call below runs later, when the tab may be gone; the guarded pointer is then null
        // and the check is skipped. The document is captured by value because the caller's
        // reference need not last that long.
        QPointer<ViewNavigator> tab = tabs.navigator(placement.index);
        tabs.setSelectedIndex(placement.index);
        // Compared only once the tab's view holds its text: any earlier, an unsaved text would be
        // matched against an empty area.
        callLater(tab, [tab, document] {
            if (tab) whenEditorReady(*tab, [document](EditorView &editor) { editor.documents().reopenCheck->check(document); });
        });
    } else if (placement.receiver == Receiver::FirstTab) {
        auto *first = qobject_cast<MyViewNavigator *>(tabs.navigator(0));
        tabs.setSelectedIndex(0);
        host.tabsState().markTouched();
        storeBrowserFolder(host, document);
        DocumentRecord record = document.record;
        // The tab keeps its own mark while the rest of its record becomes the document's.
        record.mark = first->record().mark;
        first->setRecord(std::move(record));
        EditorView *editor = editorOf(first);
        // Its creation would put the start text in place over the document.
        editor->whenCreated([editor, text = document.areaText] {
            editor->showText(text);
        });
    } else {
        host.tabsState().markTouched();
        storeBrowserFolder(host, document);
        host.addDocumentTab(DocumentCommands::newDocumentTab(host, document.record, document.areaText));
    }
    host.tabsState().requestScroll(TabsState::Scroll::ToSelected);
    // The browser goes only now, so the indexes in placement stayed valid above. Its own index is
    // looked up afresh, as a tab may have been added.
    if (leaving) tabs.removeTab(tabs.indexOf(leaving));
    // Counted after the removal: a browser and one receiving tab leave a count of 1, and the bar
    // stays as it was.
    if (tabs.count() > 1) host.setTabBarShown(true);
    return placement.receiver;
}
