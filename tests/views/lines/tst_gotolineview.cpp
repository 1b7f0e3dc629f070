/*
 * Drives the go-to-line dialog from its menu row to the selection it leaves in the text, in
 * English and in French. Each test gets a new host, opens one tab of twenty lines, places the
 * selection, opens the dialog and then works its field and buttons as a user would. A refused
 * entry leaves the dialog open under a message. An accepted one closes it, but the selection moves
 * only when the event loop next runs, so processEvents() has to come before the selection is
 * checked.
 */
#include "../frame/FakeHost.h"
#include "EditorLookup.h"

#include <QApplication>
#include <QTest>

// The go-to-line dialog through a real editor view.
class TestGoToLineView : public QObject
{
    Q_OBJECT
    std::unique_ptr<FakeHost> host;

    Main_mobile *openView()
    {
        QStringList lines;
        for (int i = 1; i <= 20; ++i) lines << QString("line %1;").arg(i);
        // Lines are separated by '\r', which lineStart() counts on, and the text is set before the
        // tab is added so that the view opens with it.
        host->tabsState().setStartText(lines.join('\r'));
        Main_mobile *view = host->addEditorTab();
        // A widget reports hasFocus() only in the active window, and the focus checks below depend
        // on that.
        QApplication::setActiveWindow(&host->tabs);
        return view;
    }
    static int lineStart(Main_mobile *view, int line)
    {
        const QString text = textAreaOf(view)->text().toString();
        int start = 0;
        for (int i = 1; i < line; ++i) start = int(text.indexOf('\r', start)) + 1;
        return start;
    }
    static PopUp *dialog(Main_mobile *view) { return dialogsOf(view)->dialog(Dialog::GoToLine); }
    static PopUp *box(Main_mobile *view) { return dialogsOf(view)->dialog(Dialog::Message); }

private slots:
    void init() { host = FakeHost::start(); }
    // Runs after every row. English is put back because a French row would otherwise leave its
    // language to the next one.
    void cleanup()
    {
        host.reset();
        installTranslator("en");
    }

