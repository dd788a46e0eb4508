#include "Common/TDGL.h"

#include "PatternEditor/Geometry/Point.h"

#include <QPainter>
#include <QPen>

namespace Tandrel {

namespace {

constexpr float SMALL_POINT_SIZE = 3.0f;
constexpr float POINT_SIZE = 6.0f;
constexpr int PAINTER_POINT_WIDTH = 6;
constexpr int PAINTER_CENTRE_WIDTH = 4;

QColor ToQColor(const vec3& colour)
{
    return QColor(static_cast<int>(colour.x * 255.0f), static_cast<int>(colour.y * 255.0f),
        static_cast<int>(colour.z * 255.0f), 255);
}

QPen PointPen(const QColor& colour, int width)
{
    QPen pen(colour);
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::RoundCap);
    pen.setWidth(width);
    return pen;
}

} // namespace

vec3 Point::s_selectionColour(1.0f, 1.0f, 0.0f);
vec3 Point::s_markColour(46.0f / 255.0f, 170.0f / 255.0f, 241.0f / 255.0f);

void Point::SetDisplayColours(const vec3& selection, const vec3& mark)
{
    s_selectionColour = selection;
    s_markColour = mark;
}

void Point::Draw(const vec3& colour, bool small) const
{
    glPushAttrib(GL_CURRENT_BIT | GL_POINT_BIT);
    if (small) {
        glPointSize(SMALL_POINT_SIZE);
        glColor3f(colour.x, colour.y, colour.z);
    } else {
        glPointSize(POINT_SIZE);
        const vec3& shown = m_selected ? s_selectionColour : (m_marked ? s_markColour : colour);
        glColor3f(shown.x, shown.y, shown.z);
    }
    glBegin(GL_POINTS);
    glVertex2f(m_position.x, m_position.y);
    glEnd();
    glPopAttrib();
}

void Point::DrawWithPainter(QPainter& painter, const vec3& colour) const
{
    const QPointF at(m_position.x, m_position.y);
    painter.setPen(PointPen(ToQColor(m_marked ? s_markColour : colour), PAINTER_POINT_WIDTH));
    painter.drawPoint(at);
    if (!m_selected || m_marked) {
        painter.setPen(PointPen(Qt::white, PAINTER_CENTRE_WIDTH));
        painter.drawPoint(at);
    }
}

void DrawOutlinedPoint(const vec2& position, const vec3& fill, const vec3& outline, float size, float extraSize)
{
    glPushAttrib(GL_CURRENT_BIT | GL_POINT_BIT);
    glPointSize(size + extraSize);
    glColor3f(outline.x, outline.y, outline.z);
    glBegin(GL_POINTS);
    glVertex2f(position.x, position.y);
    glEnd();
    glPointSize(size);
    glColor3f(fill.x, fill.y, fill.z);
    glBegin(GL_POINTS);
    glVertex2f(position.x, position.y);
    glEnd();
    glPopAttrib();
}

} // namespace Tandrel
