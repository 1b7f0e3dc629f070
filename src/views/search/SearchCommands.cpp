/*
 * Turns typing, Enter and button clicks into calls on SearchReplace, and shows the outcome in the
 * count, the highlight, the selection and the messages. Plain terms in texts up to workerThreshold
 * are searched at once; the other searches go to the worker. An action whose list is not there yet
 * records itself in m_pending through awaitList and returns; listFinished hands the list to search
 * and calls that action again. m_searched, m_searchedText and m_searchedReplacement describe the
 * worker's search, so startWorker sets them together, just before it starts.
 */
#include "SearchCommands.h"

#include "components/MyViewNavigator.h"
#include "components/textedit/TextArea.h"
#include "platform/Metrics.h"
#include "platform/ViewNavigator.h"
#include "views/EditorActionBar.h"
#include "views/EditorHistory.h"
#include "views/EditorHost.h"
#include "views/search/SearchMessages.h"
#include "views/search/SearchOptionsPopUp.h"
#include "views/search/SearchPopUps.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

// Members are built in the order the header declares them: replaceMode binds to highlight and
// *popUps, so both must stay declared before it.
SearchCommands::SearchCommands(const EditorParts &parts)
    : QObject(&parts.view), popUps(new SearchPopUps(parts, this)), optionsPopUp(new SearchOptionsPopUp(parts, this)),
      count(new QLabel(parts.actionBar.searchField)), highlight(parts), replaceMode(parts, highlight, *popUps), m_parts(parts),
      m_messages(new SearchMessages(parts, this))
{
    connect(optionsPopUp, &SearchOptionsPopUp::changed, this, &SearchCommands::optionsChanged);
    connect(optionsPopUp, &SearchOptionsPopUp::loaded, this, &SearchCommands::showOptions);

    count->setObjectName("searchCount");
    count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    count->setStyleSheet("color: #757575;");
    // The label lies over the field, so a click on the count has to go through to the field.
    count->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&worker, &OccurrenceSearch::firstFound, this, &SearchCommands::firstFound);
    connect(&worker, &OccurrenceSearch::finished, this, &SearchCommands::listFinished);

    EditorActionBar &bar = parts.actionBar;
    bar.searchField->setPlaceholderText(parts.strings.accSearch);
    bar.searchField->installEventFilter(this);
    connect(bar.searchField, &QLineEdit::textChanged, this, &SearchCommands::searchFieldChanged);
    connect(bar.searchButton, &QToolButton::clicked, this, &SearchCommands::toggleSearch);
    connect(bar.replaceOneButton, &QToolButton::clicked, this, &SearchCommands::replaceOne);
    connect(bar.replaceAllButton, &QToolButton::clicked, this, &SearchCommands::replaceAll);
    connect(popUps, &SearchPopUps::termEdited, this, [this] {
        replaceTermChanged();
        showOptions();
    });
    connect(popUps, &SearchPopUps::termTaken, this, &SearchCommands::replaceTermChanged);
    connect(m_messages, &SearchMessages::termAsked, popUps, &SearchPopUps::openTermPopUp);

    TextArea *textArea = &m_parts.textArea;
    connect(textArea, &TextArea::userChanged, this, [this] {
        // search hears of the edit before refresh asks whether its list still fits the text.
        search.textEdited();
        // The count follows the text; a search of the text before the edit is dropped.
        if (m_parts.actionBar.state() == QLatin1String("explorState")) refresh();
        else worker.cancel();
    });
    connect(textArea, &TextArea::focusLost, this, [this] { search.focusLost(); });
    connect(textArea, &TextArea::pressEnded, this, [this] { search.pressEnded(); });
}

void SearchCommands::toggleSearch()
{
    // Only initialState enters the search state; from replState, too, the button leads back to
    // initialState.
    const bool entering = m_parts.actionBar.state() == QLatin1String("initialState");
    m_parts.actionBar.setState(entering ? "explorState" : "initialState");
    // The user asked to search: the field is ready for typing.
    if (entering) m_parts.actionBar.searchField->setFocus();
    // The count is of the text as it is now, which replace mode may have changed.
    if (entering && !search.list().isFor(m_parts.textArea.text(), fieldPattern())) refresh();
    else updateCount();
}

void SearchCommands::searchFieldChanged()
{
    refresh();
    showOptions();
    // The highlight may still mark a match of the previous term.
    highlight.recolour();
}

void SearchCommands::replaceTermChanged() { search.replaceTermChanged(); }

