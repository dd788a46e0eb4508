// The vertex-cache imports onto a scene object.
#include "GuiBase/SceneGraph.h"

#include "Common/ErrorReport.h"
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

enum class CacheKind { Maya, PointCache2, Mdd };

InteractiveMesh* MeshOf(const MatShape& target)
{
    Shape* shape = target.GetShape();
    return shape ? dynamic_cast<InteractiveMesh*>(shape->GetOwnerController()) : nullptr;
}

void RecordImport(const QString& path, const MatShape& target, const VertexCacheImport& settings, CacheKind kind)
{
    AnimationImportSettings& record = g_Library.GetAnimationImport();
    record.m_CacheFile.SetFile(path);
    record.m_TargetName = target.GetName();
    record.m_Scale = settings.m_Scale;
    for (int i = 0; i < 3; ++i) {
        record.m_Axes[static_cast<size_t>(i)] = settings.m_Axes.from[i];
        record.m_Negate[static_cast<size_t>(i)] = settings.m_Axes.invert[i];
    }
    if (kind == CacheKind::PointCache2)
        record.m_FrameRate = settings.m_FrameRate;
    else
        record.m_TimeScale = settings.m_TimeScale;
    g_Library.SetPointCachePath(path);
}

void AddToMotion(DeformableBodyAnimation* animation)
{
    AnimationController& motion = g_Library.GetMotion();
    motion.AddInstance(animation, true);
    motion.SetCurrentTime(motion.GetStartTime());
}

bool LoadCache(const QString& path, MatShape* target, const VertexCacheImport& asked, CacheKind kind)
{
    if (!target)
        return false;
    if (!asked.m_Axes.IsValid()) {
        ShowMessage(InvalidAxesMessage());
        return false;
    }
    InteractiveMesh* mesh = MeshOf(*target);
    VertexCacheImport settings = asked;
    settings.m_VertexCount = mesh ? static_cast<int64_t>(mesh->GetVertexCount()) : -1;
    VertexCacheFrames frames;
    VertexCacheResult result;
    switch (kind) {
    case CacheKind::Maya:
        result = ReadMayaCache(path, settings, frames);
        break;
    case CacheKind::PointCache2:
        result = ReadPointCache2(path, settings, frames);
        break;
    case CacheKind::Mdd:
        result = ReadMdd(path, settings, frames);
        break;
    }
    if (result.m_Opened)
        RecordImport(path, *target, asked, kind);
    if (!mesh || !result.m_Read)
        return false;
    const unsigned count = static_cast<unsigned>(frames.m_Frames.size());
    const int vertexCount = static_cast<int>(mesh->GetVertexCount());
    if (kind == CacheKind::PointCache2) {
        AddToMotion(new DeformableBodyAnimation(
            mesh, std::move(frames.m_Frames), frames.m_StartTime, count, vertexCount, frames.m_TimeStep));
        return true;
    }
    std::vector<const vec3*> framePointers;
    framePointers.reserve(count);
    for (const std::vector<vec3>& frame : frames.m_Frames)
        framePointers.push_back(frame.data());
    AddToMotion(new DeformableBodyAnimation(mesh, framePointers, frames.m_Times, count, vertexCount));
    return true;
}

VertexCacheImport ImportOf(float scale, int fromX, int fromY, int fromZ, bool invertX, bool invertY, bool invertZ)
{
    VertexCacheImport settings;
    settings.m_Scale = scale;
    settings.m_Axes = MeshAxes(fromX, fromY, fromZ, invertX, invertY, invertZ);
    return settings;
}

} // namespace

bool SceneGraph::LoadMayaCache(const QString& path, MatShape* target, float scale, int fromX, int fromY, int fromZ,
    bool invertX, bool invertY, bool invertZ, float timeScale)
{
    VertexCacheImport settings = ImportOf(scale, fromX, fromY, fromZ, invertX, invertY, invertZ);
    settings.m_TimeScale = timeScale;
    return LoadCache(path, target, settings, CacheKind::Maya);
}

bool SceneGraph::LoadPointCache2(const QString& path, MatShape* target, float scale, int fromX, int fromY, int fromZ,
    bool invertX, bool invertY, bool invertZ, float frameRate)
{
    VertexCacheImport settings = ImportOf(scale, fromX, fromY, fromZ, invertX, invertY, invertZ);
    settings.m_FrameRate = frameRate;
    return LoadCache(path, target, settings, CacheKind::PointCache2);
}

bool SceneGraph::LoadMdd(const QString& path, MatShape* target, float scale, int fromX, int fromY, int fromZ,
    bool invertX, bool invertY, bool invertZ, float timeScale)
{
    VertexCacheImport settings = ImportOf(scale, fromX, fromY, fromZ, invertX, invertY, invertZ);
    settings.m_TimeScale = timeScale;
    return LoadCache(path, target, settings, CacheKind::Mdd);
}

} // namespace Tandrel
