// The vertex-cache imports onto a scene object: the cache's frames become
// an animation of the target's mesh in the scene root's motion controller,
// rewound to its start, when the target is driven by an interactive mesh of
// the cache's vertex count; otherwise nothing is made and nothing is said.
// A null target does nothing; axes past 0..2 are reported. The import is
// recorded in the scene root (Library::GetAnimationImport) whenever the
// file opened.
#pragma once

#include <QString>

namespace Tandrel {

class Library;
class MatShape;
struct VertexCacheImport;

enum class VertexCacheKind { Maya, PointCache2, Mdd };

// path: for a Maya cache the chunk file. The settings' time scale counts
// for the Maya cache and ".mdd", the frame rate for ".pc2"; the target's
// vertex count takes the place of theirs. True when an animation was made.
bool LoadVertexCache(
    VertexCacheKind kind, const QString& path, MatShape* target, const VertexCacheImport& settings, Library& library);
// The cache read as LoadVertexCache reads it, onto any vertex count, with
// nothing changed and no box shown: why the reader refused it (the text of
// its boxes), or empty when it read or held no frame without a word.
QString CheckVertexCache(VertexCacheKind kind, const QString& path, const VertexCacheImport& settings);

} // namespace Tandrel
