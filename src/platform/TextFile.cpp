/*
 * Loads a document by path and words each refusal in English or French. read passes two gates:
 * readWholeFile settles whether the bytes can be had, then TextEncoding settles whether they are
 * text, and the gate that refuses decides the message. The messages name the file without its
 * folder.
 */
#include "TextFile.h"

#include "Device.h"
#include "WholeFile.h"

#include <QFileInfo>

namespace {

// Both strings must be UTF-8 and carry the same numbered places, because the caller's arg fills
// whichever one was chosen.
QString localised(const char *english, const char *french)
{
    return QString::fromUtf8(Device::current().isFrench() ? french : english);
}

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
        // The size is written out in both languages, so it has to change together with
        // maxDocumentBytes.
        return localised("\u201c%1\u201d is larger than 256 MB, so it was not opened.",
                         "\u00ab\u00a0%1\u00a0\u00bb d\u00e9passe 256 Mo : il n'a pas \u00e9t\u00e9 ouvert.")
            .arg(name);
    // read handles a successful outcome before calling this; the case is listed so that the switch
    // names every outcome.
    case WholeFileRead::Read:
    case WholeFileRead::Failed: break;
    }
    // One arg call fills both places in a single pass, so a file name that itself contains %2 is
    // not filled in with the reason.
    return localised("\u201c%1\u201d could not be read (%2).", "\u00ab\u00a0%1\u00a0\u00bb n'a pas pu \u00eatre lu (%2).")
        .arg(name, read.reason);
}

QString notTextMessage(const QString &path)
{
    return localised("\u201c%1\u201d is not a UTF-8 text document, so it was not opened.",
                     "\u00ab\u00a0%1\u00a0\u00bb n'est pas un document texte UTF-8 : il n'a pas \u00e9t\u00e9 ouvert.")
        .arg(QFileInfo(path).fileName());
}

QString damagedUtf16Message(const QString &path)
{
    return localised("\u201c%1\u201d is a damaged UTF-16 document (an odd length or an unpaired surrogate), so it "
                     "was not opened.",
                     "\u00ab\u00a0%1\u00a0\u00bb est un document UTF-16 ab\u00eem\u00e9 (longueur impaire ou "
                     "demi-paire isol\u00e9e) : il n'a pas \u00e9t\u00e9 ouvert.")
        .arg(QFileInfo(path).fileName());
}

} // namespace

namespace TextFile {

Read read(const QString &path, bool asWindows1252)
{
    const WholeFileRead file = readWholeFile(path, maxDocumentBytes);
    if (file.outcome != WholeFileRead::Read) return {{}, refusal(path, file)};
    TextEncoding::Decoded decoded = asWindows1252 ? TextEncoding::decodeWindows1252(file.bytes)
                                                  : TextEncoding::decode(file.bytes);
    switch (decoded.outcome) {
    case TextEncoding::Decoded::Text: return {std::move(decoded.text), {}, decoded.encoding};
    case TextEncoding::Decoded::BadUtf16: return {{}, damagedUtf16Message(path)};
    // No offer of Windows-1252 here: decodeWindows1252 refuses NUL as well, so a second try would
    // fail the same way.
    case TextEncoding::Decoded::Binary: return {{}, notTextMessage(path)};
    // The last field sets windows1252Possible: true for a file without a mark, false for one that
    // decoded as Utf8Bom.
    case TextEncoding::Decoded::NotUtf8:
        // Any byte is a Windows-1252 character, but a UTF-8 mark says the file meant to be UTF-8.
        return {{}, notTextMessage(path), decoded.encoding, decoded.encoding == TextEncoding::Encoding::Utf8};
    }
    // Reached only if outcome holds a value outside the enumeration.
    return {{}, notTextMessage(path)};
}

QString unencodableMessage(const QString &path, const QString &character, TextEncoding::Encoding encoding)
{
    return localised("\u201c%1\u201d was not saved: \u201c%2\u201d cannot be written in %3. Nothing was written.",
                     "\u00ab\u00a0%1\u00a0\u00bb n'a pas \u00e9t\u00e9 enregistr\u00e9 : \u00ab\u00a0%2\u00a0\u00bb ne "
                     "peut pas s'\u00e9crire en %3. Rien n'a \u00e9t\u00e9 \u00e9crit.")
        .arg(QFileInfo(path).fileName(), character, TextEncoding::name(encoding));
}

} // namespace TextFile
