/*
 * Turns a text read from storage into a Document ready for a tab, then picks the tab that gets it.
 * Both factories go through withText, which converts the text to the text area's form and notes
 * the line break in the record, so that a later save can undo the conversion. The wanted address
 * or path travels with the document, and receiver compares it through holds with the record of
 * each tab.
 */
#include "DocumentPlacement.h"

#include "views/files/DocumentText.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace DocumentPlacement {

namespace {
Document withText(Wanted wanted, DocumentRecord record, QString storedText)
{
    DocumentText::AreaText area = DocumentText::fromStorage(std::move(storedText));
    record.lineBreak = area.lineBreak;
    return {std::move(wanted), std::move(record), std::move(area.text)};
}
}

Document Document::byAddress(const QString &address, const QString &name, QString storedText,
                             const QString &encoding, const QString &stamp)
{
    DocumentRecord record;
    record.address = address;
    record.fileName = name;
    record.encoding = TextEncoding::fromName(encoding);
    record.diskStamp = stamp;
    return withText({address, {}}, std::move(record), std::move(storedText));
}

Document Document::byPath(const QString &path, QString storedText, TextEncoding::Encoding encoding,
                          const QString &stamp)
{
    const QFileInfo info(path);
    DocumentRecord record;
    record.folder = info.absolutePath();
    record.fileName = info.fileName();
    record.encoding = encoding;
    record.diskStamp = stamp;
    return withText({{}, path}, std::move(record), std::move(storedText));
}

QString Document::browserFolder() const
{
    if (!wanted.path.isEmpty()) return QDir::toNativeSeparators(QFileInfo(wanted.path).absolutePath());
    // "dir" names a folder, where the browsers start; an address of another kind names none.
    const QUrl url(wanted.address);
    return url.isLocalFile() ? QDir::toNativeSeparators(QFileInfo(url.toLocalFile()).absolutePath()) : QString();
}

bool holds(const DocumentRecord &record, const Wanted &wanted)
{
    if (!wanted.address.isEmpty() && record.address == wanted.address) return true;
    // byAddress sets no folder, and a record without one never matches by path. Cleaning turns a
    // wanted "/a/./b.js" into "/a/b.js" before the comparison.
    return !wanted.path.isEmpty() && record.folder && record.filePath() == QDir::cleanPath(wanted.path);
}

Placement receiver(const QList<const DocumentRecord *> &tabs, const Wanted &wanted, bool firstTabUntouched)
{
    for (int i = 0; i < tabs.size(); ++i)
        if (tabs[i] && holds(*tabs[i], wanted)) return {Receiver::HoldingTab, i};
    // Reached only when no tab holds the document, so one that is already open is not loaded again
    // into the first tab. A null first tab, a browser, is not taken over either.
    if (firstTabUntouched && !tabs.isEmpty() && tabs.first()) return {Receiver::FirstTab, 0};
    return {Receiver::NewTab, -1};
}

}
