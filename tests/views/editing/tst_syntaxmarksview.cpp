/*
 * Runs the syntax check inside a real editor view on a clock that moves only when a test advances
 * it. open() builds a host whose first tab holds the given text, pause() lets the typing delay run
 * out and waits for the report, and the tests then compare the marks, the bubble at the caret and
 * the outline in the go-to-line dialog. There is no init(), so a test that needs a view has to
 * call open() first, and pause() before it reads a report.
 */
#include "../frame/FakeHost.h"
#include "EditorLookup.h"
#include "BuildSettings.h"
#include "platform/OneShotTimer.h"
#include "views/editing/EditingOptionsDialog.h"
#include "views/editing/SyntaxMarks.h"
#include "views/lines/LineOutline.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

// The syntax check through a real editor view: the mark after a pause in typing, the bubble on
// the caret, the option, and the outline of the go-to-line dialog.
class TestSyntaxMarksView : public QObject
{
    Q_OBJECT
    std::unique_ptr<FakeHost> host;
    Main_mobile *view = nullptr;

    void open(const QString &text, const QString &language = QStringLiteral("en"))
    {
        host = FakeHost::shown(language);
        // Set before the tab is added, so that the tab starts with this text.
        host->tabsState().setStartText(text);
        view = host->addEditorTab();
        QApplication::setActiveWindow(&host->tabs);
    }
    // Typing pauses: the document is read and its report taken.
    void pause()
    {
        // The spy's wait() counts only signals that come while it runs, so the report has to
        // arrive through the event loop and not from within advance().
        QSignalSpy reported(partOf<SyntaxMarks>(view), &SyntaxMarks::reportChanged);
        OneShotTimer::advance(SyntaxMarks::pause);
        QVERIFY(reported.wait(20000));
    }
    std::vector<std::pair<int, int>> underlined() const
    {
        std::vector<std::pair<int, int>> spans;
        for (const PieceTextEdit::Mark &mark : partOf<SyntaxMarks>(view)->marks()) {
            // A mark in another style yields a span no test expects, so the caller's comparison
            // fails.
            if (mark.format.underlineStyle() != QTextCharFormat::WaveUnderline) return {{-1, -1}};
            spans.push_back({mark.begin, mark.end});
        }
        return spans;
    }
    void caretAt(int position)
    {
        textAreaOf(view)->setFocus();
        textAreaOf(view)->selectRange(position, position);
        QTest::keyClick(textAreaOf(view), Qt::Key_Shift); // a key moves nothing but asks for the bubble again
        QCoreApplication::processEvents();
    }
    using Spans = std::vector<std::pair<int, int>>;

private slots:
    void initTestCase()
    {
        ScriptedHalf::install(BuildSettings::tokenizerId);
        OneShotTimer::setDriven(true);
    }
    void cleanup() { host.reset(); }

    void marksTheFirstErrorOnceTypingPauses()
    {
        open("let a = 1;\rlet b = (1;\r");
        QCOMPARE(underlined(), Spans{});
        // One step short of the pause there must be no mark yet.
        OneShotTimer::advance(SyntaxMarks::pause - 1);
        QCOMPARE(underlined(), Spans{});
        pause();
        // The first line and its break take 0 to 10, so the second starts at 11 and its ";", met
        // where ")" was due, is at 21.
        QCOMPARE(underlined(), (Spans{{21, 22}}));
        QCOMPARE(partOf<SyntaxMarks>(view)->report()->message, QString("Unexpected token"));
        QCOMPARE(partOf<SyntaxMarks>(view)->report()->errorLine, 2);
    }

    void aDocumentWithoutErrorShowsNothing()
    {
        open("function f() { return [1, 2] }");
        pause();
        QVERIFY(!partOf<SyntaxMarks>(view)->report()->failed);
        QCOMPARE(underlined(), Spans{});
        caretAt(3);
        QVERIFY(!partOf<SyntaxMarks>(view)->bubble->isOpen());
    }

