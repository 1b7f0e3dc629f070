/*
 * Shows one of several ViewNavigators at a time, with a scrollable row of buttons to choose among
 * them. The navigators, the stacked pages and the button group are kept in the same order, so one
 * index serves all three, and adding or removing a tab must change them together. Clicks and code
 * both select through setSelectedIndex, which hands the active state from the old navigator to the
 * new. Geometry comes from layoutTabHost by way of arrange, which runs again on resizing and on
 * changes to the bar's visibility or overlay.
 */
#include "TabHost.h"

#include "platform/EventServices.h"
#include "platform/Metrics.h"
#include "platform/TabHostLayout.h"

#include <QEvent>
#include <QScrollBar>
#include <QScroller>
#include <QToolButton>

TabHost::TabHost(QWidget *parent)
    : QWidget(parent), m_tabBar(new QWidget(this)), m_scroller(new QScrollArea(m_tabBar)), m_row(new QWidget),
      m_rowLayout(new QHBoxLayout(m_row)), m_pages(new QStackedWidget(this))
{
    m_tabBar->setObjectName("tabBar");
    m_scroller->setObjectName("tabScroller");
    m_row->setObjectName("tabRow");
    m_tabBar->setAutoFillBackground(true);
    auto *barLayout = new QHBoxLayout(m_tabBar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->addWidget(m_scroller);
    m_scroller->setWidget(m_row);
    // The row keeps the size its own layout fixes below, so with many tabs it grows wider than the
    // viewport and can be scrolled instead of being squeezed.
    m_scroller->setWidgetResizable(false);
    m_scroller->setFrameShape(QFrame::NoFrame);
    m_scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroller->setFixedHeight(dp(44));
    QScroller::grabGesture(m_scroller->viewport(), QScroller::LeftMouseButtonGesture);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(0);
    m_rowLayout->setSizeConstraint(QLayout::SetFixedSize);
    m_row->installEventFilter(this);
    m_scroller->installEventFilter(this);
    m_buttons.setExclusive(true);
    // The id passed is one the group assigned itself, not a tab index, so the index is looked up
    // from the checked button's place in the group.
    connect(&m_buttons, &QButtonGroup::idClicked, this, [this](int) {
        setSelectedIndex(m_buttons.buttons().indexOf(m_buttons.checkedButton()));
    });
}

void TabHost::arrange()
{
    // Kept to notice the height turning from zero to positive during this call; the signal at the
    // end is sent only then.
    const int before = m_measuredBarHeight;
    const TabHostGeometry geometry =
        layoutTabHost(size(), m_tabBar->sizeHint().height(), m_tabBarVisible, m_overlay, m_measuredBarHeight);
    m_tabBar->setGeometry(geometry.bar);
    m_tabBar->setVisible(geometry.bar.height() > 0);
    m_pages->setGeometry(geometry.content);
    // Bar and pages are siblings that overlap in this state, so the bar has to be on top to be
    // seen and pressed.
    if (m_overlay) m_tabBar->raise();
    if (before == 0 && m_measuredBarHeight > 0) emit tabBarHeightMeasured(m_measuredBarHeight);
}

void TabHost::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void TabHost::setOverlay(bool overlay)
{
    m_overlay = overlay;
    // The bar lets the content show through in the overlay states.
    QPalette palette = m_tabBar->palette();
    // Only the alpha changes, so leaving the overlay state gives the same colour back, opaque.
    QColor background = palette.color(QPalette::Window);
    background.setAlphaF(overlay ? 0.75 : 1.0);
    palette.setColor(QPalette::Window, background);
    m_tabBar->setPalette(palette);
    arrange();
}

ViewNavigator *TabHost::navigator(int index) const
{
    // Null outside the range, which callers rely on: m_selected is -1 while nothing is selected.
    return index >= 0 && index < count() ? m_navigators[size_t(index)] : nullptr;
}

int TabHost::indexOf(const ViewNavigator *navigator) const
{
    const auto found = std::find(m_navigators.begin(), m_navigators.end(), navigator);
    return found == m_navigators.end() ? -1 : int(found - m_navigators.begin());
}

QAbstractButton *TabHost::tabButton(int index) const { return m_buttons.buttons().value(index); }

int TabHost::tabRowWidth() const { return m_row->sizeHint().width(); }
int TabHost::tabBarVisibleWidth() const { return m_scroller->viewport()->width(); }
int TabHost::tabBarScroll() const { return m_scroller->horizontalScrollBar()->value(); }
// The scroll bar is hidden but still holds the offset, and it limits x to its range.
void TabHost::scrollTabBarTo(int x) { m_scroller->horizontalScrollBar()->setValue(x); }

void TabHost::addTab(ViewNavigator *navigator)
{
    m_navigators.push_back(navigator);
    m_pages->addWidget(navigator);
    auto *button = new QToolButton(m_row);
    button->setCheckable(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumHeight(dp(44));
    button->setObjectName("tabButton");
    m_buttons.addButton(button);
    m_rowLayout->addWidget(button);
    // Captures the navigator rather than its index, which shifts when an earlier tab is removed.
    // Once its own tab is gone, indexOf gives -1 and refreshButton does nothing.
    connect(navigator, &ViewNavigator::labelChanged, this, [this, navigator] {
        refreshButton(indexOf(navigator));
        emit tabsChanged();
    });
    refreshButton(count() - 1);
    // The first tab selects itself; its button and page must already be in place for that.
    if (m_selected < 0) setSelectedIndex(0);
    emit tabsChanged();
}

void TabHost::removeTab(int index)
{
    ViewNavigator *removed = navigator(index);
    if (!removed) return;
    const bool wasSelected = index == m_selected;
    // Done while the navigator is still listed and its page still in the stack.
    if (wasSelected) removed->setActive(false);
    QAbstractButton *button = tabButton(index);
    m_buttons.removeButton(button);
    // Out of the row at once, so that the bar's next layout pass follows this removal.
    m_rowLayout->removeWidget(button);
    button->hide();
    button->deleteLater();
    m_pages->removeWidget(removed);
    m_navigators.erase(m_navigators.begin() + index);
    // Deferred, as with the button, so that a signal handler of either that led here can still
    // return to a live object.
    removed->deleteLater();
    emit tabsChanged();
    if (count() == 0) {
        m_selected = -1;
        return;
    }
    // With tab 2 selected, removing tab 0 makes it tab 1. Removing tab 2 itself as the last of
    // three selects tab 1, while removing a selected tab 1 of three keeps the index, now that of
    // the following tab.
    if (index < m_selected || (wasSelected && m_selected >= count())) --m_selected;
    if (wasSelected) {
        const int next = m_selected;
        // Without this, setSelectedIndex would take an unchanged index for the current selection
        // and return before showing and activating the new tab.
        m_selected = -1;
        setSelectedIndex(next);
    }
}

void TabHost::setSelectedIndex(int index)
{
    if (index < 0 || index >= count()) return;
    // Choosing the selected tab again only makes sure its button stays checked; no signal is sent
    // and the navigator is left alone.
    if (index == m_selected) {
        tabButton(index)->setChecked(true);
        return;
    }
    if (ViewNavigator *old = navigator(m_selected)) old->setActive(false);
    m_selected = index;
    // The exclusive group unchecks the old button. setChecked does not emit a click, so this does
    // not come back through the click handler.
    tabButton(index)->setChecked(true);
    m_pages->setCurrentIndex(index);
    // In an inactive host the new navigator stays inactive too, until setActive passes the change
    // on.
    navigator(index)->setActive(m_active);
    emit selectedIndexChanged(index);
}

void TabHost::setTabBarVisible(bool visible)
{
    if (m_tabBarVisible == visible) return;
    m_tabBarVisible = visible;
    arrange();
}

void TabHost::setActive(bool active)
{
    m_active = active;
    if (ViewNavigator *selected = selectedNavigator()) selected->setActive(active);
}

// One entry per navigator in tab order, under the key "tabs"; which is passed through to each.
QVariantMap TabHost::exportState(ViewNavigator::ViewData which) const
{
    QVariantList tabs;
    for (const ViewNavigator *navigator : m_navigators) tabs << navigator->exportState(which);
    return {{"tabs", tabs}};
}

void TabHost::refreshButton(int index)
{
    // Null when the index is -1, as for a navigator no longer listed.
    if (QAbstractButton *button = tabButton(index)) {
        button->setText(navigator(index)->label());
        button->setAccessibleName(navigator(index)->label());
    }
}

bool TabHost::eventFilter(QObject *watched, QEvent *event)
{
    // Reported once the row has been laid out: after the events that lay it out have been handled.
    const bool layoutEvent = event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize;
    // One layout pass can bring several such events to both widgets; the pending flag folds them
    // into one report.
    if ((watched == m_row || watched == m_scroller) && layoutEvent && !m_layoutReportPending) {
        m_layoutReportPending = true;
        callLater(this, [this] {
            // Cleared before the signal, so that a layout set off by a listener is reported again.
            m_layoutReportPending = false;
            emit tabBarLayoutDone();
        });
    }
    return QWidget::eventFilter(watched, event);
}
