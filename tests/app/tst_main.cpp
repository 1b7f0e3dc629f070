/*
 * Runs the application's main object on settings and view-state files in a temporary folder and
 * checks what it makes of them: stored, wrong or missing values, odd or damaged files, saved tabs
 * and screen density. A case first writes the files or sets the simulated device, then builds Main
 * and reads the outcome through its accessors. Where the shown window matters, Main is also
 * started and the event loop run; the other cases only construct it. The folder and several
 * process-wide settings outlive a case, so init() puts them back before the next one.
 */
#include "app/Main.h"
#include "EditorLookup.h"
#include "components/keyboard/Input.h"
#include "views/Main_mobile.h"
#include "views/settings/ChoiceDialog.h"
#include "views/settings/SettingsDialogs.h"
#include "platform/Device.h"
#include "OddFiles.h"
#include "ScriptedHalf.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestMain : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

    MainPaths paths() const { return {dir.filePath("memoPositions.ini"), dir.filePath("viewState")}; }
    // Replaces the whole settings file with one group of key=value lines. Empty content still
    // leaves a file holding just the group header, which is what the "first start" row runs on.
    // The file object closes on return, so the bytes are on disk before Main is built.
    void writeSettings(const QByteArray &content)
    {
        QFile file(paths().settings);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[General]\n" + content);
    }
    // Gives the window its size before it is shown, so that the first layout already has it. The
    // events are run twice so that work queued during the first pass can also finish before the
    // case looks.
    std::unique_ptr<Main> started()
    {
        auto main = std::make_unique<Main>(paths());
        main->resize(480, 854);
        main->show();
        main->start();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return main;
    }

