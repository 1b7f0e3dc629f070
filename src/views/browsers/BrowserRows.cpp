/*
 * Fills the rows of the two browsers' listings and of the menus, and answers their taps. A listing
 * row stores no entry: it reads the label and icon for an index from its browser, and a tap acts
 * on the browser's selected row. In the save-as browser a long press also raises a flag, which the
 * release that follows uses up. A menu list keeps a copy of its rows, and each renderer reads its
 * row back through the list when it is bound.
 */
#include "BrowserRows.h"

#include "components/LongPressEvent.h"
#include "platform/IconFont.h"
#include "platform/Metrics.h"
#include "platform/ViewNavigator.h"
#include "views/browsers/FolderListView.h"
#include "views/browsers/FolderListViewSave.h"

QIcon folderIcon()
{
    // Built on the first call and kept, so its size stays the one dp(24) gave at that moment.
    static const QIcon icon = IconFont::icon(IconFont::Folder, QColor(0xFFA400), dp(24));
    return icon;
}

QIcon fileIcon()
{
    static const QIcon icon = IconFont::icon(IconFont::File, QColor(0x5C77C8), dp(24));
    return icon;
}

namespace {
QString rowName(const FolderBrowser &view, int index)
{
    // An index outside the listing gives an empty name instead of reading past the end.
    return index >= 0 && index < view.listedRows.size() ? view.listedRows[index].name : QString();
}

QIcon rowIcon(const FolderBrowser &view, int index)
{
    // An index out of range counts as a file, so it gets the file icon.
    const bool folder = index >= 0 && index < view.listedRows.size() && view.listedRows[index].isFolder;
    return folder ? folderIcon() : fileIcon();
}
}

FolderListViewRow::FolderListViewRow(FolderBrowser &view) : m_view(view) {}

QString FolderListViewRow::labelAt(int index) const { return rowName(m_view, index); }
QIcon FolderListViewRow::iconAt(int index) const { return rowIcon(m_view, index); }
void FolderListViewRow::onClick() { m_view.openSelectedRow(); }

FolderListViewSaveRow::FolderListViewSaveRow(FolderListViewSave &view) : m_view(view) { longPressDuration = 1000; }

QString FolderListViewSaveRow::labelAt(int index) const { return rowName(m_view, index); }
QIcon FolderListViewSaveRow::iconAt(int index) const { return rowIcon(m_view, index); }
void FolderListViewSaveRow::onClick() { tapped(); }

bool FolderListViewSaveRow::event(QEvent *event)
{
    if (event->type() == LongPressEvent::eventType()) {
        onLongPress();
        return true;
    }
    // The flag must not outlive the press: left set, it would make tapped() swallow the next real
    // tap. The event still goes on to the base class.
    if (event->type() == QEvent::Leave) pressLeft();
    return LongPressListingIconRow::event(event);
}

void FolderListViewSaveRow::tapped()
{
    if (longPress) {
        // The release that ends a long press is no tap.
        longPress = false;
        return;
    }
    // Only a file's name is taken, into both the field and the shared state; a folder leaves the
    // name typed so far alone.
    const ListingRow *row = m_view.selectedRow();
    if (row && !row->isFolder) {
        m_view.fileNameField->setText(row->name);
        m_view.host().browsersState().chooseSaveName(row->name);
    }
    m_view.openSelectedRow();
}

void FolderListViewSaveRow::pressLeft() { longPress = false; }

void FolderListViewSaveRow::onLongPress()
{
    // The pressed row becomes the selection first, because selectedRow() is asked for the entry
    // right after.
    m_view.fileListing->setSelectedIndex(itemIndex());
    const ListingRow *row = m_view.selectedRow();
    if (row && !row->isFolder) {
        m_view.fileNameField->setText(row->name);
        m_view.host().browsersState().chooseSaveName(row->name);
    }
    longPress = true;
    m_view.openLongPressMenu(this);
    placeMenuBeside();
}

void FolderListViewSaveRow::placeMenuBeside()
{
    PopUp *menu = m_view.longPressMenu;
    // Mapped to the navigator's coordinates, then centred: a row centre at x 180 and a menu 200
    // wide put its left edge at 80.
    const QRect row = QRect(mapTo(m_view.navigator(), rowRect().topLeft()), rowRect().size());
    menu->move(row.center().x() - menu->width() / 2, row.center().y() - menu->height() / 2);
    m_view.placeLongPressMenu(this);
}

MenuRowList::MenuRowList(QWidget *parent) : RowList(parent)
{
    setRowHeight(dp(48));
    setFactory([] { return new MenuRowRenderer; });
}

void MenuRowList::setRows(const QVector<MenuRow> &rows)
{
    m_rows = rows;
    const QFontMetrics metrics(font());
    int width = dp(200);
    // The widest label decides, with dp(200) as the minimum: if a dp is one pixel, a label of 190
    // gives 230, while one of 150 stays at 200.
    for (const MenuRow &row : rows) width = std::max(width, metrics.horizontalAdvance(row.label) + dp(40));
    setFixedWidth(width);
    // Sized before its rows are made: a list too short for them would make the rest only when
    // it shows.
    setFixedHeight(heightOfRows(int(rows.size())));
    setCount(int(rows.size()));
}

void MenuRowList::fit(int room)
{
    // Content of 672 in a room of 500 gives 500; a negative room gives 0.
    const int height = std::max(0, std::min(contentHeight(), room));
    if (this->height() != height) setFixedHeight(height);
}

void MenuRowRenderer::bind(int index)
{
    const auto *menu = qobject_cast<const MenuRowList *>(list());
    if (!menu || index < 0 || index >= menu->rows().size()) return;
    const MenuRow &row = menu->rows()[index];
    setLabel(row.label);
    setLabelColour(QColor(row.colour));
    setEnabled(row.enabled);
}
