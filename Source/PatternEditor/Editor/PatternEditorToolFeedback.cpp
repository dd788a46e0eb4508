// What the pattern window shows of the operation in progress: the rubber
// band, each tool's preview (outlines being drawn, seams being sewn, split
// positions, the texture gizmos, the paste buffer), the guide lines of a
// constrained drag and the dimension lines of a point drag. Everything is
// drawn in pattern coordinates under the view matrix that Draw loaded.
#include "Common/TDGL.h"

#include "PatternEditor/Editor/PatternEditor.h"

#include "Common/InputState.h"
#include "Ingredient/Content/Camera.h"
#include "PatternEditor/Lines/Line.h"
#include "PatternEditor/Lines/LineGeometry.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Seams/SeamLinePair.h"
#include "PatternEditor/Shapes/LabelText.h"
#include "PatternEditor/Shapes/PrintTexture.h"

#include <QString>

#include <algorithm>
#include <cfloat>

namespace Tandrel {

namespace {

// Bit 0 of 0xAAAA is clear and each bit covers four pixels, so a dashed line starts with a gap of
// four pixels, then shows four, and so on.
constexpr GLint kDashFactor = 4;
constexpr GLushort kDashPattern = 0xAAAA;

const vec3 kPatternPreview {0.2f, 0.2f, 0.2f};
const vec3 kInnerShapePreview {0.55f, 0.2f, 0.2f};
const vec3 kDartPreview {0.2f, 0.2f, 0.55f};
// The float divisors keep the components in the 0 to 1 range that glColor3f takes: 149 / 255 gives
// about 0.584 here, where an integer division would give 0.
const vec3 kGuideColour {149.0f / 255.0f, 97.0f / 255.0f, 177.0f / 255.0f};
const vec3 kAddPointSplitColour {94.0f / 255.0f, 17.0f / 255.0f, 189.0f / 255.0f};
const vec3 kCurvePointSplitColour {202.0f / 255.0f, 69.0f / 255.0f, 3.0f / 255.0f};
const vec3 kRubberBandColour {0.05f, 0.05f, 0.05f};
const vec3 kSewingTextColour {10.0f / 255.0f, 22.0f / 255.0f, 190.0f / 255.0f};
const vec3 kDimensionLabelColour {120.0f / 255.0f, 0.0f, 184.0f / 255.0f};

// The outlines in progress: width 1, points and curve handles shown.
constexpr float kPreviewLineWidth = 1.0f;
constexpr int kPreviewFlags = Shape2D::DRAW_POINTS | Shape2D::DRAW_CURVE_HANDLES;
// The sewing read-out sits this many pixels right of and below the cursor.
constexpr float kSewingTextRightPixels = 20.0f;
constexpr float kSewingTextDownPixels = 45.0f;
// Seam styles of the sewing tools: the Shift display and the plain one.
constexpr int kSeamStyleOneToMany = 2;
constexpr int kSeamStyleSewing = 1;
// The paste preview: pattern flags and style, shape mode and flags.
constexpr std::uint32_t kPastePatternFlags = Shape2D::DRAW_POINTS;
constexpr std::uint32_t kPastePatternStyle = 1;
constexpr int kPasteShapeMode = 1;
constexpr int kPasteShapeFlags = Shape2D::DRAW_POINTS;

void SetColour(const vec3& c)
{
    glColor3f(c.x, c.y, c.z);
}

// Leaves the stipple switched on. Callers push GL_ENABLE_BIT and GL_LINE_BIT beforehand, the first
// for the switch and the second for the factor and pattern, so that their glPopAttrib ends the
// dashes.
void BeginDashes()
{
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(kDashFactor, kDashPattern);
}

vec3 OnPlane(const vec2& p)
{
    return {p.x, p.y, 0.0f};
}

// The buffer's place under the cursor: mirrored left to right about its
// box centre first when asked, then moved by the offset.
void ApplyPasteTransform(bool mirror, const vec2& centre, const vec2& offset)
{
    if (mirror) {
        // OpenGL applies the last of these calls to a vertex first: centre to origin, flip, then
        // out to the moved centre. With a centre at x 100 and an offset of 20, a point at 110
        // becomes 10, then -10, then 110, where the plain move would put it at 130. The centre
        // lands on 120 either way.
        glTranslatef(centre.x + offset.x, centre.y + offset.y, 0.0f);
        glScalef(-1.0f, 1.0f, 1.0f);
        glTranslatef(-centre.x, -centre.y, 0.0f);
    } else {
        glTranslatef(offset.x, offset.y, 0.0f);
    }
}

} // namespace

// Shows the box only while one is being dragged, and only in the five modes listed. The start and
// end may be any two opposite corners, as the edges are put together from their coordinates
// without sorting them.
void PatternEditor::DrawRubberBand()
{
    const bool boxTool = m_Mode == MODE_EDIT_PATTERN || m_Mode == MODE_EDIT_SEAM_LINE || m_Mode == MODE_EDIT_TEXTURE
        || m_Mode == MODE_TRANSFORM_SHAPE || m_Mode == MODE_TRACE;
    if (!boxTool || !m_BoxSelecting)
        return;
    // These groups cover everything changed below: the stipple and smoothing switches, the width
    // and dash pattern, and the current colour.
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
    glLineWidth(1.0f);
    BeginDashes();
    glDisable(GL_LINE_SMOOTH);
    SetColour(kRubberBandColour);
    const vec2 a = m_BoxStart;
    const vec2 b = m_BoxEnd;
    // The stipple starts afresh on each GL_LINES segment, and opposite edges run in the same
    // direction. When the box is dragged flat, two edges coincide and their gaps fall together, so
    // the line still looks dashed; edges run head to tail could fill each other's gaps.
    glBegin(GL_LINES);
    glVertex2f(a.x, a.y);
    glVertex2f(b.x, a.y);
    glVertex2f(b.x, a.y);
    glVertex2f(b.x, b.y);
    glVertex2f(a.x, b.y);
    glVertex2f(b.x, b.y);
    glVertex2f(a.x, a.y);
    glVertex2f(a.x, b.y);
    glEnd();
    glPopAttrib();
}

// Picks the preview by the current mode alone; a mode without a case draws nothing. Where a tool
// has guide lines they are drawn before its outline or paste buffer. Each preview checks for
// itself whether there is anything to show yet.
void PatternEditor::DrawToolFeedback()
{
    switch (m_Mode) {
    case MODE_POLYGON:
        DrawGuideLines();
        DrawOutlineInProgress(kPatternPreview);
        return;
    case MODE_INNER_POLYGON:
        DrawGuideLines();
        DrawOutlineInProgress(kInnerShapePreview);
        return;
    case MODE_RECTANGLE:
        DrawClosedClickStrip(kPatternPreview);
        return;
    case MODE_INNER_RECTANGLE:
    case MODE_TEXTURE_SHAPE:
        DrawClosedClickStrip(kInnerShapePreview);
        return;
    case MODE_DART:
        DrawDartPreview();
        return;
    case MODE_CIRCLE:
        DrawCirclePreview(kPatternPreview);
        return;
    case MODE_INNER_CIRCLE:
        DrawCirclePreview(kInnerShapePreview);
        return;
    case MODE_SEGMENT_SEWING:
    case MODE_FREE_SEWING:
        DrawPendingSeams();
        return;
    case MODE_EDIT_PATTERN:
    case MODE_EDIT_CURVE_POINT:
    case MODE_TRANSFORM_SHAPE:
        DrawEditToolFeedback();
        return;
    case MODE_ADD_POINT:
        DrawAddPointPreview();
        return;
    case MODE_EDIT_SEAM_LINE:
        // The index and the size both limit the loop: an index of 2 with one stored line draws
        // that line only, and an index of 0 draws none.
        for (int i = 0; i < m_SeamLineIndex && i < static_cast<int>(m_TempSeamLines.size()); ++i)
            m_TempSeamLines[static_cast<std::size_t>(i)].Draw2D(kSeamStyleSewing, true, true);
        return;
    case MODE_EDIT_TEXTURE:
        DrawTextureGizmos();
        return;
    case MODE_PASTE:
        DrawGuideLines();
        DrawPastePreview();
        return;
    default:
        return;
    }
}

void PatternEditor::DrawGuideLines()
{
    if (m_GuideLines.empty())
        return;
    glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT | GL_ENABLE_BIT);
    BeginDashes();
    SetColour(kGuideColour);
    glBegin(GL_LINES);
    // Points are taken in pairs, one pair per segment. Five points give the segments 0-1 and 2-3,
    // and the fifth is left out rather than read past the end.
    for (std::size_t i = 0; i + 1 < m_GuideLines.size(); i += 2) {
        glVertex2f(m_GuideLines[i].x, m_GuideLines[i].y);
        glVertex2f(m_GuideLines[i + 1].x, m_GuideLines[i + 1].y);
    }
    glEnd();
    glPopAttrib();
}

