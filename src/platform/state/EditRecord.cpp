#include "EditRecord.h"

#include "StateCodec.h"
#include "platform/SharedText.h"

#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cstring>

namespace EditRecord {
namespace {

// Kinds as written; never renumbered.
enum Kind : quint8 {
    TextEditKind = 1, SelectionKind, HistoryKind, SavedMarkKind, DocumentRecordKind, TabOpenedKind, TabReplacedKind,
    TabClosedKind, TabMovedKind, TabSelectedKind, CounterKind
};

const QString tabsKey = QStringLiteral("tabs");
const QString selectedKey = QStringLiteral("selectedIndex");
const QString counterKey = QStringLiteral("numFich");
const QString sourceKey = QStringLiteral("source");
const QString lengthKey = QStringLiteral("length");
const QString dataKey = QStringLiteral("data");
const QString kindKey = QStringLiteral("kind");
const QString textKey = QStringLiteral("are");
const QString anchorKey = QStringLiteral("deb");
const QString activeKey = QStringLiteral("fin");
const QString entryTextKey = QStringLiteral("txt");
const QString undoPosKey = QStringLiteral("undoPos");
const QString undoArrayKey = QStringLiteral("undoArray");
const QString undoEnabledKey = QStringLiteral("btPrev");
const QString redoEnabledKey = QStringLiteral("btNext");
const QString saveKey = QStringLiteral("save");
const QString posKey = QStringLiteral("pos");
const QString fileEnrKey = QStringLiteral("fileEnr");
const QString uriKey = QStringLiteral("uri");
const QString dirKey = QStringLiteral("dir");
const QString lineBreakKey = QStringLiteral("lineBreak");
const QString encodingKey = QStringLiteral("encoding");

// The members of a view's data that records hold; any other one that changes takes the whole stack.
const QStringList heldKeys{textKey,  anchorKey, activeKey, undoPosKey,   undoArrayKey, undoEnabledKey, redoEnabledKey,
                           saveKey,  posKey,    fileEnrKey, uriKey,      dirKey,       lineBreakKey,   encodingKey};

class Output
{
public:
    QByteArray bytes;
    void byte(quint8 b) { bytes.append(char(b)); }
    void number(quint64 v)
    {
        while (v >= 0x80) {
            byte(quint8(v) | 0x80);
            v >>= 7;
        }
        byte(quint8(v));
    }
    void integer(qint64 v) { number((quint64(v) << 1) ^ quint64(v >> 63)); }
    void real(double v)
    {
        char to[8];
        qToLittleEndian(std::bit_cast<quint64>(v), to);
        bytes.append(to, 8);
    }
    void text(QStringView units)
    {
        number(quint64(units.size()));
        const qsizetype at = bytes.size();
        bytes.resize(at + units.size() * 2);
        qToLittleEndian<quint16>(units.utf16(), units.size(), bytes.data() + at);
    }
    void blob(const QByteArray &blob)
    {
        number(quint64(blob.size()));
        bytes.append(blob);
    }
};

// Every read is checked against what is left: a forged count allocates nothing.
class Input
{
public:
    explicit Input(QByteArrayView bytes) : m_bytes(bytes) {}
    bool ok = true;
    bool atEnd() const { return m_at == m_bytes.size(); }

