#include "StateCodec.h"

#include "platform/SharedText.h"

#include <QtEndian>
#include <new>
#include <bit>
#include <climits>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>
#include <zstd.h>

namespace StateCodec {
namespace {

constexpr char magic[8] = {'K', 'D', 'N', 'S', 'T', 'A', 'T', 'E'};
constexpr qsizetype headerSize = sizeof magic + sizeof(quint32) + sizeof(quint64);
constexpr int compressionLevel = 3;
constexpr int windowLog = 24; // 16 MB: what a reader needs at most, beside the payload
constexpr int maxDepth = 64;
static_assert(headerSize + qint64(ZSTD_COMPRESSBOUND(maxDecodedBytes)) <= maxFileBytes);

enum Tag : quint8 { Null, False, True, Int, UInt, LongLong, ULongLong, Double, Text, TextDelta, List, Map };

quint64 zigzag(qint64 value) { return (quint64(value) << 1) ^ quint64(value >> 63); }
qint64 unzigzag(quint64 value) { return qint64(value >> 1) ^ -qint64(value & 1); }

using CompressionContext = std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)>;

// The file: its header, then the payload compressed as it is given, a block at a time.
class FileWriter
{
public:
    explicit FileWriter(quint64 payloadSize) : m_context(ZSTD_createCCtx(), &ZSTD_freeCCtx)
    {
        if (!m_context) return;
        ZSTD_CCtx_setParameter(m_context.get(), ZSTD_c_compressionLevel, compressionLevel);
        ZSTD_CCtx_setParameter(m_context.get(), ZSTD_c_checksumFlag, 1);
        // Texts edited in several places between two entries still repeat most of an earlier one.
        ZSTD_CCtx_setParameter(m_context.get(), ZSTD_c_enableLongDistanceMatching, 1);
        ZSTD_CCtx_setParameter(m_context.get(), ZSTD_c_windowLog, windowLog);
        // The frame's header carries the size, as the reader requires.
        ZSTD_CCtx_setPledgedSrcSize(m_context.get(), payloadSize);
        m_file.resize(headerSize);
        std::memcpy(m_file.data(), magic, sizeof magic);
        qToLittleEndian<quint32>(formatVersion, m_file.data() + sizeof magic);
        qToLittleEndian<quint64>(payloadSize, m_file.data() + sizeof magic + sizeof(quint32));
    }

    // Compresses bytes, the last of the payload when end; false when the compressor fails.
    bool compress(QByteArrayView bytes, bool end)
    {
        if (!m_context) return false;
        ZSTD_inBuffer in{bytes.data(), size_t(bytes.size()), 0};
        for (;;) {
            const qsizetype at = m_file.size();
            m_file.resize(at + qsizetype(ZSTD_CStreamOutSize()));
            ZSTD_outBuffer out{m_file.data() + at, ZSTD_CStreamOutSize(), 0};
            const size_t left = ZSTD_compressStream2(m_context.get(), &out, &in, end ? ZSTD_e_end : ZSTD_e_continue);
            m_file.resize(at + qsizetype(out.pos));
            if (ZSTD_isError(left)) return false;
            if (end ? left == 0 : in.pos == in.size) return true;
        }
    }

    QByteArray file() const { return m_file; }

private:
    CompressionContext m_context;
    QByteArray m_file;
};

// Writes the payload twice over: a first time only measuring it, since the file's header and the
// frame's give its size, then into a FileWriter, a block at a time, so that the payload is never
// held whole. The first pass also keeps how each long text is written, for the second.
class Writer
{
public:
    bool tooDeep = false;

    // The payload's size, after a measuring pass.
    quint64 size() const { return m_size; }

    // The next pass writes into file what this one measured.
    void writeInto(FileWriter *file)
    {
        m_file = file;
        m_previousLong = SharedText();
        m_nextDifference = 0;
    }

    // Hands the last bytes to the file; false when the compressor failed.
    bool finish() { return m_file->compress(m_out, true) && !m_failed; }

