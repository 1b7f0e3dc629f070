#include "SearchCommands.h"

#include "components/MyViewNavigator.h"
#include "platform/Metrics.h"
#include "platform/ViewNavigator.h"
#include "platform/SettingsStore.h"
#include "views/DialogPlacer.h"
#include "views/EditorActionBar.h"
#include "views/EditorColouring.h"
#include "views/EditorDialogs.h"
#include "views/EditorHistory.h"
#include "views/EditorHost.h"
#include "views/EditorMenu.h"
#include "views/EditorMessages.h"
#include "views/EditorMetrics.h"
#include "views/EditorStrings.h"
#include "components/textedit/TextArea.h"
#include "views/search/SearchOptionBoxes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

namespace {
QString optionsTr(const char *text) { return QCoreApplication::translate("SearchOptions", text); }

QString invalidMessage(const SearchPattern &term)
{
    return optionsTr("Invalid regular expression: %1").arg(term.error());
}

QString stoppedMessage() { return optionsTr("The regular expression takes too long: search stopped"); }

void dropFocus()
{
    if (QWidget *focused = QApplication::focusWidget()) focused->clearFocus();
}

TextArea *popUpField(PopUp *popUp, const char *objectName, const QString &name, const QString &prompt)
{
    // The prompt stays in view above the field, which keeps its text once the term is in.
    auto *label = new QLabel(prompt, popUp);
    label->setObjectName("dialogText");
    auto *field = new TextArea(popUp);
    field->setObjectName(objectName);
    field->setAccessibleName(name);
    field->setMinimumHeight(dp(36));
    label->setBuddy(field);
    popUp->contentLayout()->setContentsMargins(dp(12), dp(8), dp(12), dp(12));
    popUp->contentLayout()->setSpacing(dp(6));
    popUp->contentLayout()->addWidget(label);
    popUp->contentLayout()->addWidget(field);
    popUp->setAccessibleName(prompt); // named by its heading
    return field;
}
}

SearchCommands::SearchCommands(const EditorParts &parts) : QObject(&parts.view), m_parts(parts)
{
    EditorDialogs &dialogs = parts.dialogs;
    EditorActionBar &bar = parts.actionBar;
    PopUp *termPopUp = dialogs.dialog(Dialog::Search);
    PopUp *replacementPopUp = dialogs.dialog(Dialog::Replace);
    termField = popUpField(termPopUp, "areRech", tr("Search term"), tr("Search for"));
    replacementField = popUpField(replacementPopUp, "areRepl", tr("Replacement"), tr("Replace with"));
    termPopUp->setOwnButton(bar.termButton);
    replacementPopUp->setOwnButton(bar.replacementButton);
    termOptionBoxes = new SearchOptionBoxes(termPopUp);
    termPopUp->contentLayout()->addWidget(termOptionBoxes);
    PopUp *optionsPopUp = dialogs.dialog(Dialog::SearchOptions);
    optionBoxes = new SearchOptionBoxes(optionsPopUp);
    optionsPopUp->contentLayout()->setContentsMargins(dp(12), dp(8), dp(12), dp(8));
    optionsPopUp->contentLayout()->addWidget(optionBoxes);
    optionsPopUp->setOwnButton(bar.optionsButton);
    optionsPopUp->setAccessibleName(optionsTr("Search options"));
    for (SearchOptionBoxes *boxes : {optionBoxes, termOptionBoxes})
        connect(boxes, &SearchOptionBoxes::changed, this, &SearchCommands::setOptions);
    // The choices are the store's once the view has its host.
    connect(&parts.view, &View::initialized, this, [this] {
        options = SearchOptionBoxes::stored(m_parts.host.settings());
        showOptions();
    });

    count = new QLabel(bar.searchField);
    count->setObjectName("searchCount");
    count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    count->setStyleSheet("color: #757575;");
    count->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&worker, &OccurrenceSearch::firstFound, this, &SearchCommands::firstFound);
    connect(&worker, &OccurrenceSearch::finished, this, &SearchCommands::listFinished);

    bar.searchField->setPlaceholderText(m_parts.strings.accSearch);
    bar.searchField->installEventFilter(this);
    connect(bar.searchField, &QLineEdit::textChanged, this, &SearchCommands::searchFieldChanged);
    connect(bar.searchButton, &QToolButton::clicked, this, &SearchCommands::toggleSearch);
    connect(bar.optionsButton, &QToolButton::clicked, this, &SearchCommands::toggleOptions);
    connect(bar.termButton, &QToolButton::clicked, this, &SearchCommands::toggleTermPopUp);
    connect(bar.replacementButton, &QToolButton::clicked, this, &SearchCommands::toggleReplacementPopUp);
    connect(bar.replaceOneButton, &QToolButton::clicked, this, &SearchCommands::replaceOne);
    connect(bar.replaceAllButton, &QToolButton::clicked, this, &SearchCommands::replaceAll);
    connect(qApp, &QApplication::focusChanged, this, &SearchCommands::focusMoved);
    connect(termPopUp, &PopUp::opened, this, &SearchCommands::termPopUpOpened);
    connect(termField, &TextArea::userChanged, this, [this] {
        search.replaceTermChanged();
        replaceTerm = termField->text().toString();
        showOptions();
    });
    connect(replacementField, &TextArea::userChanged, this,
            [this] { replacementText = replacementField->text().toString(); });
    connect(&dialogs, &EditorDialogs::messageAnswered, this, &SearchCommands::closeMessage);
    // Closed without an answer (Back, Menu), the message leaves the term pop-up closed.
    connect(dialogs.dialog(Dialog::Message), &PopUp::closed, this, [this] { reopenTermPopUp = false; });
    connect(&parts.placer, &DialogPlacer::bandChanged, this, &SearchCommands::placePopUps);

    TextArea *are = &m_parts.textArea;
    connect(are, &TextArea::userChanged, this, [this] {
        search.textEdited();
        // The count follows the text; a search of the text before the edit is dropped.
        if (m_parts.actionBar.state() == QLatin1String("explorState")) refresh();
        else worker.cancel();
    });
    connect(are, &TextArea::focusLost, this, [this] { search.focusLost(); });
    connect(are, &TextArea::pressEnded, this, [this] { search.pressEnded(); });
}

