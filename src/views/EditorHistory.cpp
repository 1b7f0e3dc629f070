/*
 * Connects the text area, the undo and redo buttons and the step history. Signals from the text
 * area and the buttons become operations on the history, and apply carries out the result each of
 * them returns, ending with changed. Restoring a snapshot takes a path of its own, which loads the
 * steps and sets the buttons but leaves the text to the caller.
 */
#include "EditorHistory.h"

#include "components/MyViewNavigator.h"
#include "components/textedit/TextArea.h"
#include "views/EditorActionBar.h"
#include "views/EditorColouring.h"
#include "views/EditorHost.h"

EditorHistory::EditorHistory(View &view, TextArea &textArea, EditorActionBar &bar, EditorColouring &colouring,
                             EditorHost &host)
    : QObject(&view), m_view(view), m_textArea(textArea), m_bar(bar), m_colouring(colouring), m_host(host)
{
    // Texts set by code come with a history step or a command, which tells its change here; a
    // user's change is told once its step is recorded (apply).
    connect(&textArea, &PieceTextEdit::caretMoved, this, &EditorHistory::changed);
    connect(&textArea, &TextArea::pressEnded, this, [this] { m_steps.pressEnded(textAreaState()); });
    // Hands over the state while the old text still stands; the step itself is recorded
    // afterwards, on userChanged.
    connect(&textArea, &PieceTextEdit::aboutToEdit, this, [this] { m_steps.userAboutToChange(textAreaState()); });
    connect(&textArea, &TextArea::userChanged, this, [this] {
        UndoResult result = m_steps.recordChange(savedMark());
        result.colour = false; // the colouring follows the text area's changes itself
        apply(result);
    });
    connect(&textArea, &TextArea::focusLost, this, &EditorHistory::recordTyping);
    connect(bar.undoButton, &QToolButton::clicked, this, [this] { apply(m_steps.undo(savedMark())); });
    connect(bar.redoButton, &QToolButton::clicked, this, [this] { apply(m_steps.redo(savedMark())); });
}

MyViewNavigator *EditorHistory::documentTab() const { return qobject_cast<MyViewNavigator *>(m_view.navigator()); }

UndoEntry EditorHistory::textAreaState() const
{
    return {m_textArea.text(), m_textArea.selectionAnchorPosition(), m_textArea.selectionActivePosition()};
}

SavedMark EditorHistory::savedMark() const
{
    // A view in no tab has no record, so a default mark is used.
    const MyViewNavigator *tab = documentTab();
    return tab ? tab->record().mark : SavedMark{};
}

void EditorHistory::recordTyping() { apply(m_steps.recordFocusLoss(textAreaState())); }

void EditorHistory::readSnapshot(const QVariantMap &snapshot)
{
    m_steps.readSnapshot(snapshot);
    m_bar.undoButton->setEnabled(m_steps.canUndo());
    m_bar.redoButton->setEnabled(m_steps.canRedo());
}

void EditorHistory::apply(const UndoResult &result)
{
    // The text goes in before the selection, because anchor and caret are positions in the
    // restored text. Without a text to show, the text area keeps its content, focus and selection.
    if (result.show) {
        m_textArea.setText(result.show->text);
        m_textArea.setFocus();
        m_textArea.selectRange(result.show->anchor, result.show->caret);
    }
    if (result.colour) m_colouring.request();
    m_bar.undoButton->setEnabled(result.canUndo);
    m_bar.redoButton->setEnabled(result.canRedo);
    if (result.markTouched) m_host.tabsState().markTouched();
    if (result.mark) {
        if (MyViewNavigator *tab = documentTab()) tab->setMark(*result.mark);
    }
    emit changed();
}
