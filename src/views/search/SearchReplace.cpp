/*
 * Steps through the occurrences of a term and replaces them one by one or all at once. Search and
 * replace share one occurrence list, rebuilt when the text, the term or a group-reading
 * replacement no longer fits it; the search cycle counts places in that list, while the replace
 * cycle keeps its own positions still to visit. The caller's text is not changed here: a Step
 * carries the range and the new text. To continue a replace cycle, the next call must bring that
 * new text.
 */
#include "SearchReplace.h"

#include <algorithm>

// Positions arrive in ascending order from the scan, which the binary search in firstAtOrAfter
// depends on. A stopped scan's part is kept but marked incomplete, and both replace commands
// refuse it.
OccurrenceList OccurrenceList::of(const SharedText &text, const SearchPattern &term, SearchPattern::All found,
                                  const QString &replacement)
{
    OccurrenceList list;
    list.m_text = text;
    list.m_term = term;
    list.m_complete = found.end == SearchPattern::End::Complete;
    list.m_positions.reserve(found.matches.size());
    list.m_ends.reserve(found.matches.size());
    for (const SearchPattern::Match &match : found.matches) {
        list.m_positions.append(match.begin);
        list.m_ends.append(match.end);
    }
    if (term.replacementReadsText(replacement)) {
        list.m_expandedFrom = replacement;
        list.m_replacements = std::move(found.replacements);
    }
    return list;
}

OccurrenceList OccurrenceList::build(const SharedText &text, const SearchPattern &term, const QString &replacement)
{
    // Only short texts are searched here (long ones on a worker): reading them whole costs little.
    return of(text, term, term.findAll(text.toString(), {}, replacement), replacement);
}

// The view points into the given replacement or into this list, so it must not outlive either.
// With ends 3 and 6, index 1 reads three characters from 3.
QStringView OccurrenceList::replacement(int index, const QString &replacement) const
{
    if (!m_expandedFrom) return replacement;
    const qsizetype begin = index == 0 ? 0 : m_replacements.ends.at(index - 1);
    return QStringView(m_replacements.text).sliced(begin, m_replacements.ends.at(index) - begin);
}

int OccurrenceList::indexAt(int position) const
{
    const int index = firstAtOrAfter(position);
    return index < count() && m_positions.at(index) == position ? index : -1;
}

// For positions 2, 7 and 9, asking for 3 gives index 1, and asking for 10 gives 3, the count:
// callers have to test for that before reading a position.
int OccurrenceList::firstAtOrAfter(int position) const
{
    return int(std::lower_bound(m_positions.begin(), m_positions.end(), position) - m_positions.begin());
}

void SearchReplace::begin(const SharedText &text, const SearchPattern &term)
{
    if (!m_list.isFor(text, term)) m_list = OccurrenceList::build(text, term);
    m_cyclePlace = 0;
    m_cycleStart = 0;
}

// Places count from 1 and wrap around. With three occurrences and a start at index 2, places 1, 2
// and 3 are indexes 2, 0 and 1. The list must not be empty, as the count is the divisor.
int SearchReplace::occurrence(int place) const { return (m_cycleStart + place - 1) % m_list.count(); }

int SearchReplace::currentIndex() const
{
    if (m_cyclePlace == 0 || m_list.count() == 0 || !m_searchCycleOn) return -1;
    return occurrence(m_cyclePlace);
}

void SearchReplace::searchFieldChanged(const SharedText &text, const SearchPattern &term)
{
    if (term.isEmpty()) return;
    begin(text, term);
    m_listCurrent = true;
    // The next findNext then starts a fresh cycle from its anchor.
    m_searchCycleOn = false;
}

// Takes over a list made elsewhere. If current is the begin of an occurrence, the cycle starts on
// it as place 1, so findNext moves past it: with 2, 7, 9 and current 7, the next is 9. Otherwise,
// or when current is negative, no cycle is on.
void SearchReplace::listReady(const OccurrenceList &list, int current)
{
    m_list = list;
    m_listCurrent = true;
    m_searchCycleOn = false;
    m_cyclePlace = 0;
    m_cycleStart = 0;
    const int index = list.firstAtOrAfter(current);
    if (current < 0 || index == list.count() || list.positions().at(index) != current) return;
    m_searchCycleOn = true;
    m_cycleStart = index;
    m_cyclePlace = 1;
}

