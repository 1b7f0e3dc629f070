/*
 * Drives a TextArea on a real window and checks what assistive technology gets from it, both by
 * asking its accessibility interfaces and by listening to the events it sends. A test calls show()
 * for a fresh, focused area, acts on it through keys or calls, then compares. Events go through
 * hear() into the global list heard, which described() turns into lines to compare, so the list
 * has to be emptied just before the action under test. The area's text breaks lines with '\r',
 * while readers are given '\n'.
 */
#include "components/textedit/TextArea.h"
#include "components/textedit/TextAreaAccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

namespace {
// What a screen reader would hear of an event, kept after the event is gone.
struct Heard
{
    // Has no default, so a Heard is built from its event's type; the -1 values below mark what
    // that type of event does not tell.
    QAccessible::Event type;
    int position = -1; // the change's or the caret's
    QString removed;
    QString inserted;
    int caret = -1;
    int selectionStart = -1;
    int selectionEnd = -1;
};
// Global because the listener is a plain function with no object to write to. It grows until a
// test or show() clears it.
std::vector<Heard> heard;

// Runs for each event while it is installed as listener. The event's type decides which class it
// is cast to, and the strings are copied out because the event does not outlive the call.
void hear(QAccessibleEvent *event)
{
    Heard h{event->type()};
    switch (event->type()) {
    case QAccessible::TextInserted: {
        auto *inserted = static_cast<QAccessibleTextInsertEvent *>(event);
        h.position = inserted->changePosition();
        h.inserted = inserted->textInserted();
        h.caret = inserted->cursorPosition();
        break;
    }
    case QAccessible::TextRemoved: {
        auto *removed = static_cast<QAccessibleTextRemoveEvent *>(event);
        h.position = removed->changePosition();
        h.removed = removed->textRemoved();
        h.caret = removed->cursorPosition();
        break;
    }
    // A replacement comes as one event with both texts, not as a removal followed by an insertion,
    // so one position serves for both.
    case QAccessible::TextUpdated: {
        auto *updated = static_cast<QAccessibleTextUpdateEvent *>(event);
        h.position = updated->changePosition();
        h.removed = updated->textRemoved();
        h.inserted = updated->textInserted();
        h.caret = updated->cursorPosition();
        break;
    }
    case QAccessible::TextCaretMoved: h.caret = static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition(); break;
    case QAccessible::TextSelectionChanged: {
        auto *selection = static_cast<QAccessibleTextSelectionEvent *>(event);
        h.selectionStart = selection->selectionStart();
        h.selectionEnd = selection->selectionEnd();
        h.caret = selection->cursorPosition();
        break;
    }
    // Returning here skips the push_back below. With a plain break, a focus change would add an
    // entry and upset the exact lists that the tests compare.
    default: return; // focus, state and the like are not the text's
    }
    heard.push_back(h);
}

// Events as one line each, so that a failure shows them all.
QStringList described(const std::vector<Heard> &events)
{
    QStringList lines;
    for (const Heard &h : events) {
        switch (h.type) {
        case QAccessible::TextInserted: lines << QString("inserted %1 '%2'").arg(h.position).arg(h.inserted); break;
        case QAccessible::TextRemoved: lines << QString("removed %1 '%2'").arg(h.position).arg(h.removed); break;
        case QAccessible::TextUpdated:
            // The two texts go in through one arg() call, which fills both places in a single
            // pass. Chained calls would take a "%3" inside the removed text for a place to fill.
            lines << QString("updated %1 '%2' to '%3'").arg(h.position).arg(h.removed, h.inserted);
            break;
        case QAccessible::TextCaretMoved: lines << QString("caret %1").arg(h.caret); break;
        case QAccessible::TextSelectionChanged:
            // The caret is left out of this line although hear() stores it: the expected lists
            // name the caret by the caret event that follows.
            lines << QString("selection %1-%2").arg(h.selectionStart).arg(h.selectionEnd);
            break;
        // Not reached with what hear() stores, since it lets in just the five types above.
        default: break;
        }
    }
    return lines;
}

// A line of words that wraps over several rows in the area.
QString wrappingLine()
{
    // The words come to 10 * 5 + 50 * 6 = 350 characters, and 59 blanks make it 409, far more than
    // one row of a 320 pixel wide area holds.
    QStringList words;
    for (int i = 0; i < 60; ++i) words << QString("word%1").arg(i);
    return words.join(' ');
}
} // namespace