void SearchCommands::toggleSearch()
{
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
    m_parts.colouring.request(); // without a highlight
}

void SearchCommands::refresh()
{
    const SearchPattern term = fieldPattern();
    const SharedText &text = m_parts.textArea.text();
    if (m_pending == Pending::Enter) m_pending = Pending::Nothing; // an Enter of the old term is void
    if (term.isEmpty() || !term.isValid() || !needsWorker(text, term)) {
        if (m_pending == Pending::Nothing) worker.cancel();
        search.searchFieldChanged(text, term);
    } else if (!search.list().isFor(text, term)) {
        startWorker(text, term);
    } else {
        search.searchFieldChanged(text, term);
    }
    updateCount();
}

SearchPattern SearchCommands::fieldPattern() const { return SearchPattern(m_parts.actionBar.searchField->text(), options); }

bool SearchCommands::needsWorker(const SharedText &text, const SearchPattern &term) const
{
    return term.isRegularExpression() || text.size() > workerThreshold;
}

void SearchCommands::startWorker(const SharedText &text, const SearchPattern &term, const QString &replacement)
{
    m_searched = term;
    m_searchedText = text;
    m_searchedReplacement = term.replacementReadsText(replacement) ? replacement : QString();
    m_shownEarly = -1;
    worker.start(text, term, m_parts.textArea.selectionAnchorPosition(), m_searchedReplacement);
}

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

void SearchCommands::firstFound(quint64, int begin, int end)
{
    // Enter steps as soon as it knows where to, if the text is still the one searched.
    if (m_pending != Pending::Enter || begin < 0 || !m_searchedText.isSharedWith(m_parts.textArea.text())) return;
    m_pending = Pending::Nothing;
    m_shownEarly = begin;
    highlight(begin, end);
}

void SearchCommands::listFinished(quint64, const OccurrenceList &list)
{
    const Pending pending = std::exchange(m_pending, Pending::Nothing);
    m_searchedText = {};
    if (!list.isFor(m_parts.textArea.text(), m_searched)) {
        // The text changed by code meanwhile (an undo, a reload): search it again.
        if (pending != Pending::Nothing) awaitList(m_parts.textArea.text(), m_searched, pending, m_searchedReplacement);
        else if (m_parts.actionBar.state() == QLatin1String("explorState")) refresh();
        return;
    }
    if (m_searched == fieldPattern()) search.listReady(list, std::exchange(m_shownEarly, -1));
    else search.adopt(list);
    updateCount();
    // Replace one and replace all say themselves why they change nothing.
    if (!list.isComplete() && (pending == Pending::Nothing || pending == Pending::Enter)) {
        message(stoppedMessage(), true);
        return;
    }
    switch (pending) {
    case Pending::Enter: findNext(); break;
    case Pending::ReplaceOne: replaceOne(); break;
    case Pending::ReplaceAll: replaceAll(); break;
    case Pending::Nothing: break;
    }
}

void SearchCommands::updateCount()
{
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
    const int end = count->text().isEmpty() ? 0 : dp(4);
    field->setTextMargins(0, 0, width + end, 0);
    count->setGeometry(field->width() - width - end, 0, width, field->height());
}

