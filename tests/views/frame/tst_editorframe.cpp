/*
 * Drives editor tabs inside a fake host and checks what a user, a settings file or a screen reader
 * would find. Each test gets a new host, puts settings, start text, device or language in place,
 * and then adds a tab, because the view takes these up while it is being made. Buttons, dialogs
 * and the text area are reached through lookup helpers and worked by clicks, keys or direct calls.
 * The tokenizer and consent halves are scripted: a test reads the calls they received, sends an
 * answer, and runs the event loop before looking at the result.
 */
#include "BuildSettings.h"
#include "EditorLookup.h"
#include "FakeHost.h"
#include "platform/Metrics.h"
#include "views/DialogPlacement.h"

#include <QAccessible>
#include <QApplication>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

// Qt Test calls init and cleanup around each test function and each of its data rows, so no row
// sees the tabs or the store of another. The tokenizer slot is the one member kept across them.
class TestEditorFrame : public QObject
{
    Q_OBJECT
    std::unique_ptr<FakeHost> host;
    // Points to the slot that holds the tokenizer half, not to the half. The slot is read after a
    // view exists, and checked for null there, so a test meets the half in use at that moment.
    ScriptedHalf **tokenizer = nullptr;

    // Builds an answer in the tokenizer's format: the request number, then one list of ranges for
    // each of 14 categories, with the one at index 5 filled in. For instance answer(7, "[[0,3]]")
    // gives num=7&json=[[],[],[],[],[],[[0,3]],[],[],[],[],[],[],[],[]].
    static QString answer(quint32 num, const QString &varRanges)
    {
        QStringList categories(14, "[]");
        categories[5] = varRanges;
        return QString("num=%1&json=[%2]").arg(num).arg(categories.join(','));
    }

private slots:
    // Runs once, ahead of the first init, so the scripted tokenizer is in place before any host or
    // view is made.
    void initTestCase() { tokenizer = ScriptedHalf::install(BuildSettings::tokenizerId); }

    void init()
    {
        host = FakeHost::shown();
    }
    // Qt Test runs this after a failed check too, so the host of a failed row is gone before the
    // next one is built.
    void cleanup() { host.reset(); }

    void firstStartWritesDefaults()
    {
        // Shows that the store starts without the key, so the values found further down were
        // written by making the view.
        QVERIFY(!host->store.contains("colo1"));
        Main_mobile *view = host->addEditorTab();
        QVERIFY(view && view->isCreationComplete());
        // A second store opened on the same file reads what reached the disk. Asking host->store
        // would also pass if the defaults had stayed in memory.
        SettingsStore reread(host->dir.filePath("memoPositions.ini"));
        const QList<QPair<QString, quint32>> colours{{"colo1", 0x5C77C8}, {"colo2", 0x45A173}, {"colo3", 0xA82929},
                                                     {"colo4", 0x0E9E0F}, {"colo5", 0x5D7DFC}, {"colo6", 0xFFA400},
                                                     {"coloBGC", 0}};
        for (const auto &[key, colour] : colours) QCOMPARE(reread.colour(key), colour);
        QCOMPARE(reread.boolean("coloACP"), true);
        // The stored background is 0, yet the text area is painted 0x414141 with white text: 0
        // selects the dark scheme and is not itself the colour shown.
        QCOMPARE(textAreaOf(view)->palette().color(QPalette::Base), QColor(0x414141));
        QCOMPARE(textAreaOf(view)->palette().color(QPalette::Text), QColor(Qt::white));
        QCOMPARE(partOf<EditorColouring>(view)->engine()->defaultFormat().foreground().color(), QColor(Qt::white));
    }

