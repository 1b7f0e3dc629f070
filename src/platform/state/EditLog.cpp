#include "EditLog.h"


#include <QRandomGenerator>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstring>

namespace EditLog {
namespace {

constexpr char magic[8] = {'K', 'D', 'N', 'E', 'D', 'L', 'O', 'G'};

constexpr std::array<quint32, 256> crcTable = [] {
    std::array<quint32, 256> table{};
    for (quint32 n = 0; n < 256; ++n) {
        quint32 c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

quint32 crc32(QByteArrayView bytes, quint32 crc = 0)
{
    crc = ~crc;
    for (char b : bytes) crc = crcTable[(crc ^ quint8(b)) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

const QString generationKey = QStringLiteral("generation");
const QString previousKey = QStringLiteral("previousGeneration");
const QString sequenceKey = QStringLiteral("sequence");

bool allZero(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char b) { return b == 0; });
}

} // namespace

QVariantMap baseProperty(const Base &base)
{
    return {{generationKey, qulonglong(base.generation)}, {previousKey, qulonglong(base.previousGeneration)},
            {sequenceKey, qulonglong(base.sequence)}};
}

Base baseFromProperty(const QVariant &property)
{
    const QVariantMap map = property.toMap();
    const auto number = [&map](const QString &key) -> std::optional<quint64> {
        const QVariant value = map.value(key);
        if (value.typeId() != QMetaType::ULongLong) return std::nullopt;
        return value.toULongLong();
    };
    const auto generation = number(generationKey), previous = number(previousKey), sequence = number(sequenceKey);
    if (!generation || !previous || !sequence || *generation == 0) return {};
    return {true, *generation, *previous, *sequence};
}

Base nextBase(const Base &base, quint64 sequence)
{
    quint64 generation = 0;
    while (generation == 0 || generation == base.generation) generation = QRandomGenerator::system()->generate64();
    return {true, generation, base.known ? base.generation : 0, sequence};
}

QByteArray header(quint64 generation, quint64 firstSequence)
{
    QByteArray bytes(headerSize, Qt::Uninitialized);
    std::memcpy(bytes.data(), magic, sizeof magic);
    qToLittleEndian<quint32>(formatVersion, bytes.data() + 8);
    qToLittleEndian<quint64>(generation, bytes.data() + 12);
    qToLittleEndian<quint64>(firstSequence, bytes.data() + 20);
    return bytes;
}

QByteArray frame(quint64 sequence, const QByteArray &payload)
{
    QByteArray bytes(frameHeaderSize + payload.size(), Qt::Uninitialized);
    qToLittleEndian<quint32>(quint32(payload.size()), bytes.data());
    qToLittleEndian<quint64>(sequence, bytes.data() + 8);
    std::memcpy(bytes.data() + frameHeaderSize, payload.constData(), size_t(payload.size()));
    qToLittleEndian<quint32>(crc32(QByteArrayView(bytes).sliced(8)), bytes.data() + 4);
    return bytes;
}

Replay replay(QVariantMap &tabs, QByteArrayView log, const Base &base)
{
    Replay result;
    result.lastSequence = base.sequence;
    if (log.isEmpty()) return result;
    if (log.size() < headerSize || std::memcmp(log.data(), magic, sizeof magic) != 0
        || qFromLittleEndian<quint32>(log.data() + 8) != formatVersion) {
        result.outcome = Replay::OtherState;
        return result;
    }
    const auto generation = qFromLittleEndian<quint64>(log.data() + 12);
    const auto first = qFromLittleEndian<quint64>(log.data() + 20);
    result.ofThisState = base.known && generation == base.generation;
    const bool ofTheStateBefore = base.known && base.previousGeneration != 0 && generation == base.previousGeneration;
    // The log of a state, whose records the state holds up to its sequence and no further.
    if ((!result.ofThisState && !ofTheStateBefore) || (result.ofThisState && first != base.sequence + 1)) {
        result.ofThisState = false;
        result.outcome = Replay::OtherState;
        return result;
    }

    qsizetype at = headerSize;
    quint64 expected = first;
    result.goodLength = at;
    while (at < log.size()) {
        const QByteArrayView rest = log.sliced(at);
        // A record cut by a crash or a full disk, or the zeros a crash may leave past the last
        // sync: the end of the log.
        if (rest.size() < frameHeaderSize || allZero(rest)) break;
        const auto length = qFromLittleEndian<quint32>(rest.data());
        if (qint64(length) > rest.size() - frameHeaderSize) break;
        const QByteArrayView whole = rest.first(frameHeaderSize + length);
        const bool last = whole.size() == rest.size();
        const auto sequence = qFromLittleEndian<quint64>(whole.data() + 8);
        if (crc32(whole.sliced(8)) != qFromLittleEndian<quint32>(whole.data() + 4) || sequence != expected) {
            if (!last) result.outcome = Replay::BadRecord;
            break;
        }
        if (sequence > base.sequence) {
            const auto record = EditRecord::decode(whole.sliced(frameHeaderSize));
            if (!record) {
                result.outcome = Replay::BadRecord;
                break;
            }
            if (!EditRecord::apply(tabs, *record)) {
                result.outcome = Replay::NotApplying;
                break;
            }
            ++result.applied;
            result.lastSequence = sequence;
        }
        ++expected;
        at += whole.size();
        result.goodLength = at;
    }
    return result;
}

} // namespace EditLog
