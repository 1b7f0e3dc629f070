/*
 * Works out the records that turn one version of the saved tabs into another, and replays them.
 * difference first settles which tabs close, move and open, then hands the paired stacks to
 * stackDifference, which takes the fine records of dataDifference or falls back to the whole
 * stack. Replayer goes the other way: it splits the state into one Tab per stack, lets records
 * change a Tab or the remaining members, and state() joins the parts again. Both sides depend on
 * the order of the records: tab numbers count positions after the moves, and history entries are
 * measured against the text after its edit.
 */
#include "EditRecord.h"

#include "StateCodec.h"
#include "platform/SharedText.h"

#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cstring>

namespace EditRecord {
namespace {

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
const QString diskStampKey = QStringLiteral("diskStamp");

// The members of a view's data that records hold; any other one that changes takes the whole stack.
const QStringList heldKeys{textKey,  anchorKey, activeKey, undoPosKey,   undoArrayKey, undoEnabledKey, redoEnabledKey,
                           saveKey,  posKey,    fileEnrKey, uriKey,      dirKey,       lineBreakKey,   encodingKey,
                           diskStampKey};

// ---- applying ----

SharedText textOf(const QVariant &value) { return SharedText::fromVariant(value).value_or(SharedText()); }

// The text with [prefix, size - suffix) replaced; nothing when the two do not fit in it.
std::optional<SharedText> edited(SharedText text, qint64 prefix, qint64 suffix, QStringView middle)
{
    // Setting suffix against what prefix leaves, instead of adding the two, keeps huge values from
    // overflowing. For "hello world" with prefix 6, suffix 0 and middle "there", the last five
    // units go and the result is "hello there".
    if (prefix < 0 || suffix < 0 || prefix > text.size() || suffix > text.size() - prefix) return std::nullopt;
    // The text itself, shared: most entries are the text as it stands.
    if (middle.isEmpty() && prefix + suffix == text.size()) return text;
    // Nothing of it: a text of its own.
    if (prefix == 0 && suffix == 0) return SharedText(middle.toString());
    text.replace(prefix, text.size() - prefix - suffix, middle);
    return text;
}

// Builds exactly the three members that entriesOf insists on, with Int positions, so a replayed
// entry can be read by a later difference.
QVariant entryValue(const SharedText &text, int anchor, int active)
{
    return QVariantMap{{entryTextKey, QVariant::fromValue(text)}, {anchorKey, anchor}, {activeKey, active}};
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
    // The cheap tests come first. Two separate copies longer than 4096 units count as different
    // even when equal, which costs a larger History record but not a wrong one.
    if (a.anchor != b.anchor || a.active != b.active || a.text.size() != b.text.size()) return false;
    return a.text.isSharedWith(b.text) || (a.text.size() <= 4096 && a.text == b.text);
}

// A missing list is an empty history. A value of another type, or an entry with more than its
// three members, gives nothing, because a HistoryEntry could not carry the extra member and replay
// would lose it.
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

// Asks for the stored type itself, not one it converts to: replay inserts int, bool, double or
// QString, so a value of another type would not come back the same.
bool isType(const QVariant &value, QMetaType::Type type) { return value.typeId() == type; }
bool isText(const QVariant &value) { return SharedText::fromVariant(value).has_value(); }

// The members of the group as they are in data, to tell whether one changed.
bool sameMembers(const QVariantMap &from, const QVariantMap &to, std::initializer_list<QString> keys)
{
    // contains is compared too, since value() gives an invalid QVariant for a missing key, just as
    // for one present but invalid.
    return std::all_of(keys.begin(), keys.end(), [&](const QString &key) {
        return from.contains(key) == to.contains(key) && from.value(key) == to.value(key);
    });
}

// The records for one tab's view data, or nothing when they cannot say the change.
bool dataDifference(int tab, const QVariantMap &from, const QVariantMap &to, std::vector<Record> &records)
{
    // Members outside heldKeys have no record to carry them, so a difference found in them returns
    // false and stackDifference writes the whole stack.
    for (auto it = to.cbegin(); it != to.cend(); ++it)
        if (!heldKeys.contains(it.key()) && from.value(it.key()) != it.value()) return false;
    for (auto it = from.cbegin(); it != from.cend(); ++it)
        if (!heldKeys.contains(it.key()) && !to.contains(it.key())) return false;
    // A member the records hold may appear, never go.
    for (const QString &key : heldKeys)
        if (from.contains(key) && !to.contains(key) && key != posKey && key != dirKey && key != diskStampKey) return false;

    const SharedText before = textOf(from.value(textKey));
    const SharedText after = textOf(to.value(textKey));
    if (to.contains(textKey) && !isText(to.value(textKey))) return false;
    if (!before.isSharedWith(after)) {
        // For "abcd" turned into "abXd", prefix is 2 and suffix 1, so one unit is removed at 2 and
        // "X" inserted. The lengths below need prefix + suffix to stay within both texts, which is
        // why commonSuffix is given the prefix.
        const qsizetype prefix = SharedText::commonPrefix(before, after);
        const qsizetype suffix = SharedText::commonSuffix(before, after, prefix);
        // Equal texts held separately give no edit. The contains test still lets an empty edit
        // through when the member itself appeared, and replay then creates the empty text.
        if (prefix != before.size() || prefix != after.size() || (from.contains(textKey) != to.contains(textKey)))
            records.push_back(TextEdit{tab, prefix, before.size() - prefix - suffix,
                                       after.mid(prefix, after.size() - prefix - suffix)});
    }

    // Both positions go into one record even when a single one moved, so both must be Int in the
    // new data.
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
        // The record restates the position and both flags along with the entries, so all of them
        // must be there, even if just one changed.
        if (!isType(to.value(undoPosKey), QMetaType::Int) || !isType(to.value(undoEnabledKey), QMetaType::Bool)
            || !isType(to.value(redoEnabledKey), QMetaType::Bool) || !to.contains(undoArrayKey))
            return false;
        // Starts as dropping every old entry, which stands if none matches the first new one. With
        // old entries A, B, C and new ones B, C, D, start 1 matches two: dropFront becomes 1, keep
        // 2, and D alone is added.
        History history{.tab = tab, .dropFront = int(oldEntries->size())};
        // The entries kept: the longest run at the start of the new list found in the old one.
        for (qsizetype start = 0; start < oldEntries->size() && history.keep == 0; ++start) {
            qsizetype n = 0;
            while (n < newEntries->size() && start + n < oldEntries->size()
                   && sameEntry(oldEntries->at(start + n), newEntries->at(n)))
                ++n;
            // A keep above 0 also ends the outer loop, so the first start that matches is taken;
            // new entries beyond its run go to added.
            if (n > 0) history.dropFront = int(start), history.keep = int(n);
        }
        for (qsizetype i = history.keep; i < newEntries->size(); ++i) {
            const Entry &entry = newEntries->at(i);
            // Measured against the new text, because replay applies the TextEdit pushed above
            // first and rebuilds entries from the text it then holds. With the text now "abcd", an
            // entry "abc" becomes prefix 3, suffix 0 and an empty middle.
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

    if (!sameMembers(from, to, {fileEnrKey, uriKey, dirKey, lineBreakKey, encodingKey, diskStampKey})) {
        // A missing member is an invalid QVariant and fails this test too, so these four are
        // required; dir and diskStamp are tested only when present.
        for (const QString &key : {fileEnrKey, uriKey, lineBreakKey, encodingKey})
            if (!isType(to.value(key), QMetaType::QString)) return false;
        for (const QString &key : {dirKey, diskStampKey})
            if (to.contains(key) && !isType(to.value(key), QMetaType::QString)) return false;
        DocumentRecord record{tab, to.value(fileEnrKey).toString(), to.value(uriKey).toString()};
        if (to.contains(dirKey)) record.dir = to.value(dirKey).toString();
        if (to.contains(diskStampKey)) record.diskStamp = to.value(diskStampKey).toString();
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
    // The calls to last() are reached only once after is known to hold a view and before to be as
    // long, so neither list is empty there.
    bool sameFrame = from.size() == to.size() && from.value(lengthKey) == to.value(lengthKey) && !after.isEmpty()
                     && before.size() == after.size() && before.last().toMap().value(kindKey) == after.last().toMap().value(kindKey)
                     && before.last().toMap().size() == after.last().toMap().size();
    // Views below the top have no records of their own, so a change in one of them also leads to
    // TabReplaced.
    for (qsizetype i = 0; sameFrame && i + 1 < after.size(); ++i) sameFrame = before.at(i) == after.at(i);
    // Collected apart, since dataDifference may push some records before it returns false, and
    // those must not stay beside a TabReplaced.
    std::vector<Record> changes;
    if (sameFrame
        && dataDifference(tab, before.last().toMap().value(dataKey).toMap(), after.last().toMap().value(dataKey).toMap(), changes)) {
        records.insert(records.end(), std::make_move_iterator(changes.begin()), std::make_move_iterator(changes.end()));
        return;
    }
    records.push_back(TabReplaced{tab, to});
}

} // namespace

// A tab while records are applied: its top view's text is held apart from the tree, so that
// the text is the only holder of its version and an edit copies only the chunk it touches.
struct Replayer::Tab
{
    QVariantMap stack;               // the top view's data taken out while replaying
    std::optional<QVariantMap> data; // the top view's data without its text; none without a view
    std::optional<SharedText> text;  // "are", when it is a text

    // Takes the top view apart. An "are" that is no text stays in data, and a stack without views
    // leaves data unset, which Replayer::apply tests before it sends a record here.
    explicit Tab(QVariantMap given) : stack(std::move(given))
    {
        QVariantList source = stack.value(sourceKey).toList();
        if (source.isEmpty()) return;
        QVariantMap top = source.last().toMap();
        data = top.take(dataKey).toMap();
        if (auto held = SharedText::fromVariant(data->value(textKey))) {
            text = std::move(*held);
            data->remove(textKey);
        }
        // top and source are copies, so both must be written back; otherwise stack would go on
        // holding the data and its text.
        source.last() = top;
        stack.insert(sourceKey, source);
    }

    // Puts back what the constructor took out, working on copies, so that replaying can go on
    // afterwards.
    QVariantMap toStack() const
    {
        if (!data) return stack;
        QVariantList source = stack.value(sourceKey).toList();
        QVariantMap top = source.last().toMap();
        QVariantMap whole = *data;
        if (text) whole.insert(textKey, QVariant::fromValue(*text));
        top.insert(dataKey, whole);
        source.last() = top;
        QVariantMap result = stack;
        result.insert(sourceKey, source);
        return result;
    }

    bool apply(const TextEdit &r)
    {
        const qint64 size = text ? text->size() : 0;
        // removed is compared first so that the subtraction cannot go below zero. With 10 units
        // and 4 removed, position may be at most 6. Nothing has been changed yet when this fails.
        if (r.removed > size || r.position > size - r.removed) return false;
        // A view without a text starts from an empty one; size was 0, so such an edit can only
        // insert at 0.
        if (!text) data->remove(textKey), text = SharedText();
        text->replace(r.position, r.removed, r.inserted);
        return true;
    }
    bool apply(const Selection &r)
    {
        data->insert(anchorKey, r.anchor);
        data->insert(activeKey, r.active);
        return true;
    }
    bool apply(const History &r)
    {
        const QVariantList entries = data->value(undoArrayKey).toList();
        if (r.dropFront > entries.size() || r.keep > entries.size() - r.dropFront) return false;
        QVariantList result = entries.mid(r.dropFront, r.keep);
        const SharedText current = text.value_or(SharedText());
        for (const HistoryEntry &entry : r.added) {
            const auto version = edited(current, entry.prefix, entry.suffix, entry.middle);
            // data is first written after the undoPos test below, so an entry that does not fit
            // leaves the tab as it was.
            if (!version) return false;
            result.append(entryValue(*version, entry.anchor, entry.active));
        }
        // -1 names no entry and is the one value that fits an empty list; otherwise undoPos must
        // lie within the new list.
        if (r.undoPos < -1 || r.undoPos >= result.size()) return false;
        data->insert(undoArrayKey, result);
        data->insert(undoPosKey, r.undoPos);
        data->insert(undoEnabledKey, r.undoEnabled);
        data->insert(redoEnabledKey, r.redoEnabled);
        return true;
    }
    bool apply(const SavedMark &r)
    {
        data->insert(saveKey, r.save);
        // An unset pos removes the member, which is why dataDifference lets pos disappear without
        // giving up. dir and diskStamp work the same way in a DocumentRecord.
        if (r.pos) data->insert(posKey, *r.pos);
        else data->remove(posKey);
        return true;
    }
    bool apply(const DocumentRecord &r)
    {
        data->insert(fileEnrKey, r.fileEnr);
        data->insert(uriKey, r.uri);
        if (r.dir) data->insert(dirKey, *r.dir);
        else data->remove(dirKey);
        data->insert(lineBreakKey, r.lineBreak);
        data->insert(encodingKey, r.encoding);
        if (r.diskStamp) data->insert(diskStampKey, *r.diskStamp);
        else data->remove(diskStampKey);
        return true;
    }
};

// Whether "tabs" was there is remembered apart, since take removes it from m_rest.
Replayer::Replayer(const QVariantMap &state) : m_rest(state), m_hadTabs(state.contains(tabsKey))
{
    for (const QVariant &stack : m_rest.take(tabsKey).toList()) m_tabs.emplace_back(stack.toMap());
}

// Defined here, where Tab is complete: destroying or moving a vector of it needs the full type,
// and the header only declares it.
Replayer::~Replayer() = default;
Replayer::Replayer(Replayer &&) noexcept = default;
Replayer &Replayer::operator=(Replayer &&) noexcept = default;

bool Replayer::apply(const Record &record)
{
    // end admits one position past the last, which TabOpened uses to append a tab.
    const auto within = [this](int index, bool end = false) {
        return index >= 0 && std::size_t(index) < m_tabs.size() + (end ? 1 : 0);
    };
    const bool applied = std::visit([&](const auto &r) -> bool {
        using Kind = std::decay_t<decltype(r)>;
        if constexpr (std::is_same_v<Kind, TabSelected>) {
            m_rest.insert(selectedKey, r.index);
            return true;
        } else if constexpr (std::is_same_v<Kind, Counter>) {
            m_rest.insert(counterKey, r.value);
            return true;
        } else if constexpr (std::is_same_v<Kind, TabOpened>) {
            if (!within(r.index, true)) return false;
            m_tabs.insert(m_tabs.begin() + r.index, Tab(r.stack));
            return true;
        } else if constexpr (std::is_same_v<Kind, TabReplaced>) {
            if (!within(r.index)) return false;
            m_tabs[std::size_t(r.index)] = Tab(r.stack);
            return true;
        } else if constexpr (std::is_same_v<Kind, TabClosed>) {
            if (!within(r.index)) return false;
            m_tabs.erase(m_tabs.begin() + r.index);
            return true;
        } else if constexpr (std::is_same_v<Kind, TabMoved>) {
            if (!within(r.from) || !within(r.to)) return false;
            // The tabs in between shift by one place. Moving 0 to 2 in A, B, C gives B, C, A, and
            // moving 2 to 0 gives C, A, B, the same as QList::move in difference.
            const auto from = m_tabs.begin() + r.from, to = m_tabs.begin() + r.to;
            if (from < to) std::rotate(from, from + 1, to + 1);
            else std::rotate(to, from, from + 1);
            return true;
        } else {
            // The remaining kinds act on the top view, and the overloads in Tab use data
            // unchecked, so a tab without a view is refused here.
            return within(r.tab) && m_tabs[std::size_t(r.tab)].data && m_tabs[std::size_t(r.tab)].apply(r);
        }
    }, record);
    m_tabsChanged = m_tabsChanged || (applied && !std::holds_alternative<TabSelected>(record) && !std::holds_alternative<Counter>(record));
    return applied;
}

QVariantMap Replayer::state() const
{
    QVariantMap state = m_rest;
    // A state without "tabs" stays without it until a tab record applies; after that the list is
    // written even when it is empty.
    if (m_hadTabs || m_tabsChanged) {
        QVariantList tabs;
        for (const Tab &tab : m_tabs) tabs << tab.toStack();
        state.insert(tabsKey, tabs);
    }
    return state;
}

// Splits and joins the whole state for a single record; for a run of records, one Replayer does
// that work once.
bool apply(QVariantMap &state, const Record &record)
{
    Replayer replayer(state);
    if (!replayer.apply(record)) return false;
    state = replayer.state();
    return true;
}

std::optional<std::vector<Record>> difference(const Tabs &from, const Tabs &to)
{
    const QVariantList oldTabs = from.state.value(tabsKey).toList(), newTabs = to.state.value(tabsKey).toList();
    if (oldTabs.size() != from.keys.size() || newTabs.size() != to.keys.size()) return std::nullopt;
    for (const QString &key : to.state.keys())
        if (key != tabsKey && key != selectedKey && key != counterKey) return std::nullopt;
    // indexOf finds tabs by key below, so the new keys must be distinct and not 0. A 0 among the
    // old keys then matches nothing, and its tab is closed.
    for (qsizetype i = 0; i < to.keys.size(); ++i)
        if (to.keys.at(i) == 0 || to.keys.indexOf(to.keys.at(i), i + 1) >= 0) return std::nullopt;

    std::vector<Record> records;
    // Tabs closed, from the last; then each new position taken by a tab moved or opened.
    QList<quint64> keys = from.keys;
    // keys and stacks act out each record as it is written, so its positions are those replay will
    // find at that point. From keys 1, 2, 3 to 3, 1, 4 the records are: close 1, move 1 to 0, open
    // at 2.
    QVariantList stacks = oldTabs;
    // Going backwards, a removal does not shift the positions still to be visited.
    for (qsizetype i = keys.size(); i-- > 0;) {
        if (to.keys.contains(keys.at(i))) continue;
        records.push_back(TabClosed{int(i)});
        keys.removeAt(i), stacks.removeAt(i);
    }
    for (qsizetype i = 0; i < to.keys.size(); ++i) {
        const qsizetype at = keys.indexOf(to.keys.at(i));
        if (at < 0) {
            records.push_back(TabOpened{int(i), newTabs.at(i).toMap()});
            // The new stack goes in as it is, so the comparison below sets an opened tab against
            // itself.
            keys.insert(i, to.keys.at(i)), stacks.insert(i, newTabs.at(i));
        } else if (at != i) {
            records.push_back(TabMoved{int(at), int(i)});
            keys.move(at, i), stacks.move(at, i);
        }
    }
    // Comes after the moves, when stacks has the new order, so the tab numbers written here are
    // final positions.
    for (qsizetype i = 0; i < newTabs.size(); ++i) stackDifference(int(i), stacks.at(i).toMap(), newTabs.at(i).toMap(), records);

    const QVariant selected = to.state.value(selectedKey);
    if (from.state.value(selectedKey) != selected || from.state.contains(selectedKey) != to.state.contains(selectedKey)) {
        // A member that went away is an invalid value and fails this test, as no record can remove
        // it. The counter below follows the same rule with UInt.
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
