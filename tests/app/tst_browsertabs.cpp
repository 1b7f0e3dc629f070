#include "BuildSettings.h"
#include "RunningMain.h"
#include "ScriptedHalf.h"
#include "extensions/saf/DocumentLegacy.h"
#include "platform/Device.h"
#include "views/browsers/FolderListViewSave.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The browser tab on the real application object: the keys reach it, an open-with request
// closes it, and the open tabs saved while it shows come back without it.
class TestBrowserTabs : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QTemporaryDir home;
    RunningMain running;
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
        QTest::mouseClick(running.editor()->are->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClicks(running.editor()->are, text);
        settle();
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
        QVERIFY(browser()->myAlert->isOpen());
        key(Qt::Key_Escape);
        QVERIFY(browser() && !browser()->myAlert->isOpen());
        key(Qt::Key_Escape);
        QVERIFY(!browser());
        QCOMPARE(main->tabHost().count(), 1);
        QCOMPARE(running.editor()->are->text(), QString("text"));
    }

    void openWithClosesTheBrowser()
    {
        key(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(browser());
        browser()->handleClick();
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
        QCOMPARE(running.editor()->are->text(), QString("handed"));
        DocumentLegacy::dispose();
    }

    void theBrowserTabIsNotBroughtBack()
    {
        type("kept");
        key(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(browser());
        main->lifecycle().setActive(false);
        QCOMPARE(main->so().integer("selectedIndex"), 0);
        main.reset();
        running.start(paths());
        QCOMPARE(main->tabHost().count(), 1);
        QCOMPARE(running.editor()->are->text(), QString("kept"));
    }

    void closeAllTakesABrowserTabLeftOpen()
    {
        running.editor()->listChange(MenuRows::New);
        settle();
        key(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        main->tabHost().setSelectedIndex(0);
        settle();
        running.editor()->listChange(MenuRows::CloseAllOrPrivacy);
        settle();
        // Nothing was unsaved: every tab went, the browser's first, and the program ended.
        QCOMPARE(main->tabHost().count(), 0);
        QVERIFY(main->hasExit);
    }

    void closeFromTheBrowserKeepsTheTabs()
    {
        type("kept");
        key(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        browser()->quitter();
        settle();
        QVERIFY(!main->isVisible());
        main.reset();
        running.start(paths());
        QCOMPARE(running.editor()->are->text(), QString("kept"));
    }
};

QTEST_MAIN(TestBrowserTabs)
#include "tst_browsertabs.moc"
