/*
 * Fills the painting settings: restore replaces a missing or zero count, while set stores zero as
 * given.
 */
#include "PaintSettings.h"

void PaintSettings::restore(std::optional<quint32> count, std::optional<bool> allAtOnce)
{
    set(count && *count > 0 ? *count : defaultCount, allAtOnce.value_or(defaultAllAtOnce));
}

void PaintSettings::set(quint32 count, bool allAtOnce)
{
    m_count = count;
    m_allAtOnce = allAtOnce;
}
