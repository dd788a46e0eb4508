// A garment file or package into the pattern editor and the 3D scene: the
// patterns and seam-line pairs through the editor's import, the cloth read
// back from the file's solver state, in place of the current garment or
// merged into it; and the colliders a new garment drapes on.
#include "Files/Scene/GarmentOpen.h"

#include "Avatar/SkinController.h"
#include "Cloth/ClothController.h"
#include "Common/Compression.h"
#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Common/Units.h"
#include "Files/Garment/GarmentFile.h"
#include "Files/Scene/AvatarOpen.h"
#include "Files/Scene/SceneParts.h"
#include "Files/StagingFolder.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Patterns/Pattern.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace Tandrel {

namespace {

QString Translated(const char* text)
{
    return QCoreApplication::translate("SceneGraph", text);
}

void FinishProgress()
{
    SetProgress(Translated("Completed"), 100);
    ShowProgressBar(false);
}

// A version number this far beyond the present one is damage, not a file
// of a newer program.
constexpr std::uint32_t kLargestNewerVersion = 1000;
const char* const kCorrupted = "Failed to load because of this file is corrupted";

void Refuse(const char* message)
{
    ShowProgressBar(false);
    ShowMessage(Translated(message));
}

// Older files lack data the present cloth derives from the patterns.
void BringClothUpToDate(ClothController& cloth, std::uint32_t version)
{
    if (version <= GarmentFile::LastVersionWithoutInternalLineEdges)
        cloth.MapInternalLinesToEdges();
    if (version <= GarmentFile::LastVersionWithoutLineEdges)
        cloth.MapPatternLinesToEdges();
    if (version <= GarmentFile::LastVersionWithoutBendingScales) {
        for (SeamLinePair* pair : cloth.GetSeamLinePairList())
            pair->ApplyBendingScale(&cloth);
        for (Pattern* pattern : cloth.GetPatternList()) {
            for (Shape2D* shape : pattern->GetInternalShapes())
                shape->ApplyInnerBendingScale(&cloth);
        }
    }
    if (version <= GarmentFile::LastVersionWithoutBendingRest)
        cloth.InitBendingRest();
}

} // namespace

GarmentRead::GarmentRead(const QString& path)
{
    if (!m_Folder.IsValid())
        return;
    m_TempPath = m_Folder.Path() + QFileInfo(path).fileName() + QStringLiteral(".tmp");
    FILE* opened = OpenGarmentFile(path, m_TempPath, m_Kind, m_Members, true, m_Folder.Path());
    if (opened == nullptr) {
        // A missing file says nothing; a damaged one is refused (a package
        // that does not unpack has said so).
        if (m_Kind == GarmentFileGzip)
            m_Refusal = kCorrupted;
        return;
    }
    if (m_Kind == GarmentFileGzip) {
        m_File = opened;
    } else {
        std::fclose(opened);
        m_ReadPath = path;
        if (m_Kind == GarmentFileZip) {
            m_ReadPath = GarmentFile::FindPackageMember(m_Members, QLatin1String(GarmentFile::PackageGarmentSuffix));
            m_PosePath = GarmentFile::FindPackageMember(m_Members, QLatin1String(GarmentFile::PackagePoseSuffix));
            if (m_ReadPath.isEmpty()) {
                m_Refusal = kCorrupted;
                return;
            }
        }
        m_File = std::fopen(QFile::encodeName(m_ReadPath).constData(), "rb");
        if (m_File == nullptr)
            return;
    }
    if (m_ReadPath.isEmpty())
        m_ReadPath = path;
    std::uint32_t& version = m_Header.version;
    if (!GarmentFile::ReadVersion(m_File, IsTextForm(), version) || version == 0 || version > kLargestNewerVersion) {
        m_Refusal = kCorrupted;
    } else if (version > GarmentFile::CurrentVersion) {
        m_Refusal = "Failed to load because this file was created by higher version.";
    } else if (!GarmentFile::ReadHeaderFields(m_File, m_Header)
        || !GarmentFile::IsReadableBody(m_File, version, m_ReadPath)) {
        // Every record is read once into a scratch editor, so that a
        // damaged file changes nothing; texture records look for their
        // images beside the garment as read.
        m_Refusal = kCorrupted;
    }
}

