/*
 * Writes ordinary, oversized and odd entries into a temporary folder, reads them back by path, and
 * checks either the text or the exact message that comes with a refusal. A test function with a
 * _data partner runs once per row of that table. The document limit and the current device are
 * shared settings that some rows change, so they are put back around every row. The limit check
 * goes through the encoder first and the reader second, which holds both to the same number of
 * bytes.
 */
#include "OddFiles.h"
#include "TestFiles.h"
#include "platform/Device.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Qt's meta-type system carries the values between addColumn and QFETCH. The macro specialises a
// template, so it stands at file scope, ahead of the table that uses the type.
Q_DECLARE_METATYPE(TextEncoding::Encoding)

class TestTextFile : public QObject
{
    Q_OBJECT

private slots:
    // Qt calls this before every row, so the language set by a French row does not leak into the
    // next one.
    void init() { Device::setCurrent(Device{}); }
    // Runs after a failed check too, so the 16-byte limit set in one test cannot reach the rows
    // that expect 256 MB.
    void cleanup() { TextFile::setDocumentLimit(TextFile::maxDocumentBytes); }

    void readingByPath_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("accepted");
        // An accepted file must turn back into the same bytes, so reading has to keep the CR LF as
        // it is.
        QTest::newRow("utf-8") << QByteArray("const \xc3\xa9 = 1;\r\n") << true;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("latin-1") << QByteArray("caf\xe9") << false;
        // The length is given because a QByteArray made from a bare literal would end at the NUL
        // and hold only "a".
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
        if (accepted) QCOMPARE(read.text.toUtf8(), bytes);
        else QVERIFY(read.error.contains("doc.js"));
        QVERIFY(!TextFile::read(dir.filePath("missing.js")).error.isEmpty());
    }

    // NUL is valid source text but the sign of a binary file: the editor says that, not "not UTF-8".
    void nulIsRefusedForWhatItIs_data()
    {
        QTest::addColumn<bool>("french");
        QTest::addColumn<QString>("message");
        QTest::newRow("English") << false << "\u201cdoc.js\u201d holds NUL characters, as binary files do, so it was not opened.";
        QTest::newRow("French") << true << "\u00ab\u00a0doc.js\u00a0\u00bb contient des caract\u00e8res NUL, comme les "
                                           "fichiers binaires : il n'a pas \u00e9t\u00e9 ouvert.";
    }
    void nulIsRefusedForWhatItIs()
    {
        QFETCH(bool, french);
        QTemporaryDir dir;
        const QString path = dir.filePath("doc.js");
        // The 14 counts the NUL: nine characters up to the x, then the NUL, then four more.
        QVERIFY(writeTestFile(path, QByteArray("var a = \"x\0y\";", 14)));
        Device device;
        if (french) device.language = "fr";
        Device::setCurrent(device);
        QTEST(TextFile::read(path).error, "message");
        // The same file is accepted once the caller allows NUL, so the refusal above depends on
        // the argument and not on the encoding.
        const TextFile::Read taken = TextFile::read(path, false, TextEncoding::Nul::Allowed);
        QVERIFY(taken.error.isEmpty());
        QCOMPARE(taken.text, u"var a = \"x\0y\";"_qs);
    }

    // What Open refuses, a save does not write: one bound for both, counted in bytes on disk.
    void oneBoundForOpenAndSave_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<TextEncoding::Encoding>("encoding");
        QTest::addColumn<bool>("fits");
        using TextEncoding::Encoding;
        QTest::newRow("UTF-8 at the bound") << QString(16, u'x') << Encoding::Utf8 << true;
        QTest::newRow("UTF-8 past it") << QString(17, u'x') << Encoding::Utf8 << false;
        // The limit counts bytes, not letters: nine letters of two bytes make 18, which is over
        // 16.
        QTest::newRow("two bytes a letter") << QString(9, u'\u00e9') << Encoding::Utf8 << false;
        // Fourteen letters would fit, but the three-byte mark brings them to 17.
        QTest::newRow("a mark past it") << QString(14, u'x') << Encoding::Utf8Bom << false;
        // Seven letters take 14 bytes in UTF-16, which leaves room for a two-byte mark within the
        // 16.
        QTest::newRow("UTF-16 at the bound") << QString(7, u'x') << Encoding::Utf16LE << true;
    }
    void oneBoundForOpenAndSave()
    {
        QFETCH(QString, text);
        QFETCH(TextEncoding::Encoding, encoding);
        QFETCH(bool, fits);
        // Must come before both the encoding and the reading, as both are measured against it.
        TextFile::setDocumentLimit(16);
        QTemporaryDir dir;
        const QString path = dir.filePath("doc.js");
        const TextFile::Encoded encoded = TextFile::encodeForSaving(path, text, encoding);
        QCOMPARE(encoded.error.isEmpty(), fits);
        if (!fits) {
            QVERIFY2(encoded.error.startsWith("\u201cdoc.js\u201d was not saved: it would be larger than"),
                     qPrintable(encoded.error));
            QVERIFY(encoded.error.endsWith("which cannot be opened again. Nothing was written."));
            QVERIFY(encoded.bytes.isEmpty());
            // The refused text is encoded without the limit and put on disk anyway; otherwise
            // there would be no oversized file for the read below to refuse.
            QVERIFY(writeTestFile(path, *TextEncoding::encode(text, encoding)));
        } else {
            QVERIFY(writeTestFile(path, encoded.bytes));
        }
        const TextFile::Read read = TextFile::read(path);
        QCOMPARE(read.error.isEmpty(), fits);
        if (fits) QCOMPARE(read.text, text);
        else QVERIFY(read.error.contains("is larger than"));
    }

    // Each is refused at once with its message, and left as it was.
    void refusesWhatIsNoDocument_data()
    {
        QTest::addColumn<int>("entry"); // an OddFile, or -1 for a file past the size bound
        QTest::addColumn<bool>("french");
        QTest::addColumn<QString>("message");
        const QString notRegular = "\u201cdoc.js\u201d is not a regular file, so it was not opened.";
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
        // One byte past the limit is the smallest size that must fail. A sparse file has that
        // length without its data being written out.
        if (entry < 0)
            QVERIFY(makeSparseFile(path, TextFile::maxDocumentBytes + 1));
        else
            QVERIFY(makeOddFile(OddFile(entry), path, dir.path()));
        // Taken before the read and compared after it, so a read that replaced or removed the
        // entry would show.
        const QString kind = kindOf(path);
        Device device;
        if (french) device.language = "fr";
        Device::setCurrent(device);
        const TextFile::Read read = TextFile::read(path);
        QTEST(read.error, "message");
        QVERIFY(read.text.isEmpty());
        QCOMPARE(kindOf(path), kind);
    }
};

QTEST_APPLESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
