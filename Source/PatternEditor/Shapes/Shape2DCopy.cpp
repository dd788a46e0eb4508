// Reset of a shape to its editing defaults and the copy of one shape into
// another (mirrored, moved, re-parented).
#include "PatternEditor/Shapes/Shape2D.h"

namespace Tandrel {

void Shape2D::Reset(bool keepTypeAndName)
{
    if (!keepTypeAndName) {
        Transformer2D::Reset(ElementType2DShape, "Shape2D");
        m_InnerBendingScale = 1.0f;
        m_FoldValue = 0.0f;
    }
    m_Editor = nullptr;
    m_PickedLine = nullptr;
    m_PickedPoint = nullptr;
    m_Shown = true;
    m_IsHole = false;
    m_HidePoints = false;
    m_Changed = true;
    m_Folded = true;
    m_Marked = false;
    m_ModeFlag = false;
    m_EditState = EDIT_STATE_NEW;
    m_BreakPositions.clear();
    m_SplitPositions.clear();
    ResetColor();
}

void Shape2D::CopyFrom(const Shape2D& source, bool mirror, const vec2& offset, Shape2D* newParent)
{
    Reset(false);
    // The source renumbers so that the copied line indices are current.
    const_cast<Shape2D&>(source).UpdateChildIndices();
    m_Editor = source.m_Editor;
    m_Index = source.GetIndex();
    SetFileId(source.GetFileId());
    SetName(source.GetName());
    m_LocalMatrix = source.m_LocalMatrix;
    if (source.GetSelectedFlag())
        SetSelectedFlag(true);

    ReleaseLists();
    m_PointList.CopyFrom(source.m_PointList);
    m_LineList.CopyWithPoints(source.m_LineList, &m_PointList);
    m_PickedPosition = source.m_PickedPosition;
    m_PickedParameter = source.m_PickedParameter;
    if (source.m_PickedLine) {
        const int index = source.m_LineList.IndexOf(source.m_PickedLine);
        m_PickedLine = index >= 0 && static_cast<std::size_t>(index) < m_LineList.Size()
            ? m_LineList[static_cast<std::size_t>(index)]
            : nullptr;
    }
    m_IsHole = source.m_IsHole;
    m_HidePoints = source.m_HidePoints;
    m_Folded = source.m_Folded;
    m_InnerBendingScale = source.m_InnerBendingScale;
    m_FoldValue = source.m_FoldValue;
    m_LineList.UpdateAllSamples();

    if (newParent) {
        const vec2 centre = GetBoundingBoxCenter();
        m_LocalMatrix[6] = centre.x;
        m_LocalMatrix[7] = centre.y;
        mat3 back = mat3::Identity();
        back[6] = -centre.x;
        back[7] = -centre.y;
        TransformPoints(back);
        m_LocalMatrix = newParent->GetInverseWorldMatrix() * m_LocalMatrix;
    }
    if (mirror)
        ScaleInWorld(vec2(-1.0f, 1.0f), GetBoundingBoxCenter());
    TranslateInWorld(offset);
    AdoptOutlineLists();
    UpdateGeometry();
    ResetColor();
}

} // namespace Tandrel
