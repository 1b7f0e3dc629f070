#pragma once

class EditorColouring;
class TextArea;
struct EditorParts;

// The yellow highlight of the current match over the text area's colours.
class SearchHighlight
{
public:
    explicit SearchHighlight(const EditorParts &parts);

    // Paints the match from begin to end and scrolls it into view.
    void show(int begin, int end);
    // Asks for the colours of the whole text, which drops the highlight: after a change of the
    // text or of the term.
    void recolour();
    // Recolours only when a highlight may be painted.
    void drop();

private:
    EditorColouring &m_colouring;
    TextArea &m_textArea;
};
