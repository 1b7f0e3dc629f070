#include "views/files/DocumentText.h"

#include <QTest>

class TestDocumentText : public QObject
{
    Q_OBJECT
private slots:
    void nameFromAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "file:///home/ana/app.js" << "app.js";
        QTest::newRow("space escaped") << "file:///home/ana/my%20app.js" << "my app.js";
        QTest::newRow("escaped twice") << "file:///home/ana/my%2520app.js" << "my app.js";
        QTest::newRow("volume name") << "content://com.android.externalstorage.documents/document/primary%3ADocs%2Fa.js"
                                     << "a.js";
        QTest::newRow("long volume name") << "content://x/document/1234-ABCD-EFGH%3Acode.js" << "code.js";
        QTest::newRow("colons in the name") << "content://x/document/a%3Ab%3Ac.js" << "c.js";
        QTest::newRow("hash and question") << "file:///tmp/a%23b%3Fc.js" << "a#b?c.js";
    }
    void nameFromAddress()
    {
        QFETCH(QString, address);
        QTEST(DocumentText::nameFromAddress(address), "name");
    }

    void lineEnds()
    {
        QCOMPARE(DocumentText::fromStorage("a\r\nb\r\n\r\nc\rd"), QString("a\nb\n\nc\rd"));
        QVERIFY(DocumentText::sameAsTextArea(DocumentText::fromStorage("x\r\ny\n"), "x\ry\r"));
        QVERIFY(!DocumentText::sameAsTextArea("x\ny", "x\ry\r"));
    }

    void namesAndSelection()
    {
        QCOMPARE(DocumentText::newDocumentName(2), QString("monFichier2.js"));
        // Three tabs: closing the middle selects its right neighbour, closing the last its left.
        QCOMPARE(DocumentText::selectionAfterRemoval(1, 2), 1);
        QCOMPARE(DocumentText::selectionAfterRemoval(2, 2), 1);
        QCOMPARE(DocumentText::selectionAfterRemoval(0, 2), 0);
    }
};

QTEST_APPLESS_MAIN(TestDocumentText)
#include "tst_documenttext.moc"
