#pragma once
#include "text/code/ColourMatch.h"

#include <QtGlobal>
#include <array>
#include <optional>

// How much to paint per display frame, read from the application at each answer.
struct PaintBudget
{
    quint32 loopMax = 100;    // units per frame
    bool loopMaxBool = false; // true: every unit in one frame
};

// The units of one painting and their slices. Unit 1 sets the whole text to the default colour;
// each range is one further unit, category after category in category order, so category k
// holds the units vectorDeb[k] to vectorFin[k] (0 and 0 when it is empty). Slices hold loopMax
// units each, the last one reste units when it is not full.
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
        quint32 pos;
        friend bool operator==(const Place &, const Place &) = default;
    };
    // nullopt for unit 1 (the default colour) and for units outside the plan.
    std::optional<Place> place(quint32 unit) const;

    // Starts the next slice; returns the number of its first unit. iLen then holds its size.
    quint32 beginSlice();
    bool isComplete() const { return nLoop == totLoop; }

    quint32 arGLen = 1;
    quint32 loopMax = 1;
    quint32 totLoop = 1;
    quint32 reste = 0;
    std::array<quint32, categoryCount> vectorDeb{};
    std::array<quint32, categoryCount> vectorFin{};
    quint32 nLoop = 0;
    quint32 iLen = 0;
};
