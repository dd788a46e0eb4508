#include "Common/TDGL.h"

#include "PatternEditor/Shapes/BoundingRectangle.h"

#include "Ingredient/Content/Camera.h"
#include "PatternEditor/Shapes/Shape2D.h"

#include <QColor>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Tandrel {

namespace {

constexpr int HANDLE_NUMBERS[BoundingRectangle::HANDLE_COUNT] = {2, 8, 3, 7, 5, 9, 4, 6, 1};
constexpr float BOX_GREY = 0.8f;
constexpr GLint STIPPLE_FACTOR = 4;
constexpr GLushort STIPPLE_PATTERN = 0xAAAA;
constexpr float HANDLE_EXTRA_SIZE = 5.0f;
constexpr float HANDLE_FILL_SIZE = 4.0f;
constexpr int PAINTER_HANDLE_WIDTH = 6;
constexpr int PAINTER_HANDLE_FILL_WIDTH = 4;

struct HandleFrame {
    float left, right, bottom, top, cx, cy, rotationY;
};

HandleFrame MakeFrame(const BoundingRectangle& box, const Camera* camera)
{
    const float m = PixelsToWorld(camera, BoundingRectangle::HANDLE_MARGIN_PIXELS);
    HandleFrame f;
    f.left = box.m_MinX - m;
    f.right = box.m_MaxX + m;
    f.bottom = box.m_MinY - m;
    f.top = box.m_MaxY + m;
    f.cx = (f.left + f.right) / 2;
    f.cy = (f.bottom + f.top) / 2;
    f.rotationY = f.top + PixelsToWorld(camera, BoundingRectangle::ROTATION_OFFSET_PIXELS);
    return f;
}

vec2 FramePosition(const HandleFrame& f, int hitIndex)
{
    switch (hitIndex) {
    case 0:
        return {f.left, f.bottom};
    case 1:
        return {f.cx, f.bottom};
    case 2:
        return {f.right, f.bottom};
    case 3:
        return {f.right, f.cy};
    case 4:
        return {f.right, f.top};
    case 5:
        return {f.cx, f.top};
    case 6:
        return {f.left, f.top};
    case 7:
        return {f.left, f.cy};
    default:
        return {f.cx, f.rotationY};
    }
}

// A ratio of the new to the old extent, stopped short of 0 so that the
// scaled shape keeps an invertible matrix.
float DragRatio(float extent, float change)
{
    return std::max((extent + change) / extent, BoundingRectangle::MIN_DRAG_SCALE);
}

QColor ToQColor(const vec3& colour)
{
    return QColor(
        static_cast<int>(colour.x * 255), static_cast<int>(colour.y * 255), static_cast<int>(colour.z * 255), 255);
}

} // namespace

float PixelsToWorld(const Camera* camera, float pixels)
{
    return camera ? camera->PixelsToWorld(pixels) : pixels;
}

bool BoundingRectangle::ContainsPoint(const vec2& p, const Camera* camera) const
{
    const float m = PixelsToWorld(camera, PICK_MARGIN_PIXELS);
    const float top = m_MaxY + m + PixelsToWorld(camera, ROTATION_OFFSET_PIXELS);
    return m_MinX - m <= p.x && p.x <= m_MaxX + m && m_MinY - m <= p.y && p.y <= top;
}

int BoundingRectangle::HitHandle(const vec2& p, const Camera* camera)
{
    const HandleFrame f = MakeFrame(*this, camera);
    const float h = PixelsToWorld(camera, HANDLE_HALF_SIZE_PIXELS);
    m_LastHit = -1;
    for (int i = 0; i < HANDLE_COUNT; ++i) {
        const vec2 handle = FramePosition(f, i);
        if (std::fabs(handle.x - p.x) < h && std::fabs(handle.y - p.y) < h) {
            m_LastHit = i;
            break;
        }
    }
    return m_LastHit;
}

vec2 BoundingRectangle::GetCenter() const
{
    return {(m_MinX + m_MaxX) / 2, (m_MinY + m_MaxY) / 2};
}

vec2 BoundingRectangle::HandlePosition(int hitIndex, const Camera* camera) const
{
    return FramePosition(MakeFrame(*this, camera), hitIndex);
}

int BoundingRectangle::HandleNumber(int hitIndex)
{
    if (hitIndex < 0 || hitIndex >= HANDLE_COUNT)
        return 0;
    return HANDLE_NUMBERS[hitIndex];
}

vec2 BoundingRectangle::GetHandleAnchorPoint(int anchor, const vec2& min, const vec2& max)
{
    switch (anchor) {
    case 1:
    case 10:
        return {(min.x + max.x) / 2, (min.y + max.y) / 2};
    case 2:
    case 6:
        return max;
    case 3:
    case 7:
    case 8:
        return {min.x, max.y};
    case 4:
        return {max.x, min.y};
    case 5:
    case 9:
        return min;
    default:
        return {0.0f, 0.0f};
    }
}

