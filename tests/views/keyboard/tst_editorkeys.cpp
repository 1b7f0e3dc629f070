/*
 * Runs a real editor tab in an active window and checks what keys, focus changes and keyboard
 * messages do to its dialogs and its layout. A ScriptedHalf plays the extension's side: send()
 * delivers its messages, and functions() lists what it was asked to do. Since much of the work is
 * queued, tests alternate between an action, runDeferred() and a check, and the number of runs is
 * part of what they prove. The keyboard choice, the system keyboard's state and the registered
 * extension are shared by the whole process, so cleanup() puts them back after each test.
 */
#include "../frame/FakeHost.h"
#include "EditorLookup.h"
#include "components/keyboard/Input.h"
#include "extensions/keyboard/CustomKeyboard.h"
#include "native/keyboard/KeyboardPanel.h"
#include "platform/SoftKeyboard.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

// The editor view's Back and Menu keys and the text area's height over the keyboards, with the
// keyboard extension scripted and every deferred call run by hand.
class TestEditorKeys : public QObject
{
    Q_OBJECT
    std::unique_ptr<FakeHost> host;
    // The address of a pointer, as install() returns it. keyboard() follows both levels on each
    // call, so it works only after init() and once a half is in place.
    ScriptedHalf **keyboardHalf = nullptr;
    Main_mobile *view = nullptr;

    ScriptedHalf &keyboard() { return **keyboardHalf; }
    // Delivers queued method calls to all receivers and leaves other posted events waiting. A call
    // queued during the run waits for the next one, which lets closingTheCodeKeyboard() tell the
    // stages apart.
    static void runDeferred() { QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); }
    // Asks the view directly, whatever has the focus; the result says whether the view used the
    // key or left it to others.
    static bool key(Main_mobile *view, int code)
    {
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
        return view->handleKey(&event);
    }
    void tapText() { QTest::mouseClick(textAreaOf(view)->viewport(), Qt::LeftButton, {}, QPoint(20, 20)); }
    // Keeps the order of a real opening: the tap and the calls it queues first, then the size the
    // keyboard reports and the calls that follow from it.
    void openCodeKeyboard(int height)
    {
        tapText();
        runDeferred();
        keyboard().send("SIZE", QString(R"({"width":480,"height":%1})").arg(height));
        runDeferred();
    }
    QStringList openDialogs() const
    {
        QStringList names;
        for (PopUp *popUp : dialogsOf(view)->all())
            if (popUp->isOpen()) names << popUp->objectName();
        return names;
    }
    // H - B: the navigator's height less its action bar's.
    int room() const { return view->navigator()->height() - view->navigator()->actionBar()->height(); }

