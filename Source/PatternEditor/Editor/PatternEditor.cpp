#include "Common/TDGL.h"

#include "PatternEditor/Editor/PatternEditor.h"

#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View2DBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Content/Camera.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Shapes/PrintTexture.h"
#include "PatternEditor/Undo/UnReFunction.h"

namespace Tandrel {

namespace {
constexpr const char* kEditorName = "2D Pattern Design";
constexpr int kViewportSize = 1000;
constexpr float kOrthoHalfWidth = 1500.0f;
const vec3 kEyePosition(0.0f, 1000.0f, 1000.0f);
} // namespace

PatternEditor::PatternEditor(View2DBase* view)
{
    Init();
    m_View = view;
    m_Camera = new Camera();
    m_Camera->SetViewport(true, 0, 0, kViewportSize, kViewportSize, kOrthoHalfWidth, false, false);
    m_Camera->SetEyePosition(kEyePosition);
    // The view has no context yet when it builds the editor; it sets the 2D
    // state (Set2DGLState) before every paint.
}

PatternEditor::~PatternEditor()
{
    ReleaseResources();
}

void PatternEditor::Init()
{
    m_View = nullptr;
    SetTypeAndName(ELEMENT_TYPE, kEditorName);
    m_Camera = nullptr;
    m_Show2DSeamLine = true;
    m_ShowLineLength = false;
    m_ShowSeamLineLength = false;
    m_ViewGrid = true;
    m_GridActive = false;
    m_KeyMoveUnitDistance = 10.0f;
    m_DisplayFlags = DEFAULT_DISPLAY_FLAGS;
    m_GridDisplayList = 0;
    m_AvatarDisplayList = 0;
    m_GridSize = 10.0f;
    m_MajorGridSize = MAJOR_GRID_FACTOR * m_GridSize;
    BuildGridDisplayList();
    m_CopyPatternList.SetOwns(true);
    m_CopyShapeList.SetOwns(true);
    m_CopySeamLinePairList.SetOwns(true);
    m_SelectedShapeCopyList.SetOwns(true);
    m_SelectedShapeList.SetOwns(false);
    m_BackgroundTexture = nullptr;
    m_BackgroundTextureWidth = 2000;
    m_BackgroundTextureHeight = 2000;
    m_ShowBackgroundTexture = true;
    m_CursorPosition = vec2(0.0f, 0.0f);
    m_PasteOffset = vec2(0.0f, 0.0f);
    m_LeftDragBinding = false;
    m_PanBinding = false;
    m_PopupMenuBinding = false;
    m_CurvePointMode = false;
    m_GuideLines.clear();
    m_InsertPrintTextureToggle = false;
    m_ViewDummyShape = true;
    m_ShowPatternName = false;
    m_MirrorPaste = false;
    m_ShowMemo = true;
    m_TextureEdit.Setup(this);
    m_TextureEdit.SetShown(true);
    m_PrintTextureEdit.Setup(this);
    m_PickedShapeIndex = -1;
    m_DoubleClick = false;
    m_NewSeamLinePairList.SetOwns(true);
    Clear();
    m_Snapping = true;
    m_EdgeVoxel.Release();
    m_LineEdges.clear();
    m_SegmentEdges.clear();
    m_SnapPattern = nullptr;
}

void PatternEditor::Clear()
{
    m_Children.Clear(false);
    m_PatternList.Clear();
    m_SeamLinePairList.Clear();
    m_SegmentSetList.Clear();
    m_BaseShapeList.Clear();
    DeleteUndoRecords();
    m_LastUndoIndex = -1;
    m_CurrentUndoIndex = -1;
    m_SyncUndoIndex = -1;
    m_SavedUndoIndex = -1;
    m_AutoSync = false;
    m_SeamColorIndex = 0;
    m_GarmentSaveFormat = 0;
    StartOverOperation();
    m_Mode = MODE_EDIT_PATTERN;
    m_Show2DSeamLine = false;
    m_DisplayFlags = (m_DisplayFlags & ~DISPLAY_TOOL_HANDLES) | DISPLAY_TOOL_POINTS;
}

void PatternEditor::NewDocument()
{
    Clear();
    if (MainFrameBase* mainFrame = GetMainFrame())
        mainFrame->RebuildSceneTree(nullptr);
}

void PatternEditor::StartOverOperation()
{
    m_SeamLineIndex = 0;
    m_SeamStartParameter = 0.0f;
    m_TargetPattern = nullptr;
    m_PickedShape = nullptr;
    m_HoverShape = nullptr;
    m_BoxSelecting = false;
    m_DrawingStarted = false;
    m_KeyMoving = false;
    m_PickedPatternAtPress = nullptr;
    m_NewSeamLinePairList.Clear();
    m_ClickPoints.clear();
    ClearSelectedShapeList();
    m_CurvePointMode = false;
    m_GuideLines.clear();
    m_ClickPointKinds.clear();
    for (Pattern* pattern : m_PatternList) {
        pattern->ClearMarks();
        pattern->GetSplitPositions().clear();
        for (Shape2D* shape : pattern->GetInternalShapes())
            shape->GetSplitPositions().clear();
    }
    m_EdgeVoxel.Release();
    m_LineEdges.clear();
    m_SegmentEdges.clear();
    m_SnapPattern = nullptr;
}

void PatternEditor::ClearSelectedShapeList()
{
    m_SelectedShapeList.Clear();
    m_SelectedShapeCopyList.Clear(true);
    m_PickedShapeIndex = -1;
}

void PatternEditor::ReleaseResources()
{
    delete m_Camera;
    m_Camera = nullptr;
    DeleteGridDisplayList();
    if (m_AvatarDisplayList != 0 && QOpenGLContext::currentContext())
        glDeleteLists(m_AvatarDisplayList, 1);
    m_AvatarDisplayList = 0;
    if (m_BackgroundTexture) {
        g_Library.ReleaseTexture(m_BackgroundTexture);
        m_BackgroundTexture = nullptr;
    }
    ClearSelectedShapeList();
    EmptyCopyBuffer();
    m_SegmentSetList.Clear(true);
    DeleteUndoRecords();
    m_BaseShapeList.Clear();
}

void PatternEditor::DeleteUndoRecords()
{
    // Newest first: a later record may point into what an earlier one keeps.
    for (auto it = m_UndoStack.rbegin(); it != m_UndoStack.rend(); ++it) {
        delete *it;
        *it = nullptr;
    }
    m_UndoStack.clear();
}

// Surroundings.

MainFrameBase* PatternEditor::GetMainFrame() const
{
    return m_View ? m_View->GetMainFrame() : nullptr;
}

void PatternEditor::Redraw2DView()
{
    MainFrameBase* mainFrame = GetMainFrame();
    if (mainFrame == nullptr)
        return;
    if (View2DBase* view = mainFrame->GetView2D())
        view->Redraw();
}

void PatternEditor::UpdatePickIn3DView()
{
    MainFrameBase* mainFrame = GetMainFrame();
    if (View3DBase* view = mainFrame ? mainFrame->GetView3D() : nullptr)
        view->SyncPickedObject();
}

// Tree slots.

Element* PatternEditor::Find(int id)
{
    if (id == GetId())
        return this;
    for (SeamLinePair* pair : m_SeamLinePairList) {
        if (Element* found = pair->Find(id))
            return found;
    }
    for (Transformer* child : m_Children) {
        if (Element* found = child->Find(id))
            return found;
    }
    return nullptr;
}

void PatternEditor::DeselectAll()
{
    for (Shape2D* shape : m_BaseShapeList)
        shape->Deselect();
    for (SeamLinePair* pair : m_SeamLinePairList)
        pair->Deselect();
    for (Pattern* pattern : m_PatternList) {
        for (PrintTexture* print : pattern->GetPrintTextures())
            print->Deselect();
    }
    Transformer2D::DeselectAll();
}

void PatternEditor::SelectNode(bool, bool, bool)
{
}

void PatternEditor::DeselectOthers()
{
}

} // namespace Tandrel
