/*
 * Moves a vector into another axis convention by picking a source component for each new axis and
 * negating it on request; Apply and IsMirrored use the axes unchecked, so IsValid comes first.
 */
#include "Files/Mesh/MeshAxes.h"

#include "Common/Units.h"

#include <QCoreApplication>

namespace Tandrel {

bool MeshAxes::IsValid() const
{
    for (const int axis : from) {
        if (axis < 0 || axis > 2)
            return false;
    }
    return true;
}

vec3 MeshAxes::Apply(const vec3& v) const
{
    // With from {0, 2, 1} and the last axis inverted, (1, 2, 3) becomes (1, 3, -2).
    return vec3(PickAxisComponent(from[0], v, invert[0]), PickAxisComponent(from[1], v, invert[1]),
        PickAxisComponent(from[2], v, invert[2]));
}

bool MeshAxes::IsMirrored() const
{
    return IsHandednessFlipped(from[0], from[1], from[2], invert[0], invert[1], invert[2]);
}

QString InvalidAxesMessage()
{
    return QCoreApplication::translate("MeshFiles", "The axis settings are invalid: each axis must be X, Y or Z.");
}

} // namespace Tandrel
