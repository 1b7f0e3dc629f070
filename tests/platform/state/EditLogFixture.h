/*
 * Builds saved-tab states and edit logs in memory for tests. An Editor becomes a data map, stack()
 * wraps that map, and tabs() gathers stacks into a whole state, which plain() makes comparable.
 * logOf() and baseOf() share their default generation, 7, and the base's sequence 0 comes just
 * before the log's first record, 1.
 */
#pragma once
// Saved tabs as the tab host exports them, built small for the edit log's tests.
#include "platform/SharedText.h"
#include "platform/state/EditLog.h"

#include <QVariantMap>

namespace editLogFixture {

struct Entry
{
    QString txt;
    int deb = 0;
    int fin = 0;
};

struct Editor
{
    QString text;
    int deb = 0;
    int fin = 0;
    QList<Entry> entries;
    int undoPos = -1;
    bool btPrev = false;
    bool btNext = false;
    bool save = true;
    std::optional<double> pos;
    QString fileEnr = QStringLiteral("a.js");
    QString uri;
    std::optional<QString> dir;
    QString lineBreak = QStringLiteral("\n");
    QString encoding = QStringLiteral("UTF-8");
    std::optional<QString> diskStamp;

    QVariantMap data() const
    {
        QVariantList undoArray;
        for (const Entry &entry : entries)
            undoArray << QVariantMap{{"txt", entry.txt}, {"deb", entry.deb}, {"fin", entry.fin}};
        QVariantMap data{{"are", text},         {"deb", deb},       {"fin", fin},          {"undoArray", undoArray},
                         {"undoPos", undoPos},  {"btPrev", btPrev}, {"btNext", btNext},    {"save", save},
                         {"fileEnr", fileEnr},  {"uri", uri},       {"lineBreak", lineBreak}, {"encoding", encoding}};
        // An unset optional leaves its key out altogether, while an empty uri is still written as
        // an empty string.
        if (pos) data["pos"] = *pos;
        if (dir) data["dir"] = *dir;
        if (diskStamp) data["diskStamp"] = *diskStamp;
        return data;
    }
    QVariantMap stack(const QString &kind = QStringLiteral("Main_mobile")) const
    {
        // length has to match the number of items in source, which is one here.
        return {{"source", QVariantList{QVariantMap{{"kind", kind}, {"data", data()}}}}, {"length", 1}};
    }
};

// selected is not checked against the number of stacks, so a test can also build a state whose
// index is out of range.
inline QVariantMap tabs(const QList<QVariantMap> &stacks, int selected = 0, uint counter = 1)
{
    QVariantList list;
    for (const QVariantMap &stack : stacks) list << stack;
    return {{"tabs", list}, {"selectedIndex", selected}, {"numFich", counter}};
}

// Shared texts as plain strings, so that trees compare by content.
inline QVariant plain(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<SharedText>()) return value.value<SharedText>().toString();
    if (value.typeId() == QMetaType::QVariantList) {
        QVariantList list;
        for (const QVariant &item : value.toList()) list << plain(item);
        return list;
    }
    if (value.typeId() == QMetaType::QVariantMap) {
        // Works on a copy, so the caller's tree keeps its shared texts.
        QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) it.value() = plain(it.value());
        return map;
    }
    return value;
}

// A log of records from first on, for a state of generation.
inline QByteArray logOf(const std::vector<EditRecord::Record> &records, quint64 generation = 7, quint64 first = 1)
{
    QByteArray log = EditLog::header(generation, first);
    // Records are numbered without gaps: three records from first 5 get 5, 6 and 7. Without
    // records the log is just its header.
    quint64 sequence = first;
    for (const EditRecord::Record &record : records) log += EditLog::frame(sequence++, EditRecord::encode(record));
    return log;
}

inline EditLog::Base baseOf(quint64 generation = 7, quint64 sequence = 0, quint64 previous = 3)
{
    // Previous comes before sequence here but after it in the parameters. Both are quint64, so the
    // compiler would not notice a swap. The defaults give generation 7, previous 3, sequence 0.
    return {true, generation, previous, sequence};
}

} // namespace editLogFixture
