#pragma once

class EditorHistory;
class TextArea;
struct EditorParts;

// The lines the go-to-line dialog accepted: selected in the text area once the dialog has
// closed, as the selection the history keeps with the next entry.
class LineSelection
{
public:
    explicit LineSelection(const EditorParts &parts);

    void accept(int begin, int end);
    // Selects the lines accepted, if any, once.
    void selectAccepted();

private:
    TextArea &m_textArea;
    EditorHistory &m_history;
    bool m_accepted = false;
    int m_begin = 0;
    int m_end = 0;
};
