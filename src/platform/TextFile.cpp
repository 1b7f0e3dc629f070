/*
 * Turns a file's bytes into document text and back, or into a refusal worded in French or English.
 * read() takes the bytes from readWholeFile(), has TextEncoding decode them, and pairs each
 * failing outcome with a message. encodeForSaving() goes the other way but only prepares the
 * bytes; writing them is left to its caller. Both measure against the same limit.
 */
#include "TextFile.h"

#include "Device.h"
#include "WholeFile.h"

#include <QFileInfo>

namespace {

// Callers fill in the places after the choice is made, so both texts must carry the same %1, %2
// and %3.
QString localised(const char *english, const char *french)
{
    return QString::fromUtf8(Device::current().isFrench() ? french : english);
}

// Shared by reading, saving and the messages that quote it; a change counts from the next call on.
qint64 limit = TextFile::maxDocumentBytes;

// A shift by 20 divides by 1,048,576 and rounds down: 256 << 20 bytes gives "256", while a limit
// under one such unit gives "0".
QString megabytes(qint64 bytes) { return QString::number(bytes >> 20); }

QString refusal(const QString &path, const WholeFileRead &read)
{
    const QString name = QFileInfo(path).fileName();
    switch (read.outcome) {
    case WholeFileRead::Missing:
        return localised("\u201c%1\u201d no longer exists.", "\u00ab\u00a0%1\u00a0\u00bb n'existe plus.").arg(name);
    case WholeFileRead::NotRegular:
        return localised("\u201c%1\u201d is not a regular file, so it was not opened.",
                         "\u00ab\u00a0%1\u00a0\u00bb n'est pas un fichier ordinaire : il n'a pas \u00e9t\u00e9 ouvert.")
            .arg(name);
    case WholeFileRead::TooLarge:
        // Both values go into a single arg() call, which replaces in one pass: a file named
        // "a%2.txt" keeps its "%2", where chained calls would put the size there.
        return localised("\u201c%1\u201d is larger than %2 MB, so it was not opened.",
                         "\u00ab\u00a0%1\u00a0\u00bb d\u00e9passe %2 Mo : il n'a pas \u00e9t\u00e9 ouvert.")
            .arg(name, megabytes(limit));
    // read() asks for no refusal of a file that was read; a failure leaves the switch for the
    // general message with the system's reason.
    case WholeFileRead::Read:
    case WholeFileRead::Failed: break;
    }
    return localised("\u201c%1\u201d could not be read (%2).", "\u00ab\u00a0%1\u00a0\u00bb n'a pas pu \u00eatre lu (%2).")
        .arg(name, read.reason);
}

QString notTextMessage(const QString &path)
{
    return localised("\u201c%1\u201d is not a UTF-8 text document, so it was not opened.",
                     "\u00ab\u00a0%1\u00a0\u00bb n'est pas un document texte UTF-8 : il n'a pas \u00e9t\u00e9 ouvert.")
        .arg(QFileInfo(path).fileName());
}

QString binaryMessage(const QString &path)
{
    return localised("\u201c%1\u201d holds NUL characters, as binary files do, so it was not opened.",
                     "\u00ab\u00a0%1\u00a0\u00bb contient des caract\u00e8res NUL, comme les fichiers binaires : il "
                     "n'a pas \u00e9t\u00e9 ouvert.")
        .arg(QFileInfo(path).fileName());
}

QString damagedUtf16Message(const QString &path)
{
    return localised("\u201c%1\u201d starts like a UTF-16 document but is none (an odd length, an unpaired "
                     "surrogate or unassigned characters), so it was not opened.",
                     "\u00ab\u00a0%1\u00a0\u00bb commence comme un document UTF-16 mais n'en est pas un (longueur "
                     "impaire, demi-paire isol\u00e9e ou caract\u00e8res non attribu\u00e9s) : il n'a pas "
                     "\u00e9t\u00e9 ouvert.")
        .arg(QFileInfo(path).fileName());
}

} // namespace