GarmentRead::~GarmentRead()
{
    if (m_File)
        std::fclose(m_File);
}

bool OpenGarment(const SceneParts& parts, const QString& path, PatternEditor* editor, bool merge, QString& clothId,
    bool loadPose, int poseMode, const QString& posePath)
{
    if (editor == nullptr) {
        ShowProgressBar(false);
        return false;
    }
    ShowProgressBar(true);
    SetProgress(Translated("Loading Cloth"), 1);
    GarmentRead garment(path);
    if (!garment.IsRead()) {
        if (garment.Refusal() != nullptr)
            Refuse(garment.Refusal());
        else
            FinishProgress();
        if (!garment.HasFolder())
            ShowMessage(TempFolderUnmadeText());
        return false;
    }
    return ApplyGarment(parts, garment, path, editor, merge, clothId, loadPose, poseMode, posePath);
}

bool ApplyGarment(const SceneParts& parts, GarmentRead& garment, const QString& path, PatternEditor* editor, bool merge,
    QString& clothId, bool loadPose, int poseMode, const QString& posePath)
{
    if (editor == nullptr || !garment.IsRead())
        return false;
    ShowProgressBar(true);
    SetProgress(Translated("Loading Cloth"), 1);
    // A package's textures find their images beside the garment as read, in
    // the package's own folder.
    FILE* file = garment.m_File;
    const QString& readPath = garment.m_ReadPath;
    const GarmentFile::Header& header = garment.m_Header;
    const std::uint32_t version = header.version;

    Library& library = parts.library;
    Avatar& avatar = library.GetAvatar();
    const bool hasAvatar = avatar.GetSkinRoot() != nullptr;
    if (!merge)
        clothId = header.clothId;
    if (version < GarmentFile::FirstThickBorderVersion)
        ShowMessage(Translated("This file was created in very initial version. For safety drape again patterns using "
                               "\"Initilalize Pattern Arrangement\" function if they include inner shapes like "
                               "pockets or buttons."));

    const std::size_t patternsBefore = editor->GetPatternList().Size();
    const std::size_t pairsBefore = editor->GetSeamLinePairList().Size();
    editor->ImportDXF(
        file, version, merge, readPath, PatternEditor::DxfImportOptions(), PatternEditor::IMPORT_GARMENT_STREAM, false);
    if (!merge)
        editor->SetGarmentSaveFormat(header.saveFormat);
    parts.DropPick();
    SetProgressValue(40);
    if (version <= GarmentFile::LastTextVersion)
        GarmentFile::SkipTextClothLine(file);

    // The patterns and pairs this file added, and those the stream's cloth
    // state describes.
    PatternList addedPatterns;
    for (std::size_t i = merge ? patternsBefore : 0; i < editor->GetPatternList().Size(); ++i)
        addedPatterns.PushBack(editor->GetPatternList()[i]);
    SeamLinePairList addedPairs;
    for (std::size_t i = merge ? pairsBefore : 0; i < editor->GetSeamLinePairList().Size(); ++i)
        addedPairs.PushBack(editor->GetSeamLinePairList()[i]);

    const DeforZelmProperties settings(library.GetSimulationProperties().GetSolverProperties());
    const bool thickBorder = version >= GarmentFile::FirstThickBorderVersion;
    bool notFitted = false;
    bool built = false;
    // What the cloth's record says of the body it was saved on.
    std::vector<float> savedMeasurements;
    bool measurementBlock = false;
    const auto takeBody = [&](const ClothController& read) {
        savedMeasurements = read.GetSavedMeasurements();
        measurementBlock = read.HasMeasurementBlock();
    };
    ClothController* current = library.GetClothController();
    const bool hadCloth = current != nullptr;
    if (merge && hadCloth) {
        library.ResetAnimationRecords();
        ClothControllerDisplayState display;
        display.Assign(*current);
        auto* second = new ClothController(file, version, {}, addedPatterns, addedPairs, settings, display, notFitted);
        SetProgressValue(70);
        if (second->HasValidRecord() && second->HasStoredCloth()) {
            takeBody(*second);
            if (MatShape* shape = current->GetRenderShape()) {
                shape->DetachFromParent();
                library.RemoveMatShape(shape);
                current->SetRenderShape(nullptr);
            }
            current->MergeController(*second);
            editor->AttachClothController(current);
            ClothControllerDisplayState shapeDisplay;
            shapeDisplay.m_DisplayMode = current->m_DisplayMode;
            if (MatShape* shape = current->CreateClothShape(thickBorder, shapeDisplay))
                parts.root->AddSceneObject(shape);
            built = true;
        }
        delete second;
    } else {
        std::vector<Mesh*> colliders;
        ClothControllerDisplayState display;
        if (current != nullptr) {
            colliders = current->GetColliders();
            display.Assign(*current);
        } else {
            colliders = CollectAvatarShapes();
        }
        // The replaced garment's cloth leaves the scene even when the file
        // brings none. Merging into a scene without a cloth, the file's
        // patterns are the ones its state describes.
        library.RemoveClothController(current);
        if (!addedPatterns.IsEmpty()) {
            auto* cloth = new ClothController(
                file, version, colliders, addedPatterns, addedPairs, settings, display, notFitted);
            SetProgressValue(70);
            if (cloth->HasValidRecord() && cloth->HasStoredCloth()) {
                takeBody(*cloth);
                library.AddController(cloth);
                parts.root->AddController(cloth);
                editor->AttachClothController(cloth);
                if (MatShape* shape = cloth->CreateClothShape(thickBorder, display))
                    parts.root->AddSceneObject(shape);
                built = true;
            } else {
                // Saved without a cloth: the next synchronisation builds one.
                delete cloth;
            }
        }
    }
    if (notFitted && hasAvatar)
        ShowMessage(Translated("Can't fit the garment to the avatar since the Avatar Size Data is not loaded. Please "
                               "load the Avatar Size Data first to fit the garment."));

    // The body last, in this order: the size the garment was saved on, the
    // pose saved with it (a re-size keeps only each joint's rotation, so the
    // pose goes after it), then the cloth's collision data for the body as
    // it now stands.
    if (avatar.HasSizePresets() && !savedMeasurements.empty())
        avatar.SetSavedMeasurements(savedMeasurements, UnitCentimetre);
    const QString& pose = garment.m_PosePath.isEmpty() ? posePath : garment.m_PosePath;
    if (loadPose && hasAvatar && !pose.isEmpty() && QFile::exists(pose))
        avatar.LoadPoseFile(pose, false, poseMode);
    if (built && measurementBlock && avatar.HasSizePresets())
        library.GetClothController()->InitializeCollision(true);

    SetProgressValue(90);
    if (built) {
        BringClothUpToDate(*library.GetClothController(), version);
        // The cloth matches the patterns as loaded, unless a merge left
        // patterns that had no cloth out of it.
        if (!merge || hadCloth || patternsBefore == 0)
            editor->ClearChangeFlags();
    }
    if (!merge) {
        library.GetFileRecord(SceneFileGarment).SetFile(path);
        editor->MarkSaved();
    }
    // Read once: the garment is spent. A package's folder stays with the
    // images the garment now names; its garment file and pose go.
    std::fclose(garment.m_File);
    garment.m_File = nullptr;
    if (garment.m_Kind == GarmentFileZip)
        garment.m_Folder.Keep({garment.m_ReadPath, garment.m_PosePath});
    FinishProgress();
    return true;
}

} // namespace Tandrel
