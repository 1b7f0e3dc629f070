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
    const QVariant txt = map.value(QStringLiteral("txt"));
    const auto deb = integralValue(map.value(QStringLiteral("deb")));
    const auto fin = integralValue(map.value(QStringLiteral("fin")));
    const std::optional<SharedText> text = SharedText::fromVariant(txt);
    if (!text || !deb || !fin) return std::nullopt;
    UndoEntry entry{*text, *deb, *fin};
    const auto inText = [&](int position) { return position >= 0 && position <= entry.txt.size(); };
    if (!inText(entry.deb) || !inText(entry.fin)) return std::nullopt;
    return entry;
}

std::optional<QList<UndoEntry>> entriesFromVariant(const QVariant &value)
{
    // The program never writes more entries than the position limit allows.
    if (value.typeId() != QMetaType::QVariantList || value.toList().size() > UndoHistory::UNDO_ARRAY_LENGTH + 1)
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
    if (m_undoPos >= 0 && m_undoPos < lastIndex()) m_undoArray.resize(m_undoPos + 1);
}

void UndoHistory::appendEntry(const UndoEntry &entry)
{
    m_undoArray.append(entry);
    if (m_undoPos == UNDO_ARRAY_LENGTH)
        m_undoArray.removeFirst();
    else
        ++m_undoPos;
}

void UndoHistory::append(const UndoEntry &entry)
{
    dropRedoBranch();
    appendEntry(entry);
}

UndoResult UndoHistory::buttons() const
{
    UndoResult result;
    result.btPrev = m_btPrev;
    result.btNext = m_btNext;
    return result;
}

void UndoHistory::undoClick(const UndoEntry &state)
{
    m_undoBuff = state;
    m_undoNav = true;
}

UndoResult UndoHistory::undoChange(const SavedMark &mark)
{
    // Decided before the redo branch goes: the current entry may be part of it no longer.
    if (m_undoNav) {
        const bool differs = m_undoPos == -1 || m_undoBuff.txt != current().txt;
        dropRedoBranch();
        if (differs) {
            appendEntry(m_undoBuff);
            m_undoNav = false;
        }
    } else {
        dropRedoBranch();
    }
    m_btPrev = true;
    m_btNext = false;
    UndoResult result = buttons();
    result.colour = true;
    result.setInitial = true;
    if (mark.save) result.mark = SavedMark{false, m_undoPos};
    return result;
}

UndoResult UndoHistory::undoFocusOut(const UndoEntry &state)
{
    // An empty history is never started by a focus loss.
    if (m_undoPos >= 0 && state.txt != current().txt) {
        append(state);
        m_btPrev = true;
        m_btNext = false;
    }
    return buttons();
}

UndoResult UndoHistory::showCurrent()
{
    m_undoBuff = current();
    m_undoNav = true;
    UndoResult result;
    result.show = current();
    result.colour = true;
    return result;
}

std::optional<SavedMark> UndoHistory::markAfterWalk(const SavedMark &mark, bool moved) const
{
    const bool atSavedState = m_undoPos >= 0 && mark.pos && *mark.pos == m_undoPos;
    if (atSavedState && !mark.save) return SavedMark{true, mark.pos};
    // Walking away from the saved state leaves a text that no file holds.
    if (!atSavedState && moved && mark.save) return SavedMark{false, mark.pos};
    return std::nullopt;
}

UndoResult UndoHistory::prev(const SavedMark &mark)
{
    UndoResult result;
    const bool moved = m_undoPos > 0;
    if (moved) {
        --m_undoPos;
        result = showCurrent();
        if (m_undoPos == 0) m_btPrev = false;
    }
    m_btNext = true;
    result.btPrev = m_btPrev;
    result.btNext = m_btNext;
    result.mark = markAfterWalk(mark, moved);
    return result;
}

UndoResult UndoHistory::next(const SavedMark &mark)
{
    UndoResult result;
    const bool moved = m_undoPos < lastIndex();
    if (moved) {
        ++m_undoPos;
        result = showCurrent();
        if (m_undoPos == lastIndex()) m_btNext = false;
    }
    m_btPrev = true;
    result.btPrev = m_btPrev;
    result.btNext = m_btNext;
    result.mark = markAfterWalk(mark, moved);
    return result;
}

