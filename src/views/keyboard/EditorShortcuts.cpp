#include "EditorShortcuts.h"

#include "components/textedit/TextArea.h"
#include "views/EditorActionBar.h"
#include "views/EditorDialogs.h"
#include "views/EditorHistory.h"
#include "views/MenuRows.h"
#include "views/keyboard/EditorKeyboard.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>

EditorShortcuts::EditorShortcuts(TextArea &textArea, EditorActionBar &bar, EditorDialogs &dialogs,
                                 EditorHistory &history, const EditorKeyboard &keys,
                                 std::function<void(int row)> runMenuRow)
    : m_textArea(textArea), m_bar(bar), m_dialogs(dialogs), m_history(history), m_keys(keys),
      m_runMenuRow(std::move(runMenuRow))
{
}

bool EditorShortcuts::run(KeyboardRules::Command command)
{
    using KeyboardRules::Command;
    // A modal dialog holds every tap on the bar and the menu: it keeps these keys too.
    if (command == Command::None || m_keys.modalDialogShown()) return false;
    const QPointer<QWidget> focused = QApplication::focusWidget();
    const bool inOtherField = focused && focused != &m_textArea
                              && (qobject_cast<QLineEdit *>(focused) || qobject_cast<PieceTextEdit *>(focused));
    // Another field keeps undo and redo for its own text.
    if ((command == Command::Undo || command == Command::Redo) && inOtherField) return false;
    // A tap on a button or the menu is a press outside the completion offers, which closes them.
    m_dialogs.dialog(Dialog::Completions)->close();
    switch (command) {
    case Command::Undo:
    case Command::Redo: {
        // The button takes the focus when pressed, which records the typing since the last
        // entry; the key records it alike and leaves the focus where it is.
        m_history.recordTyping();
        (command == Command::Undo ? m_bar.undoButton : m_bar.redoButton)->click();
        return true;
    }
    case Command::Search: {
        // The search button of the bar shown: in replace mode, the one of the search term,
        // which takes the focus when pressed to see whether a selection becomes the term.
        QToolButton *button = m_bar.state() == QLatin1String("replState") ? m_bar.termButton : m_bar.searchButton;
        if (button->focusPolicy() & Qt::ClickFocus) button->setFocus(Qt::MouseFocusReason);
        button->click();
        return true;
    }
    case Command::Save:
    case Command::GetLines:
        m_runMenuRow(command == Command::Save ? MenuRows::Save : MenuRows::Lines);
        // A menu row takes the focus away, as the soft keyboard goes; typing on a hardware
        // keyboard goes on where it was, unless the command opened a dialog.
        if (focused && !QApplication::focusWidget() && m_keys.openDialogs().isEmpty()) focused->setFocus();
        return true;
    case Command::None:
        break;
    }
    return false;
}
