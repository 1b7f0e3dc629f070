/*
 * Drives the running application through menu rows, storage events and open-with requests, and
 * checks the tabs, records, dialogs and files that result. init() clears what an earlier test
 * left, starts the program and hands the scripted storage a function that answers from existing,
 * persistable, writesFail and stored. A test sets those members, runs a command, lets the event
 * queue drain with settle() and then looks at the result. The storage can be used only after its
 * first call has opened it, and cleanup() ends the application before disposing of the storage.
 */
#include "BuildSettings.h"
#include "EditorLookup.h"
#include "ScriptedHalf.h"
#include "RunningMain.h"
#include "extensions/saf/DocumentLegacy.h"
#include "platform/Device.h"
#include "views/Main_mobile.h"

#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The file commands and the tabs they make, on the real application object, with a scripted
// document storage that answers like the system's.
class TestDocuments : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // Points to the place where the scripted storage will stand. init() follows it only after the
    // first DocumentLegacy call, because the storage doesn't exist earlier.
    ScriptedHalf **saf = nullptr;
    RunningMain running;
    // A reference into running, so it must be declared after it. Resetting it ends the application
    // that running holds, and a later startMain() puts the new one behind the same name.
    std::unique_ptr<Main> &main = running.main;
    // What the scripted storage says of addresses.
    QSet<QString> existing;
    // Addresses for which isPersistableUri answers true. The tests of a save without the picker
    // put their address both here and in existing.
    QSet<QString> persistable;
    // When true, editDocumentFromUri answers with an invalid QVariant instead of the address,
    // which the program has to take as a failed write.
    bool writesFail = false;
    QMap<QString, QString> stored; // documents the storage can read by address

    // Both files lie in the one temporary directory, so a second startMain() in the same test
    // finds what the first run wrote.
    MainPaths paths() const { return {dir.filePath("memoPositions.ini"), dir.filePath("viewState")}; }
    Main_mobile *editor() const { return running.editor(); }
    MyViewNavigator *tab(int index) const { return running.tab(index); }
    static void settle() { RunningMain::settle(); }
    void startMain() { running.start(paths()); }
    // Hands the application a finished read without asking the storage, so stored plays no part
    // here. The open-with tests take the other way, where the text comes from stored.
    void answerRead(const QString &address, const QString &text)
    {
        DocumentEvent event;
        event.type = DocumentEvent::READ;
        event.uri = address;
        event.content = text;
        main->onRead(event);
        settle();
    }
    void type(const QString &text)
    {
        // A press on the text area comes first, as a person's typing does.
        QTest::mouseClick(textAreaOf(editor())->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClicks(textAreaOf(editor()), text);
        settle();
    }

private slots:
    void init()
    {
        // The directory serves all tests of the class. A view state left by the test before would
        // bring its tabs back and upset every count that starts from one tab.
        QFile::remove(paths().settings);
        QFile::remove(paths().viewState);
        QFile::remove(paths().viewState + ".log");
        Device::setCurrent(Device{});
        ScriptedHalf::install("com.ump");
        ScriptedHalf::install(BuildSettings::tokenizerId);
        // The storage is disposed of before its half is installed, so that the first use in this
        // test opens the new half and not one kept from the last test.
        DocumentLegacy::dispose();
        saf = ScriptedHalf::install(DocumentLegacy::extensionId);
        // One object runs all the tests, so these members keep their contents from one test to the
        // next unless they are emptied here.
        existing.clear();
        persistable.clear();
        writesFail = false;
        stored.clear();
        startMain();
        // The storage is opened on first use; script it as soon as it exists.
        DocumentLegacy::exists("");
        (*saf)->answer = [this](const QString &function, const QVariantList &args) -> QVariant {
            // value(0) gives an invalid QVariant for an empty argument list, so a call without
            // arguments reads as an empty address instead of failing.
            const QString address = args.value(0).toString();
            if (function == "documentExist") return existing.contains(address);
            if (function == "isPersistableUri") return persistable.contains(address);
            if (function == "getMimeTypeFromUri") return QString();
            if (function == "editDocumentFromUri") return writesFail ? QVariant() : QVariant(address);
            if (function == "readDocumentFromUri") return stored.contains(address) ? QVariant(stored[address]) : QVariant();
            return {};
        };
        (*saf)->calls.clear();
    }
    void cleanup()
    {
        // The application is destroyed while its storage still exists; only then is the storage
        // disposed of.
        main.reset();
        DocumentLegacy::dispose();
    }

    // The tab made at the start counts as document 1, so the first New gives monFichier2.js at
    // index 1 and the second monFichier3.js at index 2. The second tab is also what brings up the
    // tab bar.
    void newDocumentsAreNumbered()
    {
        editor()->runMenuRow(MenuRows::New);
        settle();
        QCOMPARE(main->tabHost().count(), 2);
        QCOMPARE(tab(1)->record().fileName, QString("monFichier2.js"));
        QCOMPARE(main->tabHost().selectedIndex(), 1);
        QVERIFY(main->tabsState().tabBarShown() && main->tabHost().isTabBarVisible());
        QCOMPARE(dialogsOf(editor())->menuList->count(), 14);
        editor()->runMenuRow(MenuRows::New);
        settle();
        QCOMPARE(tab(2)->record().fileName, QString("monFichier3.js"));
    }

    // A first tab in which nothing was done is taken over by the document: the count stays 1 and
    // the tab bar stays hidden.
    void openingIntoTheUntouchedTab()
    {
        answerRead("file:///docs/first%20one.js", "a\r\nb");
        QCOMPARE(main->tabHost().count(), 1);
        // The label is the decoded last part of the address, so first%20one.js shows as "first
        // one.js", while the record keeps the address as it came.
        QCOMPARE(tab(0)->label(), QString("first one.js"));
        QCOMPARE(tab(0)->record().address, QString("file:///docs/first%20one.js"));
        // The text area holds a line break as a single \r: the four characters of "a\r\nb" become
        // three.
        QCOMPARE(textAreaOf(editor())->text(), QString("a\rb"));
        // The browsers start in the document's folder.
        QCOMPARE(main->settings().text("dir"), QString("/docs"));
        // Taking a document ends the untouched state, although nobody typed.
        QVERIFY(!main->tabsState().firstTabUntouched());
        QVERIFY(!main->tabHost().isTabBarVisible());
    }

    // The counterpart of the test above: one typed letter is enough to keep the first tab from
    // being taken over.
    void openingAfterTypingMakesANewTab()
    {
        type("x");
        QVERIFY(!main->tabsState().firstTabUntouched());
        answerRead("file:///docs/b.js", "second");
        QCOMPARE(main->tabHost().count(), 2);
        QCOMPARE(main->tabHost().selectedIndex(), 1);
        QCOMPARE(tab(1)->record().fileName, QString("b.js"));
        QCOMPARE(tab(0)->record().address, QString()); // the first tab keeps its own record
        QCOMPARE(textAreaOf(editor())->text(), QString("second"));
        QVERIFY(main->tabHost().isTabBarVisible());
    }

    // The same address is read three times: the first read makes tab 1, the second brings the same
    // text and the third a different one. Only the third may ask the user.
    void openingAnOpenDocumentRunsTheReopenCheck()
    {
        type("x");
        answerRead("file:///docs/c.js", "line\r\nend");
        // Only the mark is changed, not the text, so it can turn back to saved only because the
        // next read finds the text equal.
        tab(1)->changeRecord([](DocumentRecord &record) { record.mark.isSaved = false; });
        // With the first tab in front, the next read also has to show that it selects the tab that
        // already holds the address.
        main->tabHost().setSelectedIndex(0);
        settle();
        answerRead("file:///docs/c.js", "line\r\nend"); // unchanged: simply marked saved
        QCOMPARE(main->tabHost().selectedIndex(), 1);
        QVERIFY(tab(1)->record().mark.isSaved);
        QVERIFY(!dialogsOf(editor())->dialog(Dialog::ReopenPrompt)->isOpen());

        // This differs from the text in the tab, so the prompt opens, and the new text is taken
        // over only after Yes.
        answerRead("file:///docs/c.js", "changed on disk");
        QVERIFY(dialogsOf(editor())->dialog(Dialog::ReopenPrompt)->isOpen());
        QTest::mouseClick(dialogsOf(editor())->reopenYes, Qt::LeftButton);
        settle();
        QCOMPARE(textAreaOf(editor())->text(), QString("changed on disk"));
        QVERIFY(tab(1)->record().mark.isSaved);
        // The saved mark remembers the place in the undo history where text and file agree, so
        // after the reload it must be the history's current position. The mark keeps it as a
        // double, hence the conversion.
        QCOMPARE(tab(1)->record().mark.position, double(partOf<EditorHistory>(editor())->steps().position()));
        // The reload can itself be undone, so the text it replaced isn't lost.
        QVERIFY(barOf(editor())->undoButton->isEnabled());
        QVERIFY(!dialogsOf(editor())->dialog(Dialog::ReopenPrompt)->isOpen());
    }

    // A tab without an address goes to the picker, while one whose address exists and is
    // persistable is written directly. The list of recorded calls tells the two ways apart.
    void saveGoesThroughThePickerOrWritesAtOnce()
    {
        editor()->runMenuRow(MenuRows::Save);
        // The address isn't in existing, so documentExist answers false and createDocument
        // follows, with the tab's file name as its first argument. The script gives createDocument
        // no result, so the tab stays as it was and the read below lands in it.
        QCOMPARE((*saf)->functions(), (QStringList{"documentExist", "createDocument"}));
        QCOMPARE((*saf)->calls[1].args.value(0).toString(), QString("monFichier1.js"));

        answerRead("file:///docs/d.js", "text");
        existing << "file:///docs/d.js";
        persistable << "file:///docs/d.js";
        type("more");
        QVERIFY(!tab(0)->record().mark.isSaved);
        (*saf)->calls.clear();
        editor()->runMenuRow(MenuRows::Save);
        // A tab that knows nothing of its file's state is written without asking.
        QCOMPARE((*saf)->functions(), (QStringList{"documentExist", "isPersistableUri", "editDocumentFromUri", "documentStamp"}));
        // calls[2] is editDocumentFromUri: argument 0 is the address and argument 1 the text to
        // write.
        QCOMPARE((*saf)->calls[2].args.value(1).toString(), textAreaOf(editor())->text());
        QVERIFY(tab(0)->record().mark.isSaved);
    }

    // Set up like the direct write above, except that the storage refuses it. The tab must stay
    // unsaved, because a saved tab is closed without a question and its text would be gone.
    void aFailedWriteIsNotASave()
    {
        answerRead("file:///docs/e.js", "text");
        existing << "file:///docs/e.js";
        persistable << "file:///docs/e.js";
        type("more");
        writesFail = true;
        editor()->runMenuRow(MenuRows::Save);
        QVERIFY(!tab(0)->record().mark.isSaved);
        QVERIFY(dialogsOf(editor())->dialog(Dialog::Message)->isOpen());
    }

    // Of three tabs the middle one is closed, so monFichier3.js moves from index 2 to 1 and is
    // selected. Closing that one too leaves the first tab alone and hides the bar.
    void closingSavedTabsSelectsANeighbour()
    {
        editor()->runMenuRow(MenuRows::New);
        editor()->runMenuRow(MenuRows::New);
        settle();
        main->tabHost().setSelectedIndex(1);
        settle();
        // Counts the pop-ups of all three tabs. Each tab brings the same number, so two thirds
        // must be left after one close: 30 would become 20.
        const auto dialogsOfThreeTabs = main->tabHost().findChildren<PopUp *>().size();
        editor()->runMenuRow(MenuRows::Close);
        settle();
        // Carries out deletions put off with deleteLater(); otherwise the closed tab's pop-ups
        // could still be found by the count below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(main->tabHost().count(), 2);
        // A closed tab's dialogs go with it.
        QCOMPARE(main->tabHost().findChildren<PopUp *>().size(), dialogsOfThreeTabs * 2 / 3);
        QCOMPARE(tab(1)->record().fileName, QString("monFichier3.js"));
        QCOMPARE(main->tabHost().selectedIndex(), 1);
        editor()->runMenuRow(MenuRows::Close);
        settle();
        QCOMPARE(main->tabHost().count(), 1);
        QVERIFY(!main->tabsState().tabBarShown());
        // The measured height is kept while the bar is hidden; only the height of the widget
        // itself drops to 0.
        QCOMPARE(main->tabHost().measuredTabBarHeight() > 0, true);
        QCOMPARE(main->tabHost().tabBar()->height(), 0);
    }

    // This is the only tab, so the test also shows that Cancel keeps the program from ending.
    void closingAnUnsavedTabAsksFirst()
    {
        type("unsaved");
        editor()->runMenuRow(MenuRows::Close);
        PopUp *prompt = dialogsOf(editor())->dialog(Dialog::ClosePrompt);
        QVERIFY(prompt->isOpen());
        QCOMPARE(dialogsOf(editor())->closeText->text(), EditorStrings::load().saveBeforeQuitting);
        // Keyboards reach the prompt at once.
        QCOMPARE(QApplication::focusWidget(), dialogsOf(editor())->closeYes);
        QTest::mouseClick(dialogsOf(editor())->closeCancel, Qt::LeftButton);
        QVERIFY(!prompt->isOpen());
        QCOMPARE(main->tabHost().count(), 1);
        QVERIFY(!main->leaving().leavingForGood());
    }

    // Only the middle one of three tabs is unsaved. The walk closes index 2 without asking, stops
    // at index 1 for an answer, and after No goes on to index 0, whose close ends the program.
    void closeAllWalksFromTheLast()
    {
        editor()->runMenuRow(MenuRows::New);
        editor()->runMenuRow(MenuRows::New);
        settle();
        tab(1)->changeRecord([](DocumentRecord &record) { record.mark.isSaved = false; });
        editor()->runMenuRow(MenuRows::CloseAllOrPrivacy);
        settle();
        // The last tab was saved and went; the middle one asks.
        QCOMPARE(main->tabHost().count(), 2);
        QCOMPARE(main->tabHost().selectedIndex(), 1);
        QVERIFY(dialogsOf(editor())->dialog(Dialog::ClosePrompt)->isOpen());
        QTest::mouseClick(dialogsOf(editor())->closeNo, Qt::LeftButton);
        settle();
        // No closed it; the first tab was saved, so the program ends with the saved tabs cleared.
        QVERIFY(main->leaving().leavingForGood());
        // With the file gone, the next start has no tabs to bring back.
        QVERIFY(!QFile::exists(paths().viewState));
    }

    // Cancel has to end the whole walk and not just this one close, or the flag would still be set
    // for later commands.
    void closeAllStopsOnCancel()
    {
        editor()->runMenuRow(MenuRows::New);
        settle();
        tab(1)->changeRecord([](DocumentRecord &record) { record.mark.isSaved = false; });
        editor()->runMenuRow(MenuRows::CloseAllOrPrivacy);
        settle();
        QTest::mouseClick(dialogsOf(editor())->closeCancel, Qt::LeftButton);
        settle();
        QCOMPARE(main->tabHost().count(), 2);
        QVERIFY(!main->tabsState().closingAll());
    }

    // A close-all goes on after No and after a Yes written at once; any other answer ends it,
    // and a tab made afterwards stays without the prompt coming back.
    void closeAllGoesOnOnlyAfterNoOrASaveWrittenAtOnce_data()
    {
        QTest::addColumn<QString>("answer");
        // The value expected of closingAll() once the answer has been handled.
        QTest::addColumn<bool>("goesOn");
        QTest::newRow("no") << "no" << true;
        QTest::newRow("yes, written at once") << "yes now" << true;
        QTest::newRow("cancel") << "cancel" << false;
        QTest::newRow("press outside") << "outside" << false;
        QTest::newRow("back key") << "back" << false;
        QTest::newRow("yes, through the picker") << "yes picker" << false;
        QTest::newRow("yes, but the write failed") << "yes failed" << false;
        QTest::newRow("an open-with request") << "open with" << false;
    }
    // Both added tabs are unsaved, so a walk that goes on past index 2 stops again at index 1,
    // where the test can still see it running.
    void closeAllGoesOnOnlyAfterNoOrASaveWrittenAtOnce()
    {
        QFETCH(QString, answer);
        QFETCH(bool, goesOn);
        editor()->runMenuRow(MenuRows::New);
        editor()->runMenuRow(MenuRows::New);
        settle();
        tab(1)->changeRecord([](DocumentRecord &record) { record.mark.isSaved = false; });
        tab(2)->changeRecord([](DocumentRecord &record) { record.mark.isSaved = false; });
        // A Yes is written at once only if the tab has an address that exists and is persistable.
        // The "yes picker" row keeps its tab without one, so its save goes to createDocument and
        // nothing has been written when the click returns.
        if (answer.startsWith("yes") && answer != "yes picker") {
            tab(2)->changeRecord([](DocumentRecord &record) { record.address = "file:///d/third.js"; });
            existing << tab(2)->record().address;
            persistable << tab(2)->record().address;
            writesFail = answer == "yes failed";
        }
        editor()->runMenuRow(MenuRows::CloseAllOrPrivacy);
        settle();
        PopUp *prompt = dialogsOf(editor())->dialog(Dialog::ClosePrompt);
        QVERIFY(prompt->isOpen());
        if (answer == "no") QTest::mouseClick(dialogsOf(editor())->closeNo, Qt::LeftButton);
        else if (answer.startsWith("yes")) QTest::mouseClick(dialogsOf(editor())->closeYes, Qt::LeftButton);
        else if (answer == "cancel") QTest::mouseClick(dialogsOf(editor())->closeCancel, Qt::LeftButton);
        else if (answer == "back") QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else if (answer == "outside") {
            // More than one shade can bear this name, so only the visible one is pressed, near its
            // corner and outside the dialog.
            for (QWidget *shade : main->tabHost().findChildren<QWidget *>("myAlertFermShade"))
                if (shade->isVisible()) QTest::mouseClick(shade, Qt::LeftButton, {}, QPoint(2, 2));
        } else if (answer == "open with") {
            // The document must be readable, because a request that can't be read adds no tab.
            stored["file:///w/handed.js"] = "handed";
            main->openChemSAFCL({"file:///w/handed.js"});
        }
        settle();
        QCOMPARE(main->tabsState().closingAll(), goesOn);
        if (goesOn) {
            // The last tab went; the middle one asks now.
            QCOMPARE(main->tabHost().count(), 2);
            QVERIFY(dialogsOf(editor())->dialog(Dialog::ClosePrompt)->isOpen());
            return;
        }
        const int tabs = main->tabHost().count();
        // None of the three tabs was closed; the open-with request adds the fourth.
        QCOMPARE(tabs, answer == "open with" ? 4 : 3);
        // If the walk were still under way, the prompt would show up again after this command.
        editor()->runMenuRow(MenuRows::New);
        settle();
        QCOMPARE(main->tabHost().count(), tabs + 1);
        QVERIFY(!dialogsOf(editor())->dialog(Dialog::ClosePrompt)->isOpen());
    }

    // Requests handled one after the other before any new view is built (in the background,
    // views are built only when shown): each document gets a tab, each tab its own text.
    void aBurstOfOpenWithRequestsGivesEachTabItsText_data()
    {
        QTest::addColumn<bool>("inBackground");
        QTest::newRow("in front") << false;
        QTest::newRow("in the background") << true;
    }
    // The typing keeps the first tab out of play, so document i belongs at index i + 1: f0.js at 1
    // and f11.js at 12. There is no settle() inside the loop, which lets the requests pile up.
    void aBurstOfOpenWithRequestsGivesEachTabItsText()
    {
        QFETCH(bool, inBackground);
        type("typed");
        if (inBackground) main->lifecycle().setActive(false);
        const int burst = 12;
        for (int i = 0; i < burst; ++i) {
            const QString address = QString("file:///w/f%1.js").arg(i);
            stored[address] = QString("text %1\r\n").arg(i);
            // The request goes through the lifecycle here, while the other open-with tests call
            // openChemSAFCL() directly.
            main->lifecycle().invoke({address});
        }
        settle();
        QCOMPARE(main->tabHost().count(), burst + 1);
        // Made active again before the tabs are selected, so that their views are built and their
        // texts can be compared.
        main->lifecycle().setActive(true);
        for (int i = 0; i < burst; ++i) {
            main->tabHost().setSelectedIndex(i + 1);
            settle();
            QCOMPARE(tab(i + 1)->record().address, QString("file:///w/f%1.js").arg(i));
            QCOMPARE(textAreaOf(editor())->text(), QString("text %1\r").arg(i));
            // Filling a view with its document's text late must not count as an edit.
            QVERIFY(tab(i + 1)->record().mark.isSaved);
        }
    }

    // Ends the application with three typed tabs and the middle one selected, then starts it again
    // on the same files. Texts, names, selection, unsaved marks and undo history all have to
    // return.
    void tabsComeBackAfterTheBackground()
    {
        type("one");
        editor()->runMenuRow(MenuRows::New);
        settle();
        type("two");
        editor()->runMenuRow(MenuRows::New);
        settle();
        type("three");
        main->tabHost().setSelectedIndex(1);
        settle();
        main->lifecycle().setActive(false);
        // Written on the journal's thread.
        QTRY_VERIFY(QFile::exists(paths().viewState));
        // The first application is gone before the second starts, so the two never work on the
        // same files at once.
        main.reset();

        startMain();
        QCOMPARE(main->tabHost().count(), 3);
        QCOMPARE(main->tabHost().selectedIndex(), 1);
        QCOMPARE(textAreaOf(editor())->text(), QString("two"));
        QCOMPARE(tab(2)->record().fileName, QString("monFichier3.js"));
        QVERIFY(!tab(1)->record().mark.isSaved);
        QVERIFY(main->tabsState().tabBarShown());
        // The last number returns with the tabs; without it the next new document could repeat a
        // name already in use.
        QCOMPARE(main->tabsState().lastDocumentNumber(), 3u);
        QVERIFY(barOf(editor())->undoButton->isEnabled());
        // The history came back with the text: one undo takes away the whole word "two" and leaves
        // the tab empty.
        QTest::mouseClick(barOf(editor())->undoButton, Qt::LeftButton);
        settle();
        QCOMPARE(textAreaOf(editor())->text(), QString(""));
    }

    // Going to the background normally writes the tabs, but with only the untouched first tab
    // there is nothing to keep and no file is made.
    void nothingIsSavedBeforeTheUserDidAnything()
    {
        main->lifecycle().setActive(false);
        QVERIFY(!QFile::exists(paths().viewState));
    }

    // The tabs' journal may write the switch; it is no trip to the background, which alone
    // writes the settings.
    void switchingTabsIsNoTripToTheBackground()
    {
        editor()->runMenuRow(MenuRows::New);
        settle();
        main->tabHost().setSelectedIndex(0);
        settle();
        main->tabHost().setSelectedIndex(1);
        settle();
        // Tab 1 is selected by now, so a trip to the background would have left a value here. A
        // store of its own reads the settings from the file.
        QVERIFY(!SettingsStore(paths().settings).integer("selectedIndex"));
    }

    void aSelectedIndexOutOfRangeSelectsTheFirstTab_data()
    {
        QTest::addColumn<bool>("withTheTabs");
        QTest::newRow("kept with the saved tabs") << true;
        QTest::newRow("in the settings only, as an older run left it") << false;
    }
    // Two tabs allow only the indexes 0 and 1. The test writes 7 into the settings and, in one
    // row, 9 into the saved tabs, then expects the restart to choose 0 and still bring both tabs
    // back.
    void aSelectedIndexOutOfRangeSelectsTheFirstTab()
    {
        QFETCH(bool, withTheTabs);
        editor()->runMenuRow(MenuRows::New);
        settle();
        main->lifecycle().setActive(false);
        // Ends the journal's thread, so nothing else writes the files while they are changed
        // below.
        main.reset();
        SettingsStore store(paths().settings);
        store.setValue("selectedIndex", 7);
        store.flush();
        ViewStateStore saved(paths().viewState);
        QVERIFY(saved.load());
        // toMap() returns a copy, so the changed map has to be set as the property again before
        // saving. Without the key in it, the start has only the 7 from the settings to go by.
        QVariantMap tabs = saved.property("navigatorState").toMap();
        if (withTheTabs) tabs["selectedIndex"] = 9;
        else tabs.remove("selectedIndex");
        saved.setProperty("navigatorState", tabs);
        QVERIFY(saved.save());
        startMain();
        QCOMPARE(main->tabHost().count(), 2);
        QCOMPARE(main->tabHost().selectedIndex(), 0);
    }

    // The request carries just an address; the text is read through the storage from stored and
    // then lands in the untouched tab as a picked document does.
    void openWithIntoTheUntouchedTab()
    {
        stored["file:///w/handed.js"] = "a\r\nb";
        main->openChemSAFCL({"file:///w/handed.js"});
        settle();
        QCOMPARE(main->tabHost().count(), 1);
        QCOMPARE(tab(0)->label(), QString("handed.js"));
        QCOMPARE(textAreaOf(editor())->text(), QString("a\rb"));
        QVERIFY(!main->tabHost().isTabBarVisible());
    }

    void openWithAfterTypingOpensASecondTab()
    {
        type("typed");
        stored["file:///w/other.js"] = "x\r\ny\r\n";
        // Opened by hand in the first tab, so that the request arrives while a dialog is showing.
        editor()->openClosePrompt();
        main->openChemSAFCL({"file:///w/other.js"});
        settle();
        QCOMPARE(main->tabHost().count(), 2);
        QCOMPARE(main->tabHost().selectedIndex(), 1);
        QCOMPARE(tab(1)->record().fileName, QString("other.js"));
        QCOMPARE(textAreaOf(editor())->text(), QString("x\ry\r"));
        QVERIFY(main->tabHost().isTabBarVisible());
        // The dialog open when the request came was closed first.
        QVERIFY(!dialogsOf(tab(0)->activeView())->dialog(Dialog::ClosePrompt)->isOpen());
    }

    // The second request finds the address open in tab 1, so it selects that tab instead of adding
    // a third. The prompt opens because "v2" differs from the "v1" read before.
    void openWithOfAnOpenDocumentSelectsItsTab()
    {
        type("typed");
        stored["file:///w/same.js"] = "v1";
        main->openChemSAFCL({"file:///w/same.js"});
        settle();
        main->tabHost().setSelectedIndex(0);
        settle();
        stored["file:///w/same.js"] = "v2";
        main->openChemSAFCL({"file:///w/same.js"});
        settle();
        QCOMPARE(main->tabHost().count(), 2);
        QCOMPARE(main->tabHost().selectedIndex(), 1);
        QVERIFY(dialogsOf(editor())->dialog(Dialog::ReopenPrompt)->isOpen());
    }

    void openWithRequestsThatChangeNothing_data()
    {
        QTest::addColumn<QStringList>("request");
        QTest::addColumn<bool>("message");
        QTest::newRow("own scheme") << QStringList{"kordaneuri://"} << false;
        QTest::newRow("no argument") << QStringList{} << false;
        QTest::newRow("empty") << QStringList{""} << false;
        // Nothing was put in stored, so the read answers with an invalid QVariant. This is the one
        // row that expects a message.
        QTest::newRow("unreadable address: told, and then nothing") << QStringList{"file:///w/missing.js"} << true;
    }
    void openWithRequestsThatChangeNothing()
    {
        QFETCH(QStringList, request);
        // Created before the request, since a spy counts only signals sent after it was made.
        QSignalSpy requests(&main->lifecycle(), &ApplicationLifecycle::invokeRequested);
        main->openChemSAFCL(request);
        settle();
        // No return to the program's own scheme either.
        QCOMPARE(requests.count(), 0);
        QCOMPARE(main->tabHost().count(), 1);
        QCOMPARE(textAreaOf(editor())->text(), QString());
        QVERIFY(main->tabsState().firstTabUntouched());
        QTEST(dialogsOf(editor())->dialog(Dialog::Message)->isOpen(), "message");
    }
};

// The include that follows is needed because a class with Q_OBJECT is declared in this source
// file.
QTEST_MAIN(TestDocuments)
#include "tst_documents.moc"
