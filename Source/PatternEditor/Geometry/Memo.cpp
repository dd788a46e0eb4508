#include "Common/TDGL.h"

#include "PatternEditor/Geometry/Memo.h"

#include "Common/BinaryIO.h"
#include "Common/GeometricTests.h"
#include "Common/StringIO.h"
#include "PatternEditor/Shapes/LabelText.h"
#include "PatternEditor/Lines/LineGeometry.h"

namespace Tandrel {

namespace {

constexpr float MEMO_RED = 0.1f;
constexpr float MEMO_GREEN = 0.1f;
constexpr float MEMO_BLUE = 1.0f;
// Weights this far below 0, or summing this far above 1, still count as
// inside, so a memo on a shared edge is not lost.
constexpr float WEIGHT_TOLERANCE = 1e-5f;

} // namespace

Memo::Memo(PatternEditor* owner, Pattern* pattern, Shape2D* /*shape*/)
    : m_Owner(owner)
    , m_Pattern(pattern)
{
}

Memo::Memo(PatternEditor* owner, Pattern* pattern, Shape2D* shape, const QString& text, const vec2& position)
    : Memo(owner, pattern, shape)
{
    m_Text = text;
    m_Position = position;
}

void Memo::Draw(const mat3& world) const
{
    glPushAttrib(GL_CURRENT_BIT | GL_POLYGON_BIT);
    glColor3f(MEMO_RED, MEMO_GREEN, MEMO_BLUE);
    const vec2 p = LineGeometry::Transform(world, m_Position);
    RenderLabel(vec3(p.x, p.y, 0.0f), m_Text, MEMO_POINT_SIZE);
    glPopAttrib();
}

void Memo::LocateOnMesh(std::span<const vec2> meshPoints, unsigned triangleCount,
    std::span<const std::uint32_t> triangleIndices, const mat3& world)
{
    m_Triangle = -1;
    const vec2 p = LineGeometry::Transform(world, m_Position);
    for (unsigned t = 0; t < triangleCount && 3 * static_cast<std::size_t>(t) + 2 < triangleIndices.size(); ++t) {
        const std::uint32_t ia = triangleIndices[3 * t];
        const std::uint32_t ib = triangleIndices[3 * t + 1];
        const std::uint32_t ic = triangleIndices[3 * t + 2];
        if (ia >= meshPoints.size() || ib >= meshPoints.size() || ic >= meshPoints.size())
            continue;
        vec3 w;
        if (!Barycentric2D(meshPoints[ia], meshPoints[ib], meshPoints[ic], p, w))
            continue;
        if (w.x >= -WEIGHT_TOLERANCE && w.y >= -WEIGHT_TOLERANCE && w.z >= -WEIGHT_TOLERANCE
            && w.x + w.y + w.z <= 1.0f + WEIGHT_TOLERANCE) {
            m_Triangle = static_cast<std::int32_t>(t);
            m_Weights[0] = w.y;
            m_Weights[1] = w.z;
            return;
        }
    }
}

void Memo::Write(FILE* file) const
{
    WriteString(file, m_Text);
    WriteFloat(file, m_Position.x);
    WriteFloat(file, m_Position.y);
    WriteFloat(file, m_Weights[0]);
    WriteFloat(file, m_Weights[1]);
    WriteInt32(file, m_Triangle);
}

bool Memo::Read(FILE* file)
{
    return ReadString(file, m_Text) && ReadFloat(file, m_Position.x) && ReadFloat(file, m_Position.y)
        && ReadFloat(file, m_Weights[0]) && ReadFloat(file, m_Weights[1]) && ReadInt32(file, m_Triangle);
}

} // namespace Tandrel
