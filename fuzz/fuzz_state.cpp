// Feeds arbitrary bytes to the saved-state decoder twice: as a whole file, and as the payload of a
// well-framed file (a file's content checksum stops nearly every mutation before the payload
// reader). It must never crash nor take more memory than its budget (run with -rss_limit_mb), and
// whatever it reads must come back the same through another encode and decode.
//
// The same bytes go to the edit log's reader: as a log replayed on a small state of the
// generation its header names, and as one record framed into a log, since a frame's checksum
// stops nearly every mutation before the record reader. A record read must read back the same.

#include "EditLogFixture.h"
#include "StatePayloads.h"
#include "platform/state/StateCodec.h"

#include <QtEndian>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Small enough that a decoder keeping to its budget stays far below the run's memory limit.
constexpr qint64 budget = qint64(256) << 20;

void require(bool condition, const char *what)
{
    if (condition) return;
    std::fprintf(stderr, "broken state: %s\n", what);
    std::abort();
}

void roundTrip(const QVariantMap &root)
{
    const auto encoded = StateCodec::encode(root);
    require(bool(encoded), "a decoded tree does not encode");
    const auto decoded = StateCodec::decode(*encoded);
    require(bool(decoded), "an encoded tree does not decode");
    // Compared as files, since a NaN is not equal to itself.
    require(StateCodec::encode(*decoded) == encoded, "a tree does not read back as written");
}

void replayLog(QByteArrayView log)
{
    editLogFixture::Editor editor;
    editor.text = QStringLiteral("let a = 1;\rlet b = 2;");
    editor.entries = {{"", 0, 0}, {"let a = 1;", 3, 3}};
    editor.undoPos = 1;
    QVariantMap tabs = editLogFixture::tabs({editor.stack(), editor.stack()});
    const quint64 generation = log.size() >= 20 ? qFromLittleEndian<quint64>(log.data() + 12) : 1;
    const EditLog::Replay replay = EditLog::replay(tabs, log, editLogFixture::baseOf(generation ? generation : 1));
    require(replay.goodLength <= log.size(), "a replay kept more than the log");
}

void readRecord(const QByteArray &bytes)
{
    const auto record = EditRecord::decode(bytes);
    if (!record) return;
    const auto again = EditRecord::decode(EditRecord::encode(*record));
    // Compared as bytes, since a NaN is not equal to itself.
    require(again && EditRecord::encode(*again) == EditRecord::encode(*record), "a record does not read back as written");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const auto root = StateCodec::decode(bytes, nullptr, budget)) roundTrip(*root);
    if (const auto root = StateCodec::decode(framed(bytes), nullptr, budget)) roundTrip(*root);
    replayLog(bytes);
    replayLog(EditLog::header(1, 1) + EditLog::frame(1, bytes));
    readRecord(bytes);
    return 0;
}
