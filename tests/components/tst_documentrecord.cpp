/*
 * Checks that a document record survives being written to a QVariantMap and read back, which keys
 * that map holds, and what is assumed for missing or unknown values. It also checks the file path
 * built from folder and name, and that a MyViewNavigator tab signals a change only when its record
 * really differs. Two sample records serve most tests: one known by an address, the other by a
 * folder.
 */
#include "components/DocumentRecord.h"
#include "components/MyViewNavigator.h"

#include <QSignalSpy>
#include <QTest>

// Lets a whole record be a column of a test table, as addColumn and QFETCH need a type known to
// the meta-type system.
Q_DECLARE_METATYPE(DocumentRecord)

namespace {
// Has an address but no folder, so it has no file path. Its mark is unsaved at position 7.
DocumentRecord byAddress()
{
    DocumentRecord record;
    record.address = "content://docs/tree/a%20b.js";
    record.fileName = "a b.js";
    record.mark = {false, 7};
    record.lineBreak = "\r\n";
    record.encoding = TextEncoding::Encoding::Utf16BE;
    record.diskStamp = "12:1700000000000";
    return record;
}
// Has a folder but no address. Its position 0 is a real position, which must not be mistaken for
// having none.
DocumentRecord byPath()
{
    DocumentRecord record;
    record.folder = "/home/é/src";
    record.fileName = "main.js";
    record.mark = {true, 0};
    record.lineBreak = "\r";
    record.encoding = TextEncoding::Encoding::Windows1252;
    return record;
}
}

// The record of a document tab, as the saved tabs keep it.
class TestDocumentRecord : public QObject
{
    Q_OBJECT
private slots:
    void roundTrips_data()
    {
        QTest::addColumn<DocumentRecord>("record");
        QTest::newRow("a new document") << DocumentRecord{};
        QTest::newRow("by address, unsaved, UTF-16") << byAddress();
        QTest::newRow("by path, saved at the start") << byPath();
        DocumentRecord both = byPath();
        both.address = "file:///home/%C3%A9/src/main.js";
        // Without a position the key is left out of the map, and reading must give back an unset
        // position, not 0.
        both.mark.position.reset();
        QTest::newRow("saved as a file: both") << both;
    }
    void roundTrips()
    {
        QFETCH(DocumentRecord, record);
        QCOMPARE(DocumentRecord::fromState(record.toState()), record);
    }

    // The keys and values a saved state holds: older and newer versions read them.
    void writesTheKeysOfTheSavedState()
    {
        const QVariantMap path = byPath().toState();
        // The whole map is compared, so an extra key fails as well as a missing one. An empty
        // address and stamp are still written, unlike the position and folder.
        QCOMPARE(path, (QVariantMap{{"fileEnr", "main.js"}, {"save", true}, {"pos", 0.0}, {"uri", ""},
                                    {"dir", "file:///home/é/src"}, {"lineBreak", "\r"},
                                    {"encoding", TextEncoding::name(TextEncoding::Encoding::Windows1252)},
                                    {"diskStamp", ""}}));
        // No saved position and no folder: the keys are left out rather than written empty.
        const QVariantMap fresh = DocumentRecord{}.toState();
        QVERIFY(!fresh.contains("pos") && !fresh.contains("dir"));
        // A document that has never been changed counts as saved.
        QCOMPARE(fresh.value("save"), QVariant(true));
    }

    void readsWhatOlderVersionsSaved_data()
    {
        QTest::addColumn<QVariantMap>("saved");
        QTest::addColumn<DocumentRecord>("expected");
        // Apart from the name this record keeps its defaults, so it is what missing keys must
        // give, and also what an unknown line break or encoding falls back to.
        DocumentRecord named;
        named.fileName = "old.js";
        QTest::newRow("name only") << QVariantMap{{"fileEnr", "old.js"}} << named;
        QTest::newRow("unknown line break") << QVariantMap{{"fileEnr", "old.js"}, {"lineBreak", "lf"}} << named;
        QTest::newRow("unknown encoding") << QVariantMap{{"fileEnr", "old.js"}, {"encoding", "EBCDIC"}} << named;
        DocumentRecord unsaved = named;
        unsaved.mark = {false, 3};
        // The position is given as an integer here, though toState() is compared with 0.0 above;
        // both kinds of number must be read.
        QTest::newRow("unsaved at a position")
            << QVariantMap{{"fileEnr", "old.js"}, {"save", false}, {"pos", 3}} << unsaved;
        DocumentRecord inFolder = named;
        inFolder.folder = "/w/a b";
        // The folder is stored as a file address but held as a plain path, so "%20" becomes a
        // blank.
        QTest::newRow("folder as an address") << QVariantMap{{"fileEnr", "old.js"}, {"dir", "file:///w/a%20b"}} << inFolder;
    }
    void readsWhatOlderVersionsSaved()
    {
        QFETCH(QVariantMap, saved);
        QTEST(DocumentRecord::fromState(saved), "expected");
    }

    void filePathOfADocumentOpenedByPath()
    {
        QCOMPARE(byPath().filePath(), QString("/home/é/src/main.js"));
        DocumentRecord untidy = byPath();
        // The ".", the doubled slash and the slash at the end must all vanish from the path.
        untidy.folder = "/home/./é//src/";
        QCOMPARE(untidy.filePath(), QString("/home/é/src/main.js"));
        QCOMPARE(byAddress().filePath(), QString()); // no folder: no file path
    }

    // The tab tells of every change of its record, and of nothing else; its label is the name.
    void theTabTellsOfChanges()
    {
        MyViewNavigator tab;
        QSignalSpy changes(&tab, &MyViewNavigator::recordChanged);
        tab.setRecord(byAddress());
        QCOMPARE(changes.count(), 1);
        QCOMPARE(tab.label(), QString("a b.js"));
        // Neither this nor the next call alters anything: the record is the same, and its mark is
        // already unsaved. The count therefore stays at 1.
        tab.setRecord(byAddress());
        tab.changeRecord([](DocumentRecord &record) { record.mark.isSaved = false; });
        QCOMPARE(changes.count(), 1);
        // Only the saved flag differs from the old mark {false, 7}, and that alone must be
        // signalled.
        tab.setMark({true, 7});
        QCOMPARE(changes.count(), 2);
        QCOMPARE(tab.record().mark, (SavedMark{true, 7}));
        tab.changeRecord([](DocumentRecord &record) { record.fileName = "b.js"; });
        QCOMPARE(changes.count(), 3);
        QCOMPARE(tab.label(), QString("b.js"));
    }
};

QTEST_MAIN(TestDocumentRecord)
#include "tst_documentrecord.moc"
