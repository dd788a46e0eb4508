// The pattern window's paint: the fixed 2D state, the layers of Draw in
// their order, the grid and avatar display lists, printing through a
// painter and the camera fits. The tools' previews are in
// PatternEditorToolFeedback.cpp.
#include "Common/TDGL.h"

#include "PatternEditor/Editor/PatternEditor.h"

#include "Ingredient/Content/Camera.h"
#include "Ingredient/Content/Texture.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Seams/SeamLinePair.h"

#include <QOpenGLContext>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cfloat>

namespace Tandrel {

namespace {
constexpr float kClearGrey = 199.0f / 255.0f;
// Lower values are darker: the grid goes from 190 down to 170 while m_GridActive is set, and the
// axes at 145 stand out against both.
constexpr float kGridGreySnapping = 170.0f / 255.0f;
constexpr float kGridGrey = 190.0f / 255.0f;
constexpr float kAxisGrey = 145.0f / 255.0f;
constexpr float kAvatarGrey = 187.0f / 255.0f;
constexpr float kPointSize = 4.0f;
// Flags and styles of the working copies' drawing.
constexpr std::uint32_t kCopyFlagsWithHandles = Shape2D::DRAW_POINTS | Shape2D::DRAW_CURVE_HANDLES;
constexpr std::uint32_t kCopyFlags = Shape2D::DRAW_POINTS;
constexpr std::uint32_t kCopyStyleCurve = 5;
// The base shapes' draw mode in the trace tool.
constexpr int kBaseShapeDrawMode = 6;
// Covers colour, point size, line width, polygon mode and the enable flags. Matrices, the viewport
// and texture bindings are not in the mask, so code that changes those has to restore them itself.
constexpr GLbitfield kDrawAttributes = GL_CURRENT_BIT | GL_POINT_BIT | GL_LINE_BIT | GL_POLYGON_BIT | GL_ENABLE_BIT;
} // namespace

// Needs a current OpenGL context. Draw sets neither the clear colour nor the blend function, so it
// relies on this having run. With the depth test off, whatever is drawn later covers what is
// already there, which makes the order of calls in Draw the stacking order.
void Set2DGLState()
{
    glClearColor(kClearGrey, kClearGrey, kClearGrey, 1.0f);
    glDepthRange(0.0, 1.0);
    glCullFace(GL_BACK);
    glShadeModel(GL_SMOOTH);
    glPolygonMode(GL_FRONT, GL_FILL);
    glPointSize(kPointSize);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // Smoothed lines and points deliver their edge coverage in alpha, so the smoothing enabled
    // below shows only while blending with this function is on.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_POINT_SMOOTH);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
}

void PatternEditor::Draw(int width, int height)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Paired with the glPopAttrib at the end of Draw; a return added in between would leave the
    // attribute stack one level deeper on each paint.
    glPushAttrib(kDrawAttributes);
    m_Camera->SetViewport(true, 0, 0, width, height, m_Camera->GetHalfWidth(), false, false);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    m_Camera->ApplyViewMatrix(false, false);
    // The layers up to glPopMatrix work on a copy of the view matrix. The pop brings back the
    // view, not the identity, so the labels and dimension lines after it still start from pattern
    // coordinates.
    glPushMatrix();
    // The root is tested as well as the list, because UpdateAvatarDisplayList returns early
    // without a root and leaves an older list in place; that list must not be drawn for an avatar
    // that is gone.
    if (g_Library.GetAvatar().GetSkinRoot() != nullptr && m_AvatarDisplayList != 0)
        glCallList(m_AvatarDisplayList);
    DrawBackgroundImage();
    if (m_ViewGrid && m_GridDisplayList != 0)
        glCallList(m_GridDisplayList);
    m_PatternList.Draw2D(static_cast<std::uint32_t>(m_DisplayFlags), m_AutoSync ? 1 : 0, PatternDrawStyle());
    if (m_Show2DSeamLine)
        m_SeamLinePairList.Draw2D(0, m_ShowSeamLineLength);
    if (m_Mode == MODE_TRANSFORM_SHAPE)
        DrawTransformBoxGL();
    // Comes after the pattern list, so the shapes being dragged or drawn lie over the patterns
    // they belong to.
    DrawWorkingCopies();
    if (m_Mode == MODE_TRACE) {
        for (Shape2D* shape : m_BaseShapeList)
            shape->DrawGL(kBaseShapeDrawMode, 0);
    }
    DrawRubberBand();
    DrawToolFeedback();
    glPopMatrix();
    if (m_ShowLineLength) {
        for (Pattern* pattern : m_PatternList)
            pattern->DrawLineLengthsGL();
    }
    if (m_ShowPatternName) {
        for (Pattern* pattern : m_PatternList)
            pattern->DrawNameGL();
    }
    if (m_ShowMemo) {
        for (Pattern* pattern : m_PatternList)
            pattern->UpdateAllMemoPositions();
    }
    DrawDimensionLines();
    glPopAttrib();
}

