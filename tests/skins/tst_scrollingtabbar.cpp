/*
 * Checks how far the tab row scrolls for a given request, first as plain arithmetic on widths and
 * then on a real tab host after its layout. A request is an int owned by the caller, which
 * scrollTo sets back to 0 once served. The last test hides and shows the bar and follows the
 * page's geometry.
 */
#include "platform/TabHost.h"
#include "skins/ScrollingTabBarSkin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

class TestScrollingTabBar : public QObject
{
    Q_OBJECT
private slots:
    void scrollTarget_data()
    {
        QTest::addColumn<int>("request");
        QTest::addColumn<int>("content");
        QTest::addColumn<int>("visible");
        QTest::addColumn<int>("selectedLeft");
        QTest::addColumn<int>("selectedWidth");
        QTest::addColumn<int>("target"); // -1: no scrolling
        QTest::newRow("none") << 0 << 900 << 480 << 0 << 100 << -1;
        // The end is the row's width less the visible part: 900 - 480 = 420.
        QTest::newRow("to end, row wider") << 1 << 900 << 480 << 0 << 100 << 420;
        QTest::newRow("to end, row fits") << 1 << 400 << 480 << 0 << 100 << -1;
        // Just far enough to bring the tab's right edge into view: 600 + 150 - 480 = 270.
        QTest::newRow("selected beyond the right edge") << 2 << 900 << 480 << 600 << 150 << 270;
        // The tab ends at 250, inside the first 480, so the target is 0. That is a real position,
        // unlike the -1 for no scrolling.
        QTest::newRow("selected in view") << 2 << 900 << 480 << 100 << 150 << 0;
        QTest::newRow("selected, row fits") << 2 << 400 << 480 << 300 << 100 << -1;
    }
    void scrollTarget()
    {
        QFETCH(int, request);
        QFETCH(int, content);
        QFETCH(int, visible);
        QFETCH(int, selectedLeft);
        QFETCH(int, selectedWidth);
        QFETCH(int, target);
        const auto result = ScrollingTabBarSkin::scrollTarget(request, content, visible, selectedLeft, selectedWidth);
        QCOMPARE(result.value_or(-1), target);
    }

    void requestIsConsumedAfterTheLayoutPass()
    {
        TabHost host;
        host.resize(480, 854);
        // Declared before the skin, whose callback refers to it, so it outlives the skin.
        int passes = 0;
        ScrollingTabBarSkin skin(host, [&passes] { ++passes; });
        for (int i = 0; i < 8; ++i) {
            auto *navigator = new ViewNavigator;
            navigator->setLabel(QString("monFichier%1.js").arg(i + 1));
            host.addTab(navigator);
        }
        host.show();
        // The widths compared below are only meaningful after a layout pass.
        QTRY_VERIFY(passes > 0);
        QVERIFY(host.tabRowWidth() > host.tabBarVisibleWidth());
        int request = ScrollingTabBarSkin::ToEnd;
        skin.scrollTo(request);
        QCOMPARE(request, 0);
        QCOMPARE(host.tabBarScroll(), host.tabRowWidth() - host.tabBarVisibleWidth());
        // The selection is changed first, since the next request scrolls to whichever tab is
        // selected.
        host.setSelectedIndex(0);
        request = ScrollingTabBarSkin::ToSelected;
        skin.scrollTo(request);
        QCOMPARE(host.tabBarScroll(), 0);
    }

    void hiddenBarCollapsesAndComesBackAtItsMeasuredHeight()
    {
        TabHost host;
        host.resize(480, 854);
        host.addTab(new ViewNavigator);
        host.show();
        const int measured = host.measuredTabBarHeight();
        QVERIFY(measured > 0);
        host.setTabBarVisible(false);
        QCOMPARE(host.tabBar()->height(), 0);
        // With the bar gone, the page takes the whole host from the top.
        QCOMPARE(host.navigator(0)->parentWidget()->geometry(), QRect(0, 0, 480, 854));
        host.setTabBarVisible(true);
        // Compared at once, so the height must be restored without waiting for another layout.
        QCOMPARE(host.tabBar()->height(), measured);
        QCOMPARE(host.navigator(0)->parentWidget()->geometry().top(), measured);
    }
};

QTEST_MAIN(TestScrollingTabBar)
#include "tst_scrollingtabbar.moc"