private slots:
    void init()
    {
        Device::setCurrent(Device{});
        // Has to come before the host and its tab, because setting up the tab already sends
        // keyboardInit to the extension.
        keyboardHalf = ScriptedHalf::install(CustomKeyboard::extensionId);
        host = std::make_unique<FakeHost>();
        host->startUpSteps().takeConsentStep(); // no consent step: the menu starts closed
        host->tabs.show();
        host->tabs.activateWindow();
        // Without an active window the text area gets no real focus, and the keyboards follow the
        // focus.
        QVERIFY(QTest::qWaitForWindowActive(&host->tabs));
        view = host->addEditorTab();
        QVERIFY(view);
        // Clears the calls queued while the tab was built, so they do not mix with the runs a test
        // counts.
        runDeferred();
    }
    void cleanup()
    {
        // The host goes while the extension is still registered, and the run after it delivers
        // what its teardown queued.
        host.reset();
        runDeferred();
        Input::isNative = false;
        SystemKeyboard::current() = {};
        CustomKeyboard::dispose();
        ExtensionRegistry::instance().remove(CustomKeyboard::extensionId);
    }

    // One Escape closes all three. The menu, the line dialog and the message open in that order,
    // yet the message closes before the line dialog: the order of all() decides, not the order of
    // opening.
    void backClosesEveryOpenDialogInTheTablesOrder()
    {
        QStringList closed;
        for (PopUp *popUp : dialogsOf(view)->all())
            connect(popUp, &PopUp::closed, this, [&closed, popUp] { closed << popUp->objectName(); });
        partOf<DialogPlacer>(view)->openMenu();
        dialogsOf(view)->open(Dialog::GoToLine);
        view->showMessage("nothing found");
        QVERIFY(key(view, Qt::Key_Escape));
        QCOMPARE(closed, QStringList({"myAlert", "alertRech", "myAlertLign"}));
        QCOMPARE(openDialogs(), QStringList());
        QVERIFY(!key(view, Qt::Key_Escape)); // nothing open: the system's own back action
    }

    // Back here must also lower the shared close-all flag, or it would stay up with no prompt left
    // to carry it on.
    void backOnTheClosePromptStopsACloseAll()
    {
        host->tabsState().startCloseAll();
        view->openClosePrompt();
        QVERIFY(key(view, Qt::Key_Back));
        QCOMPARE(openDialogs(), QStringList());
        QVERIFY(!host->tabsState().closingAll());
    }

    // The first key closes the line dialog and the message, opens the menu and takes the focus
    // from the text; the second, sent as F10, closes the menu again.
    void menuTogglesTheMenuAndClosesTheOthers()
    {
        dialogsOf(view)->open(Dialog::GoToLine);
        view->showMessage("nothing found");
        textAreaOf(view)->setFocus();
        QVERIFY(key(view, Qt::Key_Menu));
        QCOMPARE(openDialogs(), QStringList({"myAlert"}));
        QVERIFY(dialogsOf(view)->menu()->isVisible());
        QVERIFY(!textAreaOf(view)->hasFocus());
        QVERIFY(key(view, Qt::Key_F10));
        QCOMPARE(openDialogs(), QStringList());
    }

    // The banner's height comes off only while no keyboard is up; an open keyboard's height takes
    // its place. With a room of 700 and a keyboard of 300, the area gets 700 - 4 - 300 = 396.
    void theThreeHeightsOfTheTextArea()
    {
        const int banner = int(view->metrics().adHeight);
        QCOMPARE(textAreaOf(view)->height(), room() - banner - 4);

        openCodeKeyboard(300);
        QVERIFY(partOf<EditorKeyboard>(view)->isOpen());
        QCOMPARE(textAreaOf(view)->height(), room() - 4 - 300);

        // A resize lays the area out above the banner; the new size brings the third height back.
        host->tabs.resize(480, 800);
        QCoreApplication::processEvents();
        QCOMPARE(textAreaOf(view)->height(), room() - banner - 4);
        // Only the last two calls count here, since set-up and opening made others before them.
        QCOMPARE(keyboard().functions().mid(keyboard().functions().size() - 2),
                 QStringList({"keyboardResize", "keyboardSize"}));
        keyboard().send("SIZE", R"({"width":480,"height":280})");
        runDeferred();
        QCOMPARE(textAreaOf(view)->height(), room() - 4 - 280);
    }

    void aSizeBeyondTheWindowIsClamped_data()
    {
        // Kept as text so that 1e15 reaches the message as written. It is past the range of an
        // int, so the limit must be applied before the value is narrowed.
        QTest::addColumn<QString>("height");
        QTest::addColumn<bool>("full");
        QTest::newRow("negative") << "-300" << true;
        QTest::newRow("zero") << "0" << true;
        QTest::newRow("huge") << "1e15" << false;
    }

    void aSizeBeyondTheWindowIsClamped()
    {
        QFETCH(QString, height);
        QFETCH(bool, full);
        tapText();
        runDeferred();
        keyboard().send("SIZE", QString(R"({"width":480,"height":%1})").arg(height));
        runDeferred();
        // Zero or less takes nothing from the area; a huge height leaves it 0, never a negative
        // height.
        QCOMPARE(textAreaOf(view)->height(), full ? room() - 4 : 0);
    }

    void theSystemKeyboardTakesTheSecondHeight()
    {
        // Set before the tap, as the height comes from here and no SIZE message is sent. That is
        // why the resize below keeps the 250 without waiting for a new report.
        SystemKeyboard::current() = {true, 250};
        Input::isNative = true;
        tapText();
        runDeferred();
        QVERIFY(partOf<EditorKeyboard>(view)->isOpen() && partOf<EditorKeyboard>(view)->systemKeyboardOpened());
        QCOMPARE(textAreaOf(view)->height(), room() - 4 - 250);
        view->resize(view->width(), view->height() - 10);
        QCoreApplication::processEvents();
        QCOMPARE(textAreaOf(view)->height(), room() - 4 - 250);
        QCOMPARE(keyboard().functions(), QStringList({"keyboardInit"}));
    }

    // Closing the code keyboard: the area goes back above the banner at once, isOpen falls one
    // deferred call later, and the completion pop-up is placed again two deferred calls later.
    void closingTheCodeKeyboard()
    {
        openCodeKeyboard(300);
        // Checked at 0 after each of the first two runs, so a signal that comes too early fails as
        // well as a missing one.
        QSignalSpy placed(partOf<EditorKeyboard>(view), &EditorKeyboard::keyboardClosed);
        textAreaOf(view)->clearFocus();
        runDeferred(); // the focus-out handling closes the keyboard
        QCOMPARE(textAreaOf(view)->height(), room() - int(view->metrics().adHeight) - 4);
        QVERIFY(partOf<EditorKeyboard>(view)->isOpen());
        QCOMPARE(placed.count(), 0);
        runDeferred();
        QVERIFY(!partOf<EditorKeyboard>(view)->isOpen());
        QCOMPARE(placed.count(), 0);
        runDeferred();
        QCOMPARE(placed.count(), 1);
    }

    // Back with the code keyboard up closes the keyboard only; the next Back closes the dialogs.
    void backWithTheCodeKeyboardOpen()
    {
        openCodeKeyboard(300);
        dialogsOf(view)->open(Dialog::GoToLine);
        textAreaOf(view)->setFocus();
        QVERIFY(!key(view, Qt::Key_Escape)); // the view stands aside
        // Goes to the text area, which handles the key while the keyboard is up. Two runs follow:
        // one closes the keyboard, the next lets isOpen() fall.
        QTest::keyClick(textAreaOf(view), Qt::Key_Escape);
        runDeferred();
        runDeferred();
        QVERIFY(keyboard().functions().contains("keyboardClose"));
        QCOMPARE(openDialogs(), QStringList({"myAlertLign"}));
        QVERIFY(!partOf<EditorKeyboard>(view)->isOpen());
        QVERIFY(key(view, Qt::Key_Escape));
        QCOMPARE(openDialogs(), QStringList());
    }

    // Tab normally moves the focus on, so the text area has to take the key first. The cursor goes
    // from 1, between a and b, to 2, behind the new tab.
    void tabTypesATabInTheTextArea()
    {
        textAreaOf(view)->setText("ab");
        textAreaOf(view)->setFocus();
        textAreaOf(view)->selectRange(1, 1);
        QTest::keyClick(textAreaOf(view), Qt::Key_Tab);
        QCOMPARE(textAreaOf(view)->text(), QString("a\tb"));
        QCOMPARE(textAreaOf(view)->selectionActivePosition(), 2);
        QVERIFY(textAreaOf(view)->hasFocus());
    }

    // With the system keyboard chosen, nothing reaches the code keyboard after set-up and the
    // physical keyboard types as everywhere.
    void theNativeChoiceLeavesTheCodeKeyboardAlone()
    {
        Input::isNative = true;
        // Tries the ways to the code keyboard in turn: taps, typing, Escape, Menu and a move to
        // the search field. The one run at the end delivers whatever they queued.
        tapText();
        QTest::keyClicks(textAreaOf(view), "let x");
        QTest::keyClick(textAreaOf(view), Qt::Key_Escape);
        key(view, Qt::Key_Menu);
        key(view, Qt::Key_Menu);
        tapText();
        barOf(view)->searchField->setFocus();
        runDeferred();
        QCOMPARE(keyboard().functions(), QStringList({"keyboardInit"}));
        QCOMPARE(textAreaOf(view)->text(), QString("let x"));
        QVERIFY(!partOf<EditorKeyboard>(view)->isOpen());
    }

    // The choice must not decide whether an open keyboard closes: losing the focus still has to
    // send keyboardClose and drop the input listener.
    void aKeyboardOpenWhenTheChoiceTurnsStillCloses()
    {
        openCodeKeyboard(300);
        Input::isNative = true;
        textAreaOf(view)->clearFocus();
        runDeferred();
        QVERIFY(keyboard().functions().contains("keyboardClose"));
        QVERIFY(!CustomKeyboard::extension()->hasInputListener());
    }

    void keysAreNamedInTheDevicesLanguage()
    {
        installTranslator("fr");
        QWidget window;
        KeyboardPanel panel(&window);
        panel.open("fr");
        QStringList names;
        for (KeyButton *button : panel.buttons()) names << button->accessibleName();
        // Put back before the checks: a failing QVERIFY2 returns at once, and cleanup() does not
        // reset the language.
        installTranslator("en");
        for (const char *name : {"Retour arrière", "Entrée", "Majuscule", "Espace", "Tabulation", "?123", "{", "a"})
            QVERIFY2(names.contains(QString::fromUtf8(name)), name);
    }

    void thePhysicalKeyboardTypesWhileTheCodeKeyboardIsUp()
    {
        openCodeKeyboard(300);
        QTest::keyClicks(textAreaOf(view), "ab");
        // INPUT carries a character code as text: 99 is c, which lands behind the typed "ab" at
        // the same cursor.
        keyboard().send("INPUT", "99");
        runDeferred();
        QCOMPARE(textAreaOf(view)->text(), QString("abc"));
    }
};

QTEST_MAIN(TestEditorKeys)
#include "tst_editorkeys.moc"
