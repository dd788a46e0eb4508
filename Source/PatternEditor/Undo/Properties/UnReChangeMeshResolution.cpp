/*
 * Swaps each pattern's mesh resolution with the stored distance at the same index, so running it
 * twice restores the first state.
 */
#include "PatternEditor/Undo/Properties/UnReChangeMeshResolution.h"

#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Undo/UndoRefresh.h"

namespace Tandrel {

UnReChangeMeshResolution::UnReChangeMeshResolution(
    PatternEditor*, const std::vector<Pattern*>& patterns, const std::vector<float>& distances)
    : m_Patterns(patterns)
    , m_Distances(distances)
{
    // Keeps both lists equally long: with 3 patterns and 2 distances, the third distance becomes
    // 0.
    m_Distances.resize(m_Patterns.size(), 0.0f);
}

void UnReChangeMeshResolution::Undo(PatternEditor* editor)
{
    for (std::size_t i = 0; i < m_Patterns.size(); ++i) {
        const float current = m_Patterns[i]->GetMeshResolution();
        m_Patterns[i]->SetMeshResolution(m_Distances[i]);
        m_Distances[i] = current;
    }
    ShowInSceneTree(editor, m_Patterns.empty() ? nullptr : m_Patterns.front());
}

} // namespace Tandrel
