#pragma once
#include "EditRecord.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <optional>
#include <vector>

// The append-only log of edit records beside the saved state, so that typing writes what was
// typed, not the whole state.
//
//   header  8 bytes magic "KDNEDLOG", u32 format version, u64 generation, u64 first sequence
//   frame   u32 payload length, u32 CRC-32 of the sequence and payload, u64 sequence, payload
//           (one EditRecord; all numbers little-endian)
//
// A full write of the state (a compaction) gives it a new random generation and the sequence
// of the last record it holds; the log started after it carries that generation. Sequences go
// on across generations. So a log is replayed on the state whose generation it carries (its
// records up to the state's sequence skipped), and the log of the generation before, left in
// place by a crash between the state's write and the new log's, only for the records the state
// lacks (normally none).
namespace EditLog {

inline constexpr quint32 formatVersion = 1;
inline constexpr qsizetype headerSize = 28;
inline constexpr qsizetype frameHeaderSize = 16;
// A log past either bound is folded into a full write of the state.
inline constexpr qint64 boundBytes = qint64(4) << 20;
inline constexpr int boundRecords = 10000;

// What the saved state says of the log that goes with it; unknown for a state written before
// logs existed, or for no state at all.
struct Base
{
    bool known = false;
    quint64 generation = 0;
    quint64 previousGeneration = 0;
    quint64 sequence = 0; // of the last record the state holds
    friend bool operator==(const Base &, const Base &) = default;
};
// The base as the state's property holds it, and back.
QVariantMap baseProperty(const Base &base);
Base baseFromProperty(const QVariant &property);
// A new generation after base, holding the records up to sequence.
Base nextBase(const Base &base, quint64 sequence);

QByteArray header(quint64 generation, quint64 firstSequence);
QByteArray frame(quint64 sequence, const QByteArray &payload);

struct Replay
{
    enum Outcome {
        Replayed,    // every record applied; a cut last record is ignored, as a crash leaves it
        OtherState,  // the log belongs to no state this one follows: nothing applied
        BadRecord,   // a damaged record with more after it: the records before it applied
        NotApplying, // a record that does not apply to the tabs: the records before it applied
    };
    Outcome outcome = Replayed;
    int applied = 0;
    quint64 lastSequence = 0;  // the last record applied, or the state's sequence
    qsizetype goodLength = 0;  // the bytes up to the first record not applied (0: no header)
    bool ofThisState = false;  // the log carries the state's own generation: it may be appended to
};
// Applies the log's records after base to tabs (the saved tabs as exported). A log that is empty
// replays nothing.
Replay replay(QVariantMap &tabs, QByteArrayView log, const Base &base);

// Appends records to the log of one state, each batch made durable before it returns.
class Writer
{
public:
    explicit Writer(const QString &path) : m_path(path) {}
    QString path() const { return m_path; }

    // The log as loading found it.
    void resume(const Base &base, const Replay &replay);
    // A full write of the state gave it base: the next append starts the log of that state.
    void restart(const Base &base);
    // Neither a state nor a log any more.
    void forget();

    const Base &base() const { return m_base; }
    quint64 lastSequence() const { return m_lastSequence; }
    // There is no state the log follows yet, or the log could not be cut back after a failed
    // write: the next change can only go into a full write of the state.
    bool needsFullWrite() const { return !m_base.known || m_broken; }
    // The log has grown past its bound: the next change goes into a full write of the state.
    bool pastBound() const { return m_length > boundBytes || m_records >= boundRecords; }

    // Writes the log's header when it has none yet, then the records, and syncs. On failure the
    // log is cut back to what it held; the reason.
    std::optional<QString> append(const std::vector<EditRecord::Record> &records);
    // Starts the log of the state's base, empty, replacing any other.
    std::optional<QString> start();

private:
    std::optional<QString> openForAppend();

    QString m_path;
    Base m_base;
    quint64 m_lastSequence = 0;
    bool m_started = false; // the file holds the header of m_base
    bool m_broken = false;
    qint64 m_length = 0;
    int m_records = 0;
    QFile m_file;
};

} // namespace EditLog