private slots:
    // Qt Test calls this before every data row too, so rows cannot see each other's files.
    void init()
    {
        QFile::remove(paths().settings);
        QFile::remove(paths().viewState);
        QFile::remove(paths().viewState + ".log");
        // A static flag that a row with KB=true leaves set; without this reset the next case would
        // inherit it.
        Input::isNative = false;
        Device::setCurrent(Device{});
        ScriptedHalf::install("com.ump");
    }

    void settingsAtStart_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("isNative");
        QTest::addColumn<quint32>("loopMax");
        QTest::addColumn<bool>("loopMaxBool");
        QTest::newRow("first start") << QByteArray() << false << 100u << false;
        QTest::newRow("stored") << QByteArray("KB=true\nloopMax=250\nloopMaxBool=true\n") << true << 250u << true;
        QTest::newRow("custom keyboard kept") << QByteArray("KB=false\n") << false << 100u << false;
        // Each value fails to parse as its type and falls back alone: "abc" gives 100, and 7 does
        // not count as true.
        QTest::newRow("wrong types") << QByteArray("KB=maybe\nloopMax=abc\nloopMaxBool=7\ncolo1=red\n") << false << 100u
                                     << false;
        // Zero parses as a number but is out of range, so the count is 100 and not 0; the same
        // holds for -3 below.
        QTest::newRow("zero ranges per frame") << QByteArray("loopMax=0\n") << false << 100u << false;
        QTest::newRow("negative") << QByteArray("loopMax=-3\n") << false << 100u << false;
    }
    void settingsAtStart()
    {
        QFETCH(QByteArray, settings);
        writeSettings(settings);
        auto main = started();
        QTEST(Input::isNative, "isNative");
        QTEST(main->paintSettings().count(), "loopMax");
        QTEST(main->paintSettings().allAtOnce(), "loopMaxBool");
        // A wrong stored colour counts as absent: the default replaces it.
        QCOMPARE(main->settings().colour("colo1"), 0x5C77C8u);
    }

    // Never opened, so the start does not block; left as it is, and said once.
    void settingsThatAreNoFileGiveTheDefaults_data()
    {
        QTest::addColumn<int>("entry");
        QTest::newRow("FIFO") << int(OddFile::Fifo);
        QTest::newRow("link to /dev/urandom") << int(OddFile::LinkToUrandom);
        QTest::newRow("link to a device node") << int(OddFile::LinkToNullDevice);
    }
    void settingsThatAreNoFileGiveTheDefaults()
    {
        QFETCH(int, entry);
        // A folder of its own, so that the odd entry never lies where the other cases keep their
        // settings.
        QTemporaryDir scratch;
        const MainPaths odd{scratch.filePath("memoPositions.ini"), scratch.filePath("viewState")};
        QVERIFY(makeOddFile(OddFile(entry), odd.settings, scratch.path()));
        // Taken before Main exists and compared after it is destroyed, so a write on the way out
        // would show as well.
        const QString kind = kindOf(odd.settings);
        // Must be registered before the message comes; the case fails if it never does.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^kordane: the settings are not used: .*memoPositions.ini "
                                                              "is not a regular file"));
        {
            Main main(odd);
            main.resize(480, 854);
            main.show();
            main.start();
            QCoreApplication::processEvents();
            QCOMPARE(main.paintSettings().count(), 100u);
            QCOMPARE(main.settings().colour("colo1"), 0x5C77C8u);
            // Gives flush() a change to write, which it must report as not written.
            main.settings().setValue("dir", "/tmp");
            QVERIFY(!main.settings().flush());
        }
        QCOMPARE(kindOf(odd.settings), kind);
    }

    void firstViewIsAnEditorWithTheBannerBand()
    {
        Device device;
        device.dpi = 150;
        Device::setCurrent(device);
        auto main = started();
        QCOMPARE(main->bannerSize(), QSize(240, 37));
        QCOMPARE(main->tabHost().count(), 1);
        QVERIFY(main->tabHost().selectedNavigator()->activeView());
        QVERIFY(!main->tabHost().isTabBarVisible());
        QVERIFY(main->startUpSteps().consentStepTaken());
    }

    // The screen-wide key listener hears every key first; a key it leaves alone must reach its
    // widget once, so that Tab moves the focus one control.
    void tabMovesTheFocusOneControl()
    {
        auto main = started();
        // QApplication reports a focus widget only for the active window.
        QApplication::setActiveWindow(main.get());
        auto *view = qobject_cast<Main_mobile *>(main->activeEditor());
        view->runMenuRow(MenuRows::Background);
        ChoiceDialog *choices = partOf<SettingsDialogs>(view)->backgroundChoice;
        QCOMPARE(QApplication::focusWidget(), choices->group->button(0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), choices->applyButton);
    }

    void rootDir_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("expected");
        QTest::newRow("absent") << QByteArray() << QDir::homePath();
        QTest::newRow("vanished folder") << QByteArray("dir=/no/such/folder\n") << "/no/such/folder";
        // A relative folder is resolved against the root, not the working directory: "projects"
        // becomes "/projects".
        QTest::newRow("relative") << QByteArray("dir=projects\n") << "/projects";
    }
    void rootDir()
    {
        QFETCH(QByteArray, settings);
        writeSettings(settings);
        // Never started: the folder is known once Main is constructed.
        Main main(paths());
        QTEST(main.browserStartFolder().absolutePath(), "expected");
        QCOMPARE(main.browsersState().topFolder(), QString("/"));
    }

    void browserTabsAreNotRestored()
    {
        // Builds one saved tab whose history holds a single view.
        const auto stack = [](const QString &kind, const QString &name) {
            const QVariantMap data{{"fileEnr", name}, {"are", "text of " + name}};
            return QVariantMap{{"source", QVariantList{QVariantMap{{"kind", kind}, {"data", data}}}}, {"length", 1}};
        };
        {
            ViewStateStore store(paths().viewState);
            // Four saved tabs, of which two survive: the folder view is dropped, and so is the
            // last, which has a length but no views. So b.js moves from index 2 to 1.
            store.setProperty("navigatorState",
                              QVariantMap{{"tabs", QVariantList{stack("Main_mobile", "a.js"), stack("FolderListView", "x"),
                                                                stack("Main_mobile", "b.js"), QVariantMap{{"length", 3}}}}});
            QVERIFY(store.save());
        }
        auto main = started();
        QCOMPARE(main->tabHost().count(), 2);
        QCOMPARE(main->tabHost().navigator(1)->label(), QString("b.js"));
        // Saved before documents kept their line breaks: such a tab writes "\n".
        QCOMPARE(qobject_cast<MyViewNavigator *>(main->tabHost().navigator(1))->record().lineBreak, QString("\n"));
        QVERIFY(!main->tabsState().firstTabUntouched() && main->tabsState().tabBarShown());
        // Each tab shows its own saved text: the dropped tab takes nobody's place.
        main->tabHost().setSelectedIndex(1);
        QCoreApplication::processEvents();
        QCOMPARE(textAreaOf(main->activeEditor())->text(), QString("text of b.js"));
    }

    void anUnreadableStateStartsEmptyAndIsKept()
    {
        QFile file(paths().viewState);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The hex escape ends at the "g", which is no hex digit; a word beginning with a to f
        // would be read into it.
        file.write("KDNSTATE\x02garbage that is not a state");
        file.close();
        auto main = started();
        QCOMPARE(main->tabHost().count(), 1);
        QVERIFY(main->tabsState().firstTabUntouched());
        const QStringList kept = QDir(dir.path()).entryList({"viewState.unreadable-*"});
        QCOMPARE(kept.size(), 1);
        // init() deletes only the fixed names, so the copy set aside has to be removed here.
        for (const QString &name : kept) QFile::remove(dir.filePath(name));
    }

    void scaleFactorIsCached()
    {
        Device device;
        device.dpi = 320;
        Device::setCurrent(device);
        Main main(paths());
        QCOMPARE(main.scaleFactor(), 2.0);
        device.dpi = 160;
        Device::setCurrent(device);
        // Half the density is set by now, yet the factor of 2.0 from 320 dpi stays for the life of
        // this Main.
        QCOMPARE(main.scaleFactor(), 2.0);
    }
};

QTEST_MAIN(TestMain)
#include "tst_main.moc"