    // An edit before the error moves the mark; one at the error takes it away until the next
    // reading, which has the newest text.
    void editsMoveOrDropTheMark()
    {
        open("x = (1;");
        pause();
        QCOMPARE(underlined(), (Spans{{6, 7}}));
        textAreaOf(view)->replaceRange(0, 0, "let ");
        // Four units went in before the mark, so 6 and 7 become 10 and 11.
        QCOMPARE(underlined(), (Spans{{10, 11}}));
        // Inserted right where the mark begins, which counts as touching the error. The text is
        // now "let x = (1);" and the next reading finds no error.
        textAreaOf(view)->replaceRange(10, 10, ")");
        QCOMPARE(underlined(), Spans{});
        pause();
        QVERIFY(!partOf<SyntaxMarks>(view)->report()->failed);
    }

    void onlyTheNewestTextIsReported()
    {
        open("a(");
        textAreaOf(view)->replaceRange(2, 2, ")"); // before the first reading: its answer is dropped
        pause();
        QVERIFY(!partOf<SyntaxMarks>(view)->report()->failed);
    }

    void theBubbleShowsTheMessageWithTheCaretOnTheError()
    {
        open("let a = 1;\rlet b = (1;\r");
        pause();
        caretAt(5);
        QVERIFY(!partOf<SyntaxMarks>(view)->bubble->isOpen());
        caretAt(21);
        PopUp *bubble = partOf<SyntaxMarks>(view)->bubble;
        QVERIFY(bubble->isOpen());
        QVERIFY(!bubble->isModal());
        QCOMPARE(partOf<SyntaxMarks>(view)->bubbleText->text(), QString("Unexpected token"));
        QVERIFY(textAreaOf(view)->hasFocus()); // typing goes on
        // Screen readers find the message.
        QAccessibleInterface *label = QAccessible::queryAccessibleInterface(partOf<SyntaxMarks>(view)->bubbleText);
        QCOMPARE(label->text(QAccessible::Name), QString("Unexpected token"));
        QCOMPARE(bubble->accessibleName(), QString("Syntax error"));
        // Above the line, or below it when the line is too near the top.
        const QRect character(textAreaOf(view)->viewport()->mapTo(bubble->parentWidget(), textAreaOf(view)->characterRect(21).topLeft()),
                              textAreaOf(view)->characterRect(21).size());
        QVERIFY(bubble->geometry().bottom() < character.top() || bubble->geometry().top() > character.bottom());
        caretAt(3);
        QVERIFY(!bubble->isOpen());
    }

