#pragma once
#include "views/EditorDialogs.h"
#include "views/EditorParts.h"
#include "views/search/OccurrenceSearch.h"
#include "views/search/SearchReplace.h"

#include <QObject>
#include <QString>

class PopUp;
class QLabel;
class SearchOptionBoxes;
class TextArea;

// Search and replace of one editor view: the search field of the action bar, replace mode with
// its two pop-ups and its two replace buttons, the yellow highlight of the current match, and
// the messages they show. The logic is SearchReplace's; this unit wires it to the widgets.
class SearchCommands : public QObject
{
    Q_OBJECT
public:
    explicit SearchCommands(const EditorParts &parts);

    // The search button: the search state on and off.
    void toggleSearch();
    // Menu row 4: replace mode on and off.
    void toggleReplaceMode();
    // The search-term and replacement buttons: their pop-ups open and close.
    void toggleTermPopUp();
    void toggleReplacementPopUp();
    // Replace one and replace all.
    void replaceOne();
    void replaceAll();
    // Enter in the search field: the next match from the caret.
    void findNext();
    // The options button beside the search field: the options pop-up opens and closes.
    void toggleOptions();
    void setOptions(SearchOptions options);

    // Above this many characters, lists are built on the worker; regular expressions always are.
    static constexpr qsizetype workerThreshold = 2 * 1024 * 1024;

    SearchReplace search;
    TextArea *termField;
    TextArea *replacementField;
    QString replaceTerm;
    QString replacementText;
    SearchOptions options;
    SearchOptionBoxes *optionBoxes;     // in the options pop-up of the search field
    SearchOptionBoxes *termOptionBoxes; // in replace mode's search-term pop-up
    QLabel *count;                      // "3 / 120" at the end of the search field
    OccurrenceSearch worker;
    bool textAreaHadSelection = false; // the text area held a selection when the search-term button took the focus
    bool reopenTermPopUp = false;      // answering the message box reopens the search-term pop-up

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Pending { Nothing, Enter, ReplaceOne, ReplaceAll };
    SearchPattern fieldPattern() const;
    SearchPattern replaceTermPattern() const { return SearchPattern(replaceTerm, options); }
    bool needsWorker(const SharedText &text, const SearchPattern &term) const;
    // Starts the worker when the list is not for this text and term, or cannot give what that
    // replacement becomes at each occurrence; then true.
    bool awaitList(const SharedText &text, const SearchPattern &term, Pending then, const QString &replacement = {});
    void firstFound(quint64 sequence, int begin, int end);
    void listFinished(quint64 sequence, const OccurrenceList &list);
    void highlight(int begin, int end);
    void updateCount();
    void placeCount();
    void showOptions();
    void refresh();
    void startWorker(const SharedText &text, const SearchPattern &term, const QString &replacement = {});
    // What replace one and replace all show for the outcomes they share; true when handled.
    bool refused(SearchReplace::Outcome outcome, const SearchPattern &term);
    void searchFieldChanged();
    void termPopUpOpened();
    void focusMoved(QWidget *old, QWidget *now);
    void closeMessage();
    void toggle(Dialog dialog);
    void placePopUps();
    void message(const QString &text, bool takeFocus);

    const EditorParts m_parts;
    Pending m_pending = Pending::Nothing;
    SearchPattern m_searched; // the term of the worker's search
    SharedText m_searchedText; // its text, the version the worker reads
    QString m_searchedReplacement; // the replacement it writes at each match, if any
    int m_shownEarly = -1;    // a match shown before the list was ready
};
