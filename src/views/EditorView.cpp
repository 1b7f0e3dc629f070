#include "EditorView.h"

#include "components/MyViewNavigator.h"

#include <QUrl>

QVariantMap EditorView::recordData(const MyViewNavigator &record)
{
    QVariantMap data{{"fileEnr", record.fileEnr}, {"save", record.save}, {"uri", record.uri},
                     {"lineBreak", record.lineBreak}, {"encoding", TextEncoding::name(record.encoding)},
                     {"diskStamp", record.diskStamp}};
    if (record.pos) data["pos"] = *record.pos;
    if (record.dir) data["dir"] = QUrl::fromLocalFile(record.dir->path()).toString();
    return data;
}

QVariantMap EditorView::startData(const MyViewNavigator &record, const QString &text)
{
    QVariantMap data = recordData(record);
    data["are"] = text;
    return data;
}
