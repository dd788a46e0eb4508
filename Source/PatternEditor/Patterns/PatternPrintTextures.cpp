#include "PatternEditor/Patterns/MeshLookup.h"
#include "PatternEditor/Patterns/Pattern.h"

namespace Tandrel {

void Pattern::RemoveSelectedPrintTextures(PrintTextureList& removed)
{
    const std::size_t first = removed.Size();
    m_PrintTextures.RemoveSelected(removed);
    for (std::size_t i = first; i < removed.Size(); ++i)
        m_PrintTextureOwners.Remove(removed[i]);
}

void Pattern::ClipPrintTextures()
{
    if (m_PrintTextures.IsEmpty())
        return;
    MeshLookup lookup;
    BuildMeshLookup(lookup);
    m_PrintTextures.ClipToPatternMesh(GetWorldMatrix(), m_MeshPoints2D, m_MeshVertexCount, m_TriangleCount,
        m_TriangleIndices, lookup.m_Triangles, lookup.m_Grid);
}

} // namespace Tandrel
