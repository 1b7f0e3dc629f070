#pragma once
#include <QString>

class IText;

// The keyboard choice shared by every text control, and the one way a key of the code keyboard
// becomes an edit of a control.
struct Input
{
    // false: the custom code keyboard (the default); true: the system keyboard.
    static inline bool isNative = false;
    // The keyboard language of every control that has none of its own; empty: none.
    static inline QString lang;

    // Applies one key code to the control: its selection is replaced, the caret moves past
    // what was typed and a change event follows. Codes that are no character are dropped.
    static void change(IText &control, const QString &code);
};
