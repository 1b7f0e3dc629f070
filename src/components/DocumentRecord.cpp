#include "DocumentRecord.h"

#include <QDir>
#include <QUrl>

QString DocumentRecord::filePath() const { return folder ? QDir::cleanPath(QDir(*folder).filePath(fileName)) : QString(); }

QString DocumentRecord::validLineBreak(const QString &lineBreak)
{
    if (lineBreak == QLatin1String("\r\n") || lineBreak == QLatin1String("\r")) return lineBreak;
    return QStringLiteral("\n");
}

QVariantMap DocumentRecord::toState() const
{
    QVariantMap data{{"fileEnr", fileName}, {"save", mark.isSaved}, {"uri", address}, {"lineBreak", lineBreak},
                     {"encoding", TextEncoding::name(encoding)}, {"diskStamp", diskStamp}};
    if (mark.position) data["pos"] = *mark.position;
    if (folder) data["dir"] = QUrl::fromLocalFile(*folder).toString();
    return data;
}

DocumentRecord DocumentRecord::fromState(const QVariantMap &data)
{
    DocumentRecord record;
    record.fileName = data.value("fileEnr").toString();
    if (data.contains("save")) record.mark.isSaved = data.value("save").toBool();
    if (data.contains("pos")) record.mark.position = data.value("pos").toDouble();
    if (data.contains("dir")) record.folder = QDir(QUrl(data.value("dir").toString()).toLocalFile()).path();
    record.address = data.value("uri").toString();
    // Saved before documents kept their style: such a tab reads as "\n".
    record.lineBreak = validLineBreak(data.value("lineBreak").toString());
    // Likewise saved before documents kept their encoding: such a tab is UTF-8.
    record.encoding = TextEncoding::fromName(data.value("encoding").toString());
    // And before they kept what their file was: such a tab is saved without that check.
    record.diskStamp = data.value("diskStamp").toString();
    return record;
}
