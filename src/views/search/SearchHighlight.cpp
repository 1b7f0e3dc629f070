#include "SearchHighlight.h"

#include "components/textedit/TextArea.h"
#include "views/EditorColouring.h"
#include "views/EditorParts.h"

SearchHighlight::SearchHighlight(const EditorParts &parts) : m_colouring(parts.colouring), m_textArea(parts.textArea) {}

void SearchHighlight::show(int begin, int end)
{
    // The repaint that follows ends with the match; until then it is painted at once.
    m_colouring.highlight(begin, end);
    m_textArea.scrollToRange(begin, end);
}

void SearchHighlight::recolour() { m_colouring.request(); }

void SearchHighlight::drop()
{
    if (m_colouring.hasHighlight()) m_colouring.request();
}
