#pragma once
#include "views/keyboard/KeyboardRules.h"

#include <functional>

class EditorActionBar;
class EditorDialogs;
class EditorHistory;
class EditorKeyboard;
class TextArea;

// The shortcuts of a hardware keyboard: each does what its button or menu row does.
class EditorShortcuts
{
public:
    EditorShortcuts(TextArea &textArea, EditorActionBar &bar, EditorDialogs &dialogs, EditorHistory &history,
                    const EditorKeyboard &keys, std::function<void(int row)> runMenuRow);

    // False when the key is left to whatever holds the focus.
    bool run(KeyboardRules::Command command);

private:
    TextArea &m_textArea;
    EditorActionBar &m_bar;
    EditorDialogs &m_dialogs;
    EditorHistory &m_history;
    const EditorKeyboard &m_keys;
    std::function<void(int row)> m_runMenuRow;
};
