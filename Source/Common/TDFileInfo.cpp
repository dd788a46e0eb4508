/*
 * Takes a snapshot of a file's path, name, time and size, and later matches it against path lists
 * or the file on disk.
 */
#include "Common/TDFileInfo.h"

namespace Tandrel {

TDFileInfo::~TDFileInfo() = default;

void TDFileInfo::SetFile(const QString& path)
{
    const QFileInfo info(path);
    m_FilePath = path;
    m_FileName = info.fileName();
    m_Folder = info.path();
    m_Suffix = info.suffix();
    m_LastModified = info.lastModified();
    m_Size = info.size();
}

int TDFileInfo::IndexInFileList(const QStringList& paths) const
{
    for (int i = 0; i < paths.size(); ++i) {
        // Folders are ignored, so a/x.txt matches a record of b/x.txt.
        if (QFileInfo(paths[i]).fileName() == m_FileName)
            return i;
    }
    return static_cast<int>(paths.size());
}

bool IsSameFileState(const TDFileInfo& record, const QFileInfo& file)
{
    // The folder is not compared, so an equal copy elsewhere also passes.
    return file.exists() && file.fileName() == record.FileName() && file.size() == record.Size()
        && file.lastModified() == record.LastModified();
}

} // namespace Tandrel
