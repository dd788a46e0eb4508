#include "PatternEditor/Undo/UnReMovePatternsIn3D.h"

#include "Cloth/ClothController.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Undo/UnReSetParameter.h"
#include "PatternEditor/Undo/UndoRefresh.h"

#include <algorithm>
#include <utility>

namespace Tandrel {

namespace {

// The pattern's cloth when every particle index lies in it; null otherwise.
ClothController* ClothOf(const Pattern& pattern)
{
    ClothController* cloth = pattern.IsInClothController() ? pattern.GetClothController() : nullptr;
    const std::uint32_t* particles = pattern.GetParticleIndices();
    if (cloth == nullptr || particles == nullptr)
        return nullptr;
    const std::uint32_t count = pattern.GetMeshVertexCount();
    const bool inside = std::all_of(
        particles, particles + count, [cloth](std::uint32_t particle) { return particle < cloth->GetVertexCount(); });
    return inside ? cloth : nullptr;
}

} // namespace

UnReMovePatternsIn3D::UnReMovePatternsIn3D(PatternEditor*, const std::vector<Pattern*>& patterns)
{
    m_Pieces.reserve(patterns.size());
    for (Pattern* pattern : patterns) {
        m_Pieces.push_back(Capture(*pattern));
        m_Pieces.back().retained = RetainSceneAsset(pattern);
    }
}

UnReMovePatternsIn3D::~UnReMovePatternsIn3D()
{
    for (const Piece& piece : m_Pieces) {
        if (piece.retained)
            ReleaseSceneAsset(piece.pattern);
    }
}

UnReMovePatternsIn3D::Piece UnReMovePatternsIn3D::Capture(Pattern& pattern)
{
    Piece piece;
    piece.pattern = &pattern;
    piece.placement = pattern.GetPlacementMatrix();
    if (const ClothController* cloth = ClothOf(pattern)) {
        const std::uint32_t* particles = pattern.GetParticleIndices();
        piece.positions.reserve(pattern.GetMeshVertexCount());
        for (std::uint32_t i = 0; i < pattern.GetMeshVertexCount(); ++i)
            piece.positions.push_back(cloth->m_Positions[particles[i]]);
    }
    return piece;
}

bool UnReMovePatternsIn3D::HasChanged() const
{
    return std::any_of(m_Pieces.begin(), m_Pieces.end(), [](const Piece& stored) {
        const Piece live = Capture(*stored.pattern);
        return live.placement != stored.placement || live.positions != stored.positions;
    });
}

void UnReMovePatternsIn3D::Undo(PatternEditor* editor)
{
    // Every live state is read before any is written: patterns sewn by a
    // weld share solver vertices.
    std::vector<Piece> live;
    live.reserve(m_Pieces.size());
    for (const Piece& stored : m_Pieces) {
        live.push_back(Capture(*stored.pattern));
        live.back().retained = stored.retained;
    }
    std::vector<ClothController*> cloths;
    for (std::size_t i = 0; i < m_Pieces.size(); ++i) {
        const Piece& stored = m_Pieces[i];
        Pattern& pattern = *stored.pattern;
        pattern.SetPlacementMatrix(stored.placement);
        // A pattern meshed anew since has other vertices; its place stays.
        ClothController* cloth = ClothOf(pattern);
        if (cloth == nullptr || stored.positions.size() != live[i].positions.size())
            continue;
        const std::uint32_t* particles = pattern.GetParticleIndices();
        for (std::size_t k = 0; k < stored.positions.size(); ++k) {
            cloth->m_Positions[particles[k]] = stored.positions[k];
            cloth->ResetVertex(particles[k]);
        }
        if (std::find(cloths.begin(), cloths.end(), cloth) == cloths.end())
            cloths.push_back(cloth);
    }
    m_Pieces = std::move(live);
    for (ClothController* cloth : cloths)
        cloth->UpdateRenderData(true);
    if (editor)
        editor->UpdatePickIn3DView();
    ShowInSceneTree(editor, m_Pieces.empty() ? nullptr : m_Pieces.front().pattern);
}

} // namespace Tandrel
