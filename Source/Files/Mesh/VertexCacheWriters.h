// The vertex-cache exports of a recording: a Maya cache (path: the chunk
// file; the description beside it with "xml"), a ".pc2" or an ".mdd" of
// frames start to end (both included), each with the OBJ and MTL of the
// shapes beside it. Nothing is written when there is no shape, no frame
// time or no frame store. Every file is written beside its target and
// renamed over it; a file that cannot be written is reported, and the
// result says whether all were.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace Tandrel {

class DeformableBodyAnimation;
class MatShape;
struct MeshExportOptions;

bool ExportMayaCache(const QString& path, const std::vector<MatShape*>& shapes, const DeformableBodyAnimation* frames,
    uint64_t start, uint64_t end, const MeshExportOptions& options);
bool ExportPointCache2(const QString& path, const std::vector<MatShape*>& shapes, const DeformableBodyAnimation* frames,
    uint64_t start, uint64_t end, const MeshExportOptions& options);
bool ExportMdd(const QString& path, const std::vector<MatShape*>& shapes, const DeformableBodyAnimation* frames,
    uint64_t start, uint64_t end, const MeshExportOptions& options);

} // namespace Tandrel
