/*
 * Holds the undo states as a list of whole texts with a position marking the current one, and a
 * pending snapshot that waits beside the list. A change records the pending state, which is the
 * text before the edit; the text after it enters the list later, through a focus loss or the next
 * differing snapshot. Walking moves the position and makes the shown entry pending again, while
 * recording first cuts off what lies after the position. Operations hand back what the view must
 * do, including a new saved mark where it changed.
 */
#include "UndoHistory.h"

#include <climits>
#include <cmath>

namespace {

// Numbers of a snapshot may come back as any numeric type; texts that look like numbers do not count.
std::optional<int> integralValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double: {
        const double number = value.toDouble();
        // The range is tested before the cast, because converting a double outside int's range is
        // undefined. NaN fails the floor comparison and infinities fail the range, so 2.0 gives 2
        // while 2.5 gives nothing.
        if (number != std::floor(number) || number < INT_MIN || number > INT_MAX) return std::nullopt;
        return int(number);
    }
    default:
        return std::nullopt;
    }
}

std::optional<UndoEntry> entryFromVariant(const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap map = value.toMap();
    const std::optional<SharedText> text = SharedText::fromVariant(map.value(QStringLiteral("txt")));
    const auto anchor = integralValue(map.value(QStringLiteral("deb")));
    const auto caret = integralValue(map.value(QStringLiteral("fin")));
    if (!text || !anchor || !caret) return std::nullopt;
    UndoEntry entry{*text, *anchor, *caret};
    // A position equal to the size is valid: it is the caret after the last character, so a text
    // of 3 accepts 0 to 3.
    const auto inText = [&](int position) { return position >= 0 && position <= entry.text.size(); };
    if (!inText(entry.anchor) || !inText(entry.caret)) return std::nullopt;
    return entry;
}

std::optional<QList<UndoEntry>> entriesFromVariant(const QVariant &value)
{
    // The program never writes more entries than the position limit allows.
    if (value.typeId() != QMetaType::QVariantList || value.toList().size() > UndoHistory::maxPosition + 1)
        return std::nullopt;
    QList<UndoEntry> entries;
    for (const QVariant &item : value.toList()) {
        const auto entry = entryFromVariant(item);
        if (!entry) return std::nullopt; // one bad entry would shift every position after it
        entries.append(*entry);
    }
    return entries;
}

} // namespace

void UndoHistory::dropRedoBranch()
{
    // With 5 entries and position 2, entries 3 and 4 go and 3 remain. Afterwards the current entry
    // is also the last, which appendEntry relies on.
    if (m_position >= 0 && m_position < lastIndex()) m_entries.resize(m_position + 1);
}

void UndoHistory::appendEntry(const UndoEntry &entry)
{
    // Expects the position to be on the last entry, or -1 when empty. At position 100 the list
    // briefly holds 102 entries; dropping the oldest leaves 101, and the unchanged position 100
    // points at the new one.
    m_entries.append(entry);
    if (m_position == maxPosition)
        m_entries.removeFirst();
    else
        ++m_position;
}

void UndoHistory::append(const UndoEntry &entry)
{
    dropRedoBranch();
    appendEntry(entry);
}

UndoResult UndoHistory::buttons() const
{
    UndoResult result;
    result.canUndo = m_canUndo;
    result.canRedo = m_canRedo;
    return result;
}

void UndoHistory::pressEnded(const UndoEntry &state)
{
    m_pending = state;
    m_hasPending = true;
}

void UndoHistory::userAboutToChange(const UndoEntry &state)
{
    if (m_position == -1 && !m_hasPending) pressEnded(state);
}

UndoResult UndoHistory::recordChange(const SavedMark &mark)
{
    // Decided before the redo branch goes: the current entry may be part of it no longer.
    if (m_hasPending) {
        // The test for -1 must come first, since current() would index an empty list. Only texts
        // are compared, so a moved selection alone adds no entry.
        const bool differs = m_position == -1 || m_pending.text != current().text;
        dropRedoBranch();
        if (differs) {
            appendEntry(m_pending);
            m_hasPending = false;
        }
    } else {
        dropRedoBranch();
    }
    m_canUndo = true;
    m_canRedo = false;
    UndoResult result = buttons();
    result.colour = true;
    result.markTouched = true;
    // The mark keeps the position of the entry that is now current. If a new snapshot lands at 2,
    // the mark becomes unsaved at 2, and a later undo arriving there lets markAfterWalk set it to
    // saved again.
    if (mark.isSaved) result.mark = SavedMark{false, m_position};
    return result;
}

UndoResult UndoHistory::recordFocusLoss(const UndoEntry &state)
{
    // An empty history is never started by a focus loss.
    if (m_position >= 0 && state.text != current().text) {
        // Puts the live text on the list so that undo has something to step back from: after
        // typing "one" into an empty text, recordChange left "" at 0, this adds "one" at 1, and
        // undo returns to 0.
        append(state);
        m_canUndo = true;
        m_canRedo = false;
    }
    return buttons();
}

UndoResult UndoHistory::showCurrent()
{
    // The shown entry becomes the pending one, so typing right after a walk finds equal texts and
    // records no duplicate.
    m_pending = current();
    m_hasPending = true;
    UndoResult result;
    result.show = current();
    result.colour = true;
    return result;
}

std::optional<SavedMark> UndoHistory::markAfterWalk(const SavedMark &mark, bool moved) const
{
    const bool atSavedState = m_position >= 0 && mark.position && *mark.position == m_position;
    if (atSavedState && !mark.isSaved) return SavedMark{true, mark.position};
    // Walking away from the saved state leaves a text that no file holds.
    if (!atSavedState && moved && mark.isSaved) return SavedMark{false, mark.position};
    return std::nullopt;
}

