/*
 * Checks the two text rules of the go-to-line dialog on plain strings: the heading and proposed
 * entry for a caret or selection, and the positions that a typed entry selects. Lines are split at
 * carriage returns, so a text has one line more than it has breaks, and an empty text has one
 * line. For typed entries the outcome and the positions are turned into a single string, so that
 * one column can say what is selected or why nothing is.
 */
#include "views/lines/LineRange.h"

#include <QTest>

namespace {
// "l1\rl2\r...\rln"
QString lines(int count)
{
    QStringList result;
    for (int i = 1; i <= count; ++i) result << QString("l%1").arg(i);
    return result.join('\r');
}
}

class TestLineRange : public QObject
{
    Q_OBJECT
private slots:
    void heading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("active");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("entry"); // "-": the entry keeps its text
        const QString text = lines(240);
        // The leading l and the closing break make the match exact: "l12\r" is not found inside
        // l112 or l120. The + 1 puts the caret inside the line.
        const int line12 = int(text.indexOf("l12\r")) + 1;
        const int line3 = int(text.indexOf("l3\r"));
        const int line7 = int(text.indexOf("l7\r")) + 2;
        QTest::newRow("caret") << text << line12 << line12 << "Line" << "Line 12 / 240" << "12";
        QTest::newRow("caret, French") << text << line12 << line12 << "Ligne" << "Ligne 12 / 240" << "12";
        QTest::newRow("selection") << text << line3 << line7 << "Line" << "Lines 3-7 / 240" << "3-7";
        // The anchor lies after the active end here; the lower position still gives the first
        // line.
        QTest::newRow("selection made backwards") << text << line7 << line3 << "Ligne" << "Lignes 3-7 / 240" << "3-7";
        QTest::newRow("selection within a line") << text << line3 << line3 + 2 << "Line" << "Line 3 / 240" << "3";
        // One break lies before position 2, so the line is 1 + 1 = 2; position 1 in the next row
        // is still in front of that break.
        QTest::newRow("caret at a line's start") << "a\rb" << 2 << 2 << "Line" << "Line 2 / 2" << "2";
        QTest::newRow("caret before a line break") << "a\rb" << 1 << 1 << "Line" << "Line 1 / 2" << "1";
        QTest::newRow("empty text") << "" << 0 << 0 << "Line" << "Line 1 / 1" << "1";
        // With no caret the heading gives the line count, adding an s to the given word unless the
        // count is 1, and no entry is proposed.
        QTest::newRow("no caret") << text << -1 << -1 << "Line" << "240 Lines" << "-";
        QTest::newRow("no caret, French") << text << -1 << -1 << "Ligne" << "240 Lignes" << "-";
        QTest::newRow("no caret, one line") << "abc" << -1 << -1 << "Line" << "1 Line" << "-";
    }
    void heading()
    {
        QFETCH(QString, text);
        QFETCH(int, anchor);
        QFETCH(int, active);
        QFETCH(QString, word);
        QFETCH(QString, entry);
        const LineRange::Heading heading = LineRange::heading(text, anchor, active, word);
        QTEST(heading.text, "heading");
        QCOMPARE(heading.entry.value_or("-"), entry);
    }

    // What an entry selects, as the selected text; "refused" for "Syntax Error", "empty" for
    // "Field empty".
    void entry_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("selected");
        const QString ten = lines(10);
        QTest::newRow("first line") << ten << "1" << "l1";
        QTest::newRow("last line") << ten << "10" << "l10";
        QTest::newRow("past the last line") << ten << "11" << "refused";
        QTest::newRow("zero") << ten << "0" << "refused";
        QTest::newRow("range") << ten << "3-5" << "l3\rl4\rl5";
        QTest::newRow("range to the last line") << ten << "9-10" << "l9\rl10";
        QTest::newRow("range past the last line") << ten << "9-11" << "refused";
        QTest::newRow("range of one line") << ten << "3-3" << "refused";
        QTest::newRow("range backwards") << ten << "5-2" << "refused";
        QTest::newRow("range without its end") << ten << "2-" << "refused";
        QTest::newRow("range without its start") << ten << "-4" << "refused";
        QTest::newRow("dash alone") << ten << "-" << "refused";
        QTest::newRow("three parts") << ten << "1-2-3" << "refused";
        QTest::newRow("empty") << ten << "" << "empty";
        // Only a field without any characters counts as empty; blanks are an entry that holds no
        // number.
        QTest::newRow("blank") << ten << "   " << "refused";
        QTest::newRow("blanks around a number") << ten << " 3" << "l3";
        QTest::newRow("blanks around the dash") << ten << "3 - 5" << "l3\rl4\rl5";
        QTest::newRow("blank inside a number") << ten << "1 0" << "refused";
        QTest::newRow("leading zeros") << ten << "0003" << "l3";
        QTest::newRow("40 digits") << ten << QString(40, '9') << "refused";
        QTest::newRow("40 digits ending in 3") << ten << QString(39, '0') + "3" << "l3";
        QTest::newRow("wraps to 3 in 32 bits") << ten << "4294967299" << "refused";
        QTest::newRow("exponent") << ten << "1e0" << "refused";
        QTest::newRow("exponent beyond") << ten << "1e3" << "refused";
        QTest::newRow("hexadecimal") << ten << "0x3" << "refused";
        QTest::newRow("hexadecimal beyond") << ten << "0x10" << "refused";
        QTest::newRow("sign") << ten << "+3" << "refused";
        QTest::newRow("fraction") << ten << "3.5" << "refused";
        // QChar::isDigit accepts digits of other scripts, so the reading has to be limited to 0 to
        // 9 itself.
        QTest::newRow("Arabic-Indic digit") << ten << QString::fromUtf8("٣") << "refused";
        QTest::newRow("full-width digit") << ten << QString::fromUtf8("３") << "refused";
        QTest::newRow("one line text") << "abc" << "1" << "abc";
        QTest::newRow("empty text") << "" << "1" << "";
        QTest::newRow("empty last line") << "a\r" << "2" << "";
        QTest::newRow("empty lines") << "\r\r\r" << "2-3" << "\r";
    }
    void entry()
    {
        QFETCH(QString, text);
        QFETCH(QString, entry);
        const LineRange::Reading reading = LineRange::read(entry, text);
        QString selected;
        if (reading.outcome == LineRange::Outcome::Empty) selected = "empty";
        else if (reading.outcome == LineRange::Outcome::Refused) selected = "refused";
        else selected = text.mid(reading.begin, reading.end - reading.begin);
        QTEST(selected, "selected");
    }

    void rangeStartsAtItsFirstLine()
    {
        const LineRange::Reading reading = LineRange::read("2-3", "ab\rcd\ref\rgh");
        QCOMPARE(reading.begin, 3);
        QCOMPARE(reading.end, 8); // before the line break of line 3
        QCOMPARE(LineRange::read("1", "").end, 0);
    }
};

QTEST_APPLESS_MAIN(TestLineRange)
#include "tst_linerange.moc"
