/*
 * Converts between local paths and file addresses, answers questions about documents on disk, and
 * saves text over them. Saving encodes first, then checks the folder and the file, and only then
 * writes, so that each refusal comes before the disk is touched and has its own message. The
 * message helpers choose their language at each call and show the file's name without its folder.
 */
#include "native/saf/DocumentFiles.h"

#include "platform/Device.h"
#include "platform/TextFile.h"
#include "platform/WholeFile.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>

namespace {

QString localised(const char *english, const char *french)
{
    return QString::fromUtf8(Device::current().isFrench() ? french : english);
}

QString nameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

QString folderGoneMessage(const QString &path)
{
    return localised("The folder of \u201c%1\u201d no longer exists, so nothing was saved.",
                     "Le dossier de \u00ab\u00a0%1\u00a0\u00bb n'existe plus : rien n'a \u00e9t\u00e9 enregistr\u00e9.")
        .arg(nameOf(path));
}

QString readOnlyMessage(const QString &path)
{
    return localised("\u201c%1\u201d is read-only, so nothing was saved.",
                     "\u00ab\u00a0%1\u00a0\u00bb est en lecture seule : rien n'a \u00e9t\u00e9 enregistr\u00e9.")
        .arg(nameOf(path));
}

QString folderReadOnlyMessage(const QString &path)
{
    return localised("The folder of \u201c%1\u201d is read-only, so nothing was saved.",
                     "Le dossier de \u00ab\u00a0%1\u00a0\u00bb est en lecture seule : rien n'a \u00e9t\u00e9 enregistr\u00e9.")
        .arg(nameOf(path));
}

QString unwrittenMessage(const QString &path, const QString &reason)
{
    // Both values go into one arg() call, which fills the markers in a single pass: a file named
    // "a%2.txt" keeps its name instead of having the reason inserted into it.
    return localised("\u201c%1\u201d could not be saved (%2). The file on disk was left as it was.",
                     "\u00ab\u00a0%1\u00a0\u00bb n'a pas pu \u00eatre enregistr\u00e9 (%2). "
                     "Le fichier sur le disque est rest\u00e9 tel quel.")
        .arg(nameOf(path), reason);
}

// The mode is honoured even for a user whom the system would let write anyway.
bool grantsWriting(const QFileInfo &info)
{
    constexpr auto anyoneWrites = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // Both tests are needed. For root, isWritable() can be true on a file of mode 0444, but 0444 &
    // 0222 is 0, so the file still counts as read-only.
    return info.isWritable() && (info.permissions() & anyoneWrites);
}

QFileInfo folderOf(const QString &path)
{
    return QFileInfo(QFileInfo(path).absolutePath());
}

} // namespace

namespace DocumentFiles {

QString addressOf(const QString &path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

std::optional<QString> pathOf(const QString &address)
{
    // Tolerant, so that a hand-written or pretty-printed address with raw spaces works too.
    const QUrl url(address);
    if (!url.isValid() || !url.isLocalFile()) return std::nullopt;
    const QString path = url.toLocalFile();
    // An address such as "file:" passes the scheme test but holds no path.
    if (path.isEmpty()) return std::nullopt;
    return path;
}

QString foreignAddressMessage(const QString &address)
{
    return localised("\u201c%1\u201d is not the address of a local file.",
                     "\u00ab\u00a0%1\u00a0\u00bb n'est pas l'adresse d'un fichier local.")
        .arg(address);
}

bool isDocument(const QString &path)
{
    return QFileInfo(path).isFile();
}

bool isWritableDocument(const QString &path)
{
    const QFileInfo info(path);
    // The folder must take the temporary file that replaces the document in one step.
    return info.isFile() && grantsWriting(info) && grantsWriting(folderOf(path));
}

QString mimeTypeOf(const QString &path)
{
    // The database names a type even for a path it can't read, so absence has to be tested
    // separately.
    if (!QFileInfo::exists(path)) return {};
    return QMimeDatabase().mimeTypeForFile(path).name();
}

std::optional<QString> writeText(const QString &path, const QString &text, TextEncoding::Encoding encoding,
                                 DiskStamp *stamp)
{
    const TextFile::Encoded encoded = TextFile::encodeForSaving(path, text, encoding);
    if (!encoded.error.isEmpty()) return encoded.error;
    const QFileInfo folder = folderOf(path);
    // Tested before the permissions, because a missing folder would fail those too and be reported
    // as read-only.
    if (!folder.isDir()) return folderGoneMessage(path);
    if (!grantsWriting(folder)) return folderReadOnlyMessage(path);
    // What is there and is no regular file (a FIFO, a device) is refused by the write itself.
    if (QFileInfo(path).isFile() && !isWritableDocument(path)) return readOnlyMessage(path);

    FileStatus written;
    if (const auto failure = writeWholeFile(path, encoded.bytes, &written)) return unwrittenMessage(path, *failure);
    // Built from the status the write filled in and the very bytes written, not from a second look
    // at the path. On every failure the caller's stamp is left untouched.
    if (stamp) *stamp = DiskStamp::of(written, encoded.bytes);
    return std::nullopt;
}

} // namespace DocumentFiles
