// The texture drag of the 3D view's edit-texture tool: the ring turns, the
// handles stretch and a drag on the cloth piece moves the print textures of
// the picked piece and of the selected texture shapes beside it. Turns and
// stretches start from the placements saved at the press; a move adds the
// displacement since the previous event.
#include "GuiBase/View3DBase.h"

#include "Cloth/ClothController.h"
#include "Ingredient/Content/Camera.h"
#include "Ingredient/Content/MatMesh.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Patterns/Pattern.h"

#include <cmath>

namespace Tandrel {

namespace {

constexpr float kRadiansPerDegree = 0.017453292519943295f;
// A view ray this close to the texture plane hits it nowhere useful.
constexpr float kParallelRay = 0.00001f;

// Zero has no sign here: 2 and -1 are opposite, 0 and -1 are not.
bool OppositeSigns(float a, float b)
{
    return (a > 0.0f && b < 0.0f) || (a < 0.0f && b > 0.0f);
}

} // namespace

// Finds the point of the 2D pattern that lies under the gizmo's centre on screen, so that the
// print turns and stretches about the gizmo.
vec2 View3DBase::TexturePivot(const Pattern& pattern) const
{
    ClothController* cloth = g_Library.GetClothController();
    auto& shape = const_cast<Pattern&>(pattern);
    if (!cloth || !m_Camera)
        return shape.GetBoundingBoxCenter();
    const vec2 centre = m_Camera->WorldToScreen(m_TextureGizmo.GetCenter());
    // WorldToScreen counts from the bottom, while this pick takes a position from the top, hence
    // the flip.
    const vec2 under = cloth->PickPatternPoint2D(static_cast<int>(centre.x),
        static_cast<int>(static_cast<float>(m_ViewHeight) - centre.y), m_ViewHeight, &shape);
    // A centre off the piece has no pattern point: the piece's middle then.
    return under.x == 0.0f && under.y == 0.0f ? shape.GetBoundingBoxCenter() : under;
}

// Applies one mouse event of the drag, with the picked name choosing turn, stretch or move.
// Returns false just when the view ray runs along the texture plane; with nothing to drag it
// returns true.
bool View3DBase::DragTexture(const vec2& position)
{
    Element* element = m_PickedId != 0 ? Element::FindElement(m_PickedId) : nullptr;
    ClothController* cloth = g_Library.GetClothController();
    auto* mesh = dynamic_cast<MatMesh*>(element);
    Pattern* pattern = cloth && mesh ? cloth->GetPatternOfMatMesh(mesh) : nullptr;
    Texture* texture = pattern ? pattern->GetTexture() : nullptr;
    if (!texture || !m_Camera)
        return true;

    // Whole pixels, as in PickAndStartDrag, so that the start angle and this one are measured from
    // the same grid.
    const vec2 mouse(std::trunc(position.x), std::trunc(static_cast<float>(m_ViewHeight) - position.y));
    const vec2 centre = m_Camera->WorldToScreen(m_TextureGizmo.GetCenter());
    std::vector<TextureShape2D*> collected;
    pattern->CollectSelectedSiblings(collected);
    std::vector<TextureShape2D*> shapes;
    for (TextureShape2D* shape : collected) {
        if (shape->GetTexture())
            shapes.push_back(shape);
    }
    // The selection may no longer match what was saved at the press; the smaller count keeps the
    // indices below within both lists.
    const std::size_t saved = std::min(shapes.size(), m_SavedTextureAngles.size());

    if (m_PickedName == m_TextureGizmo.GetRingName()) {
        // The whole turn since the press, not the step since the last event.
        const float delta = m_TextureGizmo.ScreenDragAngle(centre, mouse) - m_TextureGizmo.GetStartScreenAngle();
        const float start = m_TextureGizmo.GetStartAngle();
        const Camera* libraryCamera = g_Library.FindCamera();
        const float z = libraryCamera ? libraryCamera->GetViewDirection().z : 0.0f;
        m_TextureGizmo.SetAngle(z > 0.0f ? -(start + delta) : start + delta);
        const vec2 pivot = TexturePivot(*pattern);
        for (std::size_t i = 0; i < saved; ++i) {
            TextureShape2D* shape = shapes[i];
            const bool own = shape == pattern;
            // The picked piece seen from its back turns the other way.
            const bool mirrored = own && OppositeSigns(m_TextureGizmo.GetOrientationSign(), z);
            const float angle = m_SavedTextureAngles[i] + (mirrored ? -delta : delta);
            // RotateTexture takes a step, so the current angle is subtracted from the target.
            // Saved at 30, turned by 20 and now at 45, the shape turns by 5. Rounding does not
            // build up over the events.
            shape->RotateTexture(angle - shape->GetTextureAngle(), own ? pivot : shape->GetBoundingBoxCenter());
        }
        vec3 u;
        vec3 v;
        // Read after the shapes have turned, so the gizmo lines up with the new texture direction.
        // If no axes are found, it keeps the old ones.
        if (pattern->GetTextureAxesOnTriangle(u, v, texture, static_cast<std::uint32_t>(m_TextureGizmo.GetTriangle())))
            m_TextureGizmo.SetAxes(u, v);
        for (TextureShape2D* shape : shapes)
            shape->UploadTextureCoordinates();
        m_InteractionMode = InteractionRotate;
    } else if (m_TextureGizmo.HandleOf(m_PickedName) >= 0) {
        m_TextureGizmo.Drag(m_PickedName, mouse, m_TextureGizmo.GetCenter());
        const vec2 stretch = m_TextureGizmo.GetStretch();
        const vec2 pivot = TexturePivot(*pattern);
        for (std::size_t i = 0; i < saved; ++i) {
            TextureShape2D* shape = shapes[i];
            // The stretch multiplies the scale saved at the press: 1.5 on a saved 2 gives 3,
            // however many events came before.
            const vec2 target(stretch.x * m_SavedTextureScales[i].x, stretch.y * m_SavedTextureScales[i].y);
            shape->ScaleTexture(
                target - shape->GetTextureScale(), shape == pattern ? pivot : shape->GetBoundingBoxCenter());
            shape->UploadTextureCoordinates();
        }
    } else {
        const vec3 eye = m_Camera->GetEyePosition();
        vec3 ray = m_Camera->NdcToWorld(m_Camera->ScreenToNdc(mouse.x, mouse.y)) - eye;
        ray.Normalize();
        const vec3& u = m_TextureGizmo.GetAxisU();
        const vec3& v = m_TextureGizmo.GetAxisV();
        vec3 normal = u.Cross(v);
        normal.Normalize();
        if (std::fabs(ray.Dot(normal)) < kParallelRay)
            return false;
        const vec3& anchor = m_TextureGizmo.GetCenter();
        // Distance along the ray to the texture plane. An eye 10 above the plane looking straight
        // down gives -10 / -1 = 10.
        const float t = -(eye - anchor).Dot(normal) / ray.Dot(normal);
        const vec3 hit = eye + ray * t;
        const float a = (hit - anchor).Dot(u);
        const float b = (hit - anchor).Dot(v);
        const float theta = pattern->GetTextureAngle() * kRadiansPerDegree;
        // Turns the displacement from the gizmo's axes by the texture angle. At 90 degrees a step
        // of (1, 0) becomes (0, 1).
        const vec2 offset(a * std::cos(theta) - b * std::sin(theta), a * std::sin(theta) + b * std::cos(theta));
        // The next event measures from this point, so each offset is added once. It must follow
        // the sums above, as anchor may refer to the gizmo's own centre.
        m_TextureGizmo.SetCenter(hit);
        // Moves need no saved placement, so this runs over all textured shapes and not just the
        // first saved ones.
        for (TextureShape2D* shape : shapes) {
            shape->OffsetTexture(offset);
            shape->UploadTextureCoordinates();
        }
    }
    Redraw(false);
    return true;
}

} // namespace Tandrel
