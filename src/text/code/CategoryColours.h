#pragma once
#include <QtGlobal>

#include <array>
#include <initializer_list>

// The colouring engine's formats: the default text colour and one per token category.
namespace ColourSlots {
enum Slot {
    Default, Access, Modifier, Flow, Error, Package, Variable, Return, Namespace, Literal, Primitive, BuiltIn, Number,
    String, Comment, SlotCount
};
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
     slotBits({ColourSlots::Access, ColourSlots::Flow, ColourSlots::Error, ColourSlots::Package, ColourSlots::Return,
               ColourSlots::Namespace, ColourSlots::Literal, ColourSlots::Primitive, ColourSlots::BuiltIn})},
    {"colo2", 0x45A173, slotBits({ColourSlots::Modifier})},
    {"colo3", 0xA82929, slotBits({ColourSlots::String})},
    {"colo4", 0x0E9E0F, slotBits({ColourSlots::Comment})},
    {"colo5", 0x5D7DFC, slotBits({ColourSlots::Variable})},
    {"colo6", 0xFFA400, slotBits({ColourSlots::Number})},
}};

// The text colour of the engine until the view gives it the scheme's.
inline constexpr quint32 defaultTextColour = 0xFFFFFF;
