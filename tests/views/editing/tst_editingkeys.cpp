#include "../frame/FakeHost.h"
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
    Main_mobile *view = nullptr;

    void setOptions(bool matchBracket, bool autoIndent, bool closePairs)
    {
        EditingOptions::write(host->store, EditingOptions::MatchBracket, matchBracket);
        EditingOptions::write(host->store, EditingOptions::AutoIndent, autoIndent);
        EditingOptions::write(host->store, EditingOptions::ClosePairs, closePairs);
        view->applyEditingOptions();
    }
    void start(const QString &text, int caret)
    {
        view->are->setText(text);
        view->are->setFocus();
        view->are->selectRange(caret, caret);
        view->XMLCodeH();
        colour();
    }
    // The tokenizer's answer to the latest request.
    void colour() { view->extNativText(*tokenizeToPayload(view->are->text().toString(), view->num())); }
    // "k": the physical keyboard, "c": the code keyboard, "i": the system keyboard's input method.
    void typeKey(const QString &keyboard, QChar key)
    {
        TextArea *are = view->are;
        if (keyboard == "k") {
            if (key == u'\r') QTest::keyClick(are, Qt::Key_Return);
            else if (key == u'\b') QTest::keyClick(are, Qt::Key_Backspace);
            else QTest::keyClicks(are, QString(key));
        } else if (keyboard == "c") {
            Input::change(*are, key == u'\r' ? "13" : key == u'\b' ? "8" : QString::number(key.unicode()));
        } else if (key == u'\b') {
            QTest::keyClick(are, Qt::Key_Backspace); // input methods send it as a key
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(key == u'\r' ? QStringLiteral("\n") : QString(key));
            QApplication::sendEvent(are, &commit);
        }
    }

private slots:
    void initTestCase() { ScriptedHalf::install(BuildSettings::tokenizerId); }
    void init()
    {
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
            QTest::newRow(k + ": Enter between braces") << kb << "  f() {}" << 7 << "\r" << "  f() {\r      \r  }" << 14;
            QTest::newRow(k + ": dedent") << kb << "{\r    " << 6 << "}" << "{\r}" << 3;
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
        QSignalSpy changes(view->are, &TextArea::userChanged);
        for (const QChar key : keys) typeKey(keyboard, key);
        QTEST(view->are->text().toString(), "expected");
        QTEST(view->are->selectionActivePosition(), "caretAfter");
        QCOMPARE(view->are->selectionAnchorPosition(), view->are->selectionActivePosition());
        // One change per key that changed the text: the step over changes nothing.
        QCOMPARE(changes.count(), keys == "(a)" ? 2 : int(keys.size()));
    }

    void optionsOffTypeAsBefore()
    {
        setOptions(true, false, false);
        start("  f() {}", 7);
        QTest::keyClick(view->are, Qt::Key_Return);
        QTest::keyClicks(view->are, "(");
        QCOMPARE(view->are->text(), QString("  f() {\r(}"));
    }

    void theWholeBreakIsOneUndoStep()
    {
        setOptions(true, true, false);
        start("  f() {}", 7);
        view->history.undoClick({view->are->text(), 7, 7});
        QTest::keyClick(view->are, Qt::Key_Return);
        QCOMPARE(view->are->text(), QString("  f() {\r      \r  }"));
        QVERIFY(view->bar->undoButton->isEnabled());
        view->are->clearFocus(); // a press on the undo button takes the focus: the typing is recorded
        view->bar->undoButton->click();
        QCOMPARE(view->are->text(), QString("  f() {}"));
    }

    void typingAsksForColouringAndOffers()
    {
        setOptions(true, false, true);
        start("", 0);
        const quint32 before = view->num();
        QTest::keyClicks(view->are, "fo");
        QVERIFY(view->num() > before);
        QTest::keyClicks(view->are, "(");
        QCOMPARE(view->are->text(), QString("fo()"));
        QVERIFY(view->num() > before + 2);
    }

    void bracketMark_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("bracket");
        QTest::addColumn<int>("partner");
        QTest::newRow("matched") << "f(a[1])" << 2 << 1 << 6;
        QTest::newRow("unmatched") << "f(a" << 2 << 1 << -1;
        QTest::newRow("in a string: none") << "'(' + x" << 2 << -1 << -1;
        QTest::newRow("partner past a comment") << "{ /* } */ }" << 1 << 0 << 10;
        QTest::newRow("first and last character") << "(x)" << 0 << 0 << 2;
        QTest::newRow("no bracket") << "abc" << 1 << -1 << -1;
    }
    void bracketMark()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        setOptions(true, false, false);
        start(text, caret);
        const BracketMatch match = view->editingKeys->bracketMatch();
        QTEST(match.bracket, "bracket");
        QTEST(match.partner, "partner");
    }

    void noMarkWhileTheColouringIsBehindOrTheOptionIsOff()
    {
        setOptions(true, false, false);
        start("(a) ", 4);
        QTest::keyClick(view->are, Qt::Key_Backspace); // the caret now stands after ")"
        QVERIFY(!view->editingKeys->bracketMatch().found());
        colour();
        QCOMPARE(view->editingKeys->bracketMatch(), (BracketMatch{2, 0}));
        setOptions(false, false, false);
        QVERIFY(!view->editingKeys->bracketMatch().found());
    }

    void aLargeIndentationBeforeEnter()
    {
        setOptions(true, true, false);
        const QString blanks(1'000'000, u' ');
        start(blanks, int(blanks.size()));
        QTest::keyClick(view->are, Qt::Key_Return);
        QCOMPARE(view->are->text().size(), 2 * blanks.size() + 1);
        QCOMPARE(view->are->selectionActivePosition(), int(2 * blanks.size() + 1));
    }
};

QTEST_MAIN(TestEditingKeys)
#include "tst_editingkeys.moc"
