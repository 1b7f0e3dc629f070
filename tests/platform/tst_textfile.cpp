/*
 * Reads documents through TextFile::read and checks that it gives either the exact text or an
 * error message, never both. Ordinary files are judged by their bytes; entries that are no regular
 * file, and files past the size bound, must be refused with an exact message in the language of
 * the current Device. That Device is set through a static call and outlives a test, so init puts
 * the default back before each row.
 */
#include "OddFiles.h"
#include "TestFiles.h"
#include "platform/Device.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestTextFile : public QObject
{
    Q_OBJECT

private slots:
    // Without this, a row that follows a French one would start in French.
    void init() { Device::setCurrent(Device{}); }

    void readingByPath_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("utf-8") << QByteArray("const \xc3\xa9 = 1;\r\n") << true;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("latin-1") << QByteArray("caf\xe9") << false;
        QTest::newRow("nul") << QByteArray("a\0b", 3) << false;
    }
    void readingByPath()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath("doc.js");
        QVERIFY(writeTestFile(path, bytes));
        const TextFile::Read read = TextFile::read(path);
        QFETCH(bool, accepted);
        QCOMPARE(read.error.isEmpty(), accepted);
        // Comparing the bytes also shows that the line ending \r\n comes through unchanged.
        if (accepted) QCOMPARE(read.text.toUtf8(), bytes);
        else QVERIFY(read.error.contains("doc.js"));
        QVERIFY(!TextFile::read(dir.filePath("missing.js")).error.isEmpty());
    }

    // Each is refused at once with its message, and left as it was.
    void refusesWhatIsNoDocument_data()
    {
        QTest::addColumn<int>("entry"); // an OddFile, or -1 for a file past the size bound
        QTest::addColumn<bool>("french");
        QTest::addColumn<QString>("message");
        // The message names the path that was asked for, so for a link it shows the link's name
        // and not its target's.
        const QString notRegular = "\u201cdoc.js\u201d is not a regular file, so it was not opened.";
        // Opening a FIFO for reading normally blocks until a writer comes, and the devices below
        // never reach an end, so a read that did not look at the kind first could hang here.
        QTest::newRow("FIFO") << int(OddFile::Fifo) << false << notRegular;
        QTest::newRow("link to a FIFO") << int(OddFile::LinkToFifo) << false << notRegular;
        QTest::newRow("endless device") << int(OddFile::ZeroDevice) << false << notRegular;
        QTest::newRow("link to /dev/urandom") << int(OddFile::LinkToUrandom) << false << notRegular;
        QTest::newRow("folder") << int(OddFile::Folder) << false << notRegular;
        QTest::newRow("FIFO, French") << int(OddFile::Fifo) << true
                                      << "\u00ab\u00a0doc.js\u00a0\u00bb n'est pas un fichier ordinaire : il n'a pas "
                                         "\u00e9t\u00e9 ouvert.";
        QTest::newRow("past 256 MB") << -1 << false << "\u201cdoc.js\u201d is larger than 256 MB, so it was not opened.";
        QTest::newRow("past 256 MB, French") << -1 << true
                                             << "\u00ab\u00a0doc.js\u00a0\u00bb d\u00e9passe 256 Mo : il n'a pas \u00e9t\u00e9 ouvert.";
    }
    void refusesWhatIsNoDocument()
    {
        QFETCH(int, entry);
        QFETCH(bool, french);
        QTemporaryDir dir;
        const QString path = dir.filePath("doc.js");
        // One byte over the bound is the smallest size that has to be refused.
        if (entry < 0)
            QVERIFY(makeSparseFile(path, TextFile::maxDocumentBytes + 1));
        else
            QVERIFY(makeOddFile(OddFile(entry), path, dir.path()));
        // Noted before the read, to show afterwards that the entry was not replaced by something
        // else.
        const QString kind = kindOf(path);
        Device device;
        if (french) device.language = "fr";
        // Has to come before the read, which returns its error already worded in a language.
        Device::setCurrent(device);
        const TextFile::Read read = TextFile::read(path);
        QTEST(read.error, "message");
        QVERIFY(read.text.isEmpty());
        QCOMPARE(kindOf(path), kind);
    }
};

QTEST_APPLESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
