#include "BuildSettings.h"
#include "EditorLookup.h"
#include "FullDisk.h"
#include "OddFiles.h"
#include "RunningMain.h"
#include "ScriptedHalf.h"
#include "extensions/saf/DocumentLegacy.h"
#include "native/saf/DocumentFiles.h"
#include "native/saf/SafHalf.h"
#include "platform/Device.h"
#include "platform/TextFile.h"
#include "views/EditorDialogs.h"
#include "views/Main_mobile.h"
#include "views/MenuRows.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

// The application object with the desktop document storage, as the program runs them, on files
// that fight back: a full disk, and open-with requests for what is no document.
class TestRealDocuments : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir; // a fresh one for each case: nothing carries over
    RunningMain running;
    std::unique_ptr<Main> &main = running.main;

    Main_mobile *editor() const { return running.editor(); }
    MyViewNavigator *tab() const { return running.tab(0); }
    static void settle() { RunningMain::settle(); }

private slots:
    void init()
    {
        Device::setCurrent(Device{});
        ScriptedHalf::install("com.ump");
        ScriptedHalf::install(BuildSettings::tokenizerId);
        DocumentLegacy::dispose();
        registerSafHalf();
        dir = std::make_unique<QTemporaryDir>();
        running.start({dir->filePath("memoPositions.ini"), dir->filePath("viewState")});
    }
    void cleanup()
    {
        main.reset();
        DocumentLegacy::dispose();
        dir.reset();
    }

    // The file keeps its text, the tab stays unsaved and the message box says why.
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
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(old), old.size());
        }
        QVERIFY(disk.fill());

        DocumentEvent read;
        read.type = DocumentEvent::READ;
        read.uri = DocumentFiles::addressOf(path);
        read.content = QString::fromUtf8(old);
        main->onRead(read);
        settle();
        QVERIFY(tab()->record().mark.isSaved);
        // Lines of 64 units; a person's key press makes the text unsaved.
        QString text;
        while (text.size() + 64 < size) text += QString(63, u'x') + u'\r';
        textAreaOf(editor())->setText(text + QString(size - 1 - text.size(), u'y'));
        QTest::mouseClick(textAreaOf(editor())->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClick(textAreaOf(editor()), Qt::Key_Z);
        settle();
        QCOMPARE(textAreaOf(editor())->text().size(), size);
        QVERIFY(!tab()->record().mark.isSaved);

        editor()->runMenuRow(MenuRows::Save);
        settle();
        QVERIFY(!tab()->record().mark.isSaved);
        QVERIFY(dialogsOf(editor())->dialog(Dialog::Message)->isOpen());
        QVERIFY2(dialogsOf(editor())->messageText->text().contains("could not be saved"),
                 qPrintable(dialogsOf(editor())->messageText->text()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old);
    }

    // Refused at once with a message: no hang, no crash, and the typed text stays.
    void openWithOfWhatIsNoDocument_data()
    {
        QTest::addColumn<int>("entry"); // an OddFile, or -1 for a file past the size bound
        QTest::newRow("FIFO") << int(OddFile::Fifo);
        QTest::newRow("endless device") << int(OddFile::ZeroDevice);
        QTest::newRow("link to /dev/urandom") << int(OddFile::LinkToUrandom);
        QTest::newRow("past 256 MB") << -1;
    }
    void openWithOfWhatIsNoDocument()
    {
        QFETCH(int, entry);
        const QString path = dir->filePath("handed.js");
        QVERIFY(entry < 0 ? makeSparseFile(path, TextFile::maxDocumentBytes + 1)
                          : makeOddFile(OddFile(entry), path, dir->path()));
        QTest::mouseClick(textAreaOf(editor())->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClicks(textAreaOf(editor()), "typed");
        settle();

        main->openChemSAFCL({DocumentFiles::addressOf(path)});
        settle();
        QCOMPARE(main->tabHost().count(), 1);
        QCOMPARE(textAreaOf(editor())->text(), QString("typed"));
        QVERIFY(!tab()->record().mark.isSaved);
        QVERIFY(dialogsOf(editor())->dialog(Dialog::Message)->isOpen());
        QVERIFY2(dialogsOf(editor())->messageText->text().contains("handed.js"),
                 qPrintable(dialogsOf(editor())->messageText->text()));
    }
};

QTEST_MAIN(TestRealDocuments)
#include "tst_realdocuments.moc"
