#include "FakeHost.h"
#include "EditorLookup.h"
#include "components/keyboard/Input.h"
#include "extensions/keyboard/CustomKeyboard.h"
#include "platform/Metrics.h"
#include "views/lines/LineCommands.h"
#include "views/search/SearchCommands.h"
#include "views/settings/ColoursDialog.h"
#include "views/settings/SettingsDialogs.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

// Where the editor view's dialogs go and what they do with the device keys, through a real view:
// above the code keyboard while it types in one of them, fitted again when the device turns, the
// menu placed again, Back and Menu over every dialog, the focus of a dialog's field.
class TestDialogPlacement : public QObject
{
    Q_OBJECT
    std::unique_ptr<FakeHost> host;
    ScriptedHalf **keyboardHalf = nullptr;
    Main_mobile *view = nullptr;

    ScriptedHalf &keyboard() { return **keyboardHalf; }
    static void runDeferred() { QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); }
    static void settle()
    {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    bool key(int code)
    {
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
        return view->handleKey(&event);
    }
    // A phone held upright or sideways, its window sized for it.
    void hold(bool sideways)
    {
        Device &device = Device::current();
        if (device.isSideways() != sideways) device.rotate();
        host->tabs.resize(device.windowSize());
        settle();
    }
    QRect inHost(const QWidget *widget) const
    {
        return QRect(widget->mapTo(&host->tabs, QPoint(0, 0)), widget->size());
    }
    // The band between the action bar and what covers the bottom: the banner, or the keyboard.
    QRect band(int bottomCover) const
    {
        const int top = view->navigator()->actionBar()->height() + partOf<DialogPlacer>(view)->tabBarHeight();
        return QRect(0, top, host->tabs.width(), view->navigator()->height() - view->navigator()->actionBar()->height() - bottomCover);
    }
    QRect bannerBand() const { return band(int(view->metrics().adHeight)); }
    PopUp *dialog(Dialog which) const { return dialogsOf(view)->dialog(which); }
    PopUp *dialog(const QString &name) const { return dialog(*EditorDialogs::named(name)); }
    // Centred, give or take the pixel that an odd size leaves.
    static bool centredIn(int begin, int length, int outerBegin, int outerLength)
    {
        return std::abs(2 * begin + length - (2 * outerBegin + outerLength)) <= 2;
    }
    bool centredInBand(const QRect &placed, const QRect &room) const
    {
        return centredIn(placed.x(), placed.width(), 0, host->tabs.width())
               && centredIn(placed.y(), placed.height(), room.y(), room.height());
    }

    // Opens a dialog the way the user does; returns the field the user types in, if it has one.
    QWidget *openByUser(const QString &name)
    {
        if (name == "myAlertLign") {
            view->runMenuRow(MenuRows::Lines);
            return partOf<LineCommands>(view)->lineEntry;
        }
        if (name == "myAlertPerf") {
            view->runMenuRow(MenuRows::Performance);
            return partOf<SettingsDialogs>(view)->countField;
        }
        if (name == "myAlertColo") {
            view->runMenuRow(MenuRows::TextColour);
            return partOf<SettingsDialogs>(view)->colours->hexField;
        }
        if (name == "myAlertBGC") {
            view->runMenuRow(MenuRows::Background);
            return nullptr;
        }
        if (name == "myAlertRech") {
            view->runMenuRow(MenuRows::Replace);
            QTest::mouseClick(barOf(view)->termButton, Qt::LeftButton);
            return partOf<SearchPopUps>(view)->termField;
        }
        if (name == "myAlertFerm") {
            view->openClosePrompt();
            return nullptr;
        }
        view->showMessage(QStringLiteral("Before close the application, do you want to save the file ? ").repeated(3));
        return nullptr;
    }
    // A tap on a field: the code keyboard opens for it and reports its height.
    void typeIn(QWidget *field, int keyboardHeight)
    {
        QWidget *target = field;
        if (auto *area = qobject_cast<QAbstractScrollArea *>(field)) target = area->viewport();
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(5, 5));
        runDeferred();
        keyboard().send("SIZE", QString(R"({"width":480,"height":%1})").arg(keyboardHeight));
        runDeferred();
    }