void SearchCommands::refresh()
{
    const SearchPattern term = fieldPattern();
    const SharedText &text = m_parts.textArea.text();
    if (m_pending == Pending::Enter) m_pending = Pending::Nothing; // an Enter of the old term is void
    if (term.isEmpty() || !term.isValid() || !needsWorker(text, term)) {
        // After the line above, m_pending is either Nothing or a replace. A waiting replace still
        // needs the worker's list, so its search goes on; otherwise the list would serve nobody.
        if (m_pending == Pending::Nothing) worker.cancel();
        search.searchFieldChanged(text, term);
    } else if (!search.list().isFor(text, term)) {
        // This may take the worker from a waiting replace. Its m_pending stays, so once this list
        // is in, listFinished calls the replace again and awaitList starts the search it needs.
        startWorker(text, term);
    } else {
        search.searchFieldChanged(text, term);
    }
    updateCount();
}

SearchPattern SearchCommands::fieldPattern() const
{
    return SearchPattern(m_parts.actionBar.searchField->text(), optionsPopUp->options());
}

// Shares the options with the search field, so a change of them alters both patterns;
// optionsChanged therefore follows up both.
SearchPattern SearchCommands::replaceTermPattern() const
{
    return SearchPattern(popUps->replaceTerm, optionsPopUp->options());
}

bool SearchCommands::needsWorker(const SharedText &text, const SearchPattern &term) const
{
    // A plain term in a text of exactly 2 * 1024 * 1024 = 2097152 characters is still searched
    // here; one character more sends it to the worker.
    return term.isRegularExpression() || text.size() > workerThreshold;
}

void SearchCommands::startWorker(const SharedText &text, const SearchPattern &term, const QString &replacement)
{
    // On a retry from listFinished, term and replacement refer to m_searched and
    // m_searchedReplacement themselves, so neither member may be cleared before it is read here.
    m_searched = term;
    m_searchedText = text;
    // A replacement that does not read the text is passed as empty, and awaitList leaves it out of
    // its comparison: changing it does not restart a running search.
    m_searchedReplacement = term.replacementReadsText(replacement) ? replacement : QString();
    // Forgets an early match of the previous search, which listReady would otherwise get as one of
    // this search.
    m_shownEarly = -1;
    worker.start(text, term, m_parts.textArea.selectionAnchorPosition(), m_searchedReplacement);
}

// False lets the caller go on: the search is cheap enough to do on the spot, or the list is
// already there. True tells it to return, since listFinished will call it again. When the worker
// is already busy with the same search, only the pending action is replaced, so a second Enter
// does not start the search afresh.
bool SearchCommands::awaitList(const SharedText &text, const SearchPattern &term, Pending then,
                               const QString &replacement)
{
    if (!needsWorker(text, term) || (search.list().isFor(text, term) && search.list().replacesWith(replacement)))
        return false;
    m_pending = then;
    const bool writes = term.replacementReadsText(replacement);
    const bool running = worker.isRunning() && m_searched == term && m_searchedText.isSharedWith(text)
                         && (!writes || m_searchedReplacement == replacement);
    if (!running) startWorker(text, term, replacement);
    updateCount();
    return true;
}

// A search without a match (begin = -1) leaves the Enter pending, since only the finished list
// tells whether to show NoResult or Stopped.
void SearchCommands::firstFound(quint64, int begin, int end)
{
    // Enter steps as soon as it knows where to, if the text is still the one searched.
    if (m_pending != Pending::Enter || begin < 0 || !m_searchedText.isSharedWith(m_parts.textArea.text())) return;
    // Clearing it keeps listFinished from stepping a second time for the same Enter; m_shownEarly
    // later tells listReady which match is already shown.
    m_pending = Pending::Nothing;
    m_shownEarly = begin;
    highlight.show(begin, end);
}

