#include "EditLog.h"

#include "platform/WholeFile.h"

#include <QRandomGenerator>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <unistd.h>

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

QString systemReason(int error) { return qt_error_string(error); }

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

void Writer::resume(const Base &base, const Replay &replay)
{
    m_file.close();
    m_base = base;
    m_lastSequence = replay.lastSequence;
    // The log of the state before is replaced by the next one: what it added goes into a full write.
    m_broken = !replay.ofThisState && replay.applied > 0;
    m_records = replay.applied;
    // Appended to after its good records, whatever follows them being cut off.
    m_started = replay.ofThisState;
    m_length = m_started ? replay.goodLength : 0;
}

void Writer::restart(const Base &base)
{
    m_file.close();
    m_base = base;
    m_lastSequence = base.sequence;
    m_started = m_broken = false;
    m_length = m_records = 0;
}

void Writer::forget()
{
    restart(Base{});
    m_lastSequence = 0;
}

bool Writer::wantsFullWrite() const
{
    return !m_base.known || m_broken || m_length > boundBytes || m_records >= boundRecords;
}

std::optional<QString> Writer::start()
{
    m_file.close();
    m_started = false;
    if (auto failure = writeWholeFile(m_path, header(m_base.generation, m_lastSequence + 1))) return failure;
    m_started = true;
    m_length = headerSize;
    m_records = 0;
    return std::nullopt;
}

std::optional<QString> Writer::openForAppend()
{
    if (m_file.isOpen()) return std::nullopt;
    m_file.setFileName(m_path);
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) return m_file.errorString();
    // Whatever a failed write left past the good records goes.
    if (m_file.size() != m_length && !m_file.resize(m_length)) {
        m_broken = true;
        return m_file.errorString();
    }
    if (!m_file.seek(m_length)) return m_file.errorString();
    return std::nullopt;
}

std::optional<QString> Writer::append(const std::vector<EditRecord::Record> &records)
{
    if (records.empty()) return std::nullopt;
    if (!m_started)
        if (auto failure = start()) return failure;
    if (auto failure = openForAppend()) return failure;
    QByteArray bytes;
    quint64 sequence = m_lastSequence;
    for (const EditRecord::Record &record : records) bytes += frame(++sequence, EditRecord::encode(record));
    qint64 written = 0;
    std::optional<QString> failure;
    while (written < bytes.size() && !failure) {
        const qint64 step = m_file.write(bytes.constData() + written, bytes.size() - written);
        if (step <= 0) failure = m_file.errorString();
        else written += step;
    }
    if (!failure && ::fdatasync(m_file.handle()) != 0 && errno != EINVAL) failure = systemReason(errno);
    if (failure) {
        // Cut back, so that the next records follow the good ones.
        m_file.close();
        if (auto cut = openForAppend(); cut && m_broken) m_file.close();
        return failure;
    }
    m_lastSequence = sequence;
    m_length += bytes.size();
    m_records += int(records.size());
    return std::nullopt;
}

} // namespace EditLog
