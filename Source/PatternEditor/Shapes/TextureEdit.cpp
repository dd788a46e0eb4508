#include "Common/TDGL.h"

#include "PatternEditor/Shapes/TextureEdit.h"

#include "Ingredient/Content/Camera.h"

#include <cmath>
#include <vector>

namespace Tandrel {

namespace {

constexpr float RADIANS_PER_DEGREE = 0.017453292f;
constexpr float PICK_PIXELS = 6.0f;
constexpr int CIRCLE_POINTS = 15;
constexpr std::int32_t CIRCLE_CURVE_KIND = 2;
constexpr GLushort DASH_PATTERN = 0xAAAA;
constexpr GLint DASH_FACTOR = 4;
constexpr float PROJECTION_DEPTH = 10000.0f;

vec2 Rotated(const vec2& v, float degrees)
{
    const float c = std::cos(degrees * RADIANS_PER_DEGREE);
    const float s = std::sin(degrees * RADIANS_PER_DEGREE);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

struct GizmoColours {
    vec3 dashedCircle;
    vec3 cross;
    vec3 pointer;
    vec3 outerHandles;
    vec3 innerHandles;
};

constexpr vec3 YELLOW {1, 1, 0};
constexpr vec3 GREY {0.5f, 0.5f, 0.5f};
const GizmoColours NORMAL_COLOURS {YELLOW, YELLOW, {1, 0, 0}, {1, 0, 0}, {1, 1, 1}};
const GizmoColours GHOST_COLOURS {GREY, {0, 1, 0}, YELLOW, GREY, GREY};

void Colour(const vec3& c)
{
    glColor3f(c.x, c.y, c.z);
}

} // namespace

TextureEdit::TextureEdit() = default;

void TextureEdit::Setup(PatternEditor* editor)
{
    m_PickedHandle = PICKED_NONE;
    m_Radius = DEFAULT_RADIUS;
    m_Angle = 0.0f;
    m_Scale = vec2(1.0f, 1.0f);
    m_DragStartAngle = 0.0f;
    m_Editor = editor;

    // The ring is one closed curve through points of the circle, the first
    // at the top.
    std::vector<vec2> positions;
    std::vector<std::int32_t> kinds;
    for (int i = 0; i < CIRCLE_POINTS; ++i) {
        const float degrees = 90.0f + 360.0f * static_cast<float>(i) / CIRCLE_POINTS;
        positions.push_back(Rotated(vec2(m_Radius, 0.0f), degrees));
        kinds.push_back(CIRCLE_CURVE_KIND);
    }
    BuildCurvedOutline(positions, kinds, nullptr, editor, true, false);

    const float r = m_Radius;
    const float k = r * std::cos(0.7853982f);
    m_HandleOffsets
        = {vec2(0, r), vec2(k, k), vec2(r, 0), vec2(k, -k), vec2(0, -r), vec2(-k, -k), vec2(-r, 0), vec2(-k, k)};
    SetShown(false);
}

vec2 TextureEdit::ToScreen(const vec2& point) const
{
    const Camera* camera = GetCamera();
    return camera ? camera->WorldToScreen(vec3(point.x, point.y, 0.0f)) : point;
}

vec2 TextureEdit::ScreenCentre() const
{
    return ToScreen(vec2(m_LocalMatrix[6], m_LocalMatrix[7]));
}

vec2 TextureEdit::RotatedOffset(int handle) const
{
    return Rotated(GetHandleOffset(handle), m_Angle);
}

int TextureEdit::PickHandle(const vec2& point)
{
    const vec2 s = ToScreen(point);
    const vec2 c = ScreenCentre();
    int nearest = 0;
    float nearestDistance = 0.0f;
    for (int i = 0; i < HANDLE_COUNT; ++i) {
        const float d = (c + RotatedOffset(i) - s).Length();
        if (i == 0 || d < nearestDistance) {
            nearest = i;
            nearestDistance = d;
        }
    }
    if (nearestDistance < PICK_PIXELS)
        m_PickedHandle = nearest;
    else if (std::fabs((s - c).Length() - m_Radius) < PICK_PIXELS)
        m_PickedHandle = PICKED_RING;
    else
        m_PickedHandle = PICKED_NONE;
    return m_PickedHandle;
}

float TextureEdit::GetAngleToPoint(const vec2& point) const
{
    const vec2 v = ToScreen(point) - ScreenCentre();
    return AngleDegrees(v.x, v.y);
}

void TextureEdit::SetAngleAndCenter(const vec2& centre, float degrees)
{
    m_Angle = degrees;
    m_LocalMatrix[6] = centre.x;
    m_LocalMatrix[7] = centre.y;
}

void TextureEdit::DragHandle(int handle, const vec2& point)
{
    const vec2 v = ToScreen(point) - ScreenCentre();
    vec2 u = RotatedOffset(handle);
    Normalize2D(u);
    const float along = std::fabs(u.x * v.x + u.y * v.y) / m_Radius;
    switch (handle) {
    case 0:
    case 4:
        m_Scale.y = along;
        break;
    case 2:
    case 6:
        m_Scale.x = along;
        break;
    default:
        m_Scale.x = m_Scale.y = v.Length() / m_Radius;
        break;
    }
}

void TextureEdit::DrawGL(bool ghost)
{
    if (!IsShown())
        return;
    const GizmoColours& colours = ghost ? GHOST_COLOURS : NORMAL_COLOURS;
    glPushAttrib(GL_CURRENT_BIT | GL_POINT_BIT | GL_LINE_BIT | GL_ENABLE_BIT);

    const Camera* camera = GetCamera();
    GLint viewport[4] = {0, 0, 0, 0};
    if (camera) {
        viewport[0] = camera->GetViewportX();
        viewport[1] = camera->GetViewportY();
        viewport[2] = camera->GetViewportWidth();
        viewport[3] = camera->GetViewportHeight();
    } else {
        glGetIntegerv(GL_VIEWPORT, viewport);
    }
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(viewport[0], viewport[0] + viewport[2], viewport[1], viewport[1] + viewport[3], -PROJECTION_DEPTH,
        PROJECTION_DEPTH);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    const vec2 centre = ScreenCentre();
    glTranslatef(centre.x, centre.y, 0.0f);
    glRotatef(m_Angle, 0.0f, 0.0f, 1.0f);
    glScalef(m_Scale.x, m_Scale.y, 1.0f);

    const auto ring = [this] {
        glBegin(GL_LINE_STRIP);
        for (const Line* line : m_LineList) {
            for (const Point& sample : line->GetSamples())
                glVertex2f(sample.GetPosition().x, sample.GetPosition().y);
        }
        glEnd();
    };
    const auto vertex = [this](int handle) {
        const vec2& h = GetHandleOffset(handle);
        glVertex2f(h.x, h.y);
    };

    if (!ghost) {
        glLineWidth(2.0f);
        glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
        ring();
    }
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(DASH_FACTOR, DASH_PATTERN);
    glLineWidth(2.0f);
    Colour(colours.dashedCircle);
    ring();

    glLineWidth(1.0f);
    Colour(colours.cross);
    glBegin(GL_LINES);
    glVertex2f(0.0f, 0.0f);
    vertex(4);
    vertex(2);
    vertex(6);
    glEnd();

    glDisable(GL_LINE_STIPPLE);
    glLineWidth(2.0f);
    Colour(colours.pointer);
    glBegin(GL_LINES);
    glVertex2f(0.0f, 0.0f);
    vertex(0);
    glEnd();

    const auto points = [&](float edgeSize, float cornerSize, const vec3& colour) {
        Colour(colour);
        glPointSize(edgeSize);
        glBegin(GL_POINTS);
        for (int handle : {0, 2, 4, 6})
            vertex(handle);
        glEnd();
        glPointSize(cornerSize);
        glBegin(GL_POINTS);
        for (int handle : {1, 3, 5, 7})
            vertex(handle);
        glEnd();
    };
    points(5.0f, 8.0f, colours.outerHandles);
    points(3.0f, 5.0f, colours.innerHandles);

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

} // namespace Tandrel
