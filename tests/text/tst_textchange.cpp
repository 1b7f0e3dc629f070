/*
 * Checks rangeAfterChange(), which carries one range through one edit given as position, removed
 * and added characters. Each row applies its edit to [4, 8) and expects the moved range, or an
 * empty optional where none of its characters is left.
 */
#include "text/code/TextChange.h"

#include <QTest>

using Range = std::optional<ColourRange>;
// Lets the optional range travel as test data, which QTest stores by its meta type.
Q_DECLARE_METATYPE(Range)

// A range [4, 8) of "var name = 1" ("name") before each edit.
class TestTextChange : public QObject
{
    Q_OBJECT
private slots:
    void rangesFollowTheirCharacters_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("added");
        QTest::addColumn<Range>("after");

        QTest::newRow("typed before") << 0 << 0 << 2 << Range(ColourRange{6, 10});
        QTest::newRow("typed just before") << 4 << 0 << 1 << Range(ColourRange{5, 9});
        QTest::newRow("typed inside") << 6 << 0 << 1 << Range(ColourRange{4, 9});
        QTest::newRow("typed just after") << 8 << 0 << 1 << Range(ColourRange{4, 8});
        QTest::newRow("typed after") << 10 << 0 << 3 << Range(ColourRange{4, 8});
        QTest::newRow("deleted before") << 1 << 2 << 0 << Range(ColourRange{2, 6});
        QTest::newRow("deleted inside") << 5 << 2 << 0 << Range(ColourRange{4, 6});
        // Removes [2, 6): two characters of the range survive and now begin at 2.
        QTest::newRow("deleted over the start") << 2 << 4 << 0 << Range(ColourRange{2, 4});
        QTest::newRow("deleted over the end") << 6 << 4 << 0 << Range(ColourRange{4, 6});
        QTest::newRow("deleted whole") << 4 << 4 << 0 << Range();
        QTest::newRow("deleted around") << 2 << 8 << 0 << Range();
        // New text does not inherit a range whose characters are all gone.
        QTest::newRow("replaced whole") << 4 << 4 << 5 << Range();
        // 4 - 2 + 1 = 3 characters remain, hence [4, 7).
        QTest::newRow("replaced inside") << 5 << 2 << 1 << Range(ColourRange{4, 7});
    }
    void rangesFollowTheirCharacters()
    {
        QFETCH(int, position);
        QFETCH(int, removed);
        QFETCH(int, added);
        QFETCH(Range, after);
        QCOMPARE(rangeAfterChange({4, 8}, {position, removed, added}), after);
    }
};

QTEST_GUILESS_MAIN(TestTextChange)
#include "tst_textchange.moc"
