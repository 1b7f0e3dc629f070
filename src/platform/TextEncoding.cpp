#include "TextEncoding.h"

#include "ParallelPieces.h"

#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <vector>

namespace {

using TextEncoding::Decoded;
using TextEncoding::Encoding;
using TextEncoding::Nul;

// 0x80 to 0x9F; the five bytes Windows-1252 leaves undefined stand for the C1 controls of the
// same value, so every byte has a character and comes back unchanged.
constexpr std::array<char16_t, 32> high1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Bytes outside 0x80 to 0x9F equal their code point; that block is then overwritten from high1252.
// So 0xE9 stays U+00E9 while 0x80 becomes U+20AC.
constexpr std::array<char16_t, 256> makeTable1252()
{
    std::array<char16_t, 256> table{};
    for (int b = 0; b < 256; ++b) table[b] = char16_t(b);
    for (int b = 0; b < 32; ++b) table[0x80 + b] = high1252[b];
    return table;
}
constexpr std::array<char16_t, 256> table1252 = makeTable1252();

// Text that a UTF-16 mark introduces but that is mostly made of characters nobody assigned is
// more likely bytes of another encoding read two by two. Its start tells as well as the whole.
bool mostlyUnassigned(const QString &text)
{
    const QStringView start = QStringView(text).first(std::min<qsizetype>(text.size(), 1 << 16));
    qsizetype unassigned = 0;
    for (const QChar c : start)
        if (!c.isSurrogate() && c.category() == QChar::Other_NotAssigned) ++unassigned;
    return unassigned * 2 > start.size();
}

Decoded utf16(const QByteArray &bytes, Encoding encoding, Nul allowed)
{
    const qsizetype body = bytes.size() - 2;
    if (body % 2) return {Decoded::BadUtf16, encoding, {}};
    const qsizetype units = body / 2;
    QString text(units, Qt::Uninitialized);
    auto *out = reinterpret_cast<char16_t *>(text.data());
    const auto *in = reinterpret_cast<const uchar *>(bytes.constData()) + 2;
    const int high = encoding == Encoding::Utf16LE ? 1 : 0;
    const int pieces = ParallelPieces::countFor(body);
    std::vector<char> nuls(pieces), surrogatesIn(pieces);
    ParallelPieces::run(pieces, [&](int piece) {
        bool nul = false, surrogates = false;
        for (qsizetype i = units * piece / pieces; i < units * (piece + 1) / pieces; ++i) { // no branch: vectorised
            const char16_t unit = char16_t(in[2 * i + high] << 8 | in[2 * i + 1 - high]);
            out[i] = unit;
            nul |= unit == 0;
            surrogates |= (unit & 0xF800) == 0xD800;
        }
        nuls[piece] = nul;
        surrogatesIn[piece] = surrogates;
    });
    const auto any = [](const std::vector<char> &flags) { return std::find(flags.begin(), flags.end(), 1) != flags.end(); };
    const bool nul = any(nuls), surrogates = any(surrogatesIn);
    if (nul && allowed == Nul::Refused) return {Decoded::Binary, encoding, {}};
    // Surrogates must pair; looked at only in a text that holds some.
    if (surrogates) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t unit = out[i];
            if ((unit & 0xF800) != 0xD800) continue;
            if (unit >= 0xDC00 || i + 1 == text.size() || (out[i + 1] & 0xFC00) != 0xDC00)
                return {Decoded::BadUtf16, encoding, {}};
            ++i;
        }
    }
    if (mostlyUnassigned(text)) return {Decoded::BadUtf16, encoding, {}};
    return {Decoded::Text, encoding, std::move(text)};
}

// Strict UTF-8, none when the bytes are not. A large text is decoded in pieces side by side,
// each from the first byte of a sequence: a piece then holds every sequence it meets whole, and
// the text has an error exactly when a piece has one. A piece writes where its bytes start,
// which its UTF-16 units never pass, and the pieces then close up.
std::optional<QString> strictUtf8(QByteArrayView bytes)
{
    // Stateless, so that a sequence cut off at the end counts as an error too; a mark at the
    // start is a character of the text (the caller took off the document's own), which a save
    // must give back.
    const auto decoder = [] {
        return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    };
    const int pieces = ParallelPieces::countFor(bytes.size());
    if (pieces == 1) {
        QStringDecoder whole = decoder();
        QString text = whole(bytes);
        if (whole.hasError()) return std::nullopt;
        return text;
    }
    const auto continues = [bytes](qsizetype at) { return at < bytes.size() && (uchar(bytes[at]) & 0xC0) == 0x80; };
    std::vector<qsizetype> starts(pieces + 1);
    for (int piece = 0; piece <= pieces; ++piece) {
        qsizetype at = bytes.size() * piece / pieces;
        while (at > 0 && continues(at)) ++at;
        starts[piece] = at;
    }
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    std::vector<qsizetype> lengths(pieces);
    std::vector<char> failed(pieces);
    ParallelPieces::run(pieces, [&](int piece) {
        QStringDecoder part = decoder();
        const QChar *end = part.appendToBuffer(out + starts[piece], bytes.sliced(starts[piece], starts[piece + 1] - starts[piece]));
        lengths[piece] = end - (out + starts[piece]);
        failed[piece] = part.hasError();
    });
    if (std::find(failed.begin(), failed.end(), 1) != failed.end()) return std::nullopt;
    qsizetype size = 0;
    for (int piece = 0; piece < pieces; ++piece) {
        if (size != starts[piece]) std::copy_n(out + starts[piece], lengths[piece], out + size);
        size += lengths[piece];
    }
    text.truncate(size);
    return text;
}

} // namespace

