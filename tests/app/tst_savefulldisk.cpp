/*
 * Puts a short script on a mounted test disk, fills that disk, brings the open document to a
 * chosen length in the running editor and expects the save to be refused. FullDisk::addWriteSizes
 * supplies the lengths. For each length, init builds a fresh application and cleanup destroys it,
 * while the settings directory is shared by all rows.
 */
#include "BuildSettings.h"
#include "FullDisk.h"
#include "ScriptedHalf.h"
#include "app/Main.h"
#include "extensions/saf/DocumentLegacy.h"
#include "native/saf/DocumentFiles.h"
#include "native/saf/SafHalf.h"
#include "platform/Device.h"
#include "views/EditorDialogs.h"
#include "views/Main_mobile.h"
#include "views/MenuRows.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

// Save of an open document on a full disk, through the application object and the desktop
// document storage as the program runs them: the file keeps its text, the tab stays unsaved and
// the message box says why.
class TestSaveFullDisk : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    std::unique_ptr<Main> main;

    Main_mobile *editor() const { return main->activeEditor(); }
    MyViewNavigator *tab() const { return qobject_cast<MyViewNavigator *>(main->tabHost().navigator(0)); }
    void settle()
    {
        // Several passes, because handling one event may post another that a single pass could
        // leave waiting.
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    }

private slots:
    void init()
    {
        Device::setCurrent(Device{});
        ScriptedHalf::install("com.ump");
        ScriptedHalf::install(BuildSettings::tokenizerId);
        DocumentLegacy::dispose();
        registerSafHalf();
        main = std::make_unique<Main>(MainPaths{dir.filePath("memoPositions.ini"), dir.filePath("viewState")});
        main->resize(480, 854);
        main->show();
        main->start();
        settle();
    }
    void cleanup()
    {
        main.reset();
        DocumentLegacy::dispose();
    }

    void saveOnAFullDiskIsNoSave_data()
    {
        FullDisk::addWriteSizes();
    }
    void saveOnAFullDiskIsNoSave()
    {
        QFETCH(qsizetype, size);
        FullDisk disk;
        if (!disk.isMounted()) QSKIP(qPrintable(disk.whyNotMounted()));
        const QString path = disk.filePath("a.js");
        const QByteArray old = "let a = 1;\n";
        {
            // The inner block closes the file, so the old text has left QFile's buffer before the
            // disk is filled.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(old), old.size());
        }
        QVERIFY(disk.fill());

        DocumentEvent read;
        read.type = DocumentEvent::READ;
        read.uri = DocumentFiles::addressOf(path);
        read.content = QString::fromUtf8(old);
        // The read result is handed straight to the application, so no picker is needed to open
        // the document.
        main->onRead(read);
        settle();
        QVERIFY(tab()->save);
        // Lines of 64 units; a person's key press makes the text unsaved.
        QString text;
        while (text.size() + 64 < size) text += QString(63, u'x') + u'\r';
        // The text set here is one unit short of size, and the key press adds the last one. For
        // size 100 the loop makes one line of 64 units, then come 35 of "y", which gives 99, and
        // the "z" makes 100.
        editor()->are->setText(text + QString(size - 1 - text.size(), u'y'));
        QTest::mouseClick(editor()->are->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClick(editor()->are, Qt::Key_Z);
        settle();
        QCOMPARE(editor()->are->text().size(), size);
        QVERIFY(!tab()->save);

        editor()->listChange(MenuRows::Save);
        settle();
        QVERIFY(!tab()->save);
        QVERIFY(editor()->dialogs->dialog("alertRech")->isOpen());
        QVERIFY2(editor()->dialogs->alertRechText->text().contains("could not be saved"),
                 qPrintable(editor()->dialogs->alertRechText->text()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Reading the bytes back catches a save that empties or shortens the file before it fails.
        QCOMPARE(file.readAll(), old);
    }
};

QTEST_MAIN(TestSaveFullDisk)
#include "tst_savefulldisk.moc"
