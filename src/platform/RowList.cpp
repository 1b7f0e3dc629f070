#include "RowList.h"

#include "platform/EventServices.h"

#include <QMouseEvent>
#include <algorithm>
#include <QScrollBar>
#include <QScroller>

namespace {
// One pixel above the first row and two below the last, for their separator lines.
constexpr int topMargin = 1;
constexpr int bottomMargin = 2;
}

ItemRenderer::ItemRenderer(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_Hover); }

bool ItemRenderer::isSelected() const { return m_list && m_list->selectedIndex() == m_index; }
bool ItemRenderer::isLastRow() const { return m_list && m_index == m_list->count() - 1; }

// Leaves out the margins: with rows of 48 the first renderer of several is 49 high and its row
// starts at y = 1.
QRect ItemRenderer::rowRect() const
{
    const int top = isFirstRow() ? topMargin : 0;
    return {0, top, width(), m_list ? m_list->rowHeight() : height() - top};
}

void ItemRenderer::assign(RowList *list, int index)
{
    m_list = list;
    // An index of -1, set by setCount() and on hidden renderers, makes the next assign() bind
    // afresh even for the same row.
    const bool changed = index != m_index;
    m_index = index;
    if (changed) {
        m_down = false;
        bind(index);
    }
    update();
}

void ItemRenderer::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) return;
    m_down = true;
    update();
}

void ItemRenderer::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_down) return;
    m_down = false;
    update();
    // A release outside the renderer is no click.
    if (!rect().contains(event->position().toPoint()) || !m_list) return;
    // Copied to locals, since onClick() may delete this renderer; no member is used after it.
    const QPointer<RowList> list = m_list;
    const int index = m_index;
    list->setSelectedIndex(index);
    onClick();
    // The click may have replaced the whole view, list included.
    if (list) emit list->itemClicked(index);
}

void ItemRenderer::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (!m_down) return;
    m_down = false;
    update();
}

RowList::RowList(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(m_rowHeight / 2);
    // Touch drags scroll; a mouse press goes to the row at once (a long press is timed from it).
    QScroller::grabGesture(viewport(), QScroller::TouchGesture);
}

void RowList::setFactory(Factory factory)
{
    for (ItemRenderer *renderer : m_pool) delete renderer;
    m_pool.clear();
    m_factory = std::move(factory);
    layoutRows();
}

void RowList::setCount(int count)
{
    m_count = std::max(0, count);
    // A selection beyond the new end is dropped without selectionChanged().
    if (m_selected >= m_count) m_selected = -1;
    // Every row may hold another record now.
    for (ItemRenderer *renderer : m_pool) renderer->m_index = -1;
    // This may move the scroll bar and so lay the rows out through scrollContentsBy(), which is
    // why the indexes are reset before it.
    updateScrollRange();
    layoutRows();
}

void RowList::setRowHeight(int height)
{
    // At least 1, as layoutRows() divides by it.
    m_rowHeight = std::max(1, height);
    verticalScrollBar()->setSingleStep(m_rowHeight / 2);
    updateScrollRange();
    layoutRows();
}

int RowList::contentHeight() const { return heightOfRows(m_count); }

int RowList::heightOfRows(int count) const { return count <= 0 ? 0 : topMargin + count * m_rowHeight + bottomMargin; }

void RowList::setSelectedIndex(int index)
{
    // -1 clears the selection; an index that is out of range or already selected changes nothing
    // and emits nothing.
    if (index < -1 || index >= m_count || index == m_selected) return;
    m_selected = index;
    for (ItemRenderer *renderer : m_pool) renderer->update();
    emit selectionChanged(index);
}

void RowList::setScrollEnabled(bool enabled)
{
    m_scrollEnabled = enabled;
    verticalScrollBar()->setEnabled(enabled);
    if (enabled) QScroller::grabGesture(viewport(), QScroller::TouchGesture);
    else QScroller::ungrabGesture(viewport());
}

void RowList::wheelEvent(QWheelEvent *event)
{
    // With scrolling off the event is still accepted, so that it does not scroll a parent instead.
    if (m_scrollEnabled) QAbstractScrollArea::wheelEvent(event);
    else event->accept();
}

ItemRenderer *RowList::rendererFor(int index) const
{
    for (ItemRenderer *renderer : m_pool)
        if (renderer->isVisible() && renderer->m_index == index) return renderer;
    return nullptr;
}

