/*
 * Checks the arithmetic behind the line-number gutter and the text zoom, with plain values in and
 * out and no widgets. The gutter part covers the width needed for a line count, and the plan that
 * turns the pieces on screen into number labels and a band for the caret's line. The zoom part
 * covers steps, pinches and stored sizes, which all stay between 0.5 and 4.0. The functions under
 * test get all they need as arguments, so the rows do not depend on each other.
 */
#include "components/textedit/GutterNumbers.h"
#include "components/textedit/TextZoom.h"

#include <QTest>
#include <cmath>
#include <limits>

using GutterNumbers::Shown;

class TestGutterZoom : public QObject
{
    Q_OBJECT
private slots:
    void widthFollowsTheDigits_data()
    {
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<int>("digits");
        // Two digits are the least, so the gutter keeps its width from 1 to 99 lines and first
        // grows at 100.
        QTest::newRow("empty text") << 1 << 2;
        QTest::newRow("9 lines") << 9 << 2;
        QTest::newRow("99 lines") << 99 << 2;
        QTest::newRow("100 lines") << 100 << 3;
        QTest::newRow("999 999 lines") << 999999 << 6;
        QTest::newRow("1 000 000 lines") << 1000000 << 7;
        QTest::newRow("most an int holds") << std::numeric_limits<int>::max() << 10;
    }
    void widthFollowsTheDigits()
    {
        QFETCH(int, lineCount);
        QFETCH(int, digits);
        // For 100 lines and a digit width of 10 this is 3 * 10 + 15 = 45.
        QCOMPARE(GutterNumbers::digits(lineCount), digits);
        // Room for the digits and a margin that scales with them.
        QCOMPARE(GutterNumbers::width(lineCount, 10), digits * 10 + 15);
        QVERIFY(GutterNumbers::width(lineCount, 20) > GutterNumbers::width(lineCount, 10));
    }

    // Lines count from 0 and labels from 1. Only a piece with index 0 starts a line and so gets a
    // number; later pieces of the same line add height to the caret band but no label.
    void numbersOfThePiecesOnScreen_data()
    {
        QTest::addColumn<std::vector<Shown>>("shown");
        QTest::addColumn<int>("caretLine");
        QTest::addColumn<QList<int>>("numbers"); // each followed by its y
        QTest::addColumn<int>("caretTop");
        QTest::addColumn<int>("caretBottom");
        // line, index, y, first row height, height
        QTest::newRow("short lines") << std::vector<Shown>{{0, 0, 0, 10, 10}, {1, 0, 10, 10, 10}, {2, 0, 20, 10, 10}}
                                     << 1 << QList<int>{1, 0, 2, 10, 3, 20} << 10 << 20;
        // The band covers the wrapped rows too: the caret line is 30 high with a first row of 10,
        // and the band runs from 0 to 30.
        QTest::newRow("a wrapped line has one number")
            << std::vector<Shown>{{4, 0, 0, 10, 30}, {5, 0, 30, 10, 10}} << 4 << QList<int>{5, 0, 6, 30} << 0 << 30;
        // The three pieces are 40, 40 and 20 high, so the caret band joins them into 0 to 100
        // under the single number 8.
        QTest::newRow("a line of three pieces, the caret in it")
            << std::vector<Shown>{{7, 0, 0, 10, 40}, {7, 1, 40, 10, 40}, {7, 2, 80, 10, 20}, {8, 0, 100, 10, 10}}
            << 7 << QList<int>{8, 0, 9, 100} << 0 << 100;
        QTest::newRow("the screen starts inside a line")
            << std::vector<Shown>{{2, 1, -15, 10, 40}, {3, 0, 25, 10, 10}} << 2 << QList<int>{4, 25} << -15 << 25;
        // The label is kept although its row spans -20 to -10, out of sight.
        QTest::newRow("its first row above the screen")
            << std::vector<Shown>{{2, 0, -20, 10, 40}, {3, 0, 20, 10, 10}} << 3 << QList<int>{3, -20, 4, 20} << 20
            << 30;
        // An equal top and bottom stand for no band.
        QTest::newRow("the caret off screen")
            << std::vector<Shown>{{10, 0, 0, 10, 10}, {11, 0, 10, 10, 10}} << 400 << QList<int>{11, 0, 12, 10} << 0
            << 0;
    }
    void numbersOfThePiecesOnScreen()
    {
        QFETCH(std::vector<Shown>, shown);
        QFETCH(int, caretLine);
        QFETCH(QList<int>, numbers);
        QFETCH(int, caretTop);
        QFETCH(int, caretBottom);
        const GutterNumbers::Plan plan = GutterNumbers::plan(shown, caretLine);
        QList<int> got;
        for (const GutterNumbers::Label &label : plan.labels) got << label.number << label.y;
        QCOMPARE(got, numbers);
        QCOMPARE(plan.caretTop, caretTop);
        QCOMPARE(plan.caretBottom, caretBottom);
    }

