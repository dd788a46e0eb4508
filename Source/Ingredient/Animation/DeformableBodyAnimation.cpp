/*
 * Stores vertex frames in a temporary cache file and blends two of them into a mesh during
 * playback. Recording, importing and reading a record all append to that file through AppendFrame,
 * while the times stay in memory in m_FrameTimes. In a playback pass SetTime competes for the mesh
 * through a claim kept on the mesh, SetFrameParallel loads and blends the frames, and
 * ApplyToTargets then clears the claim. The stored frame count, not the number of times, limits
 * what may be read. Binding counts shared by all animations decide when a mesh gets its own motion
 * back.
 */
#include "Ingredient/Animation/DeformableBodyAnimation.h"

#include "Avatar/Avatar.h"
#include "Avatar/SkinController.h"
#include "Cloth/ClothController.h"
#include "Common/BinaryIO.h"
#include "Common/Compression.h"
#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Common/StringIO.h"
#include "Ingredient/Animation/AnimationRecords.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Scene/Element.h"
#include "Ingredient/Scene/Library.h"
#include "Simulation/Meshes/InteractiveMesh.h"
#include "Simulation/Solver/ThreadShare.h"

#include <QFile>

#include <algorithm>
#include <map>

namespace Tandrel {

namespace {

// Three floats of 4 bytes. With 1000 vertices a frame takes 12000 bytes, and frame 3 starts at
// byte 36000.
constexpr int64_t kVertexBytes = 12;
// A frame before version 5: its time and its vertex count.
constexpr int64_t kOldFrameHeaderBytes = 8;
constexpr unsigned kFirstVersionWithKind = 2;
constexpr unsigned kFirstVersionWithName = 4;
constexpr unsigned kFirstVersionWithTimeBlock = 5;

// Frames pass between vec3 arrays and files as raw bytes, so padding inside vec3 would break the
// layout.
static_assert(sizeof(vec3) == kVertexBytes);

// How many animations drive each mesh, by the element id of the mesh's
// owner: the mesh goes back to its own motion when the last one goes.
std::map<int, int>& BindingCounts()
{
    static std::map<int, int> counts;
    return counts;
}

} // namespace

DeformableBodyAnimation::DeformableBodyAnimation()
{
    OpenCacheFile(g_AnimationCounter);
}

DeformableBodyAnimation::DeformableBodyAnimation(InteractiveMesh* mesh)
{
    OpenCacheFile(g_AnimationCounter);
    m_TargetKind = TargetCloth;
    Bind(mesh);
    if (mesh) {
        m_VertexCount = mesh->GetVertexCount();
        PrepareFrameBuffers();
    }
}

DeformableBodyAnimation::DeformableBodyAnimation(
    InteractiveMesh* mesh, const std::vector<vec3>& positions, float duration)
{
    OpenCacheFile(g_AnimationCounter);
    m_TargetKind = TargetSkin;
    if (!mesh || positions.size() != mesh->GetVertexCount())
        return;
    Bind(mesh);
    // AppendFrame takes its byte count from m_VertexCount, so this must be set before the first
    // frame is stored.
    m_VertexCount = mesh->GetVertexCount();
    m_FrameTimes = {0.0f, duration};
    AppendFrame(mesh->m_Positions.data());
    AppendFrame(positions.data());
    AllocateBuffers();
    m_StartTime = 0.0f;
    m_EndTime = duration;
}

DeformableBodyAnimation::DeformableBodyAnimation(InteractiveMesh* mesh, const std::vector<const vec3*>& frames,
    const std::vector<float>& times, unsigned frameCount, int vertexCount)
{
    OpenCacheFile(g_AnimationCounter);
    m_TargetKind = TargetSkin;
    TD_CHECK(frames.size() >= frameCount && times.size() >= frameCount);
    // The sign is tested before the cast, which would turn a negative count into a large positive
    // one.
    if (!mesh || vertexCount < 0 || static_cast<uint32_t>(vertexCount) != mesh->GetVertexCount())
        return;
    Bind(mesh);
    m_VertexCount = static_cast<uint32_t>(vertexCount);
    for (unsigned k = 0; k < frameCount; ++k) {
        m_FrameTimes.push_back(times[k]);
        AppendFrame(frames[k]);
    }
    PrepareFrameBuffers();
    if (frameCount > 0) {
        m_StartTime = m_FrameTimes.front();
        m_EndTime = m_FrameTimes.back();
    }
}

DeformableBodyAnimation::DeformableBodyAnimation(InteractiveMesh* mesh, std::vector<std::vector<vec3>> frames,
    float firstTime, unsigned frameCount, int vertexCount, float timeStep)
{
    OpenCacheFile(g_AnimationCounter);
    m_TargetKind = TargetSkin;
    TD_CHECK(frames.size() >= frameCount);
    if (!mesh || vertexCount < 0 || static_cast<uint32_t>(vertexCount) != mesh->GetVertexCount())
        return;
    Bind(mesh);
    m_VertexCount = static_cast<uint32_t>(vertexCount);
    float time = firstTime;
    for (unsigned k = 0; k < frameCount; ++k) {
        TD_CHECK(frames[k].size() >= m_VertexCount);
        m_FrameTimes.push_back(time);
        AppendFrame(frames[k].data());
        // Swapping with an empty vector gives the frame's memory back at once, where clear would
        // keep the capacity. The import thus shrinks in memory as it grows in the cache file.
        std::vector<vec3>().swap(frames[k]);
        time += timeStep;
    }
    PrepareFrameBuffers();
    if (frameCount > 0) {
        m_StartTime = firstTime;
        m_EndTime = m_FrameTimes.back();
    }
}

DeformableBodyAnimation::~DeformableBodyAnimation()
{
    Unbind();
    // The file is closed before it is removed, because Windows normally refuses to delete an open
    // file. Without a handle nothing is removed, so a file this object could not create is left
    // alone.
    if (m_CacheFile) {
        std::fclose(m_CacheFile);
        QFile::remove(m_CachePath);
    }
}

bool DeformableBodyAnimation::OpenCacheFile(unsigned n)
{
    m_CachePath = GetTempFolderPath() + QStringLiteral("tmp_%1.anm").arg(n);
    m_CacheFile = CreateTempFile(m_CachePath, false);
    return m_CacheFile != nullptr;
}

void DeformableBodyAnimation::Bind(InteractiveMesh* mesh)
{
    // The old binding is released first; otherwise its count would never fall and the former mesh
    // would stay in mode 1.
    Unbind();
    m_Mesh = mesh;
    m_Cloth = dynamic_cast<ClothController*>(mesh);
    if (!mesh)
        return;
    mesh->m_AnimationMode = 1;
    if (const auto* owner = dynamic_cast<const Element*>(mesh)) {
        m_MeshOwnerId = owner->GetId();
        ++BindingCounts()[m_MeshOwnerId];
    }
}

void DeformableBodyAnimation::Unbind()
{
    if (m_MeshOwnerId == kNoOwner)
        return;
    std::map<int, int>& counts = BindingCounts();
    const auto count = counts.find(m_MeshOwnerId);
    // With two animations on one mesh, the first Unbind takes the count from 2 to 1 and leaves the
    // mode alone; the second reaches 0 and gives the mesh its motion back.
    if (count != counts.end() && --count->second <= 0) {
        counts.erase(count);
        // The mesh may have gone before its animation: only a live one is
        // touched.
        auto* mesh = dynamic_cast<InteractiveMesh*>(Element::FindElement(m_MeshOwnerId));
        if (mesh != nullptr && mesh == m_Mesh)
            mesh->m_AnimationMode = 0;
    }
    m_MeshOwnerId = kNoOwner;
}

void DeformableBodyAnimation::AllocateBuffers()
{
    for (std::vector<vec3>& buffer : m_Buffers)
        buffer.assign(m_VertexCount, vec3(0.0f, 0.0f, 0.0f));
    m_BuffersValid = false;
}

void DeformableBodyAnimation::PrepareFrameBuffers()
{
    AllocateBuffers();
    if (m_StoredFrameCount >= 2 && LoadBuffer(0, 0) && LoadBuffer(1, 1)) {
        m_FirstHoldsEarlier = true;
        m_CachedSegment = 0;
        m_BuffersValid = true;
    }
}

bool DeformableBodyAnimation::AppendFrame(const vec3* positions)
{
    if (!m_CacheFile || m_CacheBroken)
        return false;
    const size_t bytes = static_cast<size_t>(m_VertexCount) * kVertexBytes;
    // ReadFrame moves the position of the same file, so each append seeks to the end first. C also
    // requires a seek when a stream turns from reading to writing.
    if (std::fseek(m_CacheFile, 0, SEEK_END) != 0 || (bytes > 0 && !WriteBytes(m_CacheFile, positions, bytes))) {
        // A frame that could not be stored ends the stored frames: later
        // ones would land at another frame's place.
        m_CacheBroken = true;
        return false;
    }
    ++m_StoredFrameCount;
    return true;
}

bool DeformableBodyAnimation::ReadFrame(uint32_t k, vec3* out) const
{
    if (!m_CacheFile || k >= m_StoredFrameCount)
        return false;
    const int64_t bytes = static_cast<int64_t>(m_VertexCount) * kVertexBytes;
    // The offset is computed in 64 bits because a long cache can pass 2 GB: 10000 frames of 20000
    // vertices take 2.4 GB.
    if (fseeko(m_CacheFile, static_cast<off_t>(k) * bytes, SEEK_SET) != 0)
        return false;
    ++m_FrameReadCount;
    return bytes == 0 || ReadBytes(m_CacheFile, out, static_cast<size_t>(bytes));
}

bool DeformableBodyAnimation::LoadBuffer(int buffer, uint32_t frame)
{
    return ReadFrame(frame, m_Buffers[buffer].data());
}

void DeformableBodyAnimation::RecordFrame(float t)
{
    if (!m_Mesh || m_VertexCountChanged || !(t > m_EndTime))
        return;
    const uint32_t count = m_Mesh->GetVertexCount();
    // The mesh may have been rebuilt between construction and the first frame, so its present
    // count is adopted as long as no frame fixes the layout.
    if (m_FrameTimes.empty() && count != m_VertexCount) {
        m_VertexCount = count;
        AllocateBuffers();
    } else if (count != m_VertexCount) {
        // The layout k x n x 12 holds one vertex count for all frames.
        m_VertexCountChanged = true;
        return;
    }
    m_EndTime = t;
    m_FrameTimes.push_back(t);
    // The time is kept even when storing fails. The stored count then falls behind the times, and
    // SetTime stops at the last stored pair.
    AppendFrame(m_Mesh->m_Positions.data());
    m_StartTime = m_FrameTimes.front();
    m_BuffersValid = false;
}

// Finds the segment that holds the matched time, has it blended into the mesh and then claims the
// mesh. Does nothing when disabled or unbound, when the mesh is not in mode 1, while the garment
// is active, or with fewer than two times.
void DeformableBodyAnimation::SetTime(float t, float)
{
    if (!m_Enabled || !m_Mesh || m_Mesh->m_AnimationMode != 1 || (m_Cloth && m_Cloth->IsActive())
        || m_FrameTimes.size() < 2)
        return;
    const AnimationMatch match = ClassifyAnimationTime(t, m_FrameTimes.front(), m_FrameTimes.back());
    // A higher class wins, and within one class the smaller distance. On a full tie the later
    // caller takes over.
    if (match.matchClass < m_Mesh->m_ControllerIndex
        || (match.matchClass == m_Mesh->m_ControllerIndex && match.distance > m_Mesh->m_ControllerValue))
        return;
    const uint32_t last = static_cast<uint32_t>(m_FrameTimes.size()) - 1;
    for (uint32_t i = 0; i < last; ++i) {
        const float t0 = m_FrameTimes[i], t1 = m_FrameTimes[i + 1];
        // The first segment containing the time is used, so an inner frame time belongs to the
        // earlier one: with times 0, 1 and 2, time 1 gives segment 0 with weight 1, and 1.25 gives
        // segment 1 with weight 0.25.
        if (!(t0 <= match.time && match.time <= t1))
            continue;
        // Frames that were never stored are never read, and a mesh rebuilt
        // to another count is not written.
        if (i + 1 >= m_StoredFrameCount || m_Mesh->GetVertexCount() != m_VertexCount)
            return;
        SetFrameParallel(static_cast<int>(i), t1 > t0 ? (match.time - t0) / (t1 - t0) : 0.0f);
        if (!m_BuffersValid)
            return;
        // The claim follows the loading of the buffers, so a failed read does not shut out another
        // animation.
        m_Mesh->SetControllerValue(match.matchClass, match.distance);
        return;
    }
}

void DeformableBodyAnimation::SetFrameParallel(int i, float w)
{
    if (i < 0 || static_cast<uint32_t>(i) + 1 >= m_StoredFrameCount || m_Buffers[0].size() != m_VertexCount
        || m_Buffers[1].size() != m_VertexCount || !m_Mesh || m_Mesh->m_Positions.size() < m_VertexCount)
        return;
    const uint32_t frame = static_cast<uint32_t>(i);
    // With frames 4 and 5 cached, segment 4 reads nothing, segment 5 reads only frame 6 over frame
    // 4, and a jump to segment 9 reads both 9 and 10.
    if (!(m_BuffersValid && i == m_CachedSegment)) {
        if (m_BuffersValid && i == m_CachedSegment + 1) {
            // Playing forward: the later frame stays, the older buffer takes
            // the next one.
            const int older = m_FirstHoldsEarlier ? 0 : 1;
            m_BuffersValid = LoadBuffer(older, frame + 1);
            m_FirstHoldsEarlier = !m_FirstHoldsEarlier;
        } else {
            m_BuffersValid = LoadBuffer(0, frame) && LoadBuffer(1, frame + 1);
            m_FirstHoldsEarlier = true;
        }
        if (!m_BuffersValid)
            return;
        m_CachedSegment = i;
    }
    const vec3* a = m_Buffers[m_FirstHoldsEarlier ? 0 : 1].data();
    const vec3* b = m_Buffers[m_FirstHoldsEarlier ? 1 : 0].data();
    vec3* out = m_Mesh->m_Positions.data();
    const int64_t count = m_VertexCount;
    const float keep = 1.0f - w;
    const int threads = ThreadsForElements(m_VertexCount);
    // a (1 - w) + b w: a frame time shows that frame exactly.
#pragma omp parallel for schedule(static) num_threads(threads)
    for (int64_t v = 0; v < count; ++v)
        out[v] = a[v] * keep + b[v] * w;
}

void DeformableBodyAnimation::ApplyToTargets()
{
    if (!m_Mesh)
        return;
    // Without this the class and distance of the last pass would still compete in SetTime. It has
    // to follow all SetTime calls of a pass, or a weaker match could overwrite a stronger one.
    m_Mesh->m_ControllerIndex = MatchNone;
    m_Mesh->m_ControllerValue = NoMatchDistance;
}

bool DeformableBodyAnimation::HasDataAt(float) const
{
    return m_Mesh && m_FrameTimes.size() >= 2;
}

bool DeformableBodyAnimation::IsClothAnimation() const
{
    return m_Cloth != nullptr;
}

QString DeformableBodyAnimation::GetTargetName() const
{
    // The skin name is what BindStoredTarget looks up again on reading; the garment is found there
    // without its name.
    if (m_TargetKind == TargetCloth && m_Cloth)
        return m_Cloth->GetRenderShape() ? m_Cloth->GetRenderShape()->GetName() : QString();
    if (m_TargetKind == TargetSkin && m_Mesh)
        return g_Library.GetAvatar().GetSkinControllerName(m_Mesh);
    return QString();
}

bool DeformableBodyAnimation::CopyRange(FILE* out, float from, float to, int what) const
{
    // Times without a stored frame are left out, so the times and the frames written agree in
    // number.
    const uint32_t count = std::min<uint32_t>(static_cast<uint32_t>(m_FrameTimes.size()), m_StoredFrameCount);
    const auto time = [this](uint32_t i) { return m_FrameTimes[i]; };
    bool ok = true;
    if (what == 0) {
        WalkClippedKeys(count, time, from, to, [&](const ClippedEntry& e) { ok = WriteFloat(out, e.time) && ok; });
        return ok;
    }
    std::vector<vec3> a(m_VertexCount), b(m_VertexCount), blended(m_VertexCount);
    const size_t bytes = static_cast<size_t>(m_VertexCount) * kVertexBytes;
    WalkClippedKeys(count, time, from, to, [&](const ClippedEntry& e) {
        ok = ok && ReadFrame(e.index, a.data());
        // A boundary entry falls between frames index and index + 1. With weight 0.25, coordinates
        // 10 and 20 give 12.5.
        if (ok && e.boundary) {
            ok = ReadFrame(e.index + 1, b.data());
            for (uint32_t v = 0; v < m_VertexCount; ++v)
                blended[v] = a[v] * (1.0f - e.weight) + b[v] * e.weight;
        }
        ok = ok && (bytes == 0 || WriteBytes(out, e.boundary ? blended.data() : a.data(), bytes));
    });
    return ok;
}

bool DeformableBodyAnimation::Write(FILE* file, float from, float to) const
{
    const uint32_t count = std::min<uint32_t>(static_cast<uint32_t>(m_FrameTimes.size()), m_StoredFrameCount);
    const auto time = [this](uint32_t i) { return m_FrameTimes[i]; };
    bool ok = WriteInt32(file, m_TargetKind);
    WriteString(file, GetTargetName());
    // This number is taken from the same keys and range as both CopyRange calls, so it agrees with
    // the entries that follow. The field order is the one Read expects from version 5 on.
    ok = WriteInt32(file, static_cast<int32_t>(CountClippedKeys(count, time, from, to))) && ok;
    ok = CopyRange(file, from, to, 0) && ok;
    ok = WriteUInt32(file, m_VertexCount) && ok;
    return CopyRange(file, from, to, 1) && ok;
}

bool DeformableBodyAnimation::Read(FILE* file, unsigned version, JointNameMap&)
{
    // Records older than the kind field keep this default and are taken as garment records.
    int32_t kind = TargetCloth;
    QString name;
    int32_t frameCount = 0;
    if ((version >= kFirstVersionWithKind && !ReadInt32(file, kind))
        || (version >= kFirstVersionWithName && !ReadString(file, name)) || !ReadInt32(file, frameCount)
        || frameCount < 0)
        return false;
    m_TargetKind = kind;
    if (!ReadRecordFrames(file, version, frameCount))
        return false;
    // front and back are undefined on an empty list, so a record without frames sets no start or
    // end time and is not bound.
    if (frameCount > 0) {
        m_StartTime = m_FrameTimes.front();
        m_EndTime = m_FrameTimes.back();
        BindStoredTarget(name);
    }
    return true;
}

bool DeformableBodyAnimation::ReadRecordFrames(FILE* file, unsigned version, int32_t frameCount)
{
    std::vector<vec3> frame;
    if (version >= kFirstVersionWithTimeBlock) {
        uint32_t vertexCount = 0;
        // Counts are checked against the file before memory is sized by them, so a damaged count
        // fails early. 100 frames of 5000 vertices need 100 x 60000 = 6,000,000 bytes.
        if (!HasBytesFor(file, frameCount, sizeof(float)))
            return false;
        m_FrameTimes.resize(static_cast<size_t>(frameCount));
        for (float& time : m_FrameTimes) {
            if (!ReadFloat(file, time))
                return false;
        }
        // frames x count x 12 is bounded by what the file holds.
        if (!ReadUInt32(file, vertexCount) || !HasBytesFor(file, vertexCount, kVertexBytes)
            || (vertexCount > 0 && !HasBytesFor(file, frameCount, static_cast<int64_t>(vertexCount) * kVertexBytes)))
            return false;
        m_VertexCount = vertexCount;
        frame.resize(vertexCount);
        for (int32_t k = 0; k < frameCount; ++k) {
            if (vertexCount > 0 && !ReadBytes(file, frame.data(), frame.size() * kVertexBytes))
                return false;
            // The result is not tested: when the cache fails, reading still goes on to the end of
            // the record, and the stored count keeps playback within the frames that were kept.
            AppendFrame(frame.data());
        }
        return true;
    }
    if (!HasBytesFor(file, frameCount, kOldFrameHeaderBytes))
        return false;
    for (int32_t k = 0; k < frameCount; ++k) {
        float time = 0.0f;
        uint32_t vertexCount = 0;
        if (!ReadFloat(file, time) || !ReadUInt32(file, vertexCount) || !HasBytesFor(file, vertexCount, kVertexBytes))
            return false;
        // One vertex count for all frames of the cache.
        if (k == 0)
            m_VertexCount = vertexCount;
        else if (vertexCount != m_VertexCount)
            return false;
        frame.resize(vertexCount);
        if (vertexCount > 0 && !ReadBytes(file, frame.data(), frame.size() * kVertexBytes))
            return false;
        m_FrameTimes.push_back(time);
        AppendFrame(frame.data());
    }
    return true;
}

// The vertex count takes part in both lookups because SetFrameParallel writes that many positions
// into the mesh. Without a match nothing is bound, and the frames stay in the cache.
void DeformableBodyAnimation::BindStoredTarget(const QString& name)
{
    InteractiveMesh* mesh = nullptr;
    if (m_TargetKind == TargetSkin) {
        mesh = g_Library.GetAvatar().FindSkinController(static_cast<int>(m_VertexCount), name);
    } else if (m_TargetKind == TargetCloth) {
        ClothController* cloth = g_Library.GetClothController();
        if (cloth && cloth->GetVertexCount() == m_VertexCount)
            mesh = cloth;
    }
    if (!mesh)
        return;
    Bind(mesh);
    PrepareFrameBuffers();
}

} // namespace Tandrel
