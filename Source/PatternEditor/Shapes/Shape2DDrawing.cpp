// A shape's outline with OpenGL and with a painter, its length labels, the
// split preview of a picked line and its labels and memos on the cloth.
#include "Common/TDGL.h"

#include "PatternEditor/Shapes/LabelText.h"
#include "PatternEditor/Lines/LineGeometry.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Shapes/Shape2D.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QTransform>

#include <vector>

namespace Tandrel {

namespace {

inline vec2 MapPoint(const mat3& m, const vec2& p)
{
    return LineGeometry::Transform(m, p);
}

const vec3 HIGHLIGHT_COLOUR {1.0f, 0.6f, 0.1f};
const vec3 HOLE_LABEL_COLOUR {0.0f, 0.0f, 0.8f};
const vec3 SHAPE_LABEL_COLOUR {0.8f, 0.0f, 0.0f};
constexpr int LABEL_PIXEL_SIZE = 20;
constexpr float SPLIT_MARKER_SIZE = 8.0f;
constexpr float SPLIT_MARKER_FILL_SIZE = 5.0f;

vec3 Lighter(const vec3& c, float amount)
{
    return {c.x + amount, c.y + amount, c.z + amount};
}

vec3 Bluer(const vec3& c)
{
    return {c.x, c.y, c.z + 0.3f};
}

QColor ToQColor(const vec3& c)
{
    return QColor(static_cast<int>(c.x * 255), static_cast<int>(c.y * 255), static_cast<int>(c.z * 255), 255);
}

vec3 On3D(const vec2& p)
{
    return {p.x, p.y, 0.0f};
}

} // namespace

void Shape2D::DrawGL(int mode, int flags)
{
    if (!m_Shown)
        return;
    glPushAttrib(GL_CURRENT_BIT | GL_POINT_BIT | GL_LINE_BIT | GL_POLYGON_BIT | GL_ENABLE_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMultMatrixf(mat4::FromMat3(m_LocalMatrix).Data());
    if (m_HidePoints)
        flags &= ~DRAW_POINTS;
    const ShapeDisplayColours& colours = DisplayColours();
    vec3 colour = m_Colour;
    float width = 1.0f;
    bool small = false;
    switch (mode) {
    case 0:
        if (GetSelectedFlag())
            colour = m_Marked ? colours.selection : m_Colour;
        else
            colour = m_Marked ? colours.mark : m_Colour;
        width = GetSelectedFlag() || m_Marked ? 2.0f : 1.0f;
        break;
    case 1:
        colour = Lighter(m_Colour, 0.3f);
        break;
    case 2:
        colour = Lighter(m_Colour, 0.2f);
        break;
    case 3:
        colour = Bluer(m_Colour);
        break;
    case 5:
    case 6:
        small = true;
        break;
    default:
        if (IsSelected()) {
            colour = HIGHLIGHT_COLOUR;
            width = 2.0f;
        }
        break;
    }
    DrawOutlineGL(colour, width, flags, small);
    glPopMatrix();
    glPopAttrib();
}

void Shape2D::DrawOutlineGL(const vec3& colour, float width, int flags, bool smallPoints)
{
    glColor3f(colour.x, colour.y, colour.z);
    for (const Line* line : m_LineList)
        line->Draw(colour, width, flags, m_ModeFlag);
    if (flags & DRAW_POINTS) {
        for (const Point* point : m_PointList)
            point->Draw(colour, smallPoints);
    }
}

void Shape2D::DrawPainter(QPainter* painter, int mode)
{
    if (!m_Shown)
        return;
    painter->save();
    const mat3 m = GetWorldMatrix();
    painter->setTransform(QTransform(m(0, 0), m(1, 0), m(0, 1), m(1, 1), m(0, 2), m(1, 2)), true);
    vec3 colour = m_Colour;
    if (mode == 2)
        colour = Lighter(m_Colour, 0.4f);
    else if (mode == 3)
        colour = Bluer(m_Colour);
    else if (mode != 0)
        colour = Lighter(m_Colour, 0.3f);
    DrawOutlinePainter(painter, colour);
    painter->restore();
}

void Shape2D::DrawOutlinePainter(QPainter* painter, const vec3& colour)
{
    std::vector<QPointF> polygon(m_LineList.CountOutlinePoints());
    m_LineList.ToPolygon(polygon);
    QPen pen(ToQColor(colour));
    painter->setPen(pen);
    if (m_LineList.IsClosed())
        painter->drawPolygon(polygon.data(), static_cast<int>(polygon.size()), Qt::OddEvenFill);
    else
        painter->drawPolyline(polygon.data(), static_cast<int>(polygon.size()));
    for (const Point* point : m_PointList)
        point->DrawWithPainter(*painter, colour);
}

void Shape2D::DrawLineLengthsGL()
{
    glPushAttrib(GL_CURRENT_BIT);
    if (dynamic_cast<Pattern*>(this))
        glColor3f(0.0f, 0.0f, 0.0f);
    else if (m_IsHole)
        glColor3f(HOLE_LABEL_COLOUR.x, HOLE_LABEL_COLOUR.y, HOLE_LABEL_COLOUR.z);
    else
        glColor3f(SHAPE_LABEL_COLOUR.x, SHAPE_LABEL_COLOUR.y, SHAPE_LABEL_COLOUR.z);
    const mat3 world = GetWorldMatrix();
    for (const Line* line : m_LineList) {
        const vec2 at = MapPoint(world, line->PointAtParameter(0.5f));
        RenderLabel(On3D(at), FormatLengthLabel(line->LengthTransformed(world)), LENGTH_LABEL_POINT_SIZE);
    }
    glPopAttrib();
}

void Shape2D::DrawLineLengthsPainter(QPainter* painter)
{
    QColor colour(204, 0, 0, 255);
    if (dynamic_cast<Pattern*>(this))
        colour = QColor(0, 0, 0, 255);
    else if (m_IsHole)
        colour = QColor(0, 0, 204, 255);
    painter->save();
    painter->setPen(QPen(colour));
    QFont font;
    font.setPixelSize(LABEL_PIXEL_SIZE);
    painter->setFont(font);
    const mat3 world = GetWorldMatrix();
    for (const Line* line : m_LineList) {
        const vec2 at = MapPoint(world, line->PointAtParameter(0.5f));
        painter->drawText(QPointF(at.x, at.y), FormatLengthLabel(line->LengthTransformed(world)));
    }
    painter->restore();
}

void Shape2D::DrawSplitPreviewGL(const vec3& colour)
{
    glPushAttrib(GL_CURRENT_BIT | GL_POINT_BIT | GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    const mat3 world = GetWorldMatrix();
    const vec3& fill = DisplayColours().handleFill;
    const auto marker = [&](const vec2& local) {
        const vec2 p = MapPoint(world, local);
        glPointSize(SPLIT_MARKER_SIZE);
        glColor3f(colour.x, colour.y, colour.z);
        glBegin(GL_POINTS);
        glVertex2f(p.x, p.y);
        glEnd();
        glPointSize(SPLIT_MARKER_FILL_SIZE);
        glColor3f(fill.x, fill.y, fill.z);
        glBegin(GL_POINTS);
        glVertex2f(p.x, p.y);
        glEnd();
    };
    if (m_SplitPositions.empty())
        marker(m_PickedPosition);
    for (const vec2& position : m_SplitPositions)
        marker(position);
    if (m_PickedLine) {
        const float length = m_PickedLine->LengthTransformed(world);
        const float t = m_PickedParameter;
        glColor3f(colour.x, colour.y, colour.z);
        RenderLabel(On3D(MapPoint(world, m_PickedLine->PointAtParameter(t * 0.5f))), FormatLengthLabel(t * length),
            LENGTH_LABEL_POINT_SIZE);
        if (m_SplitPositions.empty()) {
            RenderLabel(On3D(MapPoint(world, m_PickedLine->PointAtParameter(t * 0.5f + 0.5f))),
                FormatLengthLabel((1.0f - t) * length), LENGTH_LABEL_POINT_SIZE);
        }
    }
    glPopAttrib();
}

void Shape2D::DrawLineLengthLabels3D(std::span<const vec3> vertices, std::uint32_t first) const
{
    const mat3 world = GetWorldMatrix();
    for (const Line* line : m_LineList)
        line->DrawLengthLabel(vertices, first, world);
}

void Shape2D::DrawMemos3D(
    std::span<const vec3> vertices, std::uint32_t first, std::span<const std::uint32_t> triangleIndices) const
{
    for (const Memo* memo : m_Memos) {
        const std::int32_t t = memo->GetTriangle();
        // The triangle and its vertices come from the file: one outside the
        // current mesh is skipped rather than read past the arrays.
        if (t < 0 || 3 * static_cast<std::size_t>(t) + 2 >= triangleIndices.size())
            continue;
        std::size_t index[3];
        bool inside = true;
        for (int k = 0; k < 3; ++k) {
            index[k] = static_cast<std::size_t>(first) + triangleIndices[3 * static_cast<std::size_t>(t) + k];
            inside = inside && index[k] < vertices.size();
        }
        if (!inside)
            continue;
        const vec2 w = memo->GetWeights();
        const vec3 p = vertices[index[0]] * (1.0f - w.x - w.y) + vertices[index[1]] * w.x + vertices[index[2]] * w.y;
        RenderLabel(p, memo->GetText(), MEMO_POINT_SIZE);
    }
}

void Shape2D::DrawParticlePaths(std::span<const vec3> vertices, std::uint32_t first, bool marked) const
{
    for (const Line* line : m_LineList)
        line->DrawIndexedLineStrip(vertices, first, marked);
}

} // namespace Tandrel
