// The pattern in the pattern window (OpenGL and painter) and its overlays on
// the simulated cloth.
#include "Common/TDGL.h"

#include "Ingredient/Content/Texture.h"
#include "PatternEditor/Shapes/LabelText.h"
#include "PatternEditor/Lines/Line.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Patterns/PatternList.h"

namespace Tandrel {

namespace {

const vec3 WIREFRAME_COLOUR {0.4f, 0.4f, 0.4f};
const vec3 HIGHLIGHT_FILL {0.0f, 0.0f, 0.3f};
const vec3 PLAIN_FILL {0.3f, 0.0f, 0.0f};
constexpr float FILL_ALPHA = 0.2f;
const vec3 NOTCH_COLOUR {1.0f, 0.0f, 0.0f};
constexpr float NOTCH_WIDTH = 2.5f;
constexpr float PICKED_POINT_SIZE = 5.0f;
constexpr float PIN_POINT_SIZE = 5.0f;
const vec3 MEMO_COLOUR {0.1f, 0.1f, 1.0f};
constexpr float STRIP_WIDTH = 2.0f;
const vec3 CLOTH_OVERLAY_COLOUR {0.9529412f, 0.1f, 0.25490198f};
// The mode the base lines are drawn with under a pattern.
constexpr unsigned BASE_LINE_DRAW_MODE = 6;
// The names' bitmap font; the 2D name starts half its width, 7.5 units a
// character, left of the centre.
constexpr int NAME_POINT_SIZE = 15;
constexpr float NAME_HALF_CHARACTER_WIDTH = 7.5f;

vec3 g_PinColour {1.0f, 0.0f, 1.0f};

void PushLocalFrame(const mat3& local)
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMultMatrixf(mat4::FromMat3(local).Data());
}

void PopFrame()
{
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

} // namespace

void Pattern::SetPinColour(const vec3& colour)
{
    g_PinColour = colour;
}

void Pattern::Draw2D(std::uint32_t flags, std::uint8_t highlight, std::uint32_t mode)
{
    if (!m_Shown)
        return;
    glPushAttrib(GL_CURRENT_BIT | GL_POINT_BIT | GL_LINE_BIT | GL_POLYGON_BIT | GL_ENABLE_BIT | GL_TEXTURE_BIT);
    const bool textured = (flags & DRAW_TEXTURED) != 0;
    Texture* texture = GetTexture();
    if (textured && texture != nullptr) {
        glEnable(GL_TEXTURE_2D);
        glColor3f(1.0f, 1.0f, 1.0f);
        glPolygonMode(GL_FRONT, GL_FILL);
        texture->BindToUnit(0, nullptr);
    } else {
        glDisable(GL_TEXTURE_2D);
        const bool editedCloth = highlight != 0 && m_ClothController != nullptr && m_EditState <= EDIT_STATE_REBUILT;
        const vec3& fill = editedCloth ? HIGHLIGHT_FILL : PLAIN_FILL;
        glColor4f(fill.x, fill.y, fill.z, FILL_ALPHA);
    }
    DrawMeshTriangles();
    if (textured && texture != nullptr && m_TriangleCount == 0)
        DrawTexturedBox();
    glDisable(GL_TEXTURE_2D);
    if ((flags & DRAW_WIREFRAME) != 0) {
        glPolygonMode(GL_FRONT, GL_LINE);
        glLineWidth(1.0f);
        glColor3f(WIREFRAME_COLOUR.x, WIREFRAME_COLOUR.y, WIREFRAME_COLOUR.z);
        DrawMeshTriangles();
        glPolygonMode(GL_FRONT, GL_FILL);
    }
    if ((flags & DRAW_PICKED_POINT) != 0 && GetSelectedFlag() && m_PickedTriangle >= 0
        && static_cast<std::uint32_t>(m_PickedTriangle) < m_TriangleCount) {
        const vec2 p = GetMeshPointIn2D(static_cast<std::uint32_t>(m_PickedTriangle), m_PickedWeights);
        glPointSize(PICKED_POINT_SIZE);
        glColor3f(0.0f, 0.0f, 1.0f);
        glBegin(GL_POINTS);
        glVertex2f(p.x, p.y);
        glEnd();
    }
    m_PrintTextures.DrawTextured(textured);

    PushLocalFrame(m_LocalMatrix);
    if (m_ShowDummyShapes) {
        m_BaseLines.Draw(BASE_LINE_DRAW_MODE);
        DrawNotches();
    }
    m_PrintTextures.DrawGL(static_cast<int>(mode));
    for (Shape2D* shape : m_InternalShapes)
        shape->DrawGL(static_cast<int>(mode), static_cast<int>(flags));
    PopFrame();

    Shape2D::DrawGL(static_cast<int>(mode), static_cast<int>(flags));

    PushLocalFrame(m_LocalMatrix);
    DrawPins();
    PopFrame();
    glPopAttrib();
}

void Pattern::DrawMeshTriangles() const
{
    if (m_TriangleCount == 0 || m_TriangleIndices == nullptr || m_MeshPoints2D == nullptr)
        return;
    glBegin(GL_TRIANGLES);
    for (std::uint32_t i = 0; i < 3 * m_TriangleCount; ++i) {
        const std::uint32_t v = m_TriangleIndices[i];
        if (v >= m_MeshVertexCount)
            continue;
        if (m_TextureCoordinates != nullptr)
            glTexCoord2f(m_TextureCoordinates[v].x, m_TextureCoordinates[v].y);
        glVertex2f(m_MeshPoints2D[v].x, m_MeshPoints2D[v].y);
    }
    glEnd();
}

void Pattern::DrawTexturedBox() const
{
    const vec2 low(m_BoundingRect.m_MinX, m_BoundingRect.m_MinY);
    const vec2 high(m_BoundingRect.m_MaxX, m_BoundingRect.m_MaxY);
    const vec2 corners[4] = {low, {high.x, low.y}, high, {low.x, high.y}};
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        glTexCoord2f(m_CornerTextureCoordinates[i].x, m_CornerTextureCoordinates[i].y);
        glVertex2f(corners[i].x, corners[i].y);
    }
    glEnd();
}

