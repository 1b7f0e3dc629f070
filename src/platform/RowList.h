#pragma once
#include <QAbstractScrollArea>
#include <QPointer>
#include <functional>
#include <vector>

class RowList;

// One row of a RowList. The list makes renderers only for the rows in view and hands each
// the index of the row it shows; a renderer reads its row's record from whoever owns the rows.
class ItemRenderer : public QWidget
{
    Q_OBJECT
public:
    explicit ItemRenderer(QWidget *parent = nullptr);

    RowList *list() const { return m_list; }
    int itemIndex() const { return m_index; }
    bool isSelected() const;
    bool isDown() const { return m_down; }
    bool isFirstRow() const { return m_index == 0; }
    bool isLastRow() const;
    // Where the row itself lies in the renderer, which may draw a line above or below it.
    QRect rowRect() const;

protected:
    // The row shown changed: take its record.
    virtual void bind(int index) { Q_UNUSED(index); }
    // A tap on the row; the list has selected it already.
    virtual void onClick() {}

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    friend class RowList;
    void assign(RowList *list, int index);
    QPointer<RowList> m_list;
    int m_index = -1;
    bool m_down = false;
};

// A scrolling list of rows of one height, drawn by renderers that are made only for the rows in
// view and reused as the list scrolls, so that a folder of many thousands of entries shows at once.
class RowList : public QAbstractScrollArea
{
    Q_OBJECT
public:
    using Factory = std::function<ItemRenderer *()>;
    explicit RowList(QWidget *parent = nullptr);

    void setFactory(Factory factory);
    void setCount(int count);
    int count() const { return m_count; }
    void setRowHeight(int height);
    int rowHeight() const { return m_rowHeight; }
    // Height of all rows with the separator lines above the first and below the last.
    int contentHeight() const;
    // The same for a number of rows.
    int heightOfRows(int count) const;

    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);

    void setScrollEnabled(bool enabled);
    bool isScrollEnabled() const { return m_scrollEnabled; }

    // The renderer showing the row, when it is in view.
    ItemRenderer *rendererFor(int index) const;
    QList<ItemRenderer *> renderers() const;
    // Brings a row into view.
    void scrollToIndex(int index);

signals:
    void selectionChanged(int index);
    void itemClicked(int index);

protected:
    bool viewportEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    friend class ItemRenderer;
    void layoutRows();
    void restoreUpdates();
    void updateScrollRange();

    Factory m_factory;
    std::vector<ItemRenderer *> m_pool;
    int m_count = 0;
    int m_rowHeight = 48;
    int m_selected = -1;
    bool m_scrollEnabled = true;
};
