#include "SearchCommands.h"

#include "components/MyViewNavigator.h"
#include "platform/Metrics.h"
#include "platform/ViewNavigator.h"
#include "views/Main_mobile.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

namespace {
QString tr(const char *text) { return QCoreApplication::translate("SearchCommands", text); }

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

SearchCommands::SearchCommands(Main_mobile &view) : QObject(&view), m_view(view)
{
    EditorDialogs &dialogs = *view.dialogs;
    EditorActionBar &bar = *view.bar;
    PopUp *rech = dialogs.dialog("myAlertRech");
    PopUp *repl = dialogs.dialog("myAlertRepl");
    areRech = popUpField(rech, "areRech", tr("Search term"), tr("Search for"));
    areRepl = popUpField(repl, "areRepl", tr("Replacement"), tr("Replace with"));
    rech->setOwnButton(bar.btRech2);
    repl->setOwnButton(bar.btRepl);

    bar.txtRech->setPlaceholderText(view.strings.accSearch);
    bar.txtRech->installEventFilter(this);
    connect(bar.txtRech, &QLineEdit::textChanged, this, &SearchCommands::ftxtRechChange);
    connect(bar.btRech, &QToolButton::clicked, this, &SearchCommands::frech);
    connect(bar.btRech2, &QToolButton::clicked, this, &SearchCommands::frech2);
    connect(bar.btRepl, &QToolButton::clicked, this, &SearchCommands::freplac);
    connect(bar.btReplSucc, &QToolButton::clicked, this, &SearchCommands::freplSucc);
    connect(bar.btReplTou, &QToolButton::clicked, this, &SearchCommands::freplTou);
    connect(qApp, &QApplication::focusChanged, this, &SearchCommands::focInHandler);
    connect(rech, &PopUp::opened, this, &SearchCommands::myAlertRechOpen);
    connect(areRech, &TextArea::userChanged, this, [this] {
        search.replaceTermChanged();
        vrech = areRech->text();
    });
    connect(areRepl, &TextArea::userChanged, this, [this] { vrepl = areRepl->text(); });
    connect(dialogs.dialog("alertRech"), &PopUp::closed, this, &SearchCommands::alertRechClose);
    connect(&view, &View::resized, this, &SearchCommands::placePopUps);

    TextArea *are = view.are;
    connect(are, &TextArea::userChanged, this, [this] { search.textEdited(); });
    connect(are, &TextArea::focusLost, this, [this] { search.focusLost(); });
    connect(are, &TextArea::pressEnded, this, [this] { search.pressEnded(); });
}

void SearchCommands::frech()
{
    const bool entering = m_view.currentState() == QLatin1String("initialState");
    m_view.setCurrentState(entering ? "explorState" : "initialState");
    // The user asked to search: the field is ready for typing.
    if (entering) m_view.bar->txtRech->setFocus();
}

void SearchCommands::ftxtRechChange()
{
    search.ftxtRechChange(m_view.are->text(), m_view.bar->txtRech->text());
    m_view.XMLCodeH(); // without a highlight
}

bool SearchCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view.bar->txtRech && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_view.bar->txtRech->text().isEmpty()) {
            enterHandler();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void SearchCommands::enterHandler()
{
    TextArea *are = m_view.are;
    const SearchReplace::Step step =
        search.enterHandler(are->text(), m_view.bar->txtRech->text(), are->selectionAnchorPosition());
    if (step.outcome == SearchReplace::Outcome::NoResult) {
        if (m_view.tfBool()) m_view.XMLCodeH();
        message(m_view.strings.langNoResult, true);
        return;
    }
    if (step.outcome != SearchReplace::Outcome::Match) return;
    // The repaint that follows ends with the match; until then it is painted at once.
    m_view.XMLCodeH();
    m_view.rechDeb = step.begin;
    m_view.rechFin = step.end;
    m_view.enterHandlerRet();
    are->scrollToRange(step.begin, step.end);
}

void SearchCommands::frepl()
{
    if (m_view.tfBool()) m_view.XMLCodeH(); // the highlight goes
    const bool entering = m_view.currentState() != QLatin1String("replState");
    m_view.setCurrentState(entering ? "replState" : "initialState");
    m_view.dpcol.setReplaceLabel(entering ? m_view.strings.langReplEx : m_view.strings.langRepl);
    m_view.refreshMenuList();
    if (!entering) {
        m_view.dialogs->dialog("myAlertRech")->close();
        m_view.dialogs->dialog("myAlertRepl")->close();
    }
}

void SearchCommands::toggle(PopUp *popUp)
{
    if (popUp->isOpen()) {
        popUp->close();
        return;
    }
    m_view.dialogs->open(popUp->objectName());
    placePopUps(); // after the opening, which fits a pop-up to its contents
}

void SearchCommands::frech2() { toggle(m_view.dialogs->dialog("myAlertRech")); }

void SearchCommands::freplac() { toggle(m_view.dialogs->dialog("myAlertRepl")); }

void SearchCommands::placePopUps()
{
    // Under the action bar, as wide as the dialogs' texts may be and no taller than the room
    // above the banner. Opening one closes the other, so both take the same place.
    const ViewNavigator *navigator = m_view.navigator();
    if (!navigator) return;
    const int top = navigator->actionBar()->height() + m_view.tabBarHeight;
    const int room = navigator->height() - navigator->actionBar()->height() - int(m_view.metrics.adHeight);
    const int width = std::min(int(m_view.metrics.vpopLab), navigator->width() - 2 * dp(8));
    const int height = std::max(dp(96), std::min(dp(m_view.metrics.rechH), room - dp(8)));
    for (const char *name : {"myAlertRech", "myAlertRepl"}) {
        PopUp *popUp = m_view.dialogs->dialog(name);
        popUp->setFixedSize(width, height);
        popUp->move((navigator->width() - width) / 2, top + dp(4));
    }
}

void SearchCommands::focInHandler(QWidget *old, QWidget *now)
{
    if (now != m_view.bar->btRech2) return;
    TextArea *are = m_view.are;
    focInAre = old && (old == are || are->isAncestorOf(old)) && are->selectionAnchorPosition() != are->selectionActivePosition();
}

void SearchCommands::myAlertRechOpen()
{
    if (!focInAre) return;
    const QString selected = m_view.are->selectedText();
    areRech->setText(selected);
    areRech->selectRange(0, int(selected.size()));
    vrech = selected;
    search.replaceTermChanged();
}

void SearchCommands::freplSucc()
{
    TextArea *are = m_view.are;
    const SearchReplace::Step step = search.freplSucc(are->text(), vrech, vrepl, are->selectionAnchorPosition(),
                                                      are->selectionActivePosition());
    switch (step.outcome) {
    case SearchReplace::Outcome::EmptyTerm:
        alertRechBool = true;
        message(m_view.strings.langNoRech, false);
        return;
    case SearchReplace::Outcome::NoResult:
        message(m_view.strings.langNoResult, false);
        return;
    case SearchReplace::Outcome::Select:
        are->setFocus();
        are->selectRange(step.begin, step.end);
        return;
    case SearchReplace::Outcome::Replaced:
        break;
    default:
        return;
    }
    are->setFocus();
    // By code, as a whole new text would be, but without laying the whole document out again.
    are->replaceRange(step.begin, step.begin + int(vrech.size()), vrepl);
    are->selectRange(step.begin, step.end);
    m_view.XMLCodeH();
    // The history takes the new text when the area loses the focus, but the tab holds a text
    // that no file has from now on: closing it must ask.
    if (MyViewNavigator *tab = m_view.record(); tab && tab->save) {
        tab->save = false;
        tab->pos = m_view.history.undoPos();
    }
    m_view.host().initial = true;
    if (step.allReplaced) message(m_view.strings.langNoReplTou, true);
}

void SearchCommands::freplTou()
{
    TextArea *are = m_view.are;
    const SearchReplace::Step step = search.freplTou(are->text(), vrech, vrepl, m_view.history, m_view.savedMark());
    if (step.outcome == SearchReplace::Outcome::EmptyTerm) {
        alertRechBool = true;
        message(m_view.strings.langNoRech, false);
        return;
    }
    if (step.outcome == SearchReplace::Outcome::NoResult) {
        message(m_view.strings.langNoResult, false);
        return;
    }
    are->setText(step.text);
    m_view.XMLCodeH();
    // The history holds the new text already: the focus loss adds nothing.
    dropFocus();
    m_view.applyUndoResult(step.undo);
    message(m_view.strings.langNoReplTou, false);
}

void SearchCommands::message(const QString &text, bool takeFocus)
{
    if (takeFocus) dropFocus();
    m_view.showMessage(text);
}

void SearchCommands::alertRechClose()
{
    if (!alertRechBool) return;
    alertRechBool = false;
    // The user can type the missing search term at once.
    m_view.dialogs->open("myAlertRech");
    placePopUps();
}