void PatternEditor::DrawOutlineInProgress(const vec3& colour)
{
    if (m_ClickPoints.empty())
        return;
    // The clicks and the cursor as an open outline; the cursor is a corner.
    std::vector<vec2> points = m_ClickPoints;
    points.push_back(m_CursorPosition);
    std::vector<std::int32_t> kinds(m_ClickPointKinds.begin(), m_ClickPointKinds.end());
    // The builder gets one kind per point, so the list is cut or padded with straight points to
    // the number of clicks before the cursor's own kind is added. Three clicks with two kinds end
    // as four points and four kinds.
    kinds.resize(m_ClickPoints.size(), Line::STRAIGHT);
    kinds.push_back(Line::STRAIGHT);
    // A temporary shape, rebuilt from the clicks at every draw and gone afterwards. It joins no
    // list, so it can be neither picked nor undone.
    Shape2D outline;
    outline.BuildCurvedOutline(points, kinds, nullptr, this, false, false);
    outline.DrawOutlineGL(colour, kPreviewLineWidth, kPreviewFlags, false);
}

// GL_LINE_LOOP joins the last point to the first, so the first must not be repeated at the end.
// The cursor is not added here, unlike in DrawOutlineInProgress: what shows is exactly what
// m_ClickPoints holds.
void PatternEditor::DrawClosedClickStrip(const vec3& colour)
{
    if (m_ClickPoints.empty())
        return;
    glPushAttrib(GL_CURRENT_BIT);
    SetColour(colour);
    glBegin(GL_LINE_LOOP);
    for (const vec2& p : m_ClickPoints)
        glVertex2f(p.x, p.y);
    glEnd();
    glPopAttrib();
}

