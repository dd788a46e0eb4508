// The text form of the import settings in avatar sets and projects, and the
// conversion from the animation import settings, which keep the same values
// in their own layout.
#pragma once

#include "Ingredient/Scene/ModelParameters.h"

#include <QByteArray>

namespace Tandrel {

struct ImportSettings;

ModelParameters ModelParametersFrom(const ImportSettings& settings);
void StoreModelParameters(const ModelParameters& parameters, ImportSettings& settings);

// "%f %d %d %d %d %d %d %d" with "." as the decimal point and the flags as
// 0 or 1: "1.000000 0 0 1 2 0 0 0" for the defaults.
QByteArray ModelParametersText(const ModelParameters& parameters);

} // namespace Tandrel
