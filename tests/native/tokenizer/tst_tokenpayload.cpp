/*
 * Checks that token ranges survive the trip through the text payload, both as whole answers and as
 * deltas against an earlier answer. Payloads come from the encoders, from tokenizeToPayload() or
 * from an AnswerChain, and decoded() turns them back into colour ranges and, for a delta, the
 * window it covers. The tests compare these with literal payloads, expected bases or a whole
 * answer to the same text. The chain tests depend on the order of requests, since each answer may
 * build on the one before.
 */
#include "native/tokenizer/TokenPayload.h"
#include "text/code/AnswerDecoder.h"
#include "text/code/PaintRegions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QRandomGenerator>
#include <QUrlQuery>

using Steps = QList<QPair<quint32, quint32>>; // (num, held) of each request
using Bases = QList<quint32>;                 // each answer's base, 0 for a whole answer

namespace {

// Runs the decoder's steps in order: variables, ranges, then shape. It returns a value, so it
// cannot use QVERIFY, which leaves by a bare return; qFatal() ends the program instead. delta is
// assigned on each successful call, so a whole answer clears what an earlier delta left there.
ColourMatch decoded(const QString &payload, std::optional<AnswerDecoder::Delta> &delta)
{
    const auto variables = AnswerDecoder::variables(payload);
    ColourMatch match;
    if (!variables || !AnswerDecoder::readMatch(variables->ranges, match)) qFatal("undecodable answer");
    const AnswerDecoder::Shape shape = AnswerDecoder::readShape(*variables);
    if (!shape.valid) qFatal("malformed window");
    delta = shape.delta;
    // Windows and whole answers both pass through here, so the two sides of a later comparison
    // have had the same normalization.
    PaintRegions::normalize(match);
    return match;
}

ColourMatch wholeMatch(const QString &text)
{
    std::optional<AnswerDecoder::Delta> none;
    return decoded(*tokenizeToPayload(text, 1), none);
}

} // namespace

class TestTokenPayload : public QObject
{
    Q_OBJECT
private slots:
    void answersTheExampleExactly()
    {
        TokenRanges ranges;
        ranges.add(TokenCategory::VariableKeyword, 0, 3);
        ranges.add(TokenCategory::Number, 8, 10);
        // A category is known only by its place in the array, so empty ones are written too. In
        // "var x = 10;" the keyword covers 0 to 3 and the number 8 to 10, the end being the offset
        // after the last character.
        QCOMPARE(encodeTokenPayload(7, ranges),
                 QStringLiteral("num=7&json=[[],[],[],[],[],[[0,3]],[],[],[],[],[],[[8,10]],[],[]]"));
        QCOMPARE(*tokenizeToPayload(QStringLiteral("var x = 10;"), 7), encodeTokenPayload(7, ranges));
    }

    void decodesWithUrlQueryAndJson_data()
    {
        QTest::addColumn<quint32>("num");
        QTest::addColumn<quint32>("offset");
        // Offsets at every change of digit count, so no number is cut short or padded.
        for (quint32 offset : {0u, 9u, 10u, 99u, 100u, 999u, 1000u, 65535u, 999999u, 1000000u, 99999999u,
                               999999999u, 1000000000u, 4294967294u})
            QTest::addRow("offset %u", offset) << offset << offset;
        // The offset rows stop one short of this value because the test also writes offset + 1,
        // which would wrap to 0 here.
        QTest::newRow("largest num") << quint32(4294967295u) << quint32(1);
    }

