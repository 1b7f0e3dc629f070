#pragma once
#include <QWidget>

// The system's soft keyboard, as a text control hears of it. The platform raises a cancellable
// "activating" notification when the user presses a text control (not when the focus is given
// by code); a system keyboard then opens unless the notification was cancelled.
struct SoftKeyboardEvent
{
    bool defaultPrevented = false;
    void preventDefault() { defaultPrevented = true; }
};

// Whether the device has a system soft keyboard and the height of the area it takes when open.
// The desktop has none (its physical keyboard types); tests may give the device one.
struct SystemKeyboard
{
    // Set on a keyboard drawn in the window: a press on it is typing, not a press outside an
    // open dialog.
    static constexpr char inputPanelProperty[] = "inputPanel";
    static bool isInputPanel(const QWidget *widget)
    {
        for (; widget; widget = widget->parentWidget())
            if (widget->property(inputPanelProperty).toBool()) return true;
        return false;
    }

    bool present = false;
    int height = 0;

    static SystemKeyboard &current()
    {
        static SystemKeyboard keyboard;
        return keyboard;
    }
};
