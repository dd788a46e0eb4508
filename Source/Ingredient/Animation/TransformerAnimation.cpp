#include "Ingredient/Animation/TransformerAnimation.h"

#include "Common/BinaryIO.h"
#include "Common/ErrorReport.h"
#include "Common/StringIO.h"
#include "Ingredient/Animation/Animation.h"
#include "Ingredient/Animation/AnimationRecords.h"
#include "Ingredient/Animation/BvhData.h"
#include "Ingredient/Scene/Transformer3D.h"

#include <cmath>
#include <string>

namespace Tandrel {

namespace {

// Single precision, as the angle conversions use it.
constexpr float kPi = 3.1415927f;
constexpr double kDegreesToRadians = static_cast<double>(kPi) / 180.0;
constexpr int64_t kKeyBytes = 4 + 64;
// A key of the text form: 17 one-digit numbers, 16 blanks and a line end.
constexpr int64_t kMinKeyTextBytes = 17 + 16 + 1;

static_assert(std::char_traits<char>::length(TransformerAnimation::NoTargetName) == 16);

// Column-major 4x4 in double precision, as the BVH conversion computes.
struct Matrix4d {
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double& operator()(int row, int column) { return m[4 * column + row]; }
    double operator()(int row, int column) const { return m[4 * column + row]; }
};

Matrix4d Multiply(const Matrix4d& a, const Matrix4d& b)
{
    Matrix4d r;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += a(row, k) * b(k, column);
            r(row, column) = sum;
        }
    }
    return r;
}

// Right-handed rotation about axis 0 x, 1 y or 2 z.
Matrix4d AxisRotation(int axis, double radians)
{
    Matrix4d r;
    const double c = std::cos(radians), s = std::sin(radians);
    const int a = (axis + 1) % 3, b = (axis + 2) % 3;
    r(a, a) = c;
    r(a, b) = -s;
    r(b, a) = s;
    r(b, b) = c;
    return r;
}

} // namespace

TransformerAnimation::TransformerAnimation()
{
    Init();
}

TransformerAnimation::TransformerAnimation(int kind, const std::vector<KeyPose>& keys)
{
    Init();
    m_Kind = kind;
    m_Keys = keys;
}

TransformerAnimation::TransformerAnimation(const BvhData& data, const BvhJoint& joint, float scale, int axisX,
    int axisY, int axisZ, bool negateX, bool negateY, bool negateZ, JointNameMap& joints)
{
    Init();
    m_Target = joints[JointKey(joint.name)];
    m_Kind = KindLocalMatrix;
    const int axes[3] = {axisX, axisY, axisZ};
    const bool negate[3] = {negateX, negateY, negateZ};
    for (const int axis : axes)
        TD_CHECK(axis >= 0 && axis <= 2);
    const bool matrixJoint = joint.channels.size() == BvhMatrixChannelCount;
    m_Keys.reserve(static_cast<size_t>(data.GetFrameCount()));
    for (int f = 0; f < data.GetFrameCount(); ++f) {
        Matrix4d m;
        if (matrixJoint) {
            for (const BvhChannel* channel : joint.channels) {
                const int element = channel->code - BvhMatrixChannel;
                m(element / 4, element % 4) = data.GetValue(f, channel->column);
            }
        } else {
            double translation[3] = {joint.offset[0], joint.offset[1], joint.offset[2]};
            for (const BvhChannel* channel : joint.channels) {
                const double value = data.GetValue(f, channel->column);
                if (channel->code <= BvhZrotation)
                    m = Multiply(m, AxisRotation(channel->code, value * kDegreesToRadians));
                else if (channel->code <= BvhZposition)
                    translation[channel->code - BvhXposition] += value;
            }
            for (int k = 0; k < 3; ++k)
                m(k, 3) = translation[k];
        }
        for (int k = 0; k < 3; ++k)
            m(k, 3) *= static_cast<double>(scale);
        Matrix4d remapped = m;
        for (int k = 0; k < 3; ++k) {
            const double sign = negate[k] ? -1.0 : 1.0;
            for (int row = 0; row < 3; ++row)
                remapped(row, k) = sign * m(row, axes[k]);
            remapped(3, k) = 0.0;
            remapped(k, 3) = sign * m(axes[k], 3);
        }
        mat4 key;
        for (int e = 0; e < 16; ++e)
            key[e] = static_cast<float>(remapped.m[e]);
        m_Keys.emplace_back(static_cast<float>(static_cast<double>(f) * data.GetFrameTime()), key);
    }
}

TransformerAnimation::~TransformerAnimation() = default;

void TransformerAnimation::Init()
{
    m_Target = nullptr;
    m_StackIndex = 0;
    m_Kind = KindMatrix;
    m_Component = ComponentAll;
    m_Interpolation = Linear;
    m_Row = 0;
    m_Column = 0;
    m_Spare = 0.0f;
    m_BaseVector = vec3(0.0f, 0.0f, 0.0f);
    m_BaseMatrix = mat4::Identity();
}

