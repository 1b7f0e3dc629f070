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
    // The browser comes back to the editor tab it was opened from, and saves that tab.
    host.browsersState().returnTo(tabs.selectedNavigator(), tabs.selectedIndex());
    // One browser at a time: one left open is shown again, wherever it is in the tab bar.
    for (int index = 0; index < tabs.count(); ++index) {
        if (qobject_cast<FolderBrowser *>(tabs.navigator(index)->activeView())) {
            tabs.setSelectedIndex(index);
            return;
        }
    }
    host.browsersState().opened();
    const bool saving = kind == QLatin1String(FolderListViewSave::viewKind);
    if (saving) host.tabsState().setStartText(text);
    const QDir start = host.browserStartFolder();
    auto *browser = new ViewNavigator;
    browser->setLabel(saving ? BrowserStrings::saveAs().title : BrowserStrings::open().title);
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
