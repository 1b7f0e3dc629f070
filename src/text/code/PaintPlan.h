#pragma once
#include "text/code/ColourMatch.h"

#include <QtGlobal>
#include <array>
#include <optional>

// How much to paint per display frame, read from the application at each answer.
struct PaintBudget
{
    quint32 unitsPerFrame = 100;
    bool allInOneFrame = false; // true: every unit in one frame, whatever unitsPerFrame says
};

// The units of one painting and their slices. Unit 1 sets the whole text to the default colour;
// each range is one further unit, category after category in category order, so category k
// holds the units firstUnits[k] to lastUnits[k] (0 and 0 when it is empty). Slices hold
// unitsPerSlice units each, the last one lastSliceSize units when it is not full.
class PaintPlan
{
public:
    static constexpr int categoryCount = ColourMatch::categoryCount;

    PaintPlan() = default;
    PaintPlan(const std::array<quint32, categoryCount> &categorySizes, PaintBudget budget);

    // Where a range unit lies: its category and its index within that category.
    struct Place
    {
        int category;
        quint32 index;
        friend bool operator==(const Place &, const Place &) = default;
    };
    // nullopt for unit 1 (the default colour) and for units outside the plan.
    std::optional<Place> place(quint32 unit) const;

    // Starts the next slice; returns the number of its first unit. sliceSize then holds its size.
    quint32 beginSlice();
    bool isComplete() const { return slicesBegun == sliceCount; }

    quint32 unitCount = 1;
    quint32 unitsPerSlice = 1;
    quint32 sliceCount = 1;
    quint32 lastSliceSize = 0;
    std::array<quint32, categoryCount> firstUnits{};
    std::array<quint32, categoryCount> lastUnits{};
    quint32 slicesBegun = 0;
    quint32 sliceSize = 0;
};
