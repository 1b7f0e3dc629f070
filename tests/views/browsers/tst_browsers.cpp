/*
 * Walks the folder browsers in a real tab host over a small temporary home folder: tests tap rows,
 * press keys and choose menu rows, then look at the views, the files on disk, the stored folder
 * and the tab's record. init() builds the folder, the host and one editor tab afresh for each run
 * of a test. Entering a folder or refreshing brings a new view, so the helpers ask active() again
 * instead of keeping a pointer. Time moves only through OneShotTimer::advance(), and settle() runs
 * the events an action has queued, so checks come after it.
 */
#include "../frame/FakeHost.h"
#include "EditorLookup.h"
#include "TreeFixture.h"
#include "Unprivileged.h"
#include "platform/Metrics.h"
#include "platform/OneShotTimer.h"
#include "views/browsers/BrowserRows.h"
#include "views/browsers/FolderListView.h"
#include "views/browsers/FolderListViewSave.h"
#include "views/browsers/OpenBrowser.h"

#include <QAccessible>
#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QScreen>
#include <QTest>

// The browsers in a browser tab over a real tab host, on a temporary home folder.
class TestBrowsers : public QObject
{
    Q_OBJECT
    std::unique_ptr<FakeHost> host;
    std::unique_ptr<TreeFixture> home;
    // Belongs to the host and is set again by init(), so it must not be used once cleanup() has
    // run.
    Main_mobile *editor = nullptr;
    // The slot for the storage half. It can still hold null, so a reader tests *storage before
    // using it.
    ScriptedHalf **storage = nullptr;

    // Handling one event can post another, so a single pass may stop halfway. Four passes let a
    // short chain of them run out.
    static void settle()
    {
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    }

    // Opens a browser from the editor tab, which holds text when one is given.
    template<class Browser>
    Browser *open(const QString &text = {})
    {
        // An empty argument leaves the editor's text alone, so open() without one passes on
        // whatever the tab holds.
        if (!text.isEmpty()) textAreaOf(editor)->setText(text);
        // The text is read back from the editor and not taken from the argument, so the browser
        // gets it as the text area holds it.
        openBrowser(*host, Browser::viewKind, textAreaOf(editor)->text().toString());
        settle();
        return active<Browser>();
    }

    // Returns null when no navigator is selected or when the view shown is of another type. The
    // default type takes both browsers; naming FolderListViewSave also tests that the save browser
    // is the one shown.
    template<class Browser = FolderBrowser>
    Browser *active() const
    {
        ViewNavigator *navigator = host->tabs.selectedNavigator();
        return navigator ? qobject_cast<Browser *>(navigator->activeView()) : nullptr;
    }

    // Compares names exactly, case included, and gives -1 for a name that is not listed.
    static int rowOf(const FolderBrowser *view, const QString &name)
    {
        for (int i = 0; i < view->listedRows.size(); ++i)
            if (view->listedRows[i].name == name) return i;
        return -1;
    }

    // Scrolls first, so that a row lying outside the visible part of the list can be pressed too.
    // Callers that press it check the renderer for null.
    static ItemRenderer *row(FolderBrowser *view, const QString &name)
    {
        const int index = rowOf(view, name);
        view->fileListing->scrollToIndex(index);
        return view->fileListing->rendererFor(index);
    }

    // The check returns from tap() only: when the row is missing the failure is recorded, but the
    // calling test runs on.
    void tap(const QString &name)
    {
        ItemRenderer *renderer = row(active(), name);
        QVERIFY2(renderer, qPrintable(name));
        QTest::mouseClick(renderer, Qt::LeftButton, {}, QPoint(10, 10));
        settle();
    }

    // The button stays down while the timer moves on 1000 ms, so the hold fires before the
    // release, as it does under a finger.
    void longPress(const QString &name)
    {
        ItemRenderer *renderer = row(active(), name);
        QVERIFY2(renderer, qPrintable(name));
        QTest::mousePress(renderer, Qt::LeftButton, {}, QPoint(10, 10));
        OneShotTimer::advance(1000);
        QTest::mouseRelease(renderer, Qt::LeftButton, {}, QPoint(10, 10));
        settle();
    }

    // Goes straight to the view's handleKey() and so does not depend on the focus. A browser must
    // be the active view.
    bool key(int code)
    {
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
        // Kept before settle(), because the key may close the very view that answered.
        const bool consumed = active()->handleKey(&event);
        settle();
        return consumed;
    }

    // Read from the view's rows, not from the renderers, so entries scrolled out of sight are
    // included.
    QStringList listed() const
    {
        QStringList names;
        for (const ListingRow &row : active()->listedRows) names << row.name;
        return names;
    }

    // Chooses a row of the menu pop-up, as a tap does.
    void chooseMenuRow(int index)
    {
        FolderBrowser *view = active();
        view->openMenu();
        // The renderers are asked for only after the events that opening the menu has queued.
        settle();
        ItemRenderer *renderer = view->menuList->rendererFor(index);
        QVERIFY(renderer);
        QTest::mouseClick(renderer, Qt::LeftButton, {}, QPoint(10, 10));
        settle();
    }

    // Expects the long-press menu to be open already, whereas chooseMenuRow() opens its own menu.
    void chooseLongPressRow(int index)
    {
        auto *view = active<FolderListViewSave>();
        ItemRenderer *renderer = view->longPressList->rendererFor(index);
        QVERIFY(renderer);
        QTest::mouseClick(renderer, Qt::LeftButton, {}, QPoint(10, 10));
        settle();
    }

    // In the order of the children. The tests rely on the confirming button being first and Cancel
    // last.
    static QList<QPushButton *> buttonsOf(PopUp *dialog) { return dialog->findChildren<QPushButton *>(); }
    void confirm(PopUp *dialog)
    {
        // click() also works on a button that is not shown, so without this check a dialog that
        // never opened would seem confirmed.
        QVERIFY(dialog->isOpen());
        buttonsOf(dialog).first()->click();
        settle();
    }
    static QString messageOf(PopUp *dialog) { return dialog->findChild<QLabel *>("dialogText")->text(); }

private slots:
    void initTestCase()
    {
        storage = ScriptedHalf::install("com.nativeExtensions.saf");
        // The factory captures this and reads host when a view is made, so one registration serves
        // the new host that init() builds for the next test.
        ViewNavigator::registerViewKind(FolderListView::viewKind, [this] { return new FolderListView(*host); });
        ViewNavigator::registerViewKind(FolderListViewSave::viewKind, [this] { return new FolderListViewSave(*host); });
    }

