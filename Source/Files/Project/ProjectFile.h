// The project archive (".ZPrj"): the names of the files a project save
// packs into it, and the writer of the scene description and the
// archive. The loader is SceneGraph::LoadProject.
#pragma once

#include <QString>
#include <QStringList>

#include <map>

namespace Tandrel {

// The files of a project save, in the folder (ending with a separator)
// where the save makes them, named as the archive stores them: the
// project's file name without a final ".zprj" (in any case) followed by
// ".osw", "__.avt", "__.zpac" and "__.anm".
struct ProjectCompanions {
    QString description;
    QString avatarSet;
    QString package;
    QString animation;
};
ProjectCompanions ProjectCompanionPaths(const QString& projectPath, const QString& folder);

// Whether two paths name one file: the same absolute path, or, for files
// that exist, the same file under two names. (Unlike comparing QFileInfo,
// two missing files of different names differ.)
bool NamesSameFile(const QString& first, const QString& second);

// "Failed to save ZPrj file - " and the project: how the message of a
// project save that failed begins.
QString ProjectSaveFailureText(const QString& projectPath);

// Writes the scene description at items["LinkFile"] and packs the list
// (the description first) into the project, each file under its name in
// names (ArchiveMemberNames, in list order) or without names under its own.
// items holds "Avatar", "Cloth", "SceneProp" (the props by member name
// when embedded), "Animation" and "PointCache" ("NULL" for what the scene
// lacks), flags their embed flags. The import settings come from the scene
// root. The description is removed again. False, reported, when the
// description or the archive could not be written, or a listed file that
// the description names is missing (the message names it); the old
// project stays. Another listed file that cannot be read is left out and
// named in leftOut.
bool SaveProjectFile(const QString& projectPath, const std::map<QString, QString>& items,
    const std::map<QString, int>& flags, const QStringList& pack, QStringList* leftOut = nullptr,
    const QStringList& names = {});

} // namespace Tandrel
