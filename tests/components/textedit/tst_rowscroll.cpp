/*
 * Checks scrolling by whole rows through a text cut into pieces, where a position is a Top: a
 * piece and a row within it. RowScroll learns the layout through two callbacks, for the number of
 * rows in a piece and the height of a row, and the tests feed it small tables of heights. Stepping
 * counts rows and ignores heights, while lowestTop and topShowing add up heights going backwards.
 * clamped() then holds a position between the first row and lowestTop.
 */
#include "components/textedit/RowScroll.h"

#include <QTest>
#include <algorithm>

using Top = RowScroll::Top;
using Heights = QList<QList<int>>; // the height of each row, piece by piece

// Lets a Top be stored in a QVariant, which is how QTest keeps the values of a data column.
Q_DECLARE_METATYPE(Top)

namespace {
// The lambdas hold their own copy of the table, so the returned RowScroll stays usable after the
// caller's list is gone.
RowScroll scrollOver(const Heights &pieces, int screenHeight)
{
    return RowScroll(
        int(pieces.size()), [pieces](int piece) { return int(pieces.at(piece).size()); },
        [pieces](int piece, int row) { return pieces.at(piece).at(row); }, screenHeight);
}

// Writes piece 1, row 2 as 1.2, so a failed QCOMPARE prints both positions in a readable form.
QString shown(Top top) { return QString("%1.%2").arg(top.piece).arg(top.row); }
} // namespace

class TestRowScroll : public QObject
{
    Q_OBJECT
private slots:
    void stepsCrossPieces_data()
    {
        QTest::addColumn<Heights>("pieces");
        QTest::addColumn<Top>("from");
        QTest::addColumn<int>("rows");
        QTest::addColumn<Top>("to");
        const Heights threeTwoTwo{{10, 10, 10}, {10, 10}, {10, 10}};
        const Heights single{{10}, {10}, {10}};
        QTest::newRow("none") << threeTwoTwo << Top{1, 1} << 0 << Top{1, 1};
        QTest::newRow("within a piece") << threeTwoTwo << Top{0, 0} << 2 << Top{0, 2};
        QTest::newRow("last row to the next piece") << threeTwoTwo << Top{0, 2} << 1 << Top{1, 0};
        QTest::newRow("just onto the next piece") << threeTwoTwo << Top{0, 0} << 3 << Top{1, 0};
        QTest::newRow("one row into it") << threeTwoTwo << Top{0, 0} << 4 << Top{1, 1};
        // From 0.1 the four steps are 0.2, 1.0, 1.1 and 2.0, passing over all of piece 1.
        QTest::newRow("over a whole piece") << threeTwoTwo << Top{0, 1} << 4 << Top{2, 0};
        QTest::newRow("to the last row") << threeTwoTwo << Top{0, 0} << 6 << Top{2, 1};
        // A step that is too long stops at the last row or, going back, at the first; it is not
        // refused.
        QTest::newRow("more than remain") << threeTwoTwo << Top{1, 0} << 50 << Top{2, 1};
        QTest::newRow("on from the last row") << threeTwoTwo << Top{2, 1} << 1 << Top{2, 1};
        QTest::newRow("first row to the piece before") << threeTwoTwo << Top{1, 0} << -1 << Top{0, 2};
        // The way back is 2.0, 1.1, 1.0 and 0.2: entering an earlier piece lands on its last row,
        // not its first.
        QTest::newRow("back over a whole piece") << threeTwoTwo << Top{2, 1} << -4 << Top{0, 2};
        QTest::newRow("back to the first row") << threeTwoTwo << Top{1, 1} << -4 << Top{0, 0};
        QTest::newRow("back more than remain") << threeTwoTwo << Top{2, 0} << -50 << Top{0, 0};
        QTest::newRow("back from the first row") << threeTwoTwo << Top{0, 0} << -1 << Top{0, 0};
        QTest::newRow("one-row pieces down") << single << Top{0, 0} << 2 << Top{2, 0};
        QTest::newRow("one-row pieces up") << single << Top{2, 0} << -1 << Top{1, 0};
        QTest::newRow("one-row pieces past the end") << single << Top{1, 0} << 5 << Top{2, 0};
        QTest::newRow("a single row") << Heights{{10}} << Top{0, 0} << 3 << Top{0, 0};
    }
    void stepsCrossPieces()
    {
        QFETCH(Heights, pieces);
        QFETCH(Top, from);
        QFETCH(int, rows);
        QFETCH(Top, to);
        // The screen of 100 is taller than each of these texts, yet steps still reach the last
        // row. So stepRows does not apply the lowestTop limit, and a caller who wants it has to
        // use clamped() as well.
        QCOMPARE(shown(scrollOver(pieces, 100).stepRows(from, rows)), shown(to));
    }