namespace TextEncoding {

QString name(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8: return QStringLiteral("UTF-8");
    case Encoding::Utf8Bom: return QStringLiteral("UTF-8 BOM");
    case Encoding::Utf16LE: return QStringLiteral("UTF-16LE");
    case Encoding::Utf16BE: return QStringLiteral("UTF-16BE");
    case Encoding::Windows1252: return QStringLiteral("windows-1252");
    }
    return QStringLiteral("UTF-8");
}

Encoding fromName(const QString &name)
{
    // Utf8 is not in the list because the fallback below already gives it. A new encoding has to
    // be added here as well as in name, or its saved name reads back as UTF-8.
    for (const Encoding encoding : {Encoding::Utf8Bom, Encoding::Utf16LE, Encoding::Utf16BE, Encoding::Windows1252})
        if (name == TextEncoding::name(encoding)) return encoding;
    return Encoding::Utf8;
}

Decoded decode(const QByteArray &bytes, Nul nul)
{
    if (bytes.startsWith("\xFF\xFE")) return utf16(bytes, Encoding::Utf16LE, nul);
    if (bytes.startsWith("\xFE\xFF")) return utf16(bytes, Encoding::Utf16BE, nul);
    const bool mark = bytes.startsWith("\xEF\xBB\xBF");
    const Encoding encoding = mark ? Encoding::Utf8Bom : Encoding::Utf8;
    if (nul == Nul::Refused && bytes.contains('\0')) return {Decoded::Binary, encoding, {}};
    std::optional<QString> text = strictUtf8(QByteArrayView(bytes).sliced(mark ? 3 : 0));
    if (!text) return {Decoded::NotUtf8, encoding, {}};
    return {Decoded::Text, encoding, std::move(*text)};
}

Decoded decodeWindows1252(const QByteArray &bytes, Nul nul)
{
    if (nul == Nul::Refused && bytes.contains('\0')) return {Decoded::Binary, Encoding::Windows1252, {}};
    QString text(bytes.size(), Qt::Uninitialized);
    auto *out = reinterpret_cast<char16_t *>(text.data());
    const auto *in = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype size = bytes.size();
    const int pieces = ParallelPieces::countFor(size);
    ParallelPieces::run(pieces, [&](int piece) {
        for (qsizetype i = size * piece / pieces; i < size * (piece + 1) / pieces; ++i) out[i] = table1252[in[i]];
    });
    return {Decoded::Text, Encoding::Windows1252, std::move(text)};
}

// Only the Windows-1252 branch can come back empty, and unencodable is left untouched in all other
// cases.
std::optional<QByteArray> encode(const QString &text, Encoding encoding, QString *unencodable)
{
    switch (encoding) {
    case Encoding::Utf8: return text.toUtf8();
    case Encoding::Utf8Bom: return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        QByteArray bytes(2 + 2 * text.size(), Qt::Uninitialized);
        auto *out = reinterpret_cast<uchar *>(bytes.data());
        const int high = encoding == Encoding::Utf16LE ? 1 : 0;
        // Writes U+FEFF in the chosen byte order: FF FE when high is 1, FE FF when it is 0.
        out[high] = 0xFE;
        out[1 - high] = 0xFF;
        const auto *in = reinterpret_cast<const char16_t *>(text.constData());
        for (qsizetype i = 0; i < text.size(); ++i) {
            out[2 + 2 * i + high] = uchar(in[i] >> 8);
            out[2 + 2 * i + 1 - high] = uchar(in[i]);
        }
        return bytes;
    }
    case Encoding::Windows1252: {
        QByteArray bytes(text.size(), Qt::Uninitialized);
        auto *out = reinterpret_cast<uchar *>(bytes.data());
        const auto *in = reinterpret_cast<const char16_t *>(text.constData());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = in[i];
            // These ranges have the same value in both sets. U+0080 to U+009F must go through the
            // search: U+0081 is in high1252 and is written as 0x81, but U+0080 is not and is
            // refused.
            if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
                out[i] = uchar(c);
                continue;
            }
            const auto *found = std::find(high1252.begin(), high1252.end(), c);
            if (found == high1252.end()) {
                if (unencodable) {
                    // A character outside the basic plane takes two units; both are handed back so
                    // that a message can show it whole.
                    const bool pair = QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(in[i + 1]);
                    *unencodable = text.mid(i, pair ? 2 : 1);
                }
                return std::nullopt;
            }
            // The position in the table gives the byte: U+2019 is at index 18, so it becomes 0x92.
            out[i] = uchar(0x80 + (found - high1252.begin()));
        }
        return bytes;
    }
    }
    return text.toUtf8();
}

} // namespace TextEncoding
