/*
 * Checks the layout arithmetic and the menu's row list as plain values, without a window. One
 * table gives the sizes expected for a density and an orientation, another the place of a centred
 * dialog, and each row goes through the function under test. The other tests keep one object and
 * change it step by step, so their checks depend on the order: a turn or a change of the tab bar,
 * then the values it must leave.
 */
#include "views/DialogPlacement.h"
#include "views/EditorMetrics.h"
#include "views/MenuRows.h"

#include <QTest>

class TestEditorMetrics : public QObject
{
    Q_OBJECT
private slots:
    void densityValues_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QString>("orientation");
        QTest::addColumn<QSize>("banner");
        QTest::addColumn<quint32>("gap");
        QTest::addColumn<quint32>("colourListWidth");
        QTest::addColumn<quint32>("searchPopUpHeight");
        QTest::addColumn<quint32>("dialogWidth");
        QTest::addColumn<bool>("oneLine");
        QTest::addColumn<quint32>("searchSize");
        // dialogWidth = 480 or 800 times 1 + (density class / 160 - 1) / 4
        QTest::newRow("120 upright") << 120 << "default" << QSize(240, 37) << 12u << 160u << 150u << 450u << false << 160u;
        QTest::newRow("150 upright") << 150 << "default" << QSize(240, 37) << 12u << 160u << 150u << 450u << false << 160u;
        QTest::newRow("160 upright") << 160 << "default" << QSize(320, 50) << 12u << 160u << 150u << 480u << false << 160u;
        QTest::newRow("160 sideways") << 160 << "rotatedLeft" << QSize(320, 50) << 12u << 160u << 150u << 800u << true << 200u;
        QTest::newRow("213 upside down") << 213 << "upsideDown" << QSize(320, 50) << 12u << 160u << 150u << 480u << false << 160u;
        QTest::newRow("240 upright") << 240 << "default" << QSize(480, 75) << 12u << 160u << 150u << 540u << false << 160u;
        // 319 still counts as class 240: sideways, 800 * (1 + 0.5 / 4) = 900. One dot more per
        // inch, in the next row, changes the banner and the gap.
        QTest::newRow("319 sideways") << 319 << "rotatedRight" << QSize(480, 75) << 12u << 160u << 150u << 900u << true << 200u;
        QTest::newRow("320 upright") << 320 << "default" << QSize(640, 100) << 20u << 160u << 150u << 600u << true << 200u;
        // The width 720 is 480 * (1 + 2 / 4), so 400 already counts as class 480 for the dialog
        // and the banner. The colour list and the search pop-up keep their smaller sizes here and
        // grow in the 480 row.
        QTest::newRow("400 upright") << 400 << "default" << QSize(960, 150) << 20u << 160u << 150u << 720u << true << 200u;
        QTest::newRow("480 upright") << 480 << "default" << QSize(960, 150) << 20u << 240u << 255u << 720u << true << 200u;
        QTest::newRow("640 sideways") << 640 << "rotatedLeft" << QSize(960, 150) << 20u << 240u << 255u << 1400u << true << 200u;
    }
    void densityValues()
    {
        QFETCH(int, dpi);
        QFETCH(QString, orientation);
        Device device;
        device.dpi = dpi;
        device.orientation = orientation;
        const EditorMetrics metrics = EditorMetrics::forDevice(device);
        QTEST(QSize(int(metrics.adWidth), int(metrics.adHeight)), "banner");
        QTEST(metrics.gap, "gap");
        QTEST(metrics.colourListWidth, "colourListWidth");
        QTEST(metrics.searchPopUpHeight, "searchPopUpHeight");
        QTEST(metrics.dialogWidth, "dialogWidth");
        QTEST(metrics.titleOnOneLine, "oneLine");
        QTEST(metrics.searchFieldWidth, "searchSize");
    }

    void turningChangesTitleBelow320Only()
    {
        Device device;
        device.dpi = 160;
        EditorMetrics metrics = EditorMetrics::forDevice(device);
        QVERIFY(!metrics.titleOnOneLine);
        device.rotate();
        // Turning the device leaves the metrics as they were; applyOrientation works out the
        // values that depend on it. At 160 dpi the dialog goes from 480 to 800 and the title to
        // one line, and the second turn takes this back.
        metrics.applyOrientation(device);
        QVERIFY(metrics.titleOnOneLine);
        QCOMPARE(metrics.dialogWidth, 800u);
        device.rotate();
        metrics.applyOrientation(device);
        QVERIFY(!metrics.titleOnOneLine);
        QCOMPARE(metrics.searchFieldWidth, 160u);
    }

    void centredPosition_data()
    {
        QTest::addColumn<QSize>("navigator");
        QTest::addColumn<int>("actionBar");
        QTest::addColumn<int>("adHeight");
        QTest::addColumn<int>("tabBar");
        QTest::addColumn<QSize>("dialog");
        QTest::addColumn<QPoint>("position");
        // x = W/2 - w/2; y = (H - A - ad)/2 - h/2 + A + T
        QTest::newRow("phone") << QSize(480, 854) << 56 << 50 << 0 << QSize(300, 200) << QPoint(90, 330);
        QTest::newRow("with tab bar") << QSize(480, 810) << 56 << 50 << 44 << QSize(300, 200) << QPoint(90, 352);
        QTest::newRow("odd sizes") << QSize(481, 855) << 57 << 37 << 0 << QSize(301, 201) << QPoint(90, 337);
        // A dialog taller than the band stays centred and is not held at the top: 147 - 300 + 56 =
        // -97.
        QTest::newRow("taller than band") << QSize(480, 400) << 56 << 50 << 0 << QSize(300, 600) << QPoint(90, -97);
    }
    void centredPosition()
    {
        QFETCH(QSize, navigator);
        QFETCH(int, actionBar);
        QFETCH(int, adHeight);
        QFETCH(int, tabBar);
        QFETCH(QSize, dialog);
        QTEST(centeredDialogPosition(navigator, actionBar, adHeight, tabBar, dialog), "position");
    }

    void menuFollowsTheTabBar()
    {
        QStringList labels;
        for (int i = 0; i < 12; ++i) labels << QString("row %1").arg(i);
        MenuRows menu(labels, "Privacy Policy", "All close");
        QCOMPARE(menu.count(), 13);
        QCOMPARE(menu.rows()[12].label, QString("Privacy Policy"));
        QVERIFY(menu.isPrivacyRow(12));
        // The result tells whether the rows changed. The menu starts without the extra row, so
        // hiding the bar again does nothing and gives false, as does showing it twice further
        // down.
        QVERIFY(!menu.followTabBar(false));
        QVERIFY(menu.followTabBar(true));
        QCOMPARE(menu.count(), 14);
        QCOMPARE(menu.rows()[12].label, QString("All close"));
        QCOMPARE(menu.rows()[13].label, QString("Privacy Policy"));
        QVERIFY(menu.isCloseAllRow(12) && menu.isPrivacyRow(13));
        QVERIFY(!menu.followTabBar(true));
        QVERIFY(menu.followTabBar(false));
        QCOMPARE(menu.count(), 13);
        // The privacy row must come back whole, not just its label. The outer parentheses keep the
        // macro from splitting the braces at their commas.
        QCOMPARE(menu.rows()[12], (MenuRow{"Privacy Policy", true, "black"}));
    }
};

// Creates no application object, which is enough for tests that make no widget.
QTEST_APPLESS_MAIN(TestEditorMetrics)
#include "tst_editormetrics.moc"
