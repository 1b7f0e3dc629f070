/*
 * Checks StateCodec from both sides: payloads built by hand pin the bytes it writes and must read,
 * and trees that are encoded and decoded must come back equal. Expected trees pass through
 * asDecoded first, because a long text comes back as a SharedText value whichever type went in.
 * Malformed and forged input must be refused with an error text. Where memory is the point, the
 * decode runs while AddressSpaceLimit holds the process close to its present size. Qt Test calls
 * each private slot as a test, once for every row that its _data slot added.
 */
#include "StatePayloads.h"
#include "platform/state/StateCodec.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// Each unit lies between 0x20 and 0x301F, below the surrogates that start at 0xD800, so the text
// holds no half of a pair. The same seed gives the same text in each run, which keeps a failure
// repeatable.
QString randomText(qsizetype length, quint32 seed)
{
    QRandomGenerator random(seed);
    QString text(length, Qt::Uninitialized);
    for (QChar &c : text) c = QChar(char16_t(0x20 + random.bounded(0x3000)));
    return text;
}

// Bounds the address space of the process to what it uses now plus headroom while it lives, so
// that a decoder allocating what a forged file claims fails in the test instead of taking the
// machine's memory.
class AddressSpaceLimit
{
public:
    // The first field of statm is the total size of the process in pages. With 50,000 pages of
    // 4096 bytes and a headroom of 300 MB, the new limit is 204,800,000 + 314,572,800 =
    // 519,372,800 bytes.
    explicit AddressSpaceLimit(qint64 headroom)
    {
        QFile statm("/proc/self/statm");
        const qint64 pages = statm.open(QIODevice::ReadOnly) ? statm.readLine().split(' ').value(0).toLongLong() : 0;
        getrlimit(RLIMIT_AS, &m_previous);
        rlimit limit = m_previous;
        // Only the soft limit changes. The hard limit stays as found, so the destructor can raise
        // the soft one again without privileges.
        limit.rlim_cur = rlim_t(pages * sysconf(_SC_PAGESIZE) + headroom);
        // If statm could not be read, pages is 0 and no limit is set. The tests check isSet()
        // first, so they fail then instead of decoding without a bound.
        m_set = pages > 0 && setrlimit(RLIMIT_AS, &limit) == 0;
    }
    ~AddressSpaceLimit()
    {
        if (m_set) setrlimit(RLIMIT_AS, &m_previous);
    }
    bool isSet() const { return m_set; }

private:
    rlimit m_previous{};
    bool m_set = false;
};

// Puts the text into the tree as a SharedText, so that versions made by editing can share chunks.
// A QString argument is converted on the way in.
QVariant version(const SharedText &text) { return QVariant::fromValue(text); }

// Edits applied one after the other: {position (from the end when negative), units removed,
// units inserted}.
using Edits = QList<QList<int>>;

} // namespace

class TestStateCodec : public QObject
{
    Q_OBJECT

private slots:
    void framedPayloadsAreReadAsWritten()
    {
        // The test's framing is the format's: a plain payload written by hand reads back.
        const auto decoded = StateCodec::decode(framed(oneMember(QByteArray(1, Int) + varint(84))));
        QVERIFY(decoded);
        // The 84 in the payload reads as 42, which fits zigzag coding, where a number n of zero or
        // more is stored as 2n.
        QCOMPARE(*decoded, QVariantMap({{"k", 42}}));
    }