vec2 BoundingRectangle::GetHandleScale(const BoundingRectangle& box, int handle, const vec2& drag)
{
    const float w = box.m_MaxX - box.m_MinX;
    const float h = box.m_MaxY - box.m_MinY;
    switch (handle) {
    case 2:
    case 3:
    case 4:
    case 5: {
        if (w <= MIN_EXTENT || h <= MIN_EXTENT)
            return {1.0f, 1.0f};
        const float dx = (handle == 2 || handle == 4) ? -drag.x : drag.x;
        const float dy = (handle == 2 || handle == 3) ? -drag.y : drag.y;
        const float s = std::max(DragRatio(w, dx), DragRatio(h, dy));
        return {s, s};
    }
    case 8:
        return {1.0f, h <= MIN_EXTENT ? 1.0f : DragRatio(h, -drag.y)};
    case 9:
        return {1.0f, h <= MIN_EXTENT ? 1.0f : DragRatio(h, drag.y)};
    case 7:
        return {w <= MIN_EXTENT ? 1.0f : DragRatio(w, drag.x), 1.0f};
    default:
        return {w <= MIN_EXTENT ? 1.0f : DragRatio(w, -drag.x), 1.0f};
    }
}

void BoundingRectangle::DrawGL(const Camera* camera, const vec3& colour, float width) const
{
    const HandleFrame f = MakeFrame(*this, camera);
    const vec3& fill = Shape2D::DisplayColours().handleFill;
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_CURRENT_BIT);
    glDisable(GL_POINT_SMOOTH);
    const auto loop = [&] {
        glBegin(GL_LINE_STRIP);
        glVertex2f(f.left, f.bottom);
        glVertex2f(f.right, f.bottom);
        glVertex2f(f.right, f.top);
        glVertex2f(f.left, f.top);
        glVertex2f(f.left, f.bottom);
        glEnd();
    };
    glColor3f(BOX_GREY, BOX_GREY, BOX_GREY);
    loop();
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(STIPPLE_FACTOR, STIPPLE_PATTERN);
    glColor3f(colour.x, colour.y, colour.z);
    loop();
    const auto handles = [&](float size, const vec3& c, int first, int last) {
        glPointSize(size);
        glColor3f(c.x, c.y, c.z);
        glBegin(GL_POINTS);
        for (int i = first; i <= last; ++i) {
            const vec2 p = FramePosition(f, i);
            glVertex2f(p.x, p.y);
        }
        glEnd();
    };
    handles(width + HANDLE_EXTRA_SIZE, colour, 0, ROTATION_HIT_INDEX - 1);
    handles(HANDLE_FILL_SIZE, fill, 0, ROTATION_HIT_INDEX - 1);
    glEnable(GL_POINT_SMOOTH);
    glColor3f(colour.x, colour.y, colour.z);
    glBegin(GL_LINES);
    glVertex2f(f.cx, f.top);
    glVertex2f(f.cx, f.rotationY);
    glEnd();
    handles(width + HANDLE_EXTRA_SIZE, colour, ROTATION_HIT_INDEX, ROTATION_HIT_INDEX);
    handles(HANDLE_FILL_SIZE, fill, ROTATION_HIT_INDEX, ROTATION_HIT_INDEX);
    glPopAttrib();
}

void BoundingRectangle::DrawPainter(QPainter* painter, const Camera* camera, const vec3& colour) const
{
    const HandleFrame f = MakeFrame(*this, camera);
    painter->save();
    QPen pen = painter->pen();
    pen.setStyle(Qt::DashLine);
    pen.setWidth(1);
    pen.setColor(ToQColor(colour));
    painter->setPen(pen);
    painter->drawRect(QRectF(f.left, f.bottom, f.right - f.left, f.top - f.bottom));
    painter->drawLine(QPointF(f.cx, f.top), QPointF(f.cx, f.rotationY));
    const auto points = [&] {
        for (int i = 0; i < HANDLE_COUNT; ++i) {
            const vec2 p = FramePosition(f, i);
            painter->drawPoint(QPointF(p.x, p.y));
        }
    };
    pen.setWidth(PAINTER_HANDLE_WIDTH);
    painter->setPen(pen);
    points();
    pen.setWidth(PAINTER_HANDLE_FILL_WIDTH);
    pen.setColor(Qt::white);
    painter->setPen(pen);
    points();
    painter->restore();
}

void BoundingRectangle::SetEmpty()
{
    m_MaxX = m_MaxY = -FLT_MAX;
    m_MinX = m_MinY = FLT_MAX;
}

void BoundingRectangle::Expand(const vec2& p)
{
    m_MaxX = std::max(m_MaxX, p.x);
    m_MaxY = std::max(m_MaxY, p.y);
    m_MinX = std::min(m_MinX, p.x);
    m_MinY = std::min(m_MinY, p.y);
}

void BoundingRectangle::Merge(const BoundingRectangle& other)
{
    m_MaxX = std::max(m_MaxX, other.m_MaxX);
    m_MaxY = std::max(m_MaxY, other.m_MaxY);
    m_MinX = std::min(m_MinX, other.m_MinX);
    m_MinY = std::min(m_MinY, other.m_MinY);
}

void BoundingRectangle::StoreOutlineBox()
{
    m_OutlineMaxX = m_MaxX;
    m_OutlineMaxY = m_MaxY;
    m_OutlineMinX = m_MinX;
    m_OutlineMinY = m_MinY;
}

} // namespace Tandrel
