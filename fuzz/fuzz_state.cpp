// Feeds arbitrary bytes to the saved-state decoder twice: as a whole file, and as the payload of a
// well-framed file (a file's content checksum stops nearly every mutation before the payload
// reader). It must never crash nor take more memory than its budget (run with -rss_limit_mb), and
// whatever it reads must come back the same through another encode and decode.

#include "StatePayloads.h"
#include "platform/state/StateCodec.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const auto root = StateCodec::decode(bytes, nullptr, budget)) roundTrip(*root);
    if (const auto root = StateCodec::decode(framed(bytes), nullptr, budget)) roundTrip(*root);
    return 0;
}
