#pragma once
#include "views/EditorParts.h"
#include "views/search/OccurrenceSearch.h"
#include "views/search/ReplaceMode.h"
#include "views/search/SearchHighlight.h"
#include "views/search/SearchReplace.h"

#include <QObject>
#include <QString>

class QLabel;
class SearchMessages;
class SearchOptionsPopUp;
class SearchPopUps;

// Search and replace of one editor view: the search field of the action bar with its count,
// finding the next match, and the two replace buttons. The logic is SearchReplace's; this unit
// wires it to the widgets, with the options, replace mode's pop-ups, the highlight of the match
// and the messages each in its own unit.
class SearchCommands : public QObject
{
    Q_OBJECT
public:
    explicit SearchCommands(const EditorParts &parts);

    // The search button: the search state on and off.
    void toggleSearch();
    // Replace one and replace all.
    void replaceOne();
    void replaceAll();
    // Enter in the search field: the next match from the caret.
    void findNext();

    // Above this many characters, lists are built on the worker; regular expressions always are.
    static constexpr qsizetype workerThreshold = 2 * 1024 * 1024;

    SearchReplace search;
    SearchPopUps *popUps;
    SearchOptionsPopUp *optionsPopUp;
    QLabel *count; // "3 / 120" at the end of the search field
    OccurrenceSearch worker;
    SearchHighlight highlight;
    // Menu row 4: replace mode on and off.
    ReplaceMode replaceMode;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Pending { Nothing, Enter, ReplaceOne, ReplaceAll };
    SearchPattern fieldPattern() const;
    SearchPattern replaceTermPattern() const;
    bool needsWorker(const SharedText &text, const SearchPattern &term) const;
    // Starts the worker when the list is not for this text and term, or cannot give what that
    // replacement becomes at each occurrence; then true.
    bool awaitList(const SharedText &text, const SearchPattern &term, Pending then, const QString &replacement = {});
    void firstFound(quint64 sequence, int begin, int end);
    void listFinished(quint64 sequence, const OccurrenceList &list);
    void updateCount();
    void placeCount();
    void optionsChanged();
    void showOptions();
    void refresh();
    void startWorker(const SharedText &text, const SearchPattern &term, const QString &replacement = {});
    // What replace one and replace all show for the outcomes they share; true when handled.
    bool refused(SearchReplace::Outcome outcome, const SearchPattern &term);
    void searchFieldChanged();
    void replaceTermChanged();

    const EditorParts m_parts;
    SearchMessages *m_messages;
    Pending m_pending = Pending::Nothing;
    SearchPattern m_searched; // the term of the worker's search
    SharedText m_searchedText; // its text, the version the worker reads
    QString m_searchedReplacement; // the replacement it writes at each match, if any
    int m_shownEarly = -1;    // a match shown before the list was ready
};