    void value(const QVariant &value, int depth)
    {
        switch (value.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr: byte(Null); break;
        case QMetaType::Bool: byte(value.toBool() ? True : False); break;
        case QMetaType::Int: byte(Int); varint(zigzag(value.toInt())); break;
        case QMetaType::UInt: byte(UInt); varint(value.toUInt()); break;
        case QMetaType::LongLong: byte(LongLong); varint(zigzag(value.toLongLong())); break;
        case QMetaType::ULongLong: byte(ULongLong); varint(value.toULongLong()); break;
        case QMetaType::Float:
        case QMetaType::Double: byte(Double); fixed64(std::bit_cast<quint64>(value.toDouble())); break;
        case QMetaType::QString: text(value.toString()); break;
        case QMetaType::QVariantList:
        case QMetaType::QStringList: list(value.toList(), depth); break;
        case QMetaType::QVariantMap:
        case QMetaType::QVariantHash: map(value.toMap(), depth); break;
        default:
            // Anything else that has a text form (an address, a date) is kept as that text.
            if (value.metaType() == QMetaType::fromType<SharedText>())
                text(value.value<SharedText>());
            else if (value.canConvert<QString>())
                text(value.toString());
            else
                byte(Null);
        }
    }

private:
    static constexpr qsizetype blockBytes = 1 << 20;

    FileWriter *m_file = nullptr; // none while measuring
    QByteArray m_out;              // what the file has not been given yet
    quint64 m_size = 0;
    bool m_failed = false;
    SharedText m_previousLong;
    // For each long text after the first, the lengths of its common prefix and suffix with the
    // previous one.
    std::vector<std::pair<qsizetype, qsizetype>> m_differences;
    std::size_t m_nextDifference = 0;

    // Room at the end of the output for n bytes; nothing while measuring.
    char *room(qsizetype n)
    {
        if (!m_file) {
            m_size += quint64(n);
            return nullptr;
        }
        if (m_out.size() + n > blockBytes && !m_out.isEmpty()) {
            m_failed = m_failed || !m_file->compress(m_out, false);
            m_out.resize(0);
        }
        const qsizetype at = m_out.size();
        m_out.resize(at + n);
        return m_out.data() + at;
    }

    void byte(quint8 b)
    {
        if (char *to = room(1)) *to = char(b);
    }

    void varint(quint64 v)
    {
        while (v >= 0x80) {
            byte(quint8(v) | 0x80);
            v >>= 7;
        }
        byte(quint8(v));
    }

    void fixed64(quint64 v)
    {
        if (char *to = room(8)) qToLittleEndian(v, to);
    }

    void piece(QStringView units)
    {
        if (char *to = room(units.size() * qsizetype(sizeof(char16_t))); to && !units.isEmpty())
            qToLittleEndian<quint16>(units.utf16(), units.size(), to);
    }

    void units(QStringView text)
    {
        varint(quint64(text.size()));
        piece(text);
    }

    // [begin, end) of text, read piece by piece: a version is never made one string for this.
    void units(const SharedText &text, qsizetype begin, qsizetype end)
    {
        varint(quint64(end - begin));
        text.visit(begin, end, [this](QStringView units, qsizetype) { piece(units); });
    }

    // How a long text is written against the previous one: measured in the first pass, kept for
    // the second.
    std::pair<qsizetype, qsizetype> difference(const SharedText &text, const SharedText &previous)
    {
        if (m_file) return m_differences.at(m_nextDifference++);
        // Chunks the two versions share are skipped unread.
        const qsizetype prefix = SharedText::commonPrefix(text, previous);
        const qsizetype suffix = SharedText::commonSuffix(text, previous, prefix);
        return m_differences.emplace_back(prefix, suffix);
    }

    void text(const SharedText &text)
    {
        if (text.size() >= longText) {
            const SharedText previous = std::exchange(m_previousLong, text);
            if (!previous.isEmpty()) {
                const auto [prefix, suffix] = difference(text, previous);
                if (prefix + suffix >= longText) {
                    byte(TextDelta);
                    varint(quint64(prefix));
                    varint(quint64(suffix));
                    units(text, prefix, text.size() - suffix);
                    return;
                }
            }
        }
        byte(Text);
        units(text, 0, text.size());
    }

    bool enter(int depth)
    {
        if (depth < maxDepth) return true;
        tooDeep = true;
        byte(Null);
        return false;
    }

    void list(const QVariantList &items, int depth)
    {
        if (!enter(depth)) return;
        byte(List);
        varint(quint64(items.size()));
        for (const QVariant &item : items) value(item, depth + 1);
    }

