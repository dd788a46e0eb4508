#include "Files/Project/ProjectRead.h"

#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Common/TDFileInfo.h"
#include "Common/ZipArchive.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <vector>

namespace Tandrel {

namespace {

// A scene description or avatar set is a few hundred bytes; a larger file
// is no description of ours.
constexpr qint64 kLargestDescription = 1 << 20;
const QString kNull = QStringLiteral("NULL");
const char* const kNoVersion = "Failed to read ZPrj File Version - ";
const char* const kNewerVersion = "Failed to load the Project file because this file was created by higher version.";
const char* const kInvalidFormat = "Failed to load the Project(.ZPrj) file because Invalid format File";

QString Translated(const char* text)
{
    return QCoreApplication::translate("ProjectFile", text);
}

bool ReadDescription(const QString& path, QByteArray& text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    text = file.read(kLargestDescription + 1);
    return true;
}

// A description without its version line is no description; one newer
// than this program is refused as such; one whose records stop early is
// damaged, and the record that is missing follows on a line of its own.
QString DescriptionRefusalText(const char* message, bool withPath, const QString& path)
{
    if (withPath)
        return Translated(message) + path;
    if (std::strcmp(message, kNewerVersion) == 0)
        return Translated(message);
    const QString reason = std::strcmp(message, kInvalidFormat) == 0 ? QString() : Translated(message);
    return ProjectMemberDamagedText(Translated("description"), QFileInfo(path).fileName(), reason);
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
        ShowMessage(Translated(kInvalidFormat));
        return false;
    }
    QString archive = GetTempFolderPath() + d.avatarModel;
    TDFileInfo named;
    named.SetFile(d.avatarModel);
    if (const int index = named.IndexInFileList(read.entries); index < read.entries.size())
        archive = read.entries[index];
    d.avatarModel = kNull;
    const QString setName = QFileInfo(archive).fileName();
    if (!QFileInfo(archive).isFile()) {
        ShowMessageBox(Translated("Failed to load AVT file"), MessageBoxWarning);
        return false;
    }
    read.avatarSetFolder = read.folder->SubFolder(QStringLiteral("set"));
    if (read.avatarSetFolder.isEmpty()) {
        ShowMessage(TempFolderUnmadeText());
        return false;
    }
    QStringList setEntries;
    bool empty = false;
    if (!IsZipArchive(archive, empty) || !UnzipArchiveInto(archive, read.avatarSetFolder, setEntries)
        || setEntries.isEmpty()) {
        ShowMessage(ProjectMemberDamagedText(Translated("avatar set"), setName, QString()));
        return false;
    }
    QByteArray text;
    // A descriptor that cannot be opened leaves the avatar unset.
    if (!ReadDescription(setEntries.first(), text))
        return true;
    const bool tooLarge = text.size() > kLargestDescription;
    const char* refusal = tooLarge ? nullptr : AvatarSetRefusal(ReadAvatarSet(text, read.avatarSet));
    if (tooLarge || refusal != nullptr) {
        ShowMessage(
            ProjectMemberDamagedText(Translated("avatar set"), setName, refusal ? Translated(refusal) : QString()));
        return false;
    }
    read.hasAvatarSet = true;
    d.embedded.fill(true);
    return true;
}

} // namespace

QString ProjectMemberDamagedText(const QString& role, const QString& file, const QString& reason)
{
    const QString message
        = Translated("Failed to load the Project(.ZPrj) file because its %1 \"%2\" is damaged.").arg(role, file);
    return reason.isEmpty() ? message : message + QLatin1Char('\n') + reason;
}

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
        message = kNoVersion;
        withPath = true;
    } else {
        ReadProjectDescription(text, d, message, withPath);
    }
    if (message != nullptr) {
        ShowMessage(DescriptionRefusalText(message, withPath, descriptionPath));
        return false;
    }
    if (!HasOnlyBareEntryNames(d)) {
        ShowMessage(Translated(kInvalidFormat));
        return false;
    }
    return d.version != ProjectDescription::CurrentVersion || ReadProjectAvatarSet(read);
}

} // namespace Tandrel