    void storedColoursAreKeptAndLightSchemeApplied()
    {
        // The values go in before the tab is added, since making the view fills in defaults. A
        // stored colour and a stored false must both survive that.
        host->store.setValue("colo3", 0x123456u);
        host->store.setValue("coloBGC", 0xFFFFFFu);
        host->store.setValue("coloACP", false);
        Main_mobile *view = host->addEditorTab();
        QCOMPARE(host->store.colour("colo3"), 0x123456u);
        QCOMPARE(host->store.boolean("coloACP"), false);
        // Background 0xFFFFFF gives the light scheme: a white base with black text, the reverse of
        // the text colour that the default gives.
        QCOMPARE(textAreaOf(view)->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(textAreaOf(view)->palette().color(QPalette::Text), QColor(Qt::black));
    }

    void startTextComesFromHandOverOrSnapshot()
    {
        const QString startText = "let a = 1;\rlet b = 2;";
        host->tabsState().setStartText(startText);
        Main_mobile *view = host->addEditorTab();
        QCOMPARE(textAreaOf(view)->text(), startText);
        // Taken by the view: the next one does not start with it.
        QCOMPARE(host->tabsState().takeStartText(), QString());
        // The text area counts a carriage return as a line end, so the single \r in the start text
        // makes two lines.
        QCOMPARE(textAreaOf(view)->lineCount(), 2);

        auto *navigator = new MyViewNavigator;
        // This view starts from a snapshot map instead of the handed-over text: "are" carries the
        // text and "btPrev" the state of the undo button. The map has no entry for redo, and that
        // button must come up disabled.
        navigator->pushView(Main_mobile::viewKind, QVariantMap{{"are", "restored"}, {"btPrev", true}});
        host->tabs.addTab(navigator);
        host->tabs.setSelectedIndex(1);
        // Lets the tab change and any queued work finish before the active view is looked up.
        QCoreApplication::processEvents();
        auto *restored = qobject_cast<Main_mobile *>(navigator->activeView());
        QCOMPARE(textAreaOf(restored)->text(), QString("restored"));
        QVERIFY(barOf(restored)->undoButton->isEnabled());
        QVERIFY(!barOf(restored)->redoButton->isEnabled());
    }

    void menuRowsFollowTheTabBar()
    {
        Main_mobile *view = host->addEditorTab();
        QCOMPARE(dialogsOf(view)->menuList->count(), 13);
        QCOMPARE(dialogsOf(view)->menuList->item(12)->text(), QString("Privacy Policy"));
        QCOMPARE(dialogsOf(view)->closeText->text(), EditorStrings::load().saveBeforeQuitting);
        // Changing the shared state does not update this view by itself. followTabBar then brings
        // the rows, the closing question, the dialog offset and the bar's visibility into line
        // with it.
        host->tabsState().setTabBarShown(true);
        host->tabsState().setTabBarHeight(44);
        view->followTabBar();
        QCOMPARE(dialogsOf(view)->menuList->count(), 14);
        // The extra row goes in before the privacy row, which moves from index 12 to 13. Code that
        // finds the privacy row by a fixed index would open the wrong one.
        QCOMPARE(dialogsOf(view)->menuList->item(12)->text(), QString("All close"));
        QCOMPARE(dialogsOf(view)->menuList->item(13)->text(), QString("Privacy Policy"));
        QCOMPARE(dialogsOf(view)->closeText->text(), EditorStrings::load().saveBeforeClosingTab);
        QCOMPARE(partOf<DialogPlacer>(view)->tabBarHeight(), 44);
        QVERIFY(host->tabs.isTabBarVisible());
        host->tabsState().setTabBarShown(false);
        view->followTabBar();
        QCOMPARE(dialogsOf(view)->menuList->count(), 13);
        // The height in the shared state was left at 44, so the placer must take 0 because the bar
        // is hidden and not because the height was cleared.
        QCOMPARE(partOf<DialogPlacer>(view)->tabBarHeight(), 0);
        QVERIFY(!host->tabs.isTabBarVisible());
    }

    void statesChooseTheActionBar_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<bool>("titleShown");
        QTest::newRow("initial") << "initialState" << QStringList{"Search", "Undo", "Redo", "Menu"} << true;
        // Two entries are called "Search" here, so the list has to match in order as well as in
        // names.
        QTest::newRow("search") << "explorState" << QStringList{"Search", "Search options", "Search", "Menu"} << true;
        // Five controls fill the bar in this state, and the title is the part that gives way.
        QTest::newRow("replace") << "replState"
                                 << QStringList{"Search field", "Replacement field", "Replace next", "Replace all", "Menu"}
                                 << false;
    }
    void statesChooseTheActionBar()
    {
        QFETCH(QString, state);
        Main_mobile *view = host->addEditorTab();
        barOf(view)->setState(state);
        QStringList names;
        // Widgets are compared by accessible name, which checks their order and also that a screen
        // reader has a name for each of them.
        for (QWidget *widget : view->navigator()->actionBar()->actionContent()) names << widget->accessibleName();
        QTEST(names, "actions");
        QTEST(view->navigator()->actionBar()->titleContent().contains(barOf(view)->title), "titleShown");
    }

