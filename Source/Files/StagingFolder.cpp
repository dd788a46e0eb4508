#include "Files/StagingFolder.h"

#include "Common/Paths.h"
#include "Ingredient/Content/ImageLibrary.h"
#include "Ingredient/Scene/Library.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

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

void StagingFolder::MoveIntoWorkingFolder(const QStringList& kept)
{
    if (!IsValid())
        return;
    const QString working = GetTempFolderPath();
    QDirIterator files(m_Folder.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QFileInfo file(files.next());
        const QString source = file.absoluteFilePath();
        if (std::any_of(kept.begin(), kept.end(),
                [&source](const QString& keep) { return QFileInfo(keep).absoluteFilePath() == source; }))
            continue;
        const QString target = working + file.fileName();
        QFile::remove(target);
        if (QFile::rename(source, target))
            m_Moved[source] = target;
    }
    for (Image* image : g_Library.GetImages()) {
        const auto moved = m_Moved.find(QFileInfo(image->GetPath()).absoluteFilePath());
        if (moved != m_Moved.end())
            image->SetFilePath(moved->second);
    }
}

QString StagingFolder::Moved(const QString& path) const
{
    const auto moved = m_Moved.find(QFileInfo(path).absoluteFilePath());
    return moved == m_Moved.end() ? path : moved->second;
}

} // namespace Tandrel
