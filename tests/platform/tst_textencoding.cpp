/*
 * Tests TextEncoding from bytes to text and back. decode() goes by the byte-order mark and
 * otherwise expects UTF-8, while Windows-1252 is read only through its own function. Accepted
 * input must encode to the very bytes it came from, using the encoding the decoder reported;
 * refused input must give the right outcome and no text. The large cases repeat this on tens of
 * megabytes, with faults placed at chosen spots. The last tests cover characters an encoding lacks
 * and encoding names that are absent or unknown.
 */
#include "platform/TextEncoding.h"

#include <QTest>

using TextEncoding::Decoded;
using TextEncoding::Encoding;

Q_DECLARE_METATYPE(Encoding)
Q_DECLARE_METATYPE(Decoded::Outcome)

// Bytes in, text, bytes out: every accepted file comes back byte for byte.
class TestTextEncoding : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("windows1252"); // opened as Windows-1252 on request
        QTest::addColumn<Encoding>("encoding");
        QTest::addColumn<QString>("text");
        const QString e = u"\u00e9"_qs;
        QTest::newRow("UTF-8") << QByteArray("x = '\xc3\xa9';\n") << false << Encoding::Utf8 << "x = '" + e + "';\n";
        QTest::newRow("empty") << QByteArray() << false << Encoding::Utf8 << QString();
        QTest::newRow("UTF-8 with its mark") << QByteArray("\xEF\xBB\xBF\xc3\xa9\r\n") << false << Encoding::Utf8Bom
                                             << e + "\r\n";
        // The text is empty, yet the encoding still records the mark, so that writing the file
        // back restores its three bytes.
        QTest::newRow("a UTF-8 mark alone") << QByteArray("\xEF\xBB\xBF") << false << Encoding::Utf8Bom << QString();
        // The length is given because the bytes hold NULs, at which a QByteArray made from a plain
        // literal would end.
        QTest::newRow("UTF-16LE") << QByteArray("\xFF\xFEx\0\xe9\0\n\0", 8) << false << Encoding::Utf16LE << "x" + e + "\n";
        QTest::newRow("UTF-16BE") << QByteArray("\xFE\xFF\0x\0\xe9\0\n", 8) << false << Encoding::Utf16BE << "x" + e + "\n";
        // The bytes are the units D83D and DE00, and 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600.
        QTest::newRow("UTF-16LE, a pair") << QByteArray("\xFF\xFE\x3d\xd8\x00\xde", 6) << false << Encoding::Utf16LE
                                          << u"\U0001F600"_qs;
        QTest::newRow("UTF-16BE, a mark alone") << QByteArray("\xFE\xFF") << false << Encoding::Utf16BE << QString();
        // Bytes 80 and 9C lie where Windows-1252 departs from Latin-1, giving U+20AC and U+0153;
        // E9 and FF keep their value as code points.
        QTest::newRow("Windows-1252") << QByteArray("caf\xe9 \x80 \x9c \xff") << true << Encoding::Windows1252
                                      << u"caf\u00e9 \u20ac \u0153 \u00ff"_qs;
        // A byte-order mark after the first is a character of the text.
        QTest::newRow("UTF-8, a second mark") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx") << false << Encoding::Utf8Bom
                                              << u"\ufeffx"_qs;
        QTest::newRow("UTF-8, a mark inside") << QByteArray("x\xEF\xBB\xBF") << false << Encoding::Utf8 << u"x\ufeff"_qs;
        QTest::newRow("UTF-16LE, a second mark") << QByteArray("\xFF\xFE\xFF\xFEx\0", 6) << false << Encoding::Utf16LE
                                                 << u"\ufeffx"_qs;
        // The literal is split because a hex escape takes every hex digit after it: "\xA8b" would
        // be one escape.
        QTest::newRow("UTF-8, breaks of other kinds") << QByteArray("a\xE2\x80\xA8" "b\xE2\x80\xA9" "c\xC2\x85") << false
                                                      << Encoding::Utf8 << u"a\u2028b\u2029c\u0085"_qs;
        // decode() would take FF FE for the mark of UTF-16LE. Asked for Windows-1252, the same two
        // bytes are letters and stay in the text.
        QTest::newRow("Windows-1252 starting like a UTF-16 mark") << QByteArray("\xFF\xFE" "abc;") << true
                                                                  << Encoding::Windows1252 << u"\u00ff\u00fe" "abc;"_qs;
        // Windows-1252 assigns these five bytes no character. Each becomes the control character
        // of the same value, which lets it be written back.
        QTest::newRow("Windows-1252, its undefined bytes") << QByteArray("\x81\x8d\x8f\x90\x9d") << true
                                                           << Encoding::Windows1252 << u"\u0081\u008d\u008f\u0090\u009d"_qs;
    }
    void roundTrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, windows1252);
        const Decoded decoded = windows1252 ? TextEncoding::decodeWindows1252(bytes) : TextEncoding::decode(bytes);
        QCOMPARE(decoded.outcome, Decoded::Text);
        QTEST(decoded.encoding, "encoding");
        QTEST(decoded.text, "text");
        // The reported encoding carries whether there was a mark: Utf8Bom puts it back, Utf8 adds
        // none.
        QCOMPARE(TextEncoding::encode(decoded.text, decoded.encoding), std::optional<QByteArray>(bytes));
        QCOMPARE(TextEncoding::fromName(TextEncoding::name(decoded.encoding)), decoded.encoding);
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("windows1252");
        QTest::addColumn<Decoded::Outcome>("outcome");
        // E9 is a letter in Latin-1, but in UTF-8 it announces a three-byte sequence, and nothing
        // follows it here.
        QTest::newRow("Latin-1 without a mark") << QByteArray("caf\xe9") << false << Decoded::NotUtf8;
        QTest::newRow("UTF-8 cut off at the end") << QByteArray("a\xc3") << false << Decoded::NotUtf8;
        QTest::newRow("not UTF-8 after a UTF-8 mark") << QByteArray("\xEF\xBB\xBF\xe9") << false << Decoded::NotUtf8;
        QTest::newRow("NUL in UTF-8") << QByteArray("a\0b", 3) << false << Decoded::Binary;
        QTest::newRow("NUL in Windows-1252") << QByteArray("\xe9\0", 2) << true << Decoded::Binary;
        // After the mark and "x" one byte is left, half a unit.
        QTest::newRow("UTF-16 of odd length") << QByteArray("\xFF\xFEx\0y", 5) << false << Decoded::BadUtf16;
        // D83D needs a low surrogate after it and gets 0078.
        QTest::newRow("UTF-16LE, a lone high surrogate") << QByteArray("\xFF\xFE\x3d\xd8x\0", 6) << false << Decoded::BadUtf16;
        QTest::newRow("UTF-16LE, a high surrogate last") << QByteArray("\xFF\xFEx\0\x3d\xd8", 6) << false << Decoded::BadUtf16;
        QTest::newRow("UTF-16BE, a lone low surrogate") << QByteArray("\xFE\xFF\xde\x00\0x", 6) << false << Decoded::BadUtf16;
        // Well-formed UTF-16, refused for its NUL alone, hence Binary and not BadUtf16.
        QTest::newRow("UTF-16, a NUL character") << QByteArray("\xFF\xFEx\0\0\0", 6) << false << Decoded::Binary;
        // The units are 0378, 0380 and 6261. The first two belong to no character, so the text is
        // refused though it has no stray surrogate.
        QTest::newRow("UTF-16LE, mostly unassigned") << QByteArray("\xFF\xFE\x78\x03\x80\x03" "ab") << false
                                                     << Decoded::BadUtf16;
    }
    void refused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, windows1252);
        const Decoded decoded = windows1252 ? TextEncoding::decodeWindows1252(bytes) : TextEncoding::decode(bytes);
        QTEST(decoded.outcome, "outcome");
        // A refusal hands over no partial text that a caller could take for the whole.
        QVERIFY(decoded.text.isEmpty());
    }

    // NUL is valid in source text: taken when asked for, in each encoding.
    void nulWhenAllowed_data()
    {
        // The same bytes that refused() expects to be Binary when NUL is not allowed.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("windows1252");
        QTest::addColumn<QString>("text");
        QTest::newRow("UTF-8") << QByteArray("a\0b", 3) << false << u"a\0b"_qs;
        QTest::newRow("UTF-16LE") << QByteArray("\xFF\xFEx\0\0\0", 6) << false << u"x\0"_qs;
        QTest::newRow("Windows-1252") << QByteArray("\xe9\0", 2) << true << u"\u00e9\0"_qs;
    }
    void nulWhenAllowed()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, windows1252);
        const auto nul = TextEncoding::Nul::Allowed;
        const Decoded decoded = windows1252 ? TextEncoding::decodeWindows1252(bytes, nul) : TextEncoding::decode(bytes, nul);
        QCOMPARE(decoded.outcome, Decoded::Text);
        QTEST(decoded.text, "text");
        QCOMPARE(TextEncoding::encode(decoded.text, decoded.encoding), std::optional<QByteArray>(bytes));
    }

    // Texts of tens of megabytes are decoded in pieces side by side, cut wherever the sizes fall:
    // one made of sequences of every length everywhere decodes as a whole decoder reads it, and a
    // single fault anywhere (at any fraction where a cut may fall) refuses it.
    void largeTexts_data()
    {
        QTest::addColumn<double>("faultAt"); // fraction of the text, < 0: none
        QTest::addColumn<QByteArray>("fault");
        QTest::newRow("valid") << -1.0 << QByteArray();
        // E2 82 lacks the AC that would complete the euro sign, ED A0 80 would be the surrogate
        // D800, and C0 AF would be "/" (2F) in two bytes where one is enough.
        const std::pair<const char *, QByteArray> faults[] = {{"a lone continuation byte", "\x80"},
                                                              {"a sequence cut off", "\xE2\x82"},
                                                              {"an encoded surrogate", "\xED\xA0\x80"},
                                                              {"an overlong form", "\xC0\xAF"}};
        // Four faults at eight places make 32 rows besides the valid one.
        for (const auto &[name, bytes] : faults)
            for (const double at : {0.0, 1.0 / 16, 1.0 / 7, 1.0 / 3, 0.5, 2.0 / 3, 15.0 / 16, 1.0})
                QTest::addRow("%s at %.3f", name, at) << at << bytes;
    }
    void largeTexts()
    {
        QFETCH(double, faultAt);
        QFETCH(QByteArray, fault);
        // One, two, three and four bytes by turns, with a mark and a NUL among them.
        QByteArray bytes = QByteArray("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBB\xBF\0", 14).repeated(2'000'000);
        if (faultAt >= 0) {
            // Put between two characters: the fault is the only one.
            const qsizetype at = qsizetype(faultAt * double(bytes.size() / 14)) * 14;
            // The pattern is 14 bytes long and at is a whole number of patterns: 0.5 gives
            // 1,000,000 * 14 = 14,000,000 of 28,000,000 bytes, and 1.0 appends the fault after the
            // last one.
            bytes.insert(at, fault);
        }
        const auto nul = TextEncoding::Nul::Allowed;
        const Decoded decoded = TextEncoding::decode(bytes, nul);
        if (faultAt >= 0) {
            QCOMPARE(decoded.outcome, Decoded::NotUtf8);
            return;
        }
        QCOMPARE(decoded.outcome, Decoded::Text);
        // fromUtf8 drops a mark at the very start, but the bytes begin with "a", so every mark
        // counts as text on both sides.
        QVERIFY(decoded.text == QString::fromUtf8(bytes));
        QCOMPARE(TextEncoding::encode(decoded.text, decoded.encoding), std::optional<QByteArray>(bytes));
    }

    void largeTextsInOtherEncodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("windows1252");
        QTest::addColumn<Decoded::Outcome>("outcome");
        // One repeat of both is three units, two of them a surrogate pair, so a cut between pieces
        // can fall inside a character.
        const QByteArray pair = QByteArray("\x3d\xd8\x00\xde", 4), unit = QByteArray("x\0", 2);
        QTest::newRow("UTF-16LE") << "\xFF\xFE" + (unit + pair).repeated(4'000'000) << false << Decoded::Text;
        // The NUL comes after 24 million bytes of good text, so only a check that reaches the last
        // unit finds it.
        QTest::newRow("UTF-16LE, a NUL last") << "\xFF\xFE" + (unit + pair).repeated(4'000'000) + QByteArray(2, '\0')
                                              << false << Decoded::Binary;
        // A high surrogate with nothing after it, while the pairs before it are whole.
        QTest::newRow("UTF-16LE, a lone surrogate last") << "\xFF\xFE" + (unit + pair).repeated(4'000'000) + "\x3d\xd8"
                                                         << false << Decoded::BadUtf16;
        QTest::newRow("Windows-1252") << QByteArray("caf\xe9 \x80;").repeated(3'000'000) << true << Decoded::Text;
    }
    void largeTextsInOtherEncodings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, windows1252);
        const Decoded decoded = windows1252 ? TextEncoding::decodeWindows1252(bytes) : TextEncoding::decode(bytes);
        QTEST(decoded.outcome, "outcome");
        if (decoded.outcome == Decoded::Text)
            QCOMPARE(TextEncoding::encode(decoded.text, decoded.encoding), std::optional<QByteArray>(bytes));
    }

    // Characters an encoding cannot hold refuse the whole text, never turn into "?".
    void encoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Encoding>("encoding");
        QTest::addColumn<QByteArray>("bytes"); // empty: refused
        QTest::addColumn<QString>("unencodable");
        QTest::newRow("euro in Windows-1252") << u"1 \u20ac"_qs << Encoding::Windows1252 << QByteArray("1 \x80") << QString();
        // The euro has a byte in Windows-1252 and is not reported; U+0151 has none, and it alone
        // refuses the whole text.
        QTest::newRow("o with double acute in Windows-1252")
            << u"a\u0151b\u20ac"_qs << Encoding::Windows1252 << QByteArray() << u"\u0151"_qs;
        // Two units in the QString, reported as the whole character and not as half a pair.
        QTest::newRow("an emoji in Windows-1252") << u"x\U0001F600"_qs << Encoding::Windows1252 << QByteArray()
                                                  << u"\U0001F600"_qs;
        QTest::newRow("o with double acute in UTF-16BE") << u"\u0151"_qs << Encoding::Utf16BE
                                                         << QByteArray("\xFE\xFF\x01\x51", 4) << QString();
    }
    void encoding()
    {
        QFETCH(QString, text);
        QFETCH(Encoding, encoding);
        QFETCH(QByteArray, bytes);
        QString unencodable;
        const std::optional<QByteArray> encoded = TextEncoding::encode(text, encoding, &unencodable);
        // Empty bytes in a row stand for a refusal, so no row can expect a success with empty
        // output.
        QCOMPARE(encoded.has_value(), !bytes.isEmpty());
        if (encoded) QCOMPARE(*encoded, bytes);
        // Checked on success too, where it has to stay empty.
        QTEST(unencodable, "unencodable");
    }

    void namesOfOldStateRead_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Encoding>("encoding");
        // Neither an absent nor an unknown name is an error: both read as Utf8.
        QTest::newRow("missing") << QString() << Encoding::Utf8;
        QTest::newRow("unknown") << "EBCDIC" << Encoding::Utf8;
        QTest::newRow("windows-1252") << "windows-1252" << Encoding::Windows1252;
    }
    void namesOfOldStateRead()
    {
        QFETCH(QString, name);
        QTEST(TextEncoding::fromName(name), "encoding");
    }
};

QTEST_APPLESS_MAIN(TestTextEncoding)
#include "tst_textencoding.moc"
