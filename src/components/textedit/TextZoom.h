#pragma once
#include <QString>
#include <optional>

// The size of the text area's text, as a factor of the default size. Key and wheel steps move on
// a fixed ladder of factors, so that going in and out again comes back to the same size.
namespace TextZoom {

constexpr double standard = 1.0;
constexpr double minimum = 0.5;
constexpr double maximum = 4.0;
constexpr double step = 1.1;

double clamped(double zoom);
// steps rungs up (or down when negative) from the rung nearest to zoom.
double stepped(double zoom, int steps);
// zoom scaled by a pinch; a scale that is not a finite positive number changes nothing.
double pinched(double zoom, double scale);
// The stored value ("zoom"); absent, unreadable or out of range reads as the standard size.
double fromStored(const std::optional<QString> &stored);

} // namespace TextZoom
