#pragma once
#include "platform/ViewNavigator.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedWidget>

// One navigator per tab under a tab bar. The tab bar is one row of tab buttons without gaps in
// a horizontal touch scroller; it can be shown or hidden without animation.
class TabHost : public QWidget
{
    Q_OBJECT
public:
    explicit TabHost(QWidget *parent = nullptr);

    int count() const { return int(m_navigators.size()); }
    ViewNavigator *navigator(int index) const;
    int indexOf(const ViewNavigator *navigator) const;
    void addTab(ViewNavigator *navigator);
    void removeTab(int index);

    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    ViewNavigator *selectedNavigator() const { return navigator(m_selected); }

    // Shows or hides the tab bar at once, without animation.
    void setTabBarVisible(bool visible);
    bool isTabBarVisible() const { return m_tabBarVisible; }
    // The bar's height, measured the first time it is laid out (0 before).
    int measuredTabBarHeight() const { return m_measuredBarHeight; }
    void setOverlay(bool overlay);
    QWidget *tabBar() const { return m_tabBar; }
    QScrollArea *tabScroller() const { return m_scroller; }
    QAbstractButton *tabButton(int index) const;
    // Horizontal scrolling of the row of tab buttons.
    int tabRowWidth() const;
    int tabBarVisibleWidth() const;
    int tabBarScroll() const;
    void scrollTabBarTo(int x);

    // The application is in the foreground: the selected navigator's view is active.
    void setActive(bool active);
    bool isActive() const { return m_active; }

    // The saved tabs: {"tabs": [saved stack of each navigator, in tab order]}.
    QVariantMap exportState(ViewNavigator::ViewData which = ViewNavigator::ViewData::Kept) const;

signals:
    void selectedIndexChanged(int index);
    // A tab was added or removed, or a tab's label changed.
    void tabsChanged();
    void tabBarHeightMeasured(int height);
    // After every layout pass of the tab bar's row.
    void tabBarLayoutDone();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refreshButton(int index);
    void arrange();

    QWidget *m_tabBar;
    QScrollArea *m_scroller;
    QWidget *m_row;
    QHBoxLayout *m_rowLayout;
    QButtonGroup m_buttons;
    QStackedWidget *m_pages;
    std::vector<ViewNavigator *> m_navigators;
    int m_selected = -1;
    bool m_tabBarVisible = true;
    bool m_overlay = false;
    int m_measuredBarHeight = 0;
    bool m_layoutReportPending = false;
    bool m_active = false;
};