    void refusalsKeepTheDialogOpen_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("message");
        QTest::newRow("syntax") << "en" << "1e3" << "Syntax Error";
        QTest::newRow("past the end") << "en" << "21" << "Syntax Error";
        QTest::newRow("empty") << "en" << "" << "Field empty";
        // Read as hexadecimal this would be 16, a line that exists, so the row shows that only
        // plain decimal digits are taken.
        QTest::newRow("syntax, French") << "fr" << "0x10" << "Erreur de syntaxe";
        QTest::newRow("empty, French") << "fr" << "" << "Champ vide";
    }
    void refusalsKeepTheDialogOpen()
    {
        QFETCH(QString, language);
        QFETCH(QString, entry);
        installTranslator(language);
        Main_mobile *view = openView();
        // Position 5 serves as a marker: the checks below find it unchanged if nothing was
        // selected.
        textAreaOf(view)->selectRange(5, 5);
        view->runMenuRow(MenuRows::Lines);
        LineCommands *lines = partOf<LineCommands>(view);
        lines->lineEntry->setText(entry);
        QTest::mouseClick(lines->goButton, Qt::LeftButton);
        QVERIFY(box(view)->isOpen());
        QTEST(dialogsOf(view)->messageText->text(), "message");
        // Neither cancel nor a press outside closes the dialog under its message.
        QTest::mouseClick(lines->cancelButton, Qt::LeftButton);
        QVERIFY(dialog(view)->isOpen());
        QWidget *shade = host->tabs.findChild<QWidget *>("alertRechShade");
        QTest::mouseClick(shade, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(!box(view)->isOpen());
        QVERIFY(dialog(view)->isOpen());
        QCOMPARE(lines->lineEntry->text(), entry);
        QCOMPARE(textAreaOf(view)->selectionActivePosition(), 5);
        // Once the message has gone, cancel closes the dialog and selects nothing.
        QTest::mouseClick(lines->cancelButton, Qt::LeftButton);
        QVERIFY(!dialog(view)->isOpen());
        // A selection made late, after the close, would show up here and fail the next check.
        QCoreApplication::processEvents();
        QCOMPARE(textAreaOf(view)->selectionAnchorPosition(), 5);
    }

    void aRangeIsSelectedOnceTheDialogHasClosed_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("heading");
        QTest::newRow("english") << "en" << "Lines 3-4 / 20";
        QTest::newRow("french") << "fr" << "Lignes 3-4 / 20";
    }
    void aRangeIsSelectedOnceTheDialogHasClosed()
    {
        QFETCH(QString, language);
        installTranslator(language);
        Main_mobile *view = openView();
        textAreaOf(view)->selectRange(lineStart(view, 3) + 2, lineStart(view, 4) + 1);
        QTest::mouseClick(textAreaOf(view)->viewport(), Qt::LeftButton, {}, QPoint(400, 400)); // arms the pending snapshot
        // A click in the text moves the caret, so the range is selected again before the dialog
        // reads it.
        textAreaOf(view)->selectRange(lineStart(view, 3) + 2, lineStart(view, 4) + 1);
        view->runMenuRow(MenuRows::Lines);
        PopUp *popUp = dialog(view);
        QVERIFY(popUp->isOpen() && !popUp->isModal());
        LineCommands *lines = partOf<LineCommands>(view);
        QTEST(lines->heading->text(), "heading");
        QTEST(popUp->accessibleName(), "heading");
        QCOMPARE(lines->lineEntry->text(), QString("3-4"));
        QVERIFY(lines->lineEntry->hasFocus());

        QTest::keyClicks(lines->lineEntry, "12 - 14"); // replaces the proposed entry
        // Kept for the last check: the jump must update the pending step's anchor and caret but
        // leave its text alone.
        const QString pendingText = partOf<EditorHistory>(view)->steps().pending().text.toString();
        QTest::keyClick(lines->lineEntry, Qt::Key_Return);
        QVERIFY(!popUp->isOpen());
        QCOMPARE(textAreaOf(view)->selectionAnchorPosition(), lineStart(view, 3) + 2); // not before the close is handled
        QCoreApplication::processEvents();
        const int begin = lineStart(view, 12);
        const int end = lineStart(view, 15) - 1;
        QCOMPARE(textAreaOf(view)->selectionAnchorPosition(), begin);
        QCOMPARE(textAreaOf(view)->selectionActivePosition(), end);
        QVERIFY(textAreaOf(view)->hasFocus());
        QCOMPARE(partOf<EditorHistory>(view)->steps().pending().anchor, begin);
        QCOMPARE(partOf<EditorHistory>(view)->steps().pending().caret, end);
        QCOMPARE(partOf<EditorHistory>(view)->steps().pending().text, pendingText);
    }

    void aCaretGivesTheLineAndTheControlsAreNamed()
    {
        Main_mobile *view = openView();
        // An empty selection gives the singular heading and a single number instead of a range.
        textAreaOf(view)->selectRange(lineStart(view, 12), lineStart(view, 12));
        view->runMenuRow(MenuRows::Lines);
        LineCommands *lines = partOf<LineCommands>(view);
        QCOMPARE(lines->heading->text(), QString("Line 12 / 20"));
        QCOMPARE(lines->lineEntry->text(), QString("12"));
        QCOMPARE(lines->lineEntry->accessibleName(), QString("Line number"));
        QCOMPARE(lines->goButton->accessibleName(), QString("Go to"));
        QCOMPARE(lines->cancelButton->accessibleName(), QString("Cancel"));
        QTest::mouseClick(lines->goButton, Qt::LeftButton);
        QCoreApplication::processEvents();
        // Going to one line selects its text without the '\r' that ends it.
        QCOMPARE(textAreaOf(view)->selectedText(), QString("line 12;"));
    }
};

QTEST_MAIN(TestGoToLineView)
#include "tst_gotolineview.moc"