void Pattern::DrawNotches() const
{
    glColor3f(NOTCH_COLOUR.x, NOTCH_COLOUR.y, NOTCH_COLOUR.z);
    glLineWidth(NOTCH_WIDTH);
    glBegin(GL_LINES);
    for (std::size_t i = 0; i + 1 < m_NotchPoints.size(); i += 2) {
        glVertex2f(m_NotchPoints[i].x, m_NotchPoints[i].y);
        glVertex2f(m_NotchPoints[i + 1].x, m_NotchPoints[i + 1].y);
    }
    glEnd();
}

void Pattern::DrawPins() const
{
    glColor3f(g_PinColour.x, g_PinColour.y, g_PinColour.z);
    glPointSize(PIN_POINT_SIZE);
    glBegin(GL_POINTS);
    for (const Pin* pin : m_Pins)
        glVertex2f(pin->GetPosition().x, pin->GetPosition().y);
    for (const Line* line : m_LineList) {
        for (const Pin* pin : line->GetPins()) {
            const vec2 p = line->PointAtParameter(pin->GetParameter());
            glVertex2f(p.x, p.y);
        }
    }
    glEnd();
}

void Pattern::DrawPainter(QPainter* painter, int, int, std::uint8_t, std::uint32_t mode)
{
    if (m_Shown)
        Shape2D::DrawPainter(painter, static_cast<int>(mode));
}

void Pattern::DrawLineLengthsGL()
{
    Shape2D::DrawLineLengthsGL();
    for (Shape2D* shape : m_InternalShapes)
        shape->DrawLineLengthsGL();
}

void Pattern::DrawLineLengthsPainter(QPainter* painter)
{
    Shape2D::DrawLineLengthsPainter(painter);
    for (Shape2D* shape : m_InternalShapes)
        shape->DrawLineLengthsPainter(painter);
}

void Pattern::DrawNameGL()
{
    const QString& name = GetName();
    const vec2 centre = m_BoundingRect.GetCenter();
    const float left = centre.x - NAME_HALF_CHARACTER_WIDTH * static_cast<float>(name.size());
    glPushAttrib(GL_CURRENT_BIT);
    glColor3f(0.0f, 0.0f, 0.0f);
    RenderLabel(vec3(left, centre.y, 0.0f), name, NAME_POINT_SIZE);
    glPopAttrib();
}

void Pattern::UpdateAllMemoPositions()
{
    DrawMemos();
    for (Shape2D* shape : m_InternalShapes)
        shape->DrawMemos();
}

void Pattern::DrawLineMeshStripsGL(std::span<const vec3> positions, std::int32_t markEnds)
{
    if (!GetSelectedFlag())
        return;
    glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT | GL_POLYGON_BIT | GL_POINT_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glLineWidth(STRIP_WIDTH);
    const std::uint32_t offset = ComputeSolverIndexOffset();
    for (const Line* line : m_LineList)
        line->DrawIndexedLineStrip(positions, offset, markEnds != 0);
    for (const Shape2D* shape : m_InternalShapes) {
        for (const Line* line : shape->GetLineList())
            line->DrawIndexedLineStrip(positions, offset, markEnds != 0);
    }
    glPopAttrib();
}

void Pattern::DrawLineMeshPointsGL(std::span<const vec3> positions)
{
    glColor3f(CLOTH_OVERLAY_COLOUR.x, CLOTH_OVERLAY_COLOUR.y, CLOTH_OVERLAY_COLOUR.z);
    const std::uint32_t offset = ComputeSolverIndexOffset();
    DrawLineLengthLabels3D(positions, offset);
    for (const Shape2D* shape : m_InternalShapes)
        shape->DrawLineLengthLabels3D(positions, offset);
}

void Pattern::DrawName3D()
{
    glColor3f(CLOTH_OVERLAY_COLOUR.x, CLOTH_OVERLAY_COLOUR.y, CLOTH_OVERLAY_COLOUR.z);
    RenderLabel(GetPosition(), GetName(), NAME_POINT_SIZE);
}

void Pattern::DrawMemos3D(std::span<const vec3> positions)
{
    glColor3f(MEMO_COLOUR.x, MEMO_COLOUR.y, MEMO_COLOUR.z);
    const std::uint32_t offset = ComputeSolverIndexOffset();
    const std::span<const std::uint32_t> triangles(m_TriangleIndices, m_TriangleIndices ? 3 * m_TriangleCount : 0);
    Shape2D::DrawMemos3D(positions, offset, triangles);
    for (const Shape2D* shape : m_InternalShapes)
        shape->DrawMemos3D(positions, offset, triangles);
}

void PatternList::Draw2D(std::uint32_t flags, std::uint8_t highlight, std::uint32_t mode) const
{
    for (Pattern* pattern : *this)
        pattern->Draw2D(flags, highlight, mode);
}

void PatternList::DrawPainter(
    QPainter* painter, int reserved1, int reserved2, std::uint8_t highlight, std::uint32_t mode) const
{
    for (Pattern* pattern : *this)
        pattern->DrawPainter(painter, reserved1, reserved2, highlight, mode);
}

} // namespace Tandrel
