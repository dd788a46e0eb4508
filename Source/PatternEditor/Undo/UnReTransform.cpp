#include "PatternEditor/Undo/UnReTransform.h"

#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Lines/LineGeometry.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Shapes/TextureShape2D.h"
#include "PatternEditor/Undo/UndoRefresh.h"

#include <algorithm>

#include <utility>

namespace Tandrel {

UnReTransform::UnReTransform(PatternEditor* editor, int kind, std::vector<std::unique_ptr<ShapePointLine>> snapshots)
    : m_Kind(kind)
    , m_Snapshots(std::move(snapshots))
{
    m_Matrices.reserve(m_Snapshots.size());
    for (const std::unique_ptr<ShapePointLine>& snapshot : m_Snapshots) {
        Shape2D* shape = snapshot->GetSource();
        m_Matrices.push_back(shape ? shape->GetLocalMatrix() : mat3::Identity());
        auto* print = dynamic_cast<TextureShape2D*>(shape);
        if (print && print->GetType() == ElementTypePrintTexture && print->GetTexture())
            m_TextureScales[print] = print->GetTextureScale();
    }
    if (!m_Snapshots.empty())
        ShowInSceneTree(editor, m_Snapshots.front()->GetSource());
}

void UnReTransform::Undo(PatternEditor* editor)
{
    Apply(editor, -1.0f);
}

void UnReTransform::Redo(PatternEditor* editor)
{
    Apply(editor, 1.0f);
}

void UnReTransform::Apply(PatternEditor* editor, float sign)
{
    for (std::size_t i = 0; i < m_Snapshots.size(); ++i) {
        Shape2D* shape = m_Snapshots[i]->GetSource();
        if (!shape)
            continue;
        if (IsShapeKind()) {
            // A shape nothing of which is selected any more stays as it is.
            if (!shape->IsSelected())
                continue;
            ExchangeMatrix(i, m_Kind == KIND_ROTATE);
            if (auto* textured = dynamic_cast<TextureShape2D*>(shape)) {
                const auto scale = m_TextureScales.find(textured);
                if (scale != m_TextureScales.end() && textured->GetTexture())
                    textured->SetTextureScale(scale->second);
                textured->UpdateTextureCoordinates();
                textured->UploadTextureCoordinates();
            }
        } else if (shape->IsFullySelected(true)) {
            ExchangeMatrix(i, true);
        } else {
            MovePoints(*m_Snapshots[i], sign);
        }
    }
    if (!m_Snapshots.empty())
        ShowInSceneTree(editor, m_Snapshots.front()->GetSource());
}

void UnReTransform::ExchangeMatrix(std::size_t index, bool turnMesh)
{
    Shape2D* shape = m_Snapshots[index]->GetSource();
    const mat3 previous = shape->GetLocalMatrix();
    shape->SetLocalMatrix(m_Matrices[index]);
    m_Matrices[index] = previous;
    shape->UpdateGeometry();
    auto* pattern = dynamic_cast<Pattern*>(shape);
    if (!turnMesh || !pattern || !pattern->GetMeshPoints2D() || pattern->GetMeshVertexCount() == 0)
        return;
    // The mesh turns with the pattern and need not be rebuilt.
    const mat3 turn = shape->GetLocalMatrix() * previous.Inverse();
    const std::uint32_t count = pattern->GetMeshVertexCount();
    const vec2* points = pattern->GetMeshPoints2D();
    auto* turned = new vec2[count];
    for (std::uint32_t k = 0; k < count; ++k)
        turned[k] = LineGeometry::Transform(turn, points[k]);
    pattern->SetMeshPoints2D(turned);
}

void UnReTransform::MovePoints(const ShapePointLine& snapshot, float sign)
{
    Shape2D* shape = snapshot.GetSource();
    // Only the linear part: the displacements are world vectors.
    const mat3 inverse = shape->GetInverseWorldMatrix();
    const std::vector<vec2>& offsets = snapshot.GetOffsets();
    std::size_t next = 0;
    for (const PointList* points : {&snapshot.GetMovedEndPoints(), &snapshot.GetMovedControlPoints()}) {
        for (Point* point : *points) {
            if (next >= offsets.size())
                break;
            const vec2 d = offsets[next++] * sign;
            point->SetPosition(
                point->GetPosition() + vec2(inverse[0] * d.x + inverse[3] * d.y, inverse[1] * d.x + inverse[4] * d.y));
        }
    }
    shape->UpdateGeometry();
}

int UnReTransform::MarkMoveLevels()
{
    int level = LEVEL_NONE;
    for (const std::unique_ptr<ShapePointLine>& snapshot : m_Snapshots) {
        Shape2D* shape = snapshot->GetSource();
        const int shapeLevel = shape && shape->IsFullySelected(true) ? LEVEL_MOVED : LEVEL_OUTLINE;
        MarkShape(shape, shapeLevel);
        level = std::max(level, shapeLevel);
    }
    return level;
}

int UnReTransform::GetUpdateLevel()
{
    if (m_Kind == KIND_ROTATE)
        return LEVEL_ROTATED;
    if (IsShapeKind())
        return LEVEL_OUTLINE;
    return MarkMoveLevels();
}

int UnReTransform::MarkUpdateLevel()
{
    if (!IsShapeKind())
        return MarkMoveLevels();
    const int level = GetUpdateLevel();
    for (const std::unique_ptr<ShapePointLine>& snapshot : m_Snapshots)
        MarkShape(snapshot->GetSource(), level);
    return level;
}

} // namespace Tandrel
