// The deferred start-up run by the first tick of the 3D view's timer.
#include "MainWindow/TandrelKeldar.h"

#include "AvatarDialogs/DialogAvatarEditor.h"
#include "Cloth/SampleGarment.h"
#include "Cloth/StandInBodyShape.h"
#include "Common/ErrorReport.h"
#include "Common/SettingsStore.h"
#include "Files/Garment/GarmentFile.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "Views/View2D.h"
#include "Views/View2DWidget.h"
#include "Views/View3D.h"
#include "Views/View3DWidget.h"

#include <QCheckBox>
#include <QFileInfo>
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
    Tandrel::PatternEditor* editor = m_View2DWidget->GetScene()->GetPatternEditor();
    // The shipped start-up project is not there yet: a missing file falls
    // back to the sample scene without a message.
    scene->BuildDefaultScene(projectPath, editor, Tandrel::ClothId, QFileInfo::exists(projectPath));
    // The sample garment stands in only when the project brought none.
    if (editor != nullptr && editor->GetPatternList().IsEmpty())
        LoadStartupScene();
    if (m_AvatarEditor != nullptr) {
        m_AvatarEditor->showEvent(nullptr);
        m_AvatarEditor->UpdateSizeTable();
    }
    SetTitleText(Tandrel::g_Library.GetFileRecord(Tandrel::SceneFileGarment).FileName());
    // The 3D view's own node (camera, lights, controllers) joins the scene
    // root's tree.
    if (Tandrel::Transformer3D* node = scene->GetRoot(); node != nullptr && node->GetParent() == nullptr) {
        Tandrel::g_Library.GetRoot().AddChild(node);
        node->UpdateWorldMatrix();
    }
    // A command line acts on top of the start-up project.
    if (!m_CommandLineMessage.isEmpty())
        AppMessage(m_CommandLineMessage);
    RebuildAllTrees(nullptr);
    m_View2DWidget->GetScene()->Redraw();
    scene->Redraw(false);
}

void TandrelKeldar::LoadStartupScene()
{
    View3D* scene = m_View3DWidget->GetScene();
    Tandrel::PatternEditor* editor = m_View2DWidget->GetScene()->GetPatternEditor();
    if (editor == nullptr)
        return;
    m_StartupGarment = std::make_unique<Tandrel::SampleGarment>(*editor);
    m_StartupBody = std::make_unique<Tandrel::StandInBodyShape>(m_StartupGarment->GetBody());
    m_StartupBody->SetName(QStringLiteral("Stand-in Body"));
    scene->GetRoot()->AddSceneObject(m_StartupBody.get());
    Tandrel::View3DBase::SetStandInBody(&m_StartupGarment->GetBody());
    if (!m_StartupGarment->MeshPatterns())
        return;
    scene->RebuildCloth(*editor, false);
    scene->SetSimulating(true);
}

void TandrelKeldar::ReleaseStartupScene()
{
    if (m_StartupGarment == nullptr)
        return;
    if (View3D* scene = m_View3DWidget != nullptr ? m_View3DWidget->GetScene() : nullptr) {
        scene->StartTimer(false);
        scene->ClearCloth();
    }
    m_StartupBody->DetachFromParent();
    Tandrel::View3DBase::SetStandInBody(nullptr);
    m_StartupBody.reset();
    m_StartupGarment.reset();
}

void TandrelKeldar::ShowAvatarEditorAtStart()
{
    if (m_AvatarEditor == nullptr)
        return;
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
