#pragma once
#include "views/search/SearchPattern.h"
#include "views/undo/UndoHistory.h"

#include <QList>
#include <QString>
#include <optional>

// The occurrences of a term in a text, found left to right without overlapping ("aa" in "aaaa"
// is at 0 and 2); by default exact and case-sensitive. It remembers the text and the term it was
// built for, so that a caller can tell whether it still describes what the text area holds, and
// whether its search went through the whole text. Built for a replacement that reads the
// groups of each match, it holds what that replacement becomes at each one.
class OccurrenceList
{
public:
    OccurrenceList() = default;
    // An empty term has no occurrences.
    static OccurrenceList build(const SharedText &text, const SearchPattern &term, const QString &replacement = {});
    // What a search of that text found elsewhere (on a worker), with that replacement.
    static OccurrenceList of(const SharedText &text, const SearchPattern &term, SearchPattern::All found,
                             const QString &replacement = {});

    bool isFor(const SharedText &text, const SearchPattern &term) const
    {
        return m_term == term && (m_text.isSharedWith(text) || m_text == text);
    }
    // False when the search was stopped part-way: the occurrences are then only those before.
    bool isComplete() const { return m_complete; }
    // Whether replacement(i, replacement) can be had from this list.
    bool replacesWith(const QString &replacement) const
    {
        return !m_term.replacementReadsText(replacement) || m_expandedFrom == replacement;
    }
    // What replaces occurrence index; replacesWith(replacement) must hold.
    QStringView replacement(int index, const QString &replacement) const;
    const QList<int> &positions() const { return m_positions; }
    int count() const { return int(m_positions.size()); }
    int end(int index) const { return m_ends.at(index); }
    const SearchPattern &term() const { return m_term; }
    // The index of the first occurrence at or after a position; count() when there is none.
    int firstAtOrAfter(int position) const;
    // The index of the occurrence that begins at position; -1 when none does.
    int indexAt(int position) const;

private:
    SharedText m_text; // a version shared with the caller's, not a copy
    SearchPattern m_term;
    QList<int> m_positions;
    QList<int> m_ends;
    bool m_complete = true;
    std::optional<QString> m_expandedFrom; // the replacement written at each occurrence, if any
    SearchPattern::Replacements m_replacements;
};

// Search and replace over the text area's text. The view hands in the text, the term and the
// selection at each step and does what the result says; this class holds the occurrence list
// and where each cycle stands.
//
// The list is rebuilt whenever it was made for another text or another term (an undo, a reload,
// a switch between the search field and replace mode), so that a highlight or a replacement
// only ever lands on the term in use.
class SearchReplace
{
public:
    enum class Outcome {
        Nothing,     // nothing to do (empty search field)
        Invalid,     // the regular expression does not compile: its error is the term's
        EmptyTerm,   // replace without a search term: "Field \"search\" empty"
        NoResult,    // the term is not in the text
        Match,       // a search step: highlight [begin, end)
        Select,      // the select half of replace one: select [begin, end)
        Replaced,    // text replaced; select [begin, end) of the new text
        Stopped,     // the search stopped part-way: nothing is replaced on a list known to be partial
        Finished,    // replace one: what was left of the cycle no longer holds the term ("Replace end")
    };
    struct Step
    {
        Outcome outcome = Outcome::Nothing;
        int begin = 0;
        int end = 0;
        SharedText text;          // Replaced: the new text
        int replacedEnd = 0;      // Replaced by replace one: [begin, replacedEnd) became replacement
        QString replacement;
        bool allReplaced = false; // Replaced: "Replace end"
        UndoResult undo;          // replace all: what the history asks of the view
    };

    // The search field changed. The view then requests colouring without a highlight.
    void searchFieldChanged(const SharedText &text, const SearchPattern &term);
    // The list of the search field's term, built elsewhere. When a match was already shown
    // (current, its position), the cycle goes on from it.
    void listReady(const OccurrenceList &list, int current = -1);
    // Enter in the search field: the next occurrence of term from the caret, wrapping around.
    Step findNext(const SharedText &text, const SearchPattern &term, int anchor);
    // Replace one: a press selects the next occurrence from the caret, the next press replaces it.
    // A cycle visits each occurrence of the list it started from once, in the text as its own
    // replacements changed it, never one a replacement brought in, and then ends.
    Step replaceOne(const SharedText &text, const SearchPattern &term, const QString &replacementText, int anchor,
                    int active);
    // Replace all, recorded in the history as the text before and the text after. The current
    // list is used when it is for that text and term.
    Step replaceAll(const SharedText &text, const SearchPattern &term, const QString &replacementText,
                    UndoHistory &history, const SavedMark &mark);

    // A list of that text built elsewhere, used by the next step that needs it.
    void adopt(const OccurrenceList &list);
    // The user edited the text: the list is no longer current.
    void textEdited();
    // The text area lost the focus: the next Enter starts a new cycle from the caret.
    void focusLost() { m_searchCycleOn = false; }
    // A press on the text area ends a replace-one cycle.
    void pressEnded() { m_cycle.reset(); }
    // The replace-mode search term changed.
    void replaceTermChanged() { m_listCurrent = false; }

    const OccurrenceList &list() const { return m_list; }
    // The index in the list of the match the search cycle stands on; -1 before the first step.
    int currentIndex() const;
    bool replaceCycleUnderWay() const { return m_cycle.has_value(); }

private:
    // A new cycle over the list of term in text, built again only when it is for another.
    void begin(const SharedText &text, const SearchPattern &term);
    int occurrence(int place) const; // place in the current cycle, from 1
    // The list of term in text that can replace with replacement, built when the current one cannot.
    const OccurrenceList &listFor(const SharedText &text, const SearchPattern &term, const QString &replacement);
    void startReplaceCycle(const SharedText &text, const SearchPattern &term, int anchor, int active);
    Step replaceSelected(const SharedText &text, const QString &replacementText);

    OccurrenceList m_list;
    int m_cycleStart = 0;  // index of the list where the current cycle begins
    int m_cyclePlace = 0;  // place in the cycle, from 1; 0 before the first step
    bool m_listCurrent = false;
    bool m_searchCycleOn = false;
    // A replace-one cycle under way: the occurrences of the list it started from that it has not
    // replaced yet, in the order it visits them, at their places in the text its replacements left.
    struct ReplaceCycle
    {
        SharedText text;
        SearchPattern term;
        QList<int> left;
        int selected = -1; // where the occurrence the last press selected begins
    };
    std::optional<ReplaceCycle> m_cycle;
    // What a cycle's last replacement left: its text and the range it selected. The next cycle
    // starts after it, so that a replacement holding the term is not found and replaced at once.
    struct Left
    {
        SharedText text;
        int begin;
        int end;
    };
    std::optional<Left> m_lastReplacement;
};
