/*
 * Checks that writing a whole file either replaces all of its content or leaves the entry as it
 * was, and that reading one gives all of its bytes or none. The write returns an empty optional on
 * success and a message on failure; the read returns an outcome next to its bytes. Files are
 * prepared and inspected with plain QFile helpers, so the functions under test are not used to
 * judge themselves. Odd entries are named by kind before and after, which shows whether a call
 * replaced them.
 */
#include "FullDisk.h"
#include "OddFiles.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>


namespace {

const QByteArray oldContent = "let old = 1;\n";

// The marker text keeps a file that cannot be opened apart from an empty one, which would
// otherwise compare equal in the "empty" row.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// QFile buffers what it is given, so the flush is part of the result: without it, an error in
// writing out the last bytes would go unnoticed.
bool put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

class TestWholeFile : public QObject
{
    Q_OBJECT

private slots:
    void aFullDiskLeavesTheOldFile_data()
    {
        FullDisk::addWriteSizes();
    }
    void aFullDiskLeavesTheOldFile()
    {
        QFETCH(qsizetype, size);
        FullDisk disk;
        // Without the small disk the test cannot mean anything, so it is skipped with the reason
        // and not failed.
        if (!disk.isMounted()) QSKIP(qPrintable(disk.whyNotMounted()));
        const QString path = disk.filePath("a.js");
        // The old file has to be in place before the disk is filled, as there is no room for it
        // afterwards.
        QVERIFY(put(path, oldContent));
        QVERIFY(disk.fill());

        const auto failure = writeWholeFile(path, QByteArray(size, 'x'));
        QVERIFY(failure);
        QVERIFY(!failure->isEmpty());
        QCOMPARE(contentOf(path), oldContent);
        // No temporary file is left behind to hold the space.
        QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 (QStringList{"a.js", "filler"}));
    }

    void aWriteReplacesTheWholeFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        // One byte over the 13 of the old content: any tail left from the old file would show.
        QTest::newRow("shorter") << QByteArray("x");
        QTest::newRow("longer than Qt's buffer") << QByteArray(40 * 1024, 'y');
    }
    void aWriteReplacesTheWholeFile()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath("a.js");
        QVERIFY(put(path, oldContent));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        // Read back from the file and not taken from the flags above, because Qt also reports the
        // current user's rights in this value.
        const auto permissions = QFile::permissions(path);
        QCOMPARE(writeWholeFile(path, bytes), std::nullopt);
        QCOMPARE(contentOf(path), bytes);
        QCOMPARE(QFile::permissions(path), permissions);
    }

    void aLinkToARegularFileIsWrittenThrough()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("target.js"), link = dir.filePath("link.js");
        QVERIFY(put(target, oldContent));
        QVERIFY(QFile::link(target, link));
        QCOMPARE(writeWholeFile(link, "new"), std::nullopt);
        // The link must still be a link; a write that put a new file in its place would give
        // "file" here.
        QCOMPARE(kindOf(link), QString("link to file"));
        QCOMPARE(contentOf(target), QByteArray("new"));
    }

    void whatIsNoRegularFileIsLeftAlone_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << int(OddFile::Fifo) << "fifo";
        QTest::newRow("link to a FIFO") << int(OddFile::LinkToFifo) << "link to fifo";
        // Writing through this link would create its target, so the check on "other" expects that
        // nothing has appeared there.
        QTest::newRow("dangling link") << int(OddFile::DanglingLink) << "link to nothing";
        QTest::newRow("folder") << int(OddFile::Folder) << "folder";
        QTest::newRow("device node") << int(OddFile::NullDevice) << "device";
        QTest::newRow("link to a device node") << int(OddFile::LinkToNullDevice) << "link to device";
    }
    void whatIsNoRegularFileIsLeftAlone()
    {
        QFETCH(int, entry);
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath("entry");
        QVERIFY(makeOddFile(OddFile(entry), path, dir.path()));
        const auto failure = writeWholeFile(path, "text");
        QVERIFY(failure);
        QVERIFY(!failure->isEmpty());
        QCOMPARE(kindOf(path), kind);
        // For a link, the target must have kept its kind as well: "link to " has 8 characters, so
        // "link to fifo" leaves "fifo". Plain entries and the dangling link have nothing at
        // "other", hence "none".
        QCOMPARE(kindOf(dir.filePath("other")), kind.startsWith("link to ") && kind != "link to nothing"
                                                    ? kind.mid(8) : QString("none"));
    }

    void readsRefuseWhatIsNoRegularFile_data()
    {
        QTest::addColumn<int>("entry");
        // An ordinary open for reading would wait here until some process opened the other end, so
        // a wrong order of checks would hang the test.
        QTest::newRow("FIFO without a writer") << int(OddFile::Fifo);
        QTest::newRow("link to a FIFO") << int(OddFile::LinkToFifo);
        QTest::newRow("folder") << int(OddFile::Folder);
        // Such a device never reaches an end, so its kind has to settle the matter, not the amount
        // read.
        QTest::newRow("endless device") << int(OddFile::ZeroDevice);
        QTest::newRow("link to /dev/urandom") << int(OddFile::LinkToUrandom);
    }
    void readsRefuseWhatIsNoRegularFile()
    {
        QFETCH(int, entry);
        QTemporaryDir dir;
        const QString path = dir.filePath("entry");
        QVERIFY(makeOddFile(OddFile(entry), path, dir.path()));
        const WholeFileRead read = readWholeFile(path, 1024);
        QCOMPARE(read.outcome, WholeFileRead::NotRegular);
        QVERIFY(read.bytes.isEmpty());
    }

    void readsTakeAtMostTheBound_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<qint64>("bound");
        // The outcome travels as an int, which a table column can hold without registering the
        // enumeration.
        QTest::addColumn<int>("outcome");
        QTest::newRow("empty") << qsizetype(0) << qint64(1000) << int(WholeFileRead::Read);
        QTest::newRow("below the bound") << qsizetype(100) << qint64(1000) << int(WholeFileRead::Read);
        QTest::newRow("at the bound") << qsizetype(1000) << qint64(1000) << int(WholeFileRead::Read);
        QTest::newRow("one byte over") << qsizetype(1001) << qint64(1000) << int(WholeFileRead::TooLarge);
        // Read in pieces side by side: every byte in its place.
        QTest::newRow("tens of megabytes") << qsizetype(40'000'003) << qint64(40'000'003) << int(WholeFileRead::Read);
        QTest::newRow("tens of megabytes, one byte over") << qsizetype(40'000'003) << qint64(40'000'002)
                                                          << int(WholeFileRead::TooLarge);
    }
    void readsTakeAtMostTheBound()
    {
        QFETCH(qsizetype, size);
        QFETCH(qint64, bound);
        QFETCH(int, outcome);
        QTemporaryDir dir;
        const QString path = dir.filePath("a.js");
        QByteArray bytes(size, Qt::Uninitialized);
        // The letter depends on the position and shifts with every block of 4096 bytes, so
        // misplaced pieces are likely to show. Byte 0 is 'a'; byte 4096 is 'a' + 14 + 1, which is
        // 'p'.
        for (qsizetype i = 0; i < size; ++i) bytes[i] = char('a' + i % 26 + i / 4096 % 3);
        QVERIFY(put(path, bytes));
        const WholeFileRead read = readWholeFile(path, bound);
        QCOMPARE(int(read.outcome), outcome);
        // A file over the bound gives no bytes at all, not its first part.
        QCOMPARE(read.bytes, outcome == WholeFileRead::Read ? bytes : QByteArray());
    }

    void aMissingFileIsToldApart()
    {
        QTemporaryDir dir;
        QCOMPARE(readWholeFile(dir.filePath("none.js"), 1000).outcome, WholeFileRead::Missing);
    }
};

QTEST_APPLESS_MAIN(TestWholeFile)
#include "tst_wholefile.moc"
