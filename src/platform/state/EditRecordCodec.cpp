/*
 * Turns one record into bytes and back. encode visits the record, and a writeRecord overload puts
 * its kind and fields through Output; decode lets readRecord switch on the kind byte and take the
 * fields from Input in the same order, so the two must be changed together. Read failures are
 * mostly not handled field by field: Input notes them in ok and gives zeros or empty values, and
 * decode tests ok and the end of the bytes at the finish.
 */
#include "EditRecord.h"

#include "StateCodec.h"

#include <QtEndian>
#include <bit>
#include <climits>

// The bytes of each record: its kind, then its fields as varints (zigzag for the signed ones),
// texts as a count of UTF-16 units and the units, doubles as 8 bytes, and a stack as a file of
// the saved state's own format.
namespace EditRecord {
namespace {

// Kinds as written; never renumbered.
enum Kind : quint8 {
    // The values run on from 1 to 11, so a new kind goes at the end. 0 is no kind: the 0 that
    // byte() gives for empty input ends in the default of readRecord.
    TextEditKind = 1, SelectionKind, HistoryKind, SavedMarkKind, DocumentRecordKind, TabOpenedKind, TabReplacedKind,
    TabClosedKind, TabMovedKind, TabSelectedKind, CounterKind
};

class Output
{
public:
    QByteArray bytes;
    void byte(quint8 b) { bytes.append(char(b)); }
    // Seven bits a byte, lowest first, with the top bit set on all but the last. 300 becomes AC
    // 02: its low seven bits 2C with the top bit, then 300 >> 7 = 2.
    void number(quint64 v)
    {
        while (v >= 0x80) {
            byte(quint8(v) | 0x80);
            v >>= 7;
        }
        byte(quint8(v));
    }
    // Moves the sign to the lowest bit so that small negative numbers stay short: 1 becomes 2, -1
    // becomes 1, -2 becomes 3.
    void integer(qint64 v) { number((quint64(v) << 1) ^ quint64(v >> 63)); }
    void real(double v)
    {
        char to[8];
        qToLittleEndian(std::bit_cast<quint64>(v), to);
        bytes.append(to, 8);
    }
    // Room for the units is made once and they are written in place, little-endian whatever the
    // machine's own order.
    void text(QStringView units)
    {
        number(quint64(units.size()));
        const qsizetype at = bytes.size();
        bytes.resize(at + units.size() * 2);
        qToLittleEndian<quint16>(units.utf16(), units.size(), bytes.data() + at);
    }
    void blob(const QByteArray &blob)
    {
        number(quint64(blob.size()));
        bytes.append(blob);
    }
};

// Every read is checked against what is left: a forged count allocates nothing.
class Input
{
public:
    explicit Input(QByteArrayView bytes) : m_bytes(bytes) {}
    // Goes false at a failure and is not set back. Reading may carry on after it, since decode
    // refuses the record in the end.
    bool ok = true;
    bool atEnd() const { return m_at == m_bytes.size(); }