void PatternEditor::DrawBackgroundImage()
{
    if (!m_ShowBackgroundTexture || !m_BackgroundTexture)
        return;
    // Restores the disabled GL_TEXTURE_2D for the untextured layers that follow. The texture
    // itself stays bound, which has no effect while texturing is off.
    glPushAttrib(GL_ENABLE_BIT);
    glEnable(GL_TEXTURE_2D);
    m_BackgroundTexture->Bind();
    // The image stands on the x axis, centred on x = 0.
    const float w = static_cast<float>(m_BackgroundTextureWidth);
    // An image of 200 by 100 gets the corners (-100, 0), (100, 0), (100, 100) and (-100, 100),
    // with texture row t = 0 at the bottom.
    const float h = static_cast<float>(m_BackgroundTextureHeight);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-w / 2, 0);
    glTexCoord2f(1, 0);
    glVertex2f(w / 2, 0);
    glTexCoord2f(1, 1);
    glVertex2f(w / 2, h);
    glTexCoord2f(0, 1);
    glVertex2f(-w / 2, h);
    glEnd();
    glPopAttrib();
}

// Picks flags and style for m_SelectedShapeCopyList by tool: the drawing tools and the curve point
// tool also show curve handles, while bending a line and the transform tool show points only, in
// their own style.
void PatternEditor::DrawWorkingCopies()
{
    switch (m_Mode) {
    case MODE_POLYGON:
    case MODE_RECTANGLE:
    case MODE_DART:
    case MODE_INNER_POLYGON:
    case MODE_INNER_RECTANGLE:
    case MODE_EDIT_CURVE_POINT:
    case MODE_CIRCLE:
    case MODE_INNER_CIRCLE:
        m_SelectedShapeCopyList.Draw2D(kCopyFlagsWithHandles, 0, 0);
        return;
    case MODE_CHANGE_TO_CURVE:
    case MODE_TRANSFORM_SHAPE:
        m_SelectedShapeCopyList.Draw2D(kCopyFlags, 0, kCopyStyleCurve);
        return;
    default:
        m_SelectedShapeCopyList.Draw2D(kCopyFlags, 0, 0);
        return;
    }
}

// Turns the mode number into the style that Draw hands to the pattern list. Modes 10 and 19 give
// 5, the same value as kCopyStyleCurve; a mode without a case, such as 7, gives 0.
std::uint32_t PatternEditor::PatternDrawStyle() const
{
    switch (m_Mode) {
    case 5:
    case 6:
    case 9:
    case 12:
        return 2;
    case 11:
        return 4;
    case 10:
    case 19:
        return 5;
    case 20:
        return 6;
    default:
        return 0;
    }
}

