/*
 * Writes and reads INI files through SettingsStore and compares the results with Qt's own
 * QSettings. A set value can be read back at once but reaches the disk through flush(), which
 * reports success; opening a second store on the same path stands for a restart. Absent or badly
 * typed values read as absent, and a file the store will not use gives a refusal text. Some tests
 * share one path, cleared before each run, while the others work in a folder or disk of their own.
 */
#include "FullDisk.h"
#include "OddFiles.h"
#include "platform/SettingsStore.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

class TestSettingsStore : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QString path() const { return dir.filePath("memoPositions.ini"); }

private slots:
    // Qt Test calls this before every test function and every data row, so no row reads a file
    // left by the one before.
    void init() { QFile::remove(path()); }

    void absentKeysReadAsAbsent()
    {
        SettingsStore store(path());
        QVERIFY(!store.contains("loopMax"));
        QVERIFY(!store.unsignedValue("loopMax"));
        QVERIFY(!store.boolean("KB"));
        QVERIFY(!store.colour("colo1"));
        QVERIFY(!store.text("dir"));
    }

    void typedValuesSurviveARestart()
    {
        {
            // The inner block ends this store before the next one opens, so the values checked
            // below can come from the file alone.
            SettingsStore store(path());
            store.setValue("loopMax", 250u);
            store.setValue("KB", true);
            store.setValue("colo1", 0x5C77C8u);
            store.setValue("selectedIndex", -1);
            store.setValue("dir", "/home/user/My Files");
            QVERIFY(store.flush());
        }
        SettingsStore store(path());
        QCOMPARE(store.unsignedValue("loopMax"), 250u);
        QCOMPARE(store.boolean("KB"), true);
        QCOMPARE(store.colour("colo1"), 0x5C77C8u);
        QCOMPARE(store.integer("selectedIndex"), -1);
        QCOMPARE(store.text("dir"), QString("/home/user/My Files"));
    }

    void wrongTypesReadAsAbsent_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("text for numbers") << QByteArray("[General]\nloopMax=abc\ncolo1=red\nKB=maybe\n");
        // 16777216 is 0x1000000, one more than the largest 24-bit colour, 0xFFFFFF. The -5 does
        // not fit an unsigned value, and 1 is not taken as a boolean.
        QTest::newRow("colour too large") << QByteArray("[General]\nloopMax=-5\ncolo1=16777216\nKB=1\n");
        QTest::newRow("garbage file") << QByteArray("\x01\x02\xff\xfe[[[=\n===\n");
    }
    void wrongTypesReadAsAbsent()
    {
        QFETCH(QByteArray, content);
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing writes out the buffered bytes before the store reads the file.
        file.close();
        SettingsStore store(path());
        QVERIFY(!store.unsignedValue("loopMax"));
        QVERIFY(!store.colour("colo1"));
        QVERIFY(!store.boolean("KB"));
    }

    // What the store writes, Qt's INI reader reads back as it was, and so does the store.
    void textsComeBackAsWritten_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain path") << "/home/user/My Files";
        QTest::newRow("address") << "file:///home/user/caf%C3%A9.js?x=1#top";
        QTest::newRow("empty") << "";
        // INI readers trim unquoted spaces around a value, so these survive only if the writer
        // protects them.
        QTest::newRow("spaces at both ends") << "  a  ";
        // Unquoted, the comma would make Qt read a list and the semicolon would start a comment.
        QTest::newRow("separators") << "a,b;c=d";
        QTest::newRow("quotes and backslashes") << "C:\\dir\\\"x\"";
        QTest::newRow("line breaks and tab") << "a\nb\r\nc\td";
        // Qt's reader takes hex digits for as long as they follow \x. Written plainly as \x1 and
        // then bc, the text would come back as the single character 0x1BC.
        QTest::newRow("control before a hex digit") << QString("a") + QChar(1) + "bc" + QChar(0x1F) + "9";
        // Qt marks typed values with a leading @, so a text that starts with one has to be
        // escaped; the next row checks that exactly one level is undone.
        QTest::newRow("leading at sign") << "@Variant(nothing)";
        QTest::newRow("two at signs") << "@@x";
        QTest::newRow("accents and emoji") << "\u00e9t\u00e9 \u6f22\u5b57 \U0001F600";
        QTest::newRow("percent and hash") << "100% #1 [General]";
    }
    void textsComeBackAsWritten()
    {
        QFETCH(QString, text);
        // A folder of its own: Qt's reader keeps what it read of a path while the size and the time
        // of the file stay the same.
        QTemporaryDir scratch;
        const QString file = scratch.filePath("memoPositions.ini");
        {
            SettingsStore store(file);
            store.setValue("dir", text);
            // The space, slash and accent put the escaping of keys to the test as well as that of
            // values.
            store.setValue("odd key/\u00e9", text);
            QVERIFY(store.flush());
        }
        const QSettings qt(file, QSettings::IniFormat);
        QCOMPARE(qt.value("dir").toString(), text);
        QCOMPARE(qt.value("odd key/\u00e9").toString(), text);
        SettingsStore store(file);
        QCOMPARE(store.text("dir"), text);
        QCOMPARE(store.text("odd key/\u00e9"), text);

        // And what Qt's writer wrote (earlier versions of the program), the store reads as it was.
        const QString qtFile = scratch.filePath("qt.ini");
        // The temporary QSettings is destroyed at the end of this statement and writes its file
        // then, before the store opens it.
        QSettings(qtFile, QSettings::IniFormat).setValue("dir", text);
        QCOMPARE(SettingsStore(qtFile).text("dir"), text);
    }

    void filesQtWroteStillLoad()
    {
        {
            QSettings qt(path(), QSettings::IniFormat);
            qt.setValue("loopMax", 250u);
            qt.setValue("KB", true);
            qt.setValue("selectedIndex", -1);
            // Qt stores this as key in a section named group, yet the store finds it under the
            // full name with the slash.
            qt.setValue("group/key", "in a group");
        }
        SettingsStore store(path());
        QCOMPARE(store.unsignedValue("loopMax"), 250u);
        QCOMPARE(store.boolean("KB"), true);
        QCOMPARE(store.integer("selectedIndex"), -1);
        QCOMPARE(store.text("group/key"), QString("in a group"));
        QVERIFY(store.refusal().isEmpty());
    }

    // Neither read (a FIFO would block the start) nor replaced: the defaults apply and nothing is
    // written, however often flush is asked.
    void whatIsNoSettingsFileIsLeftAlone_data()
    {
        QTest::addColumn<int>("entry"); // an OddFile, or -1 for a file past the size bound
        QTest::newRow("FIFO") << int(OddFile::Fifo);
        QTest::newRow("link to a FIFO") << int(OddFile::LinkToFifo);
        QTest::newRow("device node") << int(OddFile::NullDevice);
        QTest::newRow("link to a device node") << int(OddFile::LinkToNullDevice);
        QTest::newRow("link to /dev/urandom") << int(OddFile::LinkToUrandom);
        QTest::newRow("folder") << int(OddFile::Folder);
        QTest::newRow("past the size bound") << -1;
    }
    void whatIsNoSettingsFileIsLeftAlone()
    {
        QFETCH(int, entry);
        QTemporaryDir scratch;
        const QString file = scratch.filePath("memoPositions.ini");
        // The sparse file is one byte longer than the bound without filling the disk with real
        // data.
        QVERIFY(entry < 0 ? makeSparseFile(file, SettingsStore::maxFileBytes + 1)
                          : makeOddFile(OddFile(entry), file, scratch.path()));
        // Taken before the store touches the path, so that the comparison after flush() shows
        // whether the entry was replaced.
        const QString kind = kindOf(file);
        SettingsStore store(file);
        QVERIFY(!store.refusal().isEmpty());
        QVERIFY(!store.contains("loopMax"));
        store.setValue("loopMax", 250u);
        QCOMPARE(store.unsignedValue("loopMax"), 250u); // kept for the run
        QVERIFY(!store.flush());
        QCOMPARE(kindOf(file), kind);
        // The link staying a link is not enough: its target must still be a device, not a plain
        // file put in its place.
        if (entry == int(OddFile::LinkToNullDevice)) QCOMPARE(kindOf(scratch.filePath("other")), QString("device"));
    }

    // Replacing the link itself would leave a plain file there and the old value in the target. So
    // the test checks that the link remains and reads the new value through the target's own path.
    void aLinkToARegularFileIsWrittenThrough()
    {
        QTemporaryDir scratch;
        const QString target = scratch.filePath("real.ini"), link = scratch.filePath("memoPositions.ini");
        {
            SettingsStore store(target);
            store.setValue("KB", true);
            QVERIFY(store.flush());
        }
        QVERIFY(QFile::link(target, link));
        SettingsStore store(link);
        QCOMPARE(store.boolean("KB"), true);
        store.setValue("KB", false);
        QVERIFY(store.flush());
        QCOMPARE(kindOf(link), QString("link to file"));
        QCOMPARE(SettingsStore(target).boolean("KB"), false);
    }

    void aFullDiskKeepsTheOldFile()
    {
        FullDisk disk;
        // Without the small mounted disk there is nothing to fill, so the test is skipped with the
        // reason.
        if (!disk.isMounted()) QSKIP(qPrintable(disk.whyNotMounted()));
        const QString file = disk.filePath("memoPositions.ini");
        {
            SettingsStore store(file);
            store.setValue("loopMax", 250u);
            QVERIFY(store.flush());
        }
        // Filled after the first flush, so a complete older file exists when the second one fails.
        QVERIFY(disk.fill());
        SettingsStore store(file);
        store.setValue("dir", QString(3000, 'd'));
        QVERIFY(!store.flush());
        // New stores read what is on the disk: the old 250 must be intact and no part of the
        // failed write may show.
        QCOMPARE(SettingsStore(file).unsignedValue("loopMax"), 250u);
        QVERIFY(!SettingsStore(file).contains("dir"));
    }
};

// The tests pass full paths and need no application object.
QTEST_APPLESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
