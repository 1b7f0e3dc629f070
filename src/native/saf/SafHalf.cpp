/*
 * Serves the document storage calls by function name, over files on the local disk. Calls that may
 * open a picker return an empty value at once and do their work later, ending in one status
 * message: the result, a cancellation or an error. Calls that take an address work immediately and
 * return their value, though their errors still arrive as a later status. Both kinds record a
 * stamp of the file after each successful read or write, and the stamp queries rely on that
 * record.
 */
#include "native/saf/SafHalf.h"

#include "extensions/saf/DocumentLegacy.h"
#include "native/saf/DocumentFiles.h"
#include "native/saf/FileDialogPicker.h"
#include "platform/EventServices.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QUrl>

namespace {

QString json(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

const QString cancelled = QStringLiteral("false"); // a cancelled pick, never an import

} // namespace

SafHalf::SafHalf(std::shared_ptr<DocumentPicker> picker) : m_picker(std::move(picker)) {}

QVariant SafHalf::call(const QString &function, const QVariantList &args)
{
    // value(i) gives an empty variant past the end of the list, so callers may leave out trailing
    // arguments; they read as empty text.
    const auto text = [&args](int i) { return args.value(i).toString(); };

    // mimeType, bytes, content, persist, uri, asynchronous, displayGallery, directory, multiple
    if (function == QLatin1String("readDocument")) {
        // The arguments are copied into the closure because args is only a reference, which may be
        // gone when the closure runs. Deferring also keeps the modal dialog from running inside
        // the caller's call.
        callLater(this, [this, mimeType = text(0), uri = text(4)] { pickAndRead(mimeType, uri); });
        return {};
    }
    // The writes take the document's encoding as a last argument; without it, UTF-8.
    const auto encoding = [&args](int i) { return TextEncoding::fromName(args.value(i).toString()); };
    // title, content, bytes, mimeType, directory, persist, uri, asynchronous, encoding
    if (function == QLatin1String("createDocument")) {
        callLater(this, [this, title = text(0), content = text(1), mimeType = text(3), uri = text(6), e = encoding(8)] {
            createDocument(title, content, mimeType, uri, e);
        });
        return {};
    }
    // content, bytes, mimeType, persist, uri, asynchronous, encoding
    if (function == QLatin1String("editDocument")) {
        // Deferred even when no dialog turns out to be needed, so the caller gets its answer the
        // same way in both cases.
        callLater(this, [this, content = text(0), mimeType = text(2), uri = text(4), e = encoding(6)] {
            editDocument(content, mimeType, uri, e);
        });
        return {};
    }
    // uri, bytes, asynchronous, and "windows-1252" to read the document in that encoding
    if (function == QLatin1String("readDocumentFromUri"))
        return readNow(text(0), encoding(3) == TextEncoding::Encoding::Windows1252);
    // the encoding of the text the last readDocumentFromUri gave
    if (function == QLatin1String("documentEncoding")) return TextEncoding::name(m_lastEncoding);
    // uri, content, bytes, asynchronous, encoding
    if (function == QLatin1String("editDocumentFromUri")) return writeNow(text(0), text(1), encoding(4));

    // The remaining calls all take the address first. One that designates no local file leaves
    // path empty, and they then answer false or an empty string without raising an error.
    const auto path = DocumentFiles::pathOf(text(0));
    // uri: the stamp of the document as this half last read or wrote it, "" when it did neither
    if (function == QLatin1String("documentStamp")) {
        // Looked up by absolute path, the same key stampAt stores under; any other form of the
        // path would miss the entry.
        const auto found = path ? m_stamps.find(QFileInfo(*path).absoluteFilePath()) : m_stamps.end();
        return found == m_stamps.end() ? QString() : found->second.toText();
    }
    // uri, stamp: whether the document is no longer what the stamp says
    if (function == QLatin1String("documentChangedSince"))
        return path && changedSince(*path, DiskStamp::fromText(text(1)));
    if (function == QLatin1String("documentExist")) return path && DocumentFiles::isDocument(*path);
    if (function == QLatin1String("isPersistableUri")) return path && DocumentFiles::isWritableDocument(*path);
    if (function == QLatin1String("getMimeTypeFromUri")) return path ? DocumentFiles::mimeTypeOf(*path) : QString();
    if (function == QLatin1String("documentGetName")) return path ? QFileInfo(*path).fileName() : QString();

    // An unknown name is only logged; the caller gets an empty variant and no error status.
    qCDebug(lcExtensions) << "document storage has no call" << function;
    return {};
}

void SafHalf::pickAndRead(const QString &mimeType, const QString &nearAddress)
{
    const auto path = m_picker->openFile(folderNear(nearAddress), mimeType);
    if (!path) return answerLater(QStringLiteral("CANCEL"), cancelled);
    // Remembered before the read, so the next dialog opens in this folder even if the document is
    // refused.
    remember(*path);
    // The file may have gone between the pick and the read: readText says so.
    const auto read = TextFile::read(*path);
    if (!read.error.isEmpty()) return answerError(read.error, read.windows1252Possible ? *path : QString());
    stampAt(*path, read.stamp);
    QJsonObject answer{{"uri", DocumentFiles::addressOf(*path)},
                       {"content", read.text},
                       {"isBase64", false},
                       {"index", 0},
                       {"length", 1}};
    // The key is present only for another encoding, so an answer without it means UTF-8.
    if (read.encoding != TextEncoding::Encoding::Utf8) answer["encoding"] = TextEncoding::name(read.encoding);
    answerLater(QStringLiteral("readDocument"), json(answer));
}

void SafHalf::createDocument(const QString &title, const QString &content, const QString &mimeType,
                             const QString &nearAddress, TextEncoding::Encoding encoding)
{
    // Only a name is proposed; where it goes is the person's choice.
    const QString name = QFileInfo(title).fileName();
    // A title of "notes/a.txt" proposes "a.txt"; an empty title, or one ending in a slash,
    // proposes "file.txt".
    saveThroughPicker(name.isEmpty() ? QStringLiteral("file.txt") : name, content, mimeType, nearAddress, encoding);
}

// Writes straight to the address when it is a writable local document, and otherwise falls back to
// the save dialog. A write that fails after the check is reported as an error and doesn't open the
// dialog.
void SafHalf::editDocument(const QString &content, const QString &mimeType, const QString &address,
                           TextEncoding::Encoding encoding)
{
    const auto path = DocumentFiles::pathOf(address);
    if (!path || !DocumentFiles::isWritableDocument(*path)) {
        // Read-only, gone, or not a local file: ask where to put the text instead.
        const QString name = path ? QFileInfo(*path).fileName() : QUrl(address).fileName();
        return saveThroughPicker(name.isEmpty() ? QStringLiteral("file.txt") : name, content, mimeType, address,
                                 encoding);
    }
    DiskStamp stamp;
    if (const auto failure = DocumentFiles::writeText(*path, content, encoding, &stamp)) return answerError(*failure);
    // Reached only after a successful write, so a failed one keeps the earlier stamp, which still
    // describes what this half last saw.
    stampAt(*path, stamp);
    answerLater(QStringLiteral("editDocument"), DocumentFiles::addressOf(*path));
}

// Shared end of creating and of editing elsewhere, which is why a created document is also
// answered with "editDocument". The address sent back is that of the chosen file, which can differ
// from the one the caller gave.
void SafHalf::saveThroughPicker(const QString &proposedName, const QString &content, const QString &mimeType,
                                const QString &nearAddress, TextEncoding::Encoding encoding)
{
    const auto path = m_picker->saveFile(QDir(folderNear(nearAddress)).filePath(proposedName), mimeType);
    if (!path) return answerLater(QStringLiteral("CANCEL"), cancelled);
    remember(*path);
    DiskStamp stamp;
    if (const auto failure = DocumentFiles::writeText(*path, content, encoding, &stamp)) return answerError(*failure);
    stampAt(*path, stamp);
    answerLater(QStringLiteral("editDocument"), DocumentFiles::addressOf(*path));
}

QVariant SafHalf::readNow(const QString &address, bool asWindows1252)
{
    // Reset before anything can fail, so that documentEncoding doesn't report the encoding of an
    // earlier document after a failed read.
    m_lastEncoding = TextEncoding::Encoding::Utf8;
    const auto path = DocumentFiles::pathOf(address);
    if (!path) {
        answerError(DocumentFiles::foreignAddressMessage(address));
        return {};
    }
    const auto read = TextFile::read(*path, asWindows1252);
    if (!read.error.isEmpty()) {
        answerError(read.error, read.windows1252Possible ? *path : QString());
        // The empty variant marks failure and differs from the empty string that an empty document
        // gives; the reason follows as an "ERROR" status.
        return {};
    }
    m_lastEncoding = read.encoding;
    stampAt(*path, read.stamp);
    return read.text;
}

// Returns the document's address on success and an empty variant on failure. Unlike editDocument
// it never opens a dialog: a read-only file is an error here.
QVariant SafHalf::writeNow(const QString &address, const QString &content, TextEncoding::Encoding encoding)
{
    const auto path = DocumentFiles::pathOf(address);
    if (!path) {
        answerError(DocumentFiles::foreignAddressMessage(address));
        return {};
    }
    DiskStamp stamp;
    if (const auto failure = DocumentFiles::writeText(*path, content, encoding, &stamp)) {
        answerError(*failure);
        return {};
    }
    stampAt(*path, stamp);
    return DocumentFiles::addressOf(*path);
}

// Picks the dialog's starting folder: that of the given address, then the last chosen one, then
// the user's documents, then home. Each of the first three must still exist to be used. The
// document itself needn't, so the address of a deleted file still leads to its folder.
QString SafHalf::folderNear(const QString &address) const
{
    if (const auto path = DocumentFiles::pathOf(address)) {
        const QString folder = QFileInfo(*path).absolutePath();
        if (QFileInfo(folder).isDir()) return folder;
    }
    if (!m_lastFolder.isEmpty() && QFileInfo(m_lastFolder).isDir()) return m_lastFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void SafHalf::remember(const QString &chosenPath)
{
    m_lastFolder = QFileInfo(chosenPath).absolutePath();
}

void SafHalf::stampAt(const QString &path, const DiskStamp &stamp)
{
    // Replaces any earlier stamp, so there is one entry for each absolute path.
    m_stamps[QFileInfo(path).absoluteFilePath()] = stamp;
}

void SafHalf::answerLater(const QString &code, const QString &text)
{
    callLater(this, [this, code, text] { emit status(code, text); });
}

// Sends the message as JSON under "message". With a path it adds "windows1252Uri", which the
// caller can pass to readDocumentFromUri together with "windows-1252" to read the same file again.
void SafHalf::answerError(const QString &message, const QString &windows1252Path)
{
    QJsonObject error{{"message", message}};
    // A document refused as not UTF-8 may be read again as Windows-1252, at this address.
    if (!windows1252Path.isEmpty()) error["windows1252Uri"] = DocumentFiles::addressOf(windows1252Path);
    answerLater(QStringLiteral("ERROR"), json(error));
}

void registerSafHalf()
{
    // The factory builds a new half with its own picker each time it runs, so stamps, last folder
    // and last encoding aren't shared between halves.
    ExtensionRegistry::instance().add(QString::fromLatin1(DocumentLegacy::extensionId), [] {
        return std::make_unique<SafHalf>(std::make_shared<FileDialogPicker>());
    });
}