    // Sizes sit on powers of 1.1, rounded to three decimals. 1.37 is nearest to the third power,
    // 1.331, so one step up gives the fourth, 1.4641, read as 1.464. From 4.0, which is no rung
    // itself, the nearest is the fifteenth, so one step down gives the fourteenth, 3.797.
    void stepsClimbAFixedLadder_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<int>("steps");
        QTest::addColumn<double>("to");
        QTest::newRow("one larger") << 1.0 << 1 << 1.1;
        QTest::newRow("two larger") << 1.0 << 2 << 1.21;
        QTest::newRow("and back") << 1.21 << -2 << 1.0;
        QTest::newRow("one smaller") << 1.0 << -1 << 0.909;
        QTest::newRow("a pinched size goes to its nearest rung") << 1.37 << 1 << 1.464;
        QTest::newRow("no larger than four times") << 3.8 << 5 << 4.0;
        QTest::newRow("no smaller than half") << 0.6 << -5 << 0.5;
        QTest::newRow("from the top") << 4.0 << -1 << 3.797;
        QTest::newRow("a wheel turned hard") << 1.0 << 1000 << 4.0;
    }
    void stepsClimbAFixedLadder()
    {
        QFETCH(double, from);
        QFETCH(int, steps);
        QFETCH(double, to);
        // QCOMPARE allows doubles only a tiny relative difference, so 0.90909 would not pass for
        // 0.909 and the rounding is really tested.
        QCOMPARE(TextZoom::stepped(from, steps), to);
    }

    void pinchesScaleTheSize_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("to");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double infinity = std::numeric_limits<double>::infinity();
        QTest::newRow("apart") << 1.5 << 3.0;
        QTest::newRow("together") << 0.5 << 1.0;
        QTest::newRow("past the top") << 10.0 << 4.0;
        QTest::newRow("past the bottom") << 0.01 << 0.5;
        // A scale that is zero, negative or not finite leaves the size at 2.0 and is not held to a
        // bound: infinity does not give 4.0.
        QTest::newRow("scale 0 is ignored") << 0.0 << 2.0;
        QTest::newRow("NaN is ignored") << nan << 2.0;
        QTest::newRow("negative is ignored") << -1.0 << 2.0;
        QTest::newRow("infinite is ignored") << infinity << 2.0;
    }
    void pinchesScaleTheSize()
    {
        QFETCH(double, scale);
        QFETCH(double, to);
        // Each row starts from 2.0, so 1.5 gives 3.0, while 10 would give 20 and is held at 4.0.
        QCOMPARE(TextZoom::pinched(2.0, scale), to);
    }

    // A number outside 0.5 to 4 falls back to 1.0 and is not moved to the nearest bound, unlike a
    // pinch: 1e9 gives 1.0, not 4.0. Both bounds themselves are accepted.
    void storedSizesOutOfRangeReadAsStandard_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<double>("zoom");
        QTest::newRow("absent") << std::optional<QString>() << 1.0;
        QTest::newRow("a size") << std::optional<QString>("1.5") << 1.5;
        QTest::newRow("blanks around") << std::optional<QString>(" 2 ") << 2.0;
        QTest::newRow("the bounds") << std::optional<QString>("0.5") << 0.5;
        QTest::newRow("upper bound") << std::optional<QString>("4") << 4.0;
        QTest::newRow("0") << std::optional<QString>("0") << 1.0;
        QTest::newRow("-3") << std::optional<QString>("-3") << 1.0;
        QTest::newRow("1e9") << std::optional<QString>("1e9") << 1.0;
        QTest::newRow("big") << std::optional<QString>("big") << 1.0;
        QTest::newRow("empty") << std::optional<QString>("") << 1.0;
        QTest::newRow("nan") << std::optional<QString>("nan") << 1.0;
        QTest::newRow("inf") << std::optional<QString>("inf") << 1.0;
    }
    void storedSizesOutOfRangeReadAsStandard()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(double, zoom);
        QCOMPARE(TextZoom::fromStored(stored), zoom);
    }
};

// Needs no application object, as no widget or event loop is involved.
QTEST_APPLESS_MAIN(TestGutterZoom)
#include "tst_gutterzoom.moc"
