#include "components/DocumentRecord.h"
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

    // What the text area holds of a stored text, and what a save writes of it unedited and with
    // a line added at the start: every character comes back, only the document's own breaks
    // follow its style (one kind of break alone has no form of its own: a lone "\r" among "\r\n").
    void roundTrips_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("held");    // by the text area
        QTest::addColumn<QString>("written"); // unedited
        QTest::newRow("none") << "abc" << "\n" << "abc" << "abc";
        QTest::newRow("\\n") << "a\nb\n" << "\n" << "a\rb\r" << "a\nb\n";
        QTest::newRow("\\r\\n") << "a\r\nb" << "\r\n" << "a\rb" << "a\r\nb";
        QTest::newRow("\\r") << "a\rb\r" << "\r" << "a\rb\r" << "a\rb\r";
        QTest::newRow("lone \\r among \\n") << "a\nb\rc\nd\n" << "\n" << "a\rb\nc\rd\r" << "a\nb\rc\nd\n";
        QTest::newRow("\\r\\n among \\n") << "a\nb\r\nc\n" << "\n" << "a\rb\n\rc\r" << "a\nb\r\nc\n";
        QTest::newRow("lone \\n among \\r\\n") << "a\r\nb\nc\r\n" << "\r\n" << "a\rb\nc\r" << "a\r\nb\nc\r\n";
        QTest::newRow("lone \\r among \\r\\n") << "a\r\nb\rc\r\n" << "\r\n" << "a\rb\rc\r" << "a\r\nb\r\nc\r\n";
        QTest::newRow("\\n among \\r") << "a\rb\nc\r" << "\r" << "a\rb\nc\r" << "a\rb\nc\r";
        QTest::newRow("\\r\\n among \\r") << "a\rb\r\nc\r" << "\r" << "a\rb\r\nc\r" << "a\rb\r\nc\r";
        QTest::newRow("a tie goes to the first") << "a\r\nb\nc" << "\r\n" << "a\rb\nc" << "a\r\nb\nc";
        QTest::newRow("\\r at the very end") << "a\nb\r" << "\n" << "a\rb\n" << "a\nb\r";
        // Characters that are line terminators elsewhere, and a byte-order mark inside the text.
        const std::pair<QString, const char *> styles[] = {{"\n", "LF"}, {"\r\n", "CRLF"}, {"\r", "CR"}};
        for (const char16_t c : {u'\u2028', u'\u2029', u'\u0085', u'\ufeff'}) {
            for (const auto &[style, styleName] : styles) {
                const QString stored = "a" + style + "b" + QChar(c) + "c" + style;
                QTest::addRow("U+%04X in %s", unsigned(c), styleName)
                    << stored << style << QString("a\rb") + QChar(c) + "c\r" << stored;
            }
        }
    }
    void roundTrips()
    {
        QFETCH(QString, stored);
        QFETCH(QString, style);
        QFETCH(QString, held);
        QFETCH(QString, written);
        const DocumentText::AreaText area = DocumentText::fromStorage(stored);
        QCOMPARE(area.lineBreak, style);
        QCOMPARE(area.text, held);
        QCOMPARE(DocumentText::toStorage(area.text, style), written);
        QCOMPARE(DocumentText::toStorage("new\r" + area.text, style), "new" + style + written);
        QCOMPARE(DocumentRecord::validLineBreak(style), style);
        QVERIFY(DocumentText::sameAsTextArea(stored, area.text, style));
    }

    // A huge document read from disk is held once: its text area's text is the same buffer.
    void aTextHeldOnceIsNotCopied_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("times");
        QTest::newRow("\\n") << "let a = 1;\n" << 1000;
        QTest::newRow("\\r") << "let a = 1;\r" << 1000;
        QTest::newRow("no break") << "let a = 1;" << 1000;
        QTest::newRow("\\n, tens of megabytes") << "let a = 1;\n" << 3'000'000;
    }
    void aTextHeldOnceIsNotCopied()
    {
        QFETCH(QString, line);
        QFETCH(int, times);
        QString stored = line.repeated(times);
        const QString expected = QString(line).replace(QLatin1Char('\n'), QLatin1Char('\r')).repeated(times);
        const QChar *buffer = stored.constData();
        const DocumentText::AreaText area = DocumentText::fromStorage(std::move(stored));
        QCOMPARE(area.text.constData(), buffer);
        QCOMPARE(area.text, expected);
    }

    // The style of a huge text, told by a break of another kind anywhere in it.
    void styleOfLargeTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("style");
        const QString many = QString("let a = 1;").repeated(3'000'000);
        QTest::newRow("no break") << many << "\n";
        QTest::newRow("one \\r, last") << many + "\r" << "\r";
        QTest::newRow("one \\r\\n, in the middle") << many + "\r\n" + many << "\r\n";
        QTest::newRow("\\n, and one \\r first") << "\r" + many + "\n\n" << "\n";
    }
    void styleOfLargeTexts()
    {
        QFETCH(QString, text);
        QTEST(DocumentText::lineBreakOf(text), "style");
    }

    // Opening a document again compares texts with every kind of line break as one.
    void sameTextsLineEndsAside()
    {
        QVERIFY(DocumentText::sameAsTextArea("x\r\ny\n", "x\ry\r", "\n"));
        QVERIFY(DocumentText::sameAsTextArea("x\ry\r\nz", "x\ry\rz", "\r"));
        QVERIFY(DocumentText::sameAsTextArea("x\ry\nz", "x\ny\rz", "\n"));
        QVERIFY(!DocumentText::sameAsTextArea("x\ny", "x\ry\r", "\n"));
        QVERIFY(!DocumentText::sameAsTextArea("x\r\r\ny", "x\ry", "\r\n"));
        QVERIFY(!DocumentText::sameAsTextArea("x\u2029y", "x\ry", "\n"));
    }

    void unknownStylesReadAsNewline()
    {
        for (const QString &saved : {QString(), QString("lf"), QString("\n\r"), QString(" ")})
            QCOMPARE(DocumentRecord::validLineBreak(saved), QString("\n"));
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
