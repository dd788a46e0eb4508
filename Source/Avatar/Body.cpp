/*
 * Holds a body's measured values and joint frames, and adapts the frames to the values. The length
 * and girth accessors go through two helpers that tolerate short lists, whereas a landmark index
 * outside the list is fatal. A fit needs landmarks and lengths filled beforehand: it takes the
 * wanted lengths, derives blend factors from preset bodies and overwrites landmark matrices in
 * place. The skin points are stored here too, but the fit does not touch them.
 */
#include "Avatar/Body.h"

#include "Common/ErrorReport.h"
#include "Ingredient/Scene/Transformer3D.h"

#include <algorithm>
#include <cmath>

namespace Tandrel {

namespace {

// The fit's factor stays within the four presets' reach.
constexpr float kMaxFitFactor = 5.0f;
constexpr float kSameLength = 1e-6f;
constexpr const char* kShoulderDefinition = "Shoulder Width";

mat4 Interpolated(const mat4& a, const mat4& b, float f)
{
    mat4 m;
    InterpolateMatrix(a, b, f, m);
    return m;
}

float ValueAt(const std::vector<float>& values, int index)
{
    return index >= 0 && static_cast<size_t>(index) < values.size() ? values[static_cast<size_t>(index)] : 0.0f;
}

void StoreAt(std::vector<float>& values, int index, float value, size_t tableLength)
{
    TD_CHECK(index >= 0);
    // Setting length 2 on an empty list gives 11 entries; an index past the table, such as 12,
    // stretches the list to 13.
    const size_t needed = std::max(tableLength, static_cast<size_t>(index) + 1);
    if (values.size() < needed)
        values.resize(needed, 0.0f);
    values[static_cast<size_t>(index)] = value;
}

} // namespace

Body::Body()
    : m_Name(QStringLiteral("Unnamed"))
{
}

Body::~Body() = default;

float Body::GetLength(int index) const
{
    return ValueAt(m_Lengths, index);
}

void Body::SetLength(int index, float value)
{
    StoreAt(m_Lengths, index, value, LengthCount);
}

float Body::GetGirth(int index) const
{
    return ValueAt(m_Girths, index);
}

void Body::SetGirth(int index, float value)
{
    StoreAt(m_Girths, index, value, GirthCount);
}

void Body::SetArmLength(float v)
{
    SetLength(LeftArmLength, v);
    SetLength(RightArmLength, v);
}

void Body::SetUpperArmLength(float v)
{
    SetLength(LeftUpperArmLength, v);
    SetLength(RightUpperArmLength, v);
}

float Body::GetWaistToNeck() const
{
    return GetHeightToNeck() - GetHeightToWaist();
}

float Body::GetHeight() const
{
    return GetHeightToNeck() + GetNeckLength() + GetHeadLength();
}

const mat4& Body::Landmark(int index) const
{
    TD_CHECK(index >= 0 && static_cast<size_t>(index) < m_Landmarks.size());
    return m_Landmarks[static_cast<size_t>(index)].m_Matrix;
}

void Body::SetLandmark(int index, const mat4& matrix)
{
    TD_CHECK(index >= 0 && static_cast<size_t>(index) < m_Landmarks.size());
    m_Landmarks[static_cast<size_t>(index)].m_Matrix = matrix;
}

float Body::GetLandmarkDistance(int first, int second) const
{
    // Tested ahead of the shortcut, so a negative first index is fatal even when the second one
    // asks for the neck height.
    TD_CHECK(first >= 0);
    if (second < 0)
        return GetHeightToNeck();
    return (Landmark(first).GetTranslation() - Landmark(second).GetTranslation()).Length();
}

void Body::SetLandmarks(int count, Transformer3D* const* joints)
{
    // Names and matrices are copied, so later joint movement reaches the landmarks only through
    // another call.
    m_Landmarks.clear();
    for (int i = 0; i < count; ++i)
        m_Landmarks.push_back({joints[i]->GetName(), joints[i]->WorldMatrix()});
}

void Body::SetPoints(int count, const vec3* positions)
{
    // A negative count empties the list instead of forming a backward range.
    m_Points.assign(positions, positions + std::max(count, 0));
}

// Definitions apply in list order. A joint placed relative to a first joint uses that joint's
// present matrix, so what earlier definitions moved carries over into later ones. Presets b and d
// and the factors s and t serve the shoulder definition alone; the others blend a and c by their
// own length.
void Body::FitToMeasurements(float s, float t, const Body& a, const Body& b, const Body& c, const Body& d,
    const std::vector<LengthMeasurement>& definitions)
{
    // Definition i is paired with length i below, so the two lists must match in size.
    TD_CHECK(definitions.size() == m_Lengths.size());
    // The frame of landmark k relative to landmark k0 in a preset.
    const auto relative = [](const Body& body, int k0, int k) { return body.Landmark(k0).Inverse() * body.Landmark(k); };
    for (size_t i = 0; i < definitions.size(); ++i) {
        const LengthMeasurement& definition = definitions[i];
        const std::vector<int32_t>& joints = definition.m_JointIndices;
        const bool relativeToFirst = definition.m_Name == QLatin1String(kShoulderDefinition) || definition.m_FixFirstJoint;
        // Both relative branches read joints[0]; the absolute branch just loops over nothing.
        if (relativeToFirst && joints.empty())
            continue;
        if (definition.m_Name == QLatin1String(kShoulderDefinition)) {
            const int k0 = joints[0];
            for (size_t j = 1; j < joints.size(); ++j) {
                const int k = joints[j];
                // Bilinear blend: s between the rows within each column, then t between the two
                // columns.
                const mat4 left = Interpolated(relative(a, k0, k), relative(c, k0, k), s);
                const mat4 right = Interpolated(relative(b, k0, k), relative(d, k0, k), s);
                SetLandmark(k, Landmark(k0) * Interpolated(left, right, t));
            }
            continue;
        }
        const int index = static_cast<int>(i);
        const float span = c.GetLength(index) - a.GetLength(index);
        // The factor may leave 0..1 and extrapolate: with a at 1000, c at 1100 and 1150 wanted it
        // is 1.5; 1700 would give 7 and is cut to 5. Presets of practically equal length give 0,
        // which avoids dividing by almost nothing.
        const float f = std::fabs(span) < kSameLength
            ? 0.0f
            : std::clamp((GetLength(index) - a.GetLength(index)) / span, -kMaxFitFactor, kMaxFitFactor);
        if (definition.m_FixFirstJoint) {
            const int k0 = joints[0];
            for (size_t j = 1; j < joints.size(); ++j) {
                const int k = joints[j];
                SetLandmark(k, Landmark(k0) * Interpolated(relative(a, k0, k), relative(c, k0, k), f));
            }
        } else {
            // These joints take absolute preset frames, replacing whatever an earlier definition
            // left there.
            for (const int k : joints)
                SetLandmark(k, Interpolated(a.Landmark(k), c.Landmark(k), f));
        }
    }
}

} // namespace Tandrel
