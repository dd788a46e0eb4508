// A project into the scene: the project read (ReadProject), then each
// item's file found inside the archive or on disk, and every item whose
// file changed since its last load handed to its open, in one order.
#include "Files/Scene/ProjectOpen.h"

#include "Avatar/Avatar.h"
#include "Cloth/ClothController.h"
#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Common/TDFileInfo.h"
#include "Files/Project/ProjectRead.h"
#include "Files/Scene/AnimationOpen.h"
#include "Files/Scene/AvatarOpen.h"
#include "Files/Scene/GarmentOpen.h"
#include "Files/Scene/SceneParts.h"
#include "Ingredient/Scene/Library.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace Tandrel {

namespace {

const QString kNull = QStringLiteral("NULL");

QString Translated(const char* text)
{
    return QCoreApplication::translate("SceneGraph", text);
}

// The entry of that file name, or the value as it was.
void FindEntry(QString& value, const QStringList& entries)
{
    TDFileInfo record;
    record.SetFile(value);
    const int index = record.IndexInFileList(entries);
    if (index < entries.size())
        value = entries[index];
}

// An item on disk, found as it stands or under the application folder;
// otherwise reported, and cleared when asked.
void FindOnDisk(QString& value, const char* message, bool clearWhenMissing)
{
    if (!NamesItemFile(value) || FindFileInAppDir(value))
        return;
    ShowMessage(Translated(message));
    if (clearWhenMissing)
        value = kNull;
}

void ResolveItem(QString& value, bool embedded, const QStringList& entries, const char* message)
{
    if (!NamesItemFile(value))
        return;
    if (!embedded) {
        FindOnDisk(value, message, true);
        return;
    }
    FindEntry(value, entries);
    if (!QFileInfo::exists(value)) {
        ShowMessage(Translated(message));
        value = kNull;
    }
}

void ResolveAvatarItems(ProjectDescription& d, const QStringList& projectEntries, const QStringList& setEntries)
{
    if (d.version == ProjectDescription::CurrentVersion) {
        for (QString* value : {&d.avatarModel, &d.avatarSize, &d.pans, &d.arrangementPoints}) {
            if (NamesItemFile(*value))
                FindEntry(*value, setEntries);
        }
        const std::pair<QString*, const char*> inTemp[] = {{&d.avatarPose, "Invalid Avatar Pose file path."},
            {&d.hair, "Invalid Avatar Hair file path."}, {&d.leftShoe, "Invalid Avatar Left Shoe file path."},
            {&d.rightShoe, "Invalid Avatar Right Shoe file path."}};
        for (const auto& [value, message] : inTemp) {
            if (NamesItemFile(*value)) {
                *value = GetTempFolderPath() + *value;
                FindOnDisk(*value, message, true);
            }
        }
        return;
    }
    if (d.version < 4)
        return;
    const auto resolve = [&](QString& value, ProjectItem item, const char* message, bool clear) {
        if (!NamesItemFile(value))
            return;
        if (d.embedded[item])
            FindEntry(value, projectEntries);
        else
            FindOnDisk(value, message, clear);
    };
    resolve(d.avatarModel, ProjectItemAvatar, "Invalid Avatar file path.", true);
    resolve(d.avatarSize, ProjectItemAvatarSize, "Invalid Avatar Size file path.", false);
    resolve(d.pans, ProjectItemPans, "Invalid Arrangement Bounding Volume file path.", false);
    resolve(d.arrangementPoints, ProjectItemArrangementPoints, "Invalid Arrangement Point file path.", false);
}

void ResolveSceneItems(ProjectDescription& d, const QStringList& entries)
{
    ResolveItem(d.garment, d.embedded[ProjectItemGarment], entries, "Invalid Garment file path.");
    ResolveItem(d.animation, d.embedded[ProjectItemAnimation], entries, "Invalid Animation file path.");
    if (!NamesItemFile(d.sceneProps))
        return;
    QStringList props = d.sceneProps.split(QStringLiteral(", "));
    for (QString& prop : props)
        ResolveItem(prop, d.embedded[ProjectItemSceneProps], entries, "Invalid Scenes/Props file path.");
    d.sceneProps = props.join(QStringLiteral(", "));
}

// Whether an item is to be loaded: its file exists and is not the one its
// record describes. The record then takes the value either way.
bool TakeItem(Library& library, SceneFile file, const QString& value)
{
    TDFileInfo& record = library.GetFileRecord(file);
    const bool changed = NamesItemFile(value) && QFileInfo::exists(value) && !IsSameFileState(record, QFileInfo(value));
    record.SetFile(NamesItemFile(value) ? value : kNull);
    return changed;
}

void StoreImportSettings(Library& library, const ProjectDescription& d)
{
    library.GetAvatarImport() = d.avatarParameters;
    library.GetScenePropImport() = d.scenePropParameters;
    d.animationParameters.StoreInScene();
    library.SetPointCacheShapeName(d.pointCacheShapeName);
    for (int i = 0; i < ProjectItemCount; ++i)
        library.GetProjectFlags()[static_cast<std::size_t>(i)] = d.embedded[static_cast<std::size_t>(i)];
}

} // namespace

