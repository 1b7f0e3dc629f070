/*
 * Drives a real editor tab with keys from three kinds of keyboard and checks the text, caret,
 * undo, colouring requests and bracket mark that result. A test first calls setOptions(), then
 * start() to place text and caret and have the colouring answered, and then types. The tokenizer's
 * answers are delivered by hand through colour(), so a test decides whether the colouring is up to
 * date or behind the text. That matters for the bracket mark, which is shown only when the two
 * agree.
 */
#include "../frame/FakeHost.h"
#include "EditorLookup.h"
#include "BuildSettings.h"
#include "components/keyboard/Input.h"
#include "native/tokenizer/TokenPayload.h"
#include "views/editing/EditingKeys.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTest>

// The editing options in a real editor view: keys from each keyboard through the typing rules,
// seen as the user's own change, and the bracket mark against the colouring's reading.
class TestEditingKeys : public QObject
{
    Q_OBJECT
    std::unique_ptr<FakeHost> host;
    // Comes from the current host: init() sets it anew for every row, and it must not be used once
    // cleanup() has reset the host.
    Main_mobile *view = nullptr;

    void setOptions(bool matchBracket, bool autoIndent, bool closePairs)
    {
        EditingOptions::write(host->store, EditingOptions::MatchBracket, matchBracket);
        EditingOptions::write(host->store, EditingOptions::AutoIndent, autoIndent);
        EditingOptions::write(host->store, EditingOptions::ClosePairs, closePairs);
        // The store is written first because the view takes the options from there; all three are
        // set each time, so nothing is left over from an earlier call.
        view->applyEditingOptions();
    }
    void start(const QString &text, int caret)
    {
        textAreaOf(view)->setText(text);
        textAreaOf(view)->setFocus();
        textAreaOf(view)->selectRange(caret, caret);
        // The request has to follow setText() and precede colour(), which answers with the number
        // of the latest request. Afterwards the colouring matches the text.
        partOf<EditorColouring>(view)->request();
        colour();
    }
    // The tokenizer's answer to the latest request.
    void colour() { partOf<EditorColouring>(view)->receiveAnswer(*tokenizeToPayload(textAreaOf(view)->text().toString(), partOf<EditorColouring>(view)->latestRequest())); }
    // "k": the physical keyboard, "c": the code keyboard, "i": the system keyboard's input method.
    void typeKey(const QString &keyboard, QChar key)
    {
        TextArea *are = textAreaOf(view);
        if (keyboard == "k") {
            // Return and Backspace are sent as key codes; other characters can be typed as text.
            if (key == u'\r') QTest::keyClick(are, Qt::Key_Return);
            else if (key == u'\b') QTest::keyClick(are, Qt::Key_Backspace);
            else QTest::keyClicks(are, QString(key));
        } else if (keyboard == "c") {
            // The code keyboard hands over the character's code as decimal text: "(" goes in as
            // "40".
            Input::change(*are, key == u'\r' ? "13" : key == u'\b' ? "8" : QString::number(key.unicode()));
        } else if (key == u'\b') {
            QTest::keyClick(are, Qt::Key_Backspace); // input methods send it as a key
        } else {
            QInputMethodEvent commit;
            // An input method commits a line feed for Enter, while the document's lines end in a
            // carriage return; the expected text is the same for all keyboards, so the view has to
            // convert it.
            commit.setCommitString(key == u'\r' ? QStringLiteral("\n") : QString(key));
            QApplication::sendEvent(are, &commit);
        }
    }

private slots:
    void initTestCase() { ScriptedHalf::install(BuildSettings::tokenizerId); }
    void init()
    {
        // Input::isNative is static and outlives the host, so it is set before the view is built
        // and put back in cleanup().
        Input::isNative = false;
        host = FakeHost::shown();
        view = host->addEditorTab();
        QApplication::setActiveWindow(&host->tabs);
    }
    void cleanup()
    {
        host.reset();
        Input::isNative = false;
    }

