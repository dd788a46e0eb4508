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
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Patterns/Pattern.h"

#include <QCoreApplication>
#include <QFile>

#include <vector>

namespace Tandrel {

namespace {

QString Translated(const char* text)
{
    return QCoreApplication::translate("SceneGraph", text);
}

// The garment file of a path opened for reading, whatever its form, with
// the temporary files the opening made; they go with it.
class OpenedGarment {
public:
    explicit OpenedGarment(const QString& path)
    {
        MakeTempFileName(path, m_TempPath);
        FILE* opened = OpenGarmentFile(path, m_TempPath, m_Kind, m_Members, true);
        if (opened == nullptr) {
            // A missing file says nothing; a damaged one is refused.
            m_Damaged = m_Kind == GarmentFileGzip;
            return;
        }
        if (m_Kind == GarmentFileGzip) {
            m_File = opened;
            return;
        }
        std::fclose(opened);
        QString garment = path;
        if (m_Kind == GarmentFileZip) {
            garment = GarmentFile::FindPackageMember(m_Members, QStringLiteral(".tmp"));
            m_PosePath = GarmentFile::FindPackageMember(m_Members, QStringLiteral(".pos"));
            m_Damaged = garment.isEmpty();
            if (garment.isEmpty())
                return;
            m_PackageGarment = garment;
        }
        m_File = std::fopen(QFile::encodeName(garment).constData(), "rb");
    }
    OpenedGarment(const OpenedGarment&) = delete;
    OpenedGarment& operator=(const OpenedGarment&) = delete;
    // The texture images a package brought stay in the temporary folder:
    // the garment's textures may find theirs there.
    ~OpenedGarment()
    {
        if (m_File)
            std::fclose(m_File);
        if (m_Kind == GarmentFileGzip)
            QFile::remove(m_TempPath);
        if (!m_PackageGarment.isEmpty())
            QFile::remove(m_PackageGarment);
        if (!m_PosePath.isEmpty())
            QFile::remove(m_PosePath);
    }

    FILE* File() const { return m_File; }
    // The garment file as read: a package's unpacked member, beside which
    // the images it brought lie; the path itself otherwise.
    const QString& ReadPath(const QString& path) const { return m_PackageGarment.isEmpty() ? path : m_PackageGarment; }
    bool IsTextForm() const { return m_Kind == GarmentFileGzip; }
    bool IsDamaged() const { return m_Damaged; }
    const QString& PosePath() const { return m_PosePath; }

private:
    QString m_TempPath;
    int m_Kind = GarmentFilePlain;
    QStringList m_Members;
    QString m_PackageGarment;
    QString m_PosePath;
    FILE* m_File = nullptr;
    bool m_Damaged = false;
};

void FinishProgress()
{
    SetProgress(Translated("Completed"), 100);
    ShowProgressBar(false);
}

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

bool OpenGarment(const SceneParts& parts, const QString& path, PatternEditor* editor, bool merge, QString& clothId,
    bool loadPose, int poseMode, const QString& posePath)
{
    if (editor == nullptr) {
        ShowProgressBar(false);
        return false;
    }
    ShowProgressBar(true);
    SetProgress(Translated("Loading Cloth"), 1);
    OpenedGarment garment(path);
    FILE* file = garment.File();
    if (file == nullptr) {
        if (garment.IsDamaged())
            Refuse("Failed to load because of this file is corrupted");
        else
            FinishProgress();
        return false;
    }

    GarmentFile::Header header;
    if (!GarmentFile::ReadVersion(file, garment.IsTextForm(), header.version) || header.version == 0) {
        Refuse("Failed to load because of this file is corrupted");
        return false;
    }
    if (header.version > GarmentFile::CurrentVersion) {
        Refuse("Failed to load because this file was created by higher version.");
        return false;
    }
    const std::uint32_t version = header.version;
    // Every record is read once into a scratch editor first, so that a
    // damaged file changes nothing.
    // Texture records look for their images beside the garment as read.
    const QString readPath = garment.ReadPath(path);
    if (!GarmentFile::ReadHeaderFields(file, header) || !GarmentFile::IsReadableBody(file, version, readPath)) {
        Refuse("Failed to load because of this file is corrupted");
        return false;
    }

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
        avatar.SetMeasurements(savedMeasurements, UnitCentimetre);
    const QString& pose = garment.PosePath().isEmpty() ? posePath : garment.PosePath();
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
    FinishProgress();
    return true;
}

} // namespace Tandrel
