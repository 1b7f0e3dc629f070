/*
 * Cuts a painting into slices: the constructor numbers the units and fixes the slice sizes, then
 * each beginSlice() moves on by one slice, and place() maps a unit back to its range.
 */
#include "text/code/PaintPlan.h"

PaintPlan::PaintPlan(const std::array<quint32, categoryCount> &categorySizes, PaintBudget budget)
{
    quint32 ranges = 0;
    for (quint32 size : categorySizes) ranges += size;
    arGLen = 1 + ranges;
    // A budget of 0 would never finish: treat it as one unit per frame.
    loopMax = budget.loopMaxBool ? arGLen : qMax<quint32>(budget.loopMax, 1);
    totLoop = arGLen / loopMax + (arGLen % loopMax ? 1 : 0);
    reste = arGLen % loopMax;

    quint32 arrPartLen = 1;
    for (int k = 0; k < categoryCount; ++k) {
        const quint32 size = categorySizes[k];
        // Sizes 3, 0, 2 give units 2 to 4, then 0 and 0, then 5 to 6.
        vectorDeb[k] = size ? arrPartLen + 1 : 0;
        vectorFin[k] = size ? arrPartLen + size : 0;
        arrPartLen += size;
    }
}

std::optional<PaintPlan::Place> PaintPlan::place(quint32 unit) const
{
    // The test for 0 keeps unit 0 from matching an empty category.
    for (int k = 0; k < categoryCount; ++k)
        if (vectorDeb[k] != 0 && vectorDeb[k] <= unit && unit <= vectorFin[k]) return Place{k, unit - vectorDeb[k]};
    return std::nullopt;
}

quint32 PaintPlan::beginSlice()
{
    ++nLoop;
    // Six units at 4 per slice: the second slice starts at 5 and holds reste, 2.
    iLen = nLoop < totLoop || reste == 0 ? loopMax : reste;
    return (nLoop - 1) * loopMax + 1;
}
