/*
 * Drives the choice of the tab that receives an opened document, and the reading of a document by
 * path or by address, through two tables of rows. The placement rows write their tabs as short
 * specs, which become records and then a list of pointers where a browser tab is null, so list
 * positions stay tab indexes. The reading rows end by matching each document's record against its
 * own wanted key, the same kind of key the placement rows search with.
 */
#include "views/files/DocumentPlacement.h"

#include <QTest>

using namespace DocumentPlacement;

// The macro specialises a Qt template and so stands at global scope, outside the namespace below;
// the table columns of these types need it.
Q_DECLARE_METATYPE(Wanted)
Q_DECLARE_METATYPE(Placement)
Q_DECLARE_METATYPE(Document)

namespace {
// A tab as a short spec: "-" a browser tab, "a:<address>" a document by address, "p:<folder>/<name>"
// one by path, "" an empty document.
std::optional<DocumentRecord> tabOf(const QString &spec)
{
    if (spec == "-") return std::nullopt;
    DocumentRecord record;
    if (spec.startsWith("a:")) record.address = spec.mid(2);
    // "p:/w/src/a.js" gives the folder "/w/src" and the name "a.js"; the address stays unset, so a
    // record is found by one key only.
    if (spec.startsWith("p:")) {
        record.folder = spec.mid(2).section('/', 0, -2);
        record.fileName = spec.section('/', -1);
    }
    return record;
}
}

// Which tab receives a document being opened, whichever way it was asked for.
class TestDocumentPlacement : public QObject
{
    Q_OBJECT
private slots:
    void receiver_data()
    {
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<bool>("untouched");
        QTest::addColumn<Wanted>("wanted");
        QTest::addColumn<Placement>("expected");
        const Wanted address{"file:///w/a.js", {}};
        const Wanted path{{}, "/w/src/a.js"};
        // A new tab has no index yet, hence -1.
        const Placement newTab{Receiver::NewTab, -1};
        const Placement first{Receiver::FirstTab, 0};

        QTest::newRow("untouched first tab takes it") << QStringList{""} << true << address << first;
        QTest::newRow("after typing: a new tab") << QStringList{""} << false << address << newTab;
        QTest::newRow("open by address: the tab holding it")
            << QStringList{"", "a:file:///w/b.js", "a:file:///w/a.js"} << false << address << Placement{Receiver::HoldingTab, 2};
        QTest::newRow("open by path: the tab holding it")
            << QStringList{"", "p:/w/src/a.js"} << false << path << Placement{Receiver::HoldingTab, 1};
        // "/w/./src//a.js" cleans to "/w/src/a.js", the path of tab 1.
        QTest::newRow("the path compared cleaned")
            << QStringList{"", "p:/w/src/a.js"} << false << Wanted{{}, "/w/./src//a.js"}
            << Placement{Receiver::HoldingTab, 1};
        QTest::newRow("the first of two holding it") << QStringList{"a:file:///w/a.js", "a:file:///w/a.js"} << false
                                                     << address << Placement{Receiver::HoldingTab, 0};
        QTest::newRow("holding it comes before untouched")
            << QStringList{"a:file:///w/a.js"} << true << address << Placement{Receiver::HoldingTab, 0};
        QTest::newRow("another folder, the same name") << QStringList{"", "p:/w/lib/a.js"} << false << path << newTab;
        // The address and the path name the same file here, yet the two kinds of key are not
        // compared with each other.
        QTest::newRow("a path never matches an address")
            << QStringList{"", "a:file:///w/src/a.js"} << false << path << newTab;
        QTest::newRow("an address never matches a path") << QStringList{"", "p:/w/a.js"} << false << address << newTab;
        // Both keys are empty on both sides, so plain equality would wrongly pick tab 0.
        QTest::newRow("an empty address matches no empty one") << QStringList{""} << false << Wanted{} << newTab;
        // The browser still counts in the index: the answer is 2, not 1.
        QTest::newRow("browser tabs are passed over")
            << QStringList{"", "-", "a:file:///w/a.js"} << false << address << Placement{Receiver::HoldingTab, 2};
        // Untouched helps only a document at index 0; the empty one at index 1 is not taken.
        QTest::newRow("untouched, the browser before it") << QStringList{"-", ""} << true << address << newTab;
        QTest::newRow("no tab at all") << QStringList{} << true << address << newTab;
    }
    void receiver()
    {
        QFETCH(QStringList, tabs);
        QFETCH(bool, untouched);
        QFETCH(Wanted, wanted);
        std::vector<std::optional<DocumentRecord>> records;
        for (const QString &spec : tabs) records.push_back(tabOf(spec));
        // Filled only once records is complete, since a growing vector may move its elements and
        // leave earlier pointers dangling.
        QList<const DocumentRecord *> pointers;
        for (const auto &record : records) pointers << (record ? &*record : nullptr);
        // Qualified because the slot of the same name hides the function under test.
        QTEST(DocumentPlacement::receiver(pointers, wanted, untouched), "expected");
    }

    void documentsRead_data()
    {
        QTest::addColumn<Document>("document");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("lineBreak");
        QTest::addColumn<QString>("areaText");
        QTest::addColumn<QString>("browserFolder");
        // The ".." is resolved in the folder, and "\r\n" is held as a single "\r" in the area
        // while the record keeps the original break.
        QTest::newRow("by path") << Document::byPath("/w/src/../lib/a.js", "x\r\ny", TextEncoding::Encoding::Utf8, "s")
                                 << "a.js" << "\r\n" << "x\ry" << "/w/lib";
        QTest::newRow("a local address") << Document::byAddress("file:///w/b.js", "b.js", "x\ny", "", "s") << "b.js"
                                         << "\n" << "x\ry" << "/w";
        // An address that is not a local file gives no folder to browse, and a text without breaks
        // falls back to "\n".
        QTest::newRow("an address of another kind")
            << Document::byAddress("content://docs/7", "seven.js", "", "", "") << "seven.js" << "\n" << "" << "";
    }
    void documentsRead()
    {
        QFETCH(Document, document);
        QTEST(document.record.fileName, "name");
        QTEST(document.record.lineBreak, "lineBreak");
        QTEST(document.areaText, "areaText");
        QTEST(document.browserFolder(), "browserFolder");
        QVERIFY(document.record.mark.isSaved);
        // The document read is the one the placement looks for.
        QVERIFY(holds(document.record, document.wanted));
    }
};

QTEST_MAIN(TestDocumentPlacement)
#include "tst_documentplacement.moc"