UndoResult UndoHistory::undo(const SavedMark &mark)
{
    UndoResult result;
    const bool moved = m_position > 0;
    if (moved) {
        --m_position;
        result = showCurrent();
        if (m_position == 0) m_canUndo = false;
    }
    m_canRedo = true;
    // Filled in after the step, because showCurrent() returns a fresh result that replaces the
    // whole of the earlier one.
    result.canUndo = m_canUndo;
    result.canRedo = m_canRedo;
    result.mark = markAfterWalk(mark, moved);
    return result;
}

UndoResult UndoHistory::redo(const SavedMark &mark)
{
    UndoResult result;
    const bool moved = m_position < lastIndex();
    if (moved) {
        ++m_position;
        result = showCurrent();
        if (m_position == lastIndex()) m_canRedo = false;
    }
    m_canUndo = true;
    result.canUndo = m_canUndo;
    result.canRedo = m_canRedo;
    result.mark = markAfterWalk(mark, moved);
    return result;
}

UndoResult UndoHistory::recordReopen(const SharedText &current, const SharedText &reloaded)
{
    dropRedoBranch();
    // If the last entry is "b" and the text area holds "c", "c" is recorded before the reloaded
    // text, so undo can return to what the reload replaced.
    if (m_entries.isEmpty() || m_entries.last().text != current) appendEntry({current, 0, 0});
    appendEntry({reloaded, 0, 0});
    m_canUndo = true;
    m_canRedo = false;
    UndoResult result = buttons();
    result.mark = SavedMark{true, m_position};
    return result;
}

UndoResult UndoHistory::recordReplaceAll(const SharedText &previous, const SharedText &replaced, const SavedMark &mark)
{
    dropRedoBranch();
    // The text before the replacement stays reachable even when no focus loss recorded it; a
    // focus loss after the replacement may already have recorded the new text.
    const auto isLast = [this](const SharedText &text) {
        return !m_entries.isEmpty() && m_entries.last().text == text;
    };
    // For "b" replaced by "c": a last entry "a" gains both, a last entry "b" gains only "c", and a
    // last entry "c" gains nothing.
    if (!isLast(previous) && !isLast(replaced)) appendEntry({previous, 0, 0});
    if (!isLast(replaced)) appendEntry({replaced, 0, 0});
    m_canUndo = true;
    m_canRedo = false;
    UndoResult result = buttons();
    // The saved text is the one before the replacement: walking back to it sets the mark again.
    if (mark.isSaved) {
        // When the entry just below is not the previous text, no entry is known to hold the saved
        // text, so the mark gets no position.
        const bool previousBelow = m_position > 0 && m_entries.at(m_position - 1).text == previous;
        result.mark = SavedMark{false, previousBelow ? std::optional<double>(m_position - 1) : std::nullopt};
    }
    return result;
}

UndoResult UndoHistory::recordCompletion(const SharedText &completed)
{
    // Stores the text after the insertion at once, unlike recordChange, which stores the one
    // before.
    append({completed, 0, 0});
    m_canUndo = true;
    m_canRedo = false;
    return buttons();
}

void UndoHistory::setPendingSelection(int anchor, int caret)
{
    // The pending text and m_hasPending stay as they are, so this alone gives recordChange nothing
    // to record.
    m_pending.anchor = anchor;
    m_pending.caret = caret;
}

SavedMark UndoHistory::markSaved(const SharedText &text) const
{
    // Only a recorded text can be walked back to; otherwise the next change sets the position.
    if (m_position >= 0 && current().text == text) return {true, m_position};
    return {true, std::nullopt};
}

void UndoHistory::writeSnapshot(QVariantMap &snapshot) const
{
    QVariantList entries;
    entries.reserve(m_entries.size());
    for (const UndoEntry &entry : m_entries)
        entries.append(QVariantMap{{QStringLiteral("txt"), QVariant::fromValue(entry.text)},
                                   {QStringLiteral("deb"), entry.anchor},
                                   {QStringLiteral("fin"), entry.caret}});
    // The pending snapshot is not written; readSnapshot clears it.
    snapshot.insert(QStringLiteral("undoPos"), m_position);
    snapshot.insert(QStringLiteral("undoArray"), entries);
    snapshot.insert(QStringLiteral("btPrev"), m_canUndo);
    snapshot.insert(QStringLiteral("btNext"), m_canRedo);
}

void UndoHistory::readSnapshot(const QVariantMap &snapshot)
{
    // Entries come first because the position is checked against whichever list stands afterwards,
    // restored or kept.
    if (const auto entries = entriesFromVariant(snapshot.value(QStringLiteral("undoArray")))) m_entries = *entries;
    const auto position = integralValue(snapshot.value(QStringLiteral("undoPos")));
    // An empty list accepts only -1, and 3 entries accept 0 to 2. If 5 is stored there, the
    // present position stays when it fits the list.
    if (position && *position >= (m_entries.isEmpty() ? -1 : 0) && *position <= lastIndex())
        m_position = *position;
    else if (m_position > lastIndex() || (m_position == -1 && !m_entries.isEmpty()))
        m_position = int(lastIndex()); // a position that fits no entry: the newest one is current

    const QVariant canUndo = snapshot.value(QStringLiteral("btPrev"));
    if (canUndo.typeId() == QMetaType::Bool) m_canUndo = canUndo.toBool();
    const QVariant canRedo = snapshot.value(QStringLiteral("btNext"));
    if (canRedo.typeId() == QMetaType::Bool) m_canRedo = canRedo.toBool();
    m_pending = {};
    m_hasPending = false;
}