bool TransformerAnimation::IsValidLayout(
    int32_t kind, int32_t component, int32_t row, int32_t column, int32_t stackIndex)
{
    if (row < 0 || row > 3 || column < 0 || column > 3 || stackIndex < 0 || stackIndex > MaxStackIndex)
        return false;
    if (kind == KindRotation)
        return component == ComponentAngle;
    return kind >= KindTranslation && kind <= KindLocalMatrix && component >= ComponentX
        && component <= ComponentElement;
}

mat4 TransformerAnimation::BlendedMatrix(uint32_t i, float d) const
{
    const mat4& a = m_Keys[i].m_Matrix;
    const mat4& b = m_Keys[i + 1].m_Matrix;
    const auto blend = [&](int e) { return a[e] * (1.0f - d) + b[e] * d; };
    mat4 m = mat4::Identity();
    switch (m_Kind) {
    case KindRotation:
        TD_CHECK(m_Component == ComponentAngle);
        if (m_Component == ComponentAngle)
            m.SetRotation(blend(12) * kPi / 180.0f, m_BaseVector);
        break;
    case KindTranslation:
    case KindScale: {
        vec3 v = m_BaseVector;
        if (m_Component >= ComponentX && m_Component <= ComponentZ)
            v[m_Component] = blend(12);
        else if (m_Component == ComponentAll)
            v = vec3(blend(12), blend(13), blend(14));
        if (m_Kind == KindTranslation) {
            m[12] = v.x;
            m[13] = v.y;
            m[14] = v.z;
        } else {
            m.SetDiagonal(v);
        }
        break;
    }
    case KindMatrix:
        if (m_Component == ComponentElement) {
            m = m_BaseMatrix;
            m[m_Row + 4 * m_Column] = blend(12);
            break;
        }
        [[fallthrough]];
    case KindLocalMatrix:
        InterpolateMatrix(a, b, d, m);
        break;
    default:
        TD_CHECK(false);
        break;
    }
    return m;
}

void TransformerAnimation::Evaluate(float t)
{
    if (!m_Target || m_Keys.size() < 2)
        return;
    const AnimationMatch match = ClassifyAnimationTime(t, m_Keys.front().m_Time, m_Keys.back().m_Time);
    const uint32_t last = static_cast<uint32_t>(m_Keys.size()) - 1;
    for (uint32_t i = 0; i < last; ++i) {
        const float t0 = m_Keys[i].m_Time, t1 = m_Keys[i + 1].m_Time;
        if (!(t0 <= match.time && match.time <= t1))
            continue;
        // A segment of no length is never blended.
        const float d = t1 > t0 ? (match.time - t0) / (t1 - t0) : 0.0f;
        m_Target->SetAnimatedMatrix(static_cast<unsigned>(m_StackIndex), BlendedMatrix(i, d),
            m_Kind == KindLocalMatrix, match.matchClass, match.distance);
        return;
    }
}

void TransformerAnimation::ReserveKeys(unsigned n)
{
    m_Keys.insert(m_Keys.end(), n, KeyPose(0.0f, mat4::Identity()));
}

void TransformerAnimation::InsertPause(float from, float to)
{
    if (m_Keys.size() < 2)
        return;
    const float pause = to - from;
    size_t shiftFrom = 0;
    if (from == m_Keys.front().m_Time) {
        const mat4 first = m_Keys.front().m_Matrix;
        m_Keys.insert(m_Keys.begin(), {KeyPose(from, first), KeyPose(to, first)});
        shiftFrom = 2;
    } else {
        size_t i = 0;
        while (i + 1 < m_Keys.size() && !(m_Keys[i].m_Time <= from && from < m_Keys[i + 1].m_Time))
            ++i;
        if (i + 1 >= m_Keys.size())
            return;
        const float t0 = m_Keys[i].m_Time, t1 = m_Keys[i + 1].m_Time;
        mat4 held;
        InterpolateMatrix(m_Keys[i].m_Matrix, m_Keys[i + 1].m_Matrix, (from - t0) / (t1 - t0), held);
        m_Keys.insert(m_Keys.begin() + static_cast<std::ptrdiff_t>(i) + 1, {KeyPose(from, held), KeyPose(to, held)});
        shiftFrom = i + 3;
    }
    for (size_t k = shiftFrom; k < m_Keys.size(); ++k)
        m_Keys[k].m_Time += pause;
}

QString TransformerAnimation::GetTargetName() const
{
    return m_Target ? m_Target->GetName() : QString::fromLatin1(NoTargetName);
}

KeyPose TransformerAnimation::ClippedKey(uint32_t index, float weight, float time, bool boundary) const
{
    if (!boundary)
        return m_Keys[index];
    mat4 m;
    InterpolateMatrix(m_Keys[index].m_Matrix, m_Keys[index + 1].m_Matrix, weight, m);
    return KeyPose(time, m);
}