// A list can be freed only with a current context. The id is cleared in either case, so Draw skips
// the grid until the list is built again.
void PatternEditor::DeleteGridDisplayList()
{
    if (m_GridDisplayList != 0 && QOpenGLContext::currentContext())
        glDeleteLists(m_GridDisplayList, 1);
    m_GridDisplayList = 0;
}

// The grey and the spacing are fixed in the list when it is compiled, so a change of m_GridActive
// or m_MajorGridSize shows only after another call. Without a context, or when glGenLists gives 0,
// the id stays 0 and no grid is drawn.
void PatternEditor::BuildGridDisplayList()
{
    DeleteGridDisplayList();
    if (!QOpenGLContext::currentContext())
        return;
    m_GridDisplayList = glGenLists(1);
    if (m_GridDisplayList == 0)
        return;
    glNewList(m_GridDisplayList, GL_COMPILE);
    // Recorded into the list together with its pop, so each replay puts back the colour, line
    // width and line smoothing of the caller.
    glPushAttrib(kDrawAttributes);
    glDisable(GL_LINE_SMOOTH);
    const float grey = m_GridActive ? kGridGreySnapping : kGridGrey;
    glColor3f(grey, grey, grey);
    glLineWidth(1.0f);
    glBegin(GL_LINES);
    // The first line is drawn whatever the spacing.
    float x = -GRID_EXTENT;
    // With an extent of 100 and a spacing of 50, lines fall at -100, -50, 0, 50 and 100. The
    // spacing must be above zero, since x would otherwise never pass GRID_EXTENT and the loop
    // would not end.
    do {
        glVertex2f(x, -GRID_EXTENT);
        glVertex2f(x, GRID_EXTENT);
        x += m_MajorGridSize;
    } while (x <= GRID_EXTENT);
    float y = -GRID_EXTENT;
    do {
        glVertex2f(-GRID_EXTENT, y);
        glVertex2f(GRID_EXTENT, y);
        y += m_MajorGridSize;
    } while (y <= GRID_EXTENT);
    // The axes go last in the same GL_LINES block, so they cover a grid line that falls on zero.
    glColor3f(kAxisGrey, kAxisGrey, kAxisGrey);
    glVertex2f(-GRID_EXTENT, 0.0f);
    glVertex2f(GRID_EXTENT, 0.0f);
    glVertex2f(0.0f, -GRID_EXTENT);
    glVertex2f(0.0f, GRID_EXTENT);
    glEnd();
    glPopAttrib();
    glEndList();
}

// Compiles the avatar's present geometry into the list, so a later change of the avatar appears
// only after another call. Without a skin root or a context the old list is left untouched.
void PatternEditor::UpdateAvatarDisplayList()
{
    Avatar& avatar = g_Library.GetAvatar();
    Transformer3D* root = avatar.GetSkinRoot();
    if (root == nullptr || !QOpenGLContext::currentContext())
        return;
    // The joint markers of the X-ray view are no part of the outline.
    const bool xRay = avatar.IsXRay();
    if (xRay)
        avatar.SetXRay(false);
    if (m_AvatarDisplayList != 0)
        glDeleteLists(m_AvatarDisplayList, 1);
    m_AvatarDisplayList = glGenLists(1);
    if (m_AvatarDisplayList == 0) {
        // Not worth ending the program (and losing unsaved work) over: the
        // window is drawn without the outline.
        qWarning("No display list for the avatar outline of the pattern window; it is not drawn.");
    } else {
        glNewList(m_AvatarDisplayList, GL_COMPILE);
        glColor3f(kAvatarGrey, kAvatarGrey, kAvatarGrey);
        root->DrawForPicking();
        glEndList();
    }
    // Both outcomes above reach this line, so the X-ray view comes back even when no list could be
    // made; a return added before it would lose the setting.
    if (xRay)
        avatar.SetXRay(true);
}