    // The payload of a tree is the format's, whether its texts are SharedText values or QStrings,
    // and the payload reads back as the tree.
    void theFormatIsKept_data()
    {
        QTest::addColumn<QVariantMap>("tree");
        QTest::addColumn<QByteArray>("payload");
        // A QVariantMap is ordered by key, so "a", "b" and "c" are written in that order and each
        // difference refers to the text written just before it.
        const SharedText first(QString(300, 'a'));
        SharedText edited = first;
        edited.replace(100, 5, u"edit");
        // From 300 units, 5 are replaced at 100: the difference keeps 100 units in front and 300 -
        // 100 - 5 = 195 at the end, with "edit" between them. The result has 299 units, so the
        // repeat in "c" is a prefix of 299, no suffix and an empty insertion.
        QTest::newRow("a text, a version of it, the same version again")
            << QVariantMap{{"a", version(first)}, {"b", version(edited)}, {"c", version(edited)}}
            << QByteArray(1, Map) + varint(3) + units("a") + Text + units(first.toString()) + units("b") + TextDelta
                   + varint(100) + varint(195) + units("edit") + units("c") + TextDelta + varint(299) + varint(0)
                   + units("");
        // The 128 units of "c" begin with the whole of "b", yet they are written in full: a text
        // of 127 units does not serve as a base for a difference.
        QTest::newRow("short texts are written whole")
            << QVariantMap{{"a", "short"}, {"b", version(QString(127, 'x'))}, {"c", QString(128, 'x')}}
            << QByteArray(1, Map) + varint(3) + units("a") + Text + units("short") + units("b") + Text
                   + units(QString(127, 'x')) + units("c") + Text + units(QString(128, 'x'));
        // A long text stands before "b", but with no common start or end a difference would save
        // nothing, so the expected tag is Text again.
        QTest::newRow("texts with nothing in common")
            << QVariantMap{{"a", version(QString(200, 'a'))}, {"b", version(QString(200, 'z'))}}
            << QByteArray(1, Map) + varint(2) + units("a") + Text + units(QString(200, 'a')) + units("b") + Text
                   + units(QString(200, 'z'));
        const qsizetype chunk = SharedText::chunkLength;
        const SharedText chunks(QString(3 * chunk, 'q'));
        SharedText typed = chunks;
        typed.replace(chunk + 5, 0, u"typed");
        // Of the 3 * chunk units, chunk + 5 stand before the insertion and 3 * chunk - (chunk + 5)
        // = 2 * chunk - 5 after it. Neither end of "typed" is a 'q', so the common parts stop
        // exactly there.
        QTest::newRow("a version sharing chunks")
            << QVariantMap{{"a", version(chunks)}, {"b", version(typed)}}
            << QByteArray(1, Map) + varint(2) + units("a") + Text + units(chunks.toString()) + units("b") + TextDelta
                   + varint(quint64(chunk) + 5) + varint(quint64(2 * chunk) - 5) + units("typed");
    }
    void theFormatIsKept()
    {
        QFETCH(QVariantMap, tree);
        QFETCH(QByteArray, payload);
        const auto encoded = StateCodec::encode(tree);
        QVERIFY(encoded);
        QCOMPARE(payloadOf(*encoded), payload);
        // The same tree with plain QStrings must give the same bytes, so the file does not reveal
        // whether versions shared chunks in memory. If encoding failed here, the empty array would
        // differ from the payload.
        QCOMPARE(payloadOf(StateCodec::encode(asStrings(tree)).value_or(QByteArray())), payload);
        const auto decoded = StateCodec::decode(framed(payload));
        QVERIFY(decoded);
        QCOMPARE(*decoded, asDecoded(tree));
    }

    // Versions of a text of several chunks, each edited from the one before as the text area
    // edits its text, kept in a history: each reads back as it was.
    void versionsOfATextOfSeveralChunks_data()
    {
        QTest::addColumn<Edits>("edits");
        // Positions are given in terms of the chunk length, so the rows keep hitting the same
        // places if SharedText::chunkLength changes.
        const int chunk = int(SharedText::chunkLength);
        QTest::newRow("typing in one chunk") << Edits{{1000, 0, 1}, {1001, 0, 1}, {1002, 0, 1}, {1002, 1, 0}};
        QTest::newRow("at the bounds of chunks")
            << Edits{{chunk, 0, 3}, {chunk - 1, 2, 0}, {2 * chunk, 5, 5}, {3 * chunk - 2, 4, 1}};
        QTest::newRow("a deletion across chunks") << Edits{{chunk - 10, 2 * chunk, 0}, {5, 3 * chunk, 2}};
        QTest::newRow("a paste longer than a chunk") << Edits{{3 * chunk + 7, 0, 2 * chunk + 3}, {10, 0, chunk}};
        // A position of -1 is the last unit: {-1, 1, 0} removes it, and {-1, 0, 4} inserts four
        // units in front of it.
        QTest::newRow("at the start and at the end") << Edits{{0, 0, 2}, {-1, 1, 0}, {0, 3, 0}, {-1, 0, 4}};
        // The seed depends on the step, so the third edit inserts other text than the first at the
        // same place.
        QTest::newRow("an edit undone") << Edits{{500, 0, 10}, {500, 10, 0}, {500, 0, 10}};
        QTest::newRow("the same version again") << Edits{{700, 0, 1}, {700, 0, 0}, {700, 0, 0}};
    }
    void versionsOfATextOfSeveralChunks()
    {
        QFETCH(Edits, edits);
        SharedText text(randomText(5 * SharedText::chunkLength + 1000, 4));
        QVariantList history{QVariantMap{{"txt", version(text)}}};
        for (int i = 0; i < edits.size(); ++i) {
            const QList<int> &edit = edits.at(i);
            const qsizetype at = edit.at(0) < 0 ? text.size() + edit.at(0) : edit.at(0);
            text.replace(at, edit.at(1), randomText(edit.at(2), quint32(10 + i)));
            history << QVariantMap{{"txt", version(text)}, {"deb", i}};
        }
        // "are" sorts before "undoArray", so the newest version is written first and the oldest
        // one follows it as the first entry of the history. The differences therefore run back
        // once and then forward.
        const QVariantMap root{{"are", version(text)}, {"undoArray", history}};
        const auto encoded = StateCodec::encode(root);
        QVERIFY(encoded);
        QCOMPARE(*encoded, StateCodec::encode(asStrings(root)));
        const auto decoded = StateCodec::decode(*encoded);
        QVERIFY(decoded);
        QCOMPARE(*decoded, asDecoded(root));
    }

