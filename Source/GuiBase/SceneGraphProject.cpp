// A project into the scene: the archive unpacked into the temporary folder,
// the scene description read (and, from version 6, the avatar set it
// names), each item's file found inside the archive or on disk, and every
// item whose file changed since its last load handed to its loader.
#include "GuiBase/SceneGraph.h"

#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Common/TDFileInfo.h"
#include "Common/ZipArchive.h"
#include "Files/Project/ProjectDescription.h"
#include "Ingredient/Scene/Library.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace Tandrel {

namespace {

// A scene description or avatar set is a few hundred bytes; a larger file
// is no description of ours.
constexpr qint64 kLargestDescription = 1 << 20;
const QString kNull = QStringLiteral("NULL");

QString Translated(const char* text)
{
    return QCoreApplication::translate("SceneGraph", text);
}

bool IsSet(const QString& value)
{
    return value != kNull && !value.isEmpty();
}

// True when the file starts as a zip archive does; an archive of no
// entries is its end record alone.
bool IsZipArchive(const QString& path, bool& empty)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(4);
    empty = head == QByteArray("PK\x05\x06", 4);
    return head.startsWith("PK");
}

bool ReadDescription(const QString& path, QByteArray& text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    text = file.read(kLargestDescription + 1);
    return true;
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
    if (!IsSet(value) || FindFileInAppDir(value))
        return;
    ShowMessage(Translated(message));
    if (clearWhenMissing)
        value = kNull;
}

