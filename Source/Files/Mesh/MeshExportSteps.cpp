/*
 * Serves an export from start to end: it shows and hides the progress bar with an object's
 * lifetime, works out percentages, checks recorded frames against the garments it finds through
 * ClothOf, and reports unsaved files in one message.
 */
#include "Files/Mesh/MeshExportSteps.h"

#include "Cloth/ClothController.h"
#include "Common/ErrorReport.h"
#include "Ingredient/Animation/DeformableBodyAnimation.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Content/Shape.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

namespace Tandrel {

QString MeshFilesText(const char* text)
{
    return QCoreApplication::translate("MeshFiles", text);
}

ExportProgress::ExportProgress()
{
    ShowProgressBar(true);
}

ExportProgress::~ExportProgress()
{
    ShowProgressBar(false);
}

ClothController* ClothOf(const MatShape* shape)
{
    Shape* geometry = shape ? shape->GetShape() : nullptr;
    // The cast yields null for an owner of another type, and for a null owner too.
    return geometry ? dynamic_cast<ClothController*>(geometry->GetOwnerController()) : nullptr;
}

int ExportProgressAt(int first, int span, uint64_t k, uint64_t count)
{
    // Multiplied before the division, in 64 bits, so small steps are not lost: span 90 at k 1 of 4
    // gives 22.
    return first + static_cast<int>(static_cast<uint64_t>(span) * k / std::max<uint64_t>(count, 1));
}

bool FramesFitShapes(const std::vector<MatShape*>& shapes, const DeformableBodyAnimation& frames)
{
    for (const MatShape* shape : shapes) {
        const ClothController* cloth = ClothOf(shape);
        if (cloth && cloth->GetVertexCount() != frames.GetVertexCount()) {
            // The first garment that differs ends the check, so at most one message appears.
            ShowMessage(MeshFilesText("The recorded animation does not fit the garment: its frames hold %1 vertices, "
                                      "the garment %2.")
                            .arg(frames.GetVertexCount())
                            .arg(cloth->GetVertexCount()));
            return false;
        }
    }
    return true;
}

void ReportUnsaved(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    const QString first = QDir::toNativeSeparators(paths.front());
    if (paths.size() == 1)
        ShowMessage(MeshFilesText("The file could not be saved: %1").arg(first));
    else
        ShowMessage(MeshFilesText("%1 files could not be saved, among them %2").arg(paths.size()).arg(first));
}

} // namespace Tandrel
