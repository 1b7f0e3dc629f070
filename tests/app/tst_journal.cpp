#include "BuildSettings.h"
#include "EditorLookup.h"
#include "FullDisk.h"
#include "RunningMain.h"
#include "ScriptedHalf.h"
#include "extensions/saf/DocumentLegacy.h"
#include "platform/Device.h"
#include "views/EditorDialogs.h"
#include "views/MenuRows.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

// The tabs' journal on the real application object, with its real timer and thread: what a
// kill in the foreground would leave on disk, taken as the file stands at that moment.
class TestJournal : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    RunningMain running;
    // Refers to the pointer that running owns, so main.reset() ends the very application that
    // editor() reaches. It must be declared after running, because members are initialised in the
    // order of their declaration.
    std::unique_ptr<Main> &main = running.main;

    MainPaths paths(const QString &viewState) const { return {dir.filePath("memoPositions.ini"), viewState}; }
    Main_mobile *editor() const { return running.editor(); }
    static void settle() { RunningMain::settle(); }
    void type(const QString &text)
    {
        QTest::mouseClick(textAreaOf(editor())->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClick(textAreaOf(editor()), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(textAreaOf(editor()), text);
        settle();
    }
    // The editor data of each saved tab, as the file holds them now.
    static QList<QVariantMap> savedTabs(const QString &file)
    {
        ViewStateStore store(file);
        if (!QFile::exists(file) || !store.load()) return {};
        QList<QVariantMap> tabs;
        for (const QVariant &tab : store.property("navigatorState").toMap().value("tabs").toList()) {
            const QVariantList source = tab.toMap().value("source").toList();
            tabs << (source.isEmpty() ? QVariantMap() : source.last().toMap().value("data").toMap());
        }
        return tabs;
    }
    static QStringList savedTexts(const QString &file)
    {
        QStringList texts;
        for (const QVariantMap &tab : savedTabs(file)) texts << tab.value("are").toString();
        return texts;
    }

private slots:
    void init()
    {
        QFile::remove(dir.filePath("memoPositions.ini"));
        QFile::remove(dir.filePath("viewState"));
        QFile::remove(dir.filePath("killed"));
        QFile::remove(dir.filePath("viewState.log"));
        QFile::remove(dir.filePath("killed.log"));
        Device::setCurrent(Device{});
        ScriptedHalf::install("com.ump");
        ScriptedHalf::install(BuildSettings::tokenizerId);
        DocumentLegacy::dispose();
    }
    void cleanup()
    {
        main.reset();
        DocumentLegacy::dispose();
    }

    void aKillInTheForegroundLosesNothing()
    {
        const QString file = dir.filePath("viewState");
        running.start(paths(file));
        type("one");
        editor()->runMenuRow(MenuRows::New);
        settle();
        type("two");
        QTest::keyClick(textAreaOf(editor()), Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(textAreaOf(editor()), Qt::Key_Left, Qt::ShiftModifier);
        partOf<DialogPlacer>(editor())->openMenu();
        const qsizetype entries = partOf<EditorHistory>(editor())->steps().entries().size();
        QTRY_COMPARE(savedTabs(file).value(1).value("fin"), QVariant(1));
        QCOMPARE(savedTexts(file), (QStringList{"one", "two"}));
        QVERIFY(QFile::copy(file, dir.filePath("killed")));
        QVERIFY(QFile::copy(file + ".log", dir.filePath("killed.log")));

        // Nothing the user sees was touched: no deactivation, no entry recorded, the menu open.
        QVERIFY(main->lifecycle().isActive() && editor()->isActive());
        QCOMPARE(partOf<EditorHistory>(editor())->steps().entries().size(), entries);
        QVERIFY(dialogsOf(editor())->menu()->isOpen());
        QVERIFY(!SettingsStore(dir.filePath("memoPositions.ini")).integer("selectedIndex"));
        main.reset();

        running.start(paths(dir.filePath("killed")));
        QCOMPARE(main->tabHost().count(), 2);
        QCOMPARE(main->tabHost().selectedIndex(), 1);
        QCOMPARE(textAreaOf(editor())->text(), QString("two"));
        QCOMPARE(textAreaOf(editor())->selectionAnchorPosition(), 3);
        QCOMPARE(textAreaOf(editor())->selectionActivePosition(), 1);
        QCOMPARE(main->tabsState().lastDocumentNumber(), 2u);
        // Undo steps back through what was typed.
        QVERIFY(barOf(editor())->undoButton->isEnabled());
        QTest::mouseClick(barOf(editor())->undoButton, Qt::LeftButton);
        settle();
        QCOMPARE(textAreaOf(editor())->text(), QString());
        main->tabHost().setSelectedIndex(0);
        settle();
        QCOMPARE(textAreaOf(editor())->text(), QString("one"));
    }

    void theLastCloseLeavesNothing()
    {
        const QString file = dir.filePath("viewState");
        running.start(paths(file));
        type("gone");
        // Seeing the text on disk first proves that a file existed, so its absence later means
        // that it was removed.
        QTRY_COMPARE(savedTexts(file), QStringList{"gone"});
        type(" soon"); // a capture waits or is under way when the tab closes
        main->exitProgram();
        QVERIFY(!QFile::exists(file));
        main.reset(); // ends the journal's thread, with whatever it was writing
        // Looks a second time, since a write finishing late could have brought the file back.
        QVERIFY(!QFile::exists(file));
    }

    void aFullDiskIsToldAndTriedAgain()
    {
        FullDisk disk(256 * 1024);
        if (!disk.isMounted()) QSKIP(qPrintable(disk.whyNotMounted()));
        const QString file = disk.filePath("viewState");
        running.start(paths(file));
        type("kept");
        QTRY_COMPARE(savedTexts(file), QStringList{"kept"});
        QVERIFY(disk.fill());

        // More than the room left in the log's last page of the full disk.
        const QString lost = " lost" + QString(3000, 'x');
        type(lost);
        QLabel *message = dialogsOf(editor())->messageText;
        QTRY_VERIFY(dialogsOf(editor())->dialog(Dialog::Message)->isOpen());
        QVERIFY(message->text().contains("cannot be kept"));
        QCOMPARE(savedTexts(file), QStringList{"kept"}); // the file as it was, whole
        dialogsOf(editor())->dialog(Dialog::Message)->close();

        QVERIFY(QFile::remove(disk.filePath("filler"))); // room again: the next change is written
        type(" again");
        QTRY_COMPARE(savedTexts(file), QStringList{"kept" + lost + " again"});
    }
};

QTEST_MAIN(TestJournal)
#include "tst_journal.moc"
