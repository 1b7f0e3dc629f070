#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>
#include <variant>
#include <vector>

// The changes the edit log keeps, one record each, and how they are worked out and applied.
//
// They act on the saved tabs as the tab host exports them ({"tabs": [stack, ...], "selectedIndex",
// "numFich"}, each stack {"source": [{"kind", "data"}, ...], "length"}): a record on a tab changes
// the data of the top view of its stack, the editor view's snapshot. Applying the records
// worked out between two versions of the tabs to the first gives the second, exactly.
namespace EditRecord {

// Positions and lengths are UTF-16 code units of the tab's text.
struct TextEdit
{
    int tab = 0;
    qint64 position = 0;
    qint64 removed = 0;
    QString inserted;
    friend bool operator==(const TextEdit &, const TextEdit &) = default;
};
struct Selection
{
    int tab = 0;
    int anchor = 0;
    int active = 0;
    friend bool operator==(const Selection &, const Selection &) = default;
};
// A history entry, told as its difference from the tab's text once the edits before it applied:
// that text with [prefix, size - suffix) replaced by middle.
struct HistoryEntry
{
    qint64 prefix = 0;
    qint64 suffix = 0;
    QString middle;
    int anchor = 0;
    int active = 0;
    friend bool operator==(const HistoryEntry &, const HistoryEntry &) = default;
};
// The history after an undo step, a redo step or a recording: the entries kept are those from
// dropFront on, keep of them, followed by the added ones.
struct History
{
    int tab = 0;
    int dropFront = 0;
    int keep = 0;
    QList<HistoryEntry> added;
    int undoPos = -1;
    bool undoEnabled = false;
    bool redoEnabled = false;
    friend bool operator==(const History &, const History &) = default;
};
struct SavedMark
{
    int tab = 0;
    bool save = true;
    std::optional<double> pos;
    friend bool operator==(const SavedMark &, const SavedMark &) = default;
};
struct DocumentRecord
{
    int tab = 0;
    QString fileEnr;
    QString uri;
    std::optional<QString> dir;
    QString lineBreak;
    QString encoding;
    std::optional<QString> diskStamp; // what the file was when last read or written
    friend bool operator==(const DocumentRecord &, const DocumentRecord &) = default;
};
struct TabOpened
{
    int index = 0;
    QVariantMap stack;
    friend bool operator==(const TabOpened &, const TabOpened &) = default;
};
// Whatever else changed in a tab's stack: the whole stack again.
struct TabReplaced
{
    int index = 0;
    QVariantMap stack;
    friend bool operator==(const TabReplaced &, const TabReplaced &) = default;
};
struct TabClosed
{
    int index = 0;
    friend bool operator==(const TabClosed &, const TabClosed &) = default;
};
struct TabMoved
{
    int from = 0;
    int to = 0;
    friend bool operator==(const TabMoved &, const TabMoved &) = default;
};
struct TabSelected
{
    int index = 0;
    friend bool operator==(const TabSelected &, const TabSelected &) = default;
};
// The counter that names new documents.
struct Counter
{
    uint value = 1;
    friend bool operator==(const Counter &, const Counter &) = default;
};

using Record = std::variant<TextEdit, Selection, History, SavedMark, DocumentRecord, TabOpened, TabReplaced, TabClosed,
                            TabMoved, TabSelected, Counter>;

// The saved tabs with a key per tab that follows it from one version to the next (any number
// that tells the tabs apart; 0 matches no tab).
struct Tabs
{
    QVariantMap state;   // the saved tabs as exported
    QList<quint64> keys; // one per stack of state's "tabs"
};

// The record's bytes; nothing read back when they are no record.
QByteArray encode(const Record &record);
std::optional<Record> decode(QByteArrayView bytes);

// Applies records one after the other to the saved tabs. A record that does not apply to them
// (a tab or a position that is not there) changes nothing.
class Replayer
{
public:
    explicit Replayer(const QVariantMap &state);
    ~Replayer();
    Replayer(Replayer &&) noexcept;
    Replayer &operator=(Replayer &&) noexcept;
    bool apply(const Record &record);
    QVariantMap state() const;

private:
    struct Tab;
    std::vector<Tab> m_tabs;
    QVariantMap m_rest;
    bool m_hadTabs = false;
    bool m_tabsChanged = false;
};

// Applies the record to the saved tabs; false, and the tabs as they were, when it does not apply.
bool apply(QVariantMap &state, const Record &record);

// The records that turn from into to, in order; nothing when they cannot say it (a member of
// the saved tabs that records do not hold), the whole state is then to be written again.
std::optional<std::vector<Record>> difference(const Tabs &from, const Tabs &to);

} // namespace EditRecord
