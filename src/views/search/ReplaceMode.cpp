/*
 * Switches the action bar between its replace state and its initial state, keeping the menu label
 * and the pop-ups in step.
 */
#include "ReplaceMode.h"

#include "views/EditorActionBar.h"
#include "views/EditorMenu.h"
#include "views/EditorParts.h"
#include "views/EditorStrings.h"
#include "views/search/SearchHighlight.h"
#include "views/search/SearchPopUps.h"

ReplaceMode::ReplaceMode(const EditorParts &parts, SearchHighlight &highlight, SearchPopUps &popUps)
    : m_bar(parts.actionBar), m_menu(parts.menu), m_strings(parts.strings), m_highlight(highlight), m_popUps(popUps)
{
}

void ReplaceMode::toggle()
{
    m_highlight.drop();
    // Any state but replState enters, so a toggle in explorState goes straight to replace mode.
    const bool entering = m_bar.state() != QLatin1String("replState");
    m_bar.setState(entering ? "replState" : "initialState");
    m_menu.setReplaceLabel(entering ? m_strings.exitReplace : m_strings.replace);
    if (!entering) m_popUps.closeBoth();
}
