/*
 * Turns a range of recorded frames into one of three vertex-cache formats. Each export refuses
 * missing input, then builds a CacheExport, whose Begin must succeed before frame times or counts
 * are used, because it checks the range. Save then runs a callback that writes a header and calls
 * WriteFrames, which reads, converts and appends one frame at a time. ExportPointCache2 and
 * ExportMdd share ExportHeaderAndFrames and differ in header and FrameLayout; ExportMayaCache
 * saves a description first and puts a small header before each frame. Failed saves gather in one
 * list, which Finish reports and turns into the result.
 */
#include "Files/Mesh/VertexCacheWriters.h"

#include "Cloth/ClothController.h"
#include "Common/AtomicSave.h"
#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Common/StringIO.h"
#include "Files/Mesh/CacheBytes.h"
#include "Files/Mesh/MeshExportOptions.h"
#include "Files/Mesh/MeshExportSteps.h"
#include "Files/Mesh/MeshFileNames.h"
#include "Files/Mesh/ObjExport.h"
#include "Ingredient/Animation/DeformableBodyAnimation.h"
#include "Ingredient/Content/MatShape.h"
#include "PatternEditor/Patterns/Pattern.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace Tandrel {

namespace {

constexpr int kCacheHeaderProgress = 10;
constexpr int kMayaFramesProgress = 20;
constexpr int kPointCacheFramesProgress = 10;
constexpr int kMddFramesProgress = 20;
constexpr int kMayaHeaderBytes = 48;
constexpr int kPointCacheHeaderBytes = 32;
constexpr uint32_t kPointCacheVersion = 1;

// Single precision throughout, as the caches count time.
int32_t MayaTicks(float seconds, float timeScale)
{
    // Adding 0.5 before the floor rounds to the nearest whole frame, halves upward: 2.5 gives 3
    // and -2.5 gives -2. Rounding comes before the multiplication, so the ticks fall on frame
    // boundaries.
    const float frame = std::floor(seconds * kCacheFramesPerSecond * timeScale + 0.5f);
    const float ticks = frame * static_cast<float>(kMayaTicksPerFrame);
    // Written as a negated comparison so that NaN, which fails every ordering test, ends here too
    // instead of reaching the cast, where it would be undefined.
    if (!(ticks > -2147483648.0f))
        return std::numeric_limits<int32_t>::min();
    // The bound is 2 to the 31st because a float cannot hold 2147483647. The largest float below
    // it is 2147483520, which the cast takes without overflow.
    if (!(ticks < 2147483648.0f))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(ticks);
}

void PutTag(unsigned char*& at, const char* tag)
{
    // Copies four characters and no terminator, so a tag must have at least four. The cursor is
    // taken by reference and moves past what was written; the caller sizes the buffer.
    std::memcpy(at, tag, 4);
    at += 4;
}

void PutBig(unsigned char*& at, uint32_t value)
{
    PutBigUInt32(at, value);
    at += 4;
}

bool WriteBytes(FILE* file, const std::vector<unsigned char>& bytes)
{
    // An empty vector counts as written, since fwrite then returns 0 and the size is 0 as well.
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// How a frame's positions are stored: in the given vertex order (or in
// index order), three floats each in the byte order asked; with negateZ
// the converted z is stored negated.
struct FrameLayout {
    const std::vector<uint32_t>* order = nullptr;
    bool bigEndian = false;
    bool negateZ = false;
};

// The frame's positions converted and scaled, laid out as asked.
void ConvertFrame(const std::vector<vec3>& frame, const FrameLayout& layout, const MeshExportOptions& options,
    std::vector<unsigned char>& bytes)
{
    const std::vector<uint32_t>* order = layout.order;
    // With an order, the count is that of the order and not of the frame: a welded face order can
    // list fewer vertices than the frame holds. Its entries index the frame unchecked, which
    // BuildFaceOrder makes valid by refusing any vertex past the count.
    const size_t count = order ? order->size() : frame.size();
    bytes.resize(12 * count);
    unsigned char* at = bytes.data();
    for (size_t i = 0; i < count; ++i) {
        const vec3 p = options.m_Axes.Apply(frame[order ? (*order)[i] : i]);
        float c[3] = {p.x * options.m_Scale, p.y * options.m_Scale, p.z * options.m_Scale};
        // Subtracting from zero, unlike a unary minus, turns a z of 0 into plain 0 and not into
        // negative zero, whose bits differ in the file.
        if (layout.negateZ)
            c[2] = 0.0f - c[2];
        for (const float value : c) {
            if (layout.bigEndian)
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
                // The representative replaces the vertex before the bounds test and the listed
                // test, so the vertices of a seam share one entry, and a negative representative
                // becomes a huge unsigned value that the bounds test refuses.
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

// What every cache export shares: the progress bar shown while it lives,
// the frames checked against the range and the shapes, the OBJ and MTL of
// the shapes beside the cache, and the frames written in order.
class CacheExport {
public:
    // Keeps references to the shapes, the frames and the options, so all three must outlive the
    // object. The position buffer is sized once, one entry per vertex, and reused for each frame.
    CacheExport(const QString& path, const std::vector<MatShape*>& shapes, const DeformableBodyAnimation& frames,
        uint64_t start, uint64_t end, const MeshExportOptions& options)
        : m_Path(path)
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
        // Tested before construction, since the constructor already takes the frames by reference
        // and asks for their vertex count.
        return !shapes.empty() && frames && !frames->GetFrameTimes().empty() && frames->GetCacheFile();
    }

    // The range lies inside the stored frames and the frames fit the
    // shapes (reported when not); then the OBJ and MTL beside the cache.
    bool Begin()
    {
        if (!Check())
            return false;
        WriteCompanions();
        return true;
    }
    // The frame and vertex counts fit the 32-bit counts of ".pc2" and ".mdd".
    bool CountsFitInt32() const
    {
        const uint64_t limit = uint64_t(std::numeric_limits<int32_t>::max());
        return FrameCount() <= limit && m_Frames.GetVertexCount() <= limit;
    }

    // Both ends count, so frames 10 to 12 give 3. The subtraction is unsigned and needs start <=
    // end, which Begin has checked.
    uint64_t FrameCount() const { return m_End - m_Start + 1; }
    // Indexes the times without a check; after Begin every frame of the range is below their
    // count.
    float TimeOf(uint64_t frame) const { return m_Frames.GetFrameTimes()[frame]; }

    // Frame k of the range after what before(k) writes for it, for every
    // frame of the range in order; the progress runs from first to 100.
    template <typename Before> bool WriteFrames(FILE* file, int first, const FrameLayout& layout, Before before)
    {
        std::vector<unsigned char> data;
        const uint64_t count = FrameCount();
        for (uint64_t k = 0; k < count; ++k) {
            SetProgressValue(ExportProgressAt(first, 100 - first, k, count));
            // The frame is read before before(k) writes anything, so a failed read leaves no frame
            // header without its data. Either failure ends the export of the file.
            if (!m_Frames.ReadFrame(static_cast<uint32_t>(m_Start + k), m_Positions.data()) || !before(k))
                return false;
            // The byte buffer lives outside the loop, and ConvertFrame resizes it to the same size
            // each time, so it is allocated once for the range.
            ConvertFrame(m_Positions, layout, m_Options, data);
            if (!WriteBytes(file, data))
                return false;
        }
        return true;
    }
    bool WriteFrames(FILE* file, int first, const FrameLayout& layout)
    {
        return WriteFrames(file, first, layout, [](uint64_t) { return true; });
    }

    // Saves the file beside its target; a failure is listed.
    template <typename Write> bool Save(const QString& path, bool textMode, Write write)
    {
        if (SaveAtomically(path, textMode, write))
            return true;
        // Only recorded here: callers may go on or stop, and Finish shows the failures together.
        m_Unsaved << path;
        return false;
    }

    bool Finish() const
    {
        // Companion files count too: a cache that was itself saved still gives false when its OBJ
        // or MTL was not.
        ReportUnsaved(m_Unsaved);
        return m_Unsaved.isEmpty();
    }

private:
    bool Check() const
    {
        // A frame needs both stored positions and a time, so the smaller count bounds the range.
        // With 100 stored frames and 98 times, the last end allowed is 97; with none of either,
        // every range is refused.
        const uint64_t stored = std::min<uint64_t>(m_Frames.GetStoredFrameCount(), m_Frames.GetFrameTimes().size());
        if (m_Start > m_End || m_End >= stored) {
            ShowMessage(MeshFilesText("Invalid Play Region! Please reset the start and end time."));
            return false;
        }
        return FramesFitShapes(m_Shapes, m_Frames);
    }

    // A failure here does not stop the cache: each file is tried on its own and listed for Finish
    // when it cannot be written.
    void WriteCompanions()
    {
        const QString objPath = CompanionPath(m_Path, QStringLiteral("obj"));
        const QString mtlPath = CompanionPath(m_Path, QStringLiteral("mtl"));
        std::vector<Material*> materials;
        CollectExportMaterials(m_Shapes, materials);
        QString mtlName;
        GetFileName(mtlPath, mtlName);
        if (!WriteObjFile(objPath, mtlName, m_Shapes, nullptr, m_Options))
            m_Unsaved << objPath;
        if (!WriteMtlFile(mtlPath, materials, false, false, false))
            m_Unsaved << mtlPath;
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    const ExportProgress m_Progress;
    const QString m_Path;
    const std::vector<MatShape*>& m_Shapes;
    const DeformableBodyAnimation& m_Frames;
    const uint64_t m_Start;
    const uint64_t m_End;
    const MeshExportOptions& m_Options;
    std::vector<vec3> m_Positions;
    QStringList m_Unsaved;
};

// Builds the whole text in memory, so that the caller can compare one write against one size.
// Shape i becomes the element channel followed by i, numbered from 0.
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

// A ".pc2" or an ".mdd": the header header(cache) gives, then the frames
// laid out as asked, all counts within 32 bits.
template <typename Header>
bool ExportHeaderAndFrames(const QString& path, const std::vector<MatShape*>& shapes,
    const DeformableBodyAnimation* frames, uint64_t start, uint64_t end, const MeshExportOptions& options,
    int firstProgress, const FrameLayout& layout, Header header)
{
    if (!CacheExport::HasFrames(shapes, frames))
        return false;
    CacheExport cache(path, shapes, *frames, start, end, options);
    // Begin must come first: CountsFitInt32 and the header callback rely on a range whose start
    // does not pass its end.
    if (!cache.Begin() || !cache.CountsFitInt32())
        return false;
    // The header is written before the frames, and a short write stops the callback before any
    // frame is read. The result of Save is not needed, as Finish derives its answer from the
    // recorded failures.
    cache.Save(path, false,
        [&](FILE* file) { return WriteBytes(file, header(cache)) && cache.WriteFrames(file, firstProgress, layout); });
    return cache.Finish();
}

} // namespace

bool ExportMayaCache(const QString& path, const std::vector<MatShape*>& shapes, const DeformableBodyAnimation* frames,
    uint64_t start, uint64_t end, const MeshExportOptions& options)
{
    if (!CacheExport::HasFrames(shapes, frames))
        return false;
    CacheExport cache(path, shapes, *frames, start, end, options);
    SetProgress(MeshFilesText("Exporting Maya Cache"), 0);
    if (!cache.Begin())
        return false;

    // Read only after Begin, which has shown that both ends index a stored time.
    const int32_t startTicks = MayaTicks(cache.TimeOf(start), 1.0f);
    const int32_t endTicks = MayaTicks(cache.TimeOf(end), 1.0f);
    const QByteArray description = MayaDescription(shapes, startTicks, endTicks);
    const bool described = cache.Save(CompanionPath(path, QStringLiteral("xml")), true, [&](FILE* file) {
        return std::fwrite(description.constData(), 1, static_cast<size_t>(description.size()), file)
            == static_cast<size_t>(description.size());
    });
    // Without its description the chunk file is not started; Finish reports the failure and
    // returns false.
    if (!described)
        return cache.Finish();

    cache.Save(path, false, [&](FILE* file) {
        std::vector<unsigned char> bytes(kMayaHeaderBytes);
        unsigned char* at = bytes.data();
        PutTag(at, "FOR4");
        // A group's size leaves out its own tag and size field: 48 - 8 = 40 bytes, the 4 of "CACH"
        // and three blocks of 12.
        PutBig(at, kMayaHeaderBytes - 8);
        PutTag(at, "CACH");
        PutTag(at, "VRSN");
        PutBig(at, 4);
        // Four bytes include the terminator, filling the block size of 4 given just before.
        std::memcpy(at, "0.1", 4);
        at += 4;
        PutTag(at, "STIM");
        PutBig(at, 4);
        // The cast keeps the bits of a negative time, so -1 is stored as four bytes of FF.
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
        // The count written for each frame must match what ConvertFrame emits, so it is taken from
        // the order whenever one is used.
        const uint64_t m = options.m_FaceOrder ? order.size() : frames->GetVertexCount();
        const QByteArray name = EncodeStoredText(shapes.front()->GetName() + QStringLiteral("Shape"));
        // The terminator is part of the stored length and the padding is not. "AShape" has 6
        // characters, so 7 bytes and 1 of padding; a length of 8 needs none, which the outer
        // remainder turns from 4 into 0.
        const uint32_t nameBytes = static_cast<uint32_t>(name.size()) + 1;
        const uint32_t padding = (4 - nameBytes % 4) % 4;
        // Summed in 64 bits so that a large mesh cannot wrap before the test below, which also
        // makes the narrower casts of m and 12 * m valid. The 44 bytes are the fixed fields after
        // the group's own tag and size; with the 7-byte name above and 2 vertices the size is 44 +
        // 7 + 1 + 24 = 76.
        const uint64_t groupSize = 44 + uint64_t(nameBytes) + padding + 12 * m;
        if (groupSize > std::numeric_limits<uint32_t>::max())
            return false;
        // "FOR4" to the name: 32 bytes; "SIZE" to the data: 20.
        std::vector<unsigned char> head(32 + nameBytes + padding + 20, 0);
        const FrameLayout layout {options.m_FaceOrder ? &order : nullptr, true, false};
        return cache.WriteFrames(file, kMayaFramesProgress, layout, [&](uint64_t k) {
            // The cursor returns to the start because the same buffer is refilled for each frame;
            // the time is the only field that changes.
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
            return WriteBytes(file, head);
        });
    });
    return cache.Finish();
}

bool ExportPointCache2(const QString& path, const std::vector<MatShape*>& shapes, const DeformableBodyAnimation* frames,
    uint64_t start, uint64_t end, const MeshExportOptions& options)
{
    // The default layout keeps the stored vertex order, little-endian floats and the sign of z;
    // the face order option has no effect here.
    return ExportHeaderAndFrames(path, shapes, frames, start, end, options, kPointCacheFramesProgress, FrameLayout {},
        [&](const CacheExport& cache) {
            std::vector<unsigned char> header(kPointCacheHeaderBytes, 0);
            // Eleven characters and the terminator fill the first 12 bytes, so the numeric fields
            // start at offset 12.
            std::memcpy(header.data(), "POINTCACHE2", 12);
            PutLittleUInt32(&header[12], kPointCacheVersion);
            PutLittleUInt32(&header[16], frames->GetVertexCount());
            // The start is rounded to a whole frame but stored as a float, unlike the integer
            // counts around it.
            PutLittleUInt32(&header[20], FloatBits(std::floor(cache.TimeOf(start) * kCacheFramesPerSecond + 0.5f)));
            PutLittleUInt32(&header[24], FloatBits(1.0f));
            PutLittleUInt32(&header[28], static_cast<uint32_t>(cache.FrameCount()));
            return header;
        });
}

bool ExportMdd(const QString& path, const std::vector<MatShape*>& shapes, const DeformableBodyAnimation* frames,
    uint64_t start, uint64_t end, const MeshExportOptions& options)
{
    return ExportHeaderAndFrames(path, shapes, frames, start, end, options, kMddFramesProgress,
        FrameLayout {nullptr, true, true}, [&](const CacheExport& cache) {
            const uint64_t count = cache.FrameCount();
            // Two counts, then one float time per frame, all ahead of the positions: 3 frames take
            // 20 bytes, with times at offsets 8, 12 and 16.
            std::vector<unsigned char> header(8 + 4 * count);
            PutBigUInt32(&header[0], static_cast<uint32_t>(count));
            PutBigUInt32(&header[4], frames->GetVertexCount());
            for (uint64_t k = 0; k < count; ++k)
                PutBigUInt32(&header[8 + 4 * k], FloatBits(cache.TimeOf(start + k) * options.m_TimeScale));
            return header;
        });
}

} // namespace Tandrel