    void everyKeyboardGoesThroughTheRules_data()
    {
        QTest::addColumn<QString>("keyboard");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("caretAfter");
        for (const char *keyboard : {"k", "c", "i"}) {
            const QByteArray k(keyboard);
            const QString kb = QString::fromLatin1(k);
            // The caret stands between the braces. Enter adds a line indented by 2 + 4 blanks and
            // puts the closing brace on its own line with the old 2. The caret ends at 7 + 1 + 6 =
            // 14.
            QTest::newRow(k + ": Enter between braces") << kb << "  f() {}" << 7 << "\r" << "  f() {\r      \r  }" << 14;
            // Typing the closing brace on a line of blanks takes away its four blanks of
            // indentation, so the caret moves from 6 back to 3.
            QTest::newRow(k + ": dedent") << kb << "{\r    " << 6 << "}" << "{\r}" << 3;
            // "(" gives "x()" with the caret at 2, "a" gives "x(a)" with the caret at 3, and ")"
            // only moves past the bracket already there, to 4.
            QTest::newRow(k + ": pair, inside, step over") << kb << "x" << 1 << "(a)" << "x(a)" << 4;
            QTest::newRow(k + ": pair removed by Backspace") << kb << "x" << 1 << "[\b" << "x" << 1;
        }
    }
    void everyKeyboardGoesThroughTheRules()
    {
        QFETCH(QString, keyboard);
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, keys);
        setOptions(true, true, true);
        start(text, caret);
        // Created after start(), so that setting up the text is not counted among the user's
        // changes.
        QSignalSpy changes(textAreaOf(view), &TextArea::userChanged);
        for (const QChar key : keys) typeKey(keyboard, key);
        QTEST(textAreaOf(view)->text().toString(), "expected");
        QTEST(textAreaOf(view)->selectionActivePosition(), "caretAfter");
        QCOMPARE(textAreaOf(view)->selectionAnchorPosition(), textAreaOf(view)->selectionActivePosition());
        // One change per key that changed the text: the step over changes nothing.
        QCOMPARE(changes.count(), keys == "(a)" ? 2 : int(keys.size()));
    }

    void optionsOffTypeAsBefore()
    {
        setOptions(true, false, false);
        start("  f() {}", 7);
        QTest::keyClick(textAreaOf(view), Qt::Key_Return);
        QTest::keyClicks(textAreaOf(view), "(");
        // The new line gets no indentation and the bracket no partner, so the old closing brace
        // directly follows what was typed.
        QCOMPARE(textAreaOf(view)->text(), QString("  f() {\r(}"));
    }

    void theWholeBreakIsOneUndoStep()
    {
        setOptions(true, true, false);
        start("  f() {}", 7);
        // Gives the history the text and caret as they were before the key, the state that undo
        // has to return to.
        partOf<EditorHistory>(view)->steps().pressEnded({textAreaOf(view)->text(), 7, 7});
        QTest::keyClick(textAreaOf(view), Qt::Key_Return);
        QCOMPARE(textAreaOf(view)->text(), QString("  f() {\r      \r  }"));
        QVERIFY(barOf(view)->undoButton->isEnabled());
        textAreaOf(view)->clearFocus(); // a press on the undo button takes the focus: the typing is recorded
        barOf(view)->undoButton->click();
        // A single undo takes back both line breaks and the indentation together; a break recorded
        // in parts would leave some of them behind.
        QCOMPARE(textAreaOf(view)->text(), QString("  f() {}"));
    }

    void typingAsksForColouringAndOffers()
    {
        setOptions(true, false, true);
        start("", 0);
        const quint32 before = partOf<EditorColouring>(view)->latestRequest();
        QTest::keyClicks(textAreaOf(view), "fo");
        QVERIFY(partOf<EditorColouring>(view)->latestRequest() > before);
        QTest::keyClicks(textAreaOf(view), "(");
        QCOMPARE(textAreaOf(view)->text(), QString("fo()"));
        // Three keys have been typed since before was read, so at least three new requests are
        // needed; the bracket that brings its partner must ask as well.
        QVERIFY(partOf<EditorColouring>(view)->latestRequest() > before + 2);
    }

    void bracketMark_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("bracket");
        QTest::addColumn<int>("partner");
        // The bracket just before the caret, at 1, is the one marked. Its partner is at 6, past
        // the inner pair at 3 and 5.
        QTest::newRow("matched") << "f(a[1])" << 2 << 1 << 6;
        QTest::newRow("unmatched") << "f(a" << 2 << 1 << -1;
        // The bracket before the caret is part of a string, which the colouring's reading tells
        // apart from code, so there is no mark.
        QTest::newRow("in a string: none") << "'(' + x" << 2 << -1 << -1;
        // The brace at 5 lies in the comment and is passed over; the partner is the one at 10.
        QTest::newRow("partner past a comment") << "{ /* } */ }" << 1 << 0 << 10;
        // With the caret at 0 nothing stands before it, so the bracket after it is taken.
        QTest::newRow("first and last character") << "(x)" << 0 << 0 << 2;
        QTest::newRow("no bracket") << "abc" << 1 << -1 << -1;
    }
    void bracketMark()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        setOptions(true, false, false);
        start(text, caret);
        const BracketMatch match = partOf<EditingKeys>(view)->bracketMatch();
        QTEST(match.bracket, "bracket");
        QTEST(match.partner, "partner");
    }

    void noMarkWhileTheColouringIsBehindOrTheOptionIsOff()
    {
        setOptions(true, false, false);
        start("(a) ", 4);
        QTest::keyClick(textAreaOf(view), Qt::Key_Backspace); // the caret now stands after ")"
        // The key changed the text to "(a)", but the new request has no answer yet. A mark from
        // the old reading could point at wrong positions, so none is given until colour() runs.
        QVERIFY(!partOf<EditingKeys>(view)->bracketMatch().found());
        colour();
        QCOMPARE(partOf<EditingKeys>(view)->bracketMatch(), (BracketMatch{2, 0}));
        setOptions(false, false, false);
        // The colouring is still up to date here, so it is the option alone that removes the mark.
        QVERIFY(!partOf<EditingKeys>(view)->bracketMatch().found());
    }

    void aLargeIndentationBeforeEnter()
    {
        setOptions(true, true, false);
        const QString blanks(1'000'000, u' ');
        start(blanks, int(blanks.size()));
        QTest::keyClick(textAreaOf(view), Qt::Key_Return);
        // Enter repeats the whole indentation on the new line: a million blanks, the break and
        // another million make 2,000,001 characters, with the caret at the very end.
        QCOMPARE(textAreaOf(view)->text().size(), 2 * blanks.size() + 1);
        QCOMPARE(textAreaOf(view)->selectionActivePosition(), int(2 * blanks.size() + 1));
    }
};

QTEST_MAIN(TestEditingKeys)
#include "tst_editingkeys.moc"
