/*
 * Turns a pending scroll request into a position computed from the host's current widths, and
 * moves the bar only when there is one.
 */
#include "ScrollingTabBarSkin.h"

#include "platform/TabHost.h"

#include <QAbstractButton>

ScrollingTabBarSkin::ScrollingTabBarSkin(TabHost &host, std::function<void()> onLayoutPass)
    : QObject(&host), m_host(host)
{
    connect(&host, &TabHost::tabBarLayoutDone, this, std::move(onLayoutPass));
}

std::optional<int> ScrollingTabBarSkin::scrollTarget(int request, int contentWidth, int visibleWidth,
                                                     int selectedLeft, int selectedWidth)
{
    if (request == ToEnd) {
        const int overflow = contentWidth - visibleWidth;
        if (overflow > 0) return overflow;
        return std::nullopt;
    }
    if (request == ToSelected && contentWidth > visibleWidth) {
        const int right = selectedLeft + selectedWidth;
        // With left 300, width 80 and visible 250, right is 380 and the target 130: the button
        // ends at the visible edge.
        return right > visibleWidth ? right - visibleWidth : 0;
    }
    return std::nullopt;
}

void ScrollingTabBarSkin::scrollTo(int &pending)
{
    // Cleared before scrolling, so code that runs during the scroll finds None; a request without
    // a target is used up too.
    const int request = std::exchange(pending, None);
    const QAbstractButton *selected = m_host.tabButton(m_host.selectedIndex());
    const auto target = scrollTarget(request, m_host.tabRowWidth(), m_host.tabBarVisibleWidth(),
                                     selected ? selected->x() : 0, selected ? selected->width() : 0);
    if (target) m_host.scrollTabBarTo(*target);
}
