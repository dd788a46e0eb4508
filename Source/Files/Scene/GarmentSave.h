// The garment and project saves on the scene root's parts; the
// MainFrameBase members WriteClothFile, SavePacFile, SaveZpacFile and
// SaveProject and the window's project save call them. Each file is written
// beside its target and renamed over it only when it is whole; a failure is
// reported and the old file stays.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <map>

namespace Tandrel {

class Library;
class PatternEditor;

struct GarmentSaveParts {
    Library& library;
    // The pattern editor saved from; null when there is none.
    PatternEditor* editor = nullptr;
    // Builds the cloth of the editor's meshed patterns in the 3D view; empty
    // without a view.
    std::function<void(PatternEditor&)> rebuildCloth;
};

// The garment file: header, the editor's patterns and seam-line pairs, the
// cloth state and the avatar's measurements. Patterns without a cloth get
// one built first, as a garment file cannot tell a missing cloth state
// apart; false (nothing written) when none can be built, when the editor's
// part fails or the file cannot be written. The progress bar stays shown
// for the caller to finish.
bool WriteGarmentFile(const GarmentSaveParts& parts, const QString& path);
// Synchronises, copies the texture images into the folder named after the
// file when asked, writes the garment file. False, reported, when it was
// not written.
bool SaveGarmentFile(const GarmentSaveParts& parts, const QString& path, bool copyImages);
// The zipped package: the garment file and the pose file made in the
// temporary folder, packed with the texture images, then removed.
bool SaveGarmentPackage(const GarmentSaveParts& parts, const QString& path);

// What a project save writes and packs.
struct ProjectSaveChoices {
    // The avatar set written beside the project and named in it.
    bool avatarSet = true;
    // The garment package written beside the project and named in it.
    bool garment = true;
    // The scene-prop files; those that exist are packed when embedded. The
    // project names them ", "-joined, by file name when packed; a single
    // "NULL" or none names none.
    QStringList sceneProps;
    // The embed flags of "Avatar", "Cloth", "SceneProp" and "Animation"; a
    // key that is missing is embedded.
    std::map<QString, bool> embedded;
    // The animation file is written even when the motion has no instance,
    // and over the whole range of the instances.
    bool emptyAnimation = false;
    bool animationWholeRange = true;
};

// The project: the scene description, the avatar set, the garment package,
// the scene-prop files and the animation file packed into path; the
// companion files are written beside it and removed again, and the garment
// and motion records then name no file. False, reported, when the project
// was not saved; the files written beside it stay.
bool SaveProject(const GarmentSaveParts& parts, const QString& path, const ProjectSaveChoices& choices);

} // namespace Tandrel
