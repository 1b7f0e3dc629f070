#pragma once
#include <QString>

// Reading a document whole as text, by path. Only a UTF-8 text in a regular file of at most
// maxDocumentBytes is taken: anything else would come back mangled (and a later save would destroy
// the original bytes), would not fit in memory, or would never end (a device, a FIFO). Refusals
// come back as messages a person can act on, in the device's language.
namespace TextFile {

inline constexpr qint64 maxDocumentBytes = qint64(256) << 20;

struct Read
{
    QString text;
    QString error; // set when the file was not read
};
Read read(const QString &path);

} // namespace TextFile
