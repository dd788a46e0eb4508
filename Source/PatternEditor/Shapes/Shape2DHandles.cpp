// The transform box of a shape: handle numbers, anchors over selections and
// the box drawing.
#include "PatternEditor/Shapes/Shape2D.h"

#include "PatternEditor/Lines/LineGeometry.h"

namespace Tandrel {

namespace {

// Grows the box by the world positions of the shape's outline points
// (curve control points are left out).
void ExpandByOutlinePoints(BoundingRectangle& box, const Shape2D& shape)
{
    const mat3 world = shape.GetWorldMatrix();
    for (const Point* point : shape.GetPointList())
        box.Expand(LineGeometry::Transform(world, point->GetPosition()));
}

vec2 AnchorOf(const BoundingRectangle& box, int anchor)
{
    return BoundingRectangle::GetHandleAnchorPoint(anchor, vec2(box.m_MinX, box.m_MinY), vec2(box.m_MaxX, box.m_MaxY));
}

} // namespace

const Camera* Shape2D::GetCamera() const
{
    const ShapeSceneHooks& hooks = SceneHooks();
    return hooks.editorCamera ? hooks.editorCamera(m_Editor) : nullptr;
}

float Shape2D::PixelsToWorld(float pixels) const
{
    return Tandrel::PixelsToWorld(GetCamera(), pixels);
}

int Shape2D::GetPickedHandle()
{
    return BoundingRectangle::HandleNumber(m_BoundingRect.m_PickedHandle);
}

vec2 Shape2D::GetSelectionAnchor(int anchor) const
{
    BoundingRectangle box;
    box.SetEmpty();
    if (Transformer* parent = GetParent()) {
        for (Transformer* sibling : parent->GetChildren()) {
            auto* shape = dynamic_cast<Shape2D*>(sibling);
            if (shape && shape->IsSelected())
                ExpandByOutlinePoints(box, *shape);
        }
    } else if (IsSelected()) {
        ExpandByOutlinePoints(box, *this);
    }
    return AnchorOf(box, anchor);
}

vec2 Shape2DList::GetHandleAnchor(int anchor) const
{
    BoundingRectangle box;
    box.SetEmpty();
    for (const Shape2D* shape : *this)
        ExpandByOutlinePoints(box, *shape);
    return AnchorOf(box, anchor);
}

void Shape2D::DrawTransformBoxGL()
{
    auto* parent = dynamic_cast<Shape2D*>(GetParent());
    if (parent && parent->GetType() == ElementType2DPattern && parent->IsFullySelected(true))
        return;
    if (IsSelected())
        m_BoundingRect.DrawGL(GetCamera(), vec3(0.0f, 0.0f, 0.0f), 1.0f);
    Transformer2D::DrawTransformBoxGL();
}

void Shape2D::DrawTransformBoxPainter(QPainter* painter)
{
    if (IsSelected() || m_Marked)
        m_BoundingRect.DrawPainter(painter, GetCamera(), m_Marked ? DisplayColours().mark : vec3(0.0f, 0.0f, 0.0f));
    Transformer2D::DrawTransformBoxPainter(painter);
}

} // namespace Tandrel