void SearchCommands::toggleOptions()
{
    PopUp *popUp = m_parts.dialogs.dialog(Dialog::SearchOptions);
    if (popUp->isOpen()) {
        popUp->close();
        return;
    }
    m_parts.dialogs.open(Dialog::SearchOptions);
    popUp->fitContent();
    // Under the options button, inside the view.
    const ViewNavigator *navigator = m_parts.view.navigator();
    if (!navigator) return;
    const QPoint below = m_parts.actionBar.optionsButton->mapTo(navigator->window(), QPoint(0, m_parts.actionBar.optionsButton->height()));
    const QPoint at = popUp->parentWidget()->mapFrom(navigator->window(), below);
    popUp->move(std::clamp(at.x() + m_parts.actionBar.optionsButton->width() - popUp->width(), dp(4),
                           std::max(dp(4), popUp->parentWidget()->width() - popUp->width() - dp(4))),
                at.y());
}

void SearchCommands::setOptions(SearchOptions chosen)
{
    if (chosen == options) return;
    options = chosen;
    SearchOptionBoxes::store(m_parts.host.settings(), options);
    search.replaceTermChanged();
    showOptions();
    if (m_parts.actionBar.state() == QLatin1String("explorState")) searchFieldChanged();
}

void SearchCommands::showOptions()
{
    const SearchPattern field = fieldPattern(), replaceMode = replaceTermPattern();
    optionBoxes->show(options, field.isValid() ? QString() : invalidMessage(field));
    termOptionBoxes->show(options, replaceMode.isValid() ? QString() : invalidMessage(replaceMode));
    // An error shown or gone changes what the pop-ups hold.
    if (PopUp *popUp = m_parts.dialogs.dialog(Dialog::SearchOptions); popUp->isOpen()) popUp->fitContent();
    if (m_parts.dialogs.dialog(Dialog::Search)->isOpen()) placePopUps();
}

bool SearchCommands::eventFilter(QObject *watched, QEvent *event)
{
    // The event first: while the view is taken down, the bar may have gone before its field.
    if (event->type() == QEvent::KeyPress && watched == m_parts.actionBar.searchField) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_parts.actionBar.searchField->text().isEmpty()) {
            findNext();
            return true;
        }
    }
    if (event->type() == QEvent::Resize && watched == m_parts.actionBar.searchField) placeCount();
    return QObject::eventFilter(watched, event);
}

void SearchCommands::findNext()
{
    TextArea *are = &m_parts.textArea;
    const SearchPattern term = fieldPattern();
    if (term.isEmpty()) return;
    if (!term.isValid()) {
        message(invalidMessage(term), true);
        return;
    }
    if (awaitList(are->text(), term, Pending::Enter)) return;
    const SearchReplace::Step step = search.findNext(are->text(), term, are->selectionAnchorPosition());
    updateCount();
    if (step.outcome == SearchReplace::Outcome::NoResult) {
        if (m_parts.colouring.hasHighlight()) m_parts.colouring.request();
        // Nothing found before the search stopped is no proof that there is nothing.
        message(search.list().isComplete() ? m_parts.strings.noResult : stoppedMessage(), true);
        return;
    }
    if (step.outcome == SearchReplace::Outcome::Match) highlight(step.begin, step.end);
}

void SearchCommands::highlight(int begin, int end)
{
    // The repaint that follows ends with the match; until then it is painted at once.
    m_parts.colouring.highlight(begin, end);
    m_parts.textArea.scrollToRange(begin, end);
}

void SearchCommands::toggleReplaceMode()
{
    if (m_parts.colouring.hasHighlight()) m_parts.colouring.request(); // the highlight goes
    const bool entering = m_parts.actionBar.state() != QLatin1String("replState");
    m_parts.actionBar.setState(entering ? "replState" : "initialState");
    m_parts.menu.setReplaceLabel(entering ? m_parts.strings.exitReplace : m_parts.strings.replace);
    if (!entering) {
        m_parts.dialogs.dialog(Dialog::Search)->close();
        m_parts.dialogs.dialog(Dialog::Replace)->close();
    }
}

void SearchCommands::toggle(Dialog dialog)
{
    if (PopUp *popUp = m_parts.dialogs.dialog(dialog); popUp->isOpen()) {
        popUp->close();
        return;
    }
    m_parts.dialogs.open(dialog);
    placePopUps(); // after the opening, which fits a pop-up to its contents
}

void SearchCommands::toggleTermPopUp() { toggle(Dialog::Search); }

void SearchCommands::toggleReplacementPopUp() { toggle(Dialog::Replace); }