    quint8 byte()
    {
        if (m_at >= m_bytes.size()) return fail();
        return quint8(m_bytes[m_at++]);
    }
    quint64 number()
    {
        quint64 v = 0;
        for (int shift = 0; shift < 64 && ok; shift += 7) {
            const quint8 b = byte();
            v |= quint64(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        return fail();
    }
    qint64 integer()
    {
        const quint64 v = number();
        return qint64(v >> 1) ^ -qint64(v & 1);
    }
    int smallInteger()
    {
        const qint64 v = integer();
        return v >= INT_MIN && v <= INT_MAX ? int(v) : fail();
    }
    int index()
    {
        const quint64 v = number();
        return v <= quint64(INT_MAX) ? int(v) : fail();
    }
    bool boolean()
    {
        const quint8 b = byte();
        return b <= 1 ? b == 1 : fail();
    }
    double real()
    {
        if (left() < 8) return fail();
        const auto v = qFromLittleEndian<quint64>(m_bytes.data() + m_at);
        m_at += 8;
        return std::bit_cast<double>(v);
    }
    QString text()
    {
        const quint64 n = number();
        if (!ok || n > quint64(left()) / 2) return fail(), QString();
        QString units(qsizetype(n), Qt::Uninitialized);
        qFromLittleEndian<quint16>(m_bytes.data() + m_at, qsizetype(n), units.data());
        m_at += qsizetype(n) * 2;
        return units;
    }
    QVariantMap stack()
    {
        const quint64 n = number();
        if (!ok || n > quint64(left())) return fail(), QVariantMap();
        const auto root = StateCodec::decode(m_bytes.sliced(m_at, qsizetype(n)).toByteArray());
        m_at += qsizetype(n);
        if (!root || !root->value(sourceKey).canConvert<QVariantList>()) return fail(), QVariantMap();
        return *root;
    }

private:
    qsizetype left() const { return m_bytes.size() - m_at; }
    int fail()
    {
        ok = false;
        return 0;
    }
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

void optionalReal(Output &out, const std::optional<double> &v)
{
    out.byte(v.has_value());
    if (v) out.real(*v);
}

void writeRecord(Output &out, const TextEdit &r)
{
    out.byte(TextEditKind), out.number(quint64(r.tab)), out.number(quint64(r.position)), out.number(quint64(r.removed));
    out.text(r.inserted);
}
void writeRecord(Output &out, const Selection &r)
{
    out.byte(SelectionKind), out.number(quint64(r.tab)), out.integer(r.anchor), out.integer(r.active);
}
void writeRecord(Output &out, const History &r)
{
    out.byte(HistoryKind), out.number(quint64(r.tab)), out.number(quint64(r.dropFront)), out.number(quint64(r.keep));
    out.number(quint64(r.added.size()));
    for (const HistoryEntry &entry : r.added) {
        out.number(quint64(entry.prefix)), out.number(quint64(entry.suffix)), out.text(entry.middle);
        out.integer(entry.anchor), out.integer(entry.active);
    }
    out.integer(r.undoPos), out.byte(r.undoEnabled), out.byte(r.redoEnabled);
}
void writeRecord(Output &out, const SavedMark &r)
{
    out.byte(SavedMarkKind), out.number(quint64(r.tab)), out.byte(r.save);
    optionalReal(out, r.pos);
}
void writeRecord(Output &out, const DocumentRecord &r)
{
    out.byte(DocumentRecordKind), out.number(quint64(r.tab)), out.text(r.fileEnr), out.text(r.uri);
    out.byte(r.dir.has_value());
    if (r.dir) out.text(*r.dir);
    out.text(r.lineBreak), out.text(r.encoding);
}
// Rare, and as large as a document: in the saved state's own format, compressed.
QByteArray stackBytes(const QVariantMap &stack) { return StateCodec::encode(stack).value_or(QByteArray()); }
void writeRecord(Output &out, const TabOpened &r)
{
    out.byte(TabOpenedKind), out.number(quint64(r.index)), out.blob(stackBytes(r.stack));
}
void writeRecord(Output &out, const TabReplaced &r)
{
    out.byte(TabReplacedKind), out.number(quint64(r.index)), out.blob(stackBytes(r.stack));
}
void writeRecord(Output &out, const TabClosed &r) { out.byte(TabClosedKind), out.number(quint64(r.index)); }
void writeRecord(Output &out, const TabMoved &r)
{
    out.byte(TabMovedKind), out.number(quint64(r.from)), out.number(quint64(r.to));
}
void writeRecord(Output &out, const TabSelected &r) { out.byte(TabSelectedKind), out.integer(r.index); }
void writeRecord(Output &out, const Counter &r) { out.byte(CounterKind), out.number(r.value); }

std::optional<Record> readRecord(Input &in)
{
    switch (in.byte()) {
    case TextEditKind: {
        TextEdit r{.tab = in.index()};
        r.position = qint64(in.number() & 0x7FFFFFFFFFFFFFFF), r.removed = qint64(in.number() & 0x7FFFFFFFFFFFFFFF);
        r.inserted = in.text();
        return r;
    }
    case SelectionKind: {
        Selection r{.tab = in.index()};
        r.anchor = in.smallInteger(), r.active = in.smallInteger();
        return r;
    }
    case HistoryKind: {
        History r{.tab = in.index()};
        r.dropFront = in.index(), r.keep = in.index();
        const quint64 n = in.number();
        for (quint64 i = 0; i < n && in.ok && !in.atEnd(); ++i) {
            HistoryEntry entry;
            entry.prefix = qint64(in.number() & 0x7FFFFFFFFFFFFFFF), entry.suffix = qint64(in.number() & 0x7FFFFFFFFFFFFFFF);
            entry.middle = in.text();
            entry.anchor = in.smallInteger(), entry.active = in.smallInteger();
            r.added.append(entry);
        }
        if (quint64(r.added.size()) != n) return std::nullopt;
        r.undoPos = in.smallInteger(), r.undoEnabled = in.boolean(), r.redoEnabled = in.boolean();
        return r;
    }
    case SavedMarkKind: {
        SavedMark r{.tab = in.index()};
        r.save = in.boolean();
        if (in.boolean()) r.pos = in.real();
        return r;
    }
    case DocumentRecordKind: {
        DocumentRecord r{.tab = in.index()};
        r.fileEnr = in.text(), r.uri = in.text();
        if (in.boolean()) r.dir = in.text();
        r.lineBreak = in.text(), r.encoding = in.text();
        return r;
    }
    case TabOpenedKind: {
        TabOpened r{.index = in.index()};
        r.stack = in.stack();
        return r;
    }
    case TabReplacedKind: {
        TabReplaced r{.index = in.index()};
        r.stack = in.stack();
        return r;
    }
    case TabClosedKind: return TabClosed{.index = in.index()};
    case TabMovedKind: {
        TabMoved r{.from = in.index()};
        r.to = in.index();
        return r;
    }
    case TabSelectedKind: return TabSelected{.index = in.smallInteger()};
    case CounterKind: {
        const quint64 v = in.number();
        if (v > UINT_MAX) return std::nullopt;
        return Counter{.value = uint(v)};
    }
    default: return std::nullopt;
    }
}

// ---- applying ----

SharedText textOf(const QVariant &value) { return SharedText::fromVariant(value).value_or(SharedText()); }

// The text with [prefix, size - suffix) replaced; nothing when the two do not fit in it.
std::optional<SharedText> edited(SharedText text, qint64 prefix, qint64 suffix, QStringView middle)
{
    if (prefix < 0 || suffix < 0 || prefix > text.size() || suffix > text.size() - prefix) return std::nullopt;
    // The text itself, shared: most entries are the text as it stands.
    if (middle.isEmpty() && prefix + suffix == text.size()) return text;
    text.replace(prefix, text.size() - prefix - suffix, middle);
    return text;
}

QVariant entryValue(const SharedText &text, int anchor, int active)
{
    return QVariantMap{{entryTextKey, QVariant::fromValue(text)}, {anchorKey, anchor}, {activeKey, active}};
}

bool applyToData(QVariantMap &data, const TextEdit &r)
{
    const SharedText text = textOf(data.value(textKey));
    if (r.removed > text.size() || r.position > text.size() - r.removed) return false;
    const auto result = edited(text, r.position, text.size() - r.position - r.removed, r.inserted);
    data.insert(textKey, QVariant::fromValue(*result));
    return true;
}
bool applyToData(QVariantMap &data, const Selection &r)
{
    data.insert(anchorKey, r.anchor);
    data.insert(activeKey, r.active);
    return true;
}
bool applyToData(QVariantMap &data, const History &r)
{
    const QVariantList entries = data.value(undoArrayKey).toList();
    if (r.dropFront > entries.size() || r.keep > entries.size() - r.dropFront) return false;
    QVariantList result = entries.mid(r.dropFront, r.keep);
    const SharedText text = textOf(data.value(textKey));
    for (const HistoryEntry &entry : r.added) {
        const auto version = edited(text, entry.prefix, entry.suffix, entry.middle);
        if (!version) return false;
        result.append(entryValue(*version, entry.anchor, entry.active));
    }
    if (r.undoPos < -1 || r.undoPos >= result.size()) return false;
    data.insert(undoArrayKey, result);
    data.insert(undoPosKey, r.undoPos);
    data.insert(undoEnabledKey, r.undoEnabled);
    data.insert(redoEnabledKey, r.redoEnabled);
    return true;
}
bool applyToData(QVariantMap &data, const SavedMark &r)
{
    data.insert(saveKey, r.save);
    if (r.pos) data.insert(posKey, *r.pos);
    else data.remove(posKey);
    return true;
}
bool applyToData(QVariantMap &data, const DocumentRecord &r)
{
    data.insert(fileEnrKey, r.fileEnr);
    data.insert(uriKey, r.uri);
    if (r.dir) data.insert(dirKey, *r.dir);
    else data.remove(dirKey);
    data.insert(lineBreakKey, r.lineBreak);
    data.insert(encodingKey, r.encoding);
    return true;
}

// Runs change on the data of the top view of tab's stack.
template<typename Change>
bool changeTopData(QVariantList &tabs, int tab, Change change)
{
    if (tab < 0 || tab >= tabs.size()) return false;
    QVariantMap stack = tabs.at(tab).toMap();
    QVariantList source = stack.value(sourceKey).toList();
    if (source.isEmpty()) return false;
    QVariantMap top = source.last().toMap();
    QVariantMap data = top.value(dataKey).toMap();
    if (!change(data)) return false;
    top.insert(dataKey, data);
    source.last() = top;
    stack.insert(sourceKey, source);
    tabs[tab] = stack;
    return true;
}

template<typename TabRecord>
bool applyToTabs(QVariantList &tabs, const TabRecord &r)
{
    return changeTopData(tabs, r.tab, [&r](QVariantMap &data) { return applyToData(data, r); });
}
bool applyToTabs(QVariantList &tabs, const TabOpened &r)
{
    if (r.index < 0 || r.index > tabs.size()) return false;
    tabs.insert(r.index, r.stack);
    return true;
}
bool applyToTabs(QVariantList &tabs, const TabReplaced &r)
{
    if (r.index < 0 || r.index >= tabs.size()) return false;
    tabs[r.index] = r.stack;
    return true;
}
bool applyToTabs(QVariantList &tabs, const TabClosed &r)
{
    if (r.index < 0 || r.index >= tabs.size()) return false;
    tabs.removeAt(r.index);
    return true;
}
bool applyToTabs(QVariantList &tabs, const TabMoved &r)
{
    if (r.from < 0 || r.from >= tabs.size() || r.to < 0 || r.to >= tabs.size()) return false;
    tabs.move(r.from, r.to);
    return true;
}

// ---- working out ----

struct Entry
{
    SharedText text;
    int anchor = 0;
    int active = 0;
};

// The same entry: the same version of the text, told without reading a long one.
bool sameEntry(const Entry &a, const Entry &b)
{
    if (a.anchor != b.anchor || a.active != b.active || a.text.size() != b.text.size()) return false;
    return a.text.isSharedWith(b.text) || (a.text.size() <= 4096 && a.text == b.text);
}

std::optional<QList<Entry>> entriesOf(const QVariant &value)
{
    if (!value.isValid()) return QList<Entry>();
    if (value.typeId() != QMetaType::QVariantList) return std::nullopt;
    QList<Entry> entries;
    for (const QVariant &item : value.toList()) {
        const QVariantMap map = item.toMap();
        const auto text = SharedText::fromVariant(map.value(entryTextKey));
        const QVariant anchor = map.value(anchorKey), active = map.value(activeKey);
        if (!text || anchor.typeId() != QMetaType::Int || active.typeId() != QMetaType::Int || map.size() != 3)
            return std::nullopt;
        entries.append({*text, anchor.toInt(), active.toInt()});
    }
    return entries;
}

bool isType(const QVariant &value, QMetaType::Type type) { return value.typeId() == type; }
bool isText(const QVariant &value) { return SharedText::fromVariant(value).has_value(); }

// The members of the group as they are in data, to tell whether one changed.
bool sameMembers(const QVariantMap &from, const QVariantMap &to, std::initializer_list<QString> keys)
{
    return std::all_of(keys.begin(), keys.end(), [&](const QString &key) {
        return from.contains(key) == to.contains(key) && from.value(key) == to.value(key);
    });
}

// The records for one tab's view data, or nothing when they cannot say the change.
bool dataDifference(int tab, const QVariantMap &from, const QVariantMap &to, std::vector<Record> &records)
{
    for (auto it = to.cbegin(); it != to.cend(); ++it)
        if (!heldKeys.contains(it.key()) && from.value(it.key()) != it.value()) return false;
    for (auto it = from.cbegin(); it != from.cend(); ++it)
        if (!heldKeys.contains(it.key()) && !to.contains(it.key())) return false;
    // A member the records hold may appear, never go.
    for (const QString &key : heldKeys)
        if (from.contains(key) && !to.contains(key) && key != posKey && key != dirKey) return false;

    const SharedText before = textOf(from.value(textKey));
    const SharedText after = textOf(to.value(textKey));
    if (to.contains(textKey) && !isText(to.value(textKey))) return false;
    if (!before.isSharedWith(after)) {
        const qsizetype prefix = SharedText::commonPrefix(before, after);
        const qsizetype suffix = SharedText::commonSuffix(before, after, prefix);
        if (prefix != before.size() || prefix != after.size() || (from.contains(textKey) != to.contains(textKey)))
            records.push_back(TextEdit{tab, prefix, before.size() - prefix - suffix,
                                       after.mid(prefix, after.size() - prefix - suffix)});
    }

    if (!sameMembers(from, to, {anchorKey, activeKey})) {
        if (!isType(to.value(anchorKey), QMetaType::Int) || !isType(to.value(activeKey), QMetaType::Int)) return false;
        records.push_back(Selection{tab, to.value(anchorKey).toInt(), to.value(activeKey).toInt()});
    }

    const auto oldEntries = entriesOf(from.value(undoArrayKey));
    const auto newEntries = entriesOf(to.value(undoArrayKey));
    if (!newEntries || !oldEntries) return false;
    bool sameEntries = oldEntries->size() == newEntries->size();
    for (qsizetype i = 0; sameEntries && i < newEntries->size(); ++i) sameEntries = sameEntry(oldEntries->at(i), newEntries->at(i));
    // The entries are compared by version, not by reading their texts.
    if (!sameEntries || from.contains(undoArrayKey) != to.contains(undoArrayKey)
        || !sameMembers(from, to, {undoPosKey, undoEnabledKey, redoEnabledKey})) {
        if (!isType(to.value(undoPosKey), QMetaType::Int) || !isType(to.value(undoEnabledKey), QMetaType::Bool)
            || !isType(to.value(redoEnabledKey), QMetaType::Bool) || !to.contains(undoArrayKey))
            return false;
        History history{.tab = tab, .dropFront = int(oldEntries->size())};
        // The entries kept: the longest run at the start of the new list found in the old one.
        for (qsizetype start = 0; start < oldEntries->size() && history.keep == 0; ++start) {
            qsizetype n = 0;
            while (n < newEntries->size() && start + n < oldEntries->size()
                   && sameEntry(oldEntries->at(start + n), newEntries->at(n)))
                ++n;
            if (n > 0) history.dropFront = int(start), history.keep = int(n);
        }
        for (qsizetype i = history.keep; i < newEntries->size(); ++i) {
            const Entry &entry = newEntries->at(i);
            const qsizetype prefix = SharedText::commonPrefix(entry.text, after);
            const qsizetype suffix = SharedText::commonSuffix(entry.text, after, prefix);
            history.added.append({prefix, suffix, entry.text.mid(prefix, entry.text.size() - prefix - suffix),
                                  entry.anchor, entry.active});
        }
        history.undoPos = to.value(undoPosKey).toInt();
        history.undoEnabled = to.value(undoEnabledKey).toBool();
        history.redoEnabled = to.value(redoEnabledKey).toBool();
        records.push_back(std::move(history));
    }

    if (!sameMembers(from, to, {saveKey, posKey})) {
        if (!isType(to.value(saveKey), QMetaType::Bool) || (to.contains(posKey) && !isType(to.value(posKey), QMetaType::Double)))
            return false;
        SavedMark mark{tab, to.value(saveKey).toBool()};
        if (to.contains(posKey)) mark.pos = to.value(posKey).toDouble();
        records.push_back(mark);
    }

    if (!sameMembers(from, to, {fileEnrKey, uriKey, dirKey, lineBreakKey, encodingKey})) {
        for (const QString &key : {fileEnrKey, uriKey, lineBreakKey, encodingKey})
            if (!isType(to.value(key), QMetaType::QString)) return false;
        if (to.contains(dirKey) && !isType(to.value(dirKey), QMetaType::QString)) return false;
        DocumentRecord record{tab, to.value(fileEnrKey).toString(), to.value(uriKey).toString()};
        if (to.contains(dirKey)) record.dir = to.value(dirKey).toString();
        record.lineBreak = to.value(lineBreakKey).toString();
        record.encoding = to.value(encodingKey).toString();
        records.push_back(record);
    }
    return true;
}

// The records for one tab's stack: its top view's data, or the whole stack again.
void stackDifference(int tab, const QVariantMap &from, const QVariantMap &to, std::vector<Record> &records)
{
    const QVariantList before = from.value(sourceKey).toList(), after = to.value(sourceKey).toList();
    bool sameFrame = from.size() == to.size() && from.value(lengthKey) == to.value(lengthKey) && !after.isEmpty()
                     && before.size() == after.size() && before.last().toMap().value(kindKey) == after.last().toMap().value(kindKey)
                     && before.last().toMap().size() == after.last().toMap().size();
    for (qsizetype i = 0; sameFrame && i + 1 < after.size(); ++i) sameFrame = before.at(i) == after.at(i);
    std::vector<Record> changes;
    if (sameFrame
        && dataDifference(tab, before.last().toMap().value(dataKey).toMap(), after.last().toMap().value(dataKey).toMap(), changes)) {
        records.insert(records.end(), std::make_move_iterator(changes.begin()), std::make_move_iterator(changes.end()));
        return;
    }
    records.push_back(TabReplaced{tab, to});
}

} // namespace

QByteArray encode(const Record &record)
{
    Output out;
    std::visit([&out](const auto &r) { writeRecord(out, r); }, record);
    return out.bytes;
}

std::optional<Record> decode(QByteArrayView bytes)
{
    Input in(bytes);
    auto record = readRecord(in);
    if (!record || !in.ok || !in.atEnd()) return std::nullopt;
    return record;
}

bool apply(QVariantMap &state, const Record &record)
{
    if (const auto *selected = std::get_if<TabSelected>(&record)) {
        state.insert(selectedKey, selected->index);
        return true;
    }
    if (const auto *counter = std::get_if<Counter>(&record)) {
        state.insert(counterKey, counter->value);
        return true;
    }
    const bool hadTabs = state.contains(tabsKey);
    // Taken out so that the change does not copy the list.
    QVariantList tabs = state.take(tabsKey).toList();
    const bool applied = std::visit([&tabs](const auto &r) {
        if constexpr (std::is_same_v<std::decay_t<decltype(r)>, TabSelected> || std::is_same_v<std::decay_t<decltype(r)>, Counter>)
            return false;
        else
            return applyToTabs(tabs, r);
    }, record);
    if (hadTabs || applied) state.insert(tabsKey, tabs);
    return applied;
}

std::optional<std::vector<Record>> difference(const Tabs &from, const Tabs &to)
{
    const QVariantList oldTabs = from.state.value(tabsKey).toList(), newTabs = to.state.value(tabsKey).toList();
    if (oldTabs.size() != from.keys.size() || newTabs.size() != to.keys.size()) return std::nullopt;
    for (const QString &key : to.state.keys())
        if (key != tabsKey && key != selectedKey && key != counterKey) return std::nullopt;
    for (qsizetype i = 0; i < to.keys.size(); ++i)
        if (to.keys.at(i) == 0 || to.keys.indexOf(to.keys.at(i), i + 1) >= 0) return std::nullopt;

    std::vector<Record> records;
    // Tabs closed, from the last; then each new position taken by a tab moved or opened.
    QList<quint64> keys = from.keys;
    QVariantList stacks = oldTabs;
    for (qsizetype i = keys.size(); i-- > 0;) {
        if (to.keys.contains(keys.at(i))) continue;
        records.push_back(TabClosed{int(i)});
        keys.removeAt(i), stacks.removeAt(i);
    }
    for (qsizetype i = 0; i < to.keys.size(); ++i) {
        const qsizetype at = keys.indexOf(to.keys.at(i));
        if (at < 0) {
            records.push_back(TabOpened{int(i), newTabs.at(i).toMap()});
            keys.insert(i, to.keys.at(i)), stacks.insert(i, newTabs.at(i));
        } else if (at != i) {
            records.push_back(TabMoved{int(at), int(i)});
            keys.move(at, i), stacks.move(at, i);
        }
    }
    for (qsizetype i = 0; i < newTabs.size(); ++i) stackDifference(int(i), stacks.at(i).toMap(), newTabs.at(i).toMap(), records);

    const QVariant selected = to.state.value(selectedKey);
    if (from.state.value(selectedKey) != selected || from.state.contains(selectedKey) != to.state.contains(selectedKey)) {
        if (!isType(selected, QMetaType::Int)) return std::nullopt;
        records.push_back(TabSelected{selected.toInt()});
    }
    const QVariant counter = to.state.value(counterKey);
    if (from.state.value(counterKey) != counter || from.state.contains(counterKey) != to.state.contains(counterKey)) {
        if (!isType(counter, QMetaType::UInt)) return std::nullopt;
        records.push_back(Counter{counter.toUInt()});
    }
    return records;
}

} // namespace EditRecord