    void decodesWithUrlQueryAndJson()
    {
        QFETCH(quint32, num);
        QFETCH(quint32, offset);
        TokenRanges ranges;
        // Filling categories 0, 3, 6 and so on leaves empty lists between full ones, which shows a
        // misplaced separator or a shifted category.
        for (std::size_t c = 0; c < tokenCategoryCount; c += 3) {
            ranges.byCategory[c].push_back({offset, offset + 1});
            // An empty range, with begin equal to end, has to be written like any other.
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
                // A double holds every quint32 exactly, while toInt() would fall back to its
                // default above 2147483647.
                QCOMPARE(quint32(list[i][0].toDouble()), ranges.byCategory[c][i].begin);
                QCOMPARE(quint32(list[i][1].toDouble()), ranges.byCategory[c][i].end);
            }
        }
    }

    void writesADeltaAsTheDecoderReadsIt()
    {
        TokenRanges window;
        window.add(TokenCategory::String, 120, 130);
        // The braces hold base, begin, end and shift, in the order they are written. The range
        // stays 120 to 130 in the payload: it is an offset in the text, not a distance from the
        // window's begin.
        const QString payload = encodeDeltaPayload(8, {7, 120, 180, -2}, window);
        QCOMPARE(payload, "num=8&base=7&begin=120&end=180&shift=-2&json=[[],[],[],[],[],[],[],[],[],[],[],[],[[120,130]],[]]");
        std::optional<AnswerDecoder::Delta> delta;
        const ColourMatch match = decoded(payload, delta);
        QCOMPARE(*delta, (AnswerDecoder::Delta{7, 120, 180, -2}));
        QCOMPARE(match.ranges, (std::vector<ColourRange>{{120, 130}}));
    }

    // A delta goes to an asker that holds the chain's last answer, or an earlier one whose
    // successors reach it first; anyone else gets a whole answer.
    void answersADeltaOnlyToWhoHoldsItsBase_data()
    {
        QTest::addColumn<Steps>("requests");
        QTest::addColumn<Bases>("bases");
        QTest::newRow("first request") << Steps{{1, 0}} << Bases{0};
        QTest::newRow("holds the last answer") << Steps{{1, 0}, {2, 1}, {3, 2}} << Bases{0, 1, 2};
        // Request 3 holds answer 1, yet its delta is based on 2, because answer 2 was already
        // given and arrives before it.
        QTest::newRow("holds an earlier answer of the chain") << Steps{{1, 0}, {2, 1}, {3, 1}} << Bases{0, 1, 2};
        QTest::newRow("holds an unknown answer") << Steps{{1, 0}, {2, 7}} << Bases{0, 0};
        QTest::newRow("holds nothing") << Steps{{1, 0}, {2, 0}} << Bases{0, 0};
        // Request 3 holds nothing, so the chain starts again at answer 3. Answer 2 is then outside
        // it, request 4 gets a whole answer, and request 5, holding 4, gets a delta again.
        QTest::newRow("holds an answer before a whole one") << Steps{{1, 0}, {2, 1}, {3, 0}, {4, 2}, {5, 4}}
                                                            << Bases{0, 1, 0, 0, 4};
    }
    void answersADeltaOnlyToWhoHoldsItsBase()
    {
        QFETCH(Steps, requests);
        QFETCH(Bases, bases);
        AnswerChain chain;
        QString text = QStringLiteral("var a = 'b'; // c\r");
        Bases got;
        for (const auto &[num, held] : requests) {
            text += QStringLiteral("x = %1;\r").arg(num);
            std::optional<AnswerDecoder::Delta> delta;
            decoded(*chain.answer(text, num, held), delta);
            // 0 can stand for a whole answer because the requests are numbered from 1.
            got << (delta ? delta->base : 0);
        }
        QCOMPARE(got, bases);
    }

    void aCancelledAnswerEndsTheChain()
    {
        AnswerChain chain;
        QVERIFY(chain.answer(QStringLiteral("var a;"), 1, 0));
        const std::atomic<bool> cancel{true};
        // Request 3 below holds answer 1 and would get a delta had this cancelled call not come
        // between them.
        QVERIFY(!chain.answer(QString(200000, u'x'), 2, 1, &cancel));
        std::optional<AnswerDecoder::Delta> delta;
        decoded(*chain.answer(QStringLiteral("var b;"), 3, 1), delta);
        QVERIFY(!delta);
    }

    // Each delta taken into the ranges held gives the ranges of a whole answer to the same text.
    void deltasFollowedFromAWholeAnswerGiveTheWholeAnswer()
    {
        const QStringList pieces{"'", "\"", "`", "/*", "*/", "//", "\r", "var ", "function f() {", "}", "12", "x",
                                 "/re/g", " ", "${", "return", "'str'"};
        // Many pieces open or close a string, comment, template or block, so a small edit can
        // change the colours of text far behind it.
        QRandomGenerator random(24);
        // The fixed seed above repeats the same edits on each run, so a failure can be reproduced.
        QString text = QStringLiteral("var a = 'one'; /* two */ function f(x) { return `t${x}t` + 3.5; }\r// end\r")
                           .repeated(8);
        AnswerChain chain;
        std::optional<AnswerDecoder::Delta> delta;
        HeldColours held(decoded(*chain.answer(text, 1, 0), delta));
        int deltas = 0;
        for (quint32 num = 2; num < 300; ++num) {
            // bounded() excludes its upper limit, so the + 1 allows an edit at the very end of the
            // text. Up to 3 characters are removed, fewer near the end: one character before it,
            // at most 1.
            const int at = int(random.bounded(int(text.size()) + 1));
            const int removed = std::min(int(random.bounded(4)), int(text.size()) - at);
            // Two times in three a piece is inserted, otherwise the edit only removes. It may also
            // change nothing, and a delta is expected even then.
            text.replace(at, removed, random.bounded(3) ? pieces[int(random.bounded(int(pieces.size())))] : QString());
            const ColourMatch window = decoded(*chain.answer(text, num, num - 1), delta);
            QVERIFY(delta);
            QCOMPARE(delta->base, num - 1);
            // The windows must be applied in order, none left out, as each describes a change to
            // the ranges of answer num - 1.
            QVERIFY(held.applyWindow(delta->begin, delta->oldEnd(), delta->end, window));
            const ColourMatch whole = wholeMatch(text);
            for (int k = 0; k < ColourMatch::categoryCount; ++k)
                QCOMPARE(std::vector<ColourRange>(held.category(k).begin(), held.category(k).end()),
                         std::vector<ColourRange>(whole.category(k).begin(), whole.category(k).end()));
            ++deltas;
        }
        // num runs from 2 to 299, which makes 298 deltas.
        QCOMPARE(deltas, 298);
    }

    void cancelledGivesNoAnswer()
    {
        const std::atomic<bool> cancel{true};
        QVERIFY(!tokenizeToPayload(QString(200000, u'x'), 1, &cancel));
    }
};

QTEST_GUILESS_MAIN(TestTokenPayload)
#include "tst_tokenpayload.moc"
