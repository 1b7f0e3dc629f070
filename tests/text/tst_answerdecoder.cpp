/*
 * Holds AnswerDecoder to what Qt's own decoders make of the same answer text. An answer goes
 * through reference(), built on QUrlQuery and QJsonDocument, and through fast(), built on
 * AnswerDecoder, and both give a Decoded, so the tests compare two like values. Rows of
 * handwritten answers cover the edges, and drawn ones, large or damaged, cover what nobody thought
 * of. The window of a delta and the reuse of a ColourMatch have no counterpart in the Qt path, so
 * their tests state the expected values themselves.
 */
#include "text/code/AnswerDecoder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTest>
#include <QUrlQuery>
#include <cmath>

namespace {

using Lists = std::vector<std::vector<ColourRange>>;

// Common result of both decoders. The three fields fail separately: an answer may have a usable
// number and broken ranges, or the reverse, and the tests check that both decoders agree on which
// part failed.
struct Decoded
{
    // True once both names are present, even if their values turn out unusable: "num&json=[]" sets
    // it and leaves the other two fields empty.
    bool hasVariables = false;
    std::optional<quint32> requestNumber;
    // Either 14 lists, some perhaps empty, or nothing at all; one malformed range discards the
    // lists before it too.
    std::optional<Lists> match;
};

// What the Qt decoders make of an answer: the definition the fast decoder must agree with.
Decoded reference(const QString &payload)
{
    Decoded decoded;
    const QUrlQuery query(payload);
    if (!query.hasQueryItem("num") || !query.hasQueryItem("json")) return decoded;
    decoded.hasVariables = true;
    bool ok = false;
    // queryItemValue gives the first of repeated names and turns %37 into 7. toUInt then refuses
    // an empty value, "-1", "7.0" and 4294967296, one more than quint32 holds.
    const quint32 number = query.queryItemValue("num", QUrl::FullyDecoded).toUInt(&ok);
    if (ok) decoded.requestNumber = number;

    // The whole text is parsed before a list is looked at, so a syntax error anywhere, even in a
    // list that is ignored later, gives a null document and fails isArray() below.
    const QJsonDocument document = QJsonDocument::fromJson(query.queryItemValue("json", QUrl::FullyDecoded).toUtf8());
    const QJsonArray categories = document.array();
    if (!document.isArray() || categories.size() < 14) return decoded;
    // Takes a JSON number only if it is whole and within 0 to 2147483647. 3.0 and 1e2 pass as 3
    // and 100 and -0 passes as 0, while 1.5, -1 and the text "1" do not.
    const auto offset = [](const QJsonValue &value) -> std::optional<qint32> {
        const double d = value.toDouble(-1);
        if (!value.isDouble() || !(d >= 0 && d <= 2147483647.0) || std::floor(d) != d) return std::nullopt;
        return qint32(d);
    };
    Lists lists;
    // Lists past the fourteenth are never visited, so they may hold anything that parses as JSON.
    for (int k = 0; k < 14; ++k) {
        if (!categories[k].isArray()) return decoded;
        auto &list = lists.emplace_back();
        for (const QJsonValue &value : categories[k].toArray()) {
            const QJsonArray pair = value.toArray();
            if (!value.isArray() || pair.size() != 2) return decoded;
            const auto begin = offset(pair[0]), end = offset(pair[1]);
            // An empty range such as [4,4] is allowed; only a begin past its end, as in [5,3], is
            // refused.
            if (!begin || !end || *begin > *end) return decoded;
            list.push_back({*begin, *end});
        }
    }
    decoded.match = lists;
    return decoded;
}

// perCall > 0: read that many ranges at a time, as the painter reads a large answer over frames,
// its json taken to the end of the answer when num comes first.
Decoded fast(const QString &payload, std::size_t perCall = 0)
{
    Decoded decoded;
    const auto variables = perCall ? AnswerDecoder::leadingVariables(payload) : AnswerDecoder::variables(payload);
    if (!variables) return decoded;
    decoded.hasVariables = true;
    // Read before the ranges and kept when they fail, as reference() does, so the two can be
    // compared field by field.
    decoded.requestNumber = AnswerDecoder::readRequestNumber(variables->requestNumber);
    ColourMatch match;
    // Three states: empty while ranges are left to read, then true or false once the answer is
    // read through or found malformed.
    std::optional<bool> read;
    if (perCall) {
        AnswerDecoder::MatchReader reader(variables->ranges);
        // The negation tests whether the optional holds a value, not the bool inside, so a
        // malformed answer ends the loop as well. Each call adds to the same match, which must
        // therefore outlive the loop.
        while (!(read = reader.readOn(match, perCall))) {}
    } else {
        read = AnswerDecoder::readMatch(variables->ranges, match);
    }
    if (!*read) return decoded;
    Lists lists;
    // Copied list by list, so a range filed under the wrong category shows up as a difference even
    // when the ranges as a whole are the same.
    for (int k = 0; k < 14; ++k) lists.emplace_back(match.category(k).begin(), match.category(k).end());
    decoded.match = lists;
    return decoded;
}

// JSON of 14 categories, the given ones filled in ("k:text" entries), the others empty.
QString categories(const QMap<int, QString> &filled, int count = 14)
{
    QStringList parts;
    // Keys count from 0, and one that is not below count is silently left out. A test that fills
    // the fifteenth list, key 14, must therefore ask for at least 15.
    for (int k = 0; k < count; ++k) parts << filled.value(k, "[]");
    return "[" + parts.join(',') + "]";
}

// Rows below use mid(4) of it to drop the leading "[[],", which leaves 13 empty lists and the
// closing bracket for a first list of their own to stand before.
const QString empty14 = categories({});

} // namespace

