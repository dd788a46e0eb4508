// Numbers read from the settings store: a stored value that is not a
// finite number inside its range reads as the default.
#pragma once

#include <QSettings>
#include <QString>

#include <cmath>

namespace Tandrel {

inline double ReadBoundedNumber(
    const QSettings& settings, const QString& key, double defaultValue, double lowest, double highest)
{
    bool number = false;
    const double value = settings.value(key, defaultValue).toDouble(&number);
    return number && std::isfinite(value) && value >= lowest && value <= highest ? value : defaultValue;
}

// "ZoomIncrement" of the view-control group, which the preference dialog
// sets between 0 and 99.99.
inline constexpr double kMaxZoomIncrement = 99.99;
inline double ReadZoomIncrement(const QSettings& settings, double defaultValue)
{
    return ReadBoundedNumber(settings, QStringLiteral("ZoomIncrement"), defaultValue, 0.0, kMaxZoomIncrement);
}

} // namespace Tandrel
