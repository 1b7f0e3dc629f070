/*
 * Keeps one accepted range from the moment the entry is read until the dialog has closed;
 * accepting again before then replaces it.
 */
#include "LineSelection.h"

#include "components/textedit/TextArea.h"
#include "views/EditorHistory.h"
#include "views/EditorParts.h"

LineSelection::LineSelection(const EditorParts &parts) : m_textArea(parts.textArea), m_history(parts.history) {}

void LineSelection::accept(int begin, int end)
{
    m_begin = begin;
    m_end = end;
    m_accepted = true;
}

void LineSelection::selectAccepted()
{
    if (!m_accepted) return;
    // Cleared so that a later closing without a new range selects nothing.
    m_accepted = false;
    m_textArea.setFocus();
    m_textArea.scrollToRange(m_begin, m_end);
    m_textArea.selectRange(m_begin, m_end);
    m_history.steps().setPendingSelection(m_begin, m_end);
}
