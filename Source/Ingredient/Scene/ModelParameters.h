// The import settings of one mesh load (an avatar model, an accessory, a
// scene prop): a scale, whether the readers choose the unit themselves, and
// the axis mapping with a negation per axis. A plain value; the scene root
// keeps the last ones used so that avatar sets and projects can store them.
#pragma once

namespace Tandrel {

struct ModelParameters {
    // The OBJ and STL readers multiply positions by it unless autoScale is
    // set; the COLLADA reader multiplies the document's unit by it.
    float scale = 1.0f;
    bool autoScale = false;
    // The source axis (0 x, 1 y, 2 z) of the new x, y and z.
    int fromX = 0;
    int fromY = 1;
    int fromZ = 2;
    // Negate the new coordinate.
    bool invertX = false;
    bool invertY = false;
    bool invertZ = false;
};

} // namespace Tandrel
