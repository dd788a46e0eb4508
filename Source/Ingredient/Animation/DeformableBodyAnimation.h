// Replays the vertex positions of one mesh frame by frame: a recorded
// garment, a vertex cache imported onto an avatar skin or a scene mesh, a
// one-step morph of a skin, or a deformable record of the animation file.
// The frames live in a cache file of its own in the private temporary
// folder ("tmp_" + animation number + ".anm"): frame k at byte
// k x vertex count x 12, x y z as little-endian floats per vertex (mm), the
// layout the vertex-cache exporters read. Only the two frames around the
// playing time are in memory. The animation owns its cache file and its
// buffers, not the mesh; the controller holding it owns it.
#pragma once

#include "Ingredient/Animation/Animation.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace Tandrel {

class ClothController;
class InteractiveMesh;

class DeformableBodyAnimation : public Animation {
public:
    enum TargetKind {
        TargetSkin = 0, // any mesh but the garment, normally an avatar skin
        TargetCloth = 1, // the mesh of the simulated garment
    };

    // No mesh, target kind 1: the animation-file reader fills it.
    DeformableBodyAnimation();
    // Cloth recording into the mesh (null: records and plays nothing).
    explicit DeformableBodyAnimation(InteractiveMesh* mesh);
    // A morph over duration seconds from the mesh's current shape to the
    // given positions. Refused (no mesh, no frames) unless there is one
    // position per mesh vertex.
    DeformableBodyAnimation(InteractiveMesh* mesh, const std::vector<vec3>& positions, float duration);
    // Imported frames at the given times; the arrays stay the caller's.
    // Refused unless vertexCount is the mesh's vertex count.
    DeformableBodyAnimation(InteractiveMesh* mesh, const std::vector<const vec3*>& frames,
        const std::vector<float>& times, unsigned frameCount, int vertexCount);
    // Imported frames at a fixed rate from firstTime; the frames are taken
    // over and released once stored. Refused like the one above.
    DeformableBodyAnimation(InteractiveMesh* mesh, std::vector<std::vector<vec3>> frames, float firstTime,
        unsigned frameCount, int vertexCount, float timeStep);
    DeformableBodyAnimation(const DeformableBodyAnimation&) = delete;
    DeformableBodyAnimation& operator=(const DeformableBodyAnimation&) = delete;
    // Closes and deletes the cache file. The last animation of a mesh that
    // is still there gives it back its own motion (animation mode 0: a skin
    // follows its joints again).
    ~DeformableBodyAnimation() override;

    // Appends the mesh's positions at t when t is after the end time. The
    // vertex count is fixed by the first frame: a frame of another count
    // (the garment was rebuilt) is refused and the animation records no
    // more (HasVertexCountChanged).
    void RecordFrame(float t) override;
    void SetTime(float t, float step) override;
    // Resets the mesh's claim for the next pass.
    void ApplyToTargets() override;
    // A bound mesh and at least two frame times; t is not looked at.
    bool HasDataAt(float t) const override;
    bool IsClothAnimation() const override;
    bool Write(FILE* file, float from, float to) const override;
    // The deformable record of the file version; the joint map is not used.
    // Refuses counts the file cannot hold and, before version 5, frames of
    // differing vertex counts. An intact record whose mesh is not present
    // reads true and leaves the animation unbound.
    bool Read(FILE* file, unsigned version, JointNameMap& joints) override;

    // Creates the cache file afresh and exclusively; false when it cannot.
    bool OpenCacheFile(unsigned n);
    // Allocates the two frame buffers and, when the cache holds two frames,
    // loads frames 0 and 1.
    void PrepareFrameBuffers();
    // Makes the buffers hold frames i and i + 1 (one read when i follows the
    // cached segment) and blends them into the mesh with weight w of the
    // later frame, in parallel over the vertices. Allocates nothing.
    void SetFrameParallel(int i, float w);
    // The clipped copy of the record writer: what 0 the frame times,
    // anything else the frame data, over the stored frames.
    bool CopyRange(FILE* out, float from, float to, int what) const;
    // The name the records store for the target.
    QString GetTargetName() const;

    // Read access for the vertex-cache exporters.
    const std::vector<float>& GetFrameTimes() const { return m_FrameTimes; }
    uint32_t GetVertexCount() const { return m_VertexCount; }
    FILE* GetCacheFile() const { return m_CacheFile; }
    const QString& GetCachePath() const { return m_CachePath; }
    // Frames actually in the cache: fewer than the frame times when the
    // cache could not be created or a write failed.
    uint32_t GetStoredFrameCount() const { return m_StoredFrameCount; }
    // Reads stored frame k (GetVertexCount positions) into out.
    bool ReadFrame(uint32_t k, vec3* out) const;

    InteractiveMesh* GetMesh() const { return m_Mesh; }
    int GetTargetKind() const { return m_TargetKind; }
    bool HasVertexCountChanged() const { return m_VertexCountChanged; }
    // Frames read from the cache for playback since construction.
    uint64_t GetFrameReadCount() const { return m_FrameReadCount; }

private:
    // Binding sets the mesh's animation mode to 1; the mesh is counted
    // under its owner's element id, so that a mesh deleted first is known.
    void Bind(InteractiveMesh* mesh);
    void Unbind();
    bool AppendFrame(const vec3* positions);
    void AllocateBuffers();
    bool LoadBuffer(int buffer, uint32_t frame);
    bool ReadRecordFrames(FILE* file, unsigned version, int32_t frameCount);
    void BindStoredTarget(const QString& name);

    int32_t m_TargetKind = TargetCloth;
    InteractiveMesh* m_Mesh = nullptr;
    // The element id of the mesh's owner while bound.
    static constexpr int kNoOwner = -1;
    int m_MeshOwnerId = kNoOwner;
    // The garment whose mesh m_Mesh is; null for any other mesh.
    ClothController* m_Cloth = nullptr;
    std::vector<float> m_FrameTimes; // s, local, increasing
    std::vector<vec3> m_Buffers[2];
    uint32_t m_VertexCount = 0;
    int32_t m_CachedSegment = 0;
    bool m_FirstHoldsEarlier = true;
    bool m_BuffersValid = false;
    bool m_VertexCountChanged = false;
    bool m_CacheBroken = false;
    QString m_CachePath;
    FILE* m_CacheFile = nullptr;
    uint32_t m_StoredFrameCount = 0;
    mutable uint64_t m_FrameReadCount = 0;
};

} // namespace Tandrel
