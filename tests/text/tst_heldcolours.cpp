/*
 * Checks ranges held in blocks against a plain vector that goes through the same edits. A case
 * builds evenly spaced ranges, applies a window to the blocks and to the vector, then compares
 * contents, size, backward reading and binary search. A second category with two ranges far apart
 * goes along, which shows that a window bringing nothing for a category still drops and moves what
 * that category holds. A longer run chains 400 pseudo-random windows on one structure, so later
 * ones meet blocks shaped by earlier ones.
 */
#include "text/code/ColourMatch.h"

#include <QTest>

// The held ranges kept in blocks: a delta anywhere, across blocks or at their edges, gives what
// the same edit of one flat list gives, and the blocks read the same afterwards, both ways.

using Ranges = std::vector<ColourRange>;
Q_DECLARE_METATYPE(Ranges)

namespace {

constexpr int blockSize = int(ColourList::blockSize);

// Range i at [10 i, 10 i + 5).
Ranges evenly(int count)
{
    Ranges ranges;
    for (int i = 0; i < count; ++i) ranges.push_back({10 * i, 10 * i + 5});
    return ranges;
}

// The reference result: ranges ending at or before begin stay, those starting at or after oldEnd
// move by shift, and whatever else touches the replaced stretch gives way to the window's ranges.
// With begin 50, oldEnd 70 and shift 3, [40, 45) stays, [50, 55) and [60, 65) go, and [70, 75)
// becomes [73, 78). The held ranges are not empty, so none can pass both tests and be copied
// twice.
Ranges edited(const Ranges &held, qint32 begin, qint32 oldEnd, qint32 shift, const Ranges &window)
{
    Ranges result;
    for (const ColourRange &r : held)
        if (r.end <= begin) result.push_back(r);
    result.insert(result.end(), window.begin(), window.end());
    for (const ColourRange &r : held)
        if (r.begin >= oldEnd) result.push_back({r.begin + shift, r.end + shift});
    return result;
}

// The first category holds `ranges`, the last a few, the others none.
HeldColours heldOf(const Ranges &ranges)
{
    ColourMatch match;
    match.ranges = ranges;
    const Ranges comments{{1, 2}, {1'000'000, 1'000'001}};
    match.ranges.insert(match.ranges.end(), comments.begin(), comments.end());
    // Category k runs from starts[k] to starts[k + 1]. Equal starts leave the categories between
    // empty, and the raised last entry gives the two extra ranges to category 13.
    for (int k = 1; k <= ColourMatch::categoryCount; ++k) match.starts[k] = ranges.size();
    match.starts[ColourMatch::categoryCount] = match.ranges.size();
    return HeldColours(std::move(match));
}

// A delta's window holding ranges in the first category.
ColourMatch windowOf(const Ranges &ranges)
{
    ColourMatch window;
    window.ranges = ranges;
    for (int k = 1; k <= ColourMatch::categoryCount; ++k) window.starts[k] = ranges.size();
    return window;
}

Ranges read(const ColourList &list) { return Ranges(list.begin(), list.end()); }

Ranges readBackward(const ColourList &list)
{
    Ranges ranges;
    // end() stands on no range, so the iterator steps back before it is read. Inserting at the
    // front restores ascending order for the comparison.
    for (auto at = list.end(); at != list.begin();) ranges.insert(ranges.begin(), *--at);
    return ranges;
}

} // namespace

