#include "SearchReplace.h"

#include <QStringMatcher>
#include <algorithm>

OccurrenceList OccurrenceList::build(const QString &text, const QString &term)
{
    OccurrenceList list;
    list.m_text = text;
    list.m_term = term;
    if (term.isEmpty()) return list;
    const QStringMatcher matcher(term, Qt::CaseSensitive);
    for (qsizetype found = matcher.indexIn(text, 0); found >= 0; found = matcher.indexIn(text, found + term.size()))
        list.m_positions.append(int(found));
    return list;
}

int OccurrenceList::firstAtOrAfter(int position) const
{
    return int(std::lower_bound(m_positions.begin(), m_positions.end(), position) - m_positions.begin());
}

void SearchReplace::build(const QString &text, const QString &term)
{
    m_list = OccurrenceList::build(text, term);
    m_txtRechPos = 0;
    m_cycleStart = 0;
}

int SearchReplace::occurrence(int place) const
{
    return m_list.positions().at((m_cycleStart + place - 1) % m_list.count());
}

void SearchReplace::ftxtRechChange(const QString &text, const QString &term)
{
    if (term.isEmpty()) return;
    build(text, term);
    m_rechBool = true;
    m_rechBool2 = false;
}

void SearchReplace::textEdited()
{
    m_rechBool = false;
    m_txtRechPos = 0;
}

SearchReplace::Step SearchReplace::enterHandler(const QString &text, const QString &term, int anchor)
{
    if (term.isEmpty()) return {};
    if (!m_rechBool || !m_list.isFor(text, term)) ftxtRechChange(text, term);
    if (!m_rechBool2) {
        m_rechBool2 = true;
        m_txtRechPos = 0;
        m_cycleStart = m_list.firstAtOrAfter(anchor);
        if (m_cycleStart == m_list.count()) m_cycleStart = 0; // after the last one: from the first
    }
    if (m_list.count() == 0) return {Outcome::NoResult};
    if (++m_txtRechPos > m_list.count()) m_txtRechPos = 1;
    const int p = occurrence(m_txtRechPos);
    return {Outcome::Match, p, p + m_list.termLength()};
}

SearchReplace::Step SearchReplace::freplSucc(const QString &text, const QString &vrech, const QString &vrepl,
                                             int anchor, int active)
{
    if (vrech.isEmpty()) return {Outcome::EmptyTerm};
    if (!m_rechBool || !m_rechBool3 || !m_list.isFor(text, vrech)) {
        m_rechBool = true;
        m_rechBool3 = true;
        build(text, vrech);
        m_txtRechLength2 = m_list.count();
        // Right after a replacement the caret is at its start: go on after it instead.
        const bool afterReplacement = m_lastReplacement && m_lastReplacement->begin == anchor
                                      && m_lastReplacement->end == active && m_lastReplacement->text == text;
        m_cycleStart = m_list.firstAtOrAfter(afterReplacement ? m_lastReplacement->end : anchor);
        if (m_cycleStart == m_list.count()) m_cycleStart = 0;
    }
    m_lastReplacement.reset();
    if (m_list.count() == 0) return {Outcome::NoResult};
    ++m_txtRechPos;
    const int length = m_list.termLength();
    if (m_txtRechPos % 2 == 1) {
        const int p = occurrence((m_txtRechPos + 1) / 2);
        return {Outcome::Select, p, p + length};
    }
    const int p = occurrence(m_txtRechPos / 2);
    Step step{Outcome::Replaced, p, p + int(vrepl.size())};
    step.text.reserve(text.size() - length + vrepl.size());
    step.text.append(QStringView(text).left(p)).append(vrepl).append(QStringView(text).mid(p + length));
    m_rechBool3 = false;
    if (--m_txtRechLength2 <= 0) {
        m_rechBool = false;
        step.allReplaced = true;
    }
    m_lastReplacement = Left{step.text, step.begin, step.end};
    return step;
}

SearchReplace::Step SearchReplace::freplTou(const QString &text, const QString &vrech, const QString &vrepl,
                                            UndoHistory &history, const SavedMark &mark)
{
    if (vrech.isEmpty()) return {Outcome::EmptyTerm};
    if (!text.contains(vrech)) return {Outcome::NoResult};
    Step step{Outcome::Replaced};
    // One pass from the left: a replacement holding the term is never searched again.
    step.text = QString(text).replace(vrech, vrepl);
    step.allReplaced = true;
    m_rechBool3 = false;
    m_lastReplacement.reset();
    step.undo = history.recordReplaceAll(text, step.text, mark);
    return step;
}
