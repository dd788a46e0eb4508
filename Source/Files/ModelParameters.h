// The eight import settings every avatar model, accessory and scene-prop
// load travels with, and their text form in avatar sets and projects. A
// plain value; the scene root keeps the last ones used (as ImportSettings).
#pragma once

#include <QByteArray>

namespace Tandrel {

struct ImportSettings;

struct ModelParameters {
    float scale = 1.0f; // applied when autoScale is off
    bool autoScale = false;
    // The source axis (0 x, 1 y, 2 z) of the new x, y and z: a permutation.
    int fromX = 0;
    int fromY = 1;
    int fromZ = 2;
    bool invertX = false;
    bool invertY = false;
    bool invertZ = false;

    static ModelParameters From(const ImportSettings& settings);
    void StoreIn(ImportSettings& settings) const;
};

// "%f %d %d %d %d %d %d %d" with "." as the decimal point and the flags as
// 0 or 1: "1.000000 0 0 1 2 0 0 0" for the defaults.
QByteArray ModelParametersText(const ModelParameters& parameters);

} // namespace Tandrel
