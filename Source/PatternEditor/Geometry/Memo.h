// A text note the user pins on a shape: drawn at its place in the pattern
// view and, through a triangle of the pattern's 2D mesh and barycentric
// weights, at the same place on the simulated cloth. Owned by the shape's
// MemoList.
#pragma once

#include "Common/Vector.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <span>

namespace Tandrel {

class Pattern;
class PatternEditor;
class Shape2D;

class Memo {
public:
    // For reading: the reader fills in the stored fields.
    Memo(PatternEditor* owner, Pattern* pattern, Shape2D* shape);
    // A new memo; it is located once the pattern's mesh is known
    // (LocateOnMesh, run by the pattern whenever it meshes).
    Memo(PatternEditor* owner, Pattern* pattern, Shape2D* shape, const QString& text, const vec2& position);

    // Text at the world position of the memo, in the memo colour.
    void Draw(const mat3& world) const;
    // The first triangle of the mesh holding the world image of the
    // position; triangle -1 (weights unchanged) when none does. Triangles
    // whose indices leave the point array are skipped.
    void LocateOnMesh(std::span<const vec2> meshPoints, unsigned triangleCount,
        std::span<const std::uint32_t> triangleIndices, const mat3& world);

    void Write(FILE* file) const;
    // False when the record is cut short or its text length is broken.
    bool Read(FILE* file);

    PatternEditor* GetOwner() const { return m_Owner; }
    Pattern* GetPattern() const { return m_Pattern; }
    const QString& GetText() const { return m_Text; }
    void SetText(const QString& text) { m_Text = text; }
    const vec2& GetPosition() const { return m_Position; }
    void SetPosition(const vec2& position) { m_Position = position; }
    // Weights of the triangle's second and third vertex; the first vertex
    // takes 1 minus their sum.
    vec2 GetWeights() const { return {m_Weights[0], m_Weights[1]}; }
    void SetWeights(const vec2& weights)
    {
        m_Weights[0] = weights.x;
        m_Weights[1] = weights.y;
    }
    std::int32_t GetTriangle() const { return m_Triangle; }
    void SetTriangle(std::int32_t triangle) { m_Triangle = triangle; }

private:
    PatternEditor* m_Owner;
    Pattern* m_Pattern;
    QString m_Text;
    // In the owning shape's own coordinates.
    vec2 m_Position {0.0f, 0.0f};
    float m_Weights[2] = {0.0f, 0.0f};
    std::int32_t m_Triangle = -1;
};

} // namespace Tandrel
