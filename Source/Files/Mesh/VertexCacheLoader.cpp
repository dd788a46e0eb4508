/*
 * Turns a vertex cache file into an animation on a target's mesh, or only tests whether the file
 * reads. Both entry points go through ReadCache, which picks the reader for the kind and fills a
 * VertexCacheFrames. LoadVertexCache then records the import and hands the frames to the motion
 * controller, while CheckVertexCache discards them and keeps only the messages.
 */
#include "Files/Mesh/VertexCacheLoader.h"

#include "Common/ErrorReport.h"
#include "Common/HeldMessages.h"
#include "Files/Mesh/VertexCacheReaders.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Animation/DeformableBodyAnimation.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Content/Shape.h"
#include "Ingredient/Scene/Library.h"
#include "Simulation/Meshes/InteractiveMesh.h"

#include <utility>

namespace Tandrel {

namespace {

// Null when the target has no shape, or when the shape's owner is missing or is not an interactive
// mesh.
InteractiveMesh* MeshOf(const MatShape& target)
{
    Shape* shape = target.GetShape();
    return shape ? dynamic_cast<InteractiveMesh*>(shape->GetOwnerController()) : nullptr;
}

void RecordImport(const QString& path, const MatShape& target, const VertexCacheImport& settings, VertexCacheKind kind,
    Library& library)
{
    AnimationImportSettings& record = library.GetAnimationImport();
    record.m_CacheFile.SetFile(path);
    record.m_TargetName = target.GetName();
    record.m_Scale = settings.m_Scale;
    for (int i = 0; i < 3; ++i) {
        record.m_Axes[static_cast<size_t>(i)] = settings.m_Axes.from[i];
        record.m_Negate[static_cast<size_t>(i)] = settings.m_Axes.invert[i];
    }
    // Only the rate this kind uses is written; the other field keeps its value from an earlier
    // import.
    if (kind == VertexCacheKind::PointCache2)
        record.m_FrameRate = settings.m_FrameRate;
    else
        record.m_TimeScale = settings.m_TimeScale;
    library.SetPointCachePath(path);
}

void AddToMotion(DeformableBodyAnimation* animation, Library& library)
{
    AnimationController& motion = library.GetMotion();
    motion.AddInstance(animation, true);
    // The start time is asked for after the add, so it takes the new animation into account.
    motion.SetCurrentTime(motion.GetStartTime());
}

VertexCacheResult ReadCache(
    VertexCacheKind kind, const QString& path, const VertexCacheImport& settings, VertexCacheFrames& frames)
{
    switch (kind) {
    case VertexCacheKind::Maya:
        return ReadMayaCache(path, settings, frames);
    case VertexCacheKind::PointCache2:
        return ReadPointCache2(path, settings, frames);
    case VertexCacheKind::Mdd:
        break;
    }
    // Reached for Mdd through the break, which gives the function a return on every path.
    return ReadMdd(path, settings, frames);
}

} // namespace

QString CheckVertexCache(VertexCacheKind kind, const QString& path, const VertexCacheImport& settings)
{
    VertexCacheImport anyCount = settings;
    // There is no target here, and a negative count makes the readers accept any.
    anyCount.m_VertexCount = -1;
    VertexCacheFrames frames;
    // Must exist before the reader runs, so that its messages are collected instead of shown.
    const HeldMessages held;
    const VertexCacheResult result = ReadCache(kind, path, anyCount, frames);
    // A cache that reads gives an empty string even if a message was held, such as the one for a
    // missing Maya XML file.
    return result.m_Read ? QString() : held.Text();
}

bool LoadVertexCache(
    VertexCacheKind kind, const QString& path, MatShape* target, const VertexCacheImport& asked, Library& library)
{
    if (!target)
        return false;
    if (!asked.m_Axes.IsValid()) {
        ShowMessage(InvalidAxesMessage());
        return false;
    }
    InteractiveMesh* mesh = MeshOf(*target);
    VertexCacheImport settings = asked;
    // Without a mesh the file is still read with any count, so damage is reported and the import
    // recorded before the function gives up.
    settings.m_VertexCount = mesh ? static_cast<int64_t>(mesh->GetVertexCount()) : -1;
    VertexCacheFrames frames;
    const VertexCacheResult result = ReadCache(kind, path, settings, frames);
    // Comes before the success test, because a file that opened but was refused is recorded too.
    if (result.m_Opened)
        RecordImport(path, *target, asked, kind, library);
    if (!mesh || !result.m_Read)
        return false;
    // Taken before the frames are moved away below; afterwards the list could no longer be relied
    // on for its size.
    const unsigned count = static_cast<unsigned>(frames.m_Frames.size());
    const int vertexCount = static_cast<int>(mesh->GetVertexCount());
    if (kind == VertexCacheKind::PointCache2) {
        AddToMotion(new DeformableBodyAnimation(
                        mesh, std::move(frames.m_Frames), frames.m_StartTime, count, vertexCount, frames.m_TimeStep),
            library);
        return true;
    }
    // These point into the local frames, so they are valid only until this function returns, and
    // the frame lists must not be resized meanwhile.
    std::vector<const vec3*> framePointers;
    framePointers.reserve(count);
    for (const std::vector<vec3>& frame : frames.m_Frames)
        framePointers.push_back(frame.data());
    AddToMotion(new DeformableBodyAnimation(mesh, framePointers, frames.m_Times, count, vertexCount), library);
    return true;
}

} // namespace Tandrel