// m_area is null until show() has run and again after cleanup(), so a test has to call show()
// before it uses the area or accessible().
class TestTextAccessible : public QObject
{
    Q_OBJECT
    std::unique_ptr<TextArea> m_area;

    // Replaces the area with a new one holding the text, with the caret at 0, and returns its text
    // interface, or null if the window is not exposed in time or there is no interface. The
    // pointer belongs to the accessibility side of this area and must not be used after the area
    // is gone.
    QAccessibleTextInterface *show(const QString &text)
    {
        m_area = std::make_unique<TextArea>();
        m_area->resize(320, 240);
        m_area->setText(text);
        m_area->show();
        // The window has to be active for its widget to count as focused, which
        // isAnEditableMultiLineText() checks in the state.
        QApplication::setActiveWindow(m_area.get());
        m_area->setFocus();
        if (!QTest::qWaitForWindowExposed(m_area.get())) return nullptr;
        // Setting the text, showing and focusing may have sent events of their own; a test starts
        // from an empty list.
        heard.clear();
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(m_area.get());
        return accessible ? accessible->textInterface() : nullptr;
    }
    QAccessibleInterface *accessible() const { return QAccessible::queryAccessibleInterface(m_area.get()); }

private slots:
    // Runs once before the tests, so the listener stays in place between them; the test that takes
    // it away puts it back itself.
    void initTestCase() { TextAreaAccessible::listenInstead(hear); }
    // Runs after each test and each data row, so no area or caret position is carried over into
    // the next.
    void cleanup() { m_area.reset(); }

    void isAnEditableMultiLineText()
    {
        QAccessibleTextInterface *text = show("let a;\rlet b;");
        QVERIFY(text);
        QAccessibleInterface *area = accessible();
        QCOMPARE(area->role(), QAccessible::EditableText);
        QCOMPARE(area->text(QAccessible::Name), QString("Text"));
        QVERIFY(area->state().editable);
        QVERIFY(area->state().multiLine);
        QVERIFY(area->state().focused);
        QVERIFY(area->editableTextInterface());
        // Six characters, one line break and six more make 13: the break counts as one character.
        QCOMPARE(text->characterCount(), 13);
        QCOMPARE(text->text(0, text->characterCount()), QString("let a;\nlet b;")); // the whole text, when asked
    }

