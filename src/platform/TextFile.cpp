#include "TextFile.h"

#include "Device.h"
#include "WholeFile.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace {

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
        return localised("\u201c%1\u201d is larger than 256 MB, so it was not opened.",
                         "\u00ab\u00a0%1\u00a0\u00bb d\u00e9passe 256 Mo : il n'a pas \u00e9t\u00e9 ouvert.")
            .arg(name);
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

} // namespace

namespace TextFile {

Read read(const QString &path)
{
    const WholeFileRead file = readWholeFile(path, maxDocumentBytes);
    if (file.outcome != WholeFileRead::Read) return {{}, refusal(path, file)};
    // NUL is valid UTF-8 but no text editor's business: such a file is binary.
    if (file.bytes.contains('\0')) return {{}, notTextMessage(path)};
    // Stateless, so that a sequence cut off at the end of the file counts as an error too.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(file.bytes);
    if (decoder.hasError()) return {{}, notTextMessage(path)};
    return {std::move(text), {}};
}

} // namespace TextFile
