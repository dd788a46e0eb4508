// A folder of its own, inside the program's working folder
// (GetTempFolderPath), for the files an open unpacks. The loaded scene
// names its files in the working folder by their bare names; an open that
// is refused unpacked nothing there, so they stay as they were. Once the
// open is accepted its files move into the working folder, and the images
// already read from them follow. The folder and what is left in it go with
// the object.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <map>

namespace Tandrel {

class StagingFolder {
public:
    StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    // False when the folder could not be made.
    bool IsValid() const { return m_Folder.isValid(); }
    // The folder, ending with a separator.
    QString Path() const;
    // A folder of that name inside, made when missing, ending with a
    // separator; empty when it cannot be made.
    QString SubFolder(const QString& name) const;

    // Every file of the folder and its subfolders but those kept into the
    // working folder, in place of a file of the same name there; every
    // image of the scene root read from one of them is pointed at its new
    // place. A file that cannot be moved stays where it is.
    void MoveIntoWorkingFolder(const QStringList& kept = {});
    // Where a file of the folder went; any other path as it is.
    QString Moved(const QString& path) const;

private:
    QTemporaryDir m_Folder;
    std::map<QString, QString> m_Moved;
};

} // namespace Tandrel