// Qt Test runs a slot once for each row of the _data slot of the same name, so a new case is
// usually one more row. Rows share no state: each builds its payload anew.
class TestAnswerDecoder : public QObject
{
    Q_OBJECT
private slots:
    // A delta's window next to num and json: all of it or none of it, as numbers that fit.
    void readsTheWindowOfADelta_data()
    {
        QTest::addColumn<QString>("variables"); // before json
        QTest::addColumn<bool>("valid");
        // False for a whole answer as well as for a refused window; the valid column tells the two
        // apart. The four numbers of such rows are placeholders that the test does not fetch.
        QTest::addColumn<bool>("isDelta");
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("begin");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("shift");
        QTest::newRow("whole") << "num=8" << true << false << 0 << 0 << 0 << 0;
        QTest::newRow("delta") << "num=8&base=7&begin=120&end=180&shift=2" << true << true << 7 << 120 << 180 << 2;
        // The end of the window in the older text is end minus shift, here 12 + 30 = 42, so a
        // negative shift means the text became shorter.
        QTest::newRow("negative shift") << "num=8&base=7&begin=10&end=12&shift=-30" << true << true << 7 << 10 << 12 << -30;
        QTest::newRow("empty window") << "num=8&base=7&begin=5&end=5&shift=0" << true << true << 7 << 5 << 5 << 0;
        // %32 is the digit 2 and %61 the letter a, so names and values must both be unescaped
        // before they are matched.
        QTest::newRow("any order, escaped") << "shift=%32&num=8&end=180&b%61se=7&begin=120" << true << true << 7 << 120
                                            << 180 << 2;
        QTest::newRow("base missing") << "num=8&begin=1&end=2&shift=0" << false << false << 0 << 0 << 0 << 0;
        QTest::newRow("shift missing") << "num=8&base=7&begin=1&end=2" << false << false << 0 << 0 << 0 << 0;
        QTest::newRow("shift without value") << "num=8&base=7&begin=1&end=2&shift" << false << false << 0 << 0 << 0 << 0;
        QTest::newRow("base 0") << "num=8&base=0&begin=1&end=2&shift=0" << false << false << 0 << 0 << 0 << 0;
        QTest::newRow("base not a number") << "num=8&base=x&begin=1&end=2&shift=0" << false << false << 0 << 0 << 0 << 0;
        QTest::newRow("begin after end") << "num=8&base=7&begin=3&end=2&shift=0" << false << false << 0 << 0 << 0 << 0;
        // The old end would be 5 - 3 = 2, before begin at 3, although begin and end are in order
        // themselves.
        QTest::newRow("old end before begin") << "num=8&base=7&begin=3&end=5&shift=3" << false << false << 0 << 0 << 0 << 0;
        QTest::newRow("negative begin") << "num=8&base=7&begin=-1&end=5&shift=0" << false << false << 0 << 0 << 0 << 0;
        QTest::newRow("end past 2^31 - 1") << "num=8&base=7&begin=0&end=2147483648&shift=0" << false << false << 0 << 0
                                           << 0 << 0;
        // The end itself just fits, but the old end, 2147483647 + 1, does not fit 31 bits.
        QTest::newRow("old end past 2^31 - 1") << "num=8&base=7&begin=0&end=2147483647&shift=-1" << false << false << 0
                                               << 0 << 0 << 0;
        QTest::newRow("shift a fraction") << "num=8&base=7&begin=1&end=2&shift=0.5" << false << false << 0 << 0 << 0 << 0;
    }
    void readsTheWindowOfADelta()
    {
        QFETCH(QString, variables);
        QFETCH(bool, valid);
        QFETCH(bool, isDelta);
        // The window stands before json because the leading reader may take json to the end of the
        // answer; both readers must find the same shape here.
        const QString payload = variables + "&json=" + empty14;
        for (const auto &read : {AnswerDecoder::variables(payload), AnswerDecoder::leadingVariables(payload)}) {
            QVERIFY(read);
            const AnswerDecoder::Shape shape = AnswerDecoder::readShape(*read);
            QCOMPARE(shape.valid, valid);
            QCOMPARE(bool(shape.delta), isDelta);
            // shape.delta is empty in these rows and must not be dereferenced.
            if (!isDelta) continue;
            QFETCH(int, base);
            QFETCH(int, begin);
            QFETCH(int, end);
            QFETCH(int, shift);
            QCOMPARE(*shape.delta, (AnswerDecoder::Delta{quint32(base), begin, end, shift}));
        }
    }