    quint8 byte()
    {
        if (m_at >= m_bytes.size()) return fail();
        return quint8(m_bytes[m_at++]);
    }
    // Takes ten bytes at most, enough for 64 bits; a tenth with its top bit still set fails.
    // Running out of bytes ends the loop too, as byte() then gives 0.
    quint64 number()
    {
        quint64 v = 0;
        for (int shift = 0; shift < 64 && ok; shift += 7) {
            const quint8 b = byte();
            v |= quint64(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        return fail();
    }
    // Undoes Output::integer: 3 gives 1 ^ -1, which is -2.
    qint64 integer()
    {
        const quint64 v = number();
        return qint64(v >> 1) ^ -qint64(v & 1);
    }
    int smallInteger()
    {
        const qint64 v = integer();
        return v >= INT_MIN && v <= INT_MAX ? int(v) : fail();
    }
    // For values written unsigned. A negative int was widened to a number far above INT_MAX, so it
    // is refused here.
    int index()
    {
        const quint64 v = number();
        return v <= quint64(INT_MAX) ? int(v) : fail();
    }
    bool boolean()
    {
        const quint8 b = byte();
        return b <= 1 ? b == 1 : fail();
    }
    double real()
    {
        if (left() < 8) return fail();
        const auto v = qFromLittleEndian<quint64>(m_bytes.data() + m_at);
        m_at += 8;
        return std::bit_cast<double>(v);
    }
    QString text()
    {
        const quint64 n = number();
        // n is compared with half of what is left instead of being doubled, so a huge count cannot
        // wrap round, and the string is allocated only after that.
        if (!ok || n > quint64(left()) / 2) return fail(), QString();
        QString units(qsizetype(n), Qt::Uninitialized);
        qFromLittleEndian<quint16>(m_bytes.data() + m_at, qsizetype(n), units.data());
        m_at += qsizetype(n) * 2;
        return units;
    }
    QVariantMap stack()
    {
        const quint64 n = number();
        if (!ok || n > quint64(left())) return fail(), QVariantMap();
        const auto root = StateCodec::decode(m_bytes.sliced(m_at, qsizetype(n)).toByteArray());
        m_at += qsizetype(n);
        // Replayer::Tab takes its views from "source", so a stack where that cannot be read as a
        // list is refused.
        if (!root || !root->value(QStringLiteral("source")).canConvert<QVariantList>()) return fail(), QVariantMap();
        return *root;
    }

private:
    qsizetype left() const { return m_bytes.size() - m_at; }
    // Gives an int 0 so that the readers can return it as their own type: 0, false or 0.0.
    int fail()
    {
        ok = false;
        return 0;
    }
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

// The flag byte tells the reader whether a value follows or the record goes on without it.
void optionalReal(Output &out, const std::optional<double> &v)
{
    out.byte(v.has_value());
    if (v) out.real(*v);
}

void writeRecord(Output &out, const TextEdit &r)
{
    out.byte(TextEditKind), out.number(quint64(r.tab)), out.number(quint64(r.position)), out.number(quint64(r.removed));
    out.text(r.inserted);
}
void writeRecord(Output &out, const Selection &r)
{
    out.byte(SelectionKind), out.number(quint64(r.tab)), out.integer(r.anchor), out.integer(r.active);
}
void writeRecord(Output &out, const History &r)
{
    out.byte(HistoryKind), out.number(quint64(r.tab)), out.number(quint64(r.dropFront)), out.number(quint64(r.keep));
    out.number(quint64(r.added.size()));
    for (const HistoryEntry &entry : r.added) {
        out.number(quint64(entry.prefix)), out.number(quint64(entry.suffix)), out.text(entry.middle);
        out.integer(entry.anchor), out.integer(entry.active);
    }
    out.integer(r.undoPos), out.byte(r.undoEnabled), out.byte(r.redoEnabled);
}
void writeRecord(Output &out, const SavedMark &r)
{
    out.byte(SavedMarkKind), out.number(quint64(r.tab)), out.byte(r.save);
    optionalReal(out, r.pos);
}
void writeRecord(Output &out, const DocumentRecord &r)
{
    out.byte(DocumentRecordKind), out.number(quint64(r.tab)), out.text(r.fileEnr), out.text(r.uri);
    out.byte(r.dir.has_value());
    if (r.dir) out.text(*r.dir);
    out.text(r.lineBreak), out.text(r.encoding);
    out.byte(r.diskStamp.has_value());
    if (r.diskStamp) out.text(*r.diskStamp);
}
// Rare, and as large as a document: in the saved state's own format, compressed.
QByteArray stackBytes(const QVariantMap &stack) { return StateCodec::encode(stack).value_or(QByteArray()); }
void writeRecord(Output &out, const TabOpened &r)
{
    out.byte(TabOpenedKind), out.number(quint64(r.index)), out.blob(stackBytes(r.stack));
}
void writeRecord(Output &out, const TabReplaced &r)
{
    out.byte(TabReplacedKind), out.number(quint64(r.index)), out.blob(stackBytes(r.stack));
}
void writeRecord(Output &out, const TabClosed &r) { out.byte(TabClosedKind), out.number(quint64(r.index)); }
void writeRecord(Output &out, const TabMoved &r)
{
    out.byte(TabMovedKind), out.number(quint64(r.from)), out.number(quint64(r.to));
}
// Signed, unlike the other tab positions, so an index of -1 can be written and read back.
void writeRecord(Output &out, const TabSelected &r) { out.byte(TabSelectedKind), out.integer(r.index); }
void writeRecord(Output &out, const Counter &r) { out.byte(CounterKind), out.number(r.value); }

std::optional<Record> readRecord(Input &in)
{
    switch (in.byte()) {
    case TextEditKind: {
        TextEdit r{.tab = in.index()};
        // The comma operator reads left to right, as the fields were written. Clearing the top bit
        // keeps both values from turning negative, since the check in Replayer::Tab covers only
        // the upper limits.
        r.position = qint64(in.number() & 0x7FFFFFFFFFFFFFFF), r.removed = qint64(in.number() & 0x7FFFFFFFFFFFFFFF);
        r.inserted = in.text();
        return r;
    }
    case SelectionKind: {
        Selection r{.tab = in.index()};
        r.anchor = in.smallInteger(), r.active = in.smallInteger();
        return r;
    }
    case HistoryKind: {
        History r{.tab = in.index()};
        r.dropFront = in.index(), r.keep = in.index();
        const quint64 n = in.number();
        // The count reserves nothing; the list grows only while bytes remain. If they run out
        // early, fewer than n entries were read and the size test below refuses the record.
        for (quint64 i = 0; i < n && in.ok && !in.atEnd(); ++i) {
            HistoryEntry entry;
            entry.prefix = qint64(in.number() & 0x7FFFFFFFFFFFFFFF), entry.suffix = qint64(in.number() & 0x7FFFFFFFFFFFFFFF);
            entry.middle = in.text();
            entry.anchor = in.smallInteger(), entry.active = in.smallInteger();
            r.added.append(entry);
        }
        if (quint64(r.added.size()) != n) return std::nullopt;
        r.undoPos = in.smallInteger(), r.undoEnabled = in.boolean(), r.redoEnabled = in.boolean();
        return r;
    }
    case SavedMarkKind: {
        SavedMark r{.tab = in.index()};
        r.save = in.boolean();
        if (in.boolean()) r.pos = in.real();
        return r;
    }
    case DocumentRecordKind: {
        DocumentRecord r{.tab = in.index()};
        r.fileEnr = in.text(), r.uri = in.text();
        if (in.boolean()) r.dir = in.text();
        r.lineBreak = in.text(), r.encoding = in.text();
        if (in.boolean()) r.diskStamp = in.text();
        return r;
    }
    case TabOpenedKind: {
        TabOpened r{.index = in.index()};
        r.stack = in.stack();
        return r;
    }
    case TabReplacedKind: {
        TabReplaced r{.index = in.index()};
        r.stack = in.stack();
        return r;
    }
    case TabClosedKind: return TabClosed{.index = in.index()};
    case TabMovedKind: {
        TabMoved r{.from = in.index()};
        r.to = in.index();
        return r;
    }
    case TabSelectedKind: return TabSelected{.index = in.smallInteger()};
    case CounterKind: {
        const quint64 v = in.number();
        // Counter holds a uint, so a larger number is refused instead of being cut to fit.
        if (v > UINT_MAX) return std::nullopt;
        return Counter{.value = uint(v)};
    }
    default: return std::nullopt;
    }
}

} // namespace

QByteArray encode(const Record &record)
{
    Output out;
    // The overload is chosen by type, so a new alternative of Record without a writeRecord does
    // not compile; a case left out of readRecord shows only when decoding.
    std::visit([&out](const auto &r) { writeRecord(out, r); }, record);
    return out.bytes;
}

std::optional<Record> decode(QByteArrayView bytes)
{
    Input in(bytes);
    auto record = readRecord(in);
    // Leftover bytes are refused as well: a record must fill its input exactly.
    if (!record || !in.ok || !in.atEnd()) return std::nullopt;
    return record;
}

} // namespace EditRecord
