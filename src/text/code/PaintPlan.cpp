/*
 * Numbers the units of a painting and cuts them into slices: the constructor fixes the layout,
 * then each beginSlice call moves one slice on.
 */
#include "text/code/PaintPlan.h"

PaintPlan::PaintPlan(const std::array<quint32, categoryCount> &categorySizes, PaintBudget budget)
{
    quint32 ranges = 0;
    for (quint32 size : categorySizes) ranges += size;
    unitCount = 1 + ranges;
    // A budget of 0 would never finish: treat it as one unit per frame.
    unitsPerSlice = budget.allInOneFrame ? unitCount : qMax<quint32>(budget.unitsPerFrame, 1);
    // 249 ranges make 250 units; at 100 per slice that is 3 slices, the last of 50.
    sliceCount = unitCount / unitsPerSlice + (unitCount % unitsPerSlice ? 1 : 0);
    lastSliceSize = unitCount % unitsPerSlice;

    quint32 unitsBefore = 1;
    for (int k = 0; k < categoryCount; ++k) {
        const quint32 size = categorySizes[k];
        // Unit 1 is taken, so a first category of 3 ranges gets units 2 to 4.
        firstUnits[k] = size ? unitsBefore + 1 : 0;
        lastUnits[k] = size ? unitsBefore + size : 0;
        unitsBefore += size;
    }
}

std::optional<PaintPlan::Place> PaintPlan::place(quint32 unit) const
{
    for (int k = 0; k < categoryCount; ++k)
        if (firstUnits[k] != 0 && firstUnits[k] <= unit && unit <= lastUnits[k]) return Place{k, unit - firstUnits[k]};
    return std::nullopt;
}

quint32 PaintPlan::beginSlice()
{
    ++slicesBegun;
    // A lastSliceSize of 0 means the last slice is full.
    sliceSize = slicesBegun < sliceCount || lastSliceSize == 0 ? unitsPerSlice : lastSliceSize;
    return (slicesBegun - 1) * unitsPerSlice + 1;
}