    void map(const QVariantMap &members, int depth)
    {
        if (!enter(depth)) return;
        byte(Map);
        varint(quint64(members.size()));
        for (auto it = members.cbegin(); it != members.cend(); ++it) {
            units(it.key());
            value(it.value(), depth + 1);
        }
    }
};

using DecompressionContext = std::unique_ptr<ZSTD_DCtx, decltype(&ZSTD_freeDCtx)>;

// The payload as the frame gives it out, a block at a time: it is never held whole, so reading a
// file takes the decompressor's window and the tree, not the payload besides. What it gives is
// not to be trusted before intact() has found the frame whole, with the checksum it carries.
class PayloadStream
{
public:
    PayloadStream(const char *frame, size_t frameSize, quint64 size)
        : m_context(ZSTD_createDCtx(), &ZSTD_freeDCtx), m_in{frame, frameSize, 0}, m_size(size)
    {
        if (!m_context) throw std::bad_alloc();
        // The writer's window at most: a frame that asks for more is refused, not given the memory.
        ZSTD_DCtx_setParameter(m_context.get(), ZSTD_d_windowLogMax, windowLog);
        m_block.resize(qsizetype(ZSTD_DStreamOutSize()));
    }

    // What reading takes besides the tree: the frame's window, the decompressor's buffers and ours.
    qint64 cost() const
    {
        return qint64(std::min<quint64>(m_size, quint64(1) << windowLog)) + 3 * m_block.size()
               + qint64(ZSTD_sizeof_DCtx(m_context.get()));
    }

    // The bytes of the payload not read yet.
    quint64 left() const { return m_size - m_read; }

    bool byte(quint8 &b)
    {
        if (m_at == m_filled && (left() == 0 || !refill())) return false;
        b = quint8(m_block.constData()[m_at++]);
        ++m_read;
        return true;
    }

    bool read(void *to, qsizetype n)
    {
        if (quint64(n) > left()) return false;
        auto *bytes = static_cast<char *>(to);
        while (n > 0) {
            if (m_at == m_filled && !refill()) return false;
            const qsizetype part = std::min(n, m_filled - m_at);
            std::memcpy(bytes, m_block.constData() + m_at, size_t(part));
            m_at += part, bytes += part, n -= part;
            m_read += quint64(part);
        }
        return true;
    }

    // Reads what is left, and tells whether the frame ends after exactly the size its header
    // gives, its checksum right.
    bool intact()
    {
        quint64 seen = m_read + quint64(m_filled - m_at);
        while (refill()) seen += quint64(m_filled);
        return m_ended && !m_failed && seen == m_size;
    }

private:
    // The next bytes of the payload into the block; false when there are none: the frame ended,
    // or is damaged or cut short.
    bool refill()
    {
        m_at = m_filled = 0;
        while (!m_ended && !m_failed) {
            ZSTD_outBuffer out{m_block.data(), size_t(m_block.size()), 0};
            const size_t inBefore = m_in.pos;
            const size_t result = ZSTD_decompressStream(m_context.get(), &out, &m_in);
            if (ZSTD_isError(result)) { // includes a wrong content checksum
                m_failed = true;
                return false;
            }
            m_ended = result == 0;
            m_failed = !m_ended && out.pos == 0 && m_in.pos == inBefore; // cut short
            m_filled = qsizetype(out.pos);
            if (m_filled > 0) return true;
        }
        return false;
    }

    DecompressionContext m_context;
    ZSTD_inBuffer m_in;
    const quint64 m_size;
    QByteArray m_block;
    qsizetype m_at = 0;     // the next byte of the block to give
    qsizetype m_filled = 0; // the bytes of the block decompressed
    quint64 m_read = 0;     // the bytes given
    bool m_ended = false;
    bool m_failed = false;
};

// Reads what Writer wrote. Every count is checked against the bytes that are left, and what it
// costs in memory against the budget, before anything is allocated for it: a forged count or a
// chain of versions too long for the budget is refused, not allocated. A long text read as a
// difference is the text before it with its middle replaced: the two share all their other
// chunks, so ten versions of a huge text take about one text and the ten middles.
class Reader
{
public:
    Reader(PayloadStream &payload, qint64 budget) : m_payload(payload), m_budget(budget) {}

    bool overBudget() const { return m_budget < 0; }

