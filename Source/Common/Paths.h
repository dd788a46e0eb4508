// File-name and folder helpers shared by the loaders and savers: the
// application and temporary folders, suffix replacement, the temporary file
// names of the compressed writers, and the search for a file that a scene
// names by a path from another machine. Paths use forward slashes; a folder
// result always ends with "/". Stored paths may hold either separator.
#pragma once

#include <QString>
#include <QStringList>

namespace Tandrel {

class TDFileInfo;

void GetFileName(const QString& path, QString& fileName);
// The folder of path with a trailing "/"; "./" for a bare file name.
void GetDirectoryPath(const QString& path, QString& folder);
QString GetApplicationDirPath();
// This running copy's private temporary folder, with a trailing "/": the
// system's temporary folder ("/tmp" when TMPDIR names no folder; fixed at
// its first use until RemoveTempFolder) + "trevik3d-" + the process id,
// owned by the user and closed to everyone else (mode 0700), made afresh
// when it is missing or open to others and emptied at its first use in the
// process (of what an ended copy with the same id left). The path is
// returned even when it could not be made.
QString GetTempFolderPath();
// At a start, before the application object: a TMPDIR that names no
// folder is set to "/tmp", where GetTempFolderPath then makes this copy's
// folder, so that what Qt makes in the temporary folder (its runtime folder
// when XDG_RUNTIME_DIR is unset) lies there too, not at the filesystem's
// root.
void SetTempFolderVariable();
// Removes this copy's temporary folder with everything in it (at its
// close); the next use takes the system's temporary folder as it then is.
void RemoveTempFolder();
// Removes the temporary folders of this user's copies that no longer run
// (no process has their id), with everything in them (at a start). Only
// the system's temporary folder is looked in.
void RemoveEndedCopiesTempFolders();
// "The temporary folder … cannot be made.", naming this copy's temporary
// folder: what an open or save says that has nowhere to make its files.
QString TempFolderUnmadeText();
// Makes the folder owned by the user and closed to everyone else (mode
// 0700) when it is missing, and makes it afresh when it is ours but open to
// others. False when the path is not such a folder afterwards (held by
// another user, a link, a file).
bool EnsurePrivateFolder(const QString& path);
// The path with the final suffix of its file name (after the last '.')
// replaced by newSuffix; a name without a suffix is kept.
// A file name without any folder: not empty, neither "." nor "..", without
// either separator or a NUL; what descriptors and archive entries may name.
bool IsBareFileName(const QString& name);
QString ReplaceSuffix(const QString& path, const QString& newSuffix);
// Temporary folder + file name + ".tmp": where the compressed writers write
// before compressing into place.
void MakeTempFileName(const QString& path, QString& tempPath);
// Temporary folder + file name.
void MakeTempCopyPath(const QString& path, QString& tempPath);
// Removes the files of the folder, then the folder; false when the folder
// stays (it still holds sub-folders).
bool RemoveFolder(const QString& folder);

// True when path exists, or when the application folder holds it once
// leading folders are dropped from it; path then holds the file found. After
// a failed search path holds the last candidate tried.
bool FindFileInAppDir(QString& path);
// Looks for a missing file beside the search folders (each ending with "/")
// and in the temporary folder; path becomes the first existing candidate
// and is left unchanged when there is none.
void FindMissingFile(QString& path, const QStringList& searchFolders);
void ResolveFilePath(QString& path);
void ResolveFilePathIn(QString& path, const QString& folder);
// The file a record of a file names, found by its bare name only, so that a
// stored "../" or absolute path reaches no other file: in each folder in
// turn, beside it and then in its subfolder named like the stored path's own
// folder (where a garment saved with its pictures copies them). Either
// separator may appear in stored. The first candidate that exists; else the
// name beside the first folder; empty when the name is empty, "." or "..".
QString FindNamedFile(const QString& stored, const QStringList& folders);
// The folders FindNamedFile looks in for a picture that a file in folder
// names: that folder, then the program's textures ("Model/Texture/").
QStringList NamedPictureFolders(const QString& folder);
// A picture or library that a file names, which is only ever read: the
// stored path when it leads to a regular file (a relative one taken against
// base, the naming file's folder), else the regular file FindNamedFile
// finds by the bare name in folders, for a file moved together with what it
// names. Either separator may appear in stored. Empty when neither is a
// regular file: a folder, device or pipe is never the answer.
QString FindStoredFile(const QString& stored, const QString& base, const QStringList& folders);
// The one message after a load that names the files a file names and that
// were found nowhere, each as the file stores it.
QString NamedFilesNotFoundMessage(const QString& file, const QStringList& stored);

// Whether the file lies in the temporary folder or a folder under it, where
// the opens keep what they unpacked.
bool IsInTempFolder(const QString& path);
// True for a garment file (".zpac", ".pac", ".pacx" in any case) that lies
// neither in the temporary folder (or under it) nor nowhere ("./"), so that
// saving may write over it in place.
bool IsGarmentFileOutsideTemp(TDFileInfo info);

} // namespace Tandrel
