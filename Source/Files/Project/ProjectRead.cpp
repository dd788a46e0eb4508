#include "Files/Project/ProjectRead.h"

#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Common/ZipArchive.h"

#include <QCoreApplication>
#include <QFile>

#include <vector>

namespace Tandrel {

namespace {

// A scene description or avatar set is a few hundred bytes; a larger file
// is no description of ours.
constexpr qint64 kLargestDescription = 1 << 20;
const QString kNull = QStringLiteral("NULL");

QString Translated(const char* text)
{
    return QCoreApplication::translate("ProjectFile", text);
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
        if (NamesItemFile(*name) && !IsBareFileName(*name))
            return false;
    }
    if (d.embedded[ProjectItemSceneProps] && NamesItemFile(d.sceneProps)) {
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
    if (!NamesItemFile(d.avatarModel))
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

} // namespace

bool ReadProject(const QString& path, ProjectRead& read)
{
    read = ProjectRead();
    QString descriptionPath = path;
    bool emptyArchive = false;
    if (IsZipArchive(path, emptyArchive)) {
        if (emptyArchive)
            return false;
        if (!UnzipArchive(path, read.entries, true) || read.entries.isEmpty()) {
            ShowMessage(Translated("Failed to open ZPrj file - ") + path);
            return false;
        }
        descriptionPath = read.entries.first();
    }
    ResolveFilePath(descriptionPath);
    QByteArray text;
    if (!ReadDescription(descriptionPath, text)) {
        ShowMessage(Translated("Failed to open ZPrj file - ") + descriptionPath);
        return false;
    }
    ProjectDescription& d = read.description;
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
    if (d.version == ProjectDescription::CurrentVersion && !ReadAvatarSet(d, read.setEntries))
        return false;
    if (!HasOnlyBareEntryNames(d)) {
        ShowMessage(Translated("Failed to load the Project(.ZPrj) file because Invalid format File"));
        return false;
    }
    return true;
}

} // namespace Tandrel
