#include "EditorMenu.h"

#include "platform/Metrics.h"
#include "platform/TabHost.h"
#include "views/EditorDialogs.h"
#include "views/EditorStrings.h"
#include "views/browsers/OpenBrowser.h"

#include <QScrollBar>

EditorMenu::EditorMenu(QObject *owner, EditorDialogs &dialogs, const TabHost &tabs, const EditorStrings &strings)
    : QObject(owner), m_dialogs(dialogs), m_tabs(tabs), m_rows(strings.menuLabels, strings.privacy, strings.closeAll)
{
    // A tap, or Enter on a row chosen with the arrow keys; a style may report both for one tap.
    const auto choose = [this](QListWidgetItem *item) {
        if (m_dialogs.menu()->isOpen()) emit chosen(m_dialogs.menuList->row(item));
    };
    connect(dialogs.menuList, &QListWidget::itemClicked, this, choose);
    connect(dialogs.menuList, &QListWidget::itemActivated, this, choose);
    // Held down, Open and Save as... open the folder browsers instead; the menu closes first,
    // so the release that follows runs no command.
    connect(new RowLongPress(dialogs.menuList, 1500), &RowLongPress::held, this, [this](int row) {
        if (row != MenuRows::Open && row != MenuRows::SaveAs) return;
        m_dialogs.menu()->close();
        emit browserAsked(row);
    });
}

void EditorMenu::refreshList()
{
    QListWidget *list = m_dialogs.menuList;
    // As wide as the longest label, so that no row is cut short.
    const QFontMetrics metrics(list->font());
    int width = dp(200);
    for (const MenuRow &row : m_rows.rows()) width = std::max(width, metrics.horizontalAdvance(row.label) + dp(56));
    width = std::min(width, int(m_tabs.width() * 0.9));
    // Rows are changed where they stand, never rebuilt: a screen reader keeps the rows it has
    // seen, and a list cleared under it would report stale rows at the wrong places.
    const int count = m_rows.count();
    while (list->count() > count) delete list->takeItem(list->count() - 1);
    while (list->count() < count) list->addItem(new QListWidgetItem);
    for (int index = 0; index < count; ++index) {
        QListWidgetItem *item = list->item(index);
        const QString &label = m_rows.rows()[index].label;
        item->setText(label);
        item->setData(Qt::AccessibleTextRole, label);
        item->setSizeHint(QSize(width, dp(48)));
    }
    list->setFixedWidth(width + list->verticalScrollBar()->sizeHint().width());
}

void EditorMenu::followTabBar(bool shown)
{
    if (m_rows.followTabBar(shown)) refreshList();
}

void EditorMenu::setReplaceLabel(const QString &label)
{
    m_rows.setReplaceLabel(label);
    refreshList();
}