    bool value(QVariant &out, int depth)
    {
        quint8 tag = 0;
        quint64 v = 0;
        if (!byte(tag)) return false;
        switch (tag) {
        case Null: out = QVariant(); return true;
        case False: out = false; return true;
        case True: out = true; return true;
        case Int: {
            if (!varint(v)) return false;
            const qint64 number = unzigzag(v);
            if (number < INT_MIN || number > INT_MAX) return false;
            out = int(number);
            return true;
        }
        case UInt:
            if (!varint(v) || v > UINT_MAX) return false;
            out = uint(v);
            return true;
        case LongLong:
            if (!varint(v)) return false;
            out = qlonglong(unzigzag(v));
            return true;
        case ULongLong:
            if (!varint(v)) return false;
            out = qulonglong(v);
            return true;
        case Double: {
            uchar bytes[8];
            if (!m_payload.read(bytes, sizeof bytes)) return false;
            out = std::bit_cast<double>(qFromLittleEndian<quint64>(bytes));
            return true;
        }
        case Text: return plainText(out);
        case TextDelta: return textDelta(out);
        case List: return depth < maxDepth && list(out, depth);
        case Map: return depth < maxDepth && map(out, depth);
        default: return false;
        }
    }

private:
    // What each decoded piece holds in memory besides its units: a list slot; a map member with
    // its tree node; a string's block header.
    static constexpr qint64 itemCost = sizeof(QVariant);
    static constexpr qint64 memberCost = sizeof(QString) + sizeof(QVariant) + 4 * sizeof(void *);
    static constexpr qint64 textCost = 32 + sizeof(QString);
    // A version of a long text: the variant's block for it and its shared chunk list with the
    // list's control block; and each chunk of the list, a string and three positions.
    static constexpr qint64 versionCost = 32 + sizeof(SharedText) + 64;
    static constexpr qint64 chunkCost = sizeof(QString) + 3 * sizeof(qsizetype);

    PayloadStream &m_payload;
    qint64 m_budget; // bytes the tree may still take
    SharedText m_previousLong;
    // At least the number of chunks of m_previousLong: what a copy of its chunk list costs.
    qint64 m_previousChunks = 0;

    bool spend(qint64 bytes)
    {
        m_budget -= bytes;
        return m_budget >= 0;
    }

    bool byte(quint8 &b) { return m_payload.byte(b); }

    bool varint(quint64 &v)
    {
        v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            quint8 b = 0;
            if (!byte(b)) return false;
            if (shift == 63 && b > 1) return false;
            v |= quint64(b & 0x7F) << shift;
            if (!(b & 0x80)) return true;
        }
        return false;
    }

    // A count of items that take at least bytesEach bytes each in what is left.
    bool count(qsizetype &n, qsizetype bytesEach)
    {
        quint64 v = 0;
        if (!varint(v) || v > m_payload.left() / quint64(bytesEach)) return false;
        n = qsizetype(v);
        return true;
    }

    // A count of units, charged to the budget as a string before they are read.
    bool unitCount(qsizetype &n) { return count(n, sizeof(char16_t)) && spend(textCost + n * qint64(sizeof(QChar))); }

    // The next n units of the payload as a string.
    bool units(qsizetype n, QString &text)
    {
        text = QString(n, Qt::Uninitialized);
        if (!m_payload.read(text.data(), n * qsizetype(sizeof(char16_t)))) return false;
        qFromLittleEndian<quint16>(text.constData(), n, text.data());
        return true;
    }

    bool key(QString &text)
    {
        qsizetype n = 0;
        return unitCount(n) && units(n, text);
    }

    // A long text is the base of the next difference, and is handed out as the version it is.
    void keepLong(QVariant &out, SharedText text, qint64 chunks)
    {
        m_previousLong = std::move(text);
        m_previousChunks = chunks;
        out = QVariant::fromValue(m_previousLong);
    }

    bool plainText(QVariant &out)
    {
        qsizetype n = 0;
        QString text;
        if (!unitCount(n)) return false;
        if (n < longText) {
            if (!units(n, text)) return false;
            out = text;
            return true;
        }
        const qint64 chunks = (n + SharedText::chunkLength - 1) / SharedText::chunkLength;
        if (!spend(versionCost + chunks * chunkCost) || !units(n, text)) return false;
        keepLong(out, text, chunks);
        return true;
    }

