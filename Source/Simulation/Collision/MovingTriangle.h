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

    // Tolerance of the time-of-impact search (the f64 of the f32 1e-6).
    static constexpr double CollisionTolerance = static_cast<double>(1e-6f);

    // Coefficients of (P3 - P0) . ((P1 - P0) x (P2 - P0)): P3 against the
    // triangle P0 P1 P2.
    void ComputeVertexCubic();
    // Coefficients of (P2 - P0) . ((P1 - P0) x (P3 - P2)): edge P0 P1
    // against edge P2 P3.
    void ComputeEdgeCubic();
    // Sets the six sign flags from the coefficients.
    void UpdateSignFlags();
    double Evaluate(double t) const;
    // A root in [a, b], the earliest one the subdivision reaches.
    bool FindEarliestRoot(double a, double b, float& root) const;
    // A root t and the weights (u of P1, v of P2) of P3 in the triangle at
    // t; false without a root or when P3 projects outside.
    bool FindContact(double a, double b, float& u, float& v, float& t) const;
    vec3 PointAt(int k, float t) const { return m_Start[k] + m_Displacement[k] * t; }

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
