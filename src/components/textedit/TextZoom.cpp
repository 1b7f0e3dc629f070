/*
 * Turns key steps, pinch scales and stored text into a zoom factor for the text area.
 */
#include "TextZoom.h"

#include <algorithm>
#include <cmath>

namespace TextZoom {

double clamped(double zoom) { return std::isfinite(zoom) ? std::clamp(zoom, minimum, maximum) : standard; }

double stepped(double zoom, int steps)
{
    // The logarithm to base step gives the nearest rung: 1.25 lies at about 2.34, so rung 2, and
    // one step up gives 1.1^3 = 1.331.
    const double rung = std::round(std::log(clamped(zoom)) / std::log(step));
    // Rounded, so that the stored value reads as it was meant: 1.21, not 1.2100000000000002.
    return clamped(std::round(std::pow(step, rung + steps) * 1000) / 1000);
}

double pinched(double zoom, double scale)
{
    if (!std::isfinite(scale) || scale <= 0) return zoom;
    return clamped(zoom * scale);
}

double fromStored(const std::optional<QString> &stored)
{
    if (!stored) return standard;
    bool ok = false;
    const double zoom = stored->trimmed().toDouble(&ok);
    return ok && std::isfinite(zoom) && zoom >= minimum && zoom <= maximum ? zoom : standard;
}

} // namespace TextZoom
