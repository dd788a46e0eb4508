/*
 * Places, draws and hit-tests a ring with eight handles in window pixels, and turns a mouse
 * position into stretch factors. The handle points are stored unturned around the origin; drawing
 * turns them through the GL matrix, while dragging turns them by hand with the same angle. That
 * angle comes from projecting a texture axis through the library's camera when the gizmo is
 * placed, and it also selects the resize cursor. Names drawn in a pick are mapped back to handles
 * by their position in the name array, so names, points and base cursors must share one order.
 */
#include "Common/TDGL.h"

#include "GuiBase/TextureEditGizmo.h"

#include "GuiBase/TransformGizmo.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Content/Camera.h"
#include "Ingredient/Scene/Element.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"

#include <algorithm>
#include <cmath>

namespace Tandrel {

namespace {

// Dividing degrees by this gives radians.
constexpr float kDegreesPerRadian = 57.29577951308232f;
// Guide lines stop short of their handles (pixels).
constexpr float kGuideShortOfBottom = 3.0f;
constexpr float kGuideShortOfSide = 3.5f;
constexpr float kAxisShortOfTop = 3.0f;
constexpr GLint kStippleFactor = 4;
// Alternating bits, each repeated by the factor 4, give dashes of four pixels on and four off.
constexpr GLushort kStipplePattern = 0xAAAA;

// The resize cursors in the order a turn of 45 degrees steps through them.
constexpr int kCursorCycle[]
    = {InteractionResizeVertical, InteractionResizeFalling, InteractionResizeHorizontal, InteractionResizeRising};

// Cursors for an unturned gizmo, indexed by the Handle enum.
constexpr int kBaseCursor[TextureEditGizmo::kHandleCount]
    = {InteractionResizeVertical, InteractionResizeRising, InteractionResizeHorizontal, InteractionResizeFalling,
        InteractionResizeVertical, InteractionResizeRising, InteractionResizeHorizontal, InteractionResizeFalling};

// The enum alternates sides and corners from Top = 0, so corners are the odd values.
bool IsCorner(int handle)
{
    return handle % 2 == 1;
}

// Without a camera the point's x and y are taken as they are.
vec2 ProjectWithLibraryCamera(const vec3& point)
{
    const Camera* camera = g_Library.FindCamera();
    return camera ? camera->WorldToScreen(point) : vec2(point.x, point.y);
}

// Eighths of the turn the cursor follows: 0 below 22 degrees and from 337.
int CursorSteps(float angle)
{
    // The cast drops the fraction and negative angles wrap: -45.5 becomes -45, then 315, which
    // gives (315 - 22) / 45 + 1 = 7 steps.
    int b = static_cast<int>(angle) % 360;
    if (b < 0)
        b += 360;
    if (b < 22 || b >= 337)
        return 0;
    return (b - 22) / 45 + 1;
}

} // namespace

TextureEditGizmo::TextureEditGizmo()
{
    BuildGeometry();
}

// Every call takes nine fresh ids, so names obtained before it are no longer recognised. The axes
// and the start screen angle keep their values.
void TextureEditGizmo::Init()
{
    for (int& name : m_HandleNames)
        name = Element::TakeNextId();
    m_RingName = Element::TakeNextId();
    m_Size = kDefaultSize;
    m_StretchX = 1.0f;
    m_StretchY = 1.0f;
    m_Angle = 0.0f;
    m_StartAngle = 0.0f;
    m_Centre = vec3(0.0f, 0.0f, 0.0f);
    m_Target = nullptr;
    m_OrientationSign = 0.0f;
    m_Triangle = 0;
}

void TextureEditGizmo::BuildGeometry()
{
    Init();
    // Init has to run first because it sets the radius. With 90 pixels the corners lie at about
    // 63.6 in x and y, so all eight points are on the ring.
    const float r = m_Size;
    const float c = r * std::cos(45.0f / kDegreesPerRadian);
    const float s = r * std::sin(45.0f / kDegreesPerRadian);
    m_HandlePoints = {vec3(0, r, 0), vec3(c, s, 0), vec3(r, 0, 0), vec3(c, -s, 0), vec3(0, -r, 0), vec3(-c, -s, 0),
        vec3(-r, 0, 0), vec3(-c, s, 0)};
}

float TextureEditGizmo::Place(const vec3& centre, const vec3& axisU, const vec3& axisV, float orientationSign)
{
    m_OrientationSign = orientationSign;
    m_AxisU = axisU;
    m_AxisV = axisV;
    m_Centre = centre;
    const vec2 a = ProjectWithLibraryCamera(centre);
    const vec2 b = ProjectWithLibraryCamera(centre + axisU);
    m_Angle = AngleDegrees(b.x - a.x, b.y - a.y);
    // A positive sign turns the gizmo by half a turn: a projected direction of 30 degrees is
    // stored as -150. Zero and negative signs leave the direction alone.
    if (orientationSign > 0.0f)
        m_Angle -= 180.0f;
    return m_Angle;
}

// The stored angle is not recomputed here; it keeps following the axes last given to Place, or the
// last SetAngle.
void TextureEditGizmo::SetAxes(const vec3& axisU, const vec3& axisV)
{
    m_AxisU = axisU;
    m_AxisV = axisV;
}

float TextureEditGizmo::ScreenDragAngle(const vec2& a, const vec2& b) const
{
    const vec2 pa = ProjectWithLibraryCamera(vec3(a.x, a.y, 0.0f));
    const vec2 pb = ProjectWithLibraryCamera(vec3(b.x, b.y, 0.0f));
    return AngleDegrees(pb.x - pa.x, pb.y - pa.y);
}

// A step of 45 degrees moves one place along the cycle, which repeats after four. At 90 degrees
// the top handle takes two steps, from vertical to horizontal. The ring and unknown names start
// from the bottom right handle's cursor.
int TextureEditGizmo::HandleCursor(int name) const
{
    const int handle = HandleOf(name);
    const int base = handle >= 0 ? kBaseCursor[handle] : kBaseCursor[BottomRight];
    const int start = static_cast<int>(
        std::find(std::begin(kCursorCycle), std::end(kCursorCycle), base) - std::begin(kCursorCycle));
    return kCursorCycle[(start + CursorSteps(m_Angle)) % 4];
}

// Measures from the given centre, not the stored one, and changes only the stretch factors. A side
// handle uses the mouse offset projected onto its turned direction: for the right handle at angle
// 0, a mouse 135 pixels right and 20 up gives 135 / 90 = 1.5 in x and 1 in y. The absolute value
// keeps the factor from going negative past the centre.
void TextureEditGizmo::Drag(int name, const vec2& mouse, const vec3& centre)
{
    const vec2 s = ProjectWithLibraryCamera(centre);
    const int handle = HandleOf(name);
    const vec3& h = m_HandlePoints[handle >= 0 ? handle : TopLeft];
    const float a = m_Angle / kDegreesPerRadian;
    vec2 direction(h.x * std::cos(a) - h.y * std::sin(a), h.x * std::sin(a) + h.y * std::cos(a));
    Normalize2D(direction);
    const vec2 d = mouse - s;
    const float along = std::fabs(direction.Dot(d)) / m_Size;
    if (handle == Top || handle == Bottom) {
        m_StretchX = 1.0f;
        m_StretchY = along;
    } else if (handle == Right || handle == Left) {
        m_StretchX = along;
        m_StretchY = 1.0f;
    } else {
        // Corners, and any name that is no handle, scale both axes by the plain distance from the
        // centre, whatever its direction.
        m_StretchX = m_StretchY = d.Length() / m_Size;
    }
}

void TextureEditGizmo::DrawCircleXY(float radius, float degrees)
{
    TransformGizmo::DrawArc(radius, degrees);
}

// Works in the pixel frame set up by Draw, centre at the origin. It leaves line width and colour
// changed, which Draw's attribute pop restores.
void TextureEditGizmo::DrawGuideLines() const
{
    const float r = m_Size;
    glColor3f(1.0f, 1.0f, 0.0f);
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(kStippleFactor, kStipplePattern);
    glLineWidth(1.0f);
    glBegin(GL_LINES);
    glVertex3f(0, 0, 0);
    glVertex3f(0, -(r - kGuideShortOfBottom), 0);
    glVertex3f(0, 0, 0);
    glVertex3f(r - kGuideShortOfSide, 0, 0);
    glVertex3f(0, 0, 0);
    glVertex3f(-(r - kGuideShortOfSide), 0, 0);
    glEnd();
    glDisable(GL_LINE_STIPPLE);
    glLineWidth(2.0f);
    glColor3f(1.0f, 0.0f, 0.0f);
    glBegin(GL_LINES);
    glVertex3f(0, 0, 0);
    glVertex3f(0, r - kAxisShortOfTop, 0);
    glEnd();
}

void TextureEditGizmo::Draw(bool pick, int x, int y) const
{
    const PatternEditor* editor = g_Library.GetPatternEditor();
    const Camera* camera = g_Library.FindCamera();
    // Returns before anything is pushed, so the pushes and pops below stay balanced.
    if (!editor || editor->GetMode() != PatternEditor::MODE_EDIT_TEXTURE || !camera)
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_POINT_BIT | GL_LINE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    const vec2 s = camera->WorldToScreen(m_Centre);
    TransformGizmo::PushPixelProjection(*camera, pick, x, y);
    // Translating before rotating makes the handles turn about the projected anchor, not the
    // window's origin.
    glTranslatef(s.x, s.y, 0.0f);
    glRotatef(m_Angle, 0.0f, 0.0f, 1.0f);

    const float r = m_Size;
    // The guide lines have no name of their own: a pick through them finds
    // the cloth piece below.
    if (!pick)
        DrawGuideLines();

    const auto drawHandles = [this](bool corners, float size) {
        glPointSize(size);
        for (int handle = 0; handle < kHandleCount; ++handle) {
            if (IsCorner(handle) != corners)
                continue;
            // GL does not allow a name to be loaded between glBegin and glEnd, so each handle gets
            // its own block.
            glLoadName(static_cast<GLuint>(m_HandleNames[static_cast<std::size_t>(handle)]));
            glBegin(GL_POINTS);
            const vec3& p = m_HandlePoints[static_cast<std::size_t>(handle)];
            glVertex3f(p.x, p.y, p.z);
            glEnd();
        }
    };
    glColor3f(1.0f, 1.0f, 1.0f);
    drawHandles(true, 6.0f);
    drawHandles(false, 4.0f);
    glColor3f(1.0f, 0.0f, 0.0f);
    drawHandles(true, 8.0f);
    drawHandles(false, 5.0f);

    glLoadName(static_cast<GLuint>(m_RingName));
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(kStippleFactor, kStipplePattern);
    glLineWidth(2.0f);
    glColor3f(1.0f, 1.0f, 0.0f);
    DrawCircleXY(r, 360.0f);
    glDisable(GL_LINE_STIPPLE);
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    DrawCircleXY(r, 360.0f);

    TransformGizmo::PopPixelProjection();
    glPopAttrib();
}

bool TextureEditGizmo::OwnsName(int name) const
{
    return name == m_RingName || HandleOf(name) >= 0;
}

int TextureEditGizmo::HandleOf(int name) const
{
    const auto it = std::find(m_HandleNames.begin(), m_HandleNames.end(), name);
    return it == m_HandleNames.end() ? -1 : static_cast<int>(it - m_HandleNames.begin());
}

} // namespace Tandrel