void SearchReplace::textEdited()
{
    // The old list stays but is no longer relied on: findNext goes through searchFieldChanged,
    // which also ends the cycle.
    m_listCurrent = false;
    m_cyclePlace = 0;
}

SearchReplace::Step SearchReplace::findNext(const SharedText &text, const SearchPattern &term, int anchor)
{
    if (term.isEmpty()) return {};
    if (!term.isValid()) return {Outcome::Invalid};
    if (!m_listCurrent || !m_list.isFor(text, term)) searchFieldChanged(text, term);
    // The anchor matters only here, at the start of a cycle; later steps follow the list wherever
    // the caret is.
    if (!m_searchCycleOn) {
        m_searchCycleOn = true;
        m_cyclePlace = 0;
        m_cycleStart = m_list.firstAtOrAfter(anchor);
        if (m_cycleStart == m_list.count()) m_cycleStart = 0; // after the last one: from the first
    }
    if (m_list.count() == 0) return {Outcome::NoResult};
    // With three occurrences the place after 3 is 1 again, the one where the cycle began.
    if (++m_cyclePlace > m_list.count()) m_cyclePlace = 1;
    const int index = occurrence(m_cyclePlace);
    return {Outcome::Match, m_list.positions().at(index), m_list.end(index)};
}

void SearchReplace::adopt(const OccurrenceList &list)
{
    m_list = list;
    // The search cycle counted places in the list it replaces.
    m_searchCycleOn = false;
    m_cyclePlace = 0;
}

// The replacement is part of the test because its expanded texts are stored in the list. The
// returned reference is to m_list itself, so a later adoption changes what it shows.
const OccurrenceList &SearchReplace::listFor(const SharedText &text, const SearchPattern &term,
                                             const QString &replacement)
{
    if (!m_list.isFor(text, term) || !m_list.replacesWith(replacement))
        adopt(OccurrenceList::build(text, term, replacement));
    return m_list;
}

void SearchReplace::startReplaceCycle(const SharedText &text, const SearchPattern &term, int anchor, int active)
{
    m_listCurrent = true;
    // Right after a cycle's last replacement the caret is on it: go on after it instead.
    const bool afterReplacement = m_lastReplacement && m_lastReplacement->begin == anchor
                                  && m_lastReplacement->end == active && m_lastReplacement->text == text;
    // If "a" at 4 became "aa", the selection is 4 to 6; starting from 6 passes over the new "a"s,
    // where starting from 4 would replace them again.
    int start = m_list.firstAtOrAfter(afterReplacement ? m_lastReplacement->end : anchor);
    if (start == m_list.count()) start = 0;
    // Rotated to begin at the start: positions 2, 7, 9 with an anchor of 5 give 7, 9, 2. Each is
    // visited once, wrapping around the end of the text.
    ReplaceCycle cycle{text, term, m_list.positions().mid(start) + m_list.positions().first(start)};
    m_cycle = std::move(cycle);
}

