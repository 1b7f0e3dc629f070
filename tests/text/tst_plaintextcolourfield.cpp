/*
 * Checks that a colour field over a QPlainTextEdit shows formats on the right characters without
 * changing the document. Each test builds the edit and its field with show(), paints through
 * applyFormat(), applyFormats() or the engine, then reads the result back as strings, palette
 * colours or counted pixels. Positions passed in are document offsets with an exclusive end, while
 * the ranges read back start from their own block. The last tests let XMLCodeHinting paint in
 * slices, so an edit can fall between two of them.
 */
#include "ColourFixtures.h"
#include "platform/FrameTicker.h"
#include "text/code/PlainTextColourField.h"
#include "text/code/XMLCodeHinting.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

namespace {

// "block:start+length" of every range the field shows, block after block.
QStringList shown(const PlainTextColourField &field, const QTextDocument *document)
{
    QStringList ranges;
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next())
        for (const auto &range : field.formats(block))
            ranges << QString("%1:%2+%3").arg(block.blockNumber()).arg(range.start).arg(range.length);
    return ranges;
}

QTextCharFormat coloured(QRgb rgb)
{
    QTextCharFormat format;
    format.setForeground(QColor(rgb));
    return format;
}

// How many pixels of the viewport are close to colour.
int pixelsOf(QPlainTextEdit &edit, QRgb rgb)
{
    // grab() draws the viewport during the call, so the count shows the present state without
    // waiting for a paint event.
    const QImage image = edit.viewport()->grab().toImage();
    const QColor wanted(rgb);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The limit of 40 per channel lets slightly blended glyph pixels count but keeps the
            // test colours apart: red and yellow differ by 255 in green, so no pixel counts as
            // both.
            if (qAbs(c.red() - wanted.red()) < 40 && qAbs(c.green() - wanted.green()) < 40 && qAbs(c.blue() - wanted.blue()) < 40)
                ++count;
        }
    return count;
}

} // namespace

class TestPlainTextColourField : public QObject
{
    Q_OBJECT
    std::unique_ptr<QPlainTextEdit> m_edit;
    // Built on the raw pointer of m_edit. Being declared after it, the field is also destroyed
    // before it.
    std::unique_ptr<PlainTextColourField> m_field;

    void show(const QString &text)
    {
        m_edit = std::make_unique<QPlainTextEdit>();
        m_edit->resize(320, 240);
        // The text is in place before the field is built, so the field starts on a filled document
        // and does not meet this as an edit.
        m_edit->setPlainText(text);
        m_field = std::make_unique<PlainTextColourField>(m_edit.get());
        m_edit->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_edit.get()));
    }
    QStringList shown() const { return ::shown(*m_field, m_edit->document()); }
    QString lines(int count)
    {
        QStringList list;
        for (int i = 0; i < count; ++i) list << QString("var line%1 = %1;").arg(i);
        return list.join('\n');
    }

    // Replaces removed characters at position with added, as typing or pasting would.
    void replace(int position, int removed, const QString &added)
    {
        QTextCursor cursor(m_edit->document());
        cursor.setPosition(position);
        // KeepAnchor selects the removed characters and insertText() replaces a selection. With
        // removed at 0 nothing is selected and the text is only inserted.
        cursor.setPosition(position + removed, QTextCursor::KeepAnchor);
        cursor.insertText(added);
    }

