/*
 * Packs a document's record and its text into one map.
 */
#include "EditorView.h"

#include "components/DocumentRecord.h"

QVariantMap EditorView::startData(const DocumentRecord &record, const QString &text)
{
    QVariantMap data = record.toState();
    data["are"] = text;
    return data;
}