    // The expected lists are written out by hand instead of taken from reference(), so a mistake
    // shared by both decoders would still show.
    void readsTheExampleAnswer()
    {
        const Decoded decoded = fast("num=7&json=" + categories({{5, "[[0,3]]"}, {11, "[[8,10]]"}}));
        QCOMPARE(decoded.requestNumber, std::optional<quint32>(7));
        QVERIFY(decoded.match);
        // Starts as 14 empty lists, so the twelve categories not filled below are checked to be
        // empty too.
        Lists expected(14);
        expected[5] = {{0, 3}};
        expected[11] = {{8, 10}};
        QVERIFY(*decoded.match == expected);
    }

    void agreesWithTheQtDecoders_data()
    {
        QTest::addColumn<QString>("payload");
        // A verdict given by hand beside the comparison: without it a row would also pass if both
        // decoders refused an answer meant to be good.
        QTest::addColumn<bool>("accepted"); // num and ranges both usable

        const QString two = categories({{0, "[[0,3],[4,9]]"}, {13, "[[10,20]]"}});
        QTest::newRow("plain") << "num=7&json=" + two << true;
        QTest::newRow("json first") << "json=" + two + "&num=7" << true;
        QTest::newRow("empty lists") << "num=1&json=" + empty14 << true;
        QTest::newRow("json fully escaped") << "num=7&json=" + QString(QUrl::toPercentEncoding(two)) << true;
        // The escaped text stands for "[[[0,3]", the first seven characters of the list text,
        // which mid(7) leaves out.
        QTest::newRow("json partly escaped") << "num=7&json=%5B%5B%5B0,3%5D" + two.mid(7) << true;
        QTest::newRow("lower-case escapes") << "num=7&json=%5b" + two.mid(1) << true;
        QTest::newRow("escaped num") << "num=%37&json=" + two << true;
        QTest::newRow("escaped name") << "n%75m=7&json=" + two << true;
        QTest::newRow("extra variables") << "a=1&num=7&b=&json=" + two + "&c" << true;
        QTest::newRow("empty pairs around") << "&&num=7&&json=" + two + "&" << true;
        // The first num and the first json count, so the unusable repeats after them do no harm.
        QTest::newRow("first of repeated names") << "num=7&num=x&json=" + two + "&json=[]" << true;
        QTest::newRow("blanks in json") << "num=7&json=[ [ [ 0 , 3 ] ] ," + empty14.mid(4) + " " << true;
        QTest::newRow("escaped blanks in json") << "num=7&json=%20[%0A[[0,3]]," + empty14.mid(4) << true;
        QTest::newRow("15 lists, last ignored") << "num=7&json=" + categories({{14, "[\"x\", {}, 5]"}}, 15) << true;
        QTest::newRow("ignored list holds text") << "num=7&json=" + categories({{14, "[\"\\u00e9t\u00e9\"]"}}, 15) << true;
        // The byte is not valid UTF-8, yet it sits inside a string of an ignored list and the
        // answer stands. The same escape in front of the array, in a row further down, ruins the
        // JSON.
        QTest::newRow("ignored list holds a bad escape")
            << "num=7&json=" + categories({{14, "[\"%FF\"]"}}, 15) << true;
        QTest::newRow("ignored value") << "num=7&json=" + categories({{14, "null"}}, 16) << true;
        QTest::newRow("zero-length range") << "num=7&json=" + categories({{2, "[[4,4]]"}}) << true;
        QTest::newRow("whole-number doubles") << "num=7&json=" + categories({{2, "[[3.0,1e2]]"}}) << true;
        QTest::newRow("negative zero") << "num=7&json=" + categories({{2, "[[-0,0]]"}}) << true;
        QTest::newRow("largest offset") << "num=7&json=" + categories({{2, "[[0,2147483647]]"}}) << true;
        QTest::newRow("largest num") << "num=4294967295&json=" + empty14 << true;

        QTest::newRow("zeros") << "num=7&json=" + categories({{2, "[[0,0],[0,10]]"}}) << true;
        QTest::newRow("ten digits") << "num=7&json=" + categories({{2, "[[1000000000,2000000000]]"}}) << true;
        QTest::newRow("every kind of blank")
            << "num=7&json=\t[\r\n[ [ 1 ,\t2 ] , [3,4]\n] , " + empty14.mid(4) + "\n" << true;
        QTest::newRow("blanks in an empty list") << "num=7&json=[[ \n]," + empty14.mid(4) << true;
        QTest::newRow("no num") << "json=" + two << false;
        QTest::newRow("no json") << "num=7" << false;
        QTest::newRow("nothing") << "" << false;
        QTest::newRow("only separators") << "&&&" << false;
        // Unlike a missing num, this leaves hasVariables true and only the number empty.
        QTest::newRow("num without value") << "num&json=" + two << false;
        QTest::newRow("empty num") << "num=&json=" + two << false;
        QTest::newRow("num not a number") << "num=seven&json=" + two << false;
        QTest::newRow("negative num") << "num=-1&json=" + two << false;
        QTest::newRow("num past 32 bits") << "num=4294967296&json=" + two << false;
        QTest::newRow("num with a fraction") << "num=7.0&json=" + two << false;
        QTest::newRow("name in capitals") << "NUM=7&json=" + two << false;
        QTest::newRow("empty json") << "num=7&json=" << false;
        QTest::newRow("json an object") << "num=7&json={}" << false;
        QTest::newRow("json a number") << "num=7&json=14" << false;
        QTest::newRow("13 lists") << "num=7&json=" + categories({}, 13) << false;
        QTest::newRow("list not an array") << "num=7&json=" + categories({{3, "5"}}) << false;
        QTest::newRow("range a number") << "num=7&json=" + categories({{3, "[5]"}}) << false;
        QTest::newRow("range of one") << "num=7&json=" + categories({{3, "[[5]]"}}) << false;
        QTest::newRow("range of three") << "num=7&json=" + categories({{3, "[[1,2,3]]"}}) << false;
        QTest::newRow("range nested") << "num=7&json=" + categories({{3, "[[[1,2]]]"}}) << false;
        QTest::newRow("offsets as text") << "num=7&json=" + categories({{3, "[[\"1\",\"2\"]]"}}) << false;
        QTest::newRow("offset null") << "num=7&json=" + categories({{3, "[[null,2]]"}}) << false;
        QTest::newRow("offset true") << "num=7&json=" + categories({{3, "[[1,true]]"}}) << false;
        QTest::newRow("fractional offset") << "num=7&json=" + categories({{3, "[[1.5,2]]"}}) << false;
        QTest::newRow("negative offset") << "num=7&json=" + categories({{3, "[[-1,2]]"}}) << false;
        QTest::newRow("begin after end") << "num=7&json=" + categories({{3, "[[5,3]]"}}) << false;
        QTest::newRow("offset past 31 bits") << "num=7&json=" + categories({{3, "[[0,2147483648]]"}}) << false;
        QTest::newRow("offset past 64 bits") << "num=7&json=" + categories({{3, "[[0,18446744073709551616]]"}}) << false;
        // The ignored list must still be parsed, and a number that no double can hold fails the
        // whole document.
        QTest::newRow("number past double range, even ignored") << "num=7&json=" + categories({{14, "[1e400]"}}, 15) << false;
        QTest::newRow("leading zero") << "num=7&json=" + categories({{3, "[[01,2]]"}}) << false;
        QTest::newRow("eleven digits") << "num=7&json=" + categories({{3, "[[0,10000000000]]"}}) << false;
        QTest::newRow("missing comma in a pair") << "num=7&json=" + categories({{3, "[[1 2]]"}}) << false;
        QTest::newRow("missing comma between pairs") << "num=7&json=" + categories({{3, "[[1,2][3,4]]"}}) << false;
        QTest::newRow("missing comma between lists") << "num=7&json=[[]" + empty14.mid(4) << false;
        // JSON knows only space, tab, line feed and carriage return as blanks; a no-break space is
        // none of them.
        QTest::newRow("non-JSON blank") << "num=7&json=" + categories({{3, "[[1,\u00a02]]"}}) << false;
        QTest::newRow("unclosed list") << "num=7&json=" + categories({{13, "[[1,2]"}}) << false;
        QTest::newRow("plus sign") << "num=7&json=" + categories({{3, "[[+1,2]]"}}) << false;
        QTest::newRow("trailing comma") << "num=7&json=" + categories({{3, "[[1,2],]"}}) << false;
        QTest::newRow("truncated") << "num=7&json=" + two.chopped(1) << false;
        QTest::newRow("text after json") << "num=7&json=" + two + "x" << false;
        QTest::newRow("second json value") << "num=7&json=" + two + two << false;
        QTest::newRow("bad escape") << "num=7&json=%G0" + two << false;
        QTest::newRow("escape cut short") << "num=7&json=" + two + "%5" << false;
        // The escaped & does not separate variables: it becomes part of the json value, which then
        // has text after its closing bracket.
        QTest::newRow("escaped ampersand") << "num=7&json=" + two + "%26x=1" << false;
        QTest::newRow("invalid UTF-8 escaped") << "num=7&json=%FF" + two << false;
        QTest::newRow("unpaired surrogate") << "num=7&json=" + two + QChar(0xD800) << false;
    }
    void agreesWithTheQtDecoders()
    {
        QFETCH(QString, payload);
        QFETCH(bool, accepted);
        const Decoded expected = reference(payload);
        const Decoded decoded = fast(payload);
        QCOMPARE(decoded.hasVariables, expected.hasVariables);
        QCOMPARE(decoded.requestNumber, expected.requestNumber);
        // Presence is compared first, so the dereferences in the next line are reached only when
        // both sides hold lists.
        QCOMPARE(decoded.match.has_value(), expected.match.has_value());
        if (expected.match) QVERIFY(*decoded.match == *expected.match);
        // Tests that a number is there, not its value, so a request number of 0 would count as
        // usable.
        QCOMPARE(decoded.requestNumber && decoded.match, accepted);
        // Reading in steps must not change the result. One range a call pauses inside lists, while
        // three takes the three ranges of the common sample in a single step.
        for (std::size_t perCall : {1, 3}) QVERIFY(fast(payload, perCall).match == expected.match);
    }

