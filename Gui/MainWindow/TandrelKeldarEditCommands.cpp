// The "Edit" menu's commands on the pattern window's editor and its undo
// stack, the texture refresh and the removal of every scene prop; each does
// nothing while a view or the editor it needs does not exist.
#include "MainWindow/TandrelKeldar.h"

#include "Dialogs/Dialog_Create_Dart.h"
#include "Dialogs/ModalDialog.h"
#include "GuiBase/View2DBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"

namespace {

// The pattern editor's paste placement: the copies follow the pointer
// until a click places them.
constexpr int kPasteTool = 17;

} // namespace

void TandrelKeldar::OnEditUndo()
{
    Tandrel::PatternEditor* editor = GetPatternEditor();
    if (GetView2D() == nullptr || GetView3D() == nullptr || editor == nullptr)
        return;
    editor->Undo();
    RedrawBothViews();
}

void TandrelKeldar::OnEditRedo()
{
    Tandrel::PatternEditor* editor = GetPatternEditor();
    if (GetView2D() == nullptr || GetView3D() == nullptr || editor == nullptr)
        return;
    editor->Redo();
    RedrawBothViews();
}

void TandrelKeldar::OnEditCopy()
{
    Tandrel::PatternEditor* editor = GetPatternEditor();
    if (GetView2D() == nullptr || editor == nullptr)
        return;
    editor->CopySelection();
}

void TandrelKeldar::OnEditCut()
{
    Tandrel::PatternEditor* editor = GetPatternEditor();
    if (GetView2D() == nullptr || editor == nullptr)
        return;
    editor->CopySelection();
    editor->DeleteSelection();
}

// Each paste command sets the mirror flag itself, so a plain paste after a
// mirrored one places an unmirrored copy.
void TandrelKeldar::OnEditPaste()
{
    if (Tandrel::PatternEditor* editor = GetPatternEditor()) {
        editor->SetMirrorPaste(false);
        editor->SetMode(kPasteTool);
    }
}

void TandrelKeldar::OnEditMirrorpaste()
{
    if (Tandrel::PatternEditor* editor = GetPatternEditor()) {
        editor->SetMirrorPaste(true);
        editor->SetMode(kPasteTool);
    }
}

void TandrelKeldar::OnRefreshTextures()
{
    Tandrel::g_Library.GetImages().ReloadChanged();
    RedrawBothViews();
}

// Neither asks nor records an undo step; the avatar and the garment stay.
void TandrelKeldar::OnClearAllScenesProps()
{
    Tandrel::g_Library.ClearKeyedRecords();
    RebuildSceneTree(nullptr);
    RedrawBothViews();
}

void TandrelKeldar::OpenCreateDartBox()
{
    Dialog_Create_Dart dialog(this);
    Tandrel::RunModalDialog(dialog);
}