void ResolveItem(QString& value, bool embedded, const QStringList& entries, const char* message)
{
    if (!IsSet(value))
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

// Every name that is looked up in the temporary folder or among the
// archive's entries must be a bare file name.
bool HasOnlyBareEntryNames(const ProjectDescription& d)
{
    std::vector<const QString*> names;
    if (d.version == ProjectDescription::CurrentVersion)
        names = {&d.avatarModel, &d.avatarSize, &d.avatarPose, &d.hair, &d.leftShoe, &d.rightShoe, &d.pans,
            &d.arrangementPoints};
    if (d.embedded[ProjectItemGarment])
        names.push_back(&d.garment);
    if (d.embedded[ProjectItemAnimation])
        names.push_back(&d.animation);
    for (const QString* name : names) {
        if (IsSet(*name) && !IsBareFileName(*name))
            return false;
    }
    if (d.embedded[ProjectItemSceneProps] && IsSet(d.sceneProps)) {
        for (const QString& prop : d.sceneProps.split(QStringLiteral(", "))) {
            if (!IsBareFileName(prop))
                return false;
        }
    }
    return true;
}

// Version 6: the avatar set archive the description names, unpacked and
// read. False, reported, when it cannot be unpacked or read.
bool ReadAvatarSet(ProjectDescription& d, QStringList& setEntries)
{
    if (!IsSet(d.avatarModel))
        return true;
    if (!IsBareFileName(d.avatarModel)) {
        ShowMessage(Translated("Failed to load the Project(.ZPrj) file because Invalid format File"));
        return false;
    }
    const QString archive = GetTempFolderPath() + d.avatarModel;
    d.avatarModel = kNull;
    if (!UnzipArchive(archive, setEntries, true) || setEntries.isEmpty()) {
        ShowMessageBox(Translated("Failed to load AVT file"), MessageBoxWarning);
        return false;
    }
    QByteArray text;
    // A descriptor that cannot be opened leaves the avatar unset.
    if (!ReadDescription(setEntries.first(), text))
        return true;
    const char* message = nullptr;
    if (text.size() > kLargestDescription || !ReadAvatarSetDescription(text, d, message)) {
        ShowMessage(Translated(message != nullptr ? message : "Failed to read AVT File"));
        return false;
    }
    return true;
}

void ResolveAvatarItems(ProjectDescription& d, const QStringList& projectEntries, const QStringList& setEntries)
{
    if (d.version == ProjectDescription::CurrentVersion) {
        for (QString* value : {&d.avatarModel, &d.avatarSize, &d.pans, &d.arrangementPoints}) {
            if (IsSet(*value))
                FindEntry(*value, setEntries);
        }
        const std::pair<QString*, const char*> inTemp[] = {{&d.avatarPose, "Invalid Avatar Pose file path."},
            {&d.hair, "Invalid Avatar Hair file path."}, {&d.leftShoe, "Invalid Avatar Left Shoe file path."},
            {&d.rightShoe, "Invalid Avatar Right Shoe file path."}};
        for (const auto& [value, message] : inTemp) {
            if (IsSet(*value)) {
                *value = GetTempFolderPath() + *value;
                FindOnDisk(*value, message, true);
            }
        }
        return;
    }
    if (d.version < 4)
        return;
    const auto resolve = [&](QString& value, ProjectItem item, const char* message, bool clear) {
        if (!IsSet(value))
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
    if (!IsSet(d.sceneProps))
        return;
    QStringList props = d.sceneProps.split(QStringLiteral(", "));
    for (QString& prop : props)
        ResolveItem(prop, d.embedded[ProjectItemSceneProps], entries, "Invalid Scenes/Props file path.");
    d.sceneProps = props.join(QStringLiteral(", "));
}

// Whether an item is to be loaded: its file exists and is not the one its
// record describes. The record then takes the value either way.
bool TakeItem(SceneFile file, const QString& value)
{
    TDFileInfo& record = g_Library.GetFileRecord(file);
    const bool changed = IsSet(value) && QFileInfo::exists(value) && !IsSameFileState(record, QFileInfo(value));
    record.SetFile(IsSet(value) ? value : kNull);
    return changed;
}

void StoreImportSettings(const ProjectDescription& d)
{
    g_Library.GetAvatarImport() = d.avatarParameters;
    g_Library.GetScenePropImport() = d.scenePropParameters;
    d.animationParameters.StoreInScene();
    g_Library.SetPointCacheShapeName(d.pointCacheShapeName);
    for (int i = 0; i < ProjectItemCount; ++i)
        g_Library.GetProjectFlags()[static_cast<std::size_t>(i)] = d.embedded[static_cast<std::size_t>(i)];
}

} // namespace

bool SceneGraph::LoadProject(const QString& path, PatternEditor* editor, QString& clothId)
{
    ResetPick();
    QStringList entries;
    QString descriptionPath = path;
    bool emptyArchive = false;
    if (IsZipArchive(path, emptyArchive)) {
        if (emptyArchive)
            return false;
        if (!UnzipArchive(path, entries, true) || entries.isEmpty()) {
            ShowMessage(Translated("Failed to open ZPrj file - ") + path);
            return false;
        }
        descriptionPath = entries.first();
    }
    ResolveFilePath(descriptionPath);
    QByteArray text;
    if (!ReadDescription(descriptionPath, text)) {
        ShowMessage(Translated("Failed to open ZPrj file - ") + descriptionPath);
        return false;
    }
    ProjectDescription d;
    const char* message = nullptr;
    bool withPath = false;
    if (text.size() > kLargestDescription) {
        message = "Failed to read ZPrj File Version - ";
        withPath = true;
    } else {
        ReadProjectDescription(text, d, message, withPath);
    }
    if (message != nullptr) {
        ShowMessage(Translated(message) + (withPath ? descriptionPath : QString()));
        return false;
    }
    QStringList setEntries;
    if (d.version == ProjectDescription::CurrentVersion && !ReadAvatarSet(d, setEntries))
        return false;
    if (!HasOnlyBareEntryNames(d)) {
        ShowMessage(Translated("Failed to load the Project(.ZPrj) file because Invalid format File"));
        return false;
    }

    SetShowGround(true);
    StoreImportSettings(d);
    ResolveAvatarItems(d, entries, setEntries);
    ResolveSceneItems(d, entries);

    Avatar& avatar = g_Library.GetAvatar();
    const ModelParameters& model = d.avatarParameters;
    if (TakeItem(SceneFileAvatarModel, d.avatarModel))
        LoadAvatar(d.avatarModel, model.scale, model.autoScale, model.fromX, model.fromY, model.fromZ, model.invertX,
            model.invertY, model.invertZ, false);
    if (d.version == ProjectDescription::CurrentVersion) {
        if (TakeItem(SceneFilePose, d.avatarPose))
            avatar.LoadPoseFile(d.avatarPose, false, 1);
        const std::pair<SceneFile, const QString*> accessories[]
            = {{SceneFileAccessory0, &d.hair}, {SceneFileAccessory1, &d.leftShoe}, {SceneFileAccessory2, &d.rightShoe}};
        for (const auto& [record, value] : accessories) {
            if (TakeItem(record, *value))
                LoadAccessory(*value, model);
        }
        // Without an avatar set there are no skin properties to apply.
        if (d.avatarSetRead) {
            avatar.SetSkinOffset(d.skinOffset);
            avatar.SetStaticFriction(d.staticFriction);
            avatar.SetKineticFriction(d.kineticFriction);
        }
    }
    if (TakeItem(SceneFileAvatarSize, d.avatarSize))
        avatar.LoadAvatarSizeFile(d.avatarSize, true);
    if (d.version < 4 && TakeItem(SceneFilePose, d.avatarPose))
        avatar.LoadPoseFile(d.avatarPose, false, 0);
    if (TakeItem(SceneFileGarment, d.garment))
        LoadGarment(d.garment, editor, false, clothId, true, 0);
    if (IsSet(d.sceneProps)) {
        for (const QString& prop : d.sceneProps.split(QStringLiteral(", "))) {
            if (IsSet(prop) && QFileInfo::exists(prop))
                LoadSceneProp(prop, d.scenePropParameters);
        }
    }
    const AnimationParameters& a = d.animationParameters;
    if (TakeItem(SceneFileMotion, d.animation))
        LoadAnimation(d.animation, d.pointCacheShapeName, a.scale, a.fromX, a.fromY, a.fromZ, a.invertX, a.invertY,
            a.invertZ, true, a.motionFlag, a.frameRate, a.timeScale);
    if (d.version >= 4) {
        if (TakeItem(SceneFilePan, d.pans))
            g_Library.ReadPanFile(d.pans);
        if (TakeItem(SceneFileArrangement, d.arrangementPoints))
            g_Library.ReadArrangementFile(d.arrangementPoints);
    }
    return true;
}

} // namespace Tandrel
