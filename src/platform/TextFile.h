#pragma once
#include "TextEncoding.h"

#include <QString>

// Reading a document whole as text, by path. Only a text (UTF-8, or in the encoding its
// byte-order mark names, or Windows-1252 when asked for) in a regular file of at most
// maxDocumentBytes is taken: anything else would come back mangled (and a later save would destroy
// the original bytes), would not fit in memory, or would never end (a device, a FIFO). Refusals
// come back as messages a person can act on, in the device's language.
namespace TextFile {

inline constexpr qint64 maxDocumentBytes = qint64(256) << 20;

struct Read
{
    QString text;
    QString error; // set when the file was not read
    TextEncoding::Encoding encoding = TextEncoding::Encoding::Utf8;
    bool windows1252Possible = false; // refused as not UTF-8: it would open as Windows-1252
};
Read read(const QString &path, bool asWindows1252 = false);

// Why a text was not saved to path: encoding cannot hold character (the first such).
QString unencodableMessage(const QString &path, const QString &character, TextEncoding::Encoding encoding);

} // namespace TextFile
