#pragma once
#include <QColor>
#include <QIcon>

// Icons drawn from the glyphs of the embedded Material Icons font.
namespace IconFont {
enum Glyph : char16_t {
    Menu = 0xE5D2,
    Search = 0xE8B6,
    Undo = 0xE166,
    Redo = 0xE15A,
    Code = 0xE86F,
    FindReplace = 0xE881,
    Edit = 0xE3C9,
    SkipNext = 0xE044,
    DoneAll = 0xE877,
    Close = 0xE5CD,
    Backspace = 0xE14A,
    KeyboardReturn = 0xE31B,
    KeyboardTab = 0xE31C,
    CapsLock = 0xE318,
    Folder = 0xE2C7,
    File = 0xE24D,
    ArrowUpward = 0xE5D8,
    Tune = 0xE429,
};
QIcon icon(Glyph glyph, const QColor &colour, int size);
}
