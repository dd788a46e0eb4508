// The 2D window's command slots: tools, display switches and the editing
// commands that the main window's 2D actions reach.
#include "Views/View2D.h"

#include "Common/Paths.h"
#include "Common/SettingsStore.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Seams/SeamLinePairList.h"
#include "PatternEditor/Shapes/Shape2D.h"

#include <QAction>
#include <QFileDialog>
#include <QWidget>

using Tandrel::PatternEditor;

namespace {

// SettingsArea group for the last image folder; OnInsertPrintTexture both reads and writes under
// it, so renaming the area or the key loses the folder users have stored.
constexpr const char* kPathArea = "Path";
constexpr const char* kLastImageFolderKey = "LastImageFilePath";
// One Qt name filter: the blanks inside the parentheses separate the patterns, so each literal
// that is followed by another has to end in a blank.
constexpr const char* kImageFilter
    = "Image File (*.jpg *.jpeg *.png *.bmp *.wbmp *.psd *.ico *.tga *.tif *.tiff *.gif *.mng *.jng *.dds *.hdr "
      "*.koa *.lbm *.iff *.pbm *.pcd *.pcx *.pgm *.ppm *.ras *.cut *.xmb *.xpm *.sgi *.g3 *.exr *j2k *.jp2 *.pfm "
      "*.pict)";
// The reflections mirror about the centre of the selection's box.
constexpr int kBoxCentreHandle = 10;
// Degrees passed to RotateSelection; the left turn passes it as it is, the right turn negated.
constexpr float kQuarterTurn = 90.0f;
// The run mode the 2D tools switch to.
constexpr int kSimulationRunMode = 1;

// Takes its own copy, so the caller's string stays as it was. "C:/img" becomes "C:/img/",
// "C:/img/" is returned unchanged, and an empty string becomes "/".
QString WithSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

// Finds the action by object name among all descendants of the main window at each call, so no
// pointer is kept that could go stale. No window, no such action and an unchecked action all give
// false, which means a mistyped or renamed action shows up as "unchecked" and not as an error.
bool View2D::IsActionChecked(const char* actionName) const
{
    if (!m_MainWindow)
        return false;
    const auto* action = m_MainWindow->findChild<QAction*>(QString::fromLatin1(actionName));
    return action && action->isChecked();
}

// Shared body of the tool slots. The mode changes only while the action is checked, so a slot that
// runs because its action was switched off leaves the editor in the mode it had.
void View2D::EnterTool(const char* actionName, int mode, bool keepRunMode)
{
    PatternEditor* editor = GetPatternEditor();
    if (!editor || !IsActionChecked(actionName))
        return;
    editor->SetMode(mode);
    // The run mode is global and the 3D view reads it too. Going from 0 to 1 here makes
    // View3D::RepaintsEveryTick ask whether a simulation runs instead of whether an animation
    // plays. Tools that pass keepRunMode as true leave it alone.
    if (!keepRunMode)
        Tandrel::g_RunMode = kSimulationRunMode;
    Redraw();
}

// Unlike EnterTool, an unchecked action has an effect here: the bit is cleared. The bit is made to
// match the action rather than flipped, so running the slot twice gives the same result as once.
void View2D::CopyDisplayBit(const char* actionName, int bit)
{
    PatternEditor* editor = GetPatternEditor();
    if (!editor)
        return;
    if (IsActionChecked(actionName))
        editor->SetDisplayFlags(bit);
    else
        editor->ClearDisplayFlags(bit);
    Redraw();
}

// The same idea for switches that have a setter of their own, handed in as a member pointer. The
// setter gets the current check state, so a missing action switches the display off.
void View2D::CopyCheckState(const char* actionName, void (PatternEditor::*set)(bool))
{
    PatternEditor* editor = GetPatternEditor();
    if (!editor)
        return;
    (editor->*set)(IsActionChecked(actionName));
    Redraw();
}

void View2D::OnPatternEdit()
{
    EnterTool("action_PatternEdit", PatternEditor::MODE_EDIT_PATTERN);
}

void View2D::OnTransformShape()
{
    EnterTool("action_TransformShape", PatternEditor::MODE_TRANSFORM_SHAPE);
}

void View2D::OnPatternCreate()
{
    EnterTool("action_PatternCreate", PatternEditor::MODE_POLYGON);
}

void View2D::OnPointAdd()
{
    EnterTool("action_PointAdd", PatternEditor::MODE_ADD_POINT);
}

void View2D::OnSeamAdd()
{
    EnterTool("action_SeamAdd", PatternEditor::MODE_SEGMENT_SEWING);
}

void View2D::OnSeamModify()
{
    EnterTool("action_SeamModify", PatternEditor::MODE_EDIT_SEAM_LINE);
}

void View2D::OnChangeToCurve()
{
    EnterTool("action_ChangeToCurve", PatternEditor::MODE_CHANGE_TO_CURVE);
}

void View2D::OnAddSeamline()
{
    EnterTool("action_SeamLineAdd", PatternEditor::MODE_FREE_SEWING);
}

void View2D::OnEditTexture()
{
    EnterTool("action_EditTexture", PatternEditor::MODE_EDIT_TEXTURE);
}

void View2D::OnCreateRectanglePattern()
{
    EnterTool("action_CreateRectanglePattern", PatternEditor::MODE_RECTANGLE);
}

void View2D::OnCreateCirclePattern()
{
    // The object names follow two patterns, "action_Name" and "actionName_Part". Each string has
    // to match its action exactly, or EnterTool returns without switching the tool.
    EnterTool("actionCreate_Circle_Pattern", PatternEditor::MODE_CIRCLE);
}

void View2D::OnCreateInnerCircle()
{
    EnterTool("actionCreate_Inner_Circle", PatternEditor::MODE_INNER_CIRCLE);
}

void View2D::OnCreateDart()
{
    EnterTool("action_CreateDart", PatternEditor::MODE_DART);
}

void View2D::OnCreateInnerPolygon()
{
    EnterTool("action_CreateInnerPolygon", PatternEditor::MODE_INNER_POLYGON);
}

void View2D::OnCreateInnerRectangle()
{
    EnterTool("action_CreateInnerRectangle", PatternEditor::MODE_INNER_RECTANGLE);
}

void View2D::OnInsertMemo()
{
    // The true keeps g_RunMode, so a running playback mode survives entering the memo tool.
    EnterTool("action_Insert_Memo", PatternEditor::MODE_MEMO, true);
}

void View2D::OnEditCurvePoint()
{
    EnterTool("action_Edit_Curve_Point", PatternEditor::MODE_EDIT_CURVE_POINT);
}

void View2D::OnTraceShape()
{
    // Keeps the run mode, as the memo tool does.
    EnterTool("action_Trace_Shape", PatternEditor::MODE_TRACE, true);
}

// The factors negate x and keep y: a point at (3, 2) from the box centre goes to (-3, 2).
void View2D::OnReflectLr()
{
    if (PatternEditor* editor = GetPatternEditor()) {
        editor->ReflectSelection(kBoxCentreHandle, vec2(-1.0f, 1.0f));
        Redraw();
    }
}

// Here y is negated and x kept, so an offset of (3, 2) from the centre becomes (3, -2).
void View2D::OnReflectUd()
{
    if (PatternEditor* editor = GetPatternEditor()) {
        editor->ReflectSelection(kBoxCentreHandle, vec2(1.0f, -1.0f));
        Redraw();
    }
}

void View2D::OnShowLineLength()
{
    CopyCheckState("action_ShowLineLength", &PatternEditor::SetShowLineLength);
}

void View2D::OnShowSeamLineLength()
{
    CopyCheckState("actionShow_Seam_Line_Length", &PatternEditor::SetShowSeamLineLength);
}

void View2D::OnShowMesh()
{
    CopyDisplayBit("action_ShowMesh", PatternEditor::DISPLAY_MESH);
}

void View2D::OnShowPatternTexture()
{
    CopyDisplayBit("action_ShowPatternTexture", PatternEditor::DISPLAY_TEXTURE);
}

void View2D::OnShow2dSeamline()
{
    CopyCheckState("action_Show2DSeamLine", &PatternEditor::SetShow2DSeamLine);
}

void View2D::OnShowPickedPoint()
{
    CopyDisplayBit("actionShow_PickedPoint", PatternEditor::DISPLAY_PICKED_POINTS);
}

void View2D::OnViewGrid()
{
    CopyCheckState("action_ViewGrid", &PatternEditor::SetViewGrid);
}

void View2D::OnActivateGrid()
{
    CopyCheckState("action_ActivateGrid", &PatternEditor::SetGridActive);
}

void View2D::OnActivateSnapping()
{
    CopyCheckState("action_ActivateSnapping", &PatternEditor::SetSnapping);
}

void View2D::OnShowPatternName()
{
    CopyCheckState("actionShow_Pattern_Name", &PatternEditor::SetShowPatternName);
}

void View2D::OnViewDummyShape()
{
    // The action's name and the setter's name differ; this string is the link between the two, so
    // the action cannot be renamed to match the setter without changing it here.
    CopyCheckState("actionShow_Base_Line", &PatternEditor::SetViewDummyShape);
}

void View2D::OnShowMemo()
{
    CopyCheckState("action_2D_Show_Memo", &PatternEditor::SetShowMemo);
}

void View2D::OnInsertPrintTexture()
{
    PatternEditor* editor = GetPatternEditor();
    if (!editor)
        return;
    editor->ToggleInsertPrintTexture();
    // A key that was never stored gives an empty string, so the first use starts in the program's
    // own folder.
    QString folder = Tandrel::SettingsArea(kPathArea).value(QLatin1String(kLastImageFolderKey)).toString();
    if (folder.isEmpty())
        folder = WithSlash(Tandrel::GetApplicationDirPath());
    QFileDialog chooser(m_MainWindow, tr("Open File"), folder, QString::fromLatin1(kImageFilter));
    // Asks for Qt's own dialog in place of the platform's.
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    chooser.setFileMode(QFileDialog::ExistingFile);
    // Cancelling leaves here, before the stored folder, the texture file and the editor mode are
    // touched.
    if (!RunInputDialog(chooser) || chooser.selectedFiles().isEmpty())
        return;
    const QString path = chooser.selectedFiles().constFirst();
    if (path.isEmpty())
        return;
    QString chosenFolder;
    Tandrel::GetDirectoryPath(path, chosenFolder);
    // The folder is stored with its closing slash, the same form as the fallback above. For a
    // picture in "/data/img" the stored value is "/data/img/", and the next dialog opens there.
    Tandrel::SettingsArea(kPathArea).setValue(QLatin1String(kLastImageFolderKey), WithSlash(chosenFolder));
    // The file is handed over before the mode changes, so the print texture mode starts with its
    // picture already set.
    editor->SetPrintTextureFile(path);
    editor->SetMode(PatternEditor::MODE_PRINT_TEXTURE);
    Redraw();
}

void View2D::OnTurnLeftIn90()
{
    if (PatternEditor* editor = GetPatternEditor()) {
        editor->RotateSelection(kQuarterTurn);
        Redraw();
    }
}

void View2D::OnTurnRightIn90()
{
    if (PatternEditor* editor = GetPatternEditor()) {
        editor->RotateSelection(-kQuarterTurn);
        Redraw();
    }
}

// Refreshes the 3D view along with the 2D one, whereas the neighbouring editing slots redraw just
// the 2D view.
void View2D::OnDeleteTexture()
{
    if (PatternEditor* editor = GetPatternEditor()) {
        editor->DeleteTexture();
        RedrawBothViews();
    }
}

void View2D::OnDeletePattern()
{
    if (PatternEditor* editor = GetPatternEditor()) {
        editor->DeleteSelection();
        Redraw();
    }
}

void View2D::OnPatternFitScreen()
{
    if (PatternEditor* editor = GetPatternEditor()) {
        editor->FitScreen();
        Redraw();
    }
}

void View2D::OnSelectedPatternFitScreen()
{
    if (PatternEditor* editor = GetPatternEditor()) {
        editor->FitSelectedScreen();
        Redraw();
    }
}

void View2D::OnPatterneditorProperty()
{
    PatternEditor* editor = GetPatternEditor();
    if (!editor)
        return;
    // The old selection is cleared first, so that the clearing cannot undo the selection of the
    // editor that follows. The scene tree is told last and is skipped without a main frame.
    Tandrel::g_Library.DeselectAll();
    editor->Select();
    if (GetMainFrame())
        GetMainFrame()->SelectInSceneTree(editor);
}

void View2D::OnReverseSeamLine()
{
    PatternEditor* editor = GetPatternEditor();
    if (!editor)
        return;
    // Reversing needs a picked seam line; without one the slot does no more than redraw.
    if (editor->GetSeamLinePairList().GetPickedSeamLine())
        editor->ReverseSelectedSeamLines();
    Redraw();
}

void View2D::OnUnfold()
{
    if (PatternEditor* editor = GetPatternEditor()) {
        editor->UnfoldOnLine(nullptr, nullptr, false);
        Redraw();
    }
}

// Splits the picked line through a dialog by borrowing the add-point mode for the length of the
// call. Without a picked shape that has a picked line, the split is skipped but the operation is
// still reset and the view redrawn.
void View2D::OnSplitLineByPopupMenu()
{
    PatternEditor* editor = GetPatternEditor();
    if (!editor)
        return;
    Tandrel::Shape2D* shape = editor->GetPickedShape();
    if (shape && shape->GetPickedLine()) {
        // The user's tool is remembered here and put back after the dialog, so the popup command
        // does not leave the editor in the add-point tool.
        const int savedMode = editor->GetMode();
        editor->SetMode(PatternEditor::MODE_ADD_POINT);
        // The pick is set again after the mode switch, so the shape is the editor's picked one
        // whatever SetMode did to the pick.
        editor->SetPickedShape(shape);
        SplitPickedLineByDialog(*editor, *shape);
        // Positions left from this dialog would otherwise still be in the shape at the next split.
        // They go before the former mode returns.
        shape->GetSplitPositions().clear();
        editor->SetMode(savedMode);
    }
    // Runs on both paths and drops any half-finished operation; Escape in the 3D window makes the
    // same call.
    editor->StartOverOperation();
    Redraw();
}

void View2D::OnCopyAsInnerShapeFromShapeAndPattern()
{
    if (PatternEditor* editor = GetPatternEditor()) {
        editor->CopyAsInnerShape();
        Redraw();
    }
}

void View2D::OnCopyAsPatternFromShapeAndPattern()
{
    if (PatternEditor* editor = GetPatternEditor()) {
        editor->CopyAsPattern();
        Redraw();
    }
}

void View2D::OnConvertToHole()
{
    if (PatternEditor* editor = GetPatternEditor()) {
        editor->ConvertToHole();
        Redraw();
    }
}

// Showing and hiding share one setter with opposite arguments, so a change to SetSeamLineVisible
// affects both slots. Neither one calls Redraw itself.
void View2D::OnShowSeamLine()
{
    if (PatternEditor* editor = GetPatternEditor())
        editor->SetSeamLineVisible(true);
}

void View2D::OnHideSeamLine()
{
    if (PatternEditor* editor = GetPatternEditor())
        editor->SetSeamLineVisible(false);
}

// Goes through a different setter than OnShowSeamLine: this one addresses the seam lines belonging
// to a pattern, not a single seam line choice.
void View2D::OnShowSeamLineConnectedToPattern()
{
    if (PatternEditor* editor = GetPatternEditor())
        editor->SetSeamLinesOfPatternVisible(true);
}

void View2D::OnHideSeamLineConnectedToPattern()
{
    if (PatternEditor* editor = GetPatternEditor())
        editor->SetSeamLinesOfPatternVisible(false);
}

void View2D::OnShowAllSeamLines()
{
    if (PatternEditor* editor = GetPatternEditor())
        editor->ShowAllSeamLines();
}

// Activation and deactivation are one editor call with a flag; OnDeActivateSeamLine passes false.
void View2D::OnActivateSeamLine()
{
    if (PatternEditor* editor = GetPatternEditor())
        editor->ActivateSeamLine(true);
}

void View2D::OnDeActivateSeamLine()
{
    if (PatternEditor* editor = GetPatternEditor())
        editor->ActivateSeamLine(false);
}

// Works on the connected seam lines through a call of its own, again paired by a flag with the
// slot below.
void View2D::OnActivateAllConnectedSeamLine()
{
    if (PatternEditor* editor = GetPatternEditor())
        editor->ActivateConnectedSeamLines(true);
}

void View2D::OnDeActivateAllConnectedSeamLine()
{
    if (PatternEditor* editor = GetPatternEditor())
        editor->ActivateConnectedSeamLines(false);
}

// Takes no flag: this slot has no deactivating counterpart here.
void View2D::OnActivateAllSeamLinePairList()
{
    if (PatternEditor* editor = GetPatternEditor())
        editor->ActivateAllSeamLinePairs();
}
