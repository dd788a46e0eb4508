#include "Simulation/Collision/MovingTriangle.h"

#include "Common/GeometricTests.h"

namespace Tandrel {

namespace {

// The slope bound beyond which the cubic counts as monotone on an interval
// (the f64 of the f32 1e-6).
constexpr double MonotoneSlope = static_cast<double>(1e-6f);

double Dot(const vec3& a, const vec3& b)
{
    return static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y + static_cast<double>(a.z) * b.z;
}

// The cubic in t of det(a(t), b(t), c(t)), each vector the difference of two
// moving points (from, to) given by index pairs: its roots are the times the
// four points are coplanar.
void CoplanarityCubic(const vec3* start, const vec3* displacement, const int (&pairs)[3][2], double* coefficients)
{
    const auto difference = [&](const vec3* points, int k) { return points[pairs[k][1]] - points[pairs[k][0]]; };
    const vec3 a = difference(start, 0);
    const vec3 b = difference(start, 1);
    const vec3 c = difference(start, 2);
    const vec3 da = difference(displacement, 0);
    const vec3 db = difference(displacement, 1);
    const vec3 dc = difference(displacement, 2);
    coefficients[0] = Dot(dc, da.Cross(db));
    coefficients[1] = Dot(dc, da.Cross(b)) + Dot(dc, a.Cross(db)) + Dot(c, da.Cross(db));
    coefficients[2] = Dot(c, da.Cross(b)) + Dot(c, a.Cross(db)) + Dot(dc, a.Cross(b));
    coefficients[3] = Dot(c, a.Cross(b));
}

} // namespace

void MovingTriangle::ComputeVertexCubic()
{
    // The triangle's edges from corner 0 and the vertex from corner 0.
    CoplanarityCubic(m_Start, m_Displacement, {{0, 1}, {0, 2}, {0, 3}}, m_Coefficients);
    m_RootTolerance = CollisionTolerance;
    UpdateSignFlags();
}

void MovingTriangle::ComputeEdgeCubic()
{
    // Edge 0-1, edge 2-3 and the vector joining their first points.
    CoplanarityCubic(m_Start, m_Displacement, {{0, 1}, {2, 3}, {0, 2}}, m_Coefficients);
    m_RootTolerance = CollisionTolerance;
    UpdateSignFlags();
}

void MovingTriangle::UpdateSignFlags()
{
    m_CubicNegative = m_Coefficients[0] < 0.0;
    m_QuadraticNegative = m_Coefficients[1] < 0.0;
    m_LinearNegative = m_Coefficients[2] < 0.0;
    m_CubicNotNegative = !m_CubicNegative;
    m_QuadraticNotNegative = !m_QuadraticNegative;
    m_LinearNotNegative = !m_LinearNegative;
}

double MovingTriangle::Evaluate(double t) const
{
    return ((m_Coefficients[0] * t + m_Coefficients[1]) * t + m_Coefficients[2]) * t + m_Coefficients[3];
}

bool MovingTriangle::FindEarliestRoot(double a, double b, float& root) const
{
    const double c3 = m_Coefficients[0];
    const double c2 = m_Coefficients[1];
    const double c1 = m_Coefficients[2];
    const double c0 = m_Coefficients[3];
    const auto end = [a, b](bool upper) { return upper ? b : a; };

    // Bounds of the cubic on [a, b] from the signs of its terms.
    const double u3 = end(m_CubicNotNegative), u2 = end(m_QuadraticNotNegative), u1 = end(m_LinearNotNegative);
    const double l3 = end(m_CubicNegative), l2 = end(m_QuadraticNegative), l1 = end(m_LinearNegative);
    const double upper = c3 * u3 * u3 * u3 + c2 * u2 * u2 + c1 * u1 + c0;
    const double lower = c3 * l3 * l3 * l3 + c2 * l2 * l2 + c1 * l1 + c0;
    if (upper < 0.0 || lower > 0.0)
        return false;

    const double slopeLow = 3.0 * c3 * l3 * l3 + 2.0 * c2 * l2 + c1;
    const double slopeHigh = 3.0 * c3 * u3 * u3 + 2.0 * c2 * u2 + c1;
    const double middle = 0.5 * (a + b);
    if (slopeLow > MonotoneSlope || slopeHigh < -MonotoneSlope) {
        // Monotone: the root lies between the two Newton steps from the
        // middle with the extreme slopes.
        const double value = Evaluate(middle);
        double lo = 0.0, hi = 0.0;
        if (value > 0.0) {
            lo = middle - value / slopeLow;
            hi = middle - value / slopeHigh;
        } else {
            lo = middle - value / slopeHigh;
            hi = middle - value / slopeLow;
        }
        if (lo > b || hi < a)
            return false;
        bool narrowed = true;
        double left = a, right = b;
        if (lo > a && hi < b) {
            narrowed = hi > lo;
            left = lo;
            right = hi;
        } else if (lo > a) {
            left = lo;
        } else if (hi < b) {
            right = hi;
        } else {
            narrowed = false;
        }
        if (narrowed) {
            if (m_RootTolerance > right - left) {
                root = static_cast<float>(left);
                return true;
            }
            const double half = 0.5 * (left + right);
            if (FindEarliestRoot(left, half, root) || FindEarliestRoot(half, right, root))
                return true;
        }
    }
    if (m_RootTolerance > b - a) {
        root = static_cast<float>(a);
        return true;
    }
    return FindEarliestRoot(a, middle, root) || FindEarliestRoot(middle, b, root);
}

bool MovingTriangle::FindContact(double a, double b, float& u, float& v, float& t) const
{
    float root = 0.0f;
    if (!FindEarliestRoot(a, b, root))
        return false;
    vec2 weights(0.0f, 0.0f);
    if (!BarycentricInTriangle3D(PointAt(0, root), PointAt(1, root), PointAt(2, root), PointAt(3, root), weights))
        return false;
    u = weights.x;
    v = weights.y;
    t = root;
    return true;
}

} // namespace Tandrel