    void replaceRowEntersAndLeavesReplaceState()
    {
        Main_mobile *view = host->addEditorTab();
        view->runMenuRow(MenuRows::Replace);
        QCOMPARE(barOf(view)->state(), QString("replState"));
        // The same row both enters and leaves the state, and its label tells which of the two the
        // next press will do. Row 4 is the list index of MenuRows::Replace.
        QCOMPARE(dialogsOf(view)->menuList->item(4)->text(), QString("Exit replace"));
        view->runMenuRow(MenuRows::Replace);
        QCOMPARE(barOf(view)->state(), QString("initialState"));
        QCOMPARE(dialogsOf(view)->menuList->item(4)->text(), QString("Replace"));
    }

    void titleLinesFollowDensityAndOrientation_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QString>("orientation");
        QTest::addColumn<int>("lines");
        // The name is never broken in two: a narrow bar sets it smaller.
        QTest::newRow("160 upright") << 160 << "default" << 1;
        QTest::newRow("160 sideways") << 160 << "rotatedLeft" << 1;
        QTest::newRow("320 upright") << 320 << "default" << 1;
    }
    void titleLinesFollowDensityAndOrientation()
    {
        Device device;
        QFETCH(int, dpi);
        QFETCH(QString, orientation);
        device.dpi = dpi;
        device.orientation = orientation;
        // Nothing passes the device on later, so it has to be the current one before the tab is
        // made.
        Device::setCurrent(device);
        Main_mobile *view = host->addEditorTab();
        // Lines are counted from the breaks in the text: no \n gives 0 + 1 = 1. A label that
        // wrapped by itself would not be noticed here.
        QTEST(int(barOf(view)->title->text().count('\n')) + 1, "lines");
    }

    void consentIsRequestedOncePerRun()
    {
        Main_mobile *first = host->addEditorTab();
        QVERIFY(host->startUpSteps().consentStepTaken());
        QVERIFY(!dialogsOf(first)->menu()->isOpen()); // the hidden menu was closed by the request
        host->addEditorTab();
        // The comparison is with the whole list of calls, so a second request made by the second
        // tab would fail it.
        QCOMPARE((*host->umpHalf)->functions(), QStringList{"userMessagingPlatform"});
        (*host->umpHalf)->send("SUCCESS", "");
        QCoreApplication::processEvents();
        // Both tabs are open when the success arrives, and the banner must still be shown a single
        // time.
        QCOMPARE(host->bannerShows, 1);
    }

    void privacyRowOpensThePageWhenTheFormIsNotRequired_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("opened");
        // The page stands in for the form when the error's message says that the form is not
        // required. Another error, such as the network one in the last row, must open nothing.
        const QString notRequired = R"({"message":"Privacy options form is not required. No form."})";
        QTest::newRow("english") << "en" << notRequired << "https://kordane.app/privacy_policy/Kordane/";
        QTest::newRow("french") << "fr" << notRequired << "https://kordane.app/privacy_policy/Kordane/fr/";
        // Region codes come with an underscore or a hyphen. Both fr_FR and fr-CA must lead to the
        // French page, while en_GB gets the same page as en.
        QTest::newRow("french of France") << "fr_FR" << notRequired << "https://kordane.app/privacy_policy/Kordane/fr/";
        QTest::newRow("french of Canada") << "fr-CA" << notRequired << "https://kordane.app/privacy_policy/Kordane/fr/";
        QTest::newRow("english of Britain") << "en_GB" << notRequired << "https://kordane.app/privacy_policy/Kordane/";
        QTest::newRow("other error") << "en" << R"({"message":"Network unreachable"})" << "";
    }
    void privacyRowOpensThePageWhenTheFormIsNotRequired()
    {
        QFETCH(QString, language);
        QFETCH(QString, message);
        Device device;
        device.language = language;
        Device::setCurrent(device);
        Main_mobile *first = host->addEditorTab();
        Main_mobile *second = host->addEditorTab();
        // The privacy row is the last one whether or not the "All close" row is there, so its
        // index is taken from the count.
        second->runMenuRow(partOf<EditorMenu>(second)->rows().count() - 1);
        QVERIFY((*host->umpHalf)->functions().contains("umpShowPrivacyOptionsForm"));
        (*host->umpHalf)->send("ERROR", message);
        QCoreApplication::processEvents();
        QFETCH(QString, opened);
        // value(0) returns a default entry when the list is empty, so the row in which no page
        // opens can be compared in the same way without reading past the end.
        QCOMPARE(host->openedAddresses.value(0).toString(), opened);
        Q_UNUSED(first);
    }

    void dialogsOpenCentredAndStayCentred()
    {
        Main_mobile *view = host->addEditorTab();
        view->showMessage("Syntax Error");
        PopUp *box = dialogsOf(view)->dialog(Dialog::Message);
        QVERIFY(box->isOpen() && box->isVisible());
        const int actionBar = view->navigator()->actionBar()->height();
        // The expected place comes from the same function that the metrics tests check with fixed
        // numbers. Here 50 is the height kept for the banner and 0 the height of the tab bar.
        const QPoint expected = centeredDialogPosition(view->navigator()->size(), actionBar, 50, 0, box->size());
        QCOMPARE(box->pos(), expected);
        box->move(0, 0); // a move of a kept-centred dialog puts it back
        // No events are run after the move, so the dialog must have been put back before move
        // returned.
        QCOMPARE(box->pos(), expected);
        host->tabs.resize(854, 480);
        QCoreApplication::processEvents();
        // The expected place is worked out again because the navigator has a new size. The dialog
        // stayed open during the turn and must have followed it.
        QCOMPARE(box->pos(), centeredDialogPosition(view->navigator()->size(), actionBar, 50, 0, box->size()));
        QTest::mouseClick(dialogsOf(view)->messageButton, Qt::LeftButton);
        QVERIFY(!box->isOpen());
    }

    void everyDialogExistsWithItsModality()
    {
        Main_mobile *view = host->addEditorTab();
        QCOMPARE(dialogsOf(view)->all().size(), 17);
        // Goes through the table of frames, so a new dialog is covered as soon as it has an entry
        // there; the count of 17 has to be raised with it.
        for (const auto &frame : EditorDialogs::frames()) {
            PopUp *popUp = dialogsOf(view)->dialog(frame.dialog);
            QVERIFY2(popUp, frame.name);
            QCOMPARE(popUp->objectName(), QString(frame.name));
            // Checks the way back from name to dialog, which would fail if two entries had the
            // same name.
            QCOMPARE(EditorDialogs::named(frame.name), frame.dialog);
            dialogsOf(view)->open(frame.dialog);
            QVERIFY(popUp->isOpen());
            QCOMPARE(popUp->isModal(), frame.modal);
            // Closed before the next one opens, so each dialog is checked without another lying
            // over it.
            popUp->close();
        }
    }

    // Screen readers read a dialog's heading or message, in the current language.
    void dialogsAreNamedByTheirTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("fr") << "fr";
    }
    void dialogsAreNamedByTheirTexts()
    {
        QFETCH(QString, language);
        // The translator goes in before the tabs, whose texts are loaded while they are made.
        installTranslator(language);
        Main_mobile *first = host->addEditorTab();
        Main_mobile *view = host->addEditorTab();
        QCoreApplication::processEvents();
        for (const auto &frame : EditorDialogs::frames()) {
            const QString name = dialogsOf(view)->dialog(frame.dialog)->accessibleName();
            // The object name equals frame.name, so an accessible name equal to it would mean that
            // an internal identifier is being read out in place of a heading or message.
            QVERIFY2(!name.isEmpty() && name != frame.name, frame.name);
        }
        QCOMPARE(dialogsOf(view)->dialog(Dialog::ReopenPrompt)->accessibleName(), EditorStrings::load().reopenQuestion);
        view->followTabBar();
        // followTabBar sets the closing question again, and the dialog's name has to follow the
        // text now in the label. The message dialog is checked in the same way after showMessage.
        QCOMPARE(dialogsOf(view)->dialog(Dialog::ClosePrompt)->accessibleName(), dialogsOf(view)->closeText->text());
        view->showMessage(EditorStrings::load().syntaxError);
        QCOMPARE(dialogsOf(view)->dialog(Dialog::Message)->accessibleName(), EditorStrings::load().syntaxError);
        if (language == "fr") QCOMPARE(dialogsOf(view)->dialog(Dialog::Message)->accessibleName(), QString("Erreur de syntaxe"));
        installTranslator("en");
        Q_UNUSED(first);
    }

    // Messages are laid out dialogWidth wide (within the screen) with the gap spacing; the title is
    // bold in every tab's action bar.
    void messagesAndTitleFollowTheDevice_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QString>("orientation");
        QTest::addColumn<QSize>("screen");
        QTest::newRow("160 dpi upright") << 160 << "default" << QSize(480, 854);
        QTest::newRow("160 dpi sideways") << 160 << "rotatedLeft" << QSize(854, 480);
        QTest::newRow("320 dpi upright") << 320 << "default" << QSize(1080, 1920);
    }
    void messagesAndTitleFollowTheDevice()
    {
        QFETCH(int, dpi);
        QFETCH(QString, orientation);
        QFETCH(QSize, screen);
        Device device;
        device.dpi = dpi;
        device.orientation = orientation;
        Device::setCurrent(device);
        host->tabs.resize(screen);
        // The application's style sheet colours the title: it must not take its font away.
        qApp->setStyleSheet("#actionBar QLabel#title { color: white; }");
        Main_mobile *first = host->addEditorTab();
        Main_mobile *view = host->addEditorTab();
        QCoreApplication::processEvents();
        const EditorMetrics metrics = EditorMetrics::forDevice(device);
        for (Main_mobile *each : {first, view}) {
            for (QLabel *text : {dialogsOf(each)->closeText, dialogsOf(each)->messageText, dialogsOf(each)->reopenText}) {
                // Room is the screen less a 16 dp margin and one gap on both sides. If dp(16) is
                // 16 pixels at 160 dpi, the upright row has 480 - 32 - 24 = 424, less than its
                // dialogWidth of 480, so the text is 424 wide. At 320 dpi the screen has room to
                // spare and dialogWidth, 600, decides.
                const int room = screen.width() - 2 * dp(16) - 2 * int(metrics.gap);
                QCOMPARE(text->width(), std::min(int(metrics.dialogWidth), room));
            }
            QCOMPARE(dialogsOf(each)->dialog(Dialog::ClosePrompt)->contentLayout()->spacing(), int(metrics.gap));
            // Qt applies a style sheet to a widget when it is polished, which may wait until the
            // widget is shown. Forcing it here makes the check read the font left after styling,
            // also in the tab that is not in front.
            barOf(each)->title->ensurePolished();
            QVERIFY(barOf(each)->title->font().bold());
        }
        // The style sheet belongs to the application and not to the host, so cleanup would not
        // remove it.
        qApp->setStyleSheet({});
    }

    void outsidePressClosesTheMenu()
    {
        Main_mobile *view = host->addEditorTab();
        QTest::mouseClick(barOf(view)->menuButton, Qt::LeftButton);
        PopUp *menu = dialogsOf(view)->menu();
        QVERIFY(menu->isOpen() && menu->isVisible());
        QWidget *shade = host->tabs.findChild<QWidget *>("myAlertShade");
        QVERIFY(shade);
        // The click is sent to the shade itself, two pixels in from its bottom left corner, and
        // not to the menu.
        QTest::mouseClick(shade, Qt::LeftButton, {}, QPoint(2, shade->height() - 2));
        QVERIFY(!menu->isOpen());
    }

    void deactivationSnapshotsAndPairsTheSave()
    {
        Main_mobile *view = host->addEditorTab("a.js");
        textAreaOf(view)->setText("typed");
        host->leaving().viewActivated();
        // Deactivation alone must take the snapshot: the text, the file name and a mark that a
        // save is due. The host's save count stays at 0, so the save is noted here and not carried
        // out.
        host->tabs.setActive(false);
        const QVariantMap snapshot = view->data().toMap();
        QCOMPARE(snapshot.value("are").toString(), QString("typed"));
        QCOMPARE(snapshot.value("fileEnr").toString(), QString("a.js"));
        QCOMPARE(snapshot.value("save").toBool(), true);
        QVERIFY(!snapshot.contains("dir"));
        QCOMPARE(host->saves, 0);
        QVERIFY(host->leaving().deactivatedSinceShown());
    }

    void undoRecordsTheTypingBeforeItSteps()
    {
        Main_mobile *view = host->addEditorTab();
        // A widget has keyboard focus only while its window is active, and the last check of this
        // test asks for the focus.
        QApplication::setActiveWindow(&host->tabs);
        QTest::mouseClick(textAreaOf(view)->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClicks(textAreaOf(view), "ab");
        QVERIFY(barOf(view)->undoButton->isEnabled());
        QTest::mouseClick(barOf(view)->undoButton, Qt::LeftButton);
        // One press takes back both letters, so the typing not yet recorded must become a step
        // before undo moves back. Otherwise there would be nothing to return to, or nothing to
        // redo.
        QCOMPARE(textAreaOf(view)->text(), QString());
        QVERIFY(!barOf(view)->undoButton->isEnabled());
        QVERIFY(barOf(view)->redoButton->isEnabled());
        QTest::mouseClick(barOf(view)->redoButton, Qt::LeftButton);
        QCOMPARE(textAreaOf(view)->text(), QString("ab"));
        // Redo brings back the caret as well, after the second letter, and the focus returns to
        // the text although a button was clicked.
        QCOMPARE(textAreaOf(view)->selectionActivePosition(), 2);
        QVERIFY(textAreaOf(view)->hasFocus());
    }

    void colouringFollowsTheText()
    {
        Main_mobile *view = host->addEditorTab();
        ScriptedHalf *half = *tokenizer;
        QVERIFY(half);
        QCOMPARE(half->calls.back().function, QString("getThreadTF"));
        // The second argument is the request number, which the answer has to repeat in order to be
        // accepted.
        QCOMPARE(half->calls.back().args.value(1).toUInt(), partOf<EditorColouring>(view)->latestRequest());
        QTest::keyClicks(textAreaOf(view), "var x");
        const quint32 latest = partOf<EditorColouring>(view)->latestRequest();
        QCOMPARE(half->calls.back().args.value(0).toString(), QString("var x"));
        QCOMPARE(half->calls.back().args.value(1).toUInt(), latest);

        // The number is one behind the newest request, as when typing went on while the tokenizer
        // worked. Its ranges could belong to an older text, so no colour may appear.
        half->send("CHANGE", answer(latest - 1, "[[0,5]]")); // stale: dropped
        QCoreApplication::processEvents();
        QVERIFY((&textAreaOf(view)->colours())->formats(0, 5).isEmpty());
        // A search match asks for the colours again: they come with the match painted over them.
        partOf<EditorColouring>(view)->highlight(4, 5);
        // The number is read again because highlight has made a new request; the value kept in
        // latest would now be stale.
        half->send("CHANGE", answer(partOf<EditorColouring>(view)->latestRequest(), "[[0,3]]"));
        QCoreApplication::processEvents();
        const auto ranges = (&textAreaOf(view)->colours())->formats(0, 5);
        // In "var x" the answer colours characters 0 to 2 and the match covers character 4. The
        // space at 3 belongs to neither, so two separate runs remain. The first has the default of
        // colo5.
        QCOMPARE(ranges.size(), 2);
        QCOMPARE(ranges[0].start, 0);
        QCOMPARE(ranges[0].length, 3);
        QCOMPARE(ranges[0].format.foreground().color(), QColor(0x5D7DFC));
        // The search match is painted again once the colouring is over.
        QCOMPARE(ranges[1].start, 4);
        QCOMPARE(ranges[1].format.foreground().color(), QColor(0xFFFF00));
    }

    void frenchTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("fr") << "fr";
        QTest::newRow("fr_FR") << "fr_FR";
        QTest::newRow("fr-CA") << "fr-CA";
    }
    void frenchTexts()
    {
        QFETCH(QString, language);
        installTranslator(language);
        Main_mobile *view = host->addEditorTab();
        QCOMPARE(dialogsOf(view)->menuList->item(0)->text(), QString("Nouveau Fichier"));
        QCOMPARE(dialogsOf(view)->menuList->item(3)->text(), QString("Enregistrer sous..."));
        QCOMPARE(dialogsOf(view)->menuList->item(8)->text(), QString::fromUtf8("Auto-complétion"));
        QCOMPARE(dialogsOf(view)->menuList->item(12)->text(), QString::fromUtf8("Politique de confidentialité"));
        // French has one word for both texts, so they must come out equal.
        QCOMPARE(EditorStrings::load().yes, EditorStrings::load().on);
        QCOMPARE(EditorStrings::load().searchFieldEmpty, QString("Champ \"rechercher\" vide"));
        QCOMPARE(EditorStrings::load().saveBeforeQuitting,
                 QString("Vous allez fermer l'application, voulez-vous enregistrer le fichier ?"));
        // Puts English back, so that the next test does not start in this row's language.
        installTranslator("en");
    }
    // The document and the replace state's two fields are texts a screen reader reads and
    // edits; its edits go the way of typing, so that undo takes them back.
    void textControlsAreEditableTextsToReaders()
    {
        const QString startText = "let a;\rlet b;";
        host->tabsState().setStartText(startText);
        Main_mobile *view = host->addEditorTab();
        for (TextArea *area : {textAreaOf(view), partOf<SearchPopUps>(view)->termField, partOf<SearchPopUps>(view)->replacementField}) {
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(area);
            QCOMPARE(accessible->role(), QAccessible::EditableText);
            QVERIFY(accessible->textInterface() && accessible->editableTextInterface());
        }
        QApplication::setActiveWindow(&host->tabs);
        QTest::mouseClick(textAreaOf(view)->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QAccessibleInterface *document = QAccessible::queryAccessibleInterface(textAreaOf(view));
        QCOMPARE(document->text(QAccessible::Name), QString("Document"));
        QCOMPARE(document->textInterface()->text(0, 6), QString("let a;"));
        // Offsets 4 to 5 cover the "a". The reader's \n must be stored as \r, the line end this
        // document uses, which makes "let x\ry;" of the first line.
        document->editableTextInterface()->replaceText(4, 5, "x\ny");
        QCOMPARE(textAreaOf(view)->text(), QString("let x\ry;\rlet b;"));
        QVERIFY(barOf(view)->undoButton->isEnabled());
        QTest::mouseClick(barOf(view)->undoButton, Qt::LeftButton);
        // A single undo restores the whole text, so the replacement counts as one step even though
        // it removed one character and put in three.
        QCOMPARE(textAreaOf(view)->text(), startText);
    }

    // A screen reader keeps the rows it has read; after the rows change, each must still be
    // reported where it is drawn, under its own label.
    void menuRowsAreReportedWhereTheyAreDrawn_data()
    {
        QTest::addColumn<bool>("tabBarShown");
        QTest::addColumn<bool>("replaceState");
        QTest::addColumn<int>("rows");
        QTest::newRow("one tab") << false << false << 13;
        QTest::newRow("tab bar shown") << true << false << 14;
        QTest::newRow("tab bar shown and hidden") << false << false << 13;
        QTest::newRow("replace state") << false << true << 13;
    }
    void menuRowsAreReportedWhereTheyAreDrawn()
    {
        QFETCH(bool, tabBarShown);
        QFETCH(bool, replaceState);
        QFETCH(int, rows);
        Main_mobile *view = host->addEditorTab();
        QListWidget *list = dialogsOf(view)->menuList;
        QAccessibleInterface *menu = QAccessible::queryAccessibleInterface(list);
        QTest::mouseClick(barOf(view)->menuButton, Qt::LeftButton);
        // Asking for every child here makes the accessible rows exist before the list changes.
        // Without this pass the later checks would meet new rows and miss any that had kept an old
        // place.
        for (int i = 0; i < menu->childCount(); ++i) QVERIFY(menu->child(i)->rect().isValid());
        dialogsOf(view)->menu()->close();

        // The bar is shown in every data row and hidden again where the row asks for that, so the
        // list has always grown to 14 rows once before it is checked.
        host->tabsState().setTabBarShown(true);
        host->tabsState().setTabBarHeight(44);
        view->followTabBar();
        if (!tabBarShown) {
            host->tabsState().setTabBarShown(false);
            view->followTabBar();
        }
        if (replaceState) view->runMenuRow(MenuRows::Replace);
        // The menu is opened again so that its rows are laid out and have places to compare.
        QTest::mouseClick(barOf(view)->menuButton, Qt::LeftButton);
        QCOMPARE(list->count(), rows);
        QCOMPARE(menu->childCount(), rows);
        for (int i = 0; i < rows; ++i) {
            const QRect drawn = list->visualItemRect(list->item(i));
            QAccessibleInterface *row = menu->child(i);
            QCOMPARE(row->text(QAccessible::Name), partOf<EditorMenu>(view)->rows().rows()[i].label);
            // visualItemRect is relative to the viewport, while accessibility reports screen
            // positions, so the corner is mapped before comparing.
            QCOMPARE(row->rect(), QRect(list->viewport()->mapToGlobal(drawn.topLeft()), drawn.size()));
        }
    }
};

// Widgets need an application object, which this main creates. The .moc file is included below
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestEditorFrame)
#include "tst_editorframe.moc"