namespace TextFile {

qint64 documentLimit() { return limit; }

void setDocumentLimit(qint64 bytes) { limit = bytes; }

// Callers tell success by an empty error, since an empty file gives an empty text too.
Read read(const QString &path, bool asWindows1252, TextEncoding::Nul nul)
{
    const WholeFileRead file = readWholeFile(path, limit);
    if (file.outcome != WholeFileRead::Read) return {{}, refusal(path, file)};
    TextEncoding::Decoded decoded = asWindows1252 ? TextEncoding::decodeWindows1252(file.bytes, nul)
                                                  : TextEncoding::decode(file.bytes, nul);
    switch (decoded.outcome) {
    case TextEncoding::Decoded::Text:
        // The status dates from before the first byte was read, so a write made during the read
        // leaves the file with a later time than the one passed on here.
        return {std::move(decoded.text), {}, decoded.encoding, false, DiskStamp::of(file.status, file.bytes)};
    // Most likely a Windows-1252 text that happens to start with "\u00ff\u00fe" or "\u00fe\u00ff".
    case TextEncoding::Decoded::BadUtf16: return {{}, damagedUtf16Message(path), TextEncoding::Encoding::Utf8, true};
    // Windows-1252 is not offered here: zero bytes are NUL characters in that encoding too.
    case TextEncoding::Decoded::Binary: return {{}, binaryMessage(path)};
    // The encoding decides the offer: Utf8 sets windows1252Possible, Utf8Bom does not.
    case TextEncoding::Decoded::NotUtf8:
        // Any byte is a Windows-1252 character, but a UTF-8 mark says the file meant to be UTF-8.
        return {{}, notTextMessage(path), decoded.encoding, decoded.encoding == TextEncoding::Encoding::Utf8};
    }
    return {{}, notTextMessage(path)};
}

namespace {
QString unencodableMessage(const QString &path, const QString &character, TextEncoding::Encoding encoding)
{
    return localised("\u201c%1\u201d was not saved: \u201c%2\u201d cannot be written in %3. Nothing was written.",
                     "\u00ab\u00a0%1\u00a0\u00bb n'a pas \u00e9t\u00e9 enregistr\u00e9 : \u00ab\u00a0%2\u00a0\u00bb ne "
                     "peut pas s'\u00e9crire en %3. Rien n'a \u00e9t\u00e9 \u00e9crit.")
        .arg(QFileInfo(path).fileName(), character, TextEncoding::name(encoding));
}

QString tooLargeToOpenMessage(const QString &path)
{
    return localised("\u201c%1\u201d was not saved: it would be larger than %2 MB, which cannot be opened again. "
                     "Nothing was written.",
                     "\u00ab\u00a0%1\u00a0\u00bb n'a pas \u00e9t\u00e9 enregistr\u00e9 : il d\u00e9passerait %2 Mo "
                     "et ne pourrait plus \u00eatre ouvert. Rien n'a \u00e9t\u00e9 \u00e9crit.")
        .arg(QFileInfo(path).fileName(), megabytes(limit));
}
} // namespace

// An empty text may give empty bytes, so success shows in the empty error, not in the bytes.
Encoded encodeForSaving(const QString &path, const QString &text, TextEncoding::Encoding encoding)
{
    QString unencodable;
    std::optional<QByteArray> bytes = TextEncoding::encode(text, encoding, &unencodable);
    if (!bytes) return {{}, unencodableMessage(path, unencodable, encoding)};
    // Checked after encoding because the limit counts bytes, not characters: "é" takes two in
    // UTF-8 and one in Windows-1252. A result of exactly limit bytes passes, as it does in
    // readWholeFile().
    if (bytes->size() > limit) return {{}, tooLargeToOpenMessage(path)};
    return {std::move(*bytes), {}};
}

} // namespace TextFile
