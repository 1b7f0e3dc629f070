#pragma once
#include "text/code/PaintPlan.h"
#include "views/settings/PerformanceSettings.h"

#include <optional>

// How much of the colouring is painted per frame: a count of ranges, or everything at once.
// Read by the colouring engine's budget, changed by the performance dialog.
class PaintSettings
{
public:
    static constexpr quint32 defaultCount = PerformanceSettings::defaultCount;
    static constexpr bool defaultAllAtOnce = false;

    // As stored: a missing or zero count, and a missing choice, take the defaults.
    void restore(std::optional<quint32> count, std::optional<bool> allAtOnce);
    void set(quint32 count, bool allAtOnce);

    quint32 count() const { return m_count; }
    bool allAtOnce() const { return m_allAtOnce; }
    PaintBudget budget() const { return {m_count, m_allAtOnce}; }

private:
    quint32 m_count = defaultCount;
    bool m_allAtOnce = defaultAllAtOnce;
};
