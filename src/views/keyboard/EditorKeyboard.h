#pragma once
#include "views/keyboard/KeyboardRules.h"

#include <QObject>
#include <functional>

class EditorDialogs;
class KeyboardClient;
class QKeyEvent;

// The editor view's device keys and keyboards: Back and Menu over its dialogs, and which
// keyboard is open for one of its text controls, so that the text area stays above it.
class EditorKeyboard : public QObject
{
    Q_OBJECT
public:
    // The view's hooks: how a dialog is closed by a key (a prompt may have its own way), and how
    // its menu opens.
    struct Hooks
    {
        std::function<void(const QString &name)> closeDialog;
        std::function<void()> openMenu;
    };
    EditorKeyboard(QObject *owner, EditorDialogs &dialogs, Hooks hooks);

    // Follows the keyboards of one of the view's text controls.
    void listen(KeyboardClient *control);

    KeyboardRules::Keyboard keyboard() const { return m_keyboard; }
    // A keyboard is open for one of the view's controls.
    bool isOpen() const { return m_open; }
    // The system keyboard has been open at least once in this view.
    bool systemKeyboardOpened() const { return m_systemKeyboardOpened; }
    // The height the open keyboard takes: the system's area, or the code keyboard's report.
    double keyboardHeight() const;

    // The view was resized: the banner's height, or the system keyboard's when it is up.
    void resized();
    // Back and Menu; true when the key was handled here.
    bool handleKey(QKeyEvent *event);

    // The dialogs open on screen, and whether one of them is modal (it then holds every tap).
    QSet<QString> openDialogs() const;
    bool modalDialogShown() const;

    // A control's keyboard came up (the code keyboard reports its size) or went: the text area
    // is laid out again above what is left.
    void systemKeyboardActivated();
    void customKeyboardActivated(int width, int height);
    void keyboardDeactivated();

signals:
    // The text area's height is to be set again.
    void layoutChanged();
    // Two deferred calls after a keyboard closed: the completion pop-up is placed again.
    void keyboardClosed();

private:
    void setKeyboard(KeyboardRules::Keyboard keyboard);

    EditorDialogs &m_dialogs;
    Hooks m_hooks;
    bool m_open = false;
    bool m_systemKeyboardOpened = false;
    KeyboardRules::Keyboard m_keyboard = KeyboardRules::Keyboard::None;
    int m_customHeight = 0;
};
