// What the OBJ export and the vertex-cache exports share: the progress bar
// shown for the whole of an export, the check that a recording fits the
// garment it replaces, and the report of the files that were not saved.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace Tandrel {

class ClothController;
class DeformableBodyAnimation;
class MatShape;

// The mesh files' text in the translation context "MeshFiles".
QString MeshFilesText(const char* text);

// The progress bar is shown while it lives and hidden on every way out.
class ExportProgress {
public:
    ExportProgress();
    ~ExportProgress();
    ExportProgress(const ExportProgress&) = delete;
    ExportProgress& operator=(const ExportProgress&) = delete;
};

// The cloth controller that drives the shape's geometry; null for a shape
// that is not a garment.
ClothController* ClothOf(const MatShape* shape);

// first + span x k / count in whole percent (a count of 0 counts as 1).
int ExportProgressAt(int first, int span, uint64_t k, uint64_t count);

// The garment shapes of the list take the frames' positions: each must have
// the frames' vertex count. Reports a shape that does not.
bool FramesFitShapes(const std::vector<MatShape*>& shapes, const DeformableBodyAnimation& frames);

// One message naming the first of the paths and how many there are; none
// for an empty list.
void ReportUnsaved(const QStringList& paths);

} // namespace Tandrel
