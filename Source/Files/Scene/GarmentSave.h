// The garment saves on the scene root's parts; the MainFrameBase members
// WriteClothFile, SavePacFile and SaveZpacFile and the project save
// (ProjectSave.h) call them. Each file is written beside its target and
// renamed over it only when it is whole; a failure is reported and the old
// file stays.
#pragma once

#include <QString>

#include <functional>

namespace Tandrel {

class Library;
class PatternEditor;
struct MemberSaveReport;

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
// temporary folder, packed with the texture images, then removed. False,
// reported with the file that could not be written or read, when it was
// not saved; a picture that cannot be read is left out and named. With
// member (the package of a larger save) the messages go to its report and
// the editor's position is not marked saved: the larger save does that
// once it has succeeded.
bool SaveGarmentPackage(const GarmentSaveParts& parts, const QString& path, MemberSaveReport* member = nullptr);

} // namespace Tandrel