    void init()
    {
        // A test that turns the device leaves its orientation behind, and this puts the default
        // back.
        Device::setCurrent(Device{});
        installTranslator("en");
        // From here timers stand still until a test calls advance(), so a hold does not depend on
        // the speed of the machine.
        OneShotTimer::setDriven(true);
        // A trailing slash makes a folder, and "name=text" a file with that text. The names mix
        // cases and include a dot file to try the sorting.
        home = std::make_unique<TreeFixture>(QStringList{"A/", "A/B/", "A/B/deep.js=deep", "b.js=b", "C.js=c", ".dot=d"});
        // Set before the host and its views exist, so that they find this folder as the home
        // folder.
        qputenv("HOME", home->path().toUtf8());
        host = std::make_unique<FakeHost>();
        host->tabs.show();
        // This name is also what the save browser proposes until another is typed or tapped.
        editor = host->addEditorTab("monFichier1.js");
    }
    void cleanup()
    {
        // The host goes first, so its views are gone before the folder they list.
        host.reset();
        home.reset();
    }

    void longPressOnTheEditorMenuOpensABrowser_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("kind");
        QTest::newRow("Open") << int(MenuRows::Open) << FolderListView::viewKind;
        QTest::newRow("Save as...") << int(MenuRows::SaveAs) << FolderListViewSave::viewKind;
    }
    void longPressOnTheEditorMenuOpensABrowser()
    {
        QFETCH(int, row);
        textAreaOf(editor)->setText("typed");
        partOf<DialogPlacer>(editor)->openMenu();
        settle();
        QListWidget *list = dialogsOf(editor)->menuList;
        // Measured while the menu is open and laid out; the press and the release both use this
        // point.
        const QPoint at = list->visualItemRect(list->item(row)).center();
        // Counts as 0 while the slot is null. The difference matters, not the total, since the
        // half is installed once for the whole run.
        const size_t callsBefore = *storage ? (*storage)->calls.size() : 0;
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
        // The hold is 1500 ms exactly: at 1499 there is still one tab, and one more millisecond
        // opens the browser with the button still down.
        OneShotTimer::advance(1499);
        QCOMPARE(host->tabs.count(), 1);
        OneShotTimer::advance(1);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
        settle();
        QCOMPARE(host->tabs.count(), 2);
        QTEST(QString(active()->kind()), "kind");
        QVERIFY(!dialogsOf(editor)->menu()->isOpen());
        // The row's own command (the document picker) did not run as well.
        QCOMPARE(*storage ? (*storage)->calls.size() : 0, callsBefore);
        // The index of the editor tab, to which the browser belongs.
        QCOMPARE(host->browsersState().openedFromIndex(), 0);
        QCOMPARE(host->browsersState().depth(), 1u);
        // Only Save as carries the editor's text to the browser.
        if (row == MenuRows::SaveAs) QCOMPARE(host->tabsState().takeStartText(), QString("typed"));
        // A short press is an ordinary tap again.
        QVERIFY(key(Qt::Key_Escape));
        // Back on the only browser view closes its tab, which leaves the editor.
        QCOMPARE(host->tabs.count(), 1);
    }

    void desktopShortcutsOpenTheBrowsers_data()
    {
        QTest::addColumn<int>("letter");
        QTest::addColumn<QString>("kind");
        QTest::newRow("Ctrl+Shift+O") << int(Qt::Key_O) << FolderListView::viewKind;
        QTest::newRow("Ctrl+Shift+S") << int(Qt::Key_S) << FolderListViewSave::viewKind;
    }
    void desktopShortcutsOpenTheBrowsers()
    {
        QFETCH(int, letter);
        QKeyEvent press(QEvent::KeyPress, letter, Qt::ControlModifier | Qt::ShiftModifier);
        // The shortcut goes to the editor tab, which has no menu open here.
        QVERIFY(editor->handleKey(&press));
        settle();
        QTEST(QString(active()->kind()), "kind");
        // One browser at a time: the one there is shown again.
        host->tabs.setSelectedIndex(0);
        // Asks for the Open browser in both rows. After Ctrl+Shift+S the one there is of the other
        // kind, and still no third tab is added.
        openBrowser(*host, FolderListView::viewKind);
        QCOMPARE(host->tabs.count(), 2);
        QCOMPARE(host->tabs.selectedIndex(), 1);
        QCOMPARE(host->browsersState().openedFromIndex(), 0);
    }

    void everyControlIsNamedInTheLanguageOfTheDevice_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("upName");
        QTest::addColumn<QString>("pasteRow");
        QTest::newRow("English") << "en" << "Parent folder" << "Paste";
        QTest::newRow("French") << "fr" << "Dossier parent" << "Coller";
    }
    void everyControlIsNamedInTheLanguageOfTheDevice()
    {
        QFETCH(QString, language);
        // Comes before open(), so the view is built with the translator already in place.
        installTranslator(language);
        auto *view = open<FolderListViewSave>();
        view->openMenu();
        settle();
        QTEST(view->upButton->accessibleName(), "upName");
        QTEST(view->menuList->rendererFor(FolderListViewSave::Paste)->accessibleName(), "pasteRow");
        // The search starts at the navigator, which holds the action-bar buttons as well as the
        // view.
        QWidget *navigator = view->navigator();
        for (QWidget *control : navigator->findChildren<QWidget *>()) {
            // Buttons and fields of closed dialogs too; a dialog is named when it opens.
            const bool actable = qobject_cast<QAbstractButton *>(control) || qobject_cast<QLineEdit *>(control)
                                 || qobject_cast<ItemRenderer *>(control)
                                 || (qobject_cast<PopUp *>(control) && control->isVisibleTo(navigator));
            if (actable)
                QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->metaObject()->className()));
        }
        installTranslator("en");
    }

    // Each view left behind takes its dialogs, its menus and its action-bar buttons along: after
    // walking up and down with the menus open, one of each is alive and the menus work.
    void leftViewsTakeTheirPopUpsAndButtonsAlong_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("open") << FolderListView::viewKind;
        QTest::newRow("save as") << FolderListViewSave::viewKind;
    }
    void leftViewsTakeTheirPopUpsAndButtonsAlong()
    {
        QFETCH(QString, kind);
        // The kind comes from the data, so openBrowser() is called directly instead of the open()
        // template.
        openBrowser(*host, kind, "text");
        settle();
        QWidget *navigator = active()->navigator();
        const auto click = [](QWidget *widget) {
            QTest::mouseClick(widget, Qt::LeftButton);
            settle();
        };
        // A second round shows leftovers that pile up, not just one that is replaced.
        for (int round = 0; round < 2; ++round) {
            // Going up brings a view of the parent folder on top; the Escape below returns from it
            // to home.
            click(active()->upButton);
            click(active()->menuButton);
            QVERIFY(active()->menuPopUp->isOpen());
            // The comparison counts as 0 or 1: row 1 in the Open browser, and 1 + 3 = 4 in the
            // save browser, whose menu has three more rows above it.
            chooseMenuRow(1 + 3 * (kind == FolderListViewSave::viewKind)); // Refresh
            QVERIFY(key(Qt::Key_Escape)); // back down to the home folder
            QCOMPARE(active()->currentFolder, home->path());
            click(active()->menuButton);
            QVERIFY(active()->menuPopUp->isOpen());
            QVERIFY(key(Qt::Key_Escape));
            tap("A");
            // Null in the Open browser, which skips the part with the long-press menu.
            if (auto *saving = active<FolderListViewSave>()) {
                longPress("B");
                QVERIFY(saving->longPressMenu->isOpen());
                chooseLongPressRow(FolderListViewSave::Copy);
            }
            active()->openMenu();
            settle();
            QVERIFY(key(Qt::Key_Escape)); // the menu
            QVERIFY(key(Qt::Key_Escape)); // back to the home folder
        }
        // processEvents(), and with it settle(), leaves objects waiting from deleteLater() alive
        // here. They are deleted now, before the counting.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(navigator->findChildren<PopUp *>("myAlert").size(), 1);
        QCOMPARE(navigator->findChildren<PopUp *>("alertError").size(), 1);
        // Counted by the accessible name, which is English because init() installed that language.
        int upButtons = 0;
        for (QToolButton *button : navigator->findChildren<QToolButton *>())
            upButtons += button->accessibleName() == QLatin1String("Parent folder");
        // One button, that of the view shown. A higher count would mean a view left behind kept
        // its button in the bar.
        QCOMPARE(upButtons, 1);
        // What is left is the shown view's own, and its menu lists its rows.
        QCOMPARE(navigator->findChild<PopUp *>("myAlert"), active()->menuPopUp);
        active()->openMenu();
        settle();
        QCOMPARE(static_cast<LabelItemRenderer *>(active()->menuList->rendererFor(0))->label(),
                 QString("Return to the text editor"));
    }

    // Leaving a row with the button held ends the press: no long press fires.
    void slidingOffARowIsNoLongPress()
    {
        auto *view = open<FolderListViewSave>();
        ItemRenderer *renderer = row(view, "b.js");
        QTest::mousePress(renderer, Qt::LeftButton, {}, QPoint(10, 10));
        // Half of the 1000 ms that longPress() uses. With the 600 below the button is held for
        // 1100 in all, so only leaving the row can stop the menu.
        OneShotTimer::advance(500);
        // Thirty pixels below the row's lower edge, so the pointer is outside it with the button
        // still down.
        QTest::mouseMove(renderer, QPoint(10, renderer->height() + 30));
        OneShotTimer::advance(600);
        QTest::mouseRelease(renderer, Qt::LeftButton, {}, QPoint(10, renderer->height() + 30));
        settle();
        QVERIFY(!view->longPressMenu->isOpen());
        // A tap on b.js would have put its name here, so the press did not count as a tap either.
        QCOMPARE(view->fileNameField->text(), QString("monFichier1.js"));
        QCOMPARE(active(), view);
    }

    // A folder whose entries cannot be read says so where the entries would be.
    void unreadableFolderSaysSo_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("notice");
        QTest::newRow("English") << "en" << "This folder cannot be read.";
        QTest::newRow("French") << "fr" << "Ce dossier ne peut pas être lu.";
    }
    void unreadableFolderSaysSo()
    {
        QFETCH(QString, language);
        installTranslator(language);
        home->add({"locked/secret.js"});
        // Without this bit another user could not pass through the home folder, and locked would
        // fail for the wrong reason.
        QFile::setPermissions(home->path(), QFile::permissions(home->path()) | QFileDevice::ExeOther);
        // Writing alone is left: the folder exists and is listed in its parent, but its entries
        // cannot be read.
        QFile::setPermissions(home->path("locked"), QFileDevice::WriteOwner);
        auto *view = open<FolderListView>();
        QVERIFY(!view->unreadableNotice->isVisibleTo(view));
        {
            // The superuser reads folders whatever their permissions say, so the tap runs without
            // those rights. They come back at the end of the block.
            Unprivileged user;
            tap("locked");
        }
        // Given back before the checks: a failing one returns at once, and the temporary folder
        // must still be removable in cleanup().
        QFile::setPermissions(home->path("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        FolderBrowser *locked = active();
        // The folder is entered even though it cannot be read, so the notice stands in a view of
        // its own and Back leaves it.
        QCOMPARE(locked->currentFolder, home->path("locked"));
        QVERIFY(locked->listedRows.isEmpty());
        QVERIFY(locked->unreadableNotice->isVisibleTo(locked));
        QTEST(locked->unreadableNotice->text(), "notice");
        QTEST(locked->unreadableNotice->accessibleName(), "notice");
        // Up again, the folder above lists as before.
        QVERIFY(key(Qt::Key_Escape));
        QVERIFY(!active()->unreadableNotice->isVisibleTo(active()));
        installTranslator("en");
    }

    // The listing's rows reach a screen reader top first, as they are shown.
    void rowsReachScreenReadersInTheirOrder()
    {
        FolderListView *view = open<FolderListView>();
        // Asks the viewport, whose accessible children are the rows, and skips below those marked
        // invisible.
        QAccessibleInterface *rows = QAccessible::queryAccessibleInterface(view->fileListing->viewport());
        QStringList read;
        for (int i = 0; i < rows->childCount(); ++i)
            if (!rows->child(i)->state().invisible) read << rows->child(i)->text(QAccessible::Name);
        QCOMPARE(read, (QStringList{"A", ".dot", "b.js", "C.js"}));
    }

    void listsTheHomeFolderSorted()
    {
        FolderListView *view = open<FolderListView>();
        QVERIFY(view);
        QCOMPARE(host->tabs.count(), 2);
        QCOMPARE(host->browsersState().depth(), 1u);
        // Folders first, then files without regard to case. By character code C.js (67) would come
        // before b.js (98).
        QCOMPARE(listed(), (QStringList{"A", ".dot", "b.js", "C.js"}));
        QCOMPARE(view->currentFolderLabel->text(), QDir::toNativeSeparators(home->path()));
        QVERIFY(view->actionContent().contains(view->upButton));
        QCOMPARE(row(view, "A")->accessibleName(), QString("A"));
    }

    void upButtonHiddenAtTheFirstRoot()
    {
        // The stored "dir" is the folder a browser starts in.
        host->store.setValue("dir", "/");
        FolderBrowser *view = open<FolderListView>();
        QCOMPARE(view->nativePath, QString("/"));
        QVERIFY(!view->actionContent().contains(view->upButton));
        // This folder is on the machine itself, not in the fixture: the test needs a /tmp below
        // the root.
        tap(QStringLiteral("tmp"));
        QVERIFY(active()->actionContent().contains(active()->upButton));
        active()->up();
        settle();
        QCOMPARE(active()->nativePath, QString("/"));
        // Up adds a view and does not go back: /, then /tmp, then / again make three.
        QCOMPARE(host->browsersState().depth(), 3u);
    }

    void backKeyCountAfterWalkingAndRootFolder()
    {
        open<FolderListView>();
        tap("A");
        tap("B");
        QCOMPARE(active()->nativePath, home->path("A/B"));
        chooseMenuRow(2); // Root folder
        // Choosing Root folder also writes the home folder to the store, so the next browser
        // starts there.
        QCOMPARE(host->store.text("dir"), QDir::toNativeSeparators(home->path()));
        QCOMPARE(active()->currentFolder, home->path());
        // Home, A, A/B and home again: the jump to the root folder is one more step for Back and
        // does not empty the history.
        QCOMPARE(host->browsersState().depth(), 4u);
        // With the menu open, Back closes it alone.
        active()->openMenu();
        QVERIFY(key(Qt::Key_Escape));
        QVERIFY(!active()->menuPopUp->isOpen());
        QCOMPARE(host->browsersState().depth(), 4u);
        // The three views under the one shown, newest first: the way back follows the history, not
        // the folder tree.
        const QStringList shown{home->path("A/B"), home->path("A"), home->path()};
        for (const QString &folder : shown) {
            QVERIFY(key(Qt::Key_Escape));
            QCOMPARE(active()->currentFolder, folder);
        }
        // The fourth Back finds no earlier view and closes the browser's tab.
        QVERIFY(key(Qt::Key_Escape));
        QCOMPARE(host->tabs.count(), 1);
        QCOMPARE(host->activeEditor(), editor);
    }

    void refreshKeepsTheCount()
    {
        open<FolderListView>();
        tap("A");
        // Added after A was listed, so it can only appear if Refresh reads the folder again.
        home->add({"A/new.js"});
        chooseMenuRow(1);
        QCOMPARE(listed(), (QStringList{"B", "new.js"}));
        // Home and A: the refreshed view takes the place of the old one, so Back needs no extra
        // press.
        QCOMPARE(host->browsersState().depth(), 2u);
    }

    void missingFolderListsHomeUnderItsOwnPath()
    {
        host->store.setValue("dir", home->path("gone"));
        FolderBrowser *view = open<FolderListView>();
        // The view keeps the missing path as its own while the rows below come from the home
        // folder.
        QCOMPARE(view->nativePath, home->path("gone"));
        QCOMPARE(listed(), (QStringList{"A", ".dot", "b.js", "C.js"}));
    }

    void openIntoTheUntouchedFirstTab()
    {
        open<FolderListView>();
        tap("b.js");
        // The browser's tab is closed and no new one was made: the file went into the editor tab,
        // which was still untouched.
        QCOMPARE(host->tabs.count(), 1);
        QCOMPARE(textAreaOf(editor)->text(), QString("b"));
        QCOMPARE(editor->documentTab()->label(), QString("b.js"));
        QVERIFY(!host->tabsState().firstTabUntouched());
        // Opening a file stores its folder as the place where the next browser starts.
        QCOMPARE(host->store.text("dir"), QDir::toNativeSeparators(home->path()));
    }

    void openIntoANewTab()
    {
        // With the first tab marked as touched, the file may not replace its text and needs a tab
        // of its own.
        host->tabsState().markTouched();
        open<FolderListView>();
        tap("A");
        tap("B");
        tap("deep.js");
        // The editor and the new document; the browser's own tab has gone, together with the three
        // folder views in it.
        QCOMPARE(host->tabs.count(), 2);
        auto *opened = host->activeEditor();
        QVERIFY(opened && opened != editor);
        QCOMPARE(textAreaOf(opened)->text(), QString("deep"));
        QCOMPARE(opened->documentTab()->record().fileName, QString("deep.js"));
        // QDir brings the folder into one form, so a trailing separator in the record makes no
        // difference.
        QCOMPARE(QDir(*opened->documentTab()->record().folder).absolutePath(), home->path("A/B"));
        QVERIFY(host->tabsState().tabBarShown());
    }

    void openTheFileATabHoldsAlready()
    {
        host->tabsState().markTouched();
        // Makes the tab the holder of C.js in the home folder, marked as unsaved although its text
        // will equal the file.
        editor->documentTab()->changeRecord([this](DocumentRecord &record) {
            record.folder = home->path();
            record.fileName = "C.js";
            record.mark.isSaved = false;
        });
        textAreaOf(editor)->setText("c");
        open<FolderListView>();
        tap("C.js");
        // The file is recognised by folder and name, so its tab is shown and no second one is
        // made.
        QCOMPARE(host->tabs.count(), 1);
        QCOMPARE(host->activeEditor(), editor);
        // The reopen check found the same text: the tab counts as saved, no prompt.
        QVERIFY(editor->documentTab()->record().mark.isSaved);
        QVERIFY(!dialogsOf(editor)->dialog(Dialog::ReopenPrompt)->isOpen());
    }

    void fileGoneSinceTheListingEndsInTheErrorDialog()
    {
        auto *view = open<FolderListView>();
        // Removed behind the view's back: the row is still listed and can be tapped.
        QFile::remove(home->path("b.js"));
        tap("b.js");
        // The browser stays open so that another file can be chosen.
        QCOMPARE(host->tabs.count(), 2);
        QVERIFY(view->errorPopUp->isOpen());
        QVERIFY(!view->errorText->text().isEmpty());
        // The first Back closes the dialog alone, and the tab count below is unchanged.
        QVERIFY(key(Qt::Key_Escape));
        QVERIFY(!view->errorPopUp->isOpen());
        QCOMPARE(host->tabs.count(), 2);
    }

    void folderGoneSinceTheListingEndsInTheErrorDialog_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("open") << FolderListView::viewKind;
        QTest::newRow("save as") << FolderListViewSave::viewKind;
    }
    void folderGoneSinceTheListingEndsInTheErrorDialog()
    {
        QFETCH(QString, kind);
        openBrowser(*host, kind);
        settle();
        FolderBrowser *view = active();
        // The row for A stays in the listing, as nothing refreshes the view before the tap.
        QDir(home->path("A")).removeRecursively();
        tap("A");
        // The same view as before: the missing folder was not entered, and the depth stays at 1.
        QCOMPARE(active(), view);
        QVERIFY(view->errorPopUp->isOpen());
        QCOMPARE(messageOf(view->errorPopUp), QString("The directory no longer exists"));
        QCOMPARE(host->browsersState().depth(), 1u);
    }

    void saveWritesTheTextAndUpdatesTheRecord()
    {
        // The editor separates lines with \r. The file gets the record's line break instead, here
        // \n.
        textAreaOf(editor)->setText("one\rtwo");
        auto *view = open<FolderListViewSave>(textAreaOf(editor)->text().toString());
        QCOMPARE(view->fileNameField->text(), QString("monFichier1.js"));
        tap("A");
        // A has a view of its own with its own name field, so the pointer is fetched again after
        // each step.
        view = active<FolderListViewSave>();
        view->fileNameField->setText("saved.js");
        tap("B");
        view = active<FolderListViewSave>();
        // The name typed in A has moved along to the view of B.
        QCOMPARE(view->fileNameField->text(), QString("saved.js"));
        // Return in the name field saves, with no button pressed.
        QTest::keyClick(view->fileNameField, Qt::Key_Return);
        settle();
        QFile written(home->path("A/B/saved.js"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("one\ntwo"));
        QCOMPARE(host->tabs.count(), 1);
        MyViewNavigator *record = editor->documentTab();
        QCOMPARE(record->record().fileName, QString("saved.js"));
        QCOMPARE(record->label(), QString("saved.js"));
        QCOMPARE(QDir(*record->record().folder).absolutePath(), home->path("A/B"));
        QVERIFY(record->record().mark.isSaved);
        // Saving, like opening, stores the folder for the next browser.
        QCOMPARE(host->store.text("dir"), QDir::toNativeSeparators(home->path("A/B")));
        QVERIFY(!host->tabsState().firstTabUntouched());
    }

    void saveKeepsTheDocumentsLineBreaks_data()
    {
        QTest::addColumn<QString>("lineBreak");
        QTest::addColumn<QByteArray>("bytes");
        // The text given to the browser is "a\\rb\\r" in all three rows, and only the record's
        // line break differs. With \\r\\n the four characters become six bytes.
        QTest::newRow("unix") << "\n" << QByteArray("a\nb\n");
        QTest::newRow("windows") << "\r\n" << QByteArray("a\r\nb\r\n");
        QTest::newRow("carriage return") << "\r" << QByteArray("a\rb\r");
    }
    void saveKeepsTheDocumentsLineBreaks()
    {
        QFETCH(QString, lineBreak);
        editor->documentTab()->changeRecord([&lineBreak](DocumentRecord &record) { record.lineBreak = lineBreak; });
        auto *view = open<FolderListViewSave>("a\rb\r");
        // A name outside ASCII, to show that the file on disk and the address in the record agree
        // on it.
        view->fileNameField->setText("é.js");
        view->saveDocument();
        QFile written(home->path("é.js"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QTEST(written.readAll(), "bytes");
        QCOMPARE(editor->documentTab()->record().lineBreak, lineBreak);
        QCOMPARE(editor->documentTab()->record().address, QUrl::fromLocalFile(home->path("é.js")).toString());
    }

    // The document's encoding too, but UTF-8 goes without its mark; what the encoding cannot
    // hold writes nothing and says so.
    void saveWritesTheDocumentsEncoding_data()
    {
        using E = TextEncoding::Encoding;
        // Carried as int, which a test column takes without registering the enum as a type.
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes"); // empty: refused
        QTest::addColumn<int>("after");
        QTest::newRow("UTF-8 with a mark") << int(E::Utf8Bom) << u"\u00e9\r"_qs << QByteArray("\xc3\xa9\n") << int(E::Utf8);
        // The length must be given because the bytes contain a zero, where a plain literal would
        // end: FF FE 61 00 is four bytes.
        QTest::newRow("UTF-16LE") << int(E::Utf16LE) << "a" << QByteArray("\xFF\xFE" "a\0", 4) << int(E::Utf16LE);
        QTest::newRow("Windows-1252, a euro") << int(E::Windows1252) << u"\u20ac"_qs << QByteArray("\x80") << int(E::Windows1252);
        // This letter has no place in Windows-1252. The euro sign above has one, the single byte
        // 80.
        QTest::newRow("Windows-1252, o with double acute") << int(E::Windows1252) << u"\u0151"_qs << QByteArray()
                                                           << int(E::Windows1252);
    }
    void saveWritesTheDocumentsEncoding()
    {
        QFETCH(int, encoding);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        editor->documentTab()->changeRecord([encoding](DocumentRecord &record) { record.encoding = TextEncoding::Encoding(encoding); });
        auto *view = open<FolderListViewSave>(text);
        view->fileNameField->setText("doc.js");
        view->saveDocument();
        QFile written(home->path("doc.js"));
        // A refused save does not even leave an empty file behind.
        QCOMPARE(written.exists(), !bytes.isEmpty());
        if (bytes.isEmpty()) {
            QVERIFY(view->errorPopUp->isOpen());
            QCOMPARE(messageOf(view->errorPopUp), u"\u201cdoc.js\u201d was not saved: \u201c\u0151\u201d cannot be written "
                                                  "in windows-1252. Nothing was written."_qs);
        } else {
            QVERIFY(written.open(QIODevice::ReadOnly));
            QCOMPARE(written.readAll(), bytes);
        }
        // Changes only in the row with the mark. A refused save keeps the encoding the document
        // had.
        QTEST(int(editor->documentTab()->record().encoding), "after");
    }

    void saveAsksBeforeReplacing()
    {
        auto *view = open<FolderListViewSave>("new text");
        // In the save browser a tap on a file does not open it but proposes its name.
        tap("b.js");
        QCOMPARE(view->fileNameField->text(), QString("b.js"));
        QCOMPARE(host->browsersState().chosenSaveName(), QString("b.js"));
        view->saveDocument();
        QVERIFY(view->overwritePrompt->isOpen());
        buttonsOf(view->overwritePrompt).last()->click(); // Cancel
        settle();
        // The whole tree is compared, so neither b.js nor anything beside it has changed.
        QCOMPARE(home->specs(), (QStringList{".dot=d", "A/", "A/B/", "A/B/deep.js=deep", "C.js=c", "b.js=b"}));
        // Cancel leaves the record alone too: the document keeps its old name.
        QCOMPARE(editor->documentTab()->record().fileName, QString("monFichier1.js"));
        view->saveDocument();
        confirm(view->overwritePrompt);
        // The replaced file is last because specs() sorts by character code, where small letters
        // follow capitals.
        QCOMPARE(home->specs().last(), QString("b.js=new text"));
    }

    void saveFailures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << "Please enter a file name";
        // The path stays below the folder shown, so it is not refused as leaving it. It fails
        // because "nowhere" does not exist, and saving does not create it.
        QTest::newRow("folder missing") << "nowhere/x.js" << "An error has occurred.";
        QTest::newRow("above the folder") << "../x.js" << "The name must stay inside the folder shown.";
        // An absolute path is refused even though its folder may well exist.
        QTest::newRow("elsewhere") << "/tmp/x.js" << "The name must stay inside the folder shown.";
    }
    void saveFailures()
    {
        QFETCH(QString, name);
        auto *view = open<FolderListViewSave>("text");
        view->fileNameField->setText(name);
        view->saveDocument();
        QVERIFY(view->errorPopUp->isOpen());
        QTEST(messageOf(view->errorPopUp), "message");
        // The message is also the dialog's accessible name, so a screen reader can speak it when
        // the dialog opens.
        QCOMPARE(view->errorPopUp->accessibleName(), messageOf(view->errorPopUp));
        // The save browser stays open so that the name can be corrected.
        QCOMPARE(host->tabs.count(), 2);
    }

    void backOnTheFirstSaveViewReturnsWithoutSaving()
    {
        // Puts the save in the middle of closing all tabs, a state that only leaving the browser
        // should end.
        host->tabsState().startCloseAll();
        auto *view = open<FolderListViewSave>("text");
        view->askNewFolder();
        // The first Back belongs to the open prompt: the browser stays and closing all goes on.
        QVERIFY(key(Qt::Key_Escape));
        QVERIFY(!view->newFolderPrompt->isOpen());
        QCOMPARE(host->tabs.count(), 2);
        QVERIFY(host->tabsState().closingAll());
        // The second Back leaves the browser, and closing all is called off with it.
        QVERIFY(key(Qt::Key_Escape));
        QCOMPARE(host->tabs.count(), 1);
        QVERIFY(!host->tabsState().closingAll());
    }

    void backWhileTheCodeKeyboardIsOpenDoesNothingHere()
    {
        auto *view = open<FolderListViewSave>();
        // The keyboard's signals are emitted by hand, so no real keyboard has to appear.
        emit view->fileNameField->keyboard()->customSoftKeyboardActivate(480, 300);
        // False means the browser did not take the key, which leaves it for the keyboard to
        // handle.
        QVERIFY(!key(Qt::Key_Escape));
        QCOMPARE(host->tabs.count(), 2);
        QCOMPARE(host->browsersState().depth(), 1u);
        // Once the keyboard has closed, Back is the browser's again.
        emit view->fileNameField->keyboard()->softKeyboardDeactivate();
        settle();
        QVERIFY(key(Qt::Key_Escape));
        QCOMPARE(host->tabs.count(), 1);
    }

    void longPressOpensTheMenuAndIsNoTap()
    {
        auto *view = open<FolderListViewSave>();
        longPress("A");
        QCOMPARE(active(), view); // the folder was not entered
        QVERIFY(view->longPressMenu->isOpen());
        // Scrolling is off while the menu is open, since the menu is placed by the row that was
        // pressed.
        QVERIFY(!view->fileListing->isScrollEnabled());
        // A folder held down leaves the proposed name alone. A file, as C.js below shows, puts its
        // own name there.
        QCOMPARE(view->fileNameField->text(), QString("monFichier1.js"));
        QCOMPARE(view->longPressList->renderers().size(), 4);
        // A row with updates switched off would be there and answer taps but stay blank.
        for (ItemRenderer *menuRow : view->longPressList->renderers()) QVERIFY(menuRow->updatesEnabled());
        const QRect menu = view->longPressMenu->geometry();
        // Centred across the navigator, whose coordinates the menu's geometry uses.
        QCOMPARE(menu.x() + menu.width() / 2, view->navigator()->width() / 2);
        QVERIFY(menu.bottom() < view->navigator()->height() - int(view->bannerHeight));
        QVERIFY(key(Qt::Key_Escape));
        QVERIFY(view->fileListing->isScrollEnabled());
        longPress("C.js");
        QCOMPARE(view->fileNameField->text(), QString("C.js"));
        // The Menu key puts the menu in the long-press menu's place.
        QVERIFY(key(Qt::Key_F10));
        QVERIFY(view->menuPopUp->isOpen() && !view->longPressMenu->isOpen());
        QVERIFY(view->fileListing->isScrollEnabled());
        // The same key closes the menu again.
        QVERIFY(key(Qt::Key_F10));
        QVERIFY(!view->menuPopUp->isOpen());
        // The next tap is an ordinary one again.
        tap("A");
        QCOMPARE(active()->currentFolder, home->path("A"));
    }

    void turningReplacesTheDialogs()
    {
        auto *view = open<FolderListViewSave>();
        // An empty name makes the save fail, which is the shortest way to an open error dialog.
        view->fileNameField->clear();
        view->saveDocument();
        QVERIFY(view->errorPopUp->isOpen());
        QCOMPARE(view->dialogWidth, 480u);
        Device sideways;
        sideways.orientation = "rotatedLeft";
        Device::setCurrent(sideways);
        // The orientation and the size change together, as on a device. Both are in place before
        // the events run.
        host->tabs.resize(854, 480);
        settle();
        QCOMPARE(view->dialogWidth, 800u);
        const QRect dialog = view->errorPopUp->geometry();
        // The free height between the action bar and the banner.
        const int band = view->navigator()->height() - view->actionBarHeight() - int(view->bannerHeight);
        QCOMPARE(dialog.x(), (view->navigator()->width() - dialog.width()) / 2);
        // Centred in that band. With a band of 300, a dialog of 100 and a bar of 60, the top is at
        // 150 - 50 + 60 = 160.
        QCOMPARE(dialog.y(), band / 2 - dialog.height() / 2 + view->actionBarHeight());
    }

    void turningKeepsTheLongPressMenuByItsRowOrClosesIt_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("kept");
        // A is the first row and stays visible at 480. C.js is the last, and at 260 the banner
        // covers its place.
        QTest::newRow("row still above the banner") << "A" << 480 << true;
        QTest::newRow("row now under the banner") << "C.js" << 260 << false;
    }
    void turningKeepsTheLongPressMenuByItsRowOrClosesIt()
    {
        QFETCH(QString, entry);
        QFETCH(int, height);
        auto *view = open<FolderListViewSave>();
        longPress(entry);
        QVERIFY(view->longPressMenu->isOpen());
        host->tabs.resize(854, height);
        settle();
        QTEST(view->longPressMenu->isOpen(), "kept");
        // Scrolling comes back exactly when the menu is closed, whichever of the two happened.
        QCOMPARE(view->fileListing->isScrollEnabled(), !view->longPressMenu->isOpen());
        if (view->longPressMenu->isOpen()) {
            const QRect menu = view->longPressMenu->geometry();
            QCOMPARE(menu.x() + menu.width() / 2, view->navigator()->width() / 2);
            // Over its row again (or just above the banner band), not in the middle of the band.
            QWidget *pressed = row(view, entry);
            // Mapped to the navigator, because the menu's geometry is given in its coordinates.
            const int rowMiddle = pressed->mapTo(view->navigator(), QPoint(0, pressed->height() / 2)).y();
            const int bannerTop = view->navigator()->height() - int(view->bannerHeight);
            // For a menu 160 high and a banner at 400, a row centred at 200 gives min(120, 240) =
            // 120. One centred at 380 gives min(300, 240) = 240, so the menu ends at the banner.
            QCOMPARE(menu.y(), std::min(rowMiddle - menu.height() / 2, bannerTop - menu.height()));
        }
    }

    // The menu open while the device turns goes to the new right edge, fitted to the new band.
    void turningPlacesTheMenuAgain()
    {
        auto *view = open<FolderListViewSave>();
        QTest::mouseClick(view->menuButton, Qt::LeftButton);
        settle();
        QVERIFY(view->menuPopUp->isOpen());
        host->tabs.resize(854, 300);
        settle();
        const QRect menu = view->menuPopUp->geometry();
        // QRect::right() is the last column inside, hence the extra 1. With a width of 854 and
        // dp(4) equal to 4 it is 849.
        QCOMPARE(menu.right(), view->navigator()->width() - dp(4) - 1);
        // At a height of 300 the menu must be fitted to the band to end above the banner.
        QVERIFY(menu.bottom() < view->navigator()->height() - int(view->bannerHeight));
    }

    // A dialog asking for a name gives its field the focus: typing goes there at once.
    void namingDialogsGiveTheirFieldTheFocus_data()
    {
        QTest::addColumn<bool>("rename");
        QTest::newRow("new folder") << false;
        QTest::newRow("rename") << true;
    }
    void namingDialogsGiveTheirFieldTheFocus()
    {
        QFETCH(bool, rename);
        auto *view = open<FolderListViewSave>();
        // hasFocus() is true only in the active window, which a test window does not become by
        // itself.
        QApplication::setActiveWindow(&host->tabs);
        if (rename) {
            longPress("b.js");
            chooseLongPressRow(FolderListViewSave::Rename);
        } else {
            chooseMenuRow(FolderListViewSave::NewFolder);
        }
        TextInput *field = rename ? view->newNameField : view->folderNameField;
        // The view has a prompt for each of the two tasks, and the right one must be open before
        // its field is judged.
        QVERIFY((rename ? view->renamePrompt : view->newFolderPrompt)->isOpen());
        QVERIFY(field->hasFocus());
        QTest::keyClicks(field, "x");
        QCOMPARE(field->text(), QString("x")); // a proposed name is typed over
    }

    void cutAndPasteAskThenMove()
    {
        open<FolderListViewSave>();
        longPress("b.js");
        chooseLongPressRow(FolderListViewSave::Cut);
        const auto held = host->clipboard().entry();
        // Neither a copy nor a folder: the entry says that b.js is to be moved.
        QVERIFY(held && !held->copy && !held->folder);
        // Paste is available as soon as something is held, even in the folder it came from.
        QVERIFY(active()->menuRows[FolderListViewSave::Paste].enabled);
        tap("A");
        auto *view = active<FolderListViewSave>();
        QVERIFY(view->menuRows[FolderListViewSave::Paste].enabled);
        chooseMenuRow(FolderListViewSave::Paste);
        // Moving waits for an answer. Until it is confirmed, b.js stays where it was.
        QVERIFY(view->movePrompt->isOpen());
        QVERIFY(messageOf(view->movePrompt).contains("b.js"));
        confirm(view->movePrompt);
        QVERIFY(QFile::exists(home->path("A/b.js")));
        QVERIFY(!QFile::exists(home->path("b.js")));
        // A finished move empties the clipboard, since the entry it named is no longer there.
        QVERIFY(host->clipboard().isEmpty());
        // The listing already shows the moved file without a Refresh by the test.
        QCOMPARE(listed(), (QStringList{"B", "b.js"}));
        QVERIFY(!active()->menuRows[FolderListViewSave::Paste].enabled);
        // The grey Paste row cannot be chosen: the menu stays open and nothing runs.
        auto *after = active<FolderListViewSave>();
        after->openMenu();
        settle();
        auto *paste = static_cast<LabelItemRenderer *>(after->menuList->rendererFor(FolderListViewSave::Paste));
        QCOMPARE(paste->labelColour(), QColor(0xCCCCCC));
        QVERIFY(!paste->isEnabled());
        // Sent to the disabled row on purpose, and the checks below show that it had no effect.
        QTest::mouseClick(paste, Qt::LeftButton, {}, QPoint(10, 10));
        settle();
        QVERIFY(after->menuPopUp->isOpen());
        QVERIFY(!after->movePrompt->isOpen() && !after->errorPopUp->isOpen());
    }

    void pasteIntoTheSameFolderIsRefused()
    {
        open<FolderListViewSave>();
        longPress("A");
        chooseLongPressRow(FolderListViewSave::Copy);
        // Home is still the folder shown, so source and target are the same.
        chooseMenuRow(FolderListViewSave::Paste);
        auto *view = active<FolderListViewSave>();
        QCOMPARE(messageOf(view->errorPopUp), QString("You are in the same directory"));
        // A refused paste keeps the entry, so it can still be pasted into another folder.
        QVERIFY(!host->clipboard().isEmpty());
        QVERIFY(view->menuRows[FolderListViewSave::Paste].enabled);
    }

    void copyAFolderIntoItsOwnFolderFails()
    {
        open<FolderListViewSave>();
        longPress("A");
        chooseLongPressRow(FolderListViewSave::Copy);
        tap("A");
        tap("B");
        // The target A/B lies inside the folder being copied, so a copy would have to contain
        // itself.
        chooseMenuRow(FolderListViewSave::Paste);
        QCOMPARE(messageOf(active<FolderListViewSave>()->errorPopUp), QString("An error has occurred."));
        QVERIFY(!host->clipboard().isEmpty());
        // Nothing was written before the refusal: the tree is the one init() made.
        QCOMPARE(home->specs(), (QStringList{".dot=d", "A/", "A/B/", "A/B/deep.js=deep", "C.js=c", "b.js=b"}));
    }

    void copyOntoATakenNameAsksToReplace()
    {
        // Different text under the same name, so the content tells which of the two files is there
        // in the end.
        home->add({"A/C.js=other"});
        open<FolderListViewSave>();
        longPress("C.js");
        chooseLongPressRow(FolderListViewSave::Copy);
        tap("A");
        chooseMenuRow(FolderListViewSave::Paste);
        auto *view = active<FolderListViewSave>();
        QVERIFY(view->replacePrompt->isOpen());
        buttonsOf(view->replacePrompt).last()->click();
        QCOMPARE(home->specs("A"), (QStringList{"A/B/", "A/B/deep.js=deep", "A/C.js=other"}));
        // Cancel keeps the entry, which lets the next lines paste again without a new copy.
        QVERIFY(!host->clipboard().isEmpty());
        chooseMenuRow(FolderListViewSave::Paste);
        confirm(view->replacePrompt);
        QCOMPARE(home->specs("A"), (QStringList{"A/B/", "A/B/deep.js=deep", "A/C.js=c"}));
        // Emptied after a successful copy as well, not only after a move.
        QVERIFY(host->clipboard().isEmpty());
    }

    // Every row of the menu is drawn, whatever the view went through before it opened.
    void menuRowsAreDrawnAfterEveryCommand_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("opened") << "";
        QTest::newRow("Refresh") << "refresh";
        QTest::newRow("Root folder") << "root";
        QTest::newRow("Copy") << "copy";
        QTest::newRow("Cut") << "cut";
        QTest::newRow("Paste") << "paste";
        QTest::newRow("long press closed by Back") << "held";
    }
    void menuRowsAreDrawnAfterEveryCommand()
    {
        QFETCH(QString, command);
        open<FolderListViewSave>();
        if (command == "refresh") chooseMenuRow(FolderListViewSave::Refresh);
        if (command == "root") chooseMenuRow(FolderListViewSave::Root);
        if (command == "held") {
            longPress("b.js");
            QVERIFY(key(Qt::Key_Escape));
        }
        // Paste needs something held first, so it begins with the same long press as Copy and Cut.
        if (command == "copy" || command == "cut" || command == "paste") {
            longPress("b.js");
            // "paste" takes the Cut branch here, which is why the move prompt is the one confirmed
            // below.
            chooseLongPressRow(command == "copy" ? FolderListViewSave::Copy : FolderListViewSave::Cut);
        }
        if (command == "paste") {
            tap("A");
            chooseMenuRow(FolderListViewSave::Paste);
            confirm(active<FolderListViewSave>()->movePrompt);
            QVERIFY(QFile::exists(home->path("A/b.js")));
        }
        // Fetched after the command, which may have put a new view in place of the first.
        auto *view = active<FolderListViewSave>();
        view->openMenu();
        // Drawn once the fade in is over and the shadow is back.
        QTRY_VERIFY(qobject_cast<QGraphicsDropShadowEffect *>(view->menuPopUp->graphicsEffect()));
        settle();
        // Takes the picture from the screen and not from the widgets, so a row that exists but was
        // never painted shows as blank.
        const QImage shot = host->tabs.screen()->grabWindow(host->tabs.winId()).toImage();
        for (int index = 0; index < view->menuRows.size(); ++index) {
            ItemRenderer *renderer = view->menuList->rendererFor(index);
            QVERIFY(renderer);
            // The label's pixels, darker than the row's background and its separator (the grey
            // label of a disabled row included).
            const QRect area(renderer->mapTo(&host->tabs, QPoint(0, 0)), renderer->size());
            // Grey values run from 0 for black to 255 for white. A disabled label in 0xCCCCCC has
            // 204, which is below the limit of 215 and counts as text.
            int text = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    if (qGray(shot.pixel(x, y)) < 215) ++text;
            QVERIFY2(text > 20, qPrintable(QString("row %1 is blank").arg(index)));
        }
    }

    void deleteRenameAndNewFolder_data()
    {
        QTest::addColumn<QString>("entry");
        // A row of the long-press menu, or -1 for the tests that make a new folder from the main
        // menu.
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: succeeded
        QTest::addColumn<QStringList>("after");
        // What init() built, in the order specs() gives: by character code, so C.js comes before
        // b.js. Refused commands must leave exactly this.
        const QStringList tree{".dot=d", "A/", "A/B/", "A/B/deep.js=deep", "C.js=c", "b.js=b"};
        QTest::newRow("delete a folder") << "A" << int(FolderListViewSave::Remove) << "" << ""
                                         << QStringList{".dot=d", "C.js=c", "b.js=b"};
        // The entry is removed between the long press and the command, so the menu acts on a row
        // that has nothing behind it.
        QTest::newRow("delete an entry gone") << "gone" << int(FolderListViewSave::Remove) << "" << "The directory no longer exists"
                                              << tree;
        QTest::newRow("rename") << "b.js" << int(FolderListViewSave::Rename) << "d.js" << ""
                                << QStringList{".dot=d", "A/", "A/B/", "A/B/deep.js=deep", "C.js=c", "d.js=b"};
        QTest::newRow("rename onto a file") << "b.js" << int(FolderListViewSave::Rename) << "C.js"
                                            << "The directory already exists" << tree;
        // An empty name gets the same message as a taken one, here and for a new folder.
        QTest::newRow("rename to nothing") << "b.js" << int(FolderListViewSave::Rename) << "" << "The directory already exists"
                                           << tree;
        QTest::newRow("rename above the folder") << "b.js" << int(FolderListViewSave::Rename) << "../b.js"
                                                 << "The name must stay inside the folder shown." << tree;
        QTest::newRow("rename to a path elsewhere") << "b.js" << int(FolderListViewSave::Rename) << "/tmp/b.js"
                                                    << "The name must stay inside the folder shown." << tree;
        // A slash is allowed as long as the result stays below the folder shown, so a rename can
        // also move a file down.
        QTest::newRow("rename into a folder below") << "b.js" << int(FolderListViewSave::Rename) << "A/B/b.js" << ""
                                                    << QStringList{".dot=d", "A/", "A/B/", "A/B/b.js=b", "A/B/deep.js=deep", "C.js=c"};
        QTest::newRow("new folder") << "" << -1 << "N" << ""
                                    << QStringList{".dot=d", "A/", "A/B/", "A/B/deep.js=deep", "C.js=c", "N/", "b.js=b"};
        QTest::newRow("new folder, name taken") << "" << -1 << "A" << "The directory already exists" << tree;
        QTest::newRow("new folder, empty name") << "" << -1 << "" << "The directory already exists" << tree;
        QTest::newRow("new folder above") << "" << -1 << "../N" << "The name must stay inside the folder shown." << tree;
    }
    void deleteRenameAndNewFolder()
    {
        QFETCH(QString, entry);
        QFETCH(int, command);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        // Added before the browser opens, because it needs a row to be pressed.
        if (entry == "gone") home->add({"gone"});
        open<FolderListViewSave>();
        auto *view = active<FolderListViewSave>();
        if (command < 0) {
            chooseMenuRow(FolderListViewSave::NewFolder);
            view->folderNameField->setText(typed);
            confirm(view->newFolderPrompt);
        } else {
            longPress(entry);
            // Removed only now, with its menu open. That is also why the expected tree does not
            // contain it.
            if (entry == "gone") QFile::remove(home->path("gone"));
            chooseLongPressRow(command);
            if (command == FolderListViewSave::Rename) {
                // The field starts with the present name, which the test then replaces.
                QCOMPARE(view->newNameField->text(), entry);
                view->newNameField->setText(typed);
            }
            confirm(command == FolderListViewSave::Remove ? view->removePrompt : view->renamePrompt);
        }
        if (message.isEmpty()) {
            QVERIFY(active() != view); // refreshed: a new view of the same folder
            QCOMPARE(active()->currentFolder, home->path());
        } else {
            // After a failure the same view is still there and its error dialog carries the
            // message.
            QCOMPARE(messageOf(view->errorPopUp), message);
        }
        QTEST(home->specs(), "after");
    }
};

// Makes a QApplication, which the widgets of these tests need.
QTEST_MAIN(TestBrowsers)
#include "tst_browsers.moc"
