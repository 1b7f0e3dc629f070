#pragma once
#include "platform/DiskStamp.h"
#include "platform/TextEncoding.h"

#include <QString>
#include <optional>

// Documents on the local disk, designated by file:// addresses. Text travels unchanged (no
// line-break conversion), written in the document's encoding; every write replaces the file
// atomically.
// Failures come back as messages a person can act on, in the device's language.
namespace DocumentFiles {

// The address of a local file: a fully encoded file:// URL, so that spaces, "%", "#" and "?"
// in names survive the trip.
QString addressOf(const QString &path);
// The local path an address designates; nothing for anything but a file:// URL.
std::optional<QString> pathOf(const QString &address);
// The message for an address that designates no local file.
QString foreignAddressMessage(const QString &address);

bool isDocument(const QString &path);
// A file that exists and may be written. A file whose mode grants writing to nobody counts as
// read-only even for a user (root) who could force it.
bool isWritableDocument(const QString &path);
// The file's MIME type, or "" when there is no such file.
QString mimeTypeOf(const QString &path);

// Writes text as the file's whole content, in encoding; the message when it failed (also when
// the encoding cannot hold one of the characters, or the file would be too large to open), and
// then the file on disk is as it was. When it succeeded, stamp (if given) is the file's now.
std::optional<QString> writeText(const QString &path, const QString &text,
                                 TextEncoding::Encoding encoding = TextEncoding::Encoding::Utf8,
                                 DiskStamp *stamp = nullptr);

} // namespace DocumentFiles
