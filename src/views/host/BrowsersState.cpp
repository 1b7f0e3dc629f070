/*
 * Tracks the browser's way back, never letting the unsigned depth wrap below zero.
 */
#include "BrowsersState.h"

bool BrowsersState::stepBack()
{
    if (m_depth > 0) --m_depth;
    return m_depth == 0;
}

void BrowsersState::returnTo(QObject *tab, int index)
{
    m_returnTab = tab;
    m_returnIndex = index;
}
