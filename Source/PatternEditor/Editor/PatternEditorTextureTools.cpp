// The texture tools of the pattern window: tool 11 moves, turns and scales
// the textures of the selected patterns or print textures beside the picked
// one with the gizmo, tool 12 drags a rectangle that becomes a texture
// shape, and tool 13 only shows its cursors (the 2D view places the print
// texture). These are mode cases of the three mouse handlers.
#include "PatternEditor/Editor/PatternEditor.h"

#include "Common/ErrorReport.h"
#include "Common/InputState.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Shapes/TextureShape.h"
#include "PatternEditor/Undo/Properties/UnReTransformTexture.h"
#include "PatternEditor/Undo/UnReSelection.h"

#include <QCoreApplication>

#include <cmath>

namespace Tandrel {

namespace {

constexpr int PICK_LINES_AND_INSIDE = Shape2D::PICK_LINES | Shape2D::PICK_INSIDE;
// A texture drag of this length or less records nothing (pattern units).
constexpr float MINIMUM_TEXTURE_DRAG = 0.01f;
// Tool 12 makes nothing of a rectangle this narrow or less in either
// direction (pattern units).
constexpr float MINIMUM_TEXTURE_SHAPE_SIDE = 1.0f;
constexpr std::size_t RECTANGLE_CORNERS = 4;

QString Tr(const char* text)
{
    return QCoreApplication::translate("PatternEditor", text);
}

// The resize cursor that lies along the direction from the gizmo centre
// (degrees in [0, 360)).
int GizmoCursorByAngle(float degrees)
{
    if (degrees >= 337.5f || degrees < 22.5f || (degrees >= 157.5f && degrees < 202.5f))
        return PatternEditor::CURSOR_RESIZE_HORIZONTAL;
    if ((degrees >= 22.5f && degrees < 67.5f) || (degrees >= 202.5f && degrees < 247.5f))
        return PatternEditor::CURSOR_RESIZE_RISING_DIAGONAL;
    if ((degrees >= 67.5f && degrees < 112.5f) || (degrees >= 247.5f && degrees < 292.5f))
        return PatternEditor::CURSOR_RESIZE_VERTICAL;
    return PatternEditor::CURSOR_RESIZE_FALLING_DIAGONAL;
}

int GizmoCursor(int handle, float degrees)
{
    if (handle == TextureEdit::PICKED_RING)
        return PatternEditor::CURSOR_ROTATE;
    if (handle == TextureEdit::PICKED_NONE)
        return PatternEditor::CURSOR_EDIT_TEXTURE;
    return GizmoCursorByAngle(degrees);
}

// The selected texture shapes beside the shape (its parent's children)
// that carry a texture, in child order.
std::vector<TextureShape2D*> TexturedSiblings(const TextureShape2D& shape)
{
    std::vector<TextureShape2D*> siblings;
    shape.CollectSelectedSiblings(siblings);
    std::erase_if(siblings, [](const TextureShape2D* s) { return s->GetTexture() == nullptr; });
    return siblings;
}

} // namespace

// --- Tool 11 ---

void PatternEditor::RecordTexturePlacements(const std::vector<TextureShape2D*>& shapes)
{
    m_TexturePositions.clear();
    m_TextureScales.clear();
    m_TextureAngles.clear();
    for (const TextureShape2D* shape : shapes) {
        m_TexturePositions.emplace_back(shape->GetTexturePositionX(), shape->GetTexturePositionY());
        m_TextureScales.push_back(shape->GetTextureScale());
        m_TextureAngles.push_back(shape->GetTextureAngle());
    }
}

bool PatternEditor::PressEditTexture(vec2 point, int* cursorId)
{
    *cursorId = CURSOR_EDIT_TEXTURE;
    std::vector<ObjectSelectionState> before = SaveSceneSelection();
    const bool shift = IsModifierHeld(KEY_MODIFIER_SHIFT);
    // A press on a rotation or scale handle keeps the shape; any other
    // press picks anew.
    const int handle = m_PickedShape ? m_TextureEdit.PickHandle(point) : TextureEdit::PICKED_NONE;
    m_TextureEdit.SetPickedHandle(handle);
    if (!m_PickedShape || handle == TextureEdit::PICKED_NONE)
        m_PickedShape = PickShape(this, point, PickPixels(), true, PICK_LINES_AND_INSIDE);

    if (TextureShape2D* picked = GetPickedTextureShape()) {
        m_BoxSelecting = false;
        if (!picked->IsSelected())
            picked->SelectNode(false, !shift, true);
        else if (shift)
            picked->DeselectAll();
        if (picked->GetTexture()) {
            RecordTexturePlacements(TexturedSiblings(*picked));
            if (handle == TextureEdit::PICKED_NONE) {
                m_TextureEdit.SetAngleAndCenter(point, picked->GetWorldAngle() + picked->GetTextureAngle());
                m_PrintTextureEdit.SetShown(false);
            } else {
                m_PrintTextureEdit.SetShown(true);
            }
            m_PrintTextureEdit.SetAngleAndCenter(m_TextureEdit.GetCenter(), m_TextureEdit.GetAngle());
            m_PrintTextureEdit.SetScale(vec2(1.0f, 1.0f));
            m_PrintTextureEdit.SetDragStartAngle(m_PrintTextureEdit.GetAngleToPoint(point));
        } else {
            m_PrintTextureEdit.SetShown(false);
        }
    } else {
        if (!shift)
            g_Library.DeselectAll();
        m_BoxSelecting = true;
        m_BoxStart = m_BoxEnd = point;
        m_PrintTextureEdit.SetShown(false);
    }
    *cursorId = GizmoCursor(handle, m_TextureEdit.GetAngleToPoint(point));
    PushSelectionChange(*this, std::move(before));
    return true;
}

bool PatternEditor::MoveEditTexture(vec2 moveDelta, int* cursorId)
{
    *cursorId = CURSOR_EDIT_TEXTURE;
    if (m_BoxSelecting) {
        m_BoxEnd = m_CursorPosition;
        return true;
    }
    TextureShape2D* picked = GetPickedTextureShape();
    if (!picked || !picked->GetTexture())
        return false;
    if (!m_LeftDragBinding) {
        const int handle = m_TextureEdit.PickHandle(m_CursorPosition);
        *cursorId = GizmoCursor(handle, m_TextureEdit.GetAngleToPoint(m_CursorPosition));
        return true;
    }
    const int handle = m_TextureEdit.GetLastPickedHandle();
    const std::vector<TextureShape2D*> shapes = TexturedSiblings(*picked);
    // The picked shape turns and scales about the gizmo, the others about
    // their own centres.
    const auto pivotOf = [&](TextureShape2D* shape) {
        return shape == picked ? m_TextureEdit.GetCenter() : shape->GetBoundingBoxCenter();
    };
    const float start = m_PrintTextureEdit.GetDragStartAngle();
    if (handle == TextureEdit::PICKED_NONE) {
        m_TextureEdit.SetAngleAndCenter(m_CursorPosition, m_TextureEdit.GetAngle());
        for (TextureShape2D* shape : shapes)
            shape->MoveTexture(moveDelta);
    } else if (handle == TextureEdit::PICKED_RING) {
        const float pointer = m_PrintTextureEdit.GetAngleToPoint(m_CursorPosition);
        m_PrintTextureEdit.SetAngle(pointer - start + m_TextureEdit.GetAngle());
        for (std::size_t i = 0; i < shapes.size() && i < m_TextureAngles.size(); ++i)
            shapes[i]->RotateTexture(
                pointer + m_TextureAngles[i] - start - shapes[i]->GetTextureAngle(), pivotOf(shapes[i]));
        *cursorId = CURSOR_ROTATE;
    } else {
        m_PrintTextureEdit.DragHandle(handle, m_CursorPosition);
        const vec2 factors = m_PrintTextureEdit.GetScale();
        for (std::size_t i = 0; i < shapes.size() && i < m_TextureScales.size(); ++i) {
            const vec2 scale = shapes[i]->GetTextureScale();
            const vec2 delta(factors.x * m_TextureScales[i].x - scale.x, factors.y * m_TextureScales[i].y - scale.y);
            shapes[i]->ScaleTexture(delta, pivotOf(shapes[i]));
        }
        *cursorId = GizmoCursorByAngle(start);
    }
    return true;
}

void PatternEditor::ReleaseEditTexture()
{
    if (m_BoxSelecting) {
        BoxSelectWithUndo(IsModifierHeld(KEY_MODIFIER_SHIFT));
    } else if (TextureShape2D* picked = GetPickedTextureShape()) {
        const vec2 drag = m_CursorPosition - m_ButtonDownPosition;
        if (drag.Length() > MINIMUM_TEXTURE_DRAG && picked->GetTexture()) {
            const std::vector<TextureShape2D*> shapes = TexturedSiblings(*picked);
            for (TextureShape2D* shape : shapes)
                shape->UploadTextureCoordinates();
            PushUndo(new UnReTransformTexture(this, shapes, m_TexturePositions, m_TextureScales, m_TextureAngles));
        }
        if (m_TextureEdit.GetLastPickedHandle() != TextureEdit::PICKED_NONE && picked->GetTexture())
            m_TextureEdit.SetAngleAndCenter(m_PrintTextureEdit.GetCenter(), m_PrintTextureEdit.GetAngle());
    }
    m_PrintTextureEdit.SetShown(false);
    m_BoxSelecting = false;
}

// --- Tool 12 ---

bool PatternEditor::PressTextureShape(vec2 point)
{
    m_ClickPoints.assign(RECTANGLE_CORNERS, point);
    return true;
}

bool PatternEditor::MoveTextureShape()
{
    if (m_DrawingStarted && m_ClickPoints.size() == RECTANGLE_CORNERS) {
        const vec2 press = m_ButtonDownPosition;
        m_ClickPoints[1] = vec2(press.x, m_CursorPosition.y);
        m_ClickPoints[2] = m_CursorPosition;
        m_ClickPoints[3] = vec2(m_CursorPosition.x, press.y);
    }
    return true;
}

void PatternEditor::ReleaseTextureShape()
{
    const vec2 drag = m_CursorPosition - m_ButtonDownPosition;
    if (m_ClickPoints.size() != RECTANGLE_CORNERS || std::fabs(drag.x) <= MINIMUM_TEXTURE_SHAPE_SIDE
        || std::fabs(drag.y) <= MINIMUM_TEXTURE_SHAPE_SIDE)
        return;
    Shape2D* hit = PickShape(this, m_ClickPoints.front(), PickPixels(), false, PICK_LINES_AND_INSIDE);
    if (!hit) {
        Tandrel::ShowMessage(Tr("Please click inside of Pattern."));
        return;
    }
    if (Pattern* pattern = FindParentPattern(hit))
        AddTextureShape(pattern, new TextureShape(m_ClickPoints, pattern, this, true));
}

} // namespace Tandrel
