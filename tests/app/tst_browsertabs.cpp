#include "BuildSettings.h"
#include "EditorLookup.h"
#include "RunningMain.h"
#include "ScriptedHalf.h"
#include "extensions/saf/DocumentLegacy.h"
#include "platform/Device.h"
#include "views/browsers/FolderListViewSave.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The browser tab on the real application object: the keys reach it, an open-with request
// closes it, and the open tabs saved while it shows come back without it.
class TestBrowserTabs : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // Stands in for the user's home folder, so the tests do not depend on the real one or write to
    // it.
    QTemporaryDir home;
    RunningMain running;
    // An alias of the pointer inside running, so it must be declared after it. Resetting it
    // destroys the application that running started.
    std::unique_ptr<Main> &main = running.main;

    MainPaths paths() const { return {dir.filePath("memoPositions.ini"), dir.filePath("viewState")}; }
    static void settle() { RunningMain::settle(); }
    FolderBrowser *browser() const
    {
        ViewNavigator *navigator = main->tabHost().selectedNavigator();
        return navigator ? qobject_cast<FolderBrowser *>(navigator->activeView()) : nullptr;
    }
    void key(int code, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : main.get(), Qt::Key(code), modifiers);
        settle();
    }
    void type(const QString &text)
    {
        QTest::mouseClick(textAreaOf(running.editor())->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClick(textAreaOf(running.editor()), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(textAreaOf(running.editor()), text);
        settle();
    }
    void tapTab(int index)
    {
        main->tabHost().tabButton(index)->click();
        settle();
    }
    QStringList labels() const
    {
        QStringList result;
        for (int i = 0; i < main->tabHost().count(); ++i) result << main->tabHost().navigator(i)->label();
        return result;
    }
    // The storage half answers a read by address with text.
    static void answerReads(const QString &text)
    {
        DocumentLegacy::dispose();
        ScriptedHalf **saf = ScriptedHalf::install(DocumentLegacy::extensionId);
        DocumentLegacy::exists("");
        (*saf)->answer = [text](const QString &function, const QVariantList &) -> QVariant {
            return function == "readDocumentFromUri" ? QVariant(text) : QVariant();
        };
    }

private slots:
    void init()
    {
        qputenv("HOME", home.path().toUtf8());
        QFile::remove(paths().settings);
        QFile::remove(paths().viewState);
        QFile::remove(paths().viewState + ".log");
        Device::setCurrent(Device{});
        ScriptedHalf::install("com.ump");
        ScriptedHalf::install(BuildSettings::tokenizerId);
        running.start(paths());
    }
    void cleanup() { main.reset(); }

    void keysGoToTheBrowser()
    {
        type("text");
        key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(qobject_cast<FolderListViewSave *>(browser()));
        QCOMPARE(main->tabHost().count(), 2);
        key(Qt::Key_F10);
        QVERIFY(browser()->menuPopUp->isOpen());
        key(Qt::Key_Escape);
        QVERIFY(browser() && !browser()->menuPopUp->isOpen());
        key(Qt::Key_Escape);
        QVERIFY(!browser());
        QCOMPARE(main->tabHost().count(), 1);
        QCOMPARE(textAreaOf(running.editor())->text(), QString("text"));
    }

    // New, Ctrl+Shift+O, the first tab, New (after the browser's tab), type, the browser's tab,
    // Back: the browser takes its own tab, the new document stays with its text.
    void leavingTheBrowserTakesItsOwnTab()
    {
        running.editor()->runMenuRow(MenuRows::New);
        settle();
        key(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        tapTab(0);
        running.editor()->runMenuRow(MenuRows::New);
        settle();
        QCOMPARE(labels(), (QStringList{"monFichier1.js", "monFichier2.js", "Open", "monFichier3.js"}));
        type("unsaved");
        tapTab(2);
        QVERIFY(browser());
        key(Qt::Key_Escape);
        QCOMPARE(labels(), (QStringList{"monFichier1.js", "monFichier2.js", "monFichier3.js"}));
        // Back in the tab the browser was opened from.
        QCOMPARE(main->tabHost().selectedIndex(), 1);
        tapTab(2);
        QCOMPARE(textAreaOf(running.editor())->text(), QString("unsaved"));
        QVERIFY(!running.tab(2)->record().mark.isSaved);
    }

    // Type "v1", Ctrl+Shift+S, back to the tab, type " v2", Ctrl+Shift+S again (the browser left
    // open comes back), save: the file holds the text as it is at the save.
    void aSaveAsShownAgainWritesTheTextOfTheSave()
    {
        type("v1");
        key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        tapTab(0);
        type(" v2");
        key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(main->tabHost().count(), 2);
        auto *saving = qobject_cast<FolderListViewSave *>(browser());
        QVERIFY(saving);
        saving->fileNameField->setText("both.js");
        QTest::keyClick(saving->fileNameField, Qt::Key_Return);
        settle();
        QFile written(home.filePath("both.js"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("v1 v2"));
        QCOMPARE(labels(), QStringList{"both.js"});
        QVERIFY(running.tab(0)->record().mark.isSaved);
        // Saved as it is: typing more makes it unsaved again.
        type("!");
        QVERIFY(!running.tab(0)->record().mark.isSaved);
    }

    // The browser saves the tab it was opened from: once that tab is closed, there is nothing to
    // save, and another tab is not written in its place.
    void aSaveAsWhoseTabWasClosedWritesNothing()
    {
        type("first");
        running.editor()->runMenuRow(MenuRows::New);
        settle();
        key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        tapTab(1);
        running.editor()->runMenuRow(MenuRows::Close);
        settle();
        QCOMPARE(labels(), (QStringList{"monFichier1.js", "Save as..."}));
        tapTab(1);
        auto *saving = qobject_cast<FolderListViewSave *>(browser());
        QVERIFY(saving);
        saving->fileNameField->setText("gone.js");
        saving->saveDocument();
        settle();
        QVERIFY(saving->errorPopUp->isOpen());
        QCOMPARE(saving->errorText->text(), QString("The document to save is no longer open."));
        QVERIFY(!QFile::exists(home.filePath("gone.js")));
        QCOMPARE(running.tab(0)->record().fileName, QString("monFichier1.js"));
    }

    // A document opened by address (`kordane FILE`, or the file dialog) leads the browsers to its
    // folder: listed there, one level up from there, saved there by a plain name.
    void aDocumentOpenedByAddressLeadsTheBrowsersToItsFolder()
    {
        QVERIFY(QDir(home.path()).mkpath("code"));
        QFile file(home.filePath("code/q.js"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("q");
        file.close();
        answerReads("q");
        main->openChemSAFCL({QUrl::fromLocalFile(file.fileName()).toString()});
        settle();
        QCOMPARE(textAreaOf(running.editor())->text(), QString("q"));
        QCOMPARE(main->settings().text("dir"), home.filePath("code"));
        key(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(browser()->currentFolder, home.filePath("code"));
        QCOMPARE(browser()->currentFolderLabel->text(), home.filePath("code"));
        QCOMPARE(browser()->listedRows.size(), 1);
        browser()->up();
        settle();
        QCOMPARE(browser()->currentFolder, home.path());
        key(Qt::Key_Escape);
        key(Qt::Key_Escape);
        QVERIFY(!browser());
        key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        auto *saving = qobject_cast<FolderListViewSave *>(browser());
        QVERIFY(saving);
        saving->fileNameField->setText("plain.js");
        saving->saveDocument();
        settle();
        QVERIFY(QFile::exists(home.filePath("code/plain.js")));
        DocumentLegacy::dispose();
    }

    // Earlier runs stored a document's address where the folder belongs: it stands for the
    // document's folder.
    void anAddressStoredByAnEarlierRunStandsForItsFolder()
    {
        QVERIFY(QDir(home.path()).mkpath("older"));
        main->settings().setValue("dir", QUrl::fromLocalFile(home.filePath("older/q.js")).toString());
        key(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(browser()->currentFolder, home.filePath("older"));
        QCOMPARE(browser()->nativePath, home.filePath("older"));
    }

    void openWithClosesTheBrowser()
    {
        key(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(browser());
        browser()->openMenu();
        QFile file(home.filePath("handed.js"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("handed");
        file.close();
        DocumentLegacy::dispose();
        ScriptedHalf **saf = ScriptedHalf::install(DocumentLegacy::extensionId);
        DocumentLegacy::exists("");
        (*saf)->answer = [](const QString &function, const QVariantList &) -> QVariant {
            return function == "readDocumentFromUri" ? QVariant(QStringLiteral("handed")) : QVariant();
        };
        main->openChemSAFCL({QUrl::fromLocalFile(file.fileName()).toString()});
        settle();
        QVERIFY(!browser());
        QCOMPARE(main->tabHost().count(), 1);
        QCOMPARE(textAreaOf(running.editor())->text(), QString("handed"));
        DocumentLegacy::dispose();
    }

    void theBrowserTabIsNotBroughtBack()
    {
        type("kept");
        key(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(browser());
        main->lifecycle().setActive(false);
        QCOMPARE(main->settings().integer("selectedIndex"), 0);
        main.reset();
        running.start(paths());
        QCOMPARE(main->tabHost().count(), 1);
        QCOMPARE(textAreaOf(running.editor())->text(), QString("kept"));
    }

    // Tabs after a browser's come back selected as they were: the browser's tab is not brought
    // back, nor counted.
    void theTabAfterABrowsersComesBackSelected()
    {
        type("one");
        key(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        tapTab(0);
        running.editor()->runMenuRow(MenuRows::New);
        settle();
        type("two");
        QCOMPARE(labels(), (QStringList{"monFichier1.js", "Open", "monFichier2.js"}));
        main->lifecycle().setActive(false);
        main.reset();
        running.start(paths());
        QCOMPARE(labels(), (QStringList{"monFichier1.js", "monFichier2.js"}));
        QCOMPARE(main->tabHost().selectedIndex(), 1);
        QCOMPARE(textAreaOf(running.editor())->text(), QString("two"));
    }

    void closeAllTakesABrowserTabLeftOpen()
    {
        running.editor()->runMenuRow(MenuRows::New);
        settle();
        key(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        main->tabHost().setSelectedIndex(0);
        settle();
        running.editor()->runMenuRow(MenuRows::CloseAllOrPrivacy);
        settle();
        // Nothing was unsaved: every tab went, the browser's first, and the program ended.
        QCOMPARE(main->tabHost().count(), 0);
        QVERIFY(main->leaving().leavingForGood());
    }

    void closeFromTheBrowserKeepsTheTabs()
    {
        type("kept");
        key(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        browser()->quit();
        settle();
        QVERIFY(!main->isVisible());
        main.reset();
        running.start(paths());
        QCOMPARE(textAreaOf(running.editor())->text(), QString("kept"));
    }
};

// The test class is declared in a source file, so the code moc generates for it has to be included
// after it.
QTEST_MAIN(TestBrowserTabs)
#include "tst_browsertabs.moc"
