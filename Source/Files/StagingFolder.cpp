#include "Files/StagingFolder.h"

#include "Common/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Tandrel {

StagingFolder::StagingFolder()
    : m_Folder(GetTempFolderPath() + QStringLiteral("open-XXXXXX"))
{
}

QString StagingFolder::Path() const
{
    return m_Folder.path() + QLatin1Char('/');
}

QString StagingFolder::SubFolder(const QString& name) const
{
    if (!IsValid() || !QDir(m_Folder.path()).mkpath(name))
        return QString();
    return Path() + name + QLatin1Char('/');
}

void StagingFolder::Keep(const QStringList& spent)
{
    if (!IsValid())
        return;
    m_Folder.setAutoRemove(false);
    const QString folder = QDir(m_Folder.path()).absolutePath() + QLatin1Char('/');
    for (const QString& file : spent) {
        // Only a file of this folder: the working folder holds the loaded
        // scene's files too.
        if (!file.isEmpty() && QFileInfo(file).absoluteFilePath().startsWith(folder))
            QFile::remove(file);
    }
}

} // namespace Tandrel
