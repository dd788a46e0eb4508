// The avatar's share of the XML garment document: the measurement names
// and the measurements a read document applies.
#include "Avatar/Avatar.h"

#include "Avatar/MeasurementVector.h"
#include "PatternEditor/Patterns/PacxRecords.h"

namespace Tandrel {

const QStringList& Avatar::MeasurementKeys()
{
    static const QStringList keys = [] {
        QStringList names;
        for (int i = 0; i < MeasurementCount; ++i)
            names << QLatin1String(MeasurementKey(i));
        return names;
    }();
    return keys;
}

void Avatar::ApplyMeasurementMap(const PacxAvatar& avatar)
{
    ApplyMeasurementMap(avatar.measurements);
}

} // namespace Tandrel
