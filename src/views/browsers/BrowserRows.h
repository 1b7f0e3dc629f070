#pragma once
#include "components/myIconRowRenderer.h"
#include "platform/ItemRenderers.h"
#include "views/MenuRows.h"

class FolderBrowser;
class FolderListViewSave;

// The folder and file icons of the listings.
QIcon folderIcon();
QIcon fileIcon();

// A row of the open browser's listing: a tap enters the folder or opens the file.
class FolderListViewRow : public myIconRowRenderer
{
    Q_OBJECT
public:
    explicit FolderListViewRow(FolderBrowser &view);

protected:
    QString labelFunction(int index) const override;
    QIcon iconFunction(int index) const override;
    void onClick() override;

private:
    FolderBrowser &m_view;
};

// A row of the save-as browser's listing: a tap enters the folder or takes the file's name; a
// long press (1000 ms) opens the file-management menu instead.
class FolderListViewSaveRow : public myIconRowRendererLongPress
{
    Q_OBJECT
public:
    explicit FolderListViewSaveRow(FolderListViewSave &view);

    bool longPress = false;
    // Places the long-press menu: over this row, then as the browser wants it.
    void dimensItem();

protected:
    QString labelFunction(int index) const override;
    QIcon iconFunction(int index) const override;
    void onClick() override;
    bool event(QEvent *event) override;

private:
    void clic();
    void clicOut();
    void onLongPress();
    FolderListViewSave &m_view;
};

// A menu row: its label in its own colour, and a grey row that cannot be chosen.
class FolderListViewSaveMenuRow : public LabelItemRenderer
{
    Q_OBJECT
public:
    explicit FolderListViewSaveMenuRow(const QVector<MenuRow> &rows);

protected:
    void bind(int index) override;

private:
    const QVector<MenuRow> &m_rows;
};
