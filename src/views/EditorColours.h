#pragma once
#include "text/code/CategoryColours.h"

#include <QString>

class SettingsStore;

// The stored colours of the editor: six category colours (categoryColours) and the background scheme.
namespace EditorColours {

struct Scheme
{
    quint32 background;
    quint32 text;
};
// "coloBGC" 0 is the dark scheme, anything else the light one.
inline Scheme scheme(quint32 coloBGC)
{
    return coloBGC == 0 ? Scheme{0x414141, 0xFFFFFF} : Scheme{0xFFFFFF, 0x000000};
}

// The line-number column of each scheme: a shade off the background, the numbers faint and the
// caret's line plain text colour on a band that reads on that background.
struct Gutter
{
    quint32 background;
    quint32 number;
    quint32 caretNumber;
    quint32 caretLine;
};
inline Gutter gutter(quint32 coloBGC)
{
    return coloBGC == 0 ? Gutter{0x363636, 0x9A9A9A, 0xFFFFFF, 0x555555} : Gutter{0xF0F0F0, 0x8C8C8C, 0x000000, 0xDCDCDC};
}

// Writes the defaults of the colour, background and completion keys that the store lacks: the
// six colours flushed once together, the two others each by itself.
void writeMissingDefaults(SettingsStore &store);

}
