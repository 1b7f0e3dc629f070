#pragma once
#include "components/ListingIconRow.h"
#include "platform/ItemRenderers.h"
#include "views/MenuRows.h"

class FolderBrowser;
class FolderListViewSave;

// The folder and file icons of the listings.
QIcon folderIcon();
QIcon fileIcon();

// A row of the open browser's listing: a tap enters the folder or opens the file.
class FolderListViewRow : public ListingIconRow
{
    Q_OBJECT
public:
    explicit FolderListViewRow(FolderBrowser &view);

protected:
    QString labelAt(int index) const override;
    QIcon iconAt(int index) const override;
    void onClick() override;

private:
    FolderBrowser &m_view;
};

// A row of the save-as browser's listing: a tap enters the folder or takes the file's name; a
// long press (1000 ms) opens the file-management menu instead.
class FolderListViewSaveRow : public LongPressListingIconRow
{
    Q_OBJECT
public:
    explicit FolderListViewSaveRow(FolderListViewSave &view);

    bool longPress = false;
    // Places the long-press menu: over this row, then as the browser wants it.
    void placeMenuBeside();

protected:
    QString labelAt(int index) const override;
    QIcon iconAt(int index) const override;
    void onClick() override;
    bool event(QEvent *event) override;

private:
    void tapped();
    void pressLeft();
    void onLongPress();
    FolderListViewSave &m_view;
};

// The list of a menu: it holds the menu's rows, which its renderers read.
class MenuRowList : public RowList
{
    Q_OBJECT
public:
    explicit MenuRowList(QWidget *parent = nullptr);

    const QVector<MenuRow> &rows() const { return m_rows; }
    // Takes new rows and the size they need, so that every row has its renderer before the menu
    // shows (the room left on screen is applied by fit).
    void setRows(const QVector<MenuRow> &rows);
    // The whole list when there is room; else it scrolls within that room.
    void fit(int room);

private:
    QVector<MenuRow> m_rows;
};

// A menu row: its label in its own colour, and a grey row that cannot be chosen.
class MenuRowRenderer : public LabelItemRenderer
{
    Q_OBJECT
public:
    MenuRowRenderer() = default;

protected:
    void bind(int index) override;
};
