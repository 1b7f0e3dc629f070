/*
 * Checks how an answer is cut into slices of work, one slice per frame. Units count from 1: the
 * first is the default colour, and one follows for each range, category after category. One test
 * drains a plan through beginSlice and adds up the slices; the other asks which category and range
 * a unit stands for.
 */
#include "text/code/PaintPlan.h"

#include <QTest>

using Sizes = std::array<quint32, PaintPlan::categoryCount>;
using Slices = QList<quint32>;
Q_DECLARE_METATYPE(Sizes)

namespace {
Sizes rangesIn(int category, quint32 count)
{
    Sizes sizes{};
    sizes[category] = count;
    return sizes;
}
} // namespace

class TestPaintPlan : public QObject
{
    Q_OBJECT
private slots:
    void slices_data()
    {
        QTest::addColumn<Sizes>("sizes");
        QTest::addColumn<quint32>("unitsPerFrame");
        QTest::addColumn<bool>("allInOneFrame");
        QTest::addColumn<quint32>("lastSliceSize");
        QTest::addColumn<Slices>("slices"); // units per slice, in order

        QTest::newRow("empty answer: one unit") << Sizes{} << 100u << false << 1u << Slices{1};
        // 199 ranges and the default colour make 200 units. A lastSliceSize of 0 means that the
        // division leaves no remainder and the last slice is full.
        QTest::newRow("200 units in two full slices") << rangesIn(0, 199) << 100u << false << 0u << Slices{100, 100};
        QTest::newRow("201 units") << rangesIn(13, 200) << 100u << false << 1u << Slices{100, 100, 1};
        QTest::newRow("spread over categories") << Sizes{50, 0, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 99}
                                                << 100u << false << 0u << Slices{100, 100};
        QTest::newRow("one unit per frame") << rangesIn(4, 3) << 1u << false << 0u << Slices{1, 1, 1, 1};
        // A budget of zero would never finish, so it is raised to one: 3 units, 3 slices.
        QTest::newRow("zero counts as one") << rangesIn(4, 2) << 0u << false << 0u << Slices{1, 1, 1};
        QTest::newRow("all at once") << rangesIn(7, 1000) << 100u << true << 0u << Slices{1001};
        QTest::newRow("all at once, empty") << Sizes{} << 5u << true << 0u << Slices{1};
        QTest::newRow("budget larger than the answer") << rangesIn(1, 10) << 100u << false << 11u << Slices{11};
    }
    void slices()
    {
        QFETCH(Sizes, sizes);
        QFETCH(quint32, unitsPerFrame);
        QFETCH(bool, allInOneFrame);
        QFETCH(quint32, lastSliceSize);
        QFETCH(Slices, slices);

        PaintPlan plan(sizes, {unitsPerFrame, allInOneFrame});
        QCOMPARE(plan.sliceCount, quint32(slices.size()));
        QCOMPARE(plan.lastSliceSize, lastSliceSize);
        Slices painted;
        quint32 next = 1;
        while (!plan.isComplete()) {
            QCOMPARE(plan.beginSlice(), next); // slices follow each other without gap
            // sliceSize belongs to the slice just begun, so it is read only after beginSlice.
            painted << plan.sliceSize;
            next += plan.sliceSize;
        }
        QCOMPARE(painted, slices);
        QCOMPARE(next - 1, plan.unitCount); // every unit painted once
    }

    void unitsAreNumberedCategoryAfterCategory()
    {
        const PaintPlan plan(Sizes{2, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}, {});
        QCOMPARE(plan.unitCount, 7u);
        // Two ranges take units 2 and 3, the next three take 4 to 6. Empty categories show 0 in
        // both arrays, which cannot be mistaken for a unit because numbering starts at 1.
        const Sizes firstUnits{2, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0};
        const Sizes lastUnits{3, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0};
        QCOMPARE(plan.firstUnits, firstUnits);
        QCOMPARE(plan.lastUnits, lastUnits);

        QCOMPARE(plan.place(1), std::nullopt); // the default colour
        QCOMPARE(plan.place(2), std::optional(PaintPlan::Place{0, 0}));
        QCOMPARE(plan.place(3), std::optional(PaintPlan::Place{0, 1}));
        QCOMPARE(plan.place(4), std::optional(PaintPlan::Place{2, 0}));
        QCOMPARE(plan.place(6), std::optional(PaintPlan::Place{2, 2}));
        QCOMPARE(plan.place(7), std::optional(PaintPlan::Place{11, 0}));
        // Past the last unit there is no place either, so nullopt alone does not tell the default
        // colour from a number out of range.
        QCOMPARE(plan.place(8), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestPaintPlan)
#include "tst_paintplan.moc"
