/*
 * Filters the events of the text area and the search field, and swallows text committed by an
 * input method once the system keyboard has been opened and no keyboard is open any more.
 */
#include "ClosedKeyboardGuard.h"

#include "components/keyboard/Input.h"
#include "components/textedit/TextArea.h"
#include "views/EditorActionBar.h"
#include "views/EditorParts.h"
#include "views/keyboard/EditorKeyboard.h"

#include <QInputMethodEvent>

ClosedKeyboardGuard::ClosedKeyboardGuard(const EditorParts &parts, QObject *owner) : QObject(owner), m_keys(parts.keys)
{
    parts.textArea.installEventFilter(this);
    parts.actionBar.searchField->installEventFilter(this);
}

bool ClosedKeyboardGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::InputMethod && Input::isNative && m_keys.systemKeyboardOpened() && !m_keys.isOpen()) {
        // Input method events without committed text, such as composition updates, still pass;
        // returning true keeps the event from the watched widget.
        if (!static_cast<QInputMethodEvent *>(event)->commitString().isEmpty()) return true;
    }
    return QObject::eventFilter(watched, event);
}
