// Loading a read PacX document into the scene: the avatar it names with its
// measurements, then its patterns into the pattern editor. Called after
// PacxFile::Read by the main window's open, merge and command-line paths.
#pragma once

#include <QString>

#include <functional>

namespace Tandrel {

class PacxFile;
struct PacxAvatar;
class PatternEditor;

// Loads an avatar file (".avt", ".dae", ".obj" or ".stl") in place of the
// current avatar; false when it did not load (the loader reports its own
// errors). The avatar loading installs it; without one no avatar file is
// loaded and the document's measurements apply to the current avatar.
using PacxAvatarLoader = std::function<bool(const QString& path)>;
void SetPacxAvatarLoader(PacxAvatarLoader loader);

// A path the document may name as its avatar file: an existing, readable
// regular file whose suffix is "avt", "dae", "obj" or "stl".
bool IsLoadableAvatarPath(const QString& path);

// The avatar file a document's written path stands for: only its bare file
// name counts, looked for in the program's avatar folder, then in the
// document's folder. Empty when neither holds a loadable avatar file of
// that name.
QString ResolveDocumentAvatarPath(const QString& written, const QString& documentPath);

// The document's avatar (when it names one other than the avatar file
// loaded last) and its measurements.
void LoadPacxDocumentAvatar(const PacxAvatar& avatar, const QString& documentPath);

// Loads the document's avatar (when it names one other than the avatar
// file loaded last) and measurements, then builds its patterns through the
// editor's LoadCloth, replacing the editor's (or added to them with
// keepExisting) as one undo step, and records path as the current garment
// file. A document without patterns (a failed read) changes
// nothing and gives false, as does a missing editor.
bool LoadPacxGarment(PacxFile& document, float version, PatternEditor* editor, const QString& path, bool keepExisting);

} // namespace Tandrel
