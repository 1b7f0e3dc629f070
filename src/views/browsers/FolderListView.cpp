#include "FolderListView.h"

#include "components/MyViewNavigator.h"
#include "platform/EventServices.h"
#include "platform/TabHost.h"
#include "skins/ScrollingTabBarSkin.h"
#include "views/Main_mobile.h"
#include "views/browsers/BrowserRows.h"
#include "platform/TextFile.h"

#include <QPointer>

FolderListView::FolderListView(EditorHost &host)
    : FolderBrowser(host, BrowserStrings::open())
{
}

void FolderListView::comp()
{
    FolderBrowser::comp();
    setMenuRows({{strings.langRetEdit}, {strings.langActu}, {strings.langRootDir}, {strings.langClos}});
}

ItemRenderer *FolderListView::makeRow() { return new FolderListViewRow(*this); }

void FolderListView::listChange(int row)
{
    switch (row) {
    case 0: backToEditor(); break;
    case 1: refresh(); break;
    case 2: goToRoot(); break;
    case 3: quit(); break;
    default: break;
    }
}

void FolderListView::changeDir()
{
    const ListingRow *row = selectedRow();
    if (!row) return;
    if (row->num == 1) enter(*row);
    else openFile(row->item.absoluteFilePath());
}

void FolderListView::openFile(const QString &path)
{
    // Read first: a file that went away or cannot be taken keeps the browser open and says so.
    const TextFile::Read read = TextFile::read(path);
    if (!read.error.isEmpty()) {
        showError(read.error);
        return;
    }
    EditorHost &host = this->host();
    TabHost &tabs = host.tabHost();
    const QString name = QFileInfo(path).fileName();
    const QString wanted = QDir::cleanPath(path);
    if (!host.initial) {
        tabs.setSelectedIndex(0);
        closeOwnTab();
        host.playFade();
        host.initial = true;
        auto *first = qobject_cast<MyViewNavigator *>(tabs.navigator(0));
        auto *editor = first ? qobject_cast<Main_mobile *>(first->activeView()) : nullptr;
        if (!editor) return;
        first->setLabel(name);
        if (const auto text = editor->documents->openByPath(path)) {
            editor->are->setText(*text);
            editor->XMLCodeH();
        }
        return;
    }
    int found = -1;
    for (int i = 0; i < tabs.count() && found < 0; ++i) {
        const auto *record = qobject_cast<MyViewNavigator *>(tabs.navigator(i));
        if (record && record->dir && QDir::cleanPath(record->dir->filePath(record->fileEnr)) == wanted) found = i;
    }
    if (found >= 0) {
        QPointer<ViewNavigator> tab = tabs.navigator(found);
        tabs.setSelectedIndex(found);
        host.scrollVal = ScrollingTabBarSkin::ToSelected;
        closeOwnTab();
        host.playFade();
        // Once the tab's view holds its text (a tab not shown yet in this run builds it first).
        callLater(tab, [tab, path] {
            if (auto *editor = tab ? qobject_cast<Main_mobile *>(tab->activeView()) : nullptr)
                editor->documents->reopenByPath(path);
        });
    } else {
        auto *record = new MyViewNavigator;
        record->setFileEnr(name);
        record->dir = QFileInfo(path).absoluteDir();
        record->pushView(Main_mobile::viewKind, QVariantMap{{QStringLiteral("file"), path}});
        tabs.addTab(record);
        host.playFade();
        host.scrollVal = ScrollingTabBarSkin::ToSelected;
        tabs.setSelectedIndex(tabs.count() - 1);
        closeOwnTab();
    }
    if (tabs.count() > 1) host.setShowTB(true);
}
