/*
 * Checks the byte message by which one program start passes document addresses to another, and the
 * step that turns command-line arguments into those addresses. A message is a header of magic,
 * version and body size, then a body with a count and length-prefixed UTF-8 strings. Decoding has
 * three results: Complete, Incomplete when more bytes may still make it valid, and Malformed when
 * none can. The tests cover both directions, each cut-off point, damaged input and the size limit.
 */
#include "platform/instance/InstanceRequest.h"

#include <QDataStream>
#include <QTest>

using InstanceRequest::Decoded;

namespace {

// Messages are built here by hand, independently of the encoder, so that a wrong field
// order or size in the encoder cannot hide behind a decoder with the same mistake.
QByteArray body(quint32 count, const QList<QByteArray> &strings)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly); // big-endian
    out << count;
    for (const QByteArray &text : strings) {
        // The size counts UTF-8 bytes, not characters. It is written by hand and the text goes out
        // raw, so the layout does not rest on how QDataStream stores a QByteArray.
        out << quint32(text.size());
        out.writeRawData(text.constData(), int(text.size()));
    }
    return bytes;
}

// Puts a 10-byte header (magic 4, version 2, size 4) before the body. body(1, {"a.js"}) is 4 + 4 +
// 4 = 12 bytes, so its message has 22. Passing declaredSize makes the header disagree with the
// body that really follows.
QByteArray message(const QByteArray &body, quint16 version = 1, const QByteArray &magic = "KRDN",
                   std::optional<quint32> declaredSize = std::nullopt)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.writeRawData(magic.constData(), int(magic.size()));
    out << version << declaredSize.value_or(quint32(body.size()));
    return bytes + body;
}

} // namespace

