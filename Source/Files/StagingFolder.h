// A folder of its own, inside the program's working folder
// (GetTempFolderPath), for the files an open unpacks. An open that is
// refused unpacked nothing anywhere else, so the files of the loaded scene
// stay as they were. Once the open is taken the folder stays in the working
// folder as the opened archive's own (Keep): its files stay where they were
// unpacked, so that no member of one archive ever replaces a member of
// another of the same name, and the images already read from them keep
// their paths. Otherwise the folder and what is in it go with the object.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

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

    // The open is taken: the folder outlives the object, with every file
    // in it but the spent ones (read already and named by nothing of the
    // scene), which are removed.
    void Keep(const QStringList& spent = {});

private:
    QTemporaryDir m_Folder;
};

} // namespace Tandrel