void SearchCommands::listFinished(quint64, const OccurrenceList &list)
{
    // Taken out first, because the calls below may set m_pending anew through awaitList.
    const Pending pending = std::exchange(m_pending, Pending::Nothing);
    m_searchedText = {};
    if (!list.isFor(m_parts.textArea.text(), m_searched)) {
        // The text changed by code meanwhile (an undo, a reload): search it again.
        if (pending != Pending::Nothing) awaitList(m_parts.textArea.text(), m_searched, pending, m_searchedReplacement);
        else if (m_parts.actionBar.state() == QLatin1String("explorState")) refresh();
        return;
    }
    // The list may belong to the replace term, which can differ from the search field's; only the
    // field's list takes the match shown early.
    if (m_searched == fieldPattern()) search.listReady(list, std::exchange(m_shownEarly, -1));
    else search.adopt(list);
    updateCount();
    // Replace one and replace all say themselves why they change nothing.
    if (!list.isComplete() && (pending == Pending::Nothing || pending == Pending::Enter)) {
        m_messages->show(SearchMessage::Stopped, true);
        return;
    }
    // The action starts from the top with the terms as they are now; if its term or replacement
    // has changed meanwhile, awaitList sends it back to the worker.
    switch (pending) {
    case Pending::Enter: findNext(); break;
    case Pending::ReplaceOne: replaceOne(); break;
    case Pending::ReplaceAll: replaceAll(); break;
    case Pending::Nothing: break;
    }
}

void SearchCommands::updateCount()
{
    // The running search is asked about before the list, so the dots also show while the worker
    // searches for the replace term. With currentIndex() at 2 and 120 matches the count reads "3 /
    // 120", or "3 / 120+" after a search that stopped part-way. A list that fits neither the text
    // nor the term leaves it empty.
    const SearchPattern term = fieldPattern();
    QString shown;
    if (term.isEmpty()) shown.clear();
    else if (!term.isValid()) shown = QStringLiteral("—");
    else if (worker.isRunning()) shown = QStringLiteral("…");
    else if (const OccurrenceList &list = search.list(); list.isFor(m_parts.textArea.text(), term))
        // A search that stopped found at least that many.
        shown = QStringLiteral("%1 / %2%3").arg(search.currentIndex() + 1).arg(list.count()).arg(list.isComplete() ? "" : "+");
    count->setText(shown);
    count->setAccessibleName(shown);
    placeCount();
}

void SearchCommands::placeCount()
{
    TextInput *field = m_parts.actionBar.searchField;
    // The term ends before the count, which keeps its own gap from the field's end.
    const int width = count->text().isEmpty() ? 0 : count->fontMetrics().horizontalAdvance(count->text()) + dp(8);
    // Example: a count 40 wide, with dp(8) = 8 and dp(4) = 4, gives width 48 and end 4. In a field
    // 300 wide the term stops at 300 - 52 = 248, and the right-aligned count fills 256 to 296. An
    // empty count gives the whole width back to the term.
    const int end = count->text().isEmpty() ? 0 : dp(4);
    field->setTextMargins(0, 0, width + end, 0);
    count->setGeometry(field->width() - width - end, 0, width, field->height());
}

void SearchCommands::optionsChanged()
{
    search.replaceTermChanged();
    showOptions();
    // In other states nothing is searched now; toggleSearch asks on entering whether the list
    // still fits the pattern.
    if (m_parts.actionBar.state() == QLatin1String("explorState")) searchFieldChanged();
}

void SearchCommands::showOptions()
{
    // Here replaceMode is the pattern of the replace term and hides the member of that name. An
    // empty text passed to show stands for a valid pattern.
    const SearchPattern field = fieldPattern(), replaceMode = replaceTermPattern();
    optionsPopUp->show(field.isValid() ? QString() : SearchMessages::invalidText(field),
                       replaceMode.isValid() ? QString() : SearchMessages::invalidText(replaceMode));
    popUps->placeAgainIfOpen();
}

bool SearchCommands::eventFilter(QObject *watched, QEvent *event)
{
    // The event first: while the view is taken down, the bar may have gone before its field.
    if (event->type() == QEvent::KeyPress && watched == m_parts.actionBar.searchField) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_parts.actionBar.searchField->text().isEmpty()) {
            findNext();
            // The key ends here and does not reach the field; in an empty field, Enter goes on to
            // it as usual.
            return true;
        }
    }
    // No layout manages the count, so each new size of the field has to place it again.
    if (event->type() == QEvent::Resize && watched == m_parts.actionBar.searchField) placeCount();
    return QObject::eventFilter(watched, event);
}

