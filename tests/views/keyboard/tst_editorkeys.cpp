#include "../frame/FakeHost.h"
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
    ScriptedHalf **keyboardHalf = nullptr;
    Main_mobile *view = nullptr;

    ScriptedHalf &keyboard() { return **keyboardHalf; }
    static void runDeferred() { QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); }
    static bool key(Main_mobile *view, int code)
    {
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
        return view->downHandler(&event);
    }
    void tapText() { QTest::mouseClick(view->are->viewport(), Qt::LeftButton, {}, QPoint(20, 20)); }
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
        for (PopUp *popUp : view->dialogs->all())
            if (popUp->isOpen()) names << popUp->objectName();
        return names;
    }
    // H - B: the navigator's height less its action bar's.
    int room() const { return view->navigator()->height() - view->navigator()->actionBar()->height(); }

private slots:
    void init()
    {
        Device::setCurrent(Device{});
        keyboardHalf = ScriptedHalf::install(CustomKeyboard::extensionId);
        host = std::make_unique<FakeHost>();
        host->hasAlert = true; // no consent step: the menu starts closed
        host->tabs.show();
        host->tabs.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&host->tabs));
        view = host->addEditorTab();
        QVERIFY(view);
        runDeferred();
    }
    void cleanup()
    {
        host.reset();
        runDeferred();
        Input::isNative = false;
        SystemKeyboard::current() = {};
        CustomKeyboard::dispose();
        ExtensionRegistry::instance().remove(CustomKeyboard::extensionId);
    }

    void backClosesEveryOpenDialogInTheTablesOrder()
    {
        QStringList closed;
        for (PopUp *popUp : view->dialogs->all())
            connect(popUp, &PopUp::closed, this, [&closed, popUp] { closed << popUp->objectName(); });
        view->openMenu();
        view->dialogs->open("myAlertLign");
        view->showMessage("nothing found");
        QVERIFY(key(view, Qt::Key_Escape));
        QCOMPARE(closed, QStringList({"myAlert", "alertRech", "myAlertLign"}));
        QCOMPARE(openDialogs(), QStringList());
        QVERIFY(!key(view, Qt::Key_Escape)); // nothing open: the system's own back action
    }

    void backOnTheClosePromptStopsACloseAll()
    {
        host->selFermMulti = true;
        view->popupFerm();
        QVERIFY(key(view, Qt::Key_Back));
        QCOMPARE(openDialogs(), QStringList());
        QVERIFY(!host->selFermMulti);
    }

    void menuTogglesTheMenuAndClosesTheOthers()
    {
        view->dialogs->open("myAlertLign");
        view->showMessage("nothing found");
        view->are->setFocus();
        QVERIFY(key(view, Qt::Key_Menu));
        QCOMPARE(openDialogs(), QStringList({"myAlert"}));
        QVERIFY(view->dialogs->menu()->isVisible());
        QVERIFY(!view->are->hasFocus());
        QVERIFY(key(view, Qt::Key_F10));
        QCOMPARE(openDialogs(), QStringList());
    }

    void theThreeHeightsOfTheTextArea()
    {
        const int banner = int(view->metrics.adHeight);
        QCOMPARE(view->are->height(), room() - banner - 4);

        openCodeKeyboard(300);
        QVERIFY(view->skbIsOpen);
        QCOMPARE(view->are->height(), room() - 4 - 300);

        // A resize lays the area out above the banner; the new size brings the third height back.
        host->tabs.resize(480, 800);
        QCoreApplication::processEvents();
        QCOMPARE(view->are->height(), room() - banner - 4);
        QCOMPARE(keyboard().functions().mid(keyboard().functions().size() - 2),
                 QStringList({"keyboardResize", "keyboardSize"}));
        keyboard().send("SIZE", R"({"width":480,"height":280})");
        runDeferred();
        QCOMPARE(view->are->height(), room() - 4 - 280);
    }

    void aSizeBeyondTheWindowIsClamped_data()
    {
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
        QCOMPARE(view->are->height(), full ? room() - 4 : 0);
    }

    void theSystemKeyboardTakesTheSecondHeight()
    {
        SystemKeyboard::current() = {true, 250};
        Input::isNative = true;
        tapText();
        runDeferred();
        QVERIFY(view->skbIsOpen && view->skbIsOpenFirst);
        QCOMPARE(view->are->height(), room() - 4 - 250);
        view->resize(view->width(), view->height() - 10);
        QCoreApplication::processEvents();
        QCOMPARE(view->are->height(), room() - 4 - 250);
        QCOMPARE(keyboard().functions(), QStringList({"keyboardInit"}));
    }

    // Closing the code keyboard: the area goes back above the banner at once, skbIsOpen falls one
    // deferred call later, and the completion pop-up is placed again two deferred calls later.
    void closingTheCodeKeyboard()
    {
        openCodeKeyboard(300);
        QSignalSpy placed(view->keys, &EditorKeyboard::keyboardClosed);
        view->are->clearFocus();
        runDeferred(); // the focus-out handling closes the keyboard
        QCOMPARE(view->are->height(), room() - int(view->metrics.adHeight) - 4);
        QVERIFY(view->skbIsOpen);
        QCOMPARE(placed.count(), 0);
        runDeferred();
        QVERIFY(!view->skbIsOpen);
        QCOMPARE(placed.count(), 0);
        runDeferred();
        QCOMPARE(placed.count(), 1);
    }

    // Back with the code keyboard up closes the keyboard only; the next Back closes the dialogs.
    void backWithTheCodeKeyboardOpen()
    {
        openCodeKeyboard(300);
        view->dialogs->open("myAlertLign");
        view->are->setFocus();
        QVERIFY(!key(view, Qt::Key_Escape)); // the view stands aside
        QTest::keyClick(view->are, Qt::Key_Escape);
        runDeferred();
        runDeferred();
        QVERIFY(keyboard().functions().contains("keyboardClose"));
        QCOMPARE(openDialogs(), QStringList({"myAlertLign"}));
        QVERIFY(!view->skbIsOpen);
        QVERIFY(key(view, Qt::Key_Escape));
        QCOMPARE(openDialogs(), QStringList());
    }

    void tabTypesATabInTheTextArea()
    {
        view->are->setText("ab");
        view->are->setFocus();
        view->are->selectRange(1, 1);
        QTest::keyClick(view->are, Qt::Key_Tab);
        QCOMPARE(view->are->text(), QString("a\tb"));
        QCOMPARE(view->are->selectionActivePosition(), 2);
        QVERIFY(view->are->hasFocus());
    }

    // With the system keyboard chosen, nothing reaches the code keyboard after set-up and the
    // physical keyboard types as everywhere.
    void theNativeChoiceLeavesTheCodeKeyboardAlone()
    {
        Input::isNative = true;
        tapText();
        QTest::keyClicks(view->are, "let x");
        QTest::keyClick(view->are, Qt::Key_Escape);
        key(view, Qt::Key_Menu);
        key(view, Qt::Key_Menu);
        tapText();
        view->bar->searchField->setFocus();
        runDeferred();
        QCOMPARE(keyboard().functions(), QStringList({"keyboardInit"}));
        QCOMPARE(view->are->text(), QString("let x"));
        QVERIFY(!view->skbIsOpen);
    }

    void aKeyboardOpenWhenTheChoiceTurnsStillCloses()
    {
        openCodeKeyboard(300);
        Input::isNative = true;
        view->are->clearFocus();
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
        installTranslator("en");
        for (const char *name : {"Retour arrière", "Entrée", "Majuscule", "Espace", "Tabulation", "?123", "{", "a"})
            QVERIFY2(names.contains(QString::fromUtf8(name)), name);
    }

    void thePhysicalKeyboardTypesWhileTheCodeKeyboardIsUp()
    {
        openCodeKeyboard(300);
        QTest::keyClicks(view->are, "ab");
        keyboard().send("INPUT", "99");
        runDeferred();
        QCOMPARE(view->are->text(), QString("abc"));
    }
};

QTEST_MAIN(TestEditorKeys)
#include "tst_editorkeys.moc"
