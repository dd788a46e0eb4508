#include "PatternEditor/Shapes/PrintTextureList.h"

#include <algorithm>

namespace Tandrel {

void PrintTextureList::ClipToPatternMesh(const mat3& patternWorld, const vec2* meshPoints,
    std::uint32_t meshVertexCount, std::uint32_t triangleCount, const std::uint32_t* triangleIndices,
    std::vector<MeshLookupTriangle>& lookupTriangles, const Voxel& lookupGrid)
{
    for (PrintTexture* print : *this)
        print->ClipToPatternMesh(
            patternWorld, meshPoints, meshVertexCount, triangleCount, triangleIndices, lookupTriangles, lookupGrid);
}

void PrintTextureList::RemoveSelected(PrintTextureList& removed)
{
    removed.SetOwns(true);
    for (std::size_t i = 0; i < Size();) {
        PrintTexture* print = (*this)[i];
        if (!print->IsSelected()) {
            ++i;
            continue;
        }
        print->DetachFromParent();
        RemoveAt(i);
        removed.PushBack(print);
    }
}

bool PrintTextureList::VertexRecordsFit(std::uint32_t patternVertexCount) const
{
    return std::all_of(
        begin(), end(), [&](const PrintTexture* print) { return print->VertexRecordsFit(patternVertexCount); });
}

void PrintTextureList::DrawGL(int mode)
{
    for (PrintTexture* print : *this)
        print->DrawGL(mode, 0);
}

void PrintTextureList::DrawTextured(bool enabled)
{
    for (PrintTexture* print : *this)
        print->DrawTextured(enabled);
}

} // namespace Tandrel
