// What a document's file was when read or written, and whether another program changed it since.
#include "TestFiles.h"
#include "platform/DiskStamp.h"
#include "platform/TextFile.h"

#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <cstdio>
#include <sys/stat.h>

class TestDiskStamp : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    QString path;

    DiskStamp readStamp() const { return TextFile::read(path).stamp; }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        path = dir->filePath("a.js");
        QVERIFY(writeTestFile(path, "let a = 1;\n"));
    }

    // Every way another program's write shows, and the file as it was read staying unchanged.
    void changesByAnotherProgram_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("changed");
        QTest::newRow("none") << "none" << false;
        QTest::newRow("a line added") << "append" << true;
        QTest::newRow("same size, another time") << "same size" << true;
        QTest::newRow("same size and time, other content") << "same time" << true;
        QTest::newRow("same size and time, same content") << "same content" << false;
        QTest::newRow("replaced by another file") << "replaced" << true;
        QTest::newRow("removed") << "removed" << true;
    }
    void changesByAnotherProgram()
    {
        QFETCH(QString, change);
        // Modified "now" as far as any file system's clock can tell: only the content can show a
        // write that kept the time.
        QVERIFY(setModifiedFromNow(path, 3600));
        const DiskStamp stamp = readStamp();
        QVERIFY(!stamp.isNull());
        QVERIFY(!stamp.digest.isEmpty());
        if (change == "append") QVERIFY(writeTestFile(path, "let a = 1;\nlet b;\n"));
        if (change == "same size") QVERIFY(writeTestFile(path, "let a = 2;\n") && setModifiedFromNow(path, -60));
        if (change == "same time") QVERIFY(rewriteKeepingTime(path, "let a = 2;\n"));
        if (change == "same content") QVERIFY(rewriteKeepingTime(path, "let a = 1;\n"));
        if (change == "replaced") {
            // The same bytes and even the same time, in a new file put in its place.
            const QString other = dir->filePath("other.js");
            QVERIFY(writeTestFile(other, "let a = 1;\n"));
            const qint64 ns = stamp.status.modifiedNs;
            const timespec times[2] = {{0, UTIME_OMIT}, {ns / 1'000'000'000, ns % 1'000'000'000}};
            QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(other).constData(), times, 0) == 0);
            QVERIFY(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()) == 0);
        }
        if (change == "removed") QVERIFY(QFile::remove(path));
        QTEST(changedSince(path, stamp), "changed");
    }

    // A file modified long before it was read needs no digest: its time tells.
    void anOldFileIsToldByItsTime()
    {
        QVERIFY(setModifiedFromNow(path, -3600));
        const DiskStamp stamp = readStamp();
        QVERIFY(stamp.digest.isEmpty());
        QVERIFY(!changedSince(path, stamp));
        QVERIFY(writeTestFile(path, "let a = 2;\n"));
        QVERIFY(changedSince(path, stamp));
    }

    // A write's own stamp says the file as it is now, replaced in one step.
    void aWriteStampsWhatItLeft()
    {
        FileStatus written;
        QVERIFY(!writeWholeFile(path, "let b = 2;\n", &written));
        QCOMPARE(std::optional(written), fileStatus(path));
        const DiskStamp stamp = DiskStamp::of(written, "let b = 2;\n");
        QVERIFY(!changedSince(path, stamp));
        QVERIFY(rewriteKeepingTime(path, "let b = 3;\n"));
        QVERIFY(changedSince(path, stamp));
    }

    // Kept with the saved tabs as text; what is no stamp knows nothing and never says "changed".
    void keptAsText()
    {
        QVERIFY(setModifiedFromNow(path, 3600));
        const DiskStamp stamp = readStamp();
        QCOMPARE(DiskStamp::fromText(stamp.toText()), stamp);
        QVERIFY(setModifiedFromNow(path, -3600));
        const DiskStamp old = readStamp();
        QCOMPARE(DiskStamp::fromText(old.toText()), old);
        for (const QString &text : {QString(), QString("junk"), QString("1 x 2 3 4 ab"), QString("2 1 2 3 4 ")}) {
            QVERIFY(DiskStamp::fromText(text).isNull());
            QVERIFY(!changedSince(path, DiskStamp::fromText(text)));
        }
        QVERIFY(DiskStamp().toText().isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestDiskStamp)
#include "tst_diskstamp.moc"
