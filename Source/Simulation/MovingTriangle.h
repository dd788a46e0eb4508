// The cubic in time of a moving vertex-triangle configuration, whose roots
// are the times at which the four points become coplanar.
#pragma once

#include "Common/Vector.h"

namespace Tandrel {

class MovingTriangle {
public:
    MovingTriangle() = default;
    MovingTriangle(const MovingTriangle&) = default;
    MovingTriangle& operator=(const MovingTriangle&) = default;
    virtual ~MovingTriangle() = default;

    // Sign flags of the t³, t² and t coefficients.
    bool m_CubicNegative = false;
    bool m_QuadraticNegative = false;
    bool m_LinearNegative = false;
    bool m_CubicNotNegative = false;
    bool m_QuadraticNotNegative = false;
    bool m_LinearNotNegative = false;
    // Of t³, t², t and 1.
    double m_Coefficients[4] = {0.0, 0.0, 0.0, 0.0};
    double m_RootTolerance = 0.0;
    vec3 m_Start[4] = {};
    vec3 m_Displacement[4] = {};
};

} // namespace Tandrel