private slots:
    void init()
    {
        Device::setCurrent(Device{});
        installTranslator("en");
        keyboardHalf = ScriptedHalf::install(CustomKeyboard::extensionId);
        host = std::make_unique<FakeHost>();
        host->startUpSteps().takeConsentStep(); // no consent step: the menu starts closed
        host->tabs.show();
        host->tabs.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&host->tabs));
        host->tabsState().setStartText("line 1;\rline 2;\rline 3;");
        view = host->addEditorTab();
        QVERIFY(view);
        runDeferred();
    }
    void cleanup()
    {
        host.reset();
        runDeferred();
        Input::isNative = false;
        CustomKeyboard::dispose();
        ExtensionRegistry::instance().remove(CustomKeyboard::extensionId);
        Device::setCurrent(Device{});
    }

    // Every dialog of the view closes on Back, which is then the view's; Menu closes it and opens
    // the menu.
    void backAndMenuCloseEveryDialog_data()
    {
        QTest::addColumn<QString>("name");
        for (const EditorDialogs::Frame &frame : EditorDialogs::frames())
            if (QLatin1String(frame.name) != QLatin1String("myAlert")) QTest::newRow(frame.name) << frame.name;
    }
    void backAndMenuCloseEveryDialog()
    {
        QFETCH(QString, name);
        dialogsOf(view)->open(*EditorDialogs::named(name));
        QVERIFY(dialog(name)->isOpen());
        QVERIFY(key(Qt::Key_Back));
        QVERIFY(!dialog(name)->isOpen());

        dialogsOf(view)->open(*EditorDialogs::named(name));
        key(Qt::Key_Menu);
        QVERIFY(!dialog(name)->isOpen());
        QVERIFY(dialogsOf(view)->menu()->isOpen());
    }

    // The empty-term message brings the term pop-up back when the user answers it, not when a
    // key closes it; and a key-closed message leaves no reopening behind for the next message.
    void onlyAnAnswerReopensTheTermPopUp_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("reopens");
        QTest::newRow("its button") << "button" << true;
        QTest::newRow("a press outside") << "outside" << true;
        QTest::newRow("Back") << "back" << false;
        QTest::newRow("Menu") << "menu" << false;
    }
    void onlyAnAnswerReopensTheTermPopUp()
    {
        QFETCH(QString, how);
        QFETCH(bool, reopens);
        view->runMenuRow(MenuRows::Replace);
        QTest::mouseClick(barOf(view)->replaceAllButton, Qt::LeftButton);
        PopUp *box = dialog(Dialog::Message);
        QCOMPARE(dialogsOf(view)->messageText->text(), QString("Field \"search\" empty"));
        if (how == "button") QTest::mouseClick(dialogsOf(view)->messageButton, Qt::LeftButton);
        if (how == "outside") QTest::mouseClick(host->tabs.findChild<QWidget *>("alertRechShade"), Qt::LeftButton, {}, QPoint(5, 5));
        if (how == "back") QVERIFY(key(Qt::Key_Back));
        if (how == "menu") key(Qt::Key_Menu);
        QVERIFY(!box->isOpen());
        QCOMPARE(dialog(Dialog::Search)->isOpen(), reopens);
        QCOMPARE(dialogsOf(view)->menu()->isOpen(), how == "menu");

        dialogsOf(view)->closeAll();
        view->showMessage(EditorStrings::load().noResult);
        QTest::mouseClick(dialogsOf(view)->messageButton, Qt::LeftButton);
        QVERIFY(!dialog(Dialog::Search)->isOpen());
    }

    // While the code keyboard types in a dialog's field, the dialog, its field and its buttons
    // stand in the band above the keyboard; when it closes the dialog goes back to its band above
    // the banner.
    void aDialogTypedInStandsAboveTheKeyboard_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("sideways");
        for (const char *name : {"myAlertLign", "myAlertPerf", "myAlertColo", "myAlertRech"}) {
            QTest::addRow("%s upright", name) << name << false;
            QTest::addRow("%s sideways", name) << name << true;
        }
    }
    void aDialogTypedInStandsAboveTheKeyboard()
    {
        QFETCH(QString, name);
        QFETCH(bool, sideways);
        hold(sideways);
        QWidget *field = openByUser(name);
        PopUp *popUp = dialog(name);
        QVERIFY(popUp->isOpen());
        // The keyboard as the extension docks it: a little over half of a sideways window.
        const int keyboardHeight = sideways ? 241 : 380;
        typeIn(field, keyboardHeight);
        QVERIFY(partOf<EditorKeyboard>(view)->isOpen());
        QVERIFY(field->hasFocus());
        const QRect room = band(keyboardHeight);
        QVERIFY2(room.contains(popUp->geometry()), qPrintable(QString("%1 in %2").arg(QDebug::toString(popUp->geometry()), QDebug::toString(room))));
        QVERIFY(room.contains(inHost(field)));
        // The whole field shows in the dialog's scrolling controls, not only its text cursor.
        if (auto *area = popUp->findChild<QScrollArea *>("dialogScroll"); area && area->isAncestorOf(field))
            QVERIFY2(inHost(area->viewport()).contains(inHost(field)),
                     qPrintable(QString("%1 in %2").arg(QDebug::toString(inHost(field)), QDebug::toString(inHost(area->viewport())))));
        for (QPushButton *button : popUp->findChildren<QPushButton *>())
            if (button->isVisible()) QVERIFY2(room.contains(inHost(button)), qPrintable(button->text()));

        field->clearFocus();
        runDeferred();
        runDeferred();
        QVERIFY(!partOf<EditorKeyboard>(view)->isOpen());
        QVERIFY(bannerBand().contains(popUp->geometry()));
        if (name != "myAlertRech") QVERIFY(centredInBand(popUp->geometry(), bannerBand()));
    }

    // A dialog open while the device turns is fitted to the new width and band, as if it had been
    // opened in the new orientation, and stays centred.
    void aTurnRefitsTheOpenDialogs_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("toSideways");
        for (const char *name : {"alertRech", "myAlertFerm", "myAlertLign", "myAlertPerf", "myAlertColo", "myAlertBGC"}) {
            QTest::addRow("%s to sideways", name) << name << true;
            QTest::addRow("%s to upright", name) << name << false;
        }
    }
    void aTurnRefitsTheOpenDialogs()
    {
        QFETCH(QString, name);
        QFETCH(bool, toSideways);
        hold(!toSideways);
        openByUser(name);
        PopUp *popUp = dialog(name);
        hold(toSideways);
        const QRect turned = popUp->geometry();
        QVERIFY2(bannerBand().contains(turned), qPrintable(QDebug::toString(turned)));
        QVERIFY(centredInBand(turned, bannerBand()));

        dialogsOf(view)->closeAll();
        openByUser(name);
        QCOMPARE(popUp->size(), turned.size());
    }

    // The menu open while the device turns is fitted to the new band and placed at the new right
    // edge, its rows scrolling when they do not all fit.
    void aTurnPlacesTheMenuAgain_data()
    {
        QTest::addColumn<bool>("toSideways");
        QTest::newRow("to sideways") << true;
        QTest::newRow("to upright") << false;
    }
    void aTurnPlacesTheMenuAgain()
    {
        QFETCH(bool, toSideways);
        hold(!toSideways);
        QTest::mouseClick(barOf(view)->menuButton, Qt::LeftButton);
        PopUp *menu = dialogsOf(view)->menu();
        QVERIFY(menu->isVisible());
        hold(toSideways);
        QVERIFY(menu->isOpen());
        const QRect placed = menu->geometry();
        QCOMPARE(placed.right(), host->tabs.width() - dp(4) - 1);
        QCOMPARE(placed.top(), bannerBand().top());
        QVERIFY(placed.bottom() <= bannerBand().bottom());
        QVERIFY(placed.left() >= 0);
        QListWidget *list = dialogsOf(view)->menuList;
        QCOMPARE(list->height() < list->sizeHintForRow(0) * list->count(), toSideways);
    }

    // A dialog with one text field gives it the focus, so that typing goes there at once; the
    // code keyboard still waits for a press.
    void aDialogsTextFieldTakesTheFocus_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("go to line") << "myAlertLign";
        QTest::newRow("performance") << "myAlertPerf";
    }
    void aDialogsTextFieldTakesTheFocus()
    {
        QFETCH(QString, name);
        textAreaOf(view)->setFocus();
        QWidget *field = openByUser(name);
        QVERIFY(field->hasFocus());
        auto *input = qobject_cast<QLineEdit *>(field);
        QTest::keyClicks(input, "2");
        QCOMPARE(input->text(), QString("2")); // what the field proposed is typed over
        runDeferred();
        QVERIFY(!keyboard().functions().contains("keyboardOpen"));
    }
};

QTEST_MAIN(TestDialogPlacement)
#include "tst_dialogplacement.moc"
