/*
 * Tests TextArea as an editor: the text it holds, line counts, selection, keys, typing, scrolling,
 * hit testing, clipboard and input methods. Much of it aims at lines longer than
 * TextLines::pieceLength, which the area cuts into pieces: mixedText() has such a line at
 * longStart, and tests put the caret on, beside and across its cuts. Expected texts are mostly
 * made by applying the same edit to a plain QString. Positions count UTF-16 units from the start
 * of the text.
 */
#include "components/textedit/TextArea.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTest>

namespace {
// Taken from the code under test, so the positions around the cuts move along if the length of a
// piece changes.
constexpr int P = TextLines::pieceLength;

// Ten short lines, a line of 3 pieces without blanks from `longStart`, then many short lines.
QString mixedText()
{
    QStringList lines;
    for (int i = 0; i < 10; ++i) lines << QString("line %1").arg(i);
    QString longLine;
    // One digit is added at a time, so the line ends up exactly 2 * P + 500 long: two full pieces
    // and a third of 500 characters.
    for (int i = 0; longLine.size() < 2 * P + 500; ++i) longLine += QString::number(i % 10);
    lines << longLine;
    for (int i = 0; i < 2000; ++i) lines << QString("after %1").arg(i);
    return lines.join('\r');
}
// Ten lines of six characters with a break after each make 70. The empty last entry is there for
// the tenth break; without it the result would be 69, the break itself. The list must match the
// first ten lines of mixedText().
const int longStart = int(QStringList{"line 0", "line 1", "line 2", "line 3", "line 4", "line 5", "line 6", "line 7",
                                      "line 8", "line 9", ""}
                              .join('\r')
                              .size());
} // namespace

class TestTextArea : public QObject
{
    Q_OBJECT
    std::unique_ptr<TextArea> m_area;

    // Gives a test its own area with the caret at 0. The size is fixed because wrapping, and with
    // it what Up, Down and scrolling reach, depends on it; boxes can be asked for once the window
    // is exposed.
    void show(const QString &text)
    {
        m_area = std::make_unique<TextArea>();
        m_area->resize(320, 240);
        m_area->setText(text);
        m_area->show();
        QApplication::setActiveWindow(m_area.get());
        m_area->setFocus();
        QVERIFY(QTest::qWaitForWindowExposed(m_area.get()));
    }

private slots:
    void cleanup() { m_area.reset(); }

    // A document's text comes as the area holds it: other breaks are characters of its file.
    void textIsTakenAsItIs()
    {
        show("a\nb\u2029c\rd\u2028e\u0085f");
        QCOMPARE(m_area->text(), QString("a\nb\u2029c\rd\u2028e\u0085f"));
        // Of the five breaks in the text just '\r' splits a line here, so there are two. '\n',
        // U+2028, U+2029 and U+0085 must come back unchanged from text().
        QCOMPARE(m_area->lineCount(), 2);
        QCOMPARE(m_area->selectionActivePosition(), 0);
    }

