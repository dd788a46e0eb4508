// The OBJ and MTL export of render shapes: one OBJ file, or one per frame of
// the garment's recording, with one material file and the pictures its
// maps name. Every file is written beside its target and renamed over it; a
// file that cannot be written is reported, the others are still written,
// and the result says whether all were.
#pragma once

#include "Common/Vector.h"

#include <QString>

#include <vector>

namespace Tandrel {

class DeformableBodyAnimation;
class MatShape;
class Material;
class Transformer3D;
struct MeshExportOptions;

// One OBJ file at path, or with frames that hold frame times one per frame
// ("shirt.obj" gives "shirt_0000001.obj", ...), all naming one MTL file
// named after the first. The world matrices under sceneRoot (when given)
// are brought up to date first.
bool ExportObjSequence(const QString& path, const std::vector<MatShape*>& shapes, const DeformableBodyAnimation* frames,
    const MeshExportOptions& options, Transformer3D* sceneRoot);
// framePositions, when given, replace the garment's positions (one per
// garment vertex). False, reporting nothing, when the file was not written.
bool WriteObjFile(const QString& path, const QString& materialFileName, const std::vector<MatShape*>& shapes,
    const vec3* framePositions, const MeshExportOptions& options);
// The material file and, beside it, every picture its maps name, each under
// its bare file name (made unique). False, reporting nothing, when a file
// was not written.
bool WriteMtlFile(const QString& path, const std::vector<Material*>& materials, bool specularMapsFromTextures,
    bool opacityMapsFromAlpha, bool bumpMaps);
// The materials of the shapes' meshes in order; the garment's equal
// materials (Material::IsSameAs) once, each garment material's export
// representative set to the first of its group.
void CollectExportMaterials(const std::vector<MatShape*>& shapes, std::vector<Material*>& materials);

} // namespace Tandrel
