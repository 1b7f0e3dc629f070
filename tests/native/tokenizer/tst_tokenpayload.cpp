/*
 * Checks the text form of a tokenizer answer, "num=...&json=...", in which the JSON array has one
 * list of [begin,end] pairs per category. One test compares the exact string, another reads it
 * back with Qt's own URL query and JSON parsers, and the last checks that cancelled work yields no
 * payload.
 */
#include "native/tokenizer/TokenPayload.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QUrlQuery>

class TestTokenPayload : public QObject
{
    Q_OBJECT
private slots:
    void answersTheExampleExactly()
    {
        TokenRanges ranges;
        ranges.add(TokenCategory::VariableKeyword, 0, 3);
        ranges.add(TokenCategory::Number, 8, 10);
        QCOMPARE(encodeTokenPayload(7, ranges),
                 QStringLiteral("num=7&json=[[],[],[],[],[],[[0,3]],[],[],[],[],[],[[8,10]],[],[]]"));
        // Takes the same example from source text, so tokenizer and encoder together must agree
        // with the hand-made ranges.
        QCOMPARE(*tokenizeToPayload(QStringLiteral("var x = 10;"), 7), encodeTokenPayload(7, ranges));
    }

    // The largest offset is 4294967294 because the test also encodes offset + 1, which then just
    // reaches the 32-bit maximum.
    void decodesWithUrlQueryAndJson_data()
    {
        QTest::addColumn<quint32>("num");
        QTest::addColumn<quint32>("offset");
        // Offsets at every change of digit count, so no number is cut short or padded.
        for (quint32 offset : {0u, 9u, 10u, 99u, 100u, 999u, 1000u, 65535u, 999999u, 1000000u, 99999999u,
                               999999999u, 1000000000u, 4294967294u})
            QTest::addRow("offset %u", offset) << offset << offset;
        QTest::newRow("largest num") << quint32(4294967295u) << quint32(1);
    }

    void decodesWithUrlQueryAndJson()
    {
        QFETCH(quint32, num);
        QFETCH(quint32, offset);
        TokenRanges ranges;
        // Fills every third category and leaves those between empty, so a list that was skipped or
        // shifted would be noticed.
        for (std::size_t c = 0; c < tokenCategoryCount; c += 3) {
            ranges.byCategory[c].push_back({offset, offset + 1});
            // An empty range, with begin equal to end, must be written out like any other.
            ranges.byCategory[c].push_back({offset + 1, offset + 1});
        }
        const QUrlQuery query(encodeTokenPayload(num, ranges));
        QCOMPARE(query.queryItemValue("num", QUrl::FullyDecoded).toUInt(), num);
        QJsonParseError error;
        const QJsonDocument json = QJsonDocument::fromJson(query.queryItemValue("json", QUrl::FullyDecoded).toUtf8(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonArray categories = json.array();
        QCOMPARE(categories.size(), qsizetype(tokenCategoryCount));
        for (std::size_t c = 0; c < tokenCategoryCount; ++c) {
            const QJsonArray list = categories[c].toArray();
            QCOMPARE(list.size(), qsizetype(ranges.byCategory[c].size()));
            for (qsizetype i = 0; i < list.size(); ++i) {
                QCOMPARE(list[i].toArray().size(), 2);
                // Read as a double, which holds each 32-bit value exactly; toInt() would not
                // return values above 2147483647.
                QCOMPARE(quint32(list[i][0].toDouble()), ranges.byCategory[c][i].begin);
                QCOMPARE(quint32(list[i][1].toDouble()), ranges.byCategory[c][i].end);
            }
        }
    }

    void cancelledGivesNoAnswer()
    {
        const std::atomic<bool> cancel{true};
        // The flag is set before the call, so even a text of 200000 characters must give an empty
        // optional rather than a partial payload.
        QVERIFY(!tokenizeToPayload(QString(200000, u'x'), 1, &cancel));
    }
};

QTEST_GUILESS_MAIN(TestTokenPayload)
#include "tst_tokenpayload.moc"
