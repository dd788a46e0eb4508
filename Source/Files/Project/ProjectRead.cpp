#include "Files/Project/ProjectRead.h"

#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Common/TDFileInfo.h"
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

// Every name that is looked up among the archive's entries must be a bare
// file name (the avatar set's are its reader's to check).
bool HasOnlyBareEntryNames(const ProjectDescription& d)
{
    std::vector<const QString*> names;
    if (d.version == ProjectDescription::CurrentVersion)
        names = {&d.avatarModel};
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

// Version 6: the avatar set archive the description names (an entry of the
// project, or for a plain description a file of the working folder),
// unpacked and its descriptor read. False, reported, when it cannot be.
bool ReadProjectAvatarSet(ProjectRead& read)
{
    ProjectDescription& d = read.description;
    if (!NamesItemFile(d.avatarModel))
        return true;
    if (!IsBareFileName(d.avatarModel)) {
        ShowMessage(Translated("Failed to load the Project(.ZPrj) file because Invalid format File"));
        return false;
    }
    QString archive = GetTempFolderPath() + d.avatarModel;
    TDFileInfo named;
    named.SetFile(d.avatarModel);
    if (const int index = named.IndexInFileList(read.entries); index < read.entries.size())
        archive = read.entries[index];
    d.avatarModel = kNull;
    read.avatarSetFolder = read.folder->SubFolder(QStringLiteral("set"));
    QStringList setEntries;
    if (read.avatarSetFolder.isEmpty() || !UnzipArchiveInto(archive, read.avatarSetFolder, setEntries)
        || setEntries.isEmpty()) {
        ShowMessageBox(Translated("Failed to load AVT file"), MessageBoxWarning);
        return false;
    }
    QByteArray text;
    // A descriptor that cannot be opened leaves the avatar unset.
    if (!ReadDescription(setEntries.first(), text))
        return true;
    if (text.size() > kLargestDescription) {
        ShowMessage(Translated("Failed to read AVT File"));
        return false;
    }
    if (const char* refusal = AvatarSetRefusal(ReadAvatarSet(text, read.avatarSet))) {
        ShowMessage(Translated(refusal));
        return false;
    }
    read.hasAvatarSet = true;
    d.embedded.fill(true);
    return true;
}

} // namespace

bool ReadProjectArchive(const QString& path, ProjectRead& read)
{
    read = ProjectRead();
    read.folder = std::make_unique<StagingFolder>();
    if (!read.folder->IsValid()) {
        ShowMessage(TempFolderUnmadeText());
        return false;
    }
    QString descriptionPath = path;
    bool emptyArchive = false;
    if (IsZipArchive(path, emptyArchive)) {
        if (emptyArchive)
            return false;
        const QString folder = read.folder->SubFolder(QStringLiteral("project"));
        if (folder.isEmpty() || !UnzipArchiveInto(path, folder, read.entries) || read.entries.isEmpty()) {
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
    if (!HasOnlyBareEntryNames(d)) {
        ShowMessage(Translated("Failed to load the Project(.ZPrj) file because Invalid format File"));
        return false;
    }
    return d.version != ProjectDescription::CurrentVersion || ReadProjectAvatarSet(read);
}

} // namespace Tandrel