    // Decoding takes about the room of one text: versions share its chunks, and the payload is
    // never held whole beside it.
    void decodingTakesTheRoomOfAboutOneText_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("versions");
        QTest::addColumn<int>("headroomMB");
        // Each text has 8 << 20 units of two bytes, or 16 MB. Fifty full copies would need 800 MB
        // and cannot fit in 300 MB of headroom.
        QTest::newRow("fifty versions of a 16 MB text, 800 MB as copies") << (8 << 20) << 50 << 300;
        // The text takes 128 MB and its payload about as much again, so 192 MB leaves room for one
        // of them but not for both at once.
        QTest::newRow("a 128 MB text, 256 MB beside its payload") << (64 << 20) << 1 << 192;
    }
    void decodingTakesTheRoomOfAboutOneText()
    {
        QFETCH(int, length);
        QFETCH(int, versions);
        QFETCH(int, headroomMB);
        SharedText text(QString(length, 'a'));
        QVariantList history;
        for (int i = 0; i < versions; ++i) {
            // Each step replaces one unit by four at a new place. The last of fifty lands at 49 *
            // 150,001 = 7,350,049, still inside the 8,388,608 units of the first row.
            text.replace(qsizetype(i) * 150'001, 1, u"edit");
            history << QVariantMap{{"txt", version(text)}};
        }
        const QVariantMap root{{"undoArray", history}};
        const auto encoded = StateCodec::encode(root);
        QVERIFY(encoded);
        std::optional<QVariantMap> decoded;
        {
            // The limit is taken after encoding, so the tree and the file already count as memory
            // in use and the headroom is left to the decoder. The result is declared outside the
            // block because the comparison runs once the limit is lifted.
            const AddressSpaceLimit limit(qint64(headroomMB) << 20);
            QVERIFY(limit.isSet());
            QString error;
            decoded = StateCodec::decode(*encoded, &error);
            QVERIFY2(decoded, qPrintable(error));
        }
        QCOMPARE(*decoded, asDecoded(root));
    }

    void malformedPayloadsAreRejected_data()
    {
        QTest::addColumn<QByteArray>("payload");
        // A text of 130 units, long enough to serve as the base of the differences below.
        const QByteArray longText = QByteArray(1, Text) + units(QString(130, 'a'));
        QByteArray deep = QByteArray(1, Null);
        for (int i = 0; i < 100; ++i) deep = QByteArray(1, List) + varint(1) + deep;

        QTest::newRow("empty payload") << QByteArray();
        QTest::newRow("root is no map") << QByteArray(1, Null);
        QTest::newRow("bytes after the root") << QByteArray(1, Map) + varint(0) + 'x';
        // The payload ends right after the count, so a reader that reserves room for what is
        // claimed fails here.
        QTest::newRow("huge member count") << QByteArray(1, Map) + varint(quint64(1) << 62);
        QTest::newRow("huge list count") << oneMember(QByteArray(1, List) + varint(quint64(1) << 40));
        QTest::newRow("huge text length") << oneMember(QByteArray(1, Text) + varint(quint64(1) << 40));
        QTest::newRow("text longer than the payload") << oneMember(QByteArray(1, Text) + varint(10) + "abc");
        QTest::newRow("difference without a text before")
            << oneMember(QByteArray(1, TextDelta) + varint(0) + varint(0) + varint(0));
        // The base has 130 units, and a prefix of 131 would read one unit past its end.
        QTest::newRow("difference prefix past its base")
            << QByteArray(1, Map) + varint(2) + units("a") + longText + units("b") + TextDelta + varint(131)
                   + varint(0) + varint(0);
        // Prefix and suffix are each within the base, but 100 + 31 = 131 exceeds its 130 units, so
        // only a check of their sum finds this.
        QTest::newRow("difference prefix and suffix overlap")
            << QByteArray(1, Map) + varint(2) + units("a") + longText + units("b") + TextDelta + varint(100)
                   + varint(31) + varint(0);
        QTest::newRow("nested too deeply") << oneMember(deep);
        QTest::newRow("unknown tag") << oneMember(QByteArray(1, char(200)));
        // A 64-bit number needs at most ten groups of seven bits. Eleven bytes that each announce
        // another one go past that.
        QTest::newRow("overlong number") << oneMember(QByteArray(1, Int) + QByteArray(11, char(0x80)) + '\0');
        QTest::newRow("int out of range") << oneMember(QByteArray(1, Int) + varint(quint64(1) << 40));
        QTest::newRow("cut inside a double") << oneMember(QByteArray(1, char(7)) + "abc");
    }
    void malformedPayloadsAreRejected()
    {
        QFETCH(QByteArray, payload);
        QString error;
        QVERIFY(!StateCodec::decode(framed(payload), &error));
        QVERIFY(!error.isEmpty());
    }

    // Well formed, but claiming more than any state holds: refused before the memory is taken.
    void forgedFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("a list claiming 10^8 items") << framed(listOfNulls(100'000'000));
        QTest::newRow("versions of a 32 MB text up to 4 GB") << framed(chainOfCopies(16 << 20, 30'000));
    }
    void forgedFilesAreRefused()
    {
        QFETCH(QByteArray, file);
        // Shows that the threat is in the claim and not in the file: less than 200 KB has to stand
        // for the whole content.
        QVERIFY(file.size() < 200'000);
        // The headroom of 3 GB lies below the 4 GB named in the row, so a decoder that took the
        // memory first would fail with another error or none at all.
        const AddressSpaceLimit limit(qint64(3) << 30);
        QVERIFY(limit.isSet());
        QString error;
        QVERIFY(!StateCodec::decode(file, &error));
        QVERIFY2(error.contains("more than"), qPrintable(error));
    }

    void theBudgetBoundsWhatIsDecoded_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("accepted");
        // A budget of 1 MB: a version of a text of 100 000 units takes up to 200 KB, a list item 32 bytes.
        QTest::newRow("copies within") << chainOfCopies(1000, 10) << true;
        // Eleven texts of 200 KB each make 2.2 MB. The row before has eleven of 2 KB, or 22 KB.
        QTest::newRow("copies past") << chainOfCopies(100'000, 10) << false;
        QTest::newRow("list within") << listOfNulls(10'000) << true;
        // 100,000 items of 32 bytes come to 3.2 MB, while the 10,000 of the row before take 320
        // KB.
        QTest::newRow("list past") << listOfNulls(100'000) << false;
        // 600,000 units are 1.2 MB of payload, already above the 1,048,576 bytes of the budget.
        QTest::newRow("payload past") << oneMember(QByteArray(1, Text) + varint(600'000) + QByteArray(1'200'000, 'a'))
                                      << false;
    }
    void theBudgetBoundsWhatIsDecoded()
    {
        QFETCH(QByteArray, payload);
        QFETCH(bool, accepted);
        QString error;
        const auto decoded = StateCodec::decode(framed(payload), &error, 1 << 20);
        QCOMPARE(bool(decoded), accepted);
        if (!accepted) QVERIFY2(error.contains("more than 1 MB"), qPrintable(error));
        // Without the bound of the test, every one of them is a readable state.
        QVERIFY(StateCodec::decode(framed(payload)));
    }

    void nearCopiesOfALongTextCostLittle()
    {
        // Random texts edited in two places at a time: the differences and the compressor's
        // long matches together keep the file near the size of one copy.
        const QString base = randomText(300'000, 1);
        QString text = base;
        QVariantList history;
        QRandomGenerator random(2);
        for (int i = 0; i < 101; ++i) {
            text.insert(random.bounded(int(text.size())), QStringLiteral("edit %1").arg(i));
            // A difference holds one prefix, one suffix and one insertion, so after two edits all
            // the text between them counts as inserted. The compressor has to find that part again
            // in the earlier text. Subtracting 10 keeps the three removed units inside the text.
            text.remove(random.bounded(int(text.size()) - 10), 3);
            history << QVariantMap{{"txt", text}, {"deb", i}, {"fin", i}};
        }
        const QVariantMap root{{"are", text}, {"undoArray", history}};
        const auto one = StateCodec::encode({{"are", base}});
        const auto all = StateCodec::encode(root);
        QVERIFY(one && all);
        QVERIFY2(all->size() < one->size() * 3 / 2, qPrintable(QString("%1 vs %2").arg(all->size()).arg(one->size())));
        const auto decoded = StateCodec::decode(*all);
        QVERIFY(decoded);
        QCOMPARE(*decoded, asDecoded(root));
    }

    // Whichever byte of a file is damaged, the file is refused or reads exactly as written
    // (a few bits of the compressed frame's header are not used by its reader).
    void damageNeverGivesAnotherState()
    {
        const QString text = randomText(300, 3);
        // "b" shares 150 units at the start and 140 at the end with "a", so the damage also
        // reaches a file that contains a difference.
        const QVariantMap root{{"a", text}, {"b", text.left(150) + "edit" + text.mid(160)}, {"n", 5},
                               {"list", QVariantList{true, 1.5, QString()}}};
        const auto file = StateCodec::encode(root);
        QVERIFY(file);
        int refused = 0;
        for (qsizetype at = 0; at < file->size(); ++at) {
            // XOR with a mask other than zero changes the byte for certain: one low, middle or
            // high bit, or all eight.
            for (const char mask : {char(0x01), char(0x10), char(0x80), char(0xFF)}) {
                QByteArray damaged = *file;
                damaged[at] = char(damaged.at(at) ^ mask);
                const auto decoded = StateCodec::decode(damaged);
                if (decoded)
                    QCOMPARE(*decoded, asDecoded(root));
                else
                    ++refused;
            }
        }
        // There are four trials per byte, so more than three quarters of them must be refused.
        // Without this check, a decoder that ignored damage to unused bytes only would look the
        // same as a test that damaged nothing.
        QVERIFY(refused > file->size() * 3);
    }

    void differencesAtTheEdges_data()
    {
        QTest::addColumn<QStringList>("texts");
        const QString a200(200, 'a');
        const QString pair = QString::fromUtf8("😀");
        // Both the first 200 and the last 200 units match the base, which has only 200. Prefix and
        // suffix together must stay within the shorter text.
        QTest::newRow("grows") << QStringList{a200, a200 + a200};
        QTest::newRow("shrinks") << QStringList{a200 + a200, a200};
        QTest::newRow("same text twice") << QStringList{a200, a200};
        QTest::newRow("prefix and suffix of one letter") << QStringList{a200, a200.left(100) + a200.left(99)};
        // The pair is two UTF-16 units, and the 'x' goes between them. The prefix then ends after
        // the high half and the suffix begins with the low half, so texts must be handled as units
        // and not as characters.
        QTest::newRow("edit splits a surrogate pair")
            << QStringList{a200 + pair + a200, a200 + pair.at(0) + 'x' + pair.at(1) + a200};
        QTest::newRow("around the length of long texts")
            << QStringList{QString(127, 'b'), QString(128, 'b'), QString(129, 'b'), QString(127, 'b') + 'c'};
        QTest::newRow("nothing in common") << QStringList{a200, QString(200, 'z')};
        // The empty texts are short and stay QStrings, while the long ones around them come back
        // as SharedText.
        QTest::newRow("empty texts between") << QStringList{a200, "", a200 + 'x', ""};
    }
    void differencesAtTheEdges()
    {
        QFETCH(QStringList, texts);
        // Each text under a long key: keys are plain and take no part in the differences.
        const QString longKey(150, 'k');
        QVariantList list;
        for (const QString &text : texts) list << QVariantMap{{longKey, text}};
        const QVariantMap root{{"texts", list}};
        const auto encoded = StateCodec::encode(root);
        QVERIFY(encoded);
        const auto decoded = StateCodec::decode(*encoded);
        QVERIFY(decoded);
        QCOMPARE(*decoded, asDecoded(root));
    }
};

QTEST_APPLESS_MAIN(TestStateCodec)
#include "tst_statecodec.moc"