// The editor holds its own reference to the texture, and null removes the image. The image's width
// and height are separate fields that are not updated here.
void PatternEditor::SetBackgroundTexture(Texture* texture)
{
    if (texture == m_BackgroundTexture)
        return;
    // The new reference is taken before the old one is released, so the new texture is held
    // throughout the exchange.
    if (texture)
        texture->AddReference();
    if (m_BackgroundTexture)
        g_Library.ReleaseTexture(m_BackgroundTexture);
    m_BackgroundTexture = texture;
}

void PatternEditor::Print(QPainter* painter, int width, int height)
{
    // This puts the page size into the window's own camera; Draw sets the window size again at its
    // next paint.
    m_Camera->SetViewport(true, 0, 0, width, height, m_Camera->GetHalfWidth(), false, false);
    const float hw = m_Camera->GetHalfWidth();
    // Read after SetViewport, so that both halves belong to the page. With halves of 100 and 50
    // the window below is (-100, 50, 200, -100); the negative height turns the y axis upwards.
    const float hh = m_Camera->GetHalfHeight();
    // y grows upwards on the page.
    painter->setWindow(
        static_cast<int>(-hw), static_cast<int>(hh), static_cast<int>(2.0f * hw), static_cast<int>(-2.0f * hh));
    const mat4& view = m_Camera->GetLocalMatrix();
    painter->translate(view[12], view[13]);
    QPen pen(Qt::black, 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    // A cosmetic pen keeps its width on the device, so lines do not thicken with the scale between
    // window and page.
    pen.setCosmetic(true);
    painter->setPen(pen);
    const std::uint32_t style
        = m_Mode == MODE_EDIT_SEAM_LINE || m_Mode == MODE_EDIT_TEXTURE || m_Mode == MODE_TEXTURE_SHAPE ? 2 : 0;
    m_PatternList.DrawPainter(painter, (m_DisplayFlags & DISPLAY_TEXTURE) != 0, (m_DisplayFlags & DISPLAY_MESH) != 0,
        m_AutoSync ? 1 : 0, style);
}

// Centres the camera on the box around all given shapes and fits its size. An empty list leaves
// the camera as it was.
void PatternEditor::FitCameraToShapes(const Shape2DList& shapes)
{
    if (shapes.IsEmpty())
        return;
    // The box starts inside out, so the first shape replaces both corners. Shapes spanning x from
    // 0 to 10 and from 20 to 40 give low 0 and high 40, hence centre 20 and width 40.
    vec2 low(FLT_MAX, FLT_MAX);
    vec2 high(-FLT_MAX, -FLT_MAX);
    for (const Shape2D* shape : shapes) {
        const BoundingRectangle& box = shape->GetBoundingRectangle();
        low.x = std::min(low.x, box.m_MinX);
        low.y = std::min(low.y, box.m_MinY);
        high.x = std::max(high.x, box.m_MaxX);
        high.y = std::max(high.y, box.m_MaxY);
    }
    m_Camera->SetEyePosition(vec3((low.x + high.x) / 2.0f, (low.y + high.y) / 2.0f, 0.0f));
    m_Camera->FitOrtho(high.x - low.x, high.y - low.y);
}

void PatternEditor::FitScreen()
{
    // The list is local while the patterns live on in m_PatternList, so it must not own what it
    // holds.
    Shape2DList shapes(false);
    for (Pattern* pattern : m_PatternList)
        shapes.PushBack(pattern);
    FitCameraToShapes(shapes);
}

void PatternEditor::FitSelectedScreen()
{
    std::vector<ObjectSelectionState> states;
    SaveSelectionState(states);
    Shape2DList shapes(false);
    for (const ObjectSelectionState& state : states) {
        // Selected objects that are not shapes give null here and are skipped; if none is left,
        // the camera does not move.
        if (auto* shape = dynamic_cast<Shape2D*>(state.GetObject()))
            shapes.PushBack(shape);
    }
    FitCameraToShapes(shapes);
}

} // namespace Tandrel
