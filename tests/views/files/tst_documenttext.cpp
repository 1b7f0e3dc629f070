/*
 * Exercises the string helpers an editor needs around its files: the name shown for an address,
 * line breaks converted between stored text and the text area's "\r", and the tab to select after
 * a close. Data functions supply rows to the test of the same name, and lineBreakStyles takes each
 * row through detection, writing and validation of one style.
 */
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
        // One decoding turns "%2520" into "%20", so a second is needed to reach the space.
        QTest::newRow("escaped twice") << "file:///home/ana/my%2520app.js" << "my app.js";
        QTest::newRow("volume name") << "content://com.android.externalstorage.documents/document/primary%3ADocs%2Fa.js"
                                     << "a.js";
        QTest::newRow("long volume name") << "content://x/document/1234-ABCD-EFGH%3Acode.js" << "code.js";
        // The name starts after the last colon, so the decoded "a:b:c.js" gives "c.js", not
        // "b:c.js".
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
        // A final break counts as text, so the two sides differ.
        QVERIFY(!DocumentText::sameAsTextArea("x\ny", "x\ry\r"));
        // Line ends aside: a file of lone "\r" is the text the area holds.
        QVERIFY(DocumentText::sameAsTextArea("x\ry\r\nz", "x\ry\rz"));
        // The "\r" before "\r\n" is a break of its own: two breaks against one.
        QVERIFY(!DocumentText::sameAsTextArea("x\r\r\ny", "x\ry"));
    }

    void lineBreakStyles_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("written"); // the text area's "a\rb\r" written in that style
        QTest::newRow("none") << "abc" << "\n" << "a\nb\n";
        QTest::newRow("\n") << "a\nb\n" << "\n" << "a\nb\n";
        QTest::newRow("\r\n") << "a\r\nb" << "\r\n" << "a\r\nb\r\n";
        QTest::newRow("lone \r") << "a\rb" << "\r" << "a\rb\r";
        // A lone "\r" decides the style even after an earlier "\r\n"; without one, the first break
        // decides.
        QTest::newRow("lone \r after \r\n") << "a\r\nb\rc" << "\r" << "a\rb\r";
        QTest::newRow("\r at the very end") << "a\r\nb\r" << "\r" << "a\rb\r";
        QTest::newRow("first break \n") << "a\nb\r\n" << "\n" << "a\nb\n";
        QTest::newRow("first break \r\n") << "a\r\nb\n" << "\r\n" << "a\r\nb\r\n";
    }
    void lineBreakStyles()
    {
        QFETCH(QString, stored);
        QFETCH(QString, style);
        QCOMPARE(DocumentText::lineBreakOf(stored), style);
        QTEST(DocumentText::toStorage("a\rb\r", style), "written");
        QCOMPARE(DocumentText::validLineBreak(style), style);
    }

    void unknownStylesReadAsNewline()
    {
        for (const QString &saved : {QString(), QString("lf"), QString("\n\r"), QString(" ")})
            QCOMPARE(DocumentText::validLineBreak(saved), QString("\n"));
    }

    void namesAndSelection()
    {
        QCOMPARE(DocumentText::newDocumentName(2), QString("monFichier2.js"));
        // Three tabs: closing the middle selects its right neighbour, closing the last its left.
        QCOMPARE(DocumentText::selectionAfterRemoval(1, 2), 1);
        // No tab is left at index 2, so the selection steps back to 1; closing index 0 keeps 0,
        // where the next tab has moved.
        QCOMPARE(DocumentText::selectionAfterRemoval(2, 2), 1);
        QCOMPARE(DocumentText::selectionAfterRemoval(0, 2), 0);
    }
};

QTEST_APPLESS_MAIN(TestDocumentText)
#include "tst_documenttext.moc"