class TestInstanceRequest : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QStringList>("addresses");
        QTest::newRow("none") << QStringList{};
        QTest::newRow("one") << QStringList{"file:///home/ana/app.js"};
        QTest::newRow("several, encoded") << QStringList{"file:///tmp/a%20b.js", "file:///tmp/%C3%A9t%C3%A9.js",
                                                         "kordaneuri://"};
        QTest::newRow("non-ASCII and empty") << QStringList{QString::fromUtf8("/tmp/caf\u00e9 \U0001F600.js"), ""};
        // UTF-8 decoders may swallow a leading byte-order mark, which would change the file name.
        QTest::newRow("leading byte-order mark kept") << QStringList{QString(QChar(0xFEFF)) + "x.js"};
        QStringList many;
        for (int i = 0; i < 2000; ++i) many << QStringLiteral("file:///srv/project/src/module%1.js").arg(i);
        QTest::newRow("2000 documents") << many;
    }

    void roundTrip()
    {
        QFETCH(QStringList, addresses);
        const Decoded decoded = InstanceRequest::decode(InstanceRequest::encode(addresses));
        QCOMPARE(decoded.status, Decoded::Status::Complete);
        QCOMPARE(decoded.addresses, addresses);
    }

    void encoderWritesTheDocumentedLayout()
    {
        // The accented letter is one character but two bytes, so its size field must be 2. The
        // body is 4 + (4 + 4) + (4 + 2) = 18 bytes and the message 28.
        const QByteArray expected = message(body(2, {"a.js", QString::fromUtf8("\u00e9").toUtf8()}));
        QCOMPARE(InstanceRequest::encode({"a.js", QString::fromUtf8("\u00e9")}), expected);
    }

    // A message arrives in pieces: no prefix may be taken for a whole message or rejected.
    void everyPrefixIsIncomplete()
    {
        const QByteArray whole = InstanceRequest::encode({"file:///tmp/one.js", "kordaneuri://x"});
        // Starts at 0, so empty input also counts as Incomplete, and stops one byte short of the
        // whole message.
        for (qsizetype size = 0; size < whole.size(); ++size) {
            const Decoded decoded = InstanceRequest::decode(whole.first(size));
            QVERIFY2(decoded.status == Decoded::Status::Incomplete, qPrintable(QString::number(size)));
        }
    }

    void malformed_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = body(1, {"a.js"});
        QTest::newRow("garbage") << QByteArray("GET / HTTP/1.1\r\n\r\n");
        QTest::newRow("wrong magic") << message(good, 1, "KRDM");
        // One byte that cannot begin the magic is enough to reject; waiting for a full header
        // would leave the receiver hanging on a hopeless peer.
        QTest::newRow("wrong magic, first byte only") << QByteArray("X");
        QTest::newRow("unknown version") << message(good, 2);
        // Must be refused from the header alone. Reported as Incomplete, it would have the
        // receiver wait for about 4 GB.
        QTest::newRow("huge declared size") << message(good, 1, "KRDN", 0xFFFFFFFFu);
        // The limit covers header and body together, so the largest body is maxMessageSize -
        // headerSize; this declares one byte more.
        QTest::newRow("body one byte over the limit")
            << message({}, 1, "KRDN", quint32(InstanceRequest::maxMessageSize - InstanceRequest::headerSize + 1));
        // Even a request without documents carries a count of 0, so a body of no bytes is invalid.
        QTest::newRow("empty body") << message({});
        QTest::newRow("count beyond the body") << message(body(1000, {"a.js"}));
        // A decoder that reserved room for the count before checking it against the body would ask
        // for billions of entries.
        QTest::newRow("count of 2^32-1") << message(body(0xFFFFFFFFu, {}));
        QTest::newRow("fewer strings than counted") << message(body(2, {"a.js"}));
        // message() takes the size from the shortened body, so the header is consistent, but the
        // string claims 4 bytes where 3 remain.
        QTest::newRow("string size beyond the body") << message(good.left(good.size() - 1));
        // Count 1, then a string size of 0xFFFFFFFF: added to a 32-bit position, it would wrap
        // round and seem to fit.
        QTest::newRow("string size of 2^32-1") << message(QByteArray::fromHex("00000001ffffffff") + "a.js");
        QTest::newRow("bytes after the last string") << message(good + "z");
        // 0xC3 opens a two-byte sequence, but 0x28 is no continuation byte.
        QTest::newRow("invalid UTF-8") << message(body(1, {QByteArray("\xC3\x28", 2)}));
        // These bytes would spell U+D800, half of a surrogate pair, which UTF-8 does not allow.
        QTest::newRow("UTF-8 of a surrogate") << message(body(1, {QByteArray("\xED\xA0\x80", 3)}));
        // The extra bytes lie beyond the declared size, unlike the "z" above, which is counted in
        // the body.
        QTest::newRow("second message behind the first") << message(good) + message(good);
    }

    void malformed()
    {
        QFETCH(QByteArray, bytes);
        const Decoded decoded = InstanceRequest::decode(bytes);
        QCOMPARE(decoded.status, Decoded::Status::Malformed);
        // No partial result may leak out: with two strings counted and one present, "a.js" can be
        // read, yet the list must stay empty.
        QVERIFY(decoded.addresses.isEmpty());
    }

    void encoderRefusesWhatTheDecoderWouldDrop()
    {
        // One string that fills the limit exactly is fine, one byte more is not.
        const qsizetype room = InstanceRequest::maxMessageSize - InstanceRequest::headerSize - 8;
        // The 8 bytes taken off above are the count and the string's size field, 4 each. 'a' is
        // one byte in UTF-8, so characters and bytes agree here.
        const QString fits(room, QLatin1Char('a'));
        const Decoded decoded = InstanceRequest::decode(InstanceRequest::encode({fits}));
        QCOMPARE(decoded.status, Decoded::Status::Complete);
        QCOMPARE(decoded.addresses.value(0).size(), room);
        // The encoder reports a request that is too large by returning an empty array, which a
        // caller must check for.
        QVERIFY(InstanceRequest::encode({fits + QLatin1Char('a')}).isEmpty());
    }

    void addressesOf_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("addresses");
        QTest::newRow("absolute path") << QStringList{"/home/ana/app.js"} << QStringList{"file:///home/ana/app.js"};
        QTest::newRow("relative path, against the sender's folder")
            << QStringList{"src/app.js"} << QStringList{"file:///work/here/src/app.js"};
        // /work/here joined with ../b/./c.js becomes /work/b/c.js.
        QTest::newRow("dot segments") << QStringList{"../b/./c.js"} << QStringList{"file:///work/b/c.js"};
        QTest::newRow("space and accent encoded")
            << QStringList{QString::fromUtf8("mon \u00e9t\u00e9.js")}
            << QStringList{"file:///work/here/mon%20%C3%A9t%C3%A9.js"};
        QTest::newRow("file address kept in the stored form")
            << QStringList{"file:///tmp/a%20b.js"} << QStringList{"file:///tmp/a%20b.js"};
        QTest::newRow("file address written loosely")
            << QStringList{QString::fromUtf8("file:///tmp/a b \u00e9.js")} << QStringList{"file:///tmp/a%20b%20%C3%A9.js"};
        QTest::newRow("relative file address") << QStringList{"file:x.js"} << QStringList{"file:///work/here/x.js"};
        QTest::newRow("own scheme unchanged") << QStringList{"kordaneuri://"} << QStringList{"kordaneuri://"};
        QTest::newRow("other scheme unchanged")
            << QStringList{"content://docs/7"} << QStringList{"content://docs/7"};
        // An empty argument must not be resolved like a relative path, as it would then name the
        // folder itself.
        QTest::newRow("empty arguments dropped, order kept")
            << QStringList{"b.js", "", "/a.js"} << QStringList{"file:///work/here/b.js", "file:///a.js"};
    }

    void addressesOf()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, addresses);
        QCOMPARE(InstanceRequest::addressesOf(arguments, "/work/here"), addresses);
    }
};

QTEST_GUILESS_MAIN(TestInstanceRequest)
#include "tst_instancerequest.moc"
