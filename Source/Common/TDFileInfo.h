// The identity of a file at one moment (path, name, time, size), kept by the
// scene to tell whether a file it refers to has changed on disk and to keep
// the names of the files a scene was loaded from. A plain value.
#pragma once

#include <QDateTime>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace Tandrel {

class TDFileInfo {
public:
    TDFileInfo() = default;
    TDFileInfo(const TDFileInfo&) = default;
    TDFileInfo& operator=(const TDFileInfo&) = default;
    virtual ~TDFileInfo();

    // Takes the path as given and the rest from the file as it is now.
    void SetFile(const QString& path);
    // Index of the first entry with the same file name; the list's size when
    // there is none.
    int IndexInFileList(const QStringList& paths) const;

    const QString& FilePath() const { return m_FilePath; }
    const QString& FileName() const { return m_FileName; }
    const QDateTime& LastModified() const { return m_LastModified; }
    qint64 Size() const { return m_Size; }
    const QString& Suffix() const { return m_Suffix; }
    const QString& Folder() const { return m_Folder; }

private:
    QString m_FilePath;
    QString m_FileName; // with suffix, without folders
    QDateTime m_LastModified;
    qint64 m_Size = 0; // bytes
    QString m_Suffix; // after the last dot
    QString m_Folder; // QFileInfo::path
};

// True when the file exists with the record's name, size and modification
// time, so it need not be loaded again.
bool IsSameFileState(const TDFileInfo& record, const QFileInfo& file);

} // namespace Tandrel
