// The vertex-cache imports onto a scene object (Files/Mesh/VertexCacheLoader).
#include "GuiBase/SceneGraph.h"

#include "Files/Mesh/VertexCacheLoader.h"
#include "Files/Mesh/VertexCacheReaders.h"
#include "Ingredient/Scene/Library.h"

namespace Tandrel {

namespace {

// The settings the three cache formats share. Time scale and frame rate keep the defaults of
// VertexCacheImport until the caller sets the one its format uses.
VertexCacheImport ImportOf(float scale, int fromX, int fromY, int fromZ, bool invertX, bool invertY, bool invertZ)
{
    VertexCacheImport settings;
    settings.m_Scale = scale;
    settings.m_Axes = MeshAxes(fromX, fromY, fromZ, invertX, invertY, invertZ);
    return settings;
}

} // namespace

// Maya caches are timed by a scale; the frame rate stays at its default. LoadAnimation passes the
// shape it found by name, which is null when no shape matches, and target goes on to
// LoadVertexCache as it came.
bool SceneGraph::LoadMayaCache(const QString& path, MatShape* target, float scale, int fromX, int fromY, int fromZ,
    bool invertX, bool invertY, bool invertZ, float timeScale)
{
    VertexCacheImport settings = ImportOf(scale, fromX, fromY, fromZ, invertX, invertY, invertZ);
    settings.m_TimeScale = timeScale;
    return LoadVertexCache(VertexCacheKind::Maya, path, target, settings, g_Library);
}

// Takes a frame rate where the other two formats take a time scale, so the last float must not be
// confused between them.
bool SceneGraph::LoadPointCache2(const QString& path, MatShape* target, float scale, int fromX, int fromY, int fromZ,
    bool invertX, bool invertY, bool invertZ, float frameRate)
{
    VertexCacheImport settings = ImportOf(scale, fromX, fromY, fromZ, invertX, invertY, invertZ);
    settings.m_FrameRate = frameRate;
    return LoadVertexCache(VertexCacheKind::PointCache2, path, target, settings, g_Library);
}

// Timed like a Maya cache; only the kind handed to the loader differs.
bool SceneGraph::LoadMdd(const QString& path, MatShape* target, float scale, int fromX, int fromY, int fromZ,
    bool invertX, bool invertY, bool invertZ, float timeScale)
{
    VertexCacheImport settings = ImportOf(scale, fromX, fromY, fromZ, invertX, invertY, invertZ);
    settings.m_TimeScale = timeScale;
    return LoadVertexCache(VertexCacheKind::Mdd, path, target, settings, g_Library);
}

} // namespace Tandrel