void SearchCommands::findNext()
{
    TextArea *textArea = &m_parts.textArea;
    const SearchPattern term = fieldPattern();
    if (term.isEmpty()) return;
    if (!term.isValid()) {
        m_messages->showInvalid(term, true);
        return;
    }
    // Nothing moves yet when the list must be built: firstFound shows the match as soon as it is
    // known, or listFinished calls this method again.
    if (awaitList(textArea->text(), term, Pending::Enter)) return;
    const SearchReplace::Step step = search.findNext(textArea->text(), term, textArea->selectionAnchorPosition());
    updateCount();
    if (step.outcome == SearchReplace::Outcome::NoResult) {
        highlight.drop();
        // Nothing found before the search stopped is no proof that there is nothing.
        m_messages->show(search.list().isComplete() ? SearchMessage::NoResult : SearchMessage::Stopped, true);
        return;
    }
    if (step.outcome == SearchReplace::Outcome::Match) highlight.show(step.begin, step.end);
}

// These messages leave the focus where it is, unlike those of findNext. Outcomes not listed return
// false and are the caller's to handle.
bool SearchCommands::refused(SearchReplace::Outcome outcome, const SearchPattern &term)
{
    switch (outcome) {
    case SearchReplace::Outcome::Invalid: m_messages->showInvalid(term, false); return true;
    case SearchReplace::Outcome::EmptyTerm: m_messages->show(SearchMessage::NoTerm, false); return true;
    case SearchReplace::Outcome::NoResult: m_messages->show(SearchMessage::NoResult, false); return true;
    case SearchReplace::Outcome::Stopped: m_messages->show(SearchMessage::StoppedBeforeEnd, false); return true;
    default: return false;
    }
}

void SearchCommands::replaceOne()
{
    TextArea *textArea = &m_parts.textArea;
    const SearchPattern term = replaceTermPattern();
    const QString &replacement = popUps->replacementText;
    // An empty or invalid term skips the worker and goes straight to search, whose outcome refused
    // turns into a message.
    if (term.isValid() && !term.isEmpty() && awaitList(textArea->text(), term, Pending::ReplaceOne, replacement)) return;
    const SearchReplace::Step step = search.replaceOne(textArea->text(), term, replacement, textArea->selectionAnchorPosition(),
                                                      textArea->selectionActivePosition());
    if (refused(step.outcome, term)) return;
    switch (step.outcome) {
    // The text is unchanged so far: the match is only selected, and the next call passes that
    // selection to search.
    case SearchReplace::Outcome::Select:
        textArea->setFocus();
        textArea->selectRange(step.begin, step.end);
        return;
    case SearchReplace::Outcome::Finished:
        m_messages->show(SearchMessage::AllReplaced, true);
        return;
    case SearchReplace::Outcome::Replaced:
        break;
    default:
        return;
    }
    textArea->setFocus();
    // By code, as a whole new text would be, but without laying the whole document out again.
    textArea->replaceRange(step.begin, step.replacedEnd, step.replacement);
    // Has to follow replaceRange: begin and end are selected in the new text, while replacedEnd is
    // a position in the old one.
    textArea->selectRange(step.begin, step.end);
    highlight.recolour();
    // The history takes the new text when the area loses the focus, but the tab holds a text
    // that no file has from now on: closing it must ask.
    if (MyViewNavigator *tab = qobject_cast<MyViewNavigator *>(m_parts.view.navigator()); tab && tab->record().mark.isSaved)
        tab->setMark({false, m_parts.history.steps().position()});
    m_parts.host.tabsState().markTouched();
    // Comes after setFocus, as this message takes the focus away from the text area again.
    if (step.allReplaced) m_messages->show(SearchMessage::AllReplaced, true);
}

void SearchCommands::replaceAll()
{
    TextArea *textArea = &m_parts.textArea;
    const SearchPattern term = replaceTermPattern();
    const QString &replacement = popUps->replacementText;
    if (term.isValid() && !term.isEmpty() && awaitList(textArea->text(), term, Pending::ReplaceAll, replacement)) return;
    // Unlike replaceOne, this yields the whole new text in step.text, and in step.undo what the
    // history applies below.
    const SearchReplace::Step step = search.replaceAll(textArea->text(), term, replacement, m_parts.history.steps(), m_parts.history.savedMark());
    // Unless the outcome is Replaced, the text area keeps its text and the focus stays.
    if (refused(step.outcome, term) || step.outcome != SearchReplace::Outcome::Replaced) return;
    textArea->setText(step.text);
    highlight.recolour();
    // The history holds the new text already: the focus loss adds nothing.
    if (QWidget *focused = QApplication::focusWidget()) focused->clearFocus();
    m_parts.history.apply(step.undo);
    // The focus is cleared above already, so the message need not do it.
    m_messages->show(SearchMessage::AllReplaced, false);
}