bool TransformerAnimation::Write(FILE* file, float from, float to) const
{
    WriteString(file, GetTargetName());
    bool ok = WriteInt32(file, m_StackIndex) && WriteInt32(file, m_Kind) && WriteInt32(file, m_Component)
        && WriteInt32(file, m_Interpolation) && WriteInt32(file, m_Row) && WriteInt32(file, m_Column)
        && WriteFloat(file, m_Spare) && WriteFloat(file, m_BaseVector.x) && WriteFloat(file, m_BaseVector.y)
        && WriteFloat(file, m_BaseVector.z) && WriteMatrix(file, m_BaseMatrix);
    const auto time = [this](uint32_t i) { return m_Keys[i].m_Time; };
    const uint32_t count = static_cast<uint32_t>(m_Keys.size());
    ok = ok && WriteInt32(file, static_cast<int32_t>(CountClippedKeys(count, time, from, to)));
    WalkClippedKeys(count, time, from, to, [&](const ClippedEntry& e) {
        const KeyPose key = ClippedKey(e.index, e.weight, e.time, e.boundary);
        ok = ok && WriteFloat(file, key.m_Time) && WriteMatrix(file, key.m_Matrix);
    });
    return ok;
}

bool TransformerAnimation::Read(FILE* file, unsigned, JointNameMap& joints)
{
    QString name;
    TransformerAnimation read;
    int32_t count = 0;
    if (!ReadString(file, name) || !ReadInt32(file, read.m_StackIndex) || !ReadInt32(file, read.m_Kind)
        || !ReadInt32(file, read.m_Component) || !ReadInt32(file, read.m_Interpolation)
        || !ReadInt32(file, read.m_Row) || !ReadInt32(file, read.m_Column) || !ReadFloat(file, read.m_Spare)
        || !ReadFloat(file, read.m_BaseVector.x) || !ReadFloat(file, read.m_BaseVector.y)
        || !ReadFloat(file, read.m_BaseVector.z) || !ReadMatrix(file, read.m_BaseMatrix) || !ReadInt32(file, count))
        return false;
    if (!read.HasValidLayout() || !HasBytesFor(file, count, kKeyBytes))
        return false;
    read.m_Keys.resize(static_cast<size_t>(count));
    for (KeyPose& key : read.m_Keys) {
        if (!ReadFloat(file, key.m_Time) || !ReadMatrix(file, key.m_Matrix))
            return false;
    }
    read.m_Target = joints[JointKey(name)];
    *this = std::move(read);
    return true;
}

bool TransformerAnimation::WriteText(FILE* file) const
{
    const int version = kFirstTextVersion + 1;
    bool ok = std::fprintf(file, "\"%s\" %d %d %d %d %d %d ", GetTargetName().toLocal8Bit().constData(),
                  m_StackIndex, m_Kind, m_Component, m_Interpolation, m_Row, m_Column)
        > 0;
    ok = std::fprintf(file, "%f %f %f %f ", static_cast<double>(m_Spare), static_cast<double>(m_BaseVector.x),
             static_cast<double>(m_BaseVector.y), static_cast<double>(m_BaseVector.z))
            > 0
        && ok;
    ok = WriteMatrixText(file, m_BaseMatrix) && WriteRecordEnd(file, version) && ok;
    ok = std::fprintf(file, "KeyPoseCount: %d", static_cast<int>(m_Keys.size())) > 0 && WriteRecordEnd(file, version)
        && ok;
    for (const KeyPose& key : m_Keys)
        ok = key.WriteText(file, version) && ok;
    return ok;
}

bool TransformerAnimation::ReadText(FILE* file, int version, JointNameMap& joints)
{
    QString name;
    ReadQuotedString(file, name);
    TransformerAnimation read;
    int32_t count = 0;
    if (std::fscanf(file, "%d %d %d %d %d %d", &read.m_StackIndex, &read.m_Kind, &read.m_Component,
            &read.m_Interpolation, &read.m_Row, &read.m_Column)
            != 6
        || std::fscanf(file, "%f %f %f %f", &read.m_Spare, &read.m_BaseVector.x, &read.m_BaseVector.y,
               &read.m_BaseVector.z)
            != 4
        || !ReadMatrixText(file, read.m_BaseMatrix) || !ReadRecordEnd(file, version)
        || std::fscanf(file, " KeyPoseCount: %d", &count) != 1 || !ReadRecordEnd(file, version))
        return false;
    if (!read.HasValidLayout() || !HasBytesFor(file, count, kMinKeyTextBytes))
        return false;
    read.m_Keys.resize(static_cast<size_t>(count));
    for (KeyPose& key : read.m_Keys) {
        if (!key.ReadText(file, version))
            return false;
    }
    read.m_Target = joints[JointKey(name)];
    *this = std::move(read);
    return true;
}

bool TransformerAnimation::HasValidLayout() const
{
    return IsValidLayout(m_Kind, m_Component, m_Row, m_Column, m_StackIndex);
}

} // namespace Tandrel
