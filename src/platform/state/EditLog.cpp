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

namespace {

struct Frame
{
    qsizetype end = 0;
    quint64 sequence = 0;
    QByteArrayView payload;
};

// An entry a history record adds is read by nothing when a later history record of the same tab
// drops it before any record that moves tabs: the entry the journal adds for the text as it
// stands, replaced at the next key. It is then replayed empty, so that it does not share the
// tab's text and the next edit copies only what it touches.
constexpr int lookahead = 64;

EditRecord::History withUnreadEntriesEmpty(EditRecord::History history, const std::vector<Frame> &frames, std::size_t at)
{
    for (std::size_t next = at + 1; next < frames.size() && next <= at + lookahead; ++next) {
        const auto later = EditRecord::decode(frames[next].payload);
        if (!later || std::holds_alternative<EditRecord::TabOpened>(*later) || std::holds_alternative<EditRecord::TabReplaced>(*later)
            || std::holds_alternative<EditRecord::TabClosed>(*later) || std::holds_alternative<EditRecord::TabMoved>(*later))
            return history;
        const auto *dropping = std::get_if<EditRecord::History>(&*later);
        if (!dropping || dropping->tab != history.tab) continue;
        for (qsizetype i = 0; i < history.added.size(); ++i) {
            const qsizetype index = history.keep + i;
            if (index < dropping->dropFront || index >= qsizetype(dropping->dropFront) + dropping->keep)
                history.added[i] = {0, 0, {}, history.added[i].anchor, history.added[i].active};
        }
        return history;
    }
    return history;
}

} // namespace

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

    // The whole frames, in sequence, up to the first that is not.
    std::vector<Frame> frames;
    qsizetype at = headerSize;
    quint64 expected = first;
    while (at < log.size()) {
        const QByteArrayView rest = log.sliced(at);
        // A record cut by a crash or a full disk, or the zeros a crash may leave past the last
        // sync: the end of the log.
        if (rest.size() < frameHeaderSize || allZero(rest)) break;
        const auto length = qFromLittleEndian<quint32>(rest.data());
        if (qint64(length) > rest.size() - frameHeaderSize) break;
        const QByteArrayView whole = rest.first(frameHeaderSize + length);
        const auto sequence = qFromLittleEndian<quint64>(whole.data() + 8);
        if (crc32(whole.sliced(8)) != qFromLittleEndian<quint32>(whole.data() + 4) || sequence != expected) {
            if (whole.size() != rest.size()) result.outcome = Replay::BadRecord;
            break;
        }
        at += whole.size();
        frames.push_back({at, sequence, whole.sliced(frameHeaderSize)});
        ++expected;
    }

    // Applied in order; a record that is no record, or does not apply, ends the replay.
    const auto apply = [&](std::size_t count, bool emptyUnreadEntries, Replay::Outcome &stop) {
        EditRecord::Replayer replayer(tabs);
        std::size_t applied = 0;
        for (; applied < count; ++applied) {
            if (frames[applied].sequence <= base.sequence) continue;
            auto record = EditRecord::decode(frames[applied].payload);
            if (!record) {
                stop = Replay::BadRecord;
                break;
            }
            if (auto *history = std::get_if<EditRecord::History>(&*record); history && emptyUnreadEntries)
                *history = withUnreadEntriesEmpty(std::move(*history), frames, applied);
            if (!replayer.apply(*record)) {
                stop = Replay::NotApplying;
                break;
            }
        }
        return std::pair(std::move(replayer), applied);
    };
    Replay::Outcome stop = Replay::Replayed;
    auto [replayer, applied] = apply(frames.size(), true, stop);
    if (stop != Replay::Replayed) {
        // The entries replayed empty were to be dropped by records that will not be applied now.
        Replay::Outcome again = Replay::Replayed;
        std::tie(replayer, applied) = apply(applied, false, again);
        result.outcome = stop;
    }
    tabs = replayer.state();
    result.goodLength = applied > 0 ? frames[applied - 1].end : headerSize;
    for (std::size_t i = 0; i < applied; ++i) {
        if (frames[i].sequence <= base.sequence) continue;
        ++result.applied;
        result.lastSequence = frames[i].sequence;
    }
    return result;
}

} // namespace EditLog