    void agreesOnALargeAnswer()
    {
        // The fixed seed draws the same answer on each run, so a failure can be repeated.
        QRandomGenerator random(42);
        QStringList lists;
        // Carried on across categories, so offsets only grow. At most 14 * 499 ranges each add up
        // to 19 + 11, which stays near 210,000 and far below the 31-bit limit.
        int position = 0;
        for (int k = 0; k < 14; ++k) {
            QStringList ranges;
            // Draws 0 to 499 ranges, so a list may also be empty.
            for (int n = int(random.bounded(500)); n > 0; --n) {
                position += int(random.bounded(20));
                const int end = position + int(random.bounded(12));
                ranges << QString("[%1,%2]").arg(position).arg(end);
                position = end;
            }
            lists << "[" + ranges.join(',') + "]";
        }
        const QString payload = "num=3&json=[" + lists.join(',') + "]";
        const Decoded expected = reference(payload);
        QVERIFY(expected.match);
        QVERIFY(*fast(payload).match == *expected.match);
        QVERIFY(*fast(payload, 97).match == *expected.match);
    }

    void agreesOnDamagedAnswers_data()
    {
        QTest::addColumn<QString>("json");
        // The last end is the largest offset allowed, so one more digit inserted there takes it
        // out of range.
        const QString json = categories({{0, "[[0,3],[14,20]]"}, {11, "[[8,10]]"}, {13, "[[21,2147483647]]"}});
        QTest::newRow("plain") << json;
        // Brackets and commas become escapes such as %5B here, so damage also lands inside
        // escapes, which the plain row has none of.
        QTest::newRow("escaped") << QString(QUrl::toPercentEncoding(json));
    }
    void agreesOnDamagedAnswers()
    {
        // One- or two-character damages of an answer, drawn with a fixed seed.
        QFETCH(QString, json);
        // The names are open to damage as well: losing the n of num leaves "um=12", and both
        // decoders must then report that the variables are missing.
        const QString valid = "num=12&json=" + json;
        // Characters that mean something in a query, an escape, a JSON number or a JSON structure,
        // since those are likelier to turn one valid form into another than random letters are.
        const QString pieces = "[],0123456789 -.eE+%&=\"xnul\tBCD";
        QRandomGenerator random(7);
        for (int round = 0; round < 5000; ++round) {
            QString payload = valid;
            for (int damage = 1 + int(random.bounded(2)); damage > 0; --damage) {
                // Drawn anew for each damage because the length may have changed. An insertion
                // goes before an existing character, so nothing is ever appended after the last
                // one.
                const qsizetype at = random.bounded(payload.size());
                const QChar piece = pieces[random.bounded(pieces.size())];
                switch (random.bounded(3)) {
                // The piece may equal the character it replaces, so some rounds compare an
                // undamaged answer.
                case 0: payload[at] = piece; break;
                case 1: payload.insert(at, piece); break;
                default: payload.remove(at, 1);
                }
            }
            const Decoded expected = reference(payload);
            const Decoded decoded = fast(payload);
            // Printed when a check fails, so the damaged answer can be copied into a row of its
            // own.
            const QByteArray where = payload.toUtf8();
            QVERIFY2(decoded.hasVariables == expected.hasVariables, where);
            QVERIFY2(decoded.requestNumber == expected.requestNumber, where);
            // Compares the optionals themselves: equal when both are empty or both hold the same
            // lists.
            QVERIFY2(decoded.match == expected.match, where);
            QVERIFY2(fast(payload, 2).match == expected.match, where);
        }
    }

