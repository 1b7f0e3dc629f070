#pragma once
#include "views/settings/ColourSettings.h"

class EditorColouring;
class EditorHost;
struct EditorParts;

// The six category colours as the settings store keeps them; a change of them is taken by the
// view's colouring at once.
class StoredColours
{
public:
    explicit StoredColours(const EditorParts &parts);

    // A colour the store lacks is its category's default.
    ColourSettings::Colours read() const;
    // Stores the colours, and the text is coloured again with them.
    void write(const ColourSettings::Colours &colours);

private:
    EditorHost &m_host;
    EditorColouring &m_colouring;
};
