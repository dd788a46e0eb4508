// "Render with Octane": the options dialog, then the export of the 3D
// scene into the private temporary folder beside a fresh copy of the
// prepared scene and a copy of the prepared mesh (kept once made), and the
// outside renderer started detached with the camera, film and output on its
// command line. The renderer is started only as an existing executable file
// and never through a shell; nothing waits for it, and a start that failed
// is said.
#include "MainWindow/TandrelKeldar.h"

#include "Cloth/ClothController.h"
#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Dialogs/Program/DialogOctane.h"
#include "Files/Mesh/MeshExportOptions.h"
#include "Files/Mesh/ObjLoader.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Content/Camera.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Scene/Library.h"
#include "MainWindow/OctaneExport.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include <map>
#include <memory>

namespace {

const char* const kPreparedFolder = "Octane/";
const char* const kExportedMesh = "tmp.obj";

// A copy that is always the installed version: an earlier copy goes first.
void RefreshCopy(const QString& source, const QString& target)
{
    QFile::remove(target);
    QFile::copy(source, target);
}

// A copy made once: one from an earlier export stays as it is.
void CopyOnce(const QString& source, const QString& target)
{
    if (!QFileInfo::exists(target))
        QFile::copy(source, target);
}

} // namespace

void TandrelKeldar::OnRenderByOctane()
{
    if (m_OctaneDialog == nullptr)
        m_OctaneDialog = new DialogOctane(this);
    if (Tandrel::View3DBase* view = GetView3D())
        view->SetShowRenderFrame(true);
    m_OctaneDialog->show();
}

void TandrelKeldar::RenderWithOctane(bool start)
{
    if (!start) {
        OnRenderByOctane();
        return;
    }
    Tandrel::View3DBase* view = GetView3D();
    if (m_OctaneDialog == nullptr || view == nullptr || view->GetCamera() == nullptr)
        return;
    const DialogOctane& options = *m_OctaneDialog;
    const QString prepared = Tandrel::GetApplicationDirPath() + QLatin1String(kPreparedFolder);
    const QString working = Tandrel::GetTempFolderPath();

    RefreshCopy(prepared + options.GetSceneFileName(), working + options.GetSceneFileName());
    CopyOnce(prepared + options.GetSceneObjFileName(), working + options.GetSceneObjFileName());

    Tandrel::OctaneCommand command;
    command.camera = Tandrel::OctaneCameraOf(
        *view->GetCamera(), static_cast<float>(options.GetImageWidth()), static_cast<float>(options.GetImageHeight()));

    const vec3 reference = Tandrel::g_Library.GetClothController() != nullptr
        ? Tandrel::g_Library.GetClothController()->GetPosition()
        : vec3(0.0f, 0.0f, 0.0f);
    const mat4 placement
        = Tandrel::BackdropPlacement(command.camera.eye, command.camera.target - command.camera.eye, reference);
    std::unique_ptr<Tandrel::MatShape> backdrop;
    if (!options.GetBackgroundObjFileName().isEmpty())
        backdrop = ReadOctaneBackdrop(prepared + options.GetBackgroundObjFileName(), placement);

    std::map<int, Tandrel::MatShape*> byId;
    if (backdrop != nullptr)
        byId[backdrop->GetId()] = backdrop.get();
    if (view->GetRoot() != nullptr)
        view->GetRoot()->CollectMatShapes(byId);
    std::vector<Tandrel::MatShape*> shapes;
    for (const auto& [id, shape] : byId)
        shapes.push_back(shape);

    // An earlier export must not be rendered in place of this scene.
    const QString exportedMesh = working + QLatin1String(kExportedMesh);
    QFile::remove(exportedMesh);
    QFile::remove(Tandrel::ReplaceSuffix(exportedMesh, QStringLiteral("mtl")));
    const bool exported = shapes.empty()
        || ExportOctaneScene(
            exportedMesh, shapes, options.SpecularcheckBox->isChecked(), options.CheckBumpMap->isChecked());
    backdrop.reset();
    // The exporter has said which file it could not write.
    if (!exported)
        return;

    command.exitAfterRender = options.exitCheckBox->isChecked();
    command.exportedMesh = exportedMesh;
    command.meshName = options.GetSceneObjFileName();
    command.samples = options.SampleLineEdit->text();
    command.outputImage = options.oupPutPathEdit->text();
    command.filmWidth = options.WidthLineEdit->text();
    command.filmHeight = options.HeightLineEdit->text();
    command.sceneCopy = working + options.GetSceneFileName();
    const QString program = options.exePathEdit->text();
    QString reason;
    if (!Tandrel::StartRenderer(program, Tandrel::OctaneArguments(command), &reason)) {
        Tandrel::ShowMessage(tr("The renderer did not start: %1").arg(program)
            + (reason.isEmpty() ? QString() : QLatin1Char('\n') + reason));
    }
}

// The backdrop as read: scale 1, with its materials, no unit guess, axes
// unchanged, every vertex moved by the placement; null when unreadable.
std::unique_ptr<Tandrel::MatShape> TandrelKeldar::ReadOctaneBackdrop(const QString& path, const mat4& placement)
{
    const Tandrel::ObjLoader reader(path, 1.0f, true, false, 0, 1, 2, false, false, false, &placement);
    if (!reader.IsLoaded())
        return nullptr;
    return std::make_unique<Tandrel::MatShape>(reader);
}

// One OBJ file in metres, axes unchanged, no pattern layout or welding, the
// material file with opacity maps and the chosen specular and bump maps.
bool TandrelKeldar::ExportOctaneScene(
    const QString& path, const std::vector<Tandrel::MatShape*>& shapes, bool specularMaps, bool bumpMaps)
{
    Tandrel::MeshExportOptions options;
    options.m_Scale = 0.001f;
    options.m_SpecularMapsFromTextures = specularMaps;
    options.m_OpacityMapsFromAlpha = true;
    options.m_BumpMaps = bumpMaps;
    return ExportObjSequence(path, shapes, nullptr, options);
}
