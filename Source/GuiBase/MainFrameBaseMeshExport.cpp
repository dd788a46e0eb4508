// The OBJ and MTL exports and the Maya, ".pc2" and ".mdd" vertex-cache
// exports of the recorded garment (Files/Mesh/ObjExport and
// Files/Mesh/VertexCacheWriters), the OBJ export over the 3D view's scene.
#include "GuiBase/MainFrameBase.h"

#include "Files/Mesh/ObjExport.h"
#include "Files/Mesh/VertexCacheWriters.h"
#include "GuiBase/View3DBase.h"

namespace Tandrel {

// Only forwards to the namespace function; materials is the output, filled through the reference.
void MainFrameBase::CollectExportMaterials(const std::vector<MatShape*>& shapes, std::vector<Material*>& materials)
{
    // The Tandrel:: prefix is required here and in the other forwards of this file: an unqualified
    // name would find the member itself, which takes the same arguments, and recurse without end.
    Tandrel::CollectExportMaterials(shapes, materials);
}

bool MainFrameBase::WriteObjFile(const QString& path, const QString& materialFileName,
    const std::vector<MatShape*>& shapes, const vec3* framePositions, const MeshExportOptions& options)
{
    return Tandrel::WriteObjFile(path, materialFileName, shapes, framePositions, options);
}

bool MainFrameBase::WriteMtlFile(const QString& path, const std::vector<Material*>& materials,
    bool specularMapsFromTextures, bool opacityMapsFromAlpha, bool bumpMaps)
{
    // Three bools in a row: a swapped pair would still compile, so the order has to match the
    // declaration in ObjExport.h.
    return Tandrel::WriteMtlFile(path, materials, specularMapsFromTextures, opacityMapsFromAlpha, bumpMaps);
}

bool MainFrameBase::ExportObjSequence(const QString& path, const std::vector<MatShape*>& shapes,
    const DeformableBodyAnimation* frames, const MeshExportOptions& options)
{
    // Without a 3D view the export still runs, with a null scene root in place of the view's.
    View3DBase* view = GetView3D();
    return Tandrel::ExportObjSequence(path, shapes, frames, options, view ? view->GetRoot() : nullptr);
}

bool MainFrameBase::ExportMayaCache(const QString& path, const std::vector<MatShape*>& shapes,
    const DeformableBodyAnimation* frames, uint64_t start, uint64_t end, const MeshExportOptions& options)
{
    // The range goes on exactly as given, and start and end share one type, so exchanging them
    // would compile silently.
    return Tandrel::ExportMayaCache(path, shapes, frames, start, end, options);
}

bool MainFrameBase::ExportPointCache2(const QString& path, const std::vector<MatShape*>& shapes,
    const DeformableBodyAnimation* frames, uint64_t start, uint64_t end, const MeshExportOptions& options)
{
    // The Maya, pc2 and mdd writers are called with the same argument list, so only the function
    // name decides which format is written.
    return Tandrel::ExportPointCache2(path, shapes, frames, start, end, options);
}

bool MainFrameBase::ExportMdd(const QString& path, const std::vector<MatShape*>& shapes,
    const DeformableBodyAnimation* frames, uint64_t start, uint64_t end, const MeshExportOptions& options)
{
    return Tandrel::ExportMdd(path, shapes, frames, start, end, options);
}

} // namespace Tandrel
