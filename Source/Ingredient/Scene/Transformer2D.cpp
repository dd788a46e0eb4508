#include "Ingredient/Scene/Transformer2D.h"

#include "Common/BinaryIO.h"

#include <cmath>

namespace Tandrel {

namespace {

constexpr unsigned kFirstBinaryMatrixVersion = 50;
constexpr int kMatrixElements = 9;

} // namespace

Transformer2D::Transformer2D()
    : m_LocalMatrix(mat3::Identity())
{
}

void Transformer2D::UpdateGeometry()
{
}

void Transformer2D::DrawTransformBoxGL()
{
    for (Transformer* child : m_Children) {
        if (auto* child2D = dynamic_cast<Transformer2D*>(child))
            child2D->DrawTransformBoxGL();
    }
}

void Transformer2D::DrawTransformBoxPainter(QPainter* painter)
{
    for (Transformer* child : m_Children) {
        if (auto* child2D = dynamic_cast<Transformer2D*>(child))
            child2D->DrawTransformBoxPainter(painter);
    }
}

void Transformer2D::Reset(int type, const char* name)
{
    m_Children.Clear(false);
    m_Children.SetOwns(false);
    m_LocalMatrix = mat3::Identity();
    SetTypeAndName(type, name);
}

mat3 Transformer2D::GetWorldMatrix() const
{
    if (const auto* parent = dynamic_cast<const Transformer2D*>(GetParent()))
        return parent->GetWorldMatrix() * m_LocalMatrix;
    return m_LocalMatrix;
}

mat3 Transformer2D::GetInverseWorldMatrix() const
{
    const mat3 w = GetWorldMatrix();
    const float d = w[4] * w[0] - w[1] * w[3];
    mat3 e = mat3::Identity();
    e[0] = w[4] / d;
    e[1] = -w[1] / d;
    e[3] = -w[3] / d;
    e[4] = w[0] / d;
    e[6] = -(w[6] * e[0] + w[7] * e[3]);
    e[7] = -(w[6] * e[1] + w[7] * e[4]);
    for (int i = 0; i < kMatrixElements; ++i) {
        if (!std::isfinite(e[i]))
            return mat3::Identity();
    }
    return e;
}

float Transformer2D::GetWorldAngle() const
{
    const mat3 w = GetWorldMatrix();
    return AngleDegrees(w[0], w[1]);
}

void Transformer2D::WriteMatrix(FILE* file) const
{
    for (int i = 0; i < kMatrixElements; ++i)
        WriteFloat(file, m_LocalMatrix[i]);
}

bool Transformer2D::ReadMatrix(FILE* file, unsigned version)
{
    mat3 read = mat3::Identity();
    if (version >= kFirstBinaryMatrixVersion) {
        for (int i = 0; i < kMatrixElements; ++i) {
            if (!ReadFloat(file, read[i]))
                return false;
        }
    } else {
        // The text form holds the two rows a c tx / b d ty.
        if (std::fscanf(
                file, "Transformer: %f %f %f %f %f %f\n", &read[0], &read[3], &read[6], &read[1], &read[4], &read[7])
            != 6)
            return false;
    }
    m_LocalMatrix = read;
    return true;
}

} // namespace Tandrel