    void readsARange_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("begin");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("expected");
        // Ranges are half open: 4 to 5 is the single character at 4.
        QTest::newRow("inside a line") << "let a = 1;" << 4 << 5 << "a";
        QTest::newRow("across line breaks") << "a\rb\r\rc" << 0 << 6 << "a\nb\n\nc";
        // -3 becomes 0 and 40 becomes 3, the length, so the result is the whole text and not an
        // error.
        QTest::newRow("clamped to the text") << "abc" << -3 << 40 << "abc";
        // A range that ends before it begins is read as empty; its ends are not swapped.
        QTest::newRow("reversed") << "abc" << 2 << 1 << "";
        // The face takes two UTF-16 units, at 1 and 2, so the range that holds it whole is 1 to 3
        // and "z" stands at 3.
        QTest::newRow("a surrogate pair") << QString::fromUtf8("a\xF0\x9F\x98\x80z") << 1 << 3
                                          << QString::fromUtf8("\xF0\x9F\x98\x80");
        QTest::newRow("empty text") << "" << 0 << 0 << "";
    }
    void readsARange()
    {
        QFETCH(QString, text);
        QFETCH(int, begin);
        QFETCH(int, end);
        QFETCH(QString, expected);
        QCOMPARE(show(text)->text(begin, end), expected);
    }

    // Each case: the text, the offset, the boundary, then what is at, before and after it as
    // "text@start-end" ("-" for none).
    void readsAroundAnOffset_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QAccessible::TextBoundaryType>("boundary");
        QTest::addColumn<QString>("at");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        const auto Char = QAccessible::CharBoundary;
        const auto Word = QAccessible::WordBoundary;
        const auto Line = QAccessible::LineBoundary;
        const auto Paragraph = QAccessible::ParagraphBoundary;
        const QString pair = QString::fromUtf8("a\xF0\x9F\x98\x80z");
        const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
        QTest::newRow("char at the start") << "ab" << 0 << Char << "a@0-1" << "-" << "b@1-2";
        // The offset just behind the last character is valid. What is there is an empty piece at
        // 2-2, which is something other than none, and the character before it is still found.
        QTest::newRow("char at the end") << "ab" << 2 << Char << "@2-2" << "b@1-2" << "-";
        QTest::newRow("char on a line break") << "a\rb" << 1 << Char << "\n@1-2" << "a@0-1" << "b@2-3";
        QTest::newRow("char on a surrogate pair") << pair << 1 << Char << smile + "@1-3" << "a@0-1" << "z@3-4";
        // Offset 2 is the second half of the pair. It must be taken back to 1, or a reader would
        // be given half a character; the neighbours are the same as from offset 1.
        QTest::newRow("char inside a surrogate pair") << pair << 2 << Char << smile + "@1-3" << "a@0-1" << "z@3-4";
        QTest::newRow("char after a surrogate pair") << pair << 3 << Char << "z@3-4" << smile + "@1-3" << "-";
        QTest::newRow("char of an empty text") << "" << 0 << Char << "@0-0" << "-" << "-";
        // Words and the blanks between them are pieces of their own: "let" is 0-3, the blank 3-4,
        // "value" 4-9 and the next blank 9-10.
        QTest::newRow("word inside") << "let value = 1" << 6 << Word << "value@4-9" << " @3-4" << " @9-10";
        QTest::newRow("word at its start") << "let value = 1" << 4 << Word << "value@4-9" << " @3-4" << " @9-10";
        QTest::newRow("word at the start") << "let value" << 0 << Word << "let@0-3" << "-" << " @3-4";
        // Unlike a character, a word is still found from the very end: offset 9 gives the word
        // that ends there, not an empty piece.
        QTest::newRow("word at the end") << "let value" << 9 << Word << "value@4-9" << " @3-4" << "-";
        // The sign and the line break are pieces too. In "a+b" the sign is at 1 and "b" at 2, and
        // the break at 3 follows it as a piece of one character.
        QTest::newRow("word before a line break") << "a+b\rnext" << 2 << Word << "b@2-3" << "+@1-2" << "\n@3-4";
        QTest::newRow("word of an empty text") << "" << 0 << Word << "@0-0" << "-" << "-";
        QTest::newRow("word longer than a glance")
            << QString(1000, 'x') + " y" << 500 << Word << QString(1000, 'x') + "@0-1000" << "-" << " @1000-1001";
        const QString block(4096, 'x');
        // A word too long is given in blocks of 4096 counted from its start: 0-4096, 4096-8192 and
        // the rest, 8192-10000. Offset 5000 falls into the second, and its neighbours are the
        // other blocks of the same word.
        QTest::newRow("word too long to read whole") << QString(10000, 'x') + " y" << 5000 << Word << block + "@4096-8192"
                                                     << block + "@0-4096" << QString(10000 - 8192, 'x') + "@8192-10000";
        // Offset 10000 is the blank behind the long word, as the text goes on there. The piece
        // before it is the word's last block of 10000 - 8192 = 1808 characters, not the whole
        // word.
        QTest::newRow("word too long, at its end") << QString(10000, 'x') + " y" << 10000 << Word << " @10000-10001"
                                                   << QString(10000 - 8192, 'x') + "@8192-10000" << "y@10001-10002";
        // The blank after a sentence belongs to it, so "One. " is 0-5 and the next sentence starts
        // at its first letter.
        QTest::newRow("sentence") << "One. Two." << 6 << QAccessible::SentenceBoundary << "Two.@5-9" << "One. @0-5" << "-";
        QTest::newRow("line at the start") << "one\rtwo\rthree" << 0 << Line << "one\n@0-4" << "-" << "two\n@4-8";
        // A break belongs to the line it ends. Offset 3 is the first '\r', so the line is still
        // "one" with its break, 0-4, and "two" starts at 4.
        QTest::newRow("line on its break") << "one\rtwo\rthree" << 3 << Line << "one\n@0-4" << "-" << "two\n@4-8";
        QTest::newRow("line in the middle") << "one\rtwo\rthree" << 5 << Line << "two\n@4-8" << "one\n@0-4" << "three@8-13";
        QTest::newRow("line at the end") << "one\rtwo" << 7 << Line << "two@4-7" << "one\n@0-4" << "-";
        // The empty line between consists of its break alone, 4-5.
        QTest::newRow("line empty between") << "one\r\rtwo" << 4 << Line << "\n@4-5" << "one\n@0-4" << "two@5-8";
        // A break at the end of the text opens one more line, empty at 4-4. It is told as a line,
        // not as none, so that a reader can find the caret there.
        QTest::newRow("line after a final break") << "one\r" << 0 << Line << "one\n@0-4" << "-" << "@4-4";
        QTest::newRow("line empty at the end") << "one\r" << 4 << Line << "@4-4" << "one\n@0-4" << "-";
        QTest::newRow("line of an empty text") << "" << 0 << Line << "@0-0" << "-" << "-";
        QTest::newRow("paragraph") << "one\rtwo\rthree" << 5 << Paragraph << "two\n@4-8" << "one\n@0-4" << "three@8-13";
        // Qt's interface gives two negative offsets a meaning: -1 is the text's end, here 7, and
        // -2 on the next row is the caret, which show() leaves at 0.
        QTest::newRow("the end as -1") << "one\rtwo" << -1 << Line << "two@4-7" << "one\n@0-4" << "-";
        QTest::newRow("the caret as -2") << "one\rtwo" << -2 << Line << "one\n@0-4" << "-" << "two@4-7";
        QTest::newRow("past the end") << "one" << 4 << Char << "-" << "-" << "-";
        // -3 has no such meaning and lies outside the text, so there is nothing at, before or
        // after it; the same goes for 4 in a text of three characters.
        QTest::newRow("before the start") << "one" << -3 << Char << "-" << "-" << "-";
        // Without a boundary the piece is the whole text from whatever offset, which leaves
        // nothing before or after it.
        QTest::newRow("no boundary") << "one\rtwo" << 2 << QAccessible::NoBoundary << "one\ntwo@0-7" << "-" << "-";
    }
    void readsAroundAnOffset()
    {
        QFETCH(QString, text);
        QFETCH(int, offset);
        QFETCH(QAccessible::TextBoundaryType, boundary);
        QFETCH(QString, at);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QAccessibleTextInterface *reader = show(text);
        // Turns an answer into the form of the data table. A negative start means none. The piece
        // is also compared with the text cut out at the reported range, with '\r' read as '\n', so
        // a right piece with a wrong range fails.
        const auto told = [&](const QString &piece, int start, int end) {
            if (start < 0) return QString("-");
            if (piece != text.mid(start, end - start).replace('\r', '\n')) return QString("not the text at its range");
            return QString("%1@%2-%3").arg(piece).arg(start).arg(end);
        };
        int start = 0;
        int end = 0;
        QString piece = reader->textAtOffset(offset, boundary, &start, &end);
        QCOMPARE(told(piece, start, end), at);
        piece = reader->textBeforeOffset(offset, boundary, &start, &end);
        QCOMPARE(told(piece, start, end), before);
        piece = reader->textAfterOffset(offset, boundary, &start, &end);
        QCOMPARE(told(piece, start, end), after);
    }

    // A line that wraps is read by rows, as the caret moves over them; its paragraph is the line.
    void aWrappedLineIsReadByRows()
    {
        const QString line = wrappingLine();
        QAccessibleTextInterface *reader = show(line + "\rnext");
        int start = 0;
        int end = 0;
        QStringList rows;
        // The next row is asked for at the end of the last, so a gap or an overlap between rows
        // shows up in the start, and all rows joined must give the line back.
        for (int offset = 0; offset < line.size(); offset = end) {
            rows << reader->textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
            QCOMPARE(start, offset);
            // rowAt() leaves the break out of a line's last row while the reader gets it. For the
            // 409 characters here the last row ends at 409 for the area and at 410 for the reader.
            QCOMPARE(end, m_area->rowAt(offset).second + (end > line.size() ? 1 : 0));
        }
        // Makes sure that the line did wrap; with a single row the checks above would prove
        // little.
        QVERIFY(rows.size() > 2);
        QCOMPARE(rows.join(QString()), line + "\n");
        // Down takes the caret to the next row, and that row is what is read at the caret.
        QTest::keyClick(m_area.get(), Qt::Key_Down);
        // The caret was at 0, in the first row, so one press takes it to the second, rows[1].
        QCOMPARE(reader->textAtOffset(-2, QAccessible::LineBoundary, &start, &end), rows[1]);
        QCOMPARE(reader->textAtOffset(3, QAccessible::ParagraphBoundary, &start, &end), line + "\n");
    }

    void caretAndSelection()
    {
        QAccessibleTextInterface *reader = show("one\rtwo");
        reader->setCursorPosition(5);
        // Read back from the area as well as from the reader, so that the two cannot agree with
        // each other on a position the area does not have.
        QCOMPARE(m_area->selectionActivePosition(), 5);
        QCOMPARE(reader->cursorPosition(), 5);
        QCOMPARE(reader->selectionCount(), 0);
        // The order of the ends is kept: 6 is the anchor and 2 the active end where the caret
        // stands. selection() below gives the same range sorted, as 2 and 6.
        reader->setSelection(0, 6, 2);
        QCOMPARE(m_area->selectionAnchorPosition(), 6);
        QCOMPARE(m_area->selectionActivePosition(), 2);
        QCOMPARE(reader->selectionCount(), 1);
        int start = -1;
        int end = -1;
        reader->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(2, 6));
        reader->removeSelection(0);
        QCOMPARE(reader->selectionCount(), 0);
        // Taking the selection away leaves the caret at its active end, 2, and does not move it to
        // the anchor.
        QCOMPARE(reader->cursorPosition(), 2);
        reader->addSelection(1, 3);
        QCOMPARE(m_area->selectedText(), QString("ne"));
        // Ends outside the text are clamped to 0 and 7, the length of the text with its break.
        reader->setSelection(0, -5, 100);
        reader->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(0, 7));
    }

    void charactersHaveTheirBoxesOnScreen()
    {
        QStringList lines;
        for (int i = 0; i < 200; ++i) lines << QString("line %1").arg(i);
        QAccessibleTextInterface *reader = show(lines.join('\r'));
        const QRect box = reader->characterRect(2);
        QVERIFY(!box.isEmpty());
        // The area's own box is relative to its viewport, the reader's to the screen, so the
        // corner is mapped before the two are compared.
        QCOMPARE(box, QRect(m_area->viewport()->mapToGlobal(m_area->characterRect(2).topLeft()), box.size()));
        // A quarter of the width left of the centre lies in the character's left half, where the
        // nearest gap between characters is also 2 and not 3.
        QCOMPARE(reader->offsetAtPoint(box.center() - QPoint(box.width() / 4, 0)), 2);
        // A point outside the area belongs to no character.
        QCOMPARE(reader->offsetAtPoint(m_area->mapToGlobal(QPoint(-5, -5))), -1);
        const int far = int(lines.join('\r').indexOf("line 150"));
        QVERIFY(reader->characterRect(far).isEmpty()); // not on screen
        reader->scrollToSubstring(far, far + 8);
        QVERIFY(!reader->characterRect(far).isEmpty());
        // The top has left the screen, so the view has scrolled and has not merely reported boxes
        // for everything.
        QVERIFY(reader->characterRect(2).isEmpty());
    }

    // A reader's edits are the user's own: the editor hears of them as of typing (undo takes
    // them back) and line breaks become the text's own.
    void editsAreTheUsersOwn_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("begin");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<QString>("expected");
        // The '\n' a reader sends is stored as '\r'; left as it is, it would not break a line in
        // this text.
        QTest::newRow("insert") << "insert" << 3 << 3 << "!\ntwo" << "one!\rtwo\rthree";
        QTest::newRow("insert at the end") << "insert" << 9 << 9 << "." << "one\rthree.";
        // Offsets 2 to 5 are "e", the break and "t", so the two lines join into one.
        QTest::newRow("delete") << "delete" << 2 << 5 << "" << "onhree";
        // The end 90 is clamped to 9, the length, and the last two characters go.
        QTest::newRow("delete clamped") << "delete" << 7 << 90 << "" << "one\rthr";
        QTest::newRow("replace") << "replace" << 4 << 9 << "four" << "one\rfour";
        // A reversed range counts as empty at its begin: nothing is removed and "x" is put in at
        // 9.
        QTest::newRow("replace reversed") << "replace" << 9 << 4 << "x" << "one\rthreex";
    }
    void editsAreTheUsersOwn()
    {
        QFETCH(QString, edit);
        QFETCH(int, begin);
        QFETCH(int, end);
        QFETCH(QString, inserted);
        QFETCH(QString, expected);
        show("one\rthree");
        QAccessibleEditableTextInterface *editor = accessible()->editableTextInterface();
        // Made after show(), so that the signal count covers the edit alone. A replacement, though
        // it removes and inserts, must come as one change, or undo would take two steps.
        QSignalSpy changes(m_area.get(), &TextArea::userChanged);
        if (edit == "insert") editor->insertText(begin, inserted);
        else if (edit == "delete") editor->deleteText(begin, end);
        else editor->replaceText(begin, end, inserted);
        QCOMPARE(m_area->text().toString(), expected);
        QCOMPARE(changes.count(), 1);
    }

    void changesAndMovesAreTold_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("expected");
        // The text is "one", a break and "two", with the caret at 2 unless the row says otherwise.
        // The lists are exact in order too: the change is told before the caret moves.
        QTest::newRow("a key typed") << "type" << QStringList{"inserted 2 'x'", "caret 3"};
        QTest::newRow("a line break typed") << "enter" << QStringList{"inserted 2 '\n'", "caret 3"};
        QTest::newRow("a backspace") << "backspace" << QStringList{"removed 1 'n'", "caret 1"};
        // "ne" at 1-3 gives way to "x", so the caret lands at 2. The selection is told as the
        // empty range 2-2, so a reader knows that it is gone.
        QTest::newRow("a key over a selection") << "type over" << QStringList{"updated 1 'ne' to 'x'", "selection 2-2", "caret 2"};
        QTest::newRow("a move") << "right" << QStringList{"caret 3"};
        QTest::newRow("a selection") << "shift right" << QStringList{"selection 2-3", "caret 3"};
        // Offsets 4 to 7 are "two"; with one character in their place the caret ends at 5.
        QTest::newRow("an edit by code") << "replace range" << QStringList{"updated 4 'two' to '2'", "caret 5"};
        // The common start of the old and the new text is not told again, just the part from 4 on
        // that differs, and the caret goes back to 0.
        QTest::newRow("a version set again") << "set text" << QStringList{"updated 4 'two' to 'deux'", "caret 0"};
        // At most 4096 of the 50000 characters are told, but the caret is the true one, 2 + 50000.
        QTest::newRow("a huge paste is told by its start")
            << "huge paste" << QStringList{"inserted 2 '" + QString(4096, 'h') + "'", "caret 50002"};
    }
    void changesAndMovesAreTold()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, expected);
        show("one\rtwo");
        m_area->selectRange(2, 2);
        if (action == "type over") m_area->selectRange(1, 3);
        // Placing the caret and the selection has sent events as well; they are dropped so that
        // the list holds what the action alone causes.
        heard.clear();
        if (action == "type" || action == "type over") QTest::keyClick(m_area.get(), Qt::Key_X);
        else if (action == "enter") QTest::keyClick(m_area.get(), Qt::Key_Return);
        else if (action == "backspace") QTest::keyClick(m_area.get(), Qt::Key_Backspace);
        else if (action == "right") QTest::keyClick(m_area.get(), Qt::Key_Right);
        else if (action == "shift right") QTest::keyClick(m_area.get(), Qt::Key_Right, Qt::ShiftModifier);
        else if (action == "replace range") m_area->replaceRange(4, 7, "2");
        else if (action == "set text") m_area->setText(QString("one\rdeux"));
        else if (action == "huge paste") m_area->insertText(QString(50000, 'h'));
        QCOMPARE(described(heard), expected);
    }

    // Nobody listening, nothing is told and no version of the text is held for it: a reader
    // that comes in later hears the first removal as blanks.
    void nothingIsToldWhileNoReaderListens()
    {
        show("one");
        TextAreaAccessible::listenInstead({}); // and no screen reader on this platform
        // Typed at 0, where show() left the caret, so the text becomes "xone" without the listener
        // knowing.
        QTest::keyClick(m_area.get(), Qt::Key_X);
        QVERIFY(heard.empty());
        TextAreaAccessible::listenInstead(hear);
        QTest::keyClick(m_area.get(), Qt::Key_Backspace);
        // The blank stands for the "x" that was not kept: position and length are right, the
        // character itself is unknown. The text below shows that the removal itself was real.
        QCOMPARE(described(heard), QStringList({"removed 0 ' '", "caret 0"}));
        QCOMPARE(m_area->text().toString(), QString("one"));
    }
};

// Starts a QApplication, which widgets need, and runs the private slots. The class is declared in
// a source file, so its moc output has to be included behind it.
QTEST_MAIN(TestTextAccessible)
#include "tst_textaccessible.moc"