    void backHidesTheBubbleUntilTheCaretLeaves()
    {
        open("f(");
        pause();
        caretAt(2);
        QVERIFY(partOf<SyntaxMarks>(view)->bubble->isOpen());
        QKeyEvent back(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QVERIFY(view->handleKey(&back));
        QVERIFY(!partOf<SyntaxMarks>(view)->bubble->isOpen());
        caretAt(2);
        QVERIFY(!partOf<SyntaxMarks>(view)->bubble->isOpen());
        // Leaving the mark ends the dismissal. The caret comes back at 1, not at 2 where the
        // bubble was closed, and it opens there as well.
        caretAt(0);
        caretAt(1);
        QVERIFY(partOf<SyntaxMarks>(view)->bubble->isOpen());
    }

    void bubbleAboveTheLineWithinTheArea_data()
    {
        QTest::addColumn<QRect>("character");
        QTest::addColumn<QPoint>("position");
        // Must be the same area as in the test below; the rows assume a bubble of 150 by 40 and a
        // gap of 4.
        const QRect area(0, 50, 400, 600);
        QTest::newRow("above") << QRect(100, 300, 8, 20) << QPoint(96, 300 - 40 - 4);
        // Above would be 60 - 40 - 4 = 16, over the area's top at 50, so it goes below: 60 + 20 +
        // 4 = 84.
        QTest::newRow("no room above: below") << QRect(100, 60, 8, 20) << QPoint(96, 84);
        // 386 + 150 would pass the right edge at 400, so the left side is held at 400 - 150 = 250.
        QTest::newRow("against the right edge") << QRect(390, 300, 8, 20) << QPoint(250, 256);
    }
    void bubbleAboveTheLineWithinTheArea()
    {
        QFETCH(QRect, character);
        QFETCH(QPoint, position);
        QCOMPARE(SyntaxMarks::bubblePosition(QRect(0, 50, 400, 600), character, QSize(150, 40), 4), position);
    }

    void theOptionTurnsTheMarksOff()
    {
        open("f(");
        pause();
        QCOMPARE(underlined().size(), std::size_t(1));
        view->runMenuRow(MenuRows::Completion);
        QTest::mouseClick(partOf<EditingOptionsDialog>(view)->openButton, Qt::LeftButton);
        QCheckBox *box = partOf<EditingOptionsDialog>(view)->boxes[EditingOptions::SyntaxErrors];
        QCOMPARE(box->text(), QString("Syntax errors"));
        QVERIFY(box->isChecked());
        box->click();
        // The marks go at once, without another pause.
        QCOMPARE(underlined(), Spans{});
        caretAt(2);
        QVERIFY(!partOf<SyntaxMarks>(view)->bubble->isOpen());
        QVERIFY(partOf<SyntaxMarks>(view)->report()->failed); // the outline still has it
    }

    void theOptionInFrench()
    {
        open("x", "fr");
        // The label can be read without opening the dialog, as the boxes exist once the view does.
        QCOMPARE(partOf<EditingOptionsDialog>(view)->boxes[EditingOptions::SyntaxErrors]->text(), QString("Erreurs de syntaxe"));
    }

    void theGoToLineDialogListsTheOutline()
    {
        open("function draw() {}\rclass Shape {\r  area() {}\r}\rconst paint = () => {\r}\rf(");
        pause();
        view->runMenuRow(MenuRows::Lines);
        QListWidget *list = partOf<LineCommands>(view)->outline->list;
        QVERIFY(list->isVisible());
        QStringList rows;
        for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
        // The error row comes first, then the names in document order, the method inside the class
        // included.
        QCOMPARE(rows, (QStringList{"Syntax error, line 7: Unexpected token", "draw, line 1", "Shape, line 2",
                                    "area, line 3", "paint, line 5"}));
        // Letters filter the names; digits do not.
        partOf<LineCommands>(view)->lineEntry->setText("a");
        QCOMPARE(list->count(), 5);
        partOf<LineCommands>(view)->lineEntry->setText("ar");
        // Of the four names only "area" holds "ar"; the error row stays in the list, hence two.
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(1)->text(), QString("area, line 3"));
        partOf<LineCommands>(view)->lineEntry->setText("3");
        QCOMPARE(list->count(), 5);
        // A tap goes to the line as its number would.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(3)).center());
        QVERIFY(!dialogsOf(view)->dialog(Dialog::GoToLine)->isOpen());
        QCoreApplication::processEvents();
        QCOMPARE(textAreaOf(view)->selectedText(), QString("  area() {}"));
    }

    void enterWithANameGoesToItsRow()
    {
        open("var a;\rfunction second() {}\r");
        pause();
        view->runMenuRow(MenuRows::Lines);
        partOf<LineCommands>(view)->lineEntry->setText("sec");
        // Called directly in place of the Enter key; part of a name is enough to find its row.
        partOf<LineCommands>(view)->goToLines();
        QCoreApplication::processEvents();
        QCOMPARE(textAreaOf(view)->selectedText(), QString("function second() {}"));
        // A name no row holds is refused as any other entry.
        view->runMenuRow(MenuRows::Lines);
        partOf<LineCommands>(view)->lineEntry->setText("third");
        partOf<LineCommands>(view)->goToLines();
        QVERIFY(dialogsOf(view)->dialog(Dialog::Message)->isOpen());
        // The entry dialog stays open along with the message, so the entry can be corrected.
        QVERIFY(dialogsOf(view)->dialog(Dialog::GoToLine)->isOpen());
    }
};

QTEST_MAIN(TestSyntaxMarksView)
#include "tst_syntaxmarksview.moc"
