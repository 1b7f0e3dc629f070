#pragma once
#include <QtGlobal>

#include <array>
#include <initializer_list>

// The colouring engine's formats: the default text colour and one per token category.
namespace ColourSlots {
enum Slot { Default, Acc, Class, Flow, Error, Pack, Var, Return, Nam, Lit, Prim, Funct, Num, Str, Comm, SlotCount };
}

// One of the six colours a user picks: its setting key, its colour until one is picked, and the
// engine's slots it paints (the first is the one that stands for the others).
struct CategoryColour
{
    const char *key;
    quint32 colour;
    quint32 slotMask; // a bit per slot

    constexpr bool paints(ColourSlots::Slot slot) const { return slotMask & (1u << slot); }
    constexpr ColourSlots::Slot firstSlot() const
    {
        for (int slot = 0; slot < ColourSlots::SlotCount; ++slot)
            if (paints(ColourSlots::Slot(slot))) return ColourSlots::Slot(slot);
        return ColourSlots::Default;
    }
};

constexpr quint32 slotBits(std::initializer_list<ColourSlots::Slot> painted)
{
    quint32 bits = 0;
    for (ColourSlots::Slot slot : painted) bits |= 1u << slot;
    return bits;
}

// The keywords, names and literals share the first colour.
inline constexpr std::array<CategoryColour, 6> categoryColours{{
    {"colo1", 0x5C77C8,
     slotBits({ColourSlots::Acc, ColourSlots::Flow, ColourSlots::Error, ColourSlots::Pack, ColourSlots::Return,
               ColourSlots::Nam, ColourSlots::Lit, ColourSlots::Prim, ColourSlots::Funct})},
    {"colo2", 0x45A173, slotBits({ColourSlots::Class})},
    {"colo3", 0xA82929, slotBits({ColourSlots::Str})},
    {"colo4", 0x0E9E0F, slotBits({ColourSlots::Comm})},
    {"colo5", 0x5D7DFC, slotBits({ColourSlots::Var})},
    {"colo6", 0xFFA400, slotBits({ColourSlots::Num})},
}};

// The text colour of the engine until the view gives it the scheme's.
inline constexpr quint32 defaultTextColour = 0xFFFFFF;
