/*
 * Exercises the colours kept beside a text, both through a visible text area and on their own. The
 * widget tests set a text, apply formats and read them back line by line, or count pixels where
 * the drawing itself matters. The tests without a widget run edits on the colours and on a plain
 * vector with one byte per character, and compare the runs of the two. The last tests let the
 * highlighting engine paint into the area, once at a stroke and once with an edit between slices.
 */
#include "ColourFixtures.h"
#include "components/textedit/TextArea.h"
#include "platform/FrameTicker.h"
#include "text/code/XMLCodeHinting.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// QColor built from a QRgb ignores the alpha byte, so 0xFF0000 gives an opaque red although its
// alpha is zero.
QTextCharFormat coloured(QRgb rgb)
{
    QTextCharFormat format;
    format.setForeground(QColor(rgb));
    return format;
}

// How many pixels of the viewport are close to colour.
int pixelsOf(TextArea &area, QRgb rgb)
{
    const QImage image = area.viewport()->grab().toImage();
    const QColor wanted(rgb);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Smoothed glyph edges blend into the background, so a channel may be off by up to 39.
            // The colours compared in these tests lie much further apart than that.
            if (qAbs(c.red() - wanted.red()) < 40 && qAbs(c.green() - wanted.green()) < 40 && qAbs(c.blue() - wanted.blue()) < 40)
                ++count;
        }
    return count;
}

// "start+length:colour" of each run of plain bytes (1 red, 2 blue, 0 none).
QStringList runsOf(const std::vector<quint8> &plain)
{
    QStringList runs;
    for (std::size_t i = 0; i < plain.size();) {
        std::size_t j = i + 1;
        while (j < plain.size() && plain[j] == plain[i]) ++j;
        // Neighbouring equal bytes form one run and zeros are skipped: 1 1 0 2 gives "0+2:red" and
        // "3+1:blue".
        if (plain[i]) runs << QString("%1+%2:%3").arg(i).arg(j - i).arg(plain[i] == 1 ? "red" : "blue");
        i = j;
    }
    return runs;
}
// The same of what colours show on [begin, end), positions from begin.
QStringList runsOf(const TextColours &colours, int begin, int end)
{
    QStringList runs;
    for (const auto &range : colours.formats(begin, end))
        runs << QString("%1+%2:%3").arg(range.start).arg(range.length)
                    .arg(range.format.foreground().color() == QColor(0xFF0000) ? "red" : "blue");
    return runs;
}

// The plain bytes after the edit, by the rule typed text follows: it takes the format around it
// inside one range.
void edit(std::vector<quint8> &plain, int position, int removed, int added)
{
    // Both neighbours are read before the erase, while position + removed still points at the
    // first character kept. Beyond either end of the text counts as uncoloured, so typing at the
    // start or the end takes no colour.
    const quint8 before = position > 0 ? plain[position - 1] : 0;
    const quint8 after = position + removed < int(plain.size()) ? plain[position + removed] : 0;
    plain.erase(plain.begin() + position, plain.begin() + position + removed);
    // Added text is coloured only if both neighbours agree: inside 1 1 1 it becomes 1, between 1
    // and 0 it stays 0.
    plain.insert(plain.begin() + position, std::size_t(added), before == after ? before : quint8(0));
}

} // namespace

// The colours of a text area: formats beside its text, following its edits.
class TestTextColours : public QObject
{
    Q_OBJECT
    std::unique_ptr<TextArea> m_area;
    // Points into m_area and owns nothing, so it is valid only from show() until the area is
    // replaced or reset.
    TextColours *m_field = nullptr;