void SearchCommands::placePopUps()
{
    // Under the action bar, as wide as the dialogs' texts may be and no taller than the band
    // above the banner, or above the keyboard typing in the pop-up's field.
    const ViewNavigator *navigator = m_parts.view.navigator();
    if (!navigator) return;
    const int width = std::min(int(m_parts.metrics.dialogWidth), navigator->width() - 2 * dp(8));
    for (Dialog dialog : {Dialog::Search, Dialog::Replace}) {
        PopUp *popUp = m_parts.dialogs.dialog(dialog);
        const DialogBand band = m_parts.placer.band(popUp);
        const int room = band.height - dp(8);
        const int height = std::min(std::max(dp(96), std::min(dp(m_parts.metrics.searchPopUpHeight), room)), std::max(0, room));
        // The search term's pop-up also holds the options.
        const int needed = std::max(popUp->layout()->heightForWidth(width), popUp->layout()->sizeHint().height());
        popUp->setFixedSize(width, std::max(height, std::min(needed, room)));
        popUp->move((navigator->width() - width) / 2, band.top + dp(4));
    }
}

void SearchCommands::focusMoved(QWidget *old, QWidget *now)
{
    if (now != m_parts.actionBar.termButton) return;
    TextArea *are = &m_parts.textArea;
    textAreaHadSelection = old && (old == are || are->isAncestorOf(old)) && are->selectionAnchorPosition() != are->selectionActivePosition();
}

void SearchCommands::termPopUpOpened()
{
    if (!textAreaHadSelection) return;
    const QString selected = m_parts.textArea.selectedText();
    termField->setText(selected);
    termField->selectRange(0, int(selected.size()));
    replaceTerm = selected;
    search.replaceTermChanged();
}

bool SearchCommands::refused(SearchReplace::Outcome outcome, const SearchPattern &term)
{
    switch (outcome) {
    case SearchReplace::Outcome::Invalid: message(invalidMessage(term), false); return true;
    case SearchReplace::Outcome::EmptyTerm:
        reopenTermPopUp = true;
        message(m_parts.strings.searchFieldEmpty, false);
        return true;
    case SearchReplace::Outcome::NoResult: message(m_parts.strings.noResult, false); return true;
    case SearchReplace::Outcome::Stopped:
        message(optionsTr("The search stopped before the end of the text: nothing is replaced"), false);
        return true;
    default: return false;
    }
}

void SearchCommands::replaceOne()
{
    TextArea *are = &m_parts.textArea;
    const SearchPattern term = replaceTermPattern();
    if (term.isValid() && !term.isEmpty() && awaitList(are->text(), term, Pending::ReplaceOne, replacementText)) return;
    const SearchReplace::Step step = search.replaceOne(are->text(), term, replacementText, are->selectionAnchorPosition(),
                                                      are->selectionActivePosition());
    if (refused(step.outcome, term)) return;
    switch (step.outcome) {
    case SearchReplace::Outcome::Select:
        are->setFocus();
        are->selectRange(step.begin, step.end);
        return;
    case SearchReplace::Outcome::Finished:
        message(m_parts.strings.replaceEnd, true);
        return;
    case SearchReplace::Outcome::Replaced:
        break;
    default:
        return;
    }
    are->setFocus();
    // By code, as a whole new text would be, but without laying the whole document out again.
    are->replaceRange(step.begin, step.replacedEnd, step.replacement);
    are->selectRange(step.begin, step.end);
    m_parts.colouring.request();
    // The history takes the new text when the area loses the focus, but the tab holds a text
    // that no file has from now on: closing it must ask.
    if (MyViewNavigator *tab = qobject_cast<MyViewNavigator *>(m_parts.view.navigator()); tab && tab->record().mark.save)
        tab->setMark({false, m_parts.history.steps().undoPos()});
    m_parts.host.tabsState().markTouched();
    if (step.allReplaced) message(m_parts.strings.replaceEnd, true);
}

void SearchCommands::replaceAll()
{
    TextArea *are = &m_parts.textArea;
    const SearchPattern term = replaceTermPattern();
    if (term.isValid() && !term.isEmpty() && awaitList(are->text(), term, Pending::ReplaceAll, replacementText)) return;
    const SearchReplace::Step step = search.replaceAll(are->text(), term, replacementText, m_parts.history.steps(), m_parts.history.savedMark());
    if (refused(step.outcome, term) || step.outcome != SearchReplace::Outcome::Replaced) return;
    are->setText(step.text);
    m_parts.colouring.request();
    // The history holds the new text already: the focus loss adds nothing.
    dropFocus();
    m_parts.history.apply(step.undo);
    message(m_parts.strings.replaceEnd, false);
}

void SearchCommands::message(const QString &text, bool takeFocus)
{
    if (takeFocus) dropFocus();
    m_parts.messages.show(text);
}

void SearchCommands::closeMessage()
{
    const bool reopen = reopenTermPopUp;
    m_parts.dialogs.dialog(Dialog::Message)->close();
    if (!reopen) return;
    // The user can type the missing search term at once.
    m_parts.dialogs.open(Dialog::Search);
    placePopUps();
}
