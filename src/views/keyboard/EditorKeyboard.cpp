#include "EditorKeyboard.h"

#include <algorithm>

#include "components/keyboard/Input.h"
#include "components/keyboard/KeyboardClient.h"
#include "platform/EventServices.h"
#include "platform/SoftKeyboard.h"
#include "views/EditorDialogs.h"

#include <QApplication>
#include <QKeyEvent>

using KeyboardRules::Keyboard;

EditorKeyboard::EditorKeyboard(QObject *owner, EditorDialogs &dialogs, Hooks hooks)
    : QObject(owner), m_dialogs(dialogs), m_hooks(std::move(hooks))
{
    // The search pop-ups take their fields' keyboards with them.
    for (Dialog dialog : {Dialog::Search, Dialog::Replace})
        connect(dialogs.dialog(dialog), &PopUp::closed, this, &EditorKeyboard::keyboardDeactivated);
}

void EditorKeyboard::listen(KeyboardClient *control)
{
    connect(control, &KeyboardClient::softKeyboardActivate, this, &EditorKeyboard::systemKeyboardActivated);
    connect(control, &KeyboardClient::customSoftKeyboardActivate, this, &EditorKeyboard::customKeyboardActivated);
    connect(control, &KeyboardClient::softKeyboardDeactivate, this, &EditorKeyboard::keyboardDeactivated);
}

double EditorKeyboard::keyboardHeight() const
{
    if (m_keyboard == Keyboard::System) return SystemKeyboard::current().height;
    if (m_keyboard == Keyboard::Custom) return m_customHeight;
    return 0;
}

void EditorKeyboard::setKeyboard(Keyboard keyboard)
{
    m_keyboard = keyboard;
    emit layoutChanged();
}

void EditorKeyboard::resized()
{
    // With the code keyboard open, its owner asks for the new size: the third height follows it.
    setKeyboard(Input::isNative && SystemKeyboard::current().height > 0 ? Keyboard::System : Keyboard::None);
}

void EditorKeyboard::systemKeyboardActivated()
{
    if (!Input::isNative) return; // the system keyboard was refused
    m_systemKeyboardOpened = true;
    m_open = true;
    setKeyboard(Keyboard::System);
}

void EditorKeyboard::customKeyboardActivated(int, int height)
{
    m_open = true;
    m_customHeight = height;
    setKeyboard(Keyboard::Custom);
}

void EditorKeyboard::keyboardDeactivated()
{
    if (Input::isNative) m_open = false;
    else callLater(this, [this] { m_open = false; });
    setKeyboard(Keyboard::None);
    callLater(this, [this] { callLater(this, [this] { emit keyboardClosed(); }); });
}

QSet<QString> EditorKeyboard::openDialogs() const
{
    QSet<QString> open;
    // The first view's menu is held open unseen until consent is asked: it is no dialog on screen.
    for (PopUp *popUp : m_dialogs.all())
        if (popUp->isOpen() && popUp->isShownWhenOpen()) open << popUp->objectName();
    return open;
}

bool EditorKeyboard::modalDialogShown() const
{
    const QSet<QString> open = openDialogs();
    return std::any_of(open.begin(), open.end(), [](const QString &name) {
        const std::optional<Dialog> dialog = EditorDialogs::named(name);
        return dialog && EditorDialogs::frame(*dialog).modal;
    });
}

bool EditorKeyboard::handleKey(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Menu || key == Qt::Key_F10) {
        const KeyboardRules::MenuAction action = KeyboardRules::menu(openDialogs());
        if (action.closeMenu) {
            m_hooks.closeDialog(m_dialogs.menu()->objectName());
        } else {
            if (QWidget *focused = QApplication::focusWidget()) focused->clearFocus();
            for (const QString &name : action.close) m_hooks.closeDialog(name);
            m_hooks.openMenu();
        }
        // On the desktop the Menu key has nothing else to do; taking it keeps it from reaching
        // the view again through the focused control's parents.
        return true;
    }
    if (key == Qt::Key_Escape || key == Qt::Key_Back) {
        const QStringList close = KeyboardRules::back(openDialogs(), !Input::isNative && m_open);
        for (const QString &name : close) m_hooks.closeDialog(name);
        return !close.isEmpty();
    }
    return false;
}
