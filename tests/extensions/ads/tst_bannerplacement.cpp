/*
 * Checks how large a banner is for a screen density, where it sits above the bottom edge of its
 * host, and when a move is sent to the ad extension. A scripted half is installed under the
 * banner's id before each test and records the calls it gets, so nothing is really shown. The size
 * and position tests call static functions; the others run a BannerPlacement and read the recorded
 * calls.
 */
#include "BuildSettings.h"
#include "ScriptedHalf.h"
#include "extensions/ads/Banner.h"
#include "extensions/ads/BannerPlacement.h"

#include <QTest>

class TestBannerPlacement : public QObject
{
    Q_OBJECT
    ScriptedHalf **half = nullptr;

    // The inner pointer is still null before the first show(), so this may be used only after a
    // call has reached the extension.
    ScriptedHalf &ads() { return **half; }

    QStringList resizes() const
    {
        QStringList moves;
        // value(0) gives an empty variant when a call has no arguments, so such a call would
        // appear as an empty text.
        for (const auto &call : (*half)->calls)
            if (call.function == "bannerResize") moves << call.args.value(0).toString();
        return moves;
    }

private slots:
    void init() { half = ScriptedHalf::install(Banner::extensionId); }
    void cleanup()
    {
        Banner::dispose();
        ExtensionRegistry::instance().remove(Banner::extensionId);
    }

    // The size is 320 by 50 times 0.75, 1, 1.5, 2 or 3, and a band starts at its own number: 239
    // still gives 320 by 50, 240 gives 480 by 75. From 400 up it stays at 3.
    void sizeFollowsTheDensityBand_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QSize>("size");
        QTest::newRow("120") << 120 << QSize(240, 37); // 37.5 cut to 37
        QTest::newRow("150") << 150 << QSize(240, 37);
        QTest::newRow("159") << 159 << QSize(240, 37);
        QTest::newRow("160") << 160 << QSize(320, 50);
        QTest::newRow("200") << 200 << QSize(320, 50);
        QTest::newRow("213") << 213 << QSize(320, 50);
        QTest::newRow("239") << 239 << QSize(320, 50);
        QTest::newRow("240") << 240 << QSize(480, 75);
        QTest::newRow("319") << 319 << QSize(480, 75);
        QTest::newRow("320") << 320 << QSize(640, 100);
        QTest::newRow("399") << 399 << QSize(640, 100);
        QTest::newRow("400") << 400 << QSize(960, 150);
        QTest::newRow("479") << 479 << QSize(960, 150);
        QTest::newRow("480") << 480 << QSize(960, 150);
        QTest::newRow("640") << 640 << QSize(960, 150);
    }

    void sizeFollowsTheDensityBand()
    {
        QFETCH(int, dpi);
        QFETCH(QSize, size);
        QCOMPARE(BannerPlacement::bannerSize(dpi), size);
    }

    void bannerSitsOnTheBottomEdge_data()
    {
        QTest::addColumn<double>("hostHeight");
        QTest::addColumn<uint>("bannerHeight");
        QTest::addColumn<uint>("y");
        QTest::newRow("phone") << 854.0 << 50u << 804u;
        // 800.5 - 75 = 725.5, cut to 725.
        QTest::newRow("fractional host") << 800.5 << 75u << 725u;
        QTest::newRow("exactly the banner") << 100.0 << 100u << 0u;
        QTest::newRow("shorter than the banner") << 30.0 << 50u << 0u; // not wrapped around
        QTest::newRow("not measured yet") << qQNaN() << 50u << 0u;
    }

    void bannerSitsOnTheBottomEdge()
    {
        QFETCH(double, hostHeight);
        QFETCH(uint, bannerHeight);
        QFETCH(uint, y);
        QCOMPARE(BannerPlacement::bannerY(hostHeight, bannerHeight), y);
    }

    void showUsesTheConfiguredAdUnit()
    {
        BannerPlacement placement;
        placement.show(854, 50);
        QCOMPARE(ads().calls.at(0).args, QVariantList({QString::fromUtf8(BuildSettings::adUnitId), 804u, false}));
    }

    void bannerMovesOnlyWhenTheHostChanged()
    {
        BannerPlacement placement;
        placement.show(854, 50);
        // show() does not count as a check, so the same position, 854 - 50 = 804, is sent once
        // more.
        placement.moveIfChanged(false, 854, 50); // the first check always finds a change
        placement.moveIfChanged(false, 854, 50);
        QCOMPARE(resizes(), QStringList({"804"}));

        placement.moveIfChanged(true, 854, 50); // turned without changing height
        QCOMPARE(resizes(), QStringList({"804", "804"}));
        // 480 - 50 = 430; the repeated check after it sends nothing.
        placement.moveIfChanged(true, 480, 50);
        placement.moveIfChanged(true, 480, 50);
        QCOMPARE(resizes(), QStringList({"804", "804", "430"}));
        placement.moveIfChanged(false, 480, 50); // turned back
        QCOMPARE(resizes(), QStringList({"804", "804", "430", "430"}));
    }

    void checksBeforeTheFirstShowAreRememberedButSendNothing()
    {
        BannerPlacement placement;
        placement.moveIfChanged(true, 480, 50);
        QVERIFY(*half == nullptr);

        placement.show(480, 50);
        // show() keeps the orientation and height remembered by the earlier check, so only the
        // banner call is recorded.
        placement.moveIfChanged(true, 480, 50); // unchanged since the check before the show
        QCOMPARE(ads().functions(), QStringList({"banner"}));
        placement.moveIfChanged(false, 854, 50);
        QCOMPARE(resizes(), QStringList({"804"}));
    }
};

QTEST_GUILESS_MAIN(TestBannerPlacement)
#include "tst_bannerplacement.moc"
