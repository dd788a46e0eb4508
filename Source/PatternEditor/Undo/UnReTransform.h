// The undo record of a move, rotation, scaling or mirroring of shapes or of
// some of their points: one snapshot per transformed shape (the points that
// moved and their world displacements), the shapes' local matrices from
// before the edit and the texture scales of transformed print textures.
// Built before the edit is applied; it owns its snapshots, matrices and
// scales, never the shapes.
#pragma once

#include "Common/Vector.h"
#include "PatternEditor/Shapes/ShapePointLine.h"
#include "PatternEditor/Undo/UnReFunction.h"

#include <map>
#include <memory>
#include <vector>

namespace Tandrel {

class TextureShape2D;

class UnReTransform : public UnReFunction {
public:
    // Transform kinds: 0 move, 1 rotation, 2 to 10 scaling about the anchor
    // of that transform-box handle (mirroring scales by -1).
    static constexpr int KIND_MOVE = 0;
    static constexpr int KIND_ROTATE = 1;
    static constexpr int KIND_LAST_SCALE = 10;

    UnReTransform(PatternEditor* editor, int kind, std::vector<std::unique_ptr<ShapePointLine>> snapshots);

    void Undo(PatternEditor* editor) override;
    void Redo(PatternEditor* editor) override;
    // Rotation 2, scaling 3; a move marks each shape 1 when it moved whole,
    // else 3, and is 3 when any part moved, 1 for whole moves, 0 without
    // snapshots. A move marks its shapes even when only asked its level.
    int GetUpdateLevel() override;
    int MarkUpdateLevel() override;

    int GetKind() const { return m_Kind; }
    const std::vector<std::unique_ptr<ShapePointLine>>& GetSnapshots() const { return m_Snapshots; }

private:
    // sign -1 undoes the point displacements, +1 redoes them.
    void Apply(PatternEditor* editor, float sign);
    bool IsShapeKind() const { return m_Kind >= KIND_ROTATE && m_Kind <= KIND_LAST_SCALE; }
    // Exchanges the shape's local matrix with the stored one and turns a
    // pattern's 2D mesh with it when asked.
    void ExchangeMatrix(std::size_t index, bool turnMesh);
    void MovePoints(const ShapePointLine& snapshot, float sign);
    int MarkMoveLevels();

    int m_Kind;
    std::vector<std::unique_ptr<ShapePointLine>> m_Snapshots;
    std::vector<mat3> m_Matrices;
    std::map<TextureShape2D*, vec2> m_TextureScales;
};

} // namespace Tandrel