void ApplyProject(const SceneParts& parts, ProjectRead& read, PatternEditor* editor, QString& clothId)
{
    Library& library = parts.library;
    ProjectDescription& d = read.description;
    StoreImportSettings(library, d);
    ResolveAvatarItems(d, read.entries, read.setEntries);
    ResolveSceneItems(d, read.entries);
    const auto take = [&library](SceneFile file, const QString& value) { return TakeItem(library, file, value); };

    // The body: its model, its accessories with the set's skin values and
    // its size.
    Avatar& avatar = library.GetAvatar();
    const ModelParameters& model = d.avatarParameters;
    if (take(SceneFileAvatarModel, d.avatarModel))
        OpenAvatar(parts, d.avatarModel, model, false);
    const bool current = d.version == ProjectDescription::CurrentVersion;
    if (current) {
        const std::pair<SceneFile, const QString*> accessories[]
            = {{SceneFileAccessory0, &d.hair}, {SceneFileAccessory1, &d.leftShoe}, {SceneFileAccessory2, &d.rightShoe}};
        for (const auto& [record, value] : accessories) {
            if (take(record, *value))
                OpenAccessory(parts, *value, model);
        }
        // Without an avatar set there are no skin properties to apply.
        if (d.avatarSetRead) {
            avatar.SetSkinOffset(d.skinOffset);
            avatar.SetStaticFriction(d.staticFriction);
            avatar.SetKineticFriction(d.kineticFriction);
        }
    }
    if (take(SceneFileAvatarSize, d.avatarSize))
        avatar.LoadAvatarSizeFile(d.avatarSize, true);
    // The garment and its cloth state; it may re-size the body to the one it
    // was saved on.
    const bool poseTaken = (current || d.version < 4) && take(SceneFilePose, d.avatarPose);
    if (take(SceneFileGarment, d.garment))
        OpenGarment(parts, d.garment, editor, false, clothId, true, 0);
    // The pose after every re-size (each keeps only the joints' rotations),
    // then the cloth's collision data for the body as it now stands.
    if (poseTaken) {
        avatar.LoadPoseFile(d.avatarPose, false, current ? 1 : 0);
        if (ClothController* cloth = library.GetClothController())
            cloth->InitializeCollision(true);
    }
    if (NamesItemFile(d.sceneProps)) {
        for (const QString& prop : d.sceneProps.split(QStringLiteral(", "))) {
            if (NamesItemFile(prop) && QFileInfo::exists(prop))
                OpenSceneProp(parts, prop, d.scenePropParameters);
        }
    }
    if (take(SceneFileMotion, d.animation))
        OpenAnimation(parts, d.animation, d.pointCacheShapeName, d.animationParameters, true);
    if (d.version >= 4) {
        if (take(SceneFilePan, d.pans))
            library.ReadPanFile(d.pans);
        if (take(SceneFileArrangement, d.arrangementPoints))
            library.ReadArrangementFile(d.arrangementPoints);
    }
}

} // namespace Tandrel
