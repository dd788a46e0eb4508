// What the 3D window draws after the scene: the drag preview of a pattern
// moved with the edit-pattern tool, the arrangement boards and points (also
// in pick form), the gizmo and the colour legend of the pressure and strain
// maps; and the output-frame state handed to the renderer.
#include "Common/TDGL.h"

#include "GuiBase/View3DBase.h"

#include "Cloth/ClothController.h"
#include "GuiBase/Text.h"
#include "GuiBase/TransformGizmo.h"
#include "Ingredient/Content/Arrangement.h"
#include "Ingredient/Content/Camera.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Content/Pan.h"
#include "Ingredient/Content/Shape.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Lines/Line.h"
#include "PatternEditor/Patterns/Pattern.h"

#include <span>

namespace Tandrel {

namespace {

constexpr int kPressureMapMode = 5;
constexpr int kStrainMapMode = 6;
// The legend: a bar of four colour bands beside the top right corner, its
// labels to its right (pixels).
constexpr float kBarWidth = 30.0f;
constexpr float kBarHeight = 200.0f;
constexpr float kBarRightMargin = 80.0f;
constexpr float kBarTopMargin = 40.0f;
constexpr float kLabelX = 40.0f;
// Five colours bound four bands: DrawOverlay gives band k colour k at its bottom and k + 1 at its
// top. Neighbouring bands share a colour, so the bar has no seams. Index 0 is the low end.
constexpr float kBarColours[5][3] = {{0.627f, 0.125f, 0.941f}, {0, 0, 1}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
constexpr float kOverlayLineWidth = 2.0f;
constexpr GLint kStippleFactor = 4;
// Alternate bits, each stretched by the factor of 4, give dashes of four pixels with gaps of four.
constexpr GLushort kStipplePattern = 0xAAAA;
constexpr float kPickedConnectorColour[3] = {0.9529412f, 0.1f, 0.25490198f};

bool ShowsColourMap(const ClothController* cloth)
{
    return cloth && (cloth->m_DisplayMode == kPressureMapMode || cloth->m_DisplayMode == kStrainMapMode);
}

bool IsDragged(const Line& line)
{
    return line.IsSelected() || line.IsPicked();
}

void Vertex(const vec3& p)
{
    glVertex3f(p.x, p.y, p.z);
}

} // namespace

bool View3DBase::SetShowRenderFrame(bool show)
{
    m_ShowRenderFrame = show;
    return m_ShowRenderFrame;
}

void View3DBase::SetRenderFrameSize(unsigned width, unsigned height)
{
    m_RenderFrameWidth = static_cast<float>(width);
    m_RenderFrameHeight = static_cast<float>(height);
}

// Draws the dragged lines of the picked pattern a second time, moved by m_SeamOverlayOffset, and
// ties them to their old places with dashed connectors. Nothing is drawn unless a drag is on and
// the cloth has a picked pattern and a render shape with positions.
void View3DBase::DrawSeamOverlay()
{
    ClothController* cloth = g_Library.GetClothController();
    Pattern* pattern = cloth ? cloth->GetPickedPattern() : nullptr;
    const Shape* shape = cloth && cloth->GetRenderShape() ? cloth->GetRenderShape()->GetShape() : nullptr;
    if (!m_SeamOverlayDrag || !pattern || !shape || !shape->GetPositionArray())
        return;
    // The cast relies on vec3 having the layout of one vertex in the position array, and on
    // GetVertexCount counting such triples.
    const std::span<const vec3> positions(
        reinterpret_cast<const vec3*>(shape->GetPositionArray()), shape->GetVertexCount());
    // Particle paths hold indices local to the pattern, while the positions cover the whole render
    // shape. With a base of 100, entry 7 is position 107.
    const std::uint32_t base = pattern->ComputeSolverIndexOffset();
    const auto positionOf = [&](std::uint32_t entry, vec3& out) {
        // Widened before the addition, so that a large base plus entry cannot wrap round in 32
        // bits and pass the bounds test.
        const std::size_t index = static_cast<std::size_t>(base) + entry;
        if (index >= positions.size())
            return false;
        out = positions[index];
        return true;
    };
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glLineWidth(kOverlayLineWidth);
    glPushMatrix();
    glTranslatef(m_SeamOverlayOffset.x, m_SeamOverlayOffset.y, m_SeamOverlayOffset.z);
    for (const Line* line : pattern->GetLineList()) {
        if (IsDragged(*line))
            line->DrawIndexedLineStrip(positions, base, true);
    }
    // The translation ends here because a connector has one end at the old place and one at the
    // new; the offset is added by hand to the second end.
    glPopMatrix();
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(kStippleFactor, kStipplePattern);
    glBegin(GL_LINES);
    for (const Line* line : pattern->GetLineList()) {
        const std::vector<std::uint32_t>& path = line->GetParticlePath();
        if (!IsDragged(*line) || path.empty())
            continue;
        for (const std::uint32_t entry : {path.front(), path.back()}) {
            vec3 p;
            if (!positionOf(entry, p))
                continue;
            // Both ends are emitted together or not at all. GL_LINES pairs vertices in order, so a
            // single one would join wrong points from here on.
            Vertex(p);
            Vertex(p + m_SeamOverlayOffset);
        }
    }
    // Affects the vertices that follow, so just the connector of the picked point gets this
    // colour.
    glColor3fv(kPickedConnectorColour);
    Vertex(cloth->GetPickedPoint());
    Vertex(cloth->GetPickedPoint() + m_SeamOverlayOffset);
    glEnd();
    glPopAttrib();
}

void View3DBase::DrawArrangementSurfaces()
{
    for (const Pan* pan : g_Library.GetPans())
        pan->DrawBoard();
}

// RunSelectionPass calls this too, so a change in what is drawn here also changes what a press can
// hit.
void View3DBase::DrawArrangementPoints()
{
    const float radius = g_Library.GetArrangementPointRadius();
    for (const Arrangement* point : g_Library.GetArrangements())
        point->Draw(radius, g_Library.GetPans());
}

void View3DBase::Draw()
{
    DrawGizmo(false, 0, 0);
}

// Returns the labels from the top of the bar down, or nothing when no map is shown. The cloth's
// display mode decides whether there is a legend; the library's stress mode decides which one.
std::vector<QString> View3DBase::LegendLabels()
{
    const ClothController* cloth = g_Library.GetClothController();
    if (!ShowsColourMap(cloth))
        return {};
    // 1 pressure, 0 strain.
    if (g_Library.GetStressDisplayMode() == 1) {
        const float maximum = g_Library.FromKilopascal(g_Library.GetPressureMaximum());
        const float minimum = g_Library.FromKilopascal(g_Library.GetPressureMinimum());
        const QString unit = g_Library.GetPressureUnitName();
        const auto label = [&unit](float value) { return QStringLiteral("%1 ").arg(value, 0, 'f', 2) + unit; };
        return {label(maximum), label((maximum + minimum) / 2.0f), label(minimum)};
    }
    // Strain limits are ratios: 0.05 becomes 5 and reads "5.0%".
    const float maximum = g_Library.GetStrainMaximum() * 100.0f;
    const float minimum = g_Library.GetStrainMinimum() * 100.0f;
    const auto label = [](float value) { return QStringLiteral("%1%").arg(value, 0, 'f', 1); };
    return {label(maximum), label((maximum + minimum) / 2.0f), label(minimum)};
}

void View3DBase::DrawOverlay()
{
    if (!m_Camera)
        return;
    const Camera& camera = *m_Camera;
    const int width = camera.GetViewportWidth();
    const int height = camera.GetViewportHeight();
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    TransformGizmo::PushPixelProjection(camera, false, 0, 0);
    const std::vector<QString> labels = LegendLabels();
    if (!labels.empty()) {
        // Moves the origin to the bar's lower left corner. In a 1000 by 800 viewport that is (890,
        // 560), so the bar ends 80 pixels from the right edge and 40 from the top.
        glTranslatef(static_cast<float>(width) - kBarWidth - kBarRightMargin,
            static_cast<float>(height) - kBarHeight - kBarTopMargin, 0.0f);
        const float band = kBarHeight / 4.0f;
        glBegin(GL_QUADS);
        for (int k = 0; k < 4; ++k) {
            const float bottom = band * static_cast<float>(k);
            glColor3fv(kBarColours[k]);
            glVertex2f(0.0f, bottom);
            glVertex2f(kBarWidth, bottom);
            glColor3fv(kBarColours[k + 1]);
            glVertex2f(kBarWidth, bottom + band);
            glVertex2f(0.0f, bottom + band);
        }
        glEnd();
        glColor3f(0.0f, 0.0f, 0.0f);
        // Matches the order of LegendLabels: maximum at 200, middle at 100, minimum at 0. The loop
        // relies on getting exactly three labels.
        const float heights[3] = {kBarHeight, kBarHeight / 2.0f, 0.0f};
        for (int k = 0; k < 3; ++k) {
            const float at[2] = {kLabelX, heights[k]};
            g_Text10.Render2D(at, labels[static_cast<std::size_t>(k)].toUtf8().constData());
        }
    }
    // Reached with or without a legend, so the projection and the attributes pushed above are
    // restored either way.
    TransformGizmo::PopPixelProjection();
    glPopAttrib();
}

} // namespace Tandrel