private slots:
    void cleanup()
    {
        m_field.reset();
        m_edit.reset();
    }

    // Lines: "var a = 1;" at 0, "foo("x")" at 11, "/* two" at 20, "lines */" at 27 (text ends at 35).
    void formatsLandOnTheirCharacters_data()
    {
        QTest::addColumn<int>("begin");
        QTest::addColumn<int>("end");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("in a line") << 4 << 5 << QStringList{"0:4+1"};
        QTest::newRow("second line") << 15 << 18 << QStringList{"1:4+3"};
        QTest::newRow("over two lines") << 20 << 35 << QStringList{"2:0+6", "3:0+8"};
        QTest::newRow("over three lines") << 5 << 25 << QStringList{"0:5+5", "1:0+8", "2:0+5"};
        // 30 is 3 characters into the line that starts at 27, and the end is cut to 35, which
        // leaves 5 characters.
        QTest::newRow("past the end") << 30 << 1000 << QStringList{"3:3+5"};
        QTest::newRow("before the start") << -5 << 3 << QStringList{"0:0+3"};
        QTest::newRow("all past the end") << 40 << 50 << QStringList{};
        QTest::newRow("empty") << 5 << 5 << QStringList{};
        // [10, 11) holds the break after the first line and nothing else, so no range may appear,
        // not even an empty one.
        QTest::newRow("only a line break") << 10 << 11 << QStringList{};
    }
    void formatsLandOnTheirCharacters()
    {
        QFETCH(int, begin);
        QFETCH(int, end);
        QFETCH(QStringList, expected);
        show("var a = 1;\nfoo(\"x\")\n/* two\nlines */");
        m_field->applyFormat(begin, end, coloured(0xFF0000));
        QCOMPARE(shown(), expected);
    }

    void aSliceIsAppliedInOrder()
    {
        show("var a = 1;\nfoo(\"x\")");
        const QTextCharFormat red = coloured(0xFF0000), blue = coloured(0x0000FF);
        // The runs hold pointers to their formats, so red and blue must outlive the call. They
        // come out of order yet read back sorted: 12 lies in the line that starts at 11 and
        // becomes 1:1+2.
        const std::vector<ColourField::Run> runs{{12, 14, &red}, {0, 3, &blue}, {4, 5, &red}, {15, 18, &blue}};
        m_field->applyFormats(runs);
        QCOMPARE(shown(), (QStringList{"0:0+3", "0:4+1", "1:1+2", "1:4+3"}));
        const auto first = m_field->formats(m_edit->document()->firstBlock());
        QCOMPARE(first[0].format.foreground().color(), QColor(0x0000FF));
        QCOMPARE(first[1].format.foreground().color(), QColor(0xFF0000));
    }

    void aLaterFormatShowsOverAnEarlierOne()
    {
        show("function ffffff");
        QPalette palette = m_edit->palette();
        // A white base keeps the background from counting as red, yellow or black.
        palette.setColor(QPalette::Base, Qt::white);
        m_edit->setPalette(palette);
        m_field->setWholeTextColour(Qt::black);
        m_field->applyFormat(0, 15, coloured(0xFF0000));
        QVERIFY(pixelsOf(*m_edit, 0xFF0000) > 0);
        m_field->applyFormat(0, 15, coloured(0xFFFF00)); // the search highlight over a token
        QVERIFY(pixelsOf(*m_edit, 0xFFFF00) > 0);
        QCOMPARE(pixelsOf(*m_edit, 0xFF0000), 0);
        m_field->setWholeTextColour(Qt::black);
        QCOMPARE(pixelsOf(*m_edit, 0xFFFF00), 0);
        QVERIFY(pixelsOf(*m_edit, 0x000000) > 0);
    }

    void theDefaultColourIsTheTextColour()
    {
        show("x");
        m_field->setWholeTextColour(QColor(0x414141));
        QCOMPARE(m_edit->palette().color(QPalette::Text), QColor(0x414141));
    }

    void paintingIsNoEdit()
    {
        show(lines(50));
        QTextDocument *document = m_edit->document();
        // The starting values and the spies are taken after show(), so filling the edit is not
        // counted.
        const int revision = document->revision();
        QSignalSpy contentsChange(document, &QTextDocument::contentsChange);
        QSignalSpy contentsChanged(document, &QTextDocument::contentsChanged);
        QSignalSpy undoAvailable(document, &QTextDocument::undoAvailable);
        QSignalSpy textChanged(m_edit.get(), &QPlainTextEdit::textChanged);
        const int undoSteps = document->availableUndoSteps();

        m_field->setWholeTextColour(Qt::black);
        m_field->applyFormat(0, 200, coloured(0x00FF00));
        QApplication::processEvents();
        m_field->setWholeTextColour(Qt::white);
        QApplication::processEvents();

        QCOMPARE(contentsChange.count(), 0);
        QCOMPARE(contentsChanged.count(), 0);
        QCOMPARE(undoAvailable.count(), 0);
        QCOMPARE(textChanged.count(), 0);
        QCOMPARE(document->availableUndoSteps(), undoSteps);
        QCOMPARE(document->revision(), revision);
        QVERIFY(!document->isModified());
        QCOMPARE(m_edit->toPlainText(), lines(50));
    }

    void theNextEditReportsOnlyItself()
    {
        // Formats must leave nothing pending that the next edit would report as its own.
        show(lines(200));
        QSignalSpy changes(m_edit->document(), &QTextDocument::contentsChange);
        // Types one character and takes the latest contentsChange report out of the spy: position,
        // characters removed, characters added.
        const auto typeAt = [&](int position) {
            QTextCursor cursor(m_edit->document());
            cursor.setPosition(position);
            cursor.insertText("x");
            return changes.takeLast();
        };
        const QTextCharFormat red = coloured(0xFF0000);
        std::vector<ColourField::Run> runs;
        for (int position = 0; position < 3000; position += 40) runs.push_back({position, position + 3, &red});
        m_field->applyFormats(runs);
        // A format change left pending would widen this report beyond position 50 and its one
        // added character.
        QCOMPARE(typeAt(50), (QVariantList{50, 0, 1}));
        QCOMPARE(typeAt(52), (QVariantList{52, 0, 1})); // after a line whose colours followed the edit

        m_field->setWholeTextColour(Qt::black);
        QApplication::processEvents(); // drawing drops the old colours on screen
        QCOMPARE(typeAt(60), (QVariantList{60, 0, 1}));
    }

    void clearingDropsEveryColourOnScreenOrNot()
    {
        show(lines(3000));
        QTextDocument *document = m_edit->document();
        std::vector<ColourField::Run> runs;
        const QTextCharFormat red = coloured(0xFF0000);
        for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next())
            runs.push_back({block.position(), block.position() + 3, &red});
        m_field->applyFormats(runs);
        QCOMPARE(shown().size(), 3000);

        m_field->setWholeTextColour(Qt::black);
        QCOMPARE(shown(), QStringList());
        m_edit->verticalScrollBar()->setValue(m_edit->verticalScrollBar()->maximum() / 2);
        QApplication::processEvents();
        const QTextBlock middle = m_edit->cursorForPosition(QPoint(0, 0)).block();
        // A view 240 pixels high shows far fewer than 100 lines, so this block was off screen when
        // its colour was cleared.
        QVERIFY(middle.blockNumber() > 100);
        QVERIFY(middle.layout()->formats().isEmpty()); // what is drawn holds no old colour
        QCOMPARE(pixelsOf(*m_edit, 0xFF0000), 0);

        // This block lies far from both places shown so far, so its old colour on [0, 3) was
        // cleared without the block ever being drawn.
        const QTextBlock far = document->findBlockByNumber(2900);
        m_field->applyFormat(far.position() + 5, far.position() + 6, red);
        QCOMPARE(shown(), QStringList{"2900:5+1"}); // the old range is not revived
    }

    void typingKeepsColoursOnTheirCharacters_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QStringList>("expected");
        // "var name = 1;" with "var" and "name" coloured, and "x" on the second line.
        QTest::newRow("typed at the start") << 0 << 0 << "ab" << QStringList{"0:2+3", "0:6+4", "1:0+1"};
        // A range grows when text goes in strictly inside it: [4, 8) becomes [4, 9).
        QTest::newRow("typed inside") << 6 << 0 << "k" << QStringList{"0:0+3", "0:4+5", "1:0+1"};
        QTest::newRow("typed after") << 8 << 0 << "s" << QStringList{"0:0+3", "0:4+4", "1:0+1"};
        QTest::newRow("deleted a token") << 4 << 4 << "" << QStringList{"0:0+3", "1:0+1"};
        QTest::newRow("deleted to the end") << 2 << 11 << "" << QStringList{"0:0+2", "1:0+1"};
    }
    void typingKeepsColoursOnTheirCharacters()
    {
        QFETCH(int, position);
        QFETCH(int, removed);
        QFETCH(QString, added);
        QFETCH(QStringList, expected);
        show("var name = 1;\nx");
        const QTextCharFormat red = coloured(0xFF0000);
        const std::vector<ColourField::Run> runs{{0, 3, &red}, {4, 8, &red}, {14, 15, &red}};
        m_field->applyFormats(runs);
        replace(position, removed, added);
        QCOMPARE(shown(), expected);
    }

    // An edit that adds or removes a line break drops the colours of the lines it touches.
    // Untouched lines keep theirs and only change their number, as "cccc" does in the rows below.
    void splitOrJoinedLinesWaitForTheNextAnswer_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QStringList>("expected");
        // Lines "aaaa", "bbbb", "cccc", each with [0, 2) coloured.
        QTest::newRow("line split") << 7 << 0 << "\n" << QStringList{"0:0+2", "3:0+2"};
        QTest::newRow("lines joined") << 4 << 1 << "" << QStringList{"1:0+2"};
        QTest::newRow("lines pasted at a start") << 0 << 0 << "x\ny" << QStringList{"2:0+2", "3:0+2"};
        // [3, 6) is replaced by "\nz", giving "aaa", "zbbb" and "cccc". There are still three
        // lines, yet both touched ones lose their colours.
        QTest::newRow("line break replaced") << 3 << 3 << "\nz" << QStringList{"2:0+2"};
    }
    void splitOrJoinedLinesWaitForTheNextAnswer()
    {
        QFETCH(int, position);
        QFETCH(int, removed);
        QFETCH(QString, added);
        QFETCH(QStringList, expected);
        show("aaaa\nbbbb\ncccc");
        const QTextCharFormat red = coloured(0xFF0000);
        const std::vector<ColourField::Run> runs{{0, 2, &red}, {5, 7, &red}, {10, 12, &red}};
        m_field->applyFormats(runs);
        replace(position, removed, added);
        QCOMPARE(shown(), expected);
    }

    void theEnginePaintsTheField()
    {
        show("var x = 10;");
        Client client;
        client.latest = 7;
        XMLCodeHinting engine;
        // Lists 5 and 11 hold [0, 3) and [8, 10), which are "var" and "10". With the colour of the
        // whole text that makes 3 units, few enough to be painted inside this call.
        engine.colorize(m_field.get(), answer(7, {{5, {{0, 3}}}, {11, {{8, 10}}}}), &client);
        QCOMPARE(shown(), (QStringList{"0:0+3", "0:8+2"}));
        const auto ranges = m_field->formats(m_edit->document()->firstBlock());
        QCOMPARE(ranges[0].format.foreground().color(), QColor(0x5D7DFC));
        QCOMPARE(ranges[1].format.foreground().color(), QColor(0xFFA400));
        QCOMPARE(m_edit->palette().color(QPalette::Text), QColor(0xFFFFFF));
        QCOMPARE(client.completed, 1);
    }

    void editsBetweenSlicesAreClipped()
    {
        FrameTicker::instance().setDriven(true);
        show(lines(100));
        Client client;
        // One unit for the whole text and 100 ranges make 101 units, so 11 slices of at most 10.
        // The first is painted in colorize(), the second in the advance() after it.
        XMLCodeHinting engine([] { return PaintBudget{10, false}; });
        std::vector<ColourRange> everyLine;
        // length() counts the separator at the end of the block, so 1 is taken off to end the
        // range at the last character.
        for (QTextBlock block = m_edit->document()->firstBlock(); block.isValid(); block = block.next())
            everyLine.push_back({block.position(), block.position() + block.length() - 1});
        engine.colorize(m_field.get(), answer(1, {{13, everyLine}}), &client);
        FrameTicker::instance().advance();

        QTextCursor cursor(m_edit->document());
        cursor.setPosition(30);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.insertText("x");
        while (engine.isPainting()) FrameTicker::instance().advance();

        QCOMPARE(client.completed, 1);
        for (QTextBlock block = m_edit->document()->firstBlock(); block.isValid(); block = block.next())
            for (const auto &range : m_field->formats(block))
                QVERIFY(range.start >= 0 && range.start + range.length <= block.length() - 1);
        QCOMPARE(m_edit->toPlainText(), lines(100).left(30) + "x");
    }
};

QTEST_MAIN(TestPlainTextColourField)
#include "tst_plaintextcolourfield.moc"
