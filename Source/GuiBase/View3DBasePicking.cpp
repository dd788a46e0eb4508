// Picking in the 3D view: the selection pass through the GL selection
// buffer, the nearest hit, and what a press on a hit starts: a gizmo drag,
// a texture edit, a drop of the selected patterns on an arrangement point,
// a selection with its undo record, and the 3D pattern tools.
#include "Common/TDGL.h"

#include "GuiBase/View3DBase.h"

#include "Common/ErrorReport.h"
#include "Cloth/ClothController.h"
#include "Common/InputState.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View2DBase.h"
#include "Ingredient/Content/Arrangement.h"
#include "Ingredient/Content/Camera.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Content/PatternMatMesh.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Patterns/PatternList.h"
#include "PatternEditor/Seams/SeamLinePair.h"
#include "PatternEditor/Undo/Properties/UnReSetArrangementPoint.h"
#include "PatternEditor/Undo/UnReSelection.h"

#include <cmath>
#include <limits>

namespace Tandrel {

namespace {

// Words of one hit record: name count, minimum and maximum depth.
constexpr std::size_t kHitHeaderWords = 3;
// |axis . ray| below this: the ring is seen edge-on.
constexpr float kEdgeOnCosine = 0.05f;

bool IsSewingTool(int tool)
{
    return tool == PatternEditor::MODE_SEGMENT_SEWING || tool == PatternEditor::MODE_FREE_SEWING
        || tool == PatternEditor::MODE_EDIT_SEAM_LINE;
}

// The selection states of both seam lines of every pair, which deselecting
// the scene would clear.
std::vector<std::int32_t> SaveSeamLineStates(const PatternEditor& editor)
{
    // Pair i fills entries 2i and 2i + 1, first line before second. RestoreSeamLineStates reads
    // them back in the same order.
    std::vector<std::int32_t> states;
    for (const SeamLinePair* pair : editor.GetSeamLinePairList()) {
        states.push_back(pair->GetFirst().GetSelectionState());
        states.push_back(pair->GetSecond().GetSelectionState());
    }
    return states;
}

void RestoreSeamLineStates(PatternEditor& editor, const std::vector<std::int32_t>& states)
{
    // The states are matched by position alone, so the pair list must not change between saving
    // and restoring. Three pairs need six states.
    TD_CHECK(states.size() == 2 * editor.GetSeamLinePairList().Size());
    std::size_t k = 0;
    for (SeamLinePair* pair : editor.GetSeamLinePairList()) {
        pair->GetFirst().SetSelectionState(states[k++]);
        pair->GetSecond().SetSelectionState(states[k++]);
    }
}

// Name 0 is the one the pass pushes first: what draws without a name of
// its own. Only a registered element answers any other name.
Element* ElementOfName(int name)
{
    // The test also turns away -1, which NearestPickHit gives when it found no hit.
    return name > 0 ? Element::FindElement(name) : nullptr;
}

} // namespace

// Prefers the editor of the main frame's 2D view and falls back to the library's, so picking also
// works without a main frame. Callers test the result for null.
PatternEditor* View3DBase::FindPatternEditor() const
{
    if (m_MainFrame) {
        if (View2DBase* view2d = m_MainFrame->GetView2D()) {
            if (PatternEditor* editor = view2d->GetPatternEditor())
                return editor;
        }
    }
    return g_Library.GetPatternEditor();
}

void View3DBase::RedrawView2D() const
{
    if (!m_MainFrame)
        return;
    if (View2DBase* view2d = m_MainFrame->GetView2D())
        view2d->Redraw();
}

// Returns the number of hits under the pixel, or -1 without a camera. The pass is repeated with a
// doubled buffer until it fits or the size limit is reached; in the latter case the count can
// still be negative, so callers must handle that. The buffer must not start empty, as doubling
// would not enlarge it.
int View3DBase::PickAt(int x, int y, int mode)
{
    if (!m_Camera)
        return -1;
    // An overflowing pass reports a negative count; a buffer large enough
    // for every hit gives the true one.
    for (;;) {
        const int count = RunSelectionPass(x, y, mode);
        if (count >= 0 || m_SelectBuffer.size() >= kLargestSelectBuffer)
            return count;
        m_SelectBuffer.resize(m_SelectBuffer.size() * 2);
    }
}

// Draws the chosen objects in selection mode through a one-pixel window and leaves the hit records
// in m_SelectBuffer. The camera must exist; PickAt checks it. Coordinates count from the bottom of
// the window, as GL does.
int View3DBase::RunSelectionPass(int x, int y, int mode)
{
    const Camera& camera = *m_Camera;
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    // The pass uses the fixed-function matrices set below, so the bound program is put aside and
    // bound again at the end.
    glUseProgram(0);
    // GL wants the buffer before selection mode is entered and keeps writing to this memory until
    // the mode is left. The vector must not be resized in between.
    glSelectBuffer(static_cast<GLsizei>(m_SelectBuffer.size()), m_SelectBuffer.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    // Gives the name stack an entry, since glLoadName is an error on an empty stack.
    glPushName(0);
    GLint viewport[4]
        = {camera.GetViewportX(), camera.GetViewportY(), camera.GetViewportWidth(), camera.GetViewportHeight()};
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // The pick matrix must be multiplied in before the camera's projection, because it enlarges
    // the pixel in already projected coordinates to fill the view.
    gluPickMatrix(x, y, 1.0, 1.0, viewport);
    camera.ApplyProjection(false, false);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    camera.ApplyViewMatrix(false, false);
    if (mode == PickGizmo) {
        DrawGizmo(true, x, y);
    } else if (mode == PickCloth) {
        ClothController* cloth = g_Library.GetClothController();
        if (cloth && cloth->GetRenderShape())
            cloth->GetRenderShape()->DrawForPicking();
    } else {
        // The gizmo is drawn among the scene and gets no priority: a surface in front of it wins
        // by depth. The PickGizmo mode tests it alone.
        m_Root->DrawForPicking();
        DrawArrangementSurfaces();
        DrawArrangementPoints();
        DrawGizmo(true, x, y);
    }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glFlush();
    // Leaving selection mode is what returns the hit count, negative if the buffer overflowed.
    const int count = glRenderMode(GL_RENDER);
    glUseProgram(static_cast<GLuint>(program));
    return count;
}

// Walks the variable-length hit records and returns the last name of the one with the smallest
// minimum depth, or -1 if there is none. For the words 1, 500, 600, 7, 2, 300, 400, 3, 9 and a
// count of 2, the second record is nearer (300 against 500) and its last name, 9, is returned.
int View3DBase::NearestPickHit(int count, std::span<const std::uint32_t> buffer)
{
    int name = -1;
    std::uint32_t nearest = std::numeric_limits<std::uint32_t>::max();
    bool found = false;
    std::size_t at = 0;
    for (int hit = 0; hit < count; ++hit) {
        if (at + kHitHeaderWords > buffer.size())
            break;
        const std::uint32_t names = buffer[at];
        const std::uint32_t minimumDepth = buffer[at + 1];
        // A record whose names would run past the buffer ends the walk; what was found before it
        // still counts.
        if (at + kHitHeaderWords + names > buffer.size())
            break;
        // The flag lets a first hit at the greatest depth count, which the comparison alone would
        // refuse. On equal depths the earlier record stays.
        if (!found || minimumDepth < nearest) {
            found = true;
            nearest = minimumDepth;
            // The last name is the top of the name stack, the innermost object. A record without
            // names counts as name 0.
            name = names > 0 ? static_cast<int>(buffer[at + kHitHeaderWords + names - 1]) : 0;
        }
        at += kHitHeaderWords + names;
    }
    return name;
}

// Clears the pick and the selection, and records an undo step if that changed anything. A press on
// empty space with nothing selected therefore adds no step.
void View3DBase::DeselectAllWithUndo()
{
    std::vector<ObjectSelectionState> before;
    g_Library.SaveSelectionState(before);
    ResetPick();
    g_Library.DeselectAll();
    std::vector<ObjectSelectionState> after;
    g_Library.SaveSelectionState(after);
    PatternEditor* editor = FindPatternEditor();
    if (editor && !SelectionStatesEqual(before, after))
        editor->PushUndo(new UnReSelection(editor, std::move(before), std::move(after)));
}

// Decides what a press does, in fixed order: gizmo handle, texture gizmo, arrangement point, other
// element. A miss deselects. The two gizmo branches return early and leave the selection as it is,
// since their drags act on it.
void View3DBase::PickAndStartDrag(const vec2& position, const vec2& screenPosition)
{
    const int x = static_cast<int>(position.x);
    // Window positions count from the top, GL from the bottom: in a view 600 high, 100 becomes
    // 500.
    const int y = static_cast<int>(static_cast<float>(m_ViewHeight) - position.y);
    const int count = PickAt(x, y, PickScene);
    if (count <= 0) {
        DeselectAllWithUndo();
        return;
    }
    const vec3 eye = m_Camera->GetEyePosition();
    vec3 ray = m_Camera->NdcToWorld(m_Camera->ScreenToNdc(static_cast<float>(x), static_cast<float>(y))) - eye;
    ray.Normalize();
    const int name = NearestPickHit(count, m_SelectBuffer);
    m_PickedName = name;

    if (const int handle = GizmoHandleOf(name); handle >= 0) {
        // Edge-on rings turn by the sideways drag; the world axis is used in
        // local mode too.
        if ((m_GizmoMode == GizmoWorld || m_GizmoMode == GizmoLocal) && handle >= GizmoXRing && handle <= GizmoZRing) {
            const vec3 axes[3] = {vec3(1, 0, 0), vec3(0, 1, 0), vec3(0, 0, 1)};
            // The ray is nearly at right angles to the ring's axis, within about 3 degrees, so it
            // runs almost in the plane of the ring.
            m_RingEdgeOn = std::fabs(axes[handle - GizmoXRing].Dot(ray)) < kEdgeOnCosine;
        }
        return;
    }
    if (m_TextureGizmo.OwnsName(name)) {
        const vec2 mouse(static_cast<float>(x), static_cast<float>(y));
        // Saves the placements before the drag changes them; DragTexture works out turns and
        // stretches from these.
        PickClothTextureShape(m_TextureGizmo.GetTarget());
        if (name == m_TextureGizmo.GetRingName()) {
            const vec2 centre = m_Camera->WorldToScreen(m_TextureGizmo.GetCenter());
            // DragTexture subtracts this angle from the current one, so the turn starts at zero
            // wherever the ring was grabbed.
            m_TextureGizmo.SetStartScreenAngle(m_TextureGizmo.ScreenDragAngle(centre, mouse));
            m_InteractionMode = InteractionRotate;
        } else {
            m_InteractionMode = m_TextureGizmo.HandleCursor(name);
        }
        return;
    }

    Element* element = ElementOfName(name);
    if (auto* point = dynamic_cast<Arrangement*>(element)) {
        ClothController* cloth = g_Library.GetClothController();
        if (!cloth)
            return;
        std::vector<Pattern*> selected;
        cloth->CollectSelectedPatterns(selected);
        PatternList patterns(false);
        std::vector<Arrangement> previous;
        for (Pattern* pattern : selected) {
            patterns.PushBack(pattern);
            // Copied before SetArrangement below replaces it. Entry i belongs to pattern i of the
            // list, as the undo record takes the two side by side.
            previous.push_back(pattern->GetArrangement());
        }
        // With patterns selected, the press places them on the point and they stay selected.
        // Otherwise it selects the point itself.
        if (!selected.empty()) {
            PatternList::SetArrangement(patterns, *point);
            if (PatternEditor* editor = FindPatternEditor())
                editor->PushUndo(new UnReSetArrangementPoint(editor, patterns, previous));
            if (m_MainFrame)
                m_MainFrame->SelectInTrees(selected.front());
        } else {
            g_Library.DeselectAll();
            point->Select();
            if (m_MainFrame)
                m_MainFrame->SelectInTrees(point);
        }
        return;
    }
    // Covers name 0 and a name that is not registered; both count as a press on empty space.
    if (!element) {
        DeselectAllWithUndo();
        return;
    }
    PickElement(*element, eye, ray, position, screenPosition);
}

// Selects the element under the press, then starts the texture or pattern tool if one applies. The
// selection is compared before and after all of this, so one press gives at most one undo record
// for it.
void View3DBase::PickElement(
    Element& element, const vec3& eye, const vec3& ray, const vec2& position, const vec2& screenPosition)
{
    std::vector<ObjectSelectionState> before;
    g_Library.SaveSelectionState(before);
    PatternEditor* editor = FindPatternEditor();
    if (editor && editor->GetMode() == PatternEditor::MODE_EDIT_SEAM_LINE && MainFrameBase::IsPopupMenuBinding()) {
        const std::vector<std::int32_t> seamLines = SaveSeamLineStates(*editor);
        g_Library.DeselectAll();
        RestoreSeamLineStates(*editor, seamLines);
    } else if (g_KeyModifiers != KEY_MODIFIER_CONTROL && g_KeyModifiers != KEY_MODIFIER_SHIFT
        && !element.IsSelected()) {
        // Not reached for an element that is already selected: pressing it keeps the others
        // selected too.
        g_Library.DeselectAll();
    }
    // The cloth pieces toggle with Shift or Control.
    MatMesh::SetKeyboardModifiers(g_KeyModifiers);
    // Needs the modifiers set just before. It fills m_PickedId, which UpdatePickedPosition and the
    // tools below look up, so they must come after it.
    element.Pick(eye, ray, &m_PickedId);
    m_PressRayOrigin = eye;
    m_PressRayDir = ray;
    UpdatePickedPosition();

    const bool leftDrag = MainFrameBase::IsLeftDragWithoutAlt();
    if (editor && editor->GetMode() == PatternEditor::MODE_EDIT_TEXTURE && leftDrag && g_RunMode == 2) {
        if (Element* picked = Element::FindElement(m_PickedId); picked && m_PickedId != 0) {
            if (!StartTextureEdit(*picked, eye, ray))
                return;
        }
    }
    StartPatternToolIn3D(position, screenPosition);

    std::vector<ObjectSelectionState> after;
    g_Library.SaveSelectionState(after);
    if (editor && !SelectionStatesEqual(before, after))
        editor->PushUndo(new UnReSelection(editor, std::move(before), std::move(after)));
}

// Places the texture gizmo on the picked piece, at the pick point and along the texture axes of
// the triangle hit. Without a texture or a hit it does nothing and returns true. False means that
// the triangle gave no axes, and PickElement then stops.
bool View3DBase::StartTextureEdit(Element& picked, const vec3& eye, const vec3& ray)
{
    PickClothTextureShape(&picked);
    ClothController* cloth = g_Library.GetClothController();
    auto* mesh = dynamic_cast<MatMesh*>(&picked);
    Pattern* pattern = cloth ? cloth->GetPatternOfMatMesh(mesh) : nullptr;
    Texture* texture = pattern ? pattern->GetTexture() : nullptr;
    if (!texture)
        return true;
    vec3 hit;
    const int triangle = cloth->IntersectRay(eye, ray, hit);
    if (triangle < 0)
        return true;
    vec3 u;
    vec3 v;
    if (!pattern->GetTextureAxesOnTriangle(u, v, texture, static_cast<std::uint32_t>(triangle)))
        return false;
    // The last argument is positive when the normal, u cross v, points the same way as the view,
    // and negative when it faces the viewer.
    m_TextureGizmo.Place(mesh->GetPickPoint(), u, v, u.Cross(v).Dot(m_Camera->GetViewDirection()));
    m_TextureGizmo.SetTarget(mesh);
    m_TextureGizmo.SetTriangle(triangle);
    return true;
}

// Hands a press on a cloth piece to the 2D pattern editor as if it had been made on the pattern.
// It needs a plain left drag, an editor ready for 3D edits and a picked pattern; tools other than
// edit-pattern and sewing are ignored.
void View3DBase::StartPatternToolIn3D(const vec2& position, const vec2& screenPosition)
{
    ClothController* cloth = g_Library.GetClothController();
    PatternEditor* editor = FindPatternEditor();
    if (!cloth || !editor || g_RunMode != 2 || !editor->IsReadyFor3DEdit() || !MainFrameBase::IsLeftDragWithoutAlt())
        return;
    Element* picked = m_PickedId != 0 ? Element::FindElement(m_PickedId) : nullptr;
    Pattern* pattern = cloth->GetPatternOfMatMesh(dynamic_cast<MatMesh*>(picked));
    if (!pattern)
        return;
    const int tool = editor->GetMode();
    int cursor = 0;
    const int viewY = static_cast<int>(position.y);
    if (tool == PatternEditor::MODE_EDIT_PATTERN) {
        pattern->DeselectAll();
        // DrawSeamOverlay draws as soon as the flag is set, so an offset left from an earlier drag
        // would show the preview in the wrong place.
        m_SeamOverlayOffset = vec3(0, 0, 0);
        m_SeamOverlayDrag = true;
        editor->ButtonDown(viewY, cloth->GetPickedPatternPoint2D(), &cursor, false, pattern, screenPosition);
    } else if (IsSewingTool(tool)) {
        // Deselecting the scene would also clear the seam lines the sewing tools work on, so their
        // states are put back before the editor gets the press.
        const std::vector<std::int32_t> seamLines = SaveSeamLineStates(*editor);
        ResetPick();
        g_Library.DeselectAll();
        m_PickedName = 0;
        RestoreSeamLineStates(*editor, seamLines);
        const vec2 point = cloth->PickPatternPoint2D(static_cast<int>(position.x), viewY, m_ViewHeight, pattern);
        editor->ButtonDown(viewY, point, &cursor, false, pattern, screenPosition);
    } else {
        return;
    }
    RedrawView2D();
}

// Records offset, scale and angle of each textured shape that moves with the element. The three
// lists run in parallel, in the order of CollectSelectedSiblings.
void View3DBase::PickClothTextureShape(Element* element)
{
    ClothController* cloth = g_Library.GetClothController();
    if (!element || !cloth)
        return;
    Pattern* pattern = cloth->GetPatternOfMatMesh(dynamic_cast<MatMesh*>(element));
    if (!pattern || !pattern->GetTexture())
        return;
    std::vector<TextureShape2D*> shapes;
    pattern->CollectSelectedSiblings(shapes);
    m_SavedTextureOffsets.clear();
    m_SavedTextureScales.clear();
    m_SavedTextureAngles.clear();
    for (const TextureShape2D* shape : shapes) {
        // DragTexture filters the shapes by the same test. If the two differed, saved entries
        // would go to the wrong shapes.
        if (!shape->GetTexture())
            continue;
        m_SavedTextureOffsets.emplace_back(shape->GetTexturePositionX(), shape->GetTexturePositionY());
        m_SavedTextureScales.push_back(shape->GetTextureScale());
        m_SavedTextureAngles.push_back(shape->GetTextureAngle());
    }
    m_TextureGizmo.SetStartAngle(m_TextureGizmo.GetAngle());
}

// Makes the pick follow the selection: the first selected pattern in the list becomes the picked
// object. With none selected, a picked cloth piece is dropped, while a pick of another kind stays.
void View3DBase::SyncPickedObject()
{
    ClothController* cloth = g_Library.GetClothController();
    if (!cloth)
        return;
    for (Pattern* pattern : cloth->GetPatternList()) {
        if (!pattern->IsSelected())
            continue;
        if (MatMesh* mesh = pattern->GetMatMesh()) {
            m_PickedId = mesh->GetId();
            if (Element::FindElement(m_PickedId) == mesh)
                m_PickedPosition = mesh->GetPosition();
        }
        return;
    }
    if (dynamic_cast<PatternMatMesh*>(ElementOfName(m_PickedId)))
        ResetPick();
}

void View3DBase::UpdatePickedPosition()
{
    // If the id belongs to no registered element, the last position is kept.
    if (Element* element = ElementOfName(m_PickedId))
        m_PickedPosition = element->GetPosition();
}

} // namespace Tandrel
