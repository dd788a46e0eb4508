#include "Common/TDGL.h"

#include "Ingredient/Content/Pan.h"

#include "Common/CNumericLocaleScope.h"
#include "Common/ErrorReport.h"
#include "Common/StringIO.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <locale.h>

namespace Tandrel {

namespace {

Pan::JointMapSource s_JointMapSource = nullptr;

// The profile starts at local +z and turns towards -x; the angle accumulates
// in single precision, as the stored boards were built.
constexpr float kProfileStartAngle = 1.5707964f;
constexpr float kProfileAngleStep = 0.12566371f;
constexpr int kProfileSegmentCount = Pan::kProfilePointCount - 1;

constexpr float kBoardColor[4] = {0.3f, 0.8f, 0.35f, 0.4f};
constexpr float kRecordScale = 1.0f;

mat4 FromColumns(const vec3& x, const vec3& y, const vec3& z, const vec3& origin)
{
    return mat4 {{x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, origin.x, origin.y, origin.z, 1}};
}

vec3 Normalized(vec3 v)
{
    v.Normalize();
    return v;
}

// The joint maps hold names as CollectTransformersByName keys them.
QString JointKey(const QString& name)
{
    return QString::fromLatin1(EncodeStoredText(name));
}

bool IsFinite(const mat4& m)
{
    return std::all_of(std::begin(m.m), std::end(m.m), [](float v) { return std::isfinite(v); });
}

} // namespace

void Pan::SetJointMapSource(JointMapSource source)
{
    s_JointMapSource = source;
}

Pan::Pan()
    : Transformer3D(QStringLiteral("Pan"))
    , m_AttachFrame(mat4::Identity())
    , m_RelativeFrame(mat4::Identity())
{
    SetVisible(true);
    BuildProfile();
}

Pan::Pan(const Pan& other)
    : Transformer3D(other.GetName())
    , m_FirstJointName(other.m_FirstJointName)
    , m_SecondJointName(other.m_SecondJointName)
    , m_Height(other.m_Height)
    , m_ArcLengths(other.m_ArcLengths)
    , m_Profile(other.m_Profile)
    , m_AttachFrame(other.m_AttachFrame)
    , m_RelativeFrame(other.m_RelativeFrame)
    , m_RadiusX(other.m_RadiusX)
    , m_RadiusZ(other.m_RadiusZ)
{
    SetType(other.GetType());
    SetSelectedFlag(other.GetSelectedFlag());
    SetVisible(other.IsVisible());
    SetSkip(other.IsSkipped());
    SetLocalMatrix(other.GetLocalMatrix());
    UpdateWorldMatrix();
}

void Pan::BuildProfile()
{
    m_Profile.clear();
    m_ArcLengths.clear();
    float angle = kProfileStartAngle;
    for (int i = 0; i < kProfileSegmentCount; ++i) {
        m_Profile.emplace_back(m_RadiusX * std::cos(angle), m_RadiusZ * std::sin(angle));
        angle += kProfileAngleStep;
    }
    m_Profile.emplace_back(0.0f, m_RadiusZ);
    float perimeter = 0;
    m_ArcLengths.push_back(perimeter);
    for (int i = 0; i < kProfileSegmentCount; ++i) {
        perimeter += (m_Profile[i + 1] - m_Profile[i]).Length();
        m_ArcLengths.push_back(perimeter);
    }
}

void Pan::SetRadiusX(float radius)
{
    m_RadiusX = radius;
    BuildProfile();
}

void Pan::SetRadiusZ(float radius)
{
    m_RadiusZ = radius;
    BuildProfile();
}

void Pan::UpdateRelativeFrame()
{
    m_RelativeFrame = m_AttachFrame.RigidInverse() * GetLocalMatrix();
}

void Pan::Translate(const vec3& offset)
{
    mat4 local = GetLocalMatrix();
    local[12] += offset.x;
    local[13] += offset.y;
    local[14] += offset.z;
    SetLocalMatrix(local);
    UpdateRelativeFrame();
}

void Pan::Rotate(const vec3& axis, float angle, const vec3&)
{
    mat4 rotation = mat4::Identity();
    rotation.SetRotation(angle, axis);
    mat4 local = GetLocalMatrix();
    const vec3 position = local.GetTranslation();
    local[12] = local[13] = local[14] = 0;
    local = rotation * local;
    local[12] = position.x;
    local[13] = position.y;
    local[14] = position.z;
    SetLocalMatrix(local);
    UpdateRelativeFrame();
}

vec3 Pan::GetPosition() const
{
    return GetLocalMatrix().GetTranslation();
}

void Pan::Pick(const vec3&, const vec3&, int* outId)
{
    Select();
    if (outId)
        *outId = GetId();
}

void Pan::AttachWithReset()
{
    JointMap joints;
    if (s_JointMapSource)
        s_JointMapSource(joints);
    AttachToJoints(true, joints);
}

void Pan::SetFirstJointName(const QString& name)
{
    m_FirstJointName = name;
    AttachWithReset();
}

void Pan::SetSecondJointName(const QString& name)
{
    m_SecondJointName = name;
    AttachWithReset();
}

void Pan::BuildAttachFrame(const vec3& p0, const vec3& p1, const vec3& up)
{
    const vec3 yAxis = Normalized(p1 - p0);
    const vec3 xAxis = Normalized(yAxis.Cross(up));
    const vec3 zAxis = Normalized(xAxis.Cross(yAxis));
    m_AttachFrame = FromColumns(xAxis, yAxis, zAxis, (p0 + p1) * 0.5f);
}

void Pan::AttachToJoints(bool reset, const JointMap& joints)
{
    if (m_FirstJointName == m_SecondJointName)
        return;
    if (m_FirstJointName.isEmpty() || m_SecondJointName.isEmpty()) {
        m_AttachFrame = mat4::Identity();
        return;
    }
    const auto first = joints.find(JointKey(m_FirstJointName));
    const auto second = joints.find(JointKey(m_SecondJointName));
    if (first == joints.end() || second == joints.end() || !first->second || !second->second)
        return;
    const vec3 p0 = first->second->GetPosition();
    const vec3 p1 = second->second->GetPosition();
    const mat4 firstWorld = first->second->GetWorldMatrix();
    BuildAttachFrame(p0, p1, Normalized(vec3(firstWorld[4], firstWorld[5], firstWorld[6])));
    if (reset) {
        m_RelativeFrame = mat4::Identity();
        m_Height = (p1 - p0).Length();
    }
    SetLocalMatrix(m_AttachFrame * m_RelativeFrame);
}

float Pan::ToNormalizedHeight(float y) const
{
    // Coincident joints give a board of height 0.
    return m_Height != 0 ? y / m_Height : 0.0f;
}

vec2 Pan::ToSurfaceCoords(float u, float v) const
{
    return {u * GetPerimeter(), v * m_Height};
}

float Pan::ArcToNormalized(float s) const
{
    // Zero radii collapse the band to its axis: every arc is the same point.
    const float perimeter = GetPerimeter();
    if (perimeter == 0)
        return 0.0f;
    return std::fmod(s, perimeter) / perimeter;
}

bool Pan::LocalSurfacePoint(float s, float y, vec3& point) const
{
    TD_CHECK(m_ArcLengths.size() == kProfilePointCount && m_Profile.size() == kProfilePointCount);
    const float perimeter = GetPerimeter();
    float b = perimeter > 0 ? std::fmod(std::fabs(s), perimeter) : 0.0f;
    if (s > 0)
        b = perimeter - b;
    b = std::clamp(b, 0.0f, perimeter);
    for (int i = 0; i < kProfileSegmentCount; ++i) {
        const float start = m_ArcLengths[i];
        const float end = m_ArcLengths[i + 1];
        if (!(start <= b && b <= end))
            continue;
        // Segments of zero length occur only on a band of zero radius.
        const float t = end > start ? (b - start) / (end - start) : 0.0f;
        const vec2& p0 = m_Profile[i];
        const vec2& p1 = m_Profile[i + 1];
        point = vec3((1 - t) * p0.x + t * p1.x, y, (1 - t) * p0.y + t * p1.y);
        return true;
    }
    return false;
}

vec3 Pan::ProfilePoint(float s, float y) const
{
    vec3 local;
    const bool found = LocalSurfacePoint(s, y, local);
    TD_CHECK(found);
    if (!found)
        return vec3(0, 0, 0);
    return TransformPoint(GetLocalMatrix(), local);
}

mat4 Pan::SurfaceMatrix(float s, float y) const
{
    vec3 local;
    const bool found = LocalSurfacePoint(s, y, local);
    TD_CHECK(found);
    if (!found)
        return mat4::Identity();
    const mat4& placement = GetLocalMatrix();
    const vec3 point = TransformPoint(placement, local);
    const vec3 up = Normalized(vec3(placement[4], placement[5], placement[6]));
    const vec3 outwards = point - placement.GetTranslation();
    const vec3 normal = Normalized(outwards - up * outwards.Dot(up));
    const vec3 side = Normalized(up.Cross(normal));
    return FromColumns(side, up, normal, point);
}

void Pan::DrawBoard() const
{
    if (!IsVisible())
        return;
    glPushAttrib(GL_LIGHTING_BIT);
    glPushMatrix();
    glMultMatrixf(GetLocalMatrix().Data());
    glDisable(GL_LIGHTING);
    glLoadName(static_cast<GLuint>(GetId()));
    glColor4fv(kBoardColor);
    const float bottom = -m_Height / 2;
    const float top = m_Height / 2;
    glBegin(GL_QUADS);
    for (int i = 0; i < kProfileSegmentCount; ++i) {
        const vec2& a = m_Profile[i];
        const vec2& b = m_Profile[i + 1];
        glVertex3f(b.x, bottom, b.y);
        glVertex3f(a.x, bottom, a.y);
        glVertex3f(a.x, top, a.y);
        glVertex3f(b.x, top, b.y);
    }
    glEnd();
    glPopMatrix();
    glPopAttrib();
}

bool Pan::WriteText(FILE* file) const
{
    const CNumericLocaleScope numbers;
    bool ok = std::fprintf(file, "\"%s\" \"%s\" \"%s\" ", EncodeStoredText(GetName()).constData(),
                  EncodeStoredText(m_FirstJointName).constData(), EncodeStoredText(m_SecondJointName).constData())
        >= 0;
    for (float value : m_RelativeFrame.m)
        ok = std::fprintf(file, "%f ", value) >= 0 && ok;
    for (float value : GetLocalMatrix().m)
        ok = std::fprintf(file, "%f ", value) >= 0 && ok;
    ok = std::fprintf(file, "%d %f %f %f %f|^^|", 0, m_Height, m_RadiusX, m_RadiusZ, kRecordScale) >= 0 && ok;
    return ok;
}

bool Pan::ReadText(FILE* file, int fileFormat, const JointMap& joints)
{
    const CNumericLocaleScope numbers;
    QString name;
    QString firstJoint;
    QString secondJoint;
    ReadQuotedString(file, name);
    ReadQuotedString(file, firstJoint);
    ReadQuotedString(file, secondJoint);
    mat4 relative;
    mat4 local;
    for (float& value : relative.m) {
        if (std::fscanf(file, "%f ", &value) != 1)
            return false;
    }
    for (float& value : local.m) {
        if (std::fscanf(file, "%f ", &value) != 1)
            return false;
    }
    int unusedFlag = 0;
    float height = 0;
    float radiusX = 0;
    float radiusZ = 0;
    float unusedScale = 0;
    if (std::fscanf(file, "%d %f %f %f %f", &unusedFlag, &height, &radiusX, &radiusZ, &unusedScale) != 5)
        return false;
    if (fileFormat == 1) {
        // Format 1 ends its records with a line break, which this skips.
        int unusedNext = 0;
        [[maybe_unused]] const int converted = std::fscanf(file, "%d", &unusedNext);
    } else {
        [[maybe_unused]] const int converted = std::fscanf(file, "|^^|");
    }
    if (!IsFinite(relative) || !IsFinite(local) || !std::isfinite(height) || !std::isfinite(radiusX)
        || !std::isfinite(radiusZ))
        return false;

    SetName(name);
    m_FirstJointName = firstJoint;
    m_SecondJointName = secondJoint;
    m_RelativeFrame = relative;
    SetLocalMatrix(local);
    m_Height = height;
    m_RadiusX = radiusX;
    m_RadiusZ = radiusZ;
    AttachToJoints(false, joints);
    BuildProfile();
    return true;
}

} // namespace Tandrel