    void oneMatchServesAnswerAfterAnswer()
    {
        // The painter reuses its match: a shorter answer after a longer one must not see its
        // leftovers, and a malformed one leaves no ranges behind.
        ColourMatch match;
        QVERIFY(AnswerDecoder::readMatch(categories({{0, "[[0,1],[2,3],[4,5]]"}, {13, "[[6,100]]"}}), match));
        // The ranges of all categories lie in one vector, here 3 + 1, and category() picks out the
        // part of one of them.
        QCOMPARE(match.ranges.size(), std::size_t(4));
        QVERIFY(AnswerDecoder::readMatch(categories({{1, "[[7,8]]"}}), match));
        const std::vector<ColourRange> only{{7, 8}};
        QCOMPARE(match.ranges, only);
        QCOMPARE(match.category(1).size(), std::size_t(1));
        // Category 13 held a range in the answer before, so its bounds must be set anew even where
        // the new list is empty.
        QCOMPARE(match.category(13).size(), std::size_t(0));
        // Runs last and on a match that still holds a range, otherwise the check for emptiness
        // below would prove nothing.
        QVERIFY(!AnswerDecoder::readMatch(categories({{1, "[[9,8]]"}}), match));
        QVERIFY(match.ranges.empty());
    }
};

// Needs no display, as no GUI application is created. The moc output is included after it because
// the Q_OBJECT class is defined in a .cpp and not in a header.
QTEST_GUILESS_MAIN(TestAnswerDecoder)
#include "tst_answerdecoder.moc"
