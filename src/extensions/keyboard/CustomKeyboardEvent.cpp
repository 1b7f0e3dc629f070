/*
 * Reads the keyboard's size from a JSON message, giving a result only when the text parses to an
 * object whose width and height are both numbers.
 */
#include "CustomKeyboardEvent.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <limits>

namespace {
std::optional<int> pixels(const QJsonValue &value)
{
    // A missing member is an undefined value and fails this test too.
    if (!value.isDouble()) return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number)) return std::nullopt;
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    // Clamping comes before rounding so the result fits an int: 719.6 gives 720, and 1e12 gives
    // 2147483647.
    return int(std::lround(std::clamp(number, low, high)));
}
}

std::optional<QSize> CustomSoftKeyboardEvent::parseSize(const QString &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonObject object = document.object();
    const auto width = pixels(object.value(QLatin1String("width")));
    const auto height = pixels(object.value(QLatin1String("height")));
    if (!width || !height) return std::nullopt;
    return QSize(*width, *height);
}