    bool textDelta(QVariant &out)
    {
        quint64 prefix = 0, suffix = 0;
        const auto base = quint64(m_previousLong.size());
        if (base == 0 || !varint(prefix) || !varint(suffix) || prefix > base || suffix > base - prefix) return false;
        qsizetype n = 0;
        if (!unitCount(n)) return false;
        if (n == 0 && prefix + suffix == base) { // the same version again: shared, not copied
            out = QVariant::fromValue(m_previousLong);
            return spend(versionCost);
        }
        // Besides the middle (read into a string of its own first, which unitCount() charged), the
        // edit copies what is left of the chunk on each side of it; the chunk list may grow to
        // twice the base's with the middle's chunks and those around it.
        constexpr qint64 chunk = SharedText::chunkLength;
        const qint64 copied = std::min<qint64>(qint64(prefix + suffix), 2 * chunk) + n;
        const qint64 chunks = m_previousChunks + n / chunk + 3;
        QString middle;
        if (!spend(versionCost + 2 * chunks * chunkCost + copied * qint64(sizeof(QChar))) || !units(n, middle))
            return false;
        SharedText text = m_previousLong;
        text.replace(qsizetype(prefix), qsizetype(base - prefix - suffix), middle);
        if (text.size() < longText)
            out = text.toString();
        else
            keepLong(out, std::move(text), chunks);
        return true;
    }

    bool list(QVariant &out, int depth)
    {
        qsizetype n = 0;
        if (!count(n, 1) || !spend(n * itemCost)) return false;
        QVariantList items;
        items.reserve(n);
        for (qsizetype i = 0; i < n; ++i) {
            QVariant item;
            if (!value(item, depth + 1)) return false;
            items.append(std::move(item));
        }
        out = std::move(items);
        return true;
    }

    bool map(QVariant &out, int depth)
    {
        qsizetype n = 0;
        if (!count(n, 2)) return false;
        QVariantMap members;
        for (qsizetype i = 0; i < n; ++i) {
            QString name;
            QVariant item;
            if (!spend(memberCost) || !key(name) || !value(item, depth + 1)) return false;
            members.insert(name, std::move(item));
        }
        out = std::move(members);
        return true;
    }
};

using CompressionContext = std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)>;
} // namespace

std::optional<QByteArray> encode(const QVariantMap &root)
{
    Writer writer;
    writer.value(root, 0);
    if (writer.tooDeep) return std::nullopt;
    FileWriter file(writer.size());
    writer.writeInto(&file);
    writer.value(root, 0);
    if (!writer.finish()) return std::nullopt;
    return file.file();
}

std::optional<QVariantMap> decode(const QByteArray &bytes, QString *error, qint64 maxDecoded)
{
    const auto fail = [error](const QString &why) -> std::optional<QVariantMap> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (bytes.size() < headerSize) return fail(QStringLiteral("the file is shorter than its header"));
    if (std::memcmp(bytes.constData(), magic, sizeof magic) != 0)
        return fail(QStringLiteral("the file is not a view-state file"));
    const auto version = qFromLittleEndian<quint32>(bytes.constData() + sizeof magic);
    if (version > formatVersion)
        return fail(QStringLiteral("the file was written by a newer version (format %1)").arg(version));
    if (version != formatVersion) return fail(QStringLiteral("unknown format version %1").arg(version));
    const auto payloadSize = qFromLittleEndian<quint64>(bytes.constData() + sizeof magic + sizeof(quint32));

    const char *frame = bytes.constData() + headerSize;
    const auto frameSize = size_t(bytes.size() - headerSize);
    // The frame must be exactly what follows the header: nothing cut off, nothing appended.
    if (ZSTD_getFrameContentSize(frame, frameSize) != payloadSize
        || ZSTD_findFrameCompressedSize(frame, frameSize) != frameSize)
        return fail(QStringLiteral("the file is truncated or damaged"));
    const QString tooLarge = QStringLiteral("reading the file would take more than %1 MB").arg(maxDecoded >> 20);
    if (payloadSize > quint64(maxDecoded)) return fail(tooLarge);
    try {
        PayloadStream payload(frame, frameSize, payloadSize);
        Reader reader(payload, maxDecoded - payload.cost());
        QVariant root;
        const bool read = reader.value(root, 0) && root.typeId() == QMetaType::QVariantMap;
        const bool readWhole = payload.left() == 0;
        if (!payload.intact())
            return fail(QStringLiteral("the file is damaged: its content does not decompress to what its checksum says"));
        if (!read || !readWhole)
            return fail(reader.overBudget() ? tooLarge : QStringLiteral("the file's content is malformed"));
        return root.toMap();
    } catch (const std::bad_alloc &) {
        // Within the budget, but more than this device has: unreadable here all the same.
        return fail(QStringLiteral("the device has not enough memory to read the file"));
    }
}

} // namespace StateCodec
