// The print textures of a pattern: its working list and its owner list,
// and the list that takes prints off a pattern. Owning only when marked so.
#pragma once

#include "Ingredient/Scene/TransformerVector.h"
#include "PatternEditor/Shapes/PrintTexture.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace Tandrel {

class PrintTextureList : public TransformerVector<PrintTexture*> {
public:
    explicit PrintTextureList(bool owns = false)
        : TransformerVector<PrintTexture*>(owns)
    {
    }
    PrintTextureList(const PrintTextureList&) = delete;
    PrintTextureList& operator=(const PrintTextureList&) = delete;

    void ClipToPatternMesh(const mat3& patternWorld, const vec2* meshPoints, std::uint32_t meshVertexCount,
        std::uint32_t triangleCount, const std::uint32_t* triangleIndices,
        std::vector<MeshLookupTriangle>& lookupTriangles, const Voxel& lookupGrid);
    // Takes every selected print off its parent node and out of this list,
    // in list order, into removed, which owns them from then on.
    void RemoveSelected(PrintTextureList& removed);
    bool VertexRecordsFit(std::uint32_t patternVertexCount) const;

    // The outlines, then the textured quads.
    void DrawGL(int mode);
    void DrawTextured(bool enabled);

    void WriteBinary(FILE* file) const;
    // Appends the stored prints. A count the bytes left cannot hold or one
    // broken print rejects them all: the list is left as it was.
    bool Read(FILE* file, std::uint32_t version, PatternEditor* editor, Pattern* pattern, const QString& folder,
        int bendingWingBase);
};

} // namespace Tandrel