// isVisibleTo() also counts the rows of a list that is itself hidden, which rendererFor() does not
// find.
QList<ItemRenderer *> RowList::renderers() const
{
    QList<ItemRenderer *> shown;
    for (ItemRenderer *renderer : m_pool)
        if (renderer->isVisibleTo(viewport())) shown << renderer;
    return shown;
}

void RowList::scrollToIndex(int index)
{
    // Scrolls no further than needed: with rows of 48 in a viewport of 200, row 5 spans 241 to
    // 289, so from 0 the bar moves to 89.
    const int top = topMargin + index * m_rowHeight;
    QScrollBar *bar = verticalScrollBar();
    if (top < bar->value()) bar->setValue(top);
    else if (top + m_rowHeight > bar->value() + viewport()->height()) bar->setValue(top + m_rowHeight - viewport()->height());
}

bool RowList::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        updateScrollRange();
        layoutRows();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void RowList::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    updateScrollRange();
    layoutRows();
}

// Rows are placed anew from the bar's value, so the distance moved is not needed.
void RowList::scrollContentsBy(int, int) { layoutRows(); }

void RowList::restoreUpdates()
{
    if (!viewport()->updatesEnabled()) return;
    for (ItemRenderer *renderer : m_pool)
        if (!renderer->updatesEnabled()) renderer->setUpdatesEnabled(true);
}

void RowList::updateScrollRange()
{
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setRange(0, std::max(0, contentHeight() - viewport()->height()));
}

void RowList::layoutRows()
{
    if (!m_factory) return;
    const int scroll = verticalScrollBar()->value();
    // The list's own size counts before the viewport follows it (a hidden list resizes its
    // viewport only when shown): rows made while it is shown would miss a drop shadow's picture.
    const QSize view = viewport()->size().expandedTo(maximumViewportSize());
    const int first = std::max(0, (scroll - topMargin) / m_rowHeight);
    const int last = m_count == 0 ? -1 : std::min(m_count - 1, (scroll + view.height()) / m_rowHeight);
    const size_t needed = size_t(std::max(0, last - first + 1));
    const size_t made = m_pool.size();
    while (m_pool.size() < needed) {
        ItemRenderer *renderer = m_factory();
        renderer->setParent(viewport());
        m_pool.push_back(renderer);
    }
    // A grab holds the updates of a hidden list off while it sends the list's pending resize; a
    // row made then takes that over and would never be drawn: it gets them back afterwards.
    if (m_pool.size() > made && !viewport()->updatesEnabled()) callLater(this, [this] { restoreUpdates(); });
    // A renderer keeps its row while that row stays in view, so a press on it is not lost.
    std::vector<ItemRenderer *> free;
    std::vector<bool> taken(needed, false);
    for (ItemRenderer *renderer : m_pool) {
        const int slot = renderer->m_index - first;
        if (renderer->m_index >= 0 && slot >= 0 && size_t(slot) < needed && !taken[size_t(slot)]) taken[size_t(slot)] = true;
        else free.push_back(renderer);
    }
    for (size_t slot = 0; slot < needed; ++slot) {
        if (taken[slot]) continue;
        ItemRenderer *renderer = free.back();
        free.pop_back();
        renderer->assign(this, first + int(slot));
    }
    for (ItemRenderer *renderer : free) {
        renderer->hide();
        renderer->m_index = -1;
    }
    std::vector<ItemRenderer *> shown;
    for (ItemRenderer *renderer : m_pool)
        if (renderer->m_index >= 0) shown.push_back(renderer);
    std::sort(shown.begin(), shown.end(), [](const ItemRenderer *a, const ItemRenderer *b) { return a->m_index < b->m_index; });
    for (ItemRenderer *renderer : shown) {
        const int index = renderer->m_index;
        const int top = topMargin + index * m_rowHeight - scroll - (index == 0 ? topMargin : 0);
        const int height = m_rowHeight + (index == 0 ? topMargin : 0) + (index == m_count - 1 ? bottomMargin : 0);
        renderer->setGeometry(0, top, view.width(), height);
        // Screen readers list the rows in the order of their widgets: the order they are shown.
        renderer->raise();
        renderer->show();
        renderer->update();
    }
}