    void show(const QString &text)
    {
        m_area = std::make_unique<TextArea>();
        m_area->resize(320, 240);
        m_area->setText(text);
        m_field = &m_area->colours();
        m_area->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_area.get()));
    }
    // "line:start+length" of every range shown, line after line.
    QStringList shown() const
    {
        // Lines are separated by a single '\r', which is left out of what is read, so a colour on
        // a line break does not appear. The loop runs while start <= size so that an empty last
        // line is visited too. For "ab\rc" it reads [0, 2) and [3, 4), then stops at 5.
        QStringList ranges;
        const QString text = m_area->text().toString();
        int start = 0;
        for (int line = 0; start <= text.size(); ++line) {
            int end = int(text.indexOf(u'\r', start));
            if (end < 0) end = int(text.size());
            for (const auto &range : m_field->formats(start, end))
                ranges << QString("%1:%2+%3").arg(line).arg(range.start).arg(range.length);
            start = end + 1;
        }
        return ranges;
    }
    QString lines(int count)
    {
        QStringList list;
        for (int i = 0; i < count; ++i) list << QString("var line%1 = %1;").arg(i);
        return list.join('\r');
    }

private slots:
    // Qt Test calls this after each test function and data row, so one row's window and colours do
    // not reach the next.
    void cleanup() { m_area.reset(); }

    // Lines: "var a = 1;" at 0, "foo("x")" at 11, "/* two" at 20, "lines */" at 27 (text ends at 35).
    void formatsLandOnTheirCharacters_data()
    {
        QTest::addColumn<int>("begin");
        QTest::addColumn<int>("end");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("in a line") << 4 << 5 << QStringList{"0:4+1"};
        QTest::newRow("second line") << 15 << 18 << QStringList{"1:4+3"};
        // One format over the break at 26 reads back as two ranges, one per line, each counted
        // from its own line's start.
        QTest::newRow("over two lines") << 20 << 35 << QStringList{"2:0+6", "3:0+8"};
        QTest::newRow("over three lines") << 5 << 25 << QStringList{"0:5+5", "1:0+8", "2:0+5"};
        // The end is clipped to the text length 35, which leaves [30, 35) on the line starting at
        // 27.
        QTest::newRow("past the end") << 30 << 1000 << QStringList{"3:3+5"};
        // The part before 0 is cut off rather than moved: 3 characters remain, not 8.
        QTest::newRow("before the start") << -5 << 3 << QStringList{"0:0+3"};
        QTest::newRow("all past the end") << 40 << 50 << QStringList{};
        QTest::newRow("empty") << 5 << 5 << QStringList{};
        QTest::newRow("only a line break") << 10 << 11 << QStringList{};
    }
    void formatsLandOnTheirCharacters()
    {
        QFETCH(int, begin);
        QFETCH(int, end);
        QFETCH(QStringList, expected);
        show("var a = 1;\rfoo(\"x\")\r/* two\rlines */");
        m_field->applyFormat(begin, end, coloured(0xFF0000));
        QCOMPARE(shown(), expected);
    }

    void aSliceIsAppliedInOrder()
    {
        show("var a = 1;\rfoo(\"x\")");
        const QTextCharFormat red = coloured(0xFF0000), blue = coloured(0x0000FF);
        // Runs need not be sorted, but their order counts where they overlap: [2, 3) comes after
        // [0, 3) and takes its last character. A run holds a pointer to its format, so the formats
        // must outlive the call.
        const std::vector<ColourField::Run> runs{{12, 14, &red}, {0, 3, &blue}, {4, 5, &red}, {15, 18, &blue}, {2, 3, &red}};
        m_field->applyFormats(runs);
        QCOMPARE(shown(), (QStringList{"0:0+2", "0:2+1", "0:4+1", "1:1+2", "1:4+3"}));
        const auto first = m_field->formats(0, 10);
        QCOMPARE(first[0].format.foreground().color(), QColor(0x0000FF));
        QCOMPARE(first[1].format.foreground().color(), QColor(0xFF0000)); // the later run over the earlier one
        QCOMPARE(first[2].format.foreground().color(), QColor(0xFF0000));
    }

    void aLaterFormatShowsOverAnEarlierOne()
    {
        show("function ffffff");
        QPalette palette = m_area->palette();
        // A white base keeps the background from being counted as red, yellow or black pixels.
        palette.setColor(QPalette::Base, Qt::white);
        m_area->setPalette(palette);
        m_field->setWholeTextColour(Qt::black);
        m_field->applyFormat(0, 15, coloured(0xFF0000));
        QVERIFY(pixelsOf(*m_area, 0xFF0000) > 0);
        m_field->applyFormat(0, 15, coloured(0xFFFF00)); // the search highlight over a token
        QVERIFY(pixelsOf(*m_area, 0xFFFF00) > 0);
        // The later format replaces the earlier one completely; no red may shine through at the
        // glyph edges.
        QCOMPARE(pixelsOf(*m_area, 0xFF0000), 0);
        // Setting the default colour also drops the formats laid over the text, so the yellow has
        // to vanish and the glyphs turn black.
        m_field->setWholeTextColour(Qt::black);
        QCOMPARE(pixelsOf(*m_area, 0xFFFF00), 0);
        QVERIFY(pixelsOf(*m_area, 0x000000) > 0);
    }

    void theDefaultColourIsTheTextColour()
    {
        show("x");
        m_field->setWholeTextColour(QColor(0x414141));
        QCOMPARE(m_area->palette().color(QPalette::Text), QColor(0x414141));
    }

    void paintingIsNoEdit()
    {
        show(lines(50));
        QSignalSpy changed(m_area.get(), &TextArea::userChanged);
        m_field->setWholeTextColour(Qt::black);
        m_field->applyFormat(0, 200, coloured(0x00FF00));
        // Events are processed before the count is read, so that a change signal sent late would
        // still be caught.
        QApplication::processEvents();
        m_field->setWholeTextColour(Qt::white);
        QApplication::processEvents();
        QCOMPARE(changed.count(), 0);
        QCOMPARE(m_area->text(), lines(50));
    }

    void clearingDropsEveryColourOnScreenOrNot()
    {
        show(lines(3000));
        std::vector<ColourField::Run> runs;
        const QTextCharFormat red = coloured(0xFF0000);
        const QStringList all = lines(3000).split('\r');
        int start = 0;
        for (const QString &line : all) {
            runs.push_back({start, start + 3, &red});
            // The next line starts after this one's characters and its break, hence the extra 1.
            start += int(line.size()) + 1;
        }
        m_field->applyFormats(runs);
        QCOMPARE(shown().size(), 3000);

        m_field->setWholeTextColour(Qt::black);
        QCOMPARE(shown(), QStringList());
        // Scrolling to the middle brings up lines that were off screen when the colours were
        // dropped; the check on positionAt proves that the view really moved.
        m_area->verticalScrollBar()->setValue(m_area->verticalScrollBar()->maximum() / 2);
        QApplication::processEvents();
        QVERIFY(m_area->positionAt(QPoint(0, 0)) > 1000);
        QCOMPARE(pixelsOf(*m_area, 0xFF0000), 0); // what is drawn holds no old colour

        const int far = int(lines(2900).size()) + 1; // line 2900
        m_field->applyFormat(far + 5, far + 6, red);
        // A clearing that merely hid the old red would bring "2900:0+3" back beside the new range.
        QCOMPARE(shown(), QStringList{"2900:5+1"}); // the old range is not revived
    }

    void editsKeepColoursOnTheirCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("coloured"); // begin and end of each red range
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QStringList>("expected");
        // "var name = 1;" with "var" and "name" coloured, and "x" on the second line.
        const QString code = "var name = 1;\rx";
        const QList<int> tokens{0, 3, 4, 8, 14, 15};
        QTest::newRow("typed at the start") << code << tokens << 0 << 0 << "ab" << QStringList{"0:2+3", "0:6+4", "1:0+1"};
        QTest::newRow("typed inside") << code << tokens << 6 << 0 << "k" << QStringList{"0:0+3", "0:4+5", "1:0+1"};
        // At 8 the character before is coloured and the one after is not, so the added letter
        // stays plain and the token keeps its 4 characters.
        QTest::newRow("typed after") << code << tokens << 8 << 0 << "s" << QStringList{"0:0+3", "0:4+4", "1:0+1"};
        QTest::newRow("typed before") << code << tokens << 4 << 0 << "s" << QStringList{"0:0+3", "0:5+4", "1:0+1"};
        QTest::newRow("deleted a token") << code << tokens << 4 << 4 << "" << QStringList{"0:0+3", "1:0+1"};
        // Positions 2 to 12 go and the break at 13 stays, so "va" keeps its colour and the second
        // line remains a line.
        QTest::newRow("deleted to the end") << code << tokens << 2 << 11 << "" << QStringList{"0:0+2", "1:0+1"};
        QTest::newRow("replaced inside") << code << tokens << 5 << 2 << "zzz" << QStringList{"0:0+3", "0:4+5", "1:0+1"};
        // Lines "aaaa", "bbbb", "cccc", each with [0, 2) coloured: split or joined, they keep them.
        const QString three = "aaaa\rbbbb\rcccc";
        const QList<int> starts{0, 2, 5, 7, 10, 12};
        QTest::newRow("line split") << three << starts << 7 << 0 << "\r" << QStringList{"0:0+2", "1:0+2", "3:0+2"};
        QTest::newRow("lines joined") << three << starts << 4 << 1 << "" << QStringList{"0:0+2", "0:4+2", "1:0+2"};
        QTest::newRow("lines pasted at a start") << three << starts << 0 << 0 << "x\ry" << QStringList{"1:1+2", "2:0+2", "3:0+2"};
        // Positions 3 to 5 go, among them the first coloured character of the second line. The
        // other one lands behind the added "z", at 1 on the new line.
        QTest::newRow("line break replaced") << three << starts << 3 << 3 << "\rz" << QStringList{"0:0+2", "1:1+1", "2:0+2"};
    }
    void editsKeepColoursOnTheirCharacters()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, coloured);
        QFETCH(int, position);
        QFETCH(int, removed);
        QFETCH(QString, added);
        QFETCH(QStringList, expected);
        show(text);
        // The fetched list named coloured hides the function of that name here, hence the leading
        // ::.
        const QTextCharFormat red = ::coloured(0xFF0000);
        std::vector<ColourField::Run> runs;
        // The list holds begin and end by turns; a last number without a partner would be ignored.
        for (int i = 0; i + 1 < coloured.size(); i += 2) runs.push_back({coloured[i], coloured[i + 1], &red});
        m_field->applyFormats(runs);
        // Only the area is told of the edit, so the colours must follow through the area's own
        // handling of it.
        m_area->replaceRange(position, position + removed, added);
        QCOMPARE(shown(), expected);
    }

    // Edits here and there, some larger than the room kept for typing, against plain bytes that
    // follow the same rule: typed text takes the format around it inside one range.
    void editsAnywhereAgreeWithPlainBytes_data()
    {
        QTest::addColumn<int>("seed");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("largest");        // the largest insertion
        QTest::addColumn<int>("largestRemoval"); // and removal
        QTest::newRow("typing") << 1 << 5000 << 3 << 4;
        QTest::newRow("pasting") << 2 << 5000 << 200 << 4;
        QTest::newRow("pasting more than a block") << 3 << 5000 << 100000 << 4;
        const int B = TextColours::blockLength;
        // Lengths are given in blocks, so the row keeps removing and inserting whole ones whatever
        // blockLength is.
        QTest::newRow("cutting and pasting blocks") << 4 << 6 * B << 3 * B << 2 * B;
    }
    void editsAnywhereAgreeWithPlainBytes()
    {
        QFETCH(int, seed);
        QFETCH(int, length);
        QFETCH(int, largest);
        QFETCH(int, largestRemoval);
        // Seeding from the row makes the same edits come back in each run.
        QRandomGenerator random{quint32(seed)};
        std::vector<quint8> plain(std::size_t(length), 0);
        TextColours colours;
        // The colours hold no text, so they must be given its length before formats are applied.
        colours.reset(int(plain.size()));
        const QTextCharFormat red = coloured(0xFF0000), blue = coloured(0x0000FF);
        // At least 60 ranges: a length of 5000 would give only 50.
        for (int k = 0; k < std::max(60, length / 100); ++k) {
            const int begin = int(random.bounded(int(plain.size())));
            // A range is 1 to 40 characters long, cut at the end of the text.
            const int end = std::min(int(plain.size()), begin + 1 + int(random.bounded(40)));
            const bool isRed = random.bounded(2);
            colours.applyFormat(begin, end, isRed ? red : blue);
            std::fill(plain.begin() + begin, plain.begin() + end, quint8(isRed ? 1 : 2));
        }
        for (int step = 0; step < 200; ++step) {
            // The extra 1 lets an edit fall at the very end, and the removal is cut to what is
            // left there.
            const int position = int(random.bounded(int(plain.size()) + 1));
            const int removed = std::min(int(random.bounded(largestRemoval + 1)), int(plain.size()) - position);
            const int added = int(random.bounded(largest + 1));
            edit(plain, position, removed, added);
            colours.change(position, removed, added);
            // All 200 edits are applied, but the runs are compared only at steps 0, 20 and so on
            // up to 180, as building both lists walks over the whole text.
            if (step % 20) continue;
            QCOMPARE(runsOf(colours, 0, int(plain.size())), runsOf(plain));
        }
    }

    // Edits where the bytes' blocks meet, against plain bytes. The text is five blocks and a half:
    // the first two blocks coloured in runs, the third never, the rest in one red range.
    void editsAcrossBlocksAgreeWithPlainBytes_data()
    {
        QTest::addColumn<QList<int>>("edits"); // position, removed, added of each edit in turn
        const int B = TextColours::blockLength;
        const int length = 5 * B + B / 2;
        QTest::newRow("first edit far from the end") << QList<int>{7, 0, 1, 8, 1, 0, 3, 2, 4};
        QTest::newRow("typed where two blocks meet") << QList<int>{B, 0, 1, B - 1, 0, 2, 2 * B, 0, 3};
        QTest::newRow("across two blocks") << QList<int>{B - 10, 20, 5, 2 * B - 3, 6, 0};
        // Cuts from B / 2 to 3 * B + B / 2: the second and third blocks go whole, and halves of
        // the first and fourth are left to meet.
        QTest::newRow("whole blocks removed") << QList<int>{B / 2, 3 * B, 0};
        QTest::newRow("whole blocks removed from a start") << QList<int>{B, 2 * B, 1};
        // Position 4 * B + 7 lies inside the red range that starts at 3 * B, so all 3 * B + 5 new
        // characters must turn red as well.
        QTest::newRow("more than a block inserted in a range") << QList<int>{4 * B + 7, 0, 3 * B + 5};
        QTest::newRow("more than a block inserted between ranges") << QList<int>{B / 2 + 3, 2, 2 * B + 1};
        QTest::newRow("more than a block inserted where none is coloured") << QList<int>{2 * B + 100, 0, B + 1};
        // The text grows by 10, then its last 5 characters give way to 3, making length + 8. The
        // last edit removes up to length + 3 and leaves 5 characters behind the cut.
        QTest::newRow("at the very end") << QList<int>{length, 0, 10, length + 5, 5, 3, length - B, B + 3, 0};
        // The second edit types into an empty text, where no neighbour can lend a colour.
        QTest::newRow("all removed, then typed") << QList<int>{0, length, 0, 0, 0, 4};
        // The three removals take about 95 hundredths of the second block; the last edit then
        // types at its edge.
        QTest::newRow("a block worn down by small removals")
            << QList<int>{B + 1, B / 2, 0, B + 1, B / 4, 0, B + 1, B / 5, 0, B, 0, 1};
        // The three insertions add about one and a half blocks at position 10, taking the first
        // block past 2 * B before the small removal.
        QTest::newRow("a block grown past two by typing")
            << QList<int>{10, 0, B / 2, 10, 0, B / 2, 10, 0, B / 2 + 7, 20, 3, 0};
    }
    void editsAcrossBlocksAgreeWithPlainBytes()
    {
        QFETCH(QList<int>, edits);
        const int B = TextColours::blockLength;
        std::vector<quint8> plain(std::size_t(5 * B + B / 2), 0);
        TextColours colours;
        colours.reset(int(plain.size()));
        const QTextCharFormat red = coloured(0xFF0000), blue = coloured(0x0000FF);
        std::vector<ColourField::Run> runs;
        // Ranges of 5 with gaps of 2, starting at 0 in blue, 7 in red, 14 in blue and so on, and
        // stopping short of 2 * B so that the third block stays uncoloured.
        for (int at = 0; at + 5 < 2 * B; at += 7) runs.push_back({at, at + 5, at % 2 ? &red : &blue});
        runs.push_back({3 * B, int(plain.size()), &red});
        colours.applyFormats(runs);
        // The run's format pointer tells its colour, so the bytes are filled from the same list
        // that the colours were given.
        for (const auto &run : runs)
            std::fill(plain.begin() + run.begin, plain.begin() + run.end, quint8(run.format == &red ? 1 : 2));
        // Three numbers make one edit. Positions refer to the text as the edits before it left it,
        // so both sides must take them in the same order.
        for (int i = 0; i + 2 < edits.size(); i += 3) {
            edit(plain, edits[i], edits[i + 1], edits[i + 2]);
            colours.change(edits[i], edits[i + 1], edits[i + 2]);
            QCOMPARE(runsOf(colours, 0, int(plain.size())), runsOf(plain));
            // A part read alone, across a block's edge: what it shows starts from its beginning.
            const int from = std::min(int(plain.size()), B - 3);
            // Both ends are clipped to the text, so once everything is removed the part is [0, 0)
            // and must give no runs.
            const int to = std::min(int(plain.size()), B + 4);
            QCOMPARE(runsOf(colours, from, to), runsOf({plain.begin() + from, plain.begin() + to}));
        }
        // Formats still land on their characters after the edits.
        colours.applyFormat(B - 2, B + 2, blue);
        // Colours clip a format at the end of the text, but std::fill would write past the vector.
        // The row that ends with 4 typed characters is therefore left out here.
        if (int(plain.size()) >= B + 2) {
            std::fill(plain.begin() + B - 2, plain.begin() + B + 2, quint8(2));
            QCOMPARE(runsOf(colours, 0, int(plain.size())), runsOf(plain));
        }
    }

    // Colours replaced again and again fill the table of formats, which then drops those no
    // character shows any more: what is shown stays right, in one call or over many.
    void replacedFormatsMakeRoom_data()
    {
        QTest::addColumn<bool>("inOneCall");
        QTest::newRow("one call after another") << false;
        QTest::newRow("all in one call") << true;
    }
    void replacedFormatsMakeRoom()
    {
        QFETCH(bool, inOneCall);
        const int B = TextColours::blockLength;
        TextColours colours;
        colours.reset(3 * B);
        const QTextCharFormat red = coloured(0xFF0000), blue = coloured(0x0000FF);
        std::vector<QTextCharFormat> shades;
        // The 600 colours all differ, running from (0, 1, 0) to (0, 3, 87). Green is at least 1,
        // so none of them equals the plain blue.
        for (int i = 0; i < 600; ++i) shades.push_back(coloured(qRgb(0, 1 + i / 256, i % 256)));
        // Red kept at both ends; blue shown, then covered, then shown again after the table made room.
        std::vector<ColourField::Run> runs{{0, 10, &red}, {2 * B + 5, 2 * B + 9, &red}, {B, B + 5, &blue}};
        // The runs point into shades, so that vector must be complete before this loop and must
        // not grow afterwards.
        for (const QTextCharFormat &shade : shades) runs.push_back({B, B + 5, &shade});
        // By now the shades have covered the first blue range completely, so blue may have lost
        // its place among the formats and must get one again.
        runs.push_back({B + 20, B + 22, &blue});
        if (inOneCall) {
            colours.applyFormats(runs);
        } else {
            // A span over a single run, so the formats in use can be looked over between calls and
            // not only within one.
            for (const auto &run : runs) colours.applyFormats({&run, 1});
        }
        const auto colourAt = [&](int begin, int end) {
            const auto ranges = colours.formats(begin, end);
            // An invalid colour comes back unless one range covers the whole stretch, so a split
            // or partly lost range fails the comparison.
            return ranges.size() == 1 && ranges[0].length == end - begin ? ranges[0].format.foreground().color() : QColor();
        };
        // Red is applied only at the start but still shown, so making room must not drop it or
        // hand its place to another colour.
        QCOMPARE(colourAt(0, 10), QColor(0xFF0000));
        QCOMPARE(colourAt(2 * B + 5, 2 * B + 9), QColor(0xFF0000));
        QCOMPARE(colourAt(B, B + 5), shades.back().foreground().color());
        QCOMPARE(colourAt(B + 20, B + 22), QColor(0x0000FF));
    }

    void theEnginePaintsTheField()
    {
        show("var x = 10;");
        Client client;
        // The client's latest request carries the same number as the answer, so the answer counts
        // as current and not as overtaken.
        client.latest = 7;
        XMLCodeHinting engine;
        engine.paintAnswer(m_field, answer(7, {{5, {{0, 3}}}, {11, {{8, 10}}}}), &client);
        QCOMPARE(shown(), (QStringList{"0:0+3", "0:8+2"}));
        const auto ranges = m_field->formats(0, 11);
        QCOMPARE(ranges[0].format.foreground().color(), QColor(0x5D7DFC));
        QCOMPARE(ranges[1].format.foreground().color(), QColor(0xFFA400));
        QCOMPARE(m_area->palette().color(QPalette::Text), QColor(0xFFFFFF));
        // No frame is advanced and no event processed in this test, so so short an answer must be
        // painted whole within paintAnswer.
        QCOMPARE(client.completed, 1);
    }

    void editsBetweenSlicesAreClipped()
    {
        // With the ticker driven by the test, slices after the first come only from advance(),
        // which fixes the point at which the edit falls.
        FrameTicker::instance().setDriven(true);
        show(lines(100));
        Client client;
        // 100 ranges and the default colour make 101 units, or 11 slices of at most 10, so most of
        // the painting is still to come when the text shrinks.
        XMLCodeHinting engine([] { return PaintBudget{10, false}; });
        std::vector<ColourRange> everyLine;
        int start = 0;
        for (const QString &line : lines(100).split('\r')) {
            everyLine.push_back({start, start + int(line.size())});
            start += int(line.size()) + 1;
        }
        engine.paintAnswer(m_field, answer(1, {{13, everyLine}}), &client);
        FrameTicker::instance().advance();

        m_area->replaceRange(30, int(m_area->text().size()), "x");
        while (engine.isPainting()) FrameTicker::instance().advance();

        QCOMPARE(client.completed, 1);
        // Ranges wholly past the new end must leave nothing, and [30, 44) may colour only the
        // single "x".
        QVERIFY(m_field->formats(0, 1000).last().start + m_field->formats(0, 1000).last().length <= 31);
        QCOMPARE(m_area->text(), lines(100).left(30) + "x");
    }
};

// These tests show real widgets, so this main has to create an application object that can open
// windows.
QTEST_MAIN(TestTextColours)
#include "tst_textcolours.moc"