class TestHeldColours : public QObject
{
    Q_OBJECT
private slots:
    void deltaGivesTheFlatEdit_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<qint32>("begin");
        QTest::addColumn<qint32>("oldEnd");
        QTest::addColumn<qint32>("shift");
        QTest::addColumn<Ranges>("window");
        const int held = 3 * blockSize + 100;
        const int first = 10 * blockSize; // where the second block starts
        QTest::newRow("inside one block") << held << 50 << 70 << 3 << Ranges{{52, 60}, {61, 72}};
        QTest::newRow("window across two blocks") << held << first - 20 << first + 20 << 4 << Ranges{{first - 20, first + 24}};
        QTest::newRow("removing whole blocks") << held << first / 2 << 2 * first + first / 2 << -(2 * first) + 20
                                               << Ranges{{first / 2 + 2, first / 2 + 8}};
        // The range [2 * first, 2 * first + 5) reaches across oldEnd and is dropped whole; the one
        // after it lands at 10.
        QTest::newRow("removing whole blocks, the first one too") << held << 0 << 2 * first + 3 << -(2 * first) << Ranges{};
        QTest::newRow("removing all") << held << 0 << 10 * held << -(10 * held) + 6 << Ranges{{0, 6}};
        QTest::newRow("shift at the first range") << held << 0 << 0 << 7 << Ranges{};
        QTest::newRow("shift at the last range") << held << 10 * (held - 1) << 10 * (held - 1) + 5 << 2
                                                 << Ranges{{10 * (held - 1), 10 * (held - 1) + 7}};
        QTest::newRow("after the last range") << held << 10 * held << 10 * held << 4 << Ranges{{10 * held, 10 * held + 4}};
        QTest::newRow("at a block's first range, nothing in the window") << held << first << first << 1 << Ranges{};
        QTest::newRow("at a block's first range, a range added") << held << first - 3 << first - 3 << 2
                                                               << Ranges{{first - 3, first - 1}};
        // first - 5 is exactly where the first block's last range ends: that range stays, and the
        // following blocks move by 3.
        QTest::newRow("between two blocks") << held << first - 5 << first - 5 << 3 << Ranges{};
        // One held range, [first, first + 5), gives way to 5 * blockSize new ones, so the result
        // needs blocks that were not there before.
        QTest::newRow("a window of more than two blocks") << held << first + 1 << first + 2 << 10 * 5 * blockSize
                                                         << [&] {
                                                                Ranges r;
                                                                for (int i = 0; i < 5 * blockSize; ++i)
                                                                    r.push_back({first + 1 + 10 * i, first + 1 + 10 * i + 3});
                                                                return r;
                                                            }();
        QTest::newRow("into nothing held") << 0 << 0 << 0 << 3 << Ranges{{0, 3}};
        QTest::newRow("between ranges, nothing changes colour") << held << 7 << 9 << -1 << Ranges{};
    }
    void deltaGivesTheFlatEdit()
    {
        QFETCH(int, count);
        QFETCH(qint32, begin);
        QFETCH(qint32, oldEnd);
        QFETCH(qint32, shift);
        QFETCH(Ranges, window);
        const Ranges before = evenly(count);
        HeldColours held = heldOf(before);
        // applyWindow takes the window's end in the new text, not the shift: 50, 70 and shift 3
        // give 73.
        QVERIFY(held.applyWindow(begin, oldEnd, oldEnd + shift, windowOf(window)));

        Ranges expected = edited(before, begin, oldEnd, shift, window);
        QCOMPARE(read(held.category(0)), expected);
        QCOMPARE(held.category(0).size(), expected.size());
        QCOMPARE(readBackward(held.category(0)), expected);
        // The window has no ranges for this category, yet its ranges inside the replaced stretch
        // must go and those behind it must move.
        QCOMPARE(read(held.category(13)), edited(Ranges{{1, 2}, {1'000'000, 1'000'001}}, begin, oldEnd, shift, {}));
        QCOMPARE(held.rangeCount(), expected.size() + held.category(13).size());

        // Found by halving as in the flat list, at each range's edges and between them.
        for (std::size_t i = 0; i < expected.size(); i += 97) {
            for (const qint32 position : {expected[i].begin, expected[i].end, expected[i].end + 1}) {
                const auto flat = std::partition_point(expected.begin(), expected.end(),
                                                       [&](const ColourRange &r) { return r.end <= position; });
                const auto found = held.category(0).partitionPoint([&](const ColourRange &r) { return r.end <= position; });
                QCOMPARE(found == held.category(0).end(), flat == expected.end());
                // The end has no range to read, so both searches must first agree on whether they
                // reached it.
                if (flat != expected.end()) QCOMPARE(*found, *flat);
            }
        }

        // A second edit reads the blocks the first one left: a range typed in the middle.
        const qint32 middle = expected.empty() ? 0 : expected[expected.size() / 2].begin;
        const Ranges typed{{middle, middle + 1}};
        QVERIFY(held.applyWindow(middle, middle, middle + 1, windowOf(typed)));
        expected = edited(expected, middle, middle, 1, typed);
        QCOMPARE(read(held.category(0)), expected);
        QCOMPARE(readBackward(held.category(0)), expected);
    }

    void aWindowOutsideItsBoundsChangesNothing()
    {
        const Ranges before = evenly(blockSize + 10);
        HeldColours held = heldOf(before);
        // The range sticks out of the window [100, 125) on both sides; the refusal must come
        // before anything held is altered.
        QVERIFY(!held.applyWindow(100, 120, 125, windowOf({{95, 130}})));
        QCOMPARE(read(held.category(0)), before);
    }

    // Many deltas at random places, against the same edits of a flat list.
    void manyDeltasAgreeWithTheFlatList()
    {
        Ranges expected = evenly(4 * blockSize);
        HeldColours held = heldOf(expected);
        // A fixed seed makes a failing run repeat exactly. The low bits of such a generator have
        // short periods, hence the shift by 8 before the remainder; bound must not be zero.
        std::uint32_t seed = 24;
        const auto random = [&seed](std::uint32_t bound) {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) % bound;
        };
        for (int step = 0; step < 400; ++step) {
            const qint32 last = expected.empty() ? 0 : expected.back().end;
            const qint32 begin = qint32(random(std::uint32_t(last) + 1));
            // Mostly small edits, with up to 29,999 old positions replaced at every tenth step and
            // up to 49,999 new ones at every seventh, so that whole blocks vanish and appear.
            const qint32 oldEnd = begin + qint32(random(step % 10 == 0 ? 30'000 : 40));
            const qint32 end = begin + qint32(random(step % 7 == 0 ? 50'000 : 40));
            Ranges window;
            // Ranges of 3 with gaps of 1 to 5, ending by end because applyWindow refuses a window
            // that its ranges leave. The cap of 6000 bounds the large windows.
            for (qint32 at = begin; at + 3 <= end && window.size() < 6000; at += 4 + qint32(random(5))) window.push_back({at, at + 3});
            QVERIFY(held.applyWindow(begin, oldEnd, end, windowOf(window)));
            expected = edited(expected, begin, oldEnd, end - oldEnd, window);
            QCOMPARE(held.category(0).size(), expected.size());
        }
        QCOMPARE(read(held.category(0)), expected);
        QCOMPARE(readBackward(held.category(0)), expected);
    }
};

QTEST_GUILESS_MAIN(TestHeldColours)
#include "tst_heldcolours.moc"
