#pragma once
#include <QObject>
#include <functional>
#include <optional>

class TabHost;

// The tab bar's scrolling: after every layout pass of the row of tab buttons it reports to the
// application (onLayoutPass), which consumes the pending scroll request through scrollTo().
class ScrollingTabBarSkin : public QObject
{
    Q_OBJECT
public:
    enum Request { None = 0, ToEnd = 1, ToSelected = 2 };

    ScrollingTabBarSkin(TabHost &host, std::function<void()> onLayoutPass);

    // Consumes the request (it becomes None) and scrolls the bar accordingly.
    void scrollTo(int &pending);

    // The horizontal scroll position a request asks for, or none.
    static std::optional<int> scrollTarget(int request, int contentWidth, int visibleWidth, int selectedLeft,
                                           int selectedWidth);

private:
    TabHost &m_host;
};
