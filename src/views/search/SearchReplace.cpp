/*
 * Steps through the matches of a term in a text and replaces them one at a time or all together.
 * The steps share one match list, used as long as it was made for the same text and term. A cycle
 * is a start index in that list plus a place counted from 1, so wrapping round is a modulo. Each
 * step reports what to show, and the new text after a replacement, in the Step it returns. The
 * flags decide whether the next press continues the cycle or starts another from the caret.
 */
#include "SearchReplace.h"

#include <algorithm>

OccurrenceList OccurrenceList::of(const SharedText &text, const SearchPattern &term,
                                  const QList<SearchPattern::Match> &matches)
{
    OccurrenceList list;
    list.m_text = text;
    list.m_term = term;
    list.m_positions.reserve(matches.size());
    list.m_ends.reserve(matches.size());
    // The two lists run parallel: index i in both names the same match. The order of the matches
    // is kept, and firstAtOrAfter needs it ascending.
    for (const SearchPattern::Match &match : matches) {
        list.m_positions.append(match.begin);
        list.m_ends.append(match.end);
    }
    return list;
}

OccurrenceList OccurrenceList::build(const SharedText &text, const SearchPattern &term)
{
    // Only short texts are searched here (long ones on a worker): reading them whole costs little.
    return of(text, term, term.findAll(text.toString()).matches);
}

int OccurrenceList::firstAtOrAfter(int position) const
{
    // A binary search: with positions 0, 5 and 9, asking for 6 gives index 2, and asking for 10
    // gives 3, which is the count.
    return int(std::lower_bound(m_positions.begin(), m_positions.end(), position) - m_positions.begin());
}

void SearchReplace::begin(const SharedText &text, const SearchPattern &term)
{
    if (!m_list.isFor(text, term)) m_list = OccurrenceList::build(text, term);
    m_txtRechPos = 0;
    m_cycleStart = 0;
}

// With 3 matches and a cycle starting at index 2, places 1, 2 and 3 give indexes 2, 0 and 1. The
// list must not be empty, as the count is the divisor.
int SearchReplace::occurrence(int place) const { return (m_cycleStart + place - 1) % m_list.count(); }

int SearchReplace::currentIndex() const
{
    if (m_txtRechPos == 0 || m_list.count() == 0 || !m_rechBool2) return -1;
    return occurrence(m_txtRechPos);
}

void SearchReplace::ftxtRechChange(const SharedText &text, const SearchPattern &term)
{
    if (term.isEmpty()) return;
    begin(text, term);
    m_rechBool = true;
    m_rechBool2 = false;
}

void SearchReplace::listReady(const OccurrenceList &list, int current)
{
    m_list = list;
    m_rechBool = true;
    m_rechBool2 = false;
    m_txtRechPos = 0;
    m_cycleStart = 0;
    const int index = list.firstAtOrAfter(current);
    // Only a match starting exactly at current is taken up again. With positions 0, 5 and 9 and
    // current 5, the cycle starts at index 1 on place 1, so the next Enter goes to 9.
    if (current < 0 || index == list.count() || list.positions().at(index) != current) return;
    m_rechBool2 = true;
    m_cycleStart = index;
    m_txtRechPos = 1;
}

void SearchReplace::textEdited()
{
    m_rechBool = false;
    m_txtRechPos = 0;
}

SearchReplace::Step SearchReplace::enterHandler(const SharedText &text, const SearchPattern &term, int anchor)
{
    if (term.isEmpty()) return {};
    if (!term.isValid()) return {Outcome::Invalid};
    if (!m_rechBool || !m_list.isFor(text, term)) ftxtRechChange(text, term);
    if (!m_rechBool2) {
        m_rechBool2 = true;
        // The increment further down turns this 0 into place 1, the match where the cycle starts.
        m_txtRechPos = 0;
        m_cycleStart = m_list.firstAtOrAfter(anchor);
        if (m_cycleStart == m_list.count()) m_cycleStart = 0; // after the last one: from the first
    }
    if (m_list.count() == 0) return {Outcome::NoResult};
    if (++m_txtRechPos > m_list.count()) m_txtRechPos = 1;
    const int index = occurrence(m_txtRechPos);
    return {Outcome::Match, m_list.positions().at(index), m_list.end(index)};
}