    // Stepping lands where counting the rows of all pieces in one list does, held to its ends.
    void stepsCountRowsAcrossPieces()
    {
        // Eight rows in pieces of uneven length. From index 2, which is 1.1, four rows on is index
        // 6, which is 4.0.
        const Heights pieces{{10}, {10, 10, 10}, {10}, {10}, {10, 10}};
        QList<Top> flat;
        for (int piece = 0; piece < pieces.size(); ++piece)
            for (int row = 0; row < pieces.at(piece).size(); ++row) flat << Top{piece, row};
        const RowScroll scroll = scrollOver(pieces, 100);
        for (int from = 0; from < flat.size(); ++from) {
            // Ten is more than the eight rows, so both ends are overrun from every starting row.
            for (int rows = -10; rows <= 10; ++rows) {
                const int to = std::clamp(from + rows, 0, int(flat.size()) - 1);
                QCOMPARE(shown(scroll.stepRows(flat.at(from), rows)), shown(flat.at(to)));
            }
        }
    }

    // The lowest top is found from the bottom: row heights are added upwards from the last row for
    // as long as the sum fits the screen.
    void lowestTopShowsTheLastRowAtTheBottom_data()
    {
        QTest::addColumn<Heights>("pieces");
        QTest::addColumn<int>("screen");
        QTest::addColumn<Top>("lowest");
        QTest::newRow("shorter than the screen") << Heights{{10}, {10, 10}} << 100 << Top{0, 0};
        QTest::newRow("exactly the screen") << Heights{{10, 10}, {10}} << 30 << Top{0, 0};
        // Two rows make 20 and a third would make 30, more than 25, so the top stays at the second
        // row.
        QTest::newRow("one row more than fits") << Heights{{10, 10}, {10}} << 25 << Top{0, 1};
        QTest::newRow("the first row of a piece") << Heights{{10, 10}, {10, 10}} << 20 << Top{1, 0};
        QTest::newRow("the last row of a piece") << Heights{{10, 10}, {10, 10}} << 30 << Top{0, 1};
        QTest::newRow("longer, one-row pieces") << Heights{{10}, {10}, {10}, {10}, {10}} << 25 << Top{3, 0};
        // From the bottom 5 + 10 + 10 = 25 fits into 26, so the whole of piece 1 shows. With 24 in
        // the next row of data the sum stops at 15, at 1.1.
        QTest::newRow("rows of different heights") << Heights{{30}, {10, 10}, {5}} << 26 << Top{1, 0};
        QTest::newRow("a tall row does not fit") << Heights{{30}, {10, 10}, {5}} << 24 << Top{1, 1};
        // The last row is the lowest top even when it does not fit by itself, so there is still a
        // row to show; the same holds for a screen of height 0.
        QTest::newRow("a last row taller than the screen") << Heights{{10}, {50}} << 40 << Top{1, 0};
        QTest::newRow("no screen") << Heights{{10}, {10}} << 0 << Top{1, 0};
        QTest::newRow("one row of an empty text") << Heights{{10}} << 5 << Top{0, 0};
    }
    void lowestTopShowsTheLastRowAtTheBottom()
    {
        QFETCH(Heights, pieces);
        QFETCH(int, screen);
        QFETCH(Top, lowest);
        QCOMPARE(shown(scrollOver(pieces, screen).lowestTop()), shown(lowest));
    }

