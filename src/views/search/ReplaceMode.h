#pragma once

class EditorActionBar;
class EditorMenu;
class SearchHighlight;
class SearchPopUps;
struct EditorParts;
struct EditorStrings;

// Replace mode on and off: the action bar's state, the menu row's label, and its pop-ups, which
// close with it.
class ReplaceMode
{
public:
    ReplaceMode(const EditorParts &parts, SearchHighlight &highlight, SearchPopUps &popUps);

    void toggle();

private:
    EditorActionBar &m_bar;
    EditorMenu &m_menu;
    const EditorStrings &m_strings;
    SearchHighlight &m_highlight;
    SearchPopUps &m_popUps;
};