// Calls alternate: one selects an occurrence, the next replaces it and leaves nothing selected,
// until no place is left.
SearchReplace::Step SearchReplace::replaceOne(const SharedText &text, const SearchPattern &term,
                                              const QString &replacementText, int anchor, int active)
{
    if (term.isEmpty()) return {Outcome::EmptyTerm};
    if (!term.isValid()) return {Outcome::Invalid};
    const OccurrenceList &list = listFor(text, term, replacementText);
    if (!list.isComplete()) {
        m_cycle.reset();
        return {Outcome::Stopped};
    }
    // A text changed by anything but the cycle's own replacements starts a new cycle.
    if (!m_cycle || !(m_cycle->term == term) || !(m_cycle->text.isSharedWith(text) || m_cycle->text == text)) {
        startReplaceCycle(text, term, anchor, active);
        if (list.count() == 0) {
            m_cycle.reset();
            return {Outcome::NoResult};
        }
    }
    // Cleared only after startReplaceCycle has had its chance to read it; it holds for the call
    // right after a cycle's last replacement.
    m_lastReplacement.reset();
    if (m_cycle->selected >= 0 && list.indexAt(m_cycle->selected) >= 0) return replaceSelected(text, replacementText);
    // The next one left that still holds the term: a replacement may have changed what is
    // around the others.
    QList<int> &left = m_cycle->left;
    while (!left.isEmpty() && list.indexAt(left.first()) < 0) left.removeFirst();
    if (left.isEmpty()) {
        m_cycle.reset();
        // The next search then starts from its anchor instead of going on with the old cycle.
        m_listCurrent = false;
        return {Outcome::Finished};
    }
    m_cycle->selected = left.first();
    return {Outcome::Select, left.first(), list.end(list.indexAt(left.first()))};
}

// Needs a running cycle whose selected place begins an occurrence in m_list; replaceOne checks
// both before the call, and the index is used unchecked here.
SearchReplace::Step SearchReplace::replaceSelected(const SharedText &text, const QString &replacementText)
{
    const int index = m_list.indexAt(m_cycle->selected);
    const int p = m_list.positions().at(index), e = m_list.end(index);
    const QStringView replacement = m_list.replacement(index, replacementText);
    Step step{Outcome::Replaced, p, p + int(replacement.size())};
    step.replacedEnd = e;
    // The step gets a string of its own, as the view would end with the list or the caller's text.
    step.replacement = replacement.toString();
    step.text = text;
    step.text.replace(p, e - p, replacement);
    // The ones after it move with the text; the replacement itself is never visited.
    QList<int> &left = m_cycle->left;
    left.removeOne(p);
    const int shift = int(replacement.size()) - (e - p);
    for (int &place : left)
        if (place > p) place += shift;
    // The cycle now expects the new text. Given that text, the next replaceOne goes on; given
    // another, it starts over.
    m_cycle->text = step.text;
    m_cycle->selected = -1;
    if (left.isEmpty()) {
        m_cycle.reset();
        m_listCurrent = false;
        step.allReplaced = true;
        // Noted so that a call right after this one can start behind the replacement. Filled after
        // the range and text of the step are final.
        m_lastReplacement = Left{step.text, step.begin, step.end};
    }
    return step;
}

SearchReplace::Step SearchReplace::replaceAll(const SharedText &text, const SearchPattern &term,
                                              const QString &replacementText, UndoHistory &history,
                                              const SavedMark &mark)
{
    if (term.isEmpty()) return {Outcome::EmptyTerm};
    if (!term.isValid()) return {Outcome::Invalid};
    const OccurrenceList &list = listFor(text, term, replacementText);
    if (!list.isComplete()) return {Outcome::Stopped};
    if (list.count() == 0) return {Outcome::NoResult};
    Step step{Outcome::Replaced};
    // One pass from the left: a replacement holding the term is never searched again.
    QString replaced;
    replaced.reserve(text.size());
    qsizetype done = 0;
    for (int i = 0; i < list.count(); ++i) {
        const int p = list.positions().at(i), e = list.end(i);
        // For "a-b-c" with "-" replaced by "+", the passes append "a+" and "b+" while done goes
        // from 0 to 2 to 4; the tail "c" follows after the loop.
        replaced.append(text.mid(done, p - done)).append(list.replacement(i, replacementText));
        done = e;
    }
    replaced.append(text.mid(done));
    step.text = replaced;
    step.allReplaced = true;
    // Both hold positions or ranges of the text before this replacement.
    m_cycle.reset();
    m_lastReplacement.reset();
    // Reached only when something was replaced, so an invalid, stopped or fruitless call leaves no
    // entry in the history.
    step.undo = history.recordReplaceAll(text, step.text, mark);
    return step;
}
