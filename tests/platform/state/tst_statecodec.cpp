#include "StatePayloads.h"
#include "platform/state/StateCodec.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <sys/resource.h>
#include <unistd.h>

namespace {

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
    explicit AddressSpaceLimit(qint64 headroom)
    {
        QFile statm("/proc/self/statm");
        const qint64 pages = statm.open(QIODevice::ReadOnly) ? statm.readLine().split(' ').value(0).toLongLong() : 0;
        getrlimit(RLIMIT_AS, &m_previous);
        rlimit limit = m_previous;
        limit.rlim_cur = rlim_t(pages * sysconf(_SC_PAGESIZE) + headroom);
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
        QCOMPARE(*decoded, QVariantMap({{"k", 42}}));
    }

    void malformedPayloadsAreRejected_data()
    {
        QTest::addColumn<QByteArray>("payload");
        const QByteArray longText = QByteArray(1, Text) + units(QString(130, 'a'));
        QByteArray deep = QByteArray(1, Null);
        for (int i = 0; i < 100; ++i) deep = QByteArray(1, List) + varint(1) + deep;

        QTest::newRow("empty payload") << QByteArray();
        QTest::newRow("root is no map") << QByteArray(1, Null);
        QTest::newRow("bytes after the root") << QByteArray(1, Map) + varint(0) + 'x';
        QTest::newRow("huge member count") << QByteArray(1, Map) + varint(quint64(1) << 62);
        QTest::newRow("huge list count") << oneMember(QByteArray(1, List) + varint(quint64(1) << 40));
        QTest::newRow("huge text length") << oneMember(QByteArray(1, Text) + varint(quint64(1) << 40));
        QTest::newRow("text longer than the payload") << oneMember(QByteArray(1, Text) + varint(10) + "abc");
        QTest::newRow("difference without a text before")
            << oneMember(QByteArray(1, TextDelta) + varint(0) + varint(0) + varint(0));
        QTest::newRow("difference prefix past its base")
            << QByteArray(1, Map) + varint(2) + units("a") + longText + units("b") + TextDelta + varint(131)
                   + varint(0) + varint(0);
        QTest::newRow("difference prefix and suffix overlap")
            << QByteArray(1, Map) + varint(2) + units("a") + longText + units("b") + TextDelta + varint(100)
                   + varint(31) + varint(0);
        QTest::newRow("nested too deeply") << oneMember(deep);
        QTest::newRow("unknown tag") << oneMember(QByteArray(1, char(200)));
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
        QTest::newRow("copies of a 32 MB text up to 4 GB") << framed(chainOfCopies(16 << 20, 128));
    }
    void forgedFilesAreRefused()
    {
        QFETCH(QByteArray, file);
        QVERIFY(file.size() < 200'000);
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
        // A budget of 1 MB: a copy of 100 000 units takes 200 KB, a list item 32 bytes.
        QTest::newRow("copies within") << chainOfCopies(1000, 10) << true;
        QTest::newRow("copies past") << chainOfCopies(100'000, 10) << false;
        QTest::newRow("list within") << listOfNulls(10'000) << true;
        QTest::newRow("list past") << listOfNulls(100'000) << false;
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
        QCOMPARE(*decoded, root);
    }

    // Whichever byte of a file is damaged, the file is refused or reads exactly as written
    // (a few bits of the compressed frame's header are not used by its reader).
    void damageNeverGivesAnotherState()
    {
        const QString text = randomText(300, 3);
        const QVariantMap root{{"a", text}, {"b", text.left(150) + "edit" + text.mid(160)}, {"n", 5},
                               {"list", QVariantList{true, 1.5, QString()}}};
        const auto file = StateCodec::encode(root);
        QVERIFY(file);
        int refused = 0;
        for (qsizetype at = 0; at < file->size(); ++at) {
            for (const char mask : {char(0x01), char(0x10), char(0x80), char(0xFF)}) {
                QByteArray damaged = *file;
                damaged[at] = char(damaged.at(at) ^ mask);
                const auto decoded = StateCodec::decode(damaged);
                if (decoded)
                    QCOMPARE(*decoded, root);
                else
                    ++refused;
            }
        }
        QVERIFY(refused > file->size() * 3);
    }

    void differencesAtTheEdges_data()
    {
        QTest::addColumn<QStringList>("texts");
        const QString a200(200, 'a');
        const QString pair = QString::fromUtf8("😀");
        QTest::newRow("grows") << QStringList{a200, a200 + a200};
        QTest::newRow("shrinks") << QStringList{a200 + a200, a200};
        QTest::newRow("same text twice") << QStringList{a200, a200};
        QTest::newRow("prefix and suffix of one letter") << QStringList{a200, a200.left(100) + a200.left(99)};
        QTest::newRow("edit splits a surrogate pair")
            << QStringList{a200 + pair + a200, a200 + pair.at(0) + 'x' + pair.at(1) + a200};
        QTest::newRow("around the length of long texts")
            << QStringList{QString(127, 'b'), QString(128, 'b'), QString(129, 'b'), QString(127, 'b') + 'c'};
        QTest::newRow("nothing in common") << QStringList{a200, QString(200, 'z')};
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
        QCOMPARE(*decoded, root);
    }
};

QTEST_APPLESS_MAIN(TestStateCodec)
#include "tst_statecodec.moc"
