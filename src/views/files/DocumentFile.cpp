/*
 * Loads a whole file and decodes it strictly as UTF-8; every way out fills either the text or the
 * error, so callers must test the error, as an empty file also gives an empty text.
 */
#include "DocumentFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace DocumentFile {

Read readText(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("Cannot open %1: %2").arg(name, file.exists() ? file.errorString() : "no such file")};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return {{}, QStringLiteral("Cannot read %1: %2").arg(name, file.errorString())};
    // Stateless: a multi-byte sequence cut off at the end counts as an error too.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    // A NUL byte is valid UTF-8, so the decoder alone would let it through.
    if (decoder.hasError() || bytes.contains('\0'))
        return {{}, QStringLiteral("%1 is not a UTF-8 text document: it was not opened").arg(name)};
    return {text, {}};
}

}
