#pragma once
#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <optional>

// The file format of the view-state store.
//
//   header   8 bytes magic "KDNSTATE", u32 format version, u64 payload size (little-endian)
//   body     one zstd frame of the payload, with its content size and content checksum
//            (long-distance matching over a 16 MB window)
//   payload  the root map as a tagged value tree; texts are UTF-16 code units
//
// The undo history keeps up to 101 whole versions of a text that differ by small edits, so each
// long text is written as its difference from the previous long text of the file: the lengths
// of their common prefix and suffix and the middle between. The rule knows nothing of the
// schema; it only relies on similar texts being written one after the other.
//
// Texts come as QString or SharedText values (written alike; a SharedText is never made one
// string for it). A long text is read back as a SharedText that shares every chunk outside its
// middle with the long text before it, so the versions of a huge document take about the room
// of one; shorter texts are read back as QStrings.
namespace StateCodec {

inline constexpr quint32 formatVersion = 1;
// Texts from this length on are long: written as differences, read back as SharedText values.
inline constexpr qsizetype longText = 128;

// What decoding may take in memory beyond the file: the decompressor's window and the tree read
// from it (the payload is read as it is decompressed, never held whole). The versions of a text
// share their unchanged chunks: a 200 MB document with ten versions typed at as many places takes
// about 1 GB to read, the span between the outermost edits included. A forged file that would
// need more is refused before the memory is taken.
inline constexpr qint64 maxDecodedBytes = qint64(2) << 30;
// The largest file a payload of maxDecodedBytes compresses to; the store reads no larger file.
inline constexpr qint64 maxFileBytes = maxDecodedBytes + (maxDecodedBytes >> 7);

// The file, or nothing when the tree is nested too deeply to be read back.
std::optional<QByteArray> encode(const QVariantMap &root);

// The root map, or nothing when the bytes are no complete, intact file of this format version,
// or when reading it would take more than maxDecoded bytes; error then says why.
std::optional<QVariantMap> decode(const QByteArray &bytes, QString *error = nullptr,
                                  qint64 maxDecoded = maxDecodedBytes);

} // namespace StateCodec
