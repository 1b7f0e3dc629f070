#pragma once
#include "DiskStamp.h"
#include "TextEncoding.h"

#include <QString>

// Reading a document whole as text, by path. Only a text (UTF-8, or in the encoding its
// byte-order mark names, or Windows-1252 when asked for) in a regular file of at most
// documentLimit() bytes is taken: anything else would come back mangled (and a later save would
// destroy the original bytes), would not fit in memory, or would never end (a device, a FIFO).
// Refusals come back as messages a person can act on, in the device's language.
namespace TextFile {

inline constexpr qint64 maxDocumentBytes = qint64(256) << 20;
// The largest document that opens, and so the largest a save writes: maxDocumentBytes, unless a
// test set a smaller one.
qint64 documentLimit();
void setDocumentLimit(qint64 bytes);

struct Read
{
    QString text;
    QString error; // set when the file was not read
    TextEncoding::Encoding encoding = TextEncoding::Encoding::Utf8;
    bool windows1252Possible = false; // refused as no text of its own: it would open as Windows-1252
    DiskStamp stamp;                  // of the bytes read
};
Read read(const QString &path, bool asWindows1252 = false, TextEncoding::Nul nul = TextEncoding::Nul::Refused);

// The bytes a save writes of text, in encoding; or why it writes nothing: the encoding cannot
// hold a character, or the file would be more than Open takes.
struct Encoded
{
    QByteArray bytes;
    QString error;
};
Encoded encodeForSaving(const QString &path, const QString &text, TextEncoding::Encoding encoding);

} // namespace TextFile