UndoResult UndoHistory::recordReopen(const SharedText &current, const SharedText &reloaded)
{
    dropRedoBranch();
    if (m_undoArray.isEmpty() || m_undoArray.last().txt != current) appendEntry({current, 0, 0});
    appendEntry({reloaded, 0, 0});
    m_btPrev = true;
    m_btNext = false;
    UndoResult result = buttons();
    result.mark = SavedMark{true, m_undoPos};
    return result;
}

UndoResult UndoHistory::recordReplaceAll(const SharedText &previous, const SharedText &replaced, const SavedMark &mark)
{
    dropRedoBranch();
    // The text before the replacement stays reachable even when no focus loss recorded it; a
    // focus loss after the replacement may already have recorded the new text.
    const auto isLast = [this](const SharedText &text) { return !m_undoArray.isEmpty() && m_undoArray.last().txt == text; };
    if (!isLast(previous) && !isLast(replaced)) appendEntry({previous, 0, 0});
    if (!isLast(replaced)) appendEntry({replaced, 0, 0});
    m_btPrev = true;
    m_btNext = false;
    UndoResult result = buttons();
    // The saved text is the one before the replacement: walking back to it sets the mark again.
    if (mark.save) {
        const bool previousBelow = m_undoPos > 0 && m_undoArray.at(m_undoPos - 1).txt == previous;
        result.mark = SavedMark{false, previousBelow ? std::optional<double>(m_undoPos - 1) : std::nullopt};
    }
    return result;
}

UndoResult UndoHistory::recordCompletion(const SharedText &completed)
{
    append({completed, 0, 0});
    m_btPrev = true;
    m_btNext = false;
    return buttons();
}

void UndoHistory::setPendingSelection(int deb, int fin)
{
    m_undoBuff.deb = deb;
    m_undoBuff.fin = fin;
}

SavedMark UndoHistory::markSaved(const SharedText &text) const
{
    // Only a recorded text can be walked back to; otherwise the next change sets the position.
    if (m_undoPos >= 0 && current().txt == text) return {true, m_undoPos};
    return {true, std::nullopt};
}

void UndoHistory::writeSnapshot(QVariantMap &snapshot) const
{
    QVariantList entries;
    entries.reserve(m_undoArray.size());
    for (const UndoEntry &entry : m_undoArray)
        entries.append(QVariantMap{{QStringLiteral("txt"), QVariant::fromValue(entry.txt)},
                                   {QStringLiteral("deb"), entry.deb},
                                   {QStringLiteral("fin"), entry.fin}});
    snapshot.insert(QStringLiteral("undoPos"), m_undoPos);
    snapshot.insert(QStringLiteral("undoArray"), entries);
    snapshot.insert(QStringLiteral("btPrev"), m_btPrev);
    snapshot.insert(QStringLiteral("btNext"), m_btNext);
}

void UndoHistory::readSnapshot(const QVariantMap &snapshot)
{
    if (const auto entries = entriesFromVariant(snapshot.value(QStringLiteral("undoArray")))) m_undoArray = *entries;
    const auto undoPos = integralValue(snapshot.value(QStringLiteral("undoPos")));
    if (undoPos && *undoPos >= (m_undoArray.isEmpty() ? -1 : 0) && *undoPos <= lastIndex())
        m_undoPos = *undoPos;
    else if (m_undoPos > lastIndex() || (m_undoPos == -1 && !m_undoArray.isEmpty()))
        m_undoPos = int(lastIndex()); // a position that fits no entry: the newest one is current

    const QVariant btPrev = snapshot.value(QStringLiteral("btPrev"));
    if (btPrev.typeId() == QMetaType::Bool) m_btPrev = btPrev.toBool();
    const QVariant btNext = snapshot.value(QStringLiteral("btNext"));
    if (btNext.typeId() == QMetaType::Bool) m_btNext = btNext.toBool();
    m_undoBuff = {};
    m_undoNav = false;
}
