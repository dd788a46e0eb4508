// The OBJ and MTL exports and the Maya, ".pc2" and ".mdd" vertex-cache
// exports of the recorded garment.
#include "GuiBase/MainFrameBase.h"

#include "Cloth/ClothController.h"
#include "Common/AtomicSave.h"
#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Common/StringIO.h"
#include "Files/Mesh/CacheBytes.h"
#include "Files/Mesh/MeshExportOptions.h"
#include "Files/Mesh/MeshFileNames.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Animation/DeformableBodyAnimation.h"
#include "Ingredient/Content/Image.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Content/Material.h"
#include "Ingredient/Content/Shape.h"
#include "Ingredient/Content/Texture.h"
#include "Ingredient/Scene/Transformer3D.h"
#include "PatternEditor/Patterns/Pattern.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QOpenGLContext>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace Tandrel {

namespace {

constexpr int kMaterialFileProgress = 90;
constexpr int kObjSequenceProgress = 90;
constexpr int kCacheHeaderProgress = 10;
constexpr int kMayaFramesProgress = 20;
constexpr int kPointCacheFramesProgress = 10;
constexpr int kMddFramesProgress = 20;
constexpr size_t kPictureCopyBlock = 1 << 16;
constexpr int kMayaHeaderBytes = 48;
constexpr int kPointCacheHeaderBytes = 32;
constexpr uint32_t kPointCacheVersion = 1;

QString Translated(const char* text)
{
    return QCoreApplication::translate("MeshFiles", text);
}

// The progress bar is hidden on every way out of an export.
class ProgressShown {
public:
    ProgressShown() { ShowProgressBar(true); }
    ~ProgressShown() { ShowProgressBar(false); }
    ProgressShown(const ProgressShown&) = delete;
    ProgressShown& operator=(const ProgressShown&) = delete;
};

ClothController* ClothOf(const MatShape* shape)
{
    Shape* geometry = shape ? shape->GetShape() : nullptr;
    return geometry ? dynamic_cast<ClothController*>(geometry->GetOwnerController()) : nullptr;
}

void ReportUnsaved(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    const QString first = QDir::toNativeSeparators(paths.front());
    if (paths.size() == 1)
        ShowMessage(Translated("The file could not be saved: %1").arg(first));
    else
        ShowMessage(Translated("%1 files could not be saved, among them %2").arg(paths.size()).arg(first));
}

// The garment shapes of the list take the frames' positions: each must have
// the frames' vertex count. Reports a shape that does not.
bool FramesFitShapes(const std::vector<MatShape*>& shapes, const DeformableBodyAnimation& frames)
{
    for (const MatShape* shape : shapes) {
        const ClothController* cloth = ClothOf(shape);
        if (cloth && cloth->GetVertexCount() != frames.GetVertexCount()) {
            ShowMessage(Translated("The recorded animation does not fit the garment: its frames hold %1 vertices, "
                                   "the garment %2.")
                            .arg(frames.GetVertexCount())
                            .arg(cloth->GetVertexCount()));
            return false;
        }
    }
    return true;
}

bool IsSameFile(const QString& a, const QString& b)
{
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
    if (IsSameFile(source, target))
        return true;
    QByteArray partial;
    FILE* file = OpenAtomicSave(target, partial, false);
    if (!file)
        return false;
    bool saved = false;
    if (image && QOpenGLContext::currentContext())
        saved = image->SaveTexture(QFile::decodeName(partial));
    if (!saved) {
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
    const QString base = QFileInfo(name).completeBaseName();
    const QString suffix = QFileInfo(name).suffix();
    for (int n = 1; used.count(name) != 0; ++n)
        name
            = base + QLatin1Char('_') + QString::number(n) + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    used.insert(name);
    return name;
}

// Single precision throughout, as the caches count time.
int32_t MayaTicks(float seconds, float timeScale)
{
    const float frame = std::floor(seconds * kCacheFramesPerSecond * timeScale + 0.5f);
    const float ticks = frame * static_cast<float>(kMayaTicksPerFrame);
    if (!(ticks > -2147483648.0f))
        return std::numeric_limits<int32_t>::min();
    if (!(ticks < 2147483648.0f))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(ticks);
}

int Progress(int first, int span, uint64_t k, uint64_t count)
{
    return first + static_cast<int>(static_cast<uint64_t>(span) * k / std::max<uint64_t>(count, 1));
}

void PutTag(unsigned char*& at, const char* tag)
{
    std::memcpy(at, tag, 4);
    at += 4;
}

void PutBig(unsigned char*& at, uint32_t value)
{
    PutBigUInt32(at, value);
    at += 4;
}

// The frame's positions converted and scaled, in the given order (or in
// index order), three floats each in the byte order asked; with negateZ
// the converted z is stored negated.
void ConvertFrame(const std::vector<vec3>& frame, const std::vector<uint32_t>* order, const MeshExportOptions& options,
    bool bigEndian, bool negateZ, std::vector<unsigned char>& bytes)
{
    const size_t count = order ? order->size() : frame.size();
    bytes.resize(12 * count);
    unsigned char* at = bytes.data();
    for (size_t i = 0; i < count; ++i) {
        const vec3 p = options.m_Axes.Apply(frame[order ? (*order)[i] : i]);
        float c[3] = {p.x * options.m_Scale, p.y * options.m_Scale, p.z * options.m_Scale};
        if (negateZ)
            c[2] = 0.0f - c[2];
        for (const float value : c) {
            if (bigEndian)
                PutBigUInt32(at, FloatBits(value));
            else
                PutLittleUInt32(at, FloatBits(value));
            at += 4;
        }
    }
}

// The vertices in the order the garment's triangles first use them, seam
// vertices by their representative with the weld; false when a triangle
// names a vertex past the frames.
bool BuildFaceOrder(
    const ClothController& cloth, const MeshExportOptions& options, uint32_t vertexCount, std::vector<uint32_t>& order)
{
    std::vector<int32_t> representatives;
    if (options.m_Weld)
        cloth.BuildSeamVertexMap(representatives);
    const bool mirrored = options.m_Axes.IsMirrored();
    std::vector<bool> listed(vertexCount, false);
    const PatternList& patterns = cloth.GetPatternList();
    for (size_t p = 0; p < patterns.Size(); ++p) {
        const Pattern& pattern = *patterns[p];
        const uint32_t* triangles = pattern.GetTriangleIndices();
        for (uint32_t t = 0; triangles && t < pattern.GetTriangleCount(); ++t) {
            for (uint32_t k = 0; k < 3; ++k) {
                const uint32_t local = triangles[3 * t + (mirrored ? 2 - k : k)];
                uint32_t vertex = cloth.SolverVertexOf(pattern, p, local);
                if (options.m_Weld && vertex < representatives.size())
                    vertex = static_cast<uint32_t>(representatives[vertex]);
                if (vertex >= vertexCount)
                    return false;
                if (!listed[vertex]) {
                    listed[vertex] = true;
                    order.push_back(vertex);
                }
            }
        }
    }
    return true;
}

// What every cache export shares: the frames checked against the range and
// the shapes, and the OBJ and MTL of the shapes beside the cache.
class CacheExport {
public:
    CacheExport(MainFrameBase& frame, const QString& path, const std::vector<MatShape*>& shapes,
        const DeformableBodyAnimation& frames, uint64_t start, uint64_t end, const MeshExportOptions& options)
        : m_Frame(frame)
        , m_Path(path)
        , m_Shapes(shapes)
        , m_Frames(frames)
        , m_Start(start)
        , m_End(end)
        , m_Options(options)
        , m_Positions(frames.GetVertexCount())
    {
    }

    // Nothing to export: no shape, no frame time or no frame store. The
    // callers report these before they call.
    static bool HasFrames(const std::vector<MatShape*>& shapes, const DeformableBodyAnimation* frames)
    {
        return !shapes.empty() && frames && !frames->GetFrameTimes().empty() && frames->GetCacheFile();
    }

    // The range lies inside the stored frames and the frames fit the
    // shapes; reported when not.
    bool Check() const
    {
        const uint64_t stored = std::min<uint64_t>(m_Frames.GetStoredFrameCount(), m_Frames.GetFrameTimes().size());
        if (m_Start > m_End || m_End >= stored) {
            ShowMessage(Translated("Invalid Play Region! Please reset the start and end time."));
            return false;
        }
        return FramesFitShapes(m_Shapes, m_Frames);
    }

    void WriteCompanions()
    {
        const QString objPath = CompanionPath(m_Path, QStringLiteral("obj"));
        const QString mtlPath = CompanionPath(m_Path, QStringLiteral("mtl"));
        std::vector<Material*> materials;
        m_Frame.CollectExportMaterials(m_Shapes, materials);
        QString mtlName;
        GetFileName(mtlPath, mtlName);
        if (!m_Frame.WriteObjFile(objPath, mtlName, m_Shapes, nullptr, m_Options))
            m_Unsaved << objPath;
        if (!m_Frame.WriteMtlFile(mtlPath, materials, false, false, false))
            m_Unsaved << mtlPath;
    }

    uint64_t FrameCount() const { return m_End - m_Start + 1; }
    float TimeOf(uint64_t frame) const { return m_Frames.GetFrameTimes()[frame]; }

    // Frame k of the range into the position buffer.
    const std::vector<vec3>* ReadFrame(uint64_t k)
    {
        if (!m_Frames.ReadFrame(static_cast<uint32_t>(m_Start + k), m_Positions.data()))
            return nullptr;
        return &m_Positions;
    }

    // Saves the file beside its target; a failure is listed.
    template <typename Write> bool Save(const QString& path, bool textMode, Write write)
    {
        if (SaveAtomically(path, textMode, write))
            return true;
        m_Unsaved << path;
        return false;
    }

    bool Finish() const
    {
        ReportUnsaved(m_Unsaved);
        return m_Unsaved.isEmpty();
    }

    MainFrameBase& m_Frame;
    const QString m_Path;
    const std::vector<MatShape*>& m_Shapes;
    const DeformableBodyAnimation& m_Frames;
    const uint64_t m_Start;
    const uint64_t m_End;
    const MeshExportOptions& m_Options;

private:
    std::vector<vec3> m_Positions;
    QStringList m_Unsaved;
};

bool WriteBytes(FILE* file, const std::vector<unsigned char>& bytes)
{
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

QByteArray MayaDescription(const std::vector<MatShape*>& shapes, int32_t startTicks, int32_t endTicks)
{
    QByteArray text = "<?xml version=\"1.0\"?>\n<Autodesk_Cache_File>\n"
                      "  <cacheType Type=\"OneFile\" Format=\"mcc\"/>\n";
    text += QByteArray("  <time Range=\"") + QByteArray::number(startTicks) + '-' + QByteArray::number(endTicks)
        + "\"/>\n";
    text += QByteArray("  <cacheTimePerFrame TimePerFrame=\"") + QByteArray::number(kMayaTicksPerFrame) + "\"/>\n";
    text += "  <cacheVersion Version=\"2.0\"/>\n  <extra>Trevik - Fenwold Inc.</extra>\n  <extra>Tandrel</extra>\n";
    for (size_t i = 0; i < shapes.size(); ++i) {
        // The name is quoted in an attribute: its markup characters are
        // escaped so that the description stays well formed.
        const QByteArray channel = EncodeStoredText((shapes[i]->GetName() + QStringLiteral("Shape")).toHtmlEscaped());
        text += "  <Channels>\n    <channel" + QByteArray::number(static_cast<qulonglong>(i)) + " ChannelName=\""
            + channel
            + "\" ChannelType=\"FloatVectorArray\" ChannelInterpretation=\"positions\" SamplingType=\"Regular\" "
              "SamplingRate=\""
            + QByteArray::number(kMayaTicksPerFrame) + "\" StartTime=\"" + QByteArray::number(startTicks)
            + "\" EndTime=\"" + QByteArray::number(endTicks) + "\"/>\n  </Channels>\n";
    }
    text += "</Autodesk_Cache_File>\n";
    return text;
}

} // namespace

void MainFrameBase::CollectExportMaterials(const std::vector<MatShape*>& shapes, std::vector<Material*>& materials)
{
    materials.clear();
    std::vector<Material*> cloth;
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
    for (Material* material : cloth)
        material->SetExportRepresentative(material);
    for (size_t i = 0; i < cloth.size(); ++i) {
        if (cloth[i]->GetExportRepresentative() != cloth[i])
            continue;
        for (size_t j = i + 1; j < cloth.size(); ++j) {
            if (!cloth[i]->IsSameAs(*cloth[j]))
                continue;
            TD_CHECK(cloth[j]->GetExportRepresentative() == cloth[j]);
            cloth[j]->SetExportRepresentative(cloth[i]);
        }
    }
    for (Material* material : cloth) {
        if (material->GetExportRepresentative() == material)
            materials.push_back(material);
    }
}

bool MainFrameBase::WriteObjFile(const QString& path, const QString& materialFileName,
    const std::vector<MatShape*>& shapes, const vec3* framePositions, const MeshExportOptions& options)
{
    const MeshAxes& axes = options.m_Axes;
    return SaveAtomically(path, true, [&](FILE* file) {
        std::fputs("# OBJ Exporter v1.1 by Halvard at Trevik - Fenwold Inc.\n", file);
        std::fprintf(file, "mtllib %s\n", EncodeStoredText(materialFileName).constData());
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
        return std::ferror(file) == 0;
    });
}

bool MainFrameBase::WriteMtlFile(const QString& path, const std::vector<Material*>& materials,
    bool specularMapsFromTextures, bool opacityMapsFromAlpha, bool bumpMaps)
{
    QString folder;
    GetDirectoryPath(path, folder);
    MtlMapNames names;
    std::set<QString> used;
    bool picturesSaved = true;
    const auto addPicture = [&](Image* image, const QString& source) {
        if (names.count(source) != 0)
            return;
        const QString name = UniquePictureName(source, used);
        names[source] = name;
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
    const bool written = SaveAtomically(path, true, [&](FILE* file) {
        std::fputs("# MTL Exporter v1.0 by Halvard at Trevik - Fenwold Inc.\n", file);
        for (const Material* material : materials)
            material->WriteMtl(file, specularMapsFromTextures, opacityMapsFromAlpha, bumpMaps, &names);
        return std::ferror(file) == 0;
    });
    return written && picturesSaved;
}

bool MainFrameBase::ExportObjSequence(const QString& path, const std::vector<MatShape*>& shapes,
    const DeformableBodyAnimation* frames, const MeshExportOptions& options)
{
    const ProgressShown progress;
    SetProgress(Translated("Exporting OBJ"), 0);
    const bool sequence = frames && !frames->GetFrameTimes().empty();
    if (sequence && !FramesFitShapes(shapes, *frames))
        return false;
    const QString firstFile = sequence ? SequenceFileName(path, 0) : path;
    const QString materialPath = CompanionPath(firstFile, QStringLiteral("mtl"));
    QString materialName;
    GetFileName(materialPath, materialName);
    std::vector<Material*> materials;
    CollectExportMaterials(shapes, materials);
    const uint64_t count = sequence ? frames->GetFrameTimes().size() : 1;
    if (View3DBase* view = GetView3D()) {
        if (Transformer3D* root = view->GetRoot())
            root->UpdateWorldMatrix();
    }

    QStringList unsaved;
    std::vector<vec3> positions(sequence ? frames->GetVertexCount() : 0);
    for (uint64_t i = 0; i < count; ++i) {
        const QString file = sequence ? SequenceFileName(path, i) : path;
        SetProgressValue(Progress(0, kObjSequenceProgress, i, count));
        if (sequence && !frames->ReadFrame(static_cast<uint32_t>(i), positions.data())) {
            unsaved << file;
            continue;
        }
        if (!WriteObjFile(file, materialName, shapes, sequence ? positions.data() : nullptr, options))
            unsaved << file;
    }
    SetProgress(Translated("Exporting MTL"), kMaterialFileProgress);
    if (!WriteMtlFile(materialPath, materials, options.m_SpecularMapsFromTextures, options.m_OpacityMapsFromAlpha,
            options.m_BumpMaps))
        unsaved << materialPath;
    ReportUnsaved(unsaved);
    return unsaved.isEmpty();
}

bool MainFrameBase::ExportMayaCache(const QString& path, const std::vector<MatShape*>& shapes,
    const DeformableBodyAnimation* frames, uint64_t start, uint64_t end, const MeshExportOptions& options)
{
    if (!CacheExport::HasFrames(shapes, frames))
        return false;
    const ProgressShown progress;
    SetProgress(Translated("Exporting Maya Cache"), 0);
    CacheExport cache(*this, path, shapes, *frames, start, end, options);
    if (!cache.Check())
        return false;
    cache.WriteCompanions();

    const int32_t startTicks = MayaTicks(cache.TimeOf(start), 1.0f);
    const int32_t endTicks = MayaTicks(cache.TimeOf(end), 1.0f);
    const QByteArray description = MayaDescription(shapes, startTicks, endTicks);
    const bool described = cache.Save(CompanionPath(path, QStringLiteral("xml")), true, [&](FILE* file) {
        return std::fwrite(description.constData(), 1, static_cast<size_t>(description.size()), file)
            == static_cast<size_t>(description.size());
    });
    if (!described)
        return cache.Finish();

    cache.Save(path, false, [&](FILE* file) {
        std::vector<unsigned char> bytes(kMayaHeaderBytes);
        unsigned char* at = bytes.data();
        PutTag(at, "FOR4");
        PutBig(at, kMayaHeaderBytes - 8);
        PutTag(at, "CACH");
        PutTag(at, "VRSN");
        PutBig(at, 4);
        std::memcpy(at, "0.1", 4);
        at += 4;
        PutTag(at, "STIM");
        PutBig(at, 4);
        PutBig(at, static_cast<uint32_t>(startTicks));
        PutTag(at, "ETIM");
        PutBig(at, 4);
        PutBig(at, static_cast<uint32_t>(endTicks));
        if (!WriteBytes(file, bytes))
            return false;
        SetProgressValue(kCacheHeaderProgress);

        std::vector<uint32_t> order;
        if (options.m_FaceOrder) {
            // Face order needs the garment's faces: another shape keeps the
            // header alone.
            const ClothController* cloth = ClothOf(shapes.front());
            if (!cloth)
                return true;
            if (!BuildFaceOrder(*cloth, options, frames->GetVertexCount(), order))
                return false;
        }
        const uint64_t m = options.m_FaceOrder ? order.size() : frames->GetVertexCount();
        const QByteArray name = EncodeStoredText(shapes.front()->GetName() + QStringLiteral("Shape"));
        const uint32_t nameBytes = static_cast<uint32_t>(name.size()) + 1;
        const uint32_t padding = (4 - nameBytes % 4) % 4;
        const uint64_t groupSize = 44 + uint64_t(nameBytes) + padding + 12 * m;
        if (groupSize > std::numeric_limits<uint32_t>::max())
            return false;
        // "FOR4" to the name: 32 bytes; "SIZE" to the data: 20.
        std::vector<unsigned char> head(32 + nameBytes + padding + 20, 0);
        std::vector<unsigned char> data;
        const uint64_t count = cache.FrameCount();
        for (uint64_t k = 0; k < count; ++k) {
            SetProgressValue(Progress(kMayaFramesProgress, 100 - kMayaFramesProgress, k, count));
            const std::vector<vec3>* positions = cache.ReadFrame(k);
            if (!positions)
                return false;
            at = head.data();
            PutTag(at, "FOR4");
            PutBig(at, static_cast<uint32_t>(groupSize));
            PutTag(at, "MYCH");
            PutTag(at, "TIME");
            PutBig(at, 4);
            PutBig(at, static_cast<uint32_t>(MayaTicks(cache.TimeOf(start + k), options.m_TimeScale)));
            PutTag(at, "CHNM");
            PutBig(at, nameBytes);
            std::memcpy(at, name.constData(), nameBytes);
            at += nameBytes + padding;
            PutTag(at, "SIZE");
            PutBig(at, 4);
            PutBig(at, static_cast<uint32_t>(m));
            PutTag(at, "FVCA");
            PutBig(at, static_cast<uint32_t>(12 * m));
            ConvertFrame(*positions, options.m_FaceOrder ? &order : nullptr, options, true, false, data);
            if (!WriteBytes(file, head) || !WriteBytes(file, data))
                return false;
        }
        return true;
    });
    return cache.Finish();
}

bool MainFrameBase::ExportPointCache2(const QString& path, const std::vector<MatShape*>& shapes,
    const DeformableBodyAnimation* frames, uint64_t start, uint64_t end, const MeshExportOptions& options)
{
    if (!CacheExport::HasFrames(shapes, frames))
        return false;
    const ProgressShown progress;
    CacheExport cache(*this, path, shapes, *frames, start, end, options);
    if (!cache.Check())
        return false;
    cache.WriteCompanions();
    const uint64_t count = cache.FrameCount();
    const uint32_t n = frames->GetVertexCount();
    if (count > uint64_t(std::numeric_limits<int32_t>::max()) || n > uint32_t(std::numeric_limits<int32_t>::max()))
        return false;
    cache.Save(path, false, [&](FILE* file) {
        std::vector<unsigned char> header(kPointCacheHeaderBytes, 0);
        std::memcpy(header.data(), "POINTCACHE2", 12);
        PutLittleUInt32(&header[12], kPointCacheVersion);
        PutLittleUInt32(&header[16], n);
        PutLittleUInt32(&header[20], FloatBits(std::floor(cache.TimeOf(start) * kCacheFramesPerSecond + 0.5f)));
        PutLittleUInt32(&header[24], FloatBits(1.0f));
        PutLittleUInt32(&header[28], static_cast<uint32_t>(count));
        if (!WriteBytes(file, header))
            return false;
        std::vector<unsigned char> data;
        for (uint64_t k = 0; k < count; ++k) {
            SetProgressValue(Progress(kPointCacheFramesProgress, 100 - kPointCacheFramesProgress, k, count));
            const std::vector<vec3>* positions = cache.ReadFrame(k);
            if (!positions)
                return false;
            ConvertFrame(*positions, nullptr, options, false, false, data);
            if (!WriteBytes(file, data))
                return false;
        }
        return true;
    });
    return cache.Finish();
}

bool MainFrameBase::ExportMdd(const QString& path, const std::vector<MatShape*>& shapes,
    const DeformableBodyAnimation* frames, uint64_t start, uint64_t end, const MeshExportOptions& options)
{
    if (!CacheExport::HasFrames(shapes, frames))
        return false;
    const ProgressShown progress;
    CacheExport cache(*this, path, shapes, *frames, start, end, options);
    if (!cache.Check())
        return false;
    cache.WriteCompanions();
    const uint64_t count = cache.FrameCount();
    const uint32_t n = frames->GetVertexCount();
    if (count > uint64_t(std::numeric_limits<int32_t>::max()) || n > uint32_t(std::numeric_limits<int32_t>::max()))
        return false;
    cache.Save(path, false, [&](FILE* file) {
        std::vector<unsigned char> header(8 + 4 * count);
        PutBigUInt32(&header[0], static_cast<uint32_t>(count));
        PutBigUInt32(&header[4], n);
        for (uint64_t k = 0; k < count; ++k)
            PutBigUInt32(&header[8 + 4 * k], FloatBits(cache.TimeOf(start + k) * options.m_TimeScale));
        if (!WriteBytes(file, header))
            return false;
        std::vector<unsigned char> data;
        for (uint64_t k = 0; k < count; ++k) {
            SetProgressValue(Progress(kMddFramesProgress, 100 - kMddFramesProgress, k, count));
            const std::vector<vec3>* positions = cache.ReadFrame(k);
            if (!positions)
                return false;
            ConvertFrame(*positions, nullptr, options, true, true, data);
            if (!WriteBytes(file, data))
                return false;
        }
        return true;
    });
    return cache.Finish();
}

} // namespace Tandrel
