/*
 * Writes render shapes as OBJ files with one shared MTL file and the pictures its maps name.
 * ExportObjSequence drives it: it checks the recording, settles the material file's name, lets
 * CollectExportMaterials gather the materials, writes an OBJ file per frame or a single one, and
 * then writes the material file. A failed file goes on a list and the work continues; the list is
 * reported once at the end. The material name has to be known before the first OBJ file, as each
 * of them names it.
 */
#include "Files/Mesh/ObjExport.h"

#include "Common/AtomicSave.h"
#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Common/StringIO.h"
#include "Files/Mesh/MeshExportOptions.h"
#include "Files/Mesh/MeshExportSteps.h"
#include "Files/Mesh/MeshFileNames.h"
#include "Ingredient/Animation/DeformableBodyAnimation.h"
#include "Ingredient/Content/Image.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Content/Material.h"
#include "Ingredient/Content/Texture.h"
#include "Ingredient/Scene/Transformer3D.h"

#include <QFile>
#include <QFileInfo>
#include <QOpenGLContext>
#include <QStringList>

#include <algorithm>
#include <set>

namespace Tandrel {

namespace {

constexpr int kMaterialFileProgress = 90;
constexpr int kObjSequenceProgress = 90;
constexpr size_t kPictureCopyBlock = 1 << 16;

bool IsSameFile(const QString& a, const QString& b)
{
    // Both files must exist: the canonical path of a missing file is empty, and two empty paths
    // would compare equal. Canonical paths also see through links and relative parts.
    const QFileInfo first(a);
    const QFileInfo second(b);
    return first.exists() && second.exists() && first.canonicalFilePath() == second.canonicalFilePath();
}

bool CopyFileInto(const QString& source, FILE* target)
{
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    std::vector<char> block(kPictureCopyBlock);
    for (;;) {
        // A negative count is a read error and 0 the end of the file; a short write, as on a full
        // disk, fails the copy.
        const qint64 read = file.read(block.data(), static_cast<qint64>(block.size()));
        if (read < 0)
            return false;
        if (read == 0)
            return true;
        if (std::fwrite(block.data(), 1, static_cast<size_t>(read), target) != static_cast<size_t>(read))
            return false;
    }
}

// The picture at target, written beside it and renamed: read back from its
// graphics texture while a context is current (as it is drawn), else copied
// from its file. Nothing is written over the picture's own file.
bool SavePicture(Image* image, const QString& source, const QString& target)
{
    // An export into the folder the picture comes from has nothing to do, which counts as saved.
    if (IsSameFile(source, target))
        return true;
    QByteArray partial;
    FILE* file = OpenAtomicSave(target, partial, false);
    if (!file)
        return false;
    bool saved = false;
    // A bump map comes with a null image and so goes straight to the copy below.
    if (image && QOpenGLContext::currentContext())
        saved = image->SaveTexture(QFile::decodeName(partial));
    if (!saved) {
        // The copy has to begin at the start of the file, whatever the attempt above did.
        std::rewind(file);
        saved = CopyFileInto(source, file);
    }
    return FinishAtomicSave(file, partial, target, saved);
}

// The bare file name of a picture, made unique among the names given so
// far: "c0.png", then "c0_1.png", "c0_2.png", ...
QString UniquePictureName(const QString& source, std::set<QString>& used)
{
    const QFileInfo info(source);
    QString name = info.fileName();
    if (name.isEmpty())
        name = QStringLiteral("texture.png");
    // The complete base name keeps inner dots, so a second "a.b.png" becomes "a.b_1.png".
    const QString base = QFileInfo(name).completeBaseName();
    const QString suffix = QFileInfo(name).suffix();
    for (int n = 1; used.count(name) != 0; ++n)
        name
            = base + QLatin1Char('_') + QString::number(n) + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    used.insert(name);
    return name;
}

} // namespace

void CollectExportMaterials(const std::vector<MatShape*>& shapes, std::vector<Material*>& materials)
{
    materials.clear();
    std::vector<Material*> cloth;
    // Materials of other shapes go in once per mesh, repeats included; garment materials are
    // gathered apart, each pointer once, and join the list after them.
    for (MatShape* shape : shapes) {
        const bool isCloth = ClothOf(shape) != nullptr;
        for (MatMesh* mesh : shape->Meshes()) {
            Material* material = mesh->GetMaterial();
            TD_CHECK(material);
            if (!isCloth)
                materials.push_back(material);
            else if (std::find(cloth.begin(), cloth.end(), material) == cloth.end())
                cloth.push_back(material);
        }
    }
    // Every garment material first stands for itself. The loops below read that as not yet
    // grouped, so a representative left from an earlier export would mislead them.
    for (Material* material : cloth)
        material->SetExportRepresentative(material);
    for (size_t i = 0; i < cloth.size(); ++i) {
        // Already in the group of an earlier material. With A, B, C where A equals C, C takes A, B
        // stays alone, and the list gets A and B.
        if (cloth[i]->GetExportRepresentative() != cloth[i])
            continue;
        for (size_t j = i + 1; j < cloth.size(); ++j) {
            if (!cloth[i]->IsSameAs(*cloth[j]))
                continue;
            // A material grouped earlier would equal that group's first one, and through it this
            // one, which would then have been skipped above.
            TD_CHECK(cloth[j]->GetExportRepresentative() == cloth[j]);
            cloth[j]->SetExportRepresentative(cloth[i]);
        }
    }
    for (Material* material : cloth) {
        if (material->GetExportRepresentative() == material)
            materials.push_back(material);
    }
}

bool WriteObjFile(const QString& path, const QString& materialFileName, const std::vector<MatShape*>& shapes,
    const vec3* framePositions, const MeshExportOptions& options)
{
    const MeshAxes& axes = options.m_Axes;
    return SaveAtomically(path, true, [&](FILE* file) {
        std::fputs("# OBJ Exporter v1.1 by Halvard at Trevik - Fenwold Inc.\n", file);
        std::fprintf(file, "mtllib %s\n", EncodeStoredText(materialFileName).constData());
        // OBJ indices run through the whole file, separately for positions, normals and texture
        // coordinates. Each shape therefore gets three offsets, the counts written by the shapes
        // before it: after a shape with 4 positions the next one has offset 4 and its first
        // position is number 5.
        std::vector<int32_t> positionOffsets;
        std::vector<int32_t> normalOffsets;
        std::vector<int32_t> texCoordOffsets;
        int32_t total = 0;
        for (const MatShape* shape : shapes) {
            positionOffsets.push_back(total);
            total += shape->WriteObjVertices(file, framePositions, options.m_Scale, axes.from[0], axes.from[1],
                axes.from[2], axes.invert[0], axes.invert[1], axes.invert[2]);
        }
        total = 0;
        for (const MatShape* shape : shapes) {
            normalOffsets.push_back(total);
            total += shape->WriteObjNormals(
                file, axes.from[0], axes.from[1], axes.from[2], axes.invert[0], axes.invert[1], axes.invert[2]);
        }
        total = 0;
        for (const MatShape* shape : shapes) {
            texCoordOffsets.push_back(total);
            total += shape->WriteObjTexCoords(file, options.m_UnifiedTexCoords);
        }
        const bool flipped = axes.IsMirrored();
        for (size_t i = 0; i < shapes.size(); ++i) {
            shapes[i]->WriteObjFaces(file, positionOffsets[i], normalOffsets[i], texCoordOffsets[i], options.m_Weld,
                flipped, options.m_RemoveCollapsed);
        }
        // The stream's error flag stays set once a write fails, so one look at the end covers
        // them.
        return std::ferror(file) == 0;
    });
}

bool WriteMtlFile(const QString& path, const std::vector<Material*>& materials, bool specularMapsFromTextures,
    bool opacityMapsFromAlpha, bool bumpMaps)
{
    QString folder;
    GetDirectoryPath(path, folder);
    MtlMapNames names;
    std::set<QString> used;
    bool picturesSaved = true;
    const auto addPicture = [&](Image* image, const QString& source) {
        // A picture shared by several textures is saved once, under the name given at its first
        // use.
        if (names.count(source) != 0)
            return;
        const QString name = UniquePictureName(source, used);
        names[source] = name;
        // SavePicture stands left of the && so that it still runs after an earlier failure.
        picturesSaved = SavePicture(image, source, folder + name) && picturesSaved;
    };
    for (const Material* material : materials) {
        for (const Texture* texture : material->GetTextures()) {
            Image* image = texture->GetImage();
            if (!image)
                continue;
            addPicture(image, texture->GetImagePath());
            const bool hasBump = texture->GetKind() == TextureKindPattern || texture->GetKind() == TextureKindDiffuse;
            const QString bump = bumpMaps && hasBump ? texture->GetBumpMapPath() : QString();
            if (!bump.isEmpty())
                addPicture(nullptr, bump);
        }
    }
    // Comes after the pictures, since WriteMtl is handed the map of their names, complete by now.
    const bool written = SaveAtomically(path, true, [&](FILE* file) {
        std::fputs("# MTL Exporter v1.0 by Halvard at Trevik - Fenwold Inc.\n", file);
        for (const Material* material : materials)
            material->WriteMtl(file, specularMapsFromTextures, opacityMapsFromAlpha, bumpMaps, &names);
        return std::ferror(file) == 0;
    });
    return written && picturesSaved;
}

bool ExportObjSequence(const QString& path, const std::vector<MatShape*>& shapes, const DeformableBodyAnimation* frames,
    const MeshExportOptions& options, Transformer3D* sceneRoot)
{
    const ExportProgress progress;
    SetProgress(MeshFilesText("Exporting OBJ"), 0);
    const bool sequence = frames && !frames->GetFrameTimes().empty();
    if (sequence && !FramesFitShapes(shapes, *frames))
        return false;
    const QString firstFile = sequence ? SequenceFileName(path, 0) : path;
    // With frames, "shirt.obj" gives "shirt_0000001.obj" and from it "shirt_0000001.mtl", the name
    // written into each frame's file.
    const QString materialPath = CompanionPath(firstFile, QStringLiteral("mtl"));
    QString materialName;
    GetFileName(materialPath, materialName);
    std::vector<Material*> materials;
    CollectExportMaterials(shapes, materials);
    const uint64_t count = sequence ? frames->GetFrameTimes().size() : 1;
    if (sceneRoot)
        sceneRoot->UpdateWorldMatrix();

    QStringList unsaved;
    // One buffer serves the frames in turn; without a recording it stays empty and a null pointer
    // is passed instead.
    std::vector<vec3> positions(sequence ? frames->GetVertexCount() : 0);
    for (uint64_t i = 0; i < count; ++i) {
        const QString file = sequence ? SequenceFileName(path, i) : path;
        SetProgressValue(ExportProgressAt(0, kObjSequenceProgress, i, count));
        if (sequence && !frames->ReadFrame(static_cast<uint32_t>(i), positions.data())) {
            unsaved << file;
            continue;
        }
        if (!WriteObjFile(file, materialName, shapes, sequence ? positions.data() : nullptr, options))
            unsaved << file;
    }
    SetProgress(MeshFilesText("Exporting MTL"), kMaterialFileProgress);
    if (!WriteMtlFile(materialPath, materials, options.m_SpecularMapsFromTextures, options.m_OpacityMapsFromAlpha,
            options.m_BumpMaps))
        unsaved << materialPath;
    ReportUnsaved(unsaved);
    return unsaved.isEmpty();
}

} // namespace Tandrel