void PatternEditor::DrawDartPreview()
{
    if (m_ClickPoints.size() < 2)
        return;
    const vec2 p0 = m_ClickPoints[0];
    const vec2 p1 = m_ClickPoints[1];
    const vec2 m = (p0 + p1) * 0.5f;
    glPushAttrib(GL_CURRENT_BIT);
    SetColour(kDartPreview);
    glBegin(GL_LINE_LOOP);
    glVertex2f(m.x, p0.y);
    glVertex2f(p0.x, m.y);
    glVertex2f(m.x, p1.y);
    glEnd();
    glPopAttrib();
}

void PatternEditor::DrawCirclePreview(const vec3& colour)
{
    if (m_ClickPoints.empty())
        return;
    // The centre is where the button went down and the cursor lies on the circle: from (10, 10) to
    // (13, 14) the radius is 5. The click points serve only as the sign that a circle has been
    // started.
    const float radius = (m_CursorPosition - m_ButtonDownPosition).Length();
    std::vector<vec2> points;
    std::vector<std::int32_t> kinds;
    MakeCirclePolygon(m_ButtonDownPosition, radius, points, kinds);
    Shape2D circle;
    circle.BuildCurvedOutline(points, kinds, nullptr, this, true, false);
    circle.DrawOutlineGL(colour, kPreviewLineWidth, kPreviewFlags, false);
}

void PatternEditor::DrawPendingSeams()
{
    // Shift is read at every draw, not when the sewing began, so pressing or releasing it shows
    // with the next repaint.
    const int style = (g_KeyModifiers & KEY_MODIFIER_SHIFT) != 0 ? kSeamStyleOneToMany : kSeamStyleSewing;
    m_NewSeamLinePairList.Draw2D(style, true);
    glPushAttrib(GL_CURRENT_BIT);
    SetColour(kSewingTextColour);
    const QString text = QStringLiteral("%1 / %2").arg(
        FormatLengthLabel(SumPendingSeamLengths(true)), FormatLengthLabel(SumPendingSeamLengths(false)));
    // Pattern coordinates grow upwards, hence the minus for a text below the cursor. Converting
    // from pixels keeps the gap the same on screen at every zoom.
    const vec2 at = m_CursorPosition
        + vec2(m_Camera->PixelsToWorld(kSewingTextRightPixels), -m_Camera->PixelsToWorld(kSewingTextDownPixels));
    RenderLabel(OnPlane(at), text, LENGTH_LABEL_POINT_SIZE);
    glPopAttrib();
}

// A picked shape means a drag is under way, so its guide lines replace the hover preview. Without
// one, only the curve point tool shows where a click would split the hovered line.
void PatternEditor::DrawEditToolFeedback()
{
    if (m_PickedShape != nullptr) {
        DrawGuideLines();
        return;
    }
    if (m_Mode != MODE_EDIT_CURVE_POINT || m_HoverShape == nullptr)
        return;
    const Line* line = m_HoverShape->GetPickedLine();
    // Over an existing control point no split position is shown.
    if (line != nullptr && !line->IsControlPointHovered())
        m_HoverShape->DrawSplitPreviewGL(kCurvePointSplitColour);
}