SearchReplace::Step SearchReplace::freplSucc(const SharedText &text, const SearchPattern &vrech, const QString &vrepl,
                                             int anchor, int active)
{
    if (vrech.isEmpty()) return {Outcome::EmptyTerm};
    if (!vrech.isValid()) return {Outcome::Invalid};
    // A replacement clears m_rechBool3, so the press after it always comes through here and counts
    // the matches of the new text.
    if (!m_rechBool || !m_rechBool3 || !m_list.isFor(text, vrech)) {
        m_rechBool = true;
        m_rechBool3 = true;
        begin(text, vrech);
        m_txtRechLength2 = m_list.count();
        // Right after a replacement the caret is at its start: go on after it instead.
        const bool afterReplacement = m_lastReplacement && m_lastReplacement->begin == anchor
                                      && m_lastReplacement->end == active && m_lastReplacement->text == text;
        // Replacing "a" with "aa" at 4 leaves the range 4 to 6, so the next cycle starts at the
        // first match from 6 on.
        m_cycleStart = m_list.firstAtOrAfter(afterReplacement ? m_lastReplacement->end : anchor);
        if (m_cycleStart == m_list.count()) m_cycleStart = 0;
    }
    m_lastReplacement.reset();
    if (m_list.count() == 0) return {Outcome::NoResult};
    ++m_txtRechPos;
    // Two presses share one match: places 1 and 2 both come out as occurrence 1, the odd one
    // selecting it and the even one replacing it.
    if (m_txtRechPos % 2 == 1) {
        const int index = occurrence((m_txtRechPos + 1) / 2);
        return {Outcome::Select, m_list.positions().at(index), m_list.end(index)};
    }
    const int index = occurrence(m_txtRechPos / 2);
    const int p = m_list.positions().at(index), e = m_list.end(index);
    // The whole text is converted only when the replacement reads groups from it.
    const QString replacement = vrech.replacement(vrech.replacementReadsText(vrepl) ? text.toString() : QString(),
                                                  {p, e}, vrepl);
    Step step{Outcome::Replaced, p, p + int(replacement.size())};
    step.replacedEnd = e;
    step.replacement = replacement;
    step.text = text;
    step.text.replace(p, e - p, replacement);
    m_rechBool3 = false;
    if (--m_txtRechLength2 <= 0) {
        m_rechBool = false;
        step.allReplaced = true;
    }
    m_lastReplacement = Left{step.text, step.begin, step.end};
    return step;
}

SearchReplace::Step SearchReplace::freplTou(const SharedText &text, const SearchPattern &vrech, const QString &vrepl,
                                            UndoHistory &history, const SavedMark &mark)
{
    if (vrech.isEmpty()) return {Outcome::EmptyTerm};
    if (!vrech.isValid()) return {Outcome::Invalid};
    // The list is held locally, so m_list keeps describing the text it was made for.
    const OccurrenceList list = m_list.isFor(text, vrech) ? m_list : OccurrenceList::build(text, vrech);
    if (list.count() == 0) return {Outcome::NoResult};
    Step step{Outcome::Replaced};
    const QString groupsFrom = vrech.replacementReadsText(vrepl) ? text.toString() : QString();
    // One pass from the left: a replacement holding the term is never searched again.
    QString replaced;
    replaced.reserve(text.size());
    qsizetype done = 0;
    for (int i = 0; i < list.count(); ++i) {
        const int p = list.positions().at(i), e = list.end(i);
        // With "a1b1" and "1" replaced by "22", done goes 0, 2, 4 and the pieces join to "a22b22".
        replaced.append(text.mid(done, p - done)).append(vrech.replacement(groupsFrom, {p, e}, vrepl));
        done = e;
    }
    replaced.append(text.mid(done));
    step.text = replaced;
    step.allReplaced = true;
    // The next press of replace one then selects before it replaces, starting from the caret.
    m_rechBool3 = false;
    m_lastReplacement.reset();
    step.undo = history.recordReplaceAll(text, step.text, mark);
    return step;
}