    // Setting a text that shares most of the one shown (undo, redo) counts only the middle
    // again: the lines must come out as a fresh count gives them, foreign breaks there too.
    void aVersionSetAgainCountsItsLines_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QString>("inserted");
        // The new break splits the long line after five characters, which moves its cuts; going
        // back joins the two parts again.
        QTest::newRow("a line break undone") << longStart + 5 << 0 << "\r";
        // Takes out 70 characters from 3 on, that is the rest of the first line, all ten breaks
        // and the first three digits of the long line. What is left of both becomes one line.
        QTest::newRow("lines removed") << 3 << longStart << "";
        QTest::newRow("a long line cut short") << longStart + 10 << 3 * P << "x";
        // Two characters give way to five, among them a '\n' and a U+2029, neither of which may
        // add to the line count.
        QTest::newRow("characters that break no line here, in the middle") << longStart + P << 2 << "a\nb\u2029c";
        QTest::newRow("nothing in common") << 0 << int(mixedText().size()) << "new\ntext";
    }
    void aVersionSetAgainCountsItsLines()
    {
        QFETCH(int, position);
        QFETCH(int, removed);
        QFETCH(QString, inserted);
        show(mixedText());
        // The edit is made on a version taken from the area and goes in through setText(), the way
        // undo does it, and not as typing or replaceRange().
        SharedText version = m_area->text();
        version.replace(position, removed, inserted);
        m_area->setText(version);
        const QString expected = mixedText().replace(position, removed, inserted);
        QCOMPARE(m_area->text().toString(), expected);
        // Has no earlier text to share anything with, so its line count comes from the whole text
        // and serves as the reference.
        TextArea fresh;
        fresh.setText(expected);
        QCOMPARE(m_area->lineCount(), fresh.lineCount());
        m_area->setText(mixedText()); // and back
        // mixedText() has 10 + 1 + 2000 = 2011 lines, one more than its breaks.
        QCOMPARE(m_area->lineCount(), int(mixedText().count('\r')) + 1);
        // A caret in the third piece must have a box, so the lines have to be usable for layout
        // after the way back and not merely be right in number.
        m_area->selectRange(longStart + 2 * P + 1, longStart + 2 * P + 1);
        QVERIFY(!m_area->cursorRect().isEmpty());
    }

    void selectionKeepsItsEnds_data()
    {
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("active");
        QTest::addColumn<int>("expectedAnchor");
        QTest::addColumn<int>("expectedActive");
        QTest::newRow("forward across pieces") << longStart + 10 << longStart + P + 20 << longStart + 10 << longStart + P + 20;
        // The anchor lies behind the active end, and both must be reported that way round and not
        // sorted.
        QTest::newRow("backward across pieces") << longStart + 2 * P + 5 << longStart + 3 << longStart + 2 * P + 5 << longStart + 3;
        // A position on a cut ends one piece and starts the next, yet it is one position and must
        // come back as given.
        QTest::newRow("at a cut") << longStart + P << longStart + P << longStart + P << longStart + P;
        QTest::newRow("clamped") << -4 << 1 << 0 << 1;
        // An end beyond the text is brought back to its size; the other end stays where it was
        // put.
        QTest::newRow("past the end") << 5 << 1'000'000 << 5 << int(mixedText().size());
    }
    void selectionKeepsItsEnds()
    {
        QFETCH(int, anchor);
        QFETCH(int, active);
        QFETCH(int, expectedAnchor);
        QFETCH(int, expectedActive);
        show(mixedText());
        m_area->selectRange(anchor, active);
        QCOMPARE(m_area->selectionAnchorPosition(), expectedAnchor);
        QCOMPARE(m_area->selectionActivePosition(), expectedActive);
        // selectedText() runs from the lower end whichever way the selection was made, so the
        // expected part has to be cut out from there.
        const int begin = std::min(expectedAnchor, expectedActive);
        QCOMPARE(m_area->selectedText(), mixedText().mid(begin, std::abs(expectedActive - expectedAnchor)));
        QVERIFY(!m_area->cursorRect().isEmpty()); // the active end is brought on screen
    }

    void keysMoveAcrossPieces_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("active");
        const int cut = longStart + P;
        // Two presses move two characters, from cut - 1 to cut + 1. If the end of one piece and
        // the start of the next counted as two places, the caret would stop at the cut.
        QTest::newRow("right over a cut") << cut - 1 << QKeySequence(Qt::Key_Right, Qt::Key_Right) << cut + 1 << cut + 1;
        QTest::newRow("left over a cut") << cut + 1 << QKeySequence(Qt::Key_Left, Qt::Key_Left) << cut - 1 << cut - 1;
        // With Shift the anchor stays at cut - 1 while the active end crosses the cut.
        QTest::newRow("selecting over a cut") << cut - 1 << QKeySequence(Qt::SHIFT | Qt::Key_Right, Qt::SHIFT | Qt::Key_Right)
                                              << cut - 1 << cut + 1;
        // The rows on both sides of the cut must agree on the caret's place along the row, or the
        // way back would end on another character.
        QTest::newRow("down and up come back") << cut - 3 << QKeySequence(Qt::Key_Down, Qt::Key_Up) << cut - 3 << cut - 3;
        QTest::newRow("up and down come back") << cut + 3 << QKeySequence(Qt::Key_Up, Qt::Key_Down) << cut + 3 << cut + 3;
        QTest::newRow("start of the text") << cut << QKeySequence(Qt::CTRL | Qt::Key_Home) << 0 << 0;
        QTest::newRow("end of the text") << 3 << QKeySequence(Qt::CTRL | Qt::Key_End) << int(mixedText().size())
                                         << int(mixedText().size());
        QTest::newRow("select all") << cut << QKeySequence(QKeySequence::SelectAll) << 0 << int(mixedText().size());
    }
    void keysMoveAcrossPieces()
    {
        QFETCH(int, start);
        QFETCH(QKeySequence, keys);
        QFETCH(int, anchor);
        QFETCH(int, active);
        show(mixedText());
        m_area->selectRange(start, start);
        // The sequence serves as a list of presses, sent one by one in order.
        for (int i = 0; i < keys.count(); ++i) QTest::keySequence(m_area.get(), QKeySequence(keys[i]));
        QCOMPARE(m_area->selectionAnchorPosition(), anchor);
        QCOMPARE(m_area->selectionActivePosition(), active);
    }

    void downGoesOneRowAtATime()
    {
        // Every row of a long line is reached, across the cuts, and none twice.
        show(mixedText());
        m_area->selectRange(longStart, longStart);
        int previous = longStart;
        // Goes on until the caret has passed both cuts. The check that it moved forward also ends
        // the test if a press leaves it where it was, which would otherwise loop without end.
        while (m_area->selectionActivePosition() < longStart + 2 * P) {
            QTest::keyClick(m_area.get(), Qt::Key_Down);
            const int now = m_area->selectionActivePosition();
            QVERIFY(now > previous);
            // A step of 100 characters or more is too long for one row at this width, so it means
            // that rows were skipped.
            QVERIFY2(now - previous < 100, qPrintable(QString("%1 to %2").arg(previous).arg(now)));
            previous = now;
        }
    }

    void editingInALongLine_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("removedBefore"); // characters removed before position
        QTest::addColumn<int>("removedAfter");
        QTest::newRow("typed at a cut") << longStart + P << QKeySequence() << "ab" << 0 << 0;
        // At a cut the character to remove is the last of the piece before; with Delete on the
        // next row it is the first of the piece after.
        QTest::newRow("backspace at a cut") << longStart + P << QKeySequence(Qt::Key_Backspace) << "" << 1 << 0;
        QTest::newRow("delete at a cut") << longStart + P << QKeySequence(Qt::Key_Delete) << "" << 0 << 1;
        QTest::newRow("line break typed") << longStart + P + 7 << QKeySequence(Qt::Key_Return) << "" << 0 << 0;
    }
    void editingInALongLine()
    {
        QFETCH(int, position);
        QFETCH(QKeySequence, keys);
        QFETCH(QString, typed);
        QFETCH(int, removedBefore);
        QFETCH(int, removedAfter);
        show(mixedText());
        QSignalSpy changed(m_area.get(), &TextArea::userChanged);
        m_area->selectRange(position, position);
        QString expected = mixedText();
        if (!keys.isEmpty()) QTest::keySequence(m_area.get(), keys);
        // Return puts in the text's own break, so "\r" stands for what was typed, both in the
        // expected text and in the caret's position.
        if (keys == QKeySequence(Qt::Key_Return)) typed = "\r";
        else QTest::keyClicks(m_area.get(), typed);
        // For Backspace this removes one character at position - 1 and puts nothing in, so the
        // caret is expected at position - 1. For "ab" nothing is removed and the caret ends at
        // position + 2.
        expected.replace(position - removedBefore, removedBefore + removedAfter, typed);
        QCOMPARE(m_area->text(), expected);
        QCOMPARE(m_area->selectionActivePosition(), position - removedBefore + int(typed.size()));
        // At least one, because the number depends on the keys: "ab" takes two presses.
        QVERIFY(changed.count() >= 1);
        QVERIFY(!m_area->cursorRect().isEmpty());
    }

    // Typing into a long wrapped line reflows only the row typed in: the rows after it wrap where
    // they did, one character on, and keep their colours.
    void typingInALongLineKeepsTheOtherRows_data()
    {
        QTest::addColumn<int>("typedAt"); // from the line's start
        QTest::addColumn<QString>("typed");
        // The edit is above the visible part, in the first piece, while the view starts in the
        // second.
        QTest::newRow("a letter in the piece before the screen") << 40 << "x";
        QTest::newRow("a word on the screen's first row") << P + 2 << "abc ";
    }
    void typingInALongLineKeepsTheOtherRows()
    {
        QFETCH(int, typedAt);
        QFETCH(QString, typed);
        QString line;
        // No break anywhere, so it is one line of at least five pieces, with blanks where its rows
        // can wrap.
        for (int i = 0; line.size() < 5 * P; ++i) line += QString("function f%1(){return \"s%1\";} ").arg(i);
        show(line);
        const int shownFrom = P + 10;
        m_area->ensureRangeVisible(shownFrom, shownFrom);
        // The first quote in or after the third piece. Five characters from it get a colour, well
        // behind both places typed at.
        const int string = int(line.indexOf(u'"', 2 * P));
        QTextCharFormat red;
        red.setForeground(QColor(0xA82929));
        m_area->colours().applyFormat(string, string + 5, red);
        std::vector<std::pair<int, int>> rows;
        // Notes the row around every seventh position of the third piece before the typing; the
        // loop further down asks for the same characters again, moved on by what was typed.
        for (int at = 2 * P; at < 3 * P; at += 7) rows.push_back(m_area->rowAt(at));

        m_area->selectRange(typedAt, typedAt);
        QTest::keyClicks(m_area.get(), typed);
        const int shift = int(typed.size());
        QCOMPARE(m_area->text().size(), line.size() + shift);
        std::size_t i = 0;
        for (int at = 2 * P; at < 3 * P; at += 7, ++i) {
            const auto [begin, end] = m_area->rowAt(at + shift);
            // Both ends must have moved by exactly the typed length, 1 or 4. A row that wrapped
            // elsewhere would differ in at least one of them.
            QCOMPARE(begin, rows[i].first + shift);
            QCOMPARE(end, rows[i].second + shift);
        }
        const auto coloured = m_area->colours().formats(string + shift, string + shift + 5);
        // Still one run of five characters: the colour has moved with its text and was neither
        // split nor lost.
        QCOMPARE(coloured.size(), 1);
        QCOMPARE(coloured[0].length, 5);
    }

    void aSurrogatePairIsOneCharacter()
    {
        const QString face = QString::fromUcs4(U"\U0001F600");
        show("a" + face + "b");
        // The face takes positions 1 and 2, so one press goes from 1 to 3, and one Backspace
        // removes both halves. Stopping at 2 would leave half a character in the text.
        m_area->selectRange(1, 1);
        QTest::keyClick(m_area.get(), Qt::Key_Right);
        QCOMPARE(m_area->selectionActivePosition(), 3);
        QTest::keyClick(m_area.get(), Qt::Key_Backspace);
        QCOMPARE(m_area->text(), QString("ab"));
    }

    void codeEditsAreNoUserEdits()
    {
        show("abc");
        QSignalSpy changed(m_area.get(), &TextArea::userChanged);
        m_area->replaceRange(1, 2, "x\ny");
        m_area->setText("other");
        QCOMPARE(changed.count(), 0);
        // Made behind the last letter of "other", with the caret following to 6. This edit is
        // silent as well: the count below is 1 after insertText(), which does count as the user's.
        m_area->replaceRange(5, 5, "!");
        QCOMPARE(m_area->text(), QString("other!"));
        QCOMPARE(m_area->selectionActivePosition(), 6);
        m_area->insertText("?");
        QCOMPARE(changed.count(), 1);
    }

    void scrollingBringsARangeOnScreen_data()
    {
        QTest::addColumn<int>("begin");
        QTest::addColumn<int>("end");
        QTest::newRow("far below") << int(mixedText().size()) - 20 << int(mixedText().size()) - 15;
        QTest::newRow("in the last piece of a long line") << longStart + 2 * P + 100 << longStart + 2 * P + 104;
        QTest::newRow("middle of a piece") << longStart + P / 2 << longStart + P / 2 + 1;
        QTest::newRow("back at the top") << 2 << 4;
    }
    void scrollingBringsARangeOnScreen()
    {
        QFETCH(int, begin);
        QFETCH(int, end);
        show(mixedText());
        // Begins around the middle, so that the rows scroll the view up as well as down and none
        // passes just because its range was on screen already.
        m_area->ensureRangeVisible(int(mixedText().size()) / 2, int(mixedText().size()) / 2); // start elsewhere
        m_area->ensureRangeVisible(begin, end);
        const QRect first = m_area->characterRect(begin);
        // The end is exclusive, so the last character that has to be visible is the one before it.
        const QRect last = m_area->characterRect(end - 1);
        QVERIFY(!first.isEmpty() && !last.isEmpty());
        QVERIFY(m_area->viewport()->rect().contains(first));
        QVERIFY(m_area->viewport()->rect().contains(last));
    }

    // The box of a character is where a press finds that character again.
    void characterBoxAndPressAgree_data()
    {
        QTest::addColumn<int>("position");
        QTest::newRow("short line") << 3;
        QTest::newRow("before a cut") << longStart + P - 1;
        QTest::newRow("after a cut") << longStart + P;
        QTest::newRow("inside the second piece") << longStart + P + 33;
    }
    void characterBoxAndPressAgree()
    {
        QFETCH(int, position);
        show(mixedText());
        m_area->ensureRangeVisible(position, position + 1);
        const QRect box = m_area->characterRect(position);
        QVERIFY(!box.isEmpty());
        // The point is in the left half of the box, so a press there puts the caret before this
        // character; right of the centre the next position would be as good an answer.
        QCOMPARE(m_area->positionAt(box.center() - QPoint(box.width() / 4, 0)), position);
        QSignalSpy ended(m_area.get(), &TextArea::pressEnded);
        QTest::mouseClick(m_area->viewport(), Qt::LeftButton, {}, box.center() - QPoint(box.width() / 4, 0));
        QCOMPARE(m_area->selectionActivePosition(), position);
        QCOMPARE(ended.count(), 1);
        // The caret was set by the press, and bringing it on screen must not shift the view under
        // the mouse: the same character still has the same corner.
        QCOMPARE(m_area->characterRect(position).topLeft(), box.topLeft()); // a press does not scroll
    }

    void offScreenCharactersHaveNoBox()
    {
        show(mixedText());
        // The view is at the top and this character is some 2000 lines below.
        QVERIFY(m_area->characterRect(int(mixedText().size()) - 3).isEmpty());
    }

    void dragSelects()
    {
        show("one two three");
        // The drag goes from the left edge of the "t" at 4 to that of the blank at 7, which
        // selects 4 to 7, "two". One pixel in keeps both points inside their boxes and on the near
        // side of the characters.
        const QRect from = m_area->characterRect(4);
        const QRect to = m_area->characterRect(7);
        QTest::mousePress(m_area->viewport(), Qt::LeftButton, {}, from.topLeft() + QPoint(1, 2));
        // A move has no button of its own, so the first is NoButton; the left button given as held
        // makes it a drag and not a mere hover.
        QMouseEvent move(QEvent::MouseMove, QPointF(to.topLeft() + QPoint(1, 2)), m_area->viewport()->mapToGlobal(QPointF(to.topLeft() + QPoint(1, 2))),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_area->viewport(), &move);
        QTest::mouseRelease(m_area->viewport(), Qt::LeftButton, {}, to.topLeft() + QPoint(1, 2));
        QCOMPARE(m_area->selectedText(), QString("two"));
    }

    void copyAndPasteKeepLineBreaks()
    {
        show("ab\rcd");
        m_area->selectRange(1, 4);
        QTest::keySequence(m_area.get(), QKeySequence::Copy);
        // The selection from 1 to 4 holds a '\r', which goes out as '\n' for other programs.
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("b\nc"));
        QGuiApplication::clipboard()->setText("x\r\ny\nz");
        m_area->selectRange(5, 5);
        QTest::keySequence(m_area.get(), QKeySequence::Paste);
        // On the way in "\r\n" and '\n' each become a single '\r'. Had the pair been turned
        // character by character, there would be an empty line between "x" and "y".
        QCOMPARE(m_area->text(), QString("ab\rcdx\ry\rz"));
        m_area->selectRange(0, 2);
        QTest::keySequence(m_area.get(), QKeySequence::Cut);
        QCOMPARE(m_area->text(), QString("\rcdx\ry\rz"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("ab"));
    }

    void inputMethodsCommitAtTheCaret()
    {
        show("abc");
        m_area->selectRange(1, 1);
        // Carries a preedit text but no commit string, as while an accent is being composed.
        QInputMethodEvent composing("e", {});
        QApplication::sendEvent(m_area.get(), &composing);
        QCOMPARE(m_area->text(), QString("abc")); // a composition is not text yet
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUtf8("é"));
        QApplication::sendEvent(m_area.get(), &commit);
        QCOMPARE(m_area->text(), QString::fromUtf8("aébc"));
        // The committed letter is one character put in at 1, so the caret stands at 2. That
        // position counts within the surrounding text asked for below, and the two have to fit
        // together for an input method.
        QCOMPARE(m_area->inputMethodQuery(Qt::ImCursorPosition).toInt(), 2);
        QCOMPARE(m_area->inputMethodQuery(Qt::ImSurroundingText).toString(), QString::fromUtf8("aébc"));
    }
};

// The clipboard, windows and key events used above need the application object that this sets up
// before the slots run.
QTEST_MAIN(TestTextArea)
#include "tst_textarea.moc"