// The picked shape comes before the hovered one, but only if it has a picked line; otherwise the
// hovered shape gets its chance under the same condition.
void PatternEditor::DrawAddPointPreview()
{
    Shape2D* shape = nullptr;
    if (m_PickedShape != nullptr && m_PickedShape->GetPickedLine() != nullptr)
        shape = m_PickedShape;
    else if (m_HoverShape != nullptr && m_HoverShape->GetPickedLine() != nullptr)
        shape = m_HoverShape;
    if (shape != nullptr)
        shape->DrawSplitPreviewGL(kAddPointSplitColour);
}

// GetPickedTextureShape answers with the pattern when one of its inner shapes is picked, so the
// gizmos appear for that pattern's texture. Nothing picked, or a shape without a texture, draws
// none.
void PatternEditor::DrawTextureGizmos()
{
    const TextureShape2D* target = GetPickedTextureShape();
    if (target == nullptr || target->GetTexture() == nullptr)
        return;
    m_TextureEdit.DrawGL(false);
    m_PrintTextureEdit.DrawGL(true);
}

void PatternEditor::DrawPastePreview()
{
    // The pattern buffer wins when both are filled.
    if (!m_CopyPatternList.IsEmpty()) {
        // The mirroring and the offset are multiplied into the view matrix; the pop restores it
        // for whatever is drawn next.
        glPushMatrix();
        ApplyPasteTransform(m_MirrorPaste, m_CopyPatternList.GetBoundingBoxCenter(), m_PasteOffset);
        m_CopyPatternList.Draw2D(kPastePatternFlags, 0, kPastePatternStyle);
        glPopMatrix();
    } else if (!m_CopyShapeList.IsEmpty()) {
        glPushMatrix();
        ApplyPasteTransform(m_MirrorPaste, m_CopyShapeList.GetBoundingBoxCenter(), m_PasteOffset);
        for (Shape2D* shape : m_CopyShapeList)
            shape->DrawGL(kPasteShapeMode, kPasteShapeFlags);
        glPopMatrix();
    }
}

// Besides deciding on the display, this is the bounds check for DrawDimensionLines, which indexes
// m_SelectedShapeList with m_PickedShapeIndex right after it.
bool PatternEditor::ShowsDimensionLines()
{
    if (m_Mode != MODE_EDIT_PATTERN && m_Mode != MODE_EDIT_CURVE_POINT)
        return false;
    // Only a drag of some points: a whole shape that moves shows none.
    return m_PickedShape != nullptr && m_PickedShape->GetPickedHandle() == 0 && !m_SelectedShapeList.IsEmpty()
        && !m_PickedShape->IsFullySelected(true) && m_PickedShapeIndex >= 0
        && m_PickedShapeIndex < static_cast<int>(m_SelectedShapeList.Size());
}

void PatternEditor::DrawDimensionLines()
{
    if (!ShowsDimensionLines())
        return;
    // The lengths as the drag would leave them.
    for (Pattern* copy : m_SelectedShapeCopyList)
        copy->DrawLineLengthsGL();
    Shape2D* picked = m_PickedShape;
    Shape2D* copy = m_SelectedShapeList[static_cast<std::size_t>(m_PickedShapeIndex)];
    // The move flags live in the points' index field: the numbering is put
    // back afterwards, as the copies of the lines rely on it.
    picked->FlagSelectedPoints();
    copy->FlagSelectedPoints();
    const mat3 before = picked->GetWorldMatrix();
    const mat3 after = copy->GetWorldMatrix();
    const PointList& points = picked->GetPointList();
    const PointList& moved = copy->GetPointList();
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
    BeginDashes();
    // Points are matched by their place in the two lists, and the shorter list ends the loop.
    for (std::size_t i = 0; i < points.Size() && i < moved.Size(); ++i) {
        // After FlagSelectedPoints an index of 1 marks the points that get a line and a label.
        if (points[i]->GetIndex() != 1)
            continue;
        // Positions are stored in the frame of their shape. Each goes through its own shape's
        // world matrix, so that both ends are in pattern coordinates even if the two matrices
        // differ.
        const vec2 p = LineGeometry::Transform(before, points[i]->GetPosition());
        const vec2 q = LineGeometry::Transform(after, moved[i]->GetPosition());
        SetColour(kGuideColour);
        glBegin(GL_LINES);
        glVertex2f(p.x, p.y);
        glVertex2f(q.x, q.y);
        glEnd();
        SetColour(kDimensionLabelColour);
        // The label sits at the middle of the line and gives its length: from (0, 0) to (30, 40)
        // it stands at (15, 20) and reads the length 50.
        RenderLabel(OnPlane((p + q) * 0.5f), FormatLengthLabel((p - q).Length()), LENGTH_LABEL_POINT_SIZE);
    }
    glPopAttrib();
    picked->GetPointList().Renumber();
    copy->GetPointList().Renumber();
}

} // namespace Tandrel