    void topsAreHeldAboveTheLowest_data()
    {
        QTest::addColumn<Heights>("pieces");
        QTest::addColumn<int>("screen");
        QTest::addColumn<Top>("top");
        QTest::addColumn<Top>("held");
        const Heights pieces{{10, 10, 10}, {10, 10}, {10}}; // the lowest top 1.1 on a screen of 25
        QTest::newRow("above it") << pieces << 25 << Top{1, 0} << Top{1, 0};
        QTest::newRow("at it") << pieces << 25 << Top{1, 1} << Top{1, 1};
        QTest::newRow("a later piece's first row") << pieces << 25 << Top{2, 0} << Top{1, 1};
        // The piece is compared before the row: 0.2 lies above 1.1 although its row number is
        // larger.
        QTest::newRow("an earlier piece's later row") << pieces << 25 << Top{0, 2} << Top{0, 2};
        QTest::newRow("a text shorter than the screen") << pieces << 100 << Top{2, 0} << Top{0, 0};
        QTest::newRow("before the first row") << pieces << 25 << Top{0, -3} << Top{0, 0};
        // A piece below 0 is raised to 0 and its row is kept, so -1.1 becomes 0.1 and not 0.0.
        QTest::newRow("before the first piece") << pieces << 25 << Top{-1, 1} << Top{0, 1};
    }
    void topsAreHeldAboveTheLowest()
    {
        QFETCH(Heights, pieces);
        QFETCH(int, screen);
        QFETCH(Top, top);
        QFETCH(Top, held);
        QCOMPARE(shown(scrollOver(pieces, screen).clamped(top)), shown(held));
    }

    // Finds the top that puts a given row at y or, when rows do not line up, the nearest place
    // above y. Heights of the rows before it are added while the sum is at most y.
    void topShowingPutsTheRowAtY_data()
    {
        QTest::addColumn<Heights>("pieces");
        QTest::addColumn<Top>("row");
        QTest::addColumn<int>("y");
        QTest::addColumn<Top>("top");
        const Heights pieces{{10, 10}, {10, 10}};
        QTest::newRow("at the top") << pieces << Top{1, 1} << 0 << Top{1, 1};
        // A y of 0 or less leaves no room for earlier rows, so the row itself becomes the top.
        QTest::newRow("above the screen") << pieces << Top{1, 1} << -10 << Top{1, 1};
        QTest::newRow("one row down") << pieces << Top{1, 1} << 10 << Top{1, 0};
        QTest::newRow("across a piece") << pieces << Top{1, 1} << 20 << Top{0, 1};
        // The two rows above make 20 and a third would make 30, past 25, so the row ends up at 20.
        QTest::newRow("between rows, the lower") << pieces << Top{1, 1} << 25 << Top{0, 1};
        // Only 20 of height lies before this row, so the walk ends at the first row and the row
        // shows higher than asked.
        QTest::newRow("near the start") << pieces << Top{1, 0} << 100 << Top{0, 0};
        QTest::newRow("the first row") << pieces << Top{0, 0} << 50 << Top{0, 0};
        QTest::newRow("a tall row above does not fit") << Heights{{30}, {10}} << Top{1, 0} << 20 << Top{1, 0};
        QTest::newRow("a tall row above just fits") << Heights{{30}, {10}} << Top{1, 0} << 30 << Top{0, 0};
    }
    void topShowingPutsTheRowAtY()
    {
        QFETCH(Heights, pieces);
        QFETCH(Top, row);
        QFETCH(int, y);
        QFETCH(Top, top);
        // The text is shorter than the screen of 100, yet 1.1 can come back as the top, so
        // topShowing does not apply the lowestTop limit either.
        QCOMPARE(shown(scrollOver(pieces, 100).topShowing(row, y)), shown(top));
    }
};

// Plain arithmetic on tables, so no application object is created.
QTEST_APPLESS_MAIN(TestRowScroll)
#include "tst_rowscroll.moc"
