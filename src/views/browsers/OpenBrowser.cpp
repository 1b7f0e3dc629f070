/*
 * Opens a file browser as the last tab of the tab host, and turns a long press on a list into the
 * number of the row held.
 */
#include "OpenBrowser.h"

#include "components/LongPressDetector.h"
#include "components/LongPressEvent.h"
#include "platform/TabHost.h"
#include "views/browsers/FolderBrowser.h"
#include "views/browsers/FolderListViewSave.h"

#include <QMouseEvent>

void openBrowser(EditorHost &host, const QString &kind, const QString &text)
{
    TabHost &tabs = host.tabHost();
    // One browser at a time: the browser tab is always the last one, shown again if left.
    if (ViewNavigator *last = tabs.navigator(tabs.count() - 1); last && qobject_cast<FolderBrowser *>(last->activeView())) {
        // selInd is left alone, so it still names the tab the browser was first opened from.
        tabs.setSelectedIndex(tabs.count() - 1);
        return;
    }
    // Read before the new tab is added and selected; the save-as browser finds its document
    // through it.
    host.selInd = tabs.selectedIndex();
    host.popViews = 1;
    const bool saving = kind == QLatin1String(FolderListViewSave::viewKind);
    if (saving) host.txt = text;
    const QDir start = host.getRootDir();
    auto *browser = new ViewNavigator;
    browser->setLabel(saving ? BrowserStrings::saveAs().langTitre : BrowserStrings::open().langTitre);
    browser->pushView(kind, start.absolutePath());
    tabs.addTab(browser);
    tabs.setSelectedIndex(tabs.count() - 1);
}

RowLongPress::RowLongPress(QAbstractItemView *list, int duration) : QObject(list), m_list(list)
{
    new LongPressDetector(list->viewport(), duration);
    list->viewport()->installEventFilter(this);
}

// The row is found from the last mouse press, whose position is in viewport coordinates as indexAt
// needs. Presses go on to the list; the long-press event is consumed, and below the last row it
// reports nothing.
bool RowLongPress::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) m_pressedAt = static_cast<QMouseEvent *>(event)->position().toPoint();
    if (event->type() == LongPressEvent::eventType()) {
        const QModelIndex index = m_list->indexAt(m_pressedAt);
        if (index.isValid()) emit held(index.row());
        return true;
    }
    return QObject::eventFilter(watched, event);
}
