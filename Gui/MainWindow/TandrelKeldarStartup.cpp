// The deferred start-up run by the first tick of the 3D view's timer.
#include "MainWindow/TandrelKeldar.h"

#include "AvatarDialogs/DialogAvatarEditor.h"
#include "Common/ErrorReport.h"
#include "Common/SettingsStore.h"
#include "Files/Garment/GarmentFile.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "Shell/CommandLine.h"
#include "Views/View2D.h"
#include "Views/View2DWidget.h"
#include "Views/View3D.h"
#include "Views/View3DWidget.h"

#include <QCheckBox>
#include <QTabWidget>

void TandrelKeldar::LoadStartupProject()
{
    Tandrel::SettingsArea path("Path");
    const QString projectPath = path.value(QStringLiteral("projectFilePath")).toString();
    if (projectPath.isEmpty())
        Tandrel::ShowMessage(tr("No Project file (.ZPrj) specified in Preference. Please specify Project file path in "
                                "the Preference menu."));
    View3D* scene = m_View3DWidget->GetScene();
    m_View3DWidget->makeCurrent();
    if (m_AvatarEditor != nullptr) {
        m_AvatarEditor->RestoreOnOpen();
        m_AvatarEditor->RestoreStyleSelection();
    }
    Tandrel::PatternEditor* editor = Get2DPatternEditor();
    // A project named but not there is said by the project reader; no
    // name at all was said above.
    const bool loaded = scene->BuildDefaultScene(projectPath, editor, Tandrel::ClothId, !projectPath.isEmpty());
    if (m_AvatarEditor != nullptr) {
        m_AvatarEditor->showEvent(nullptr);
        m_AvatarEditor->UpdateSizeTable();
    }
    if (loaded)
        ShowProjectTitle(projectPath);
    else
        ShowGarmentTitle();
    UpdateAvatarOutline();
    // The 3D view's own node (camera, lights, controllers) joins the scene
    // root's tree; AddChild runs its two updates, the recursive UpdateAll
    // and then UpdateWorldMatrix.
    if (Tandrel::Transformer3D* node = scene->GetRoot(); node != nullptr && node->GetParent() == nullptr)
        Tandrel::g_Library.GetRoot().AddChild(node);
    // A command line acts on top of the start-up project; the start's own
    // is no line handed from outside.
    if (!m_CommandLineMessage.isEmpty())
        TakeCommandLine(m_CommandLineMessage, false);
    RebuildAllTrees(nullptr);
    m_View2DWidget->GetScene()->Redraw();
    scene->Redraw(false);
}

void TandrelKeldar::UpdateAvatarOutline()
{
    Tandrel::PatternEditor* editor = Get2DPatternEditor();
    if (editor == nullptr || m_View3DWidget == nullptr)
        return;
    // The outline is a display list compiled from client-side arrays: it is
    // made in the views' shared context, never in whichever context Qt left
    // current (the window compositor's keeps its own vertex arrays enabled).
    m_View3DWidget->makeCurrent();
    editor->UpdateAvatarDisplayList();
}

void TandrelKeldar::ShowAvatarEditorAtStart()
{
    if (m_AvatarEditor == nullptr)
        return;
    // A start that quits by itself is a script's: nobody uses the editor,
    // and a window shown after the line's quit was posted would cancel that
    // quit (showing a window drops a pending quit event).
    if (Tandrel::CommandLineQuits(m_CommandLineMessage)) {
        m_AvatarEditor->hide();
        return;
    }
    Tandrel::SettingsArea settings("AvatarEditor");
    const bool stayHidden
        = settings.value(QStringLiteral("dialogOpenCheckBox"), m_AvatarEditor->DialogOpenCheckBox->isChecked())
              .toBool();
    if (stayHidden) {
        m_AvatarEditor->hide();
        return;
    }
    m_AvatarEditor->avatarEditor->setCurrentIndex(0);
    m_AvatarEditor->show();
    m_AvatarEditor->activateWindow();
}
