/*
 * Swaps the active and frozen flags of patterns with stored ones and inverts the active flag of
 * seam-line pairs. Pattern states are applied to the cloth first, then the seam springs are
 * updated, and a synchronisation follows if pairs are listed. The constructor changes no flags; it
 * records the old ones and refreshes the trees.
 */
#include "PatternEditor/Undo/Seams/UnReActivatePatternAndSeamLine.h"

#include "Cloth/ClothController.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Undo/Lists/ListExchange.h"
#include "PatternEditor/Undo/UndoRefresh.h"

namespace Tandrel {

namespace {
bool FitsPatterns(const std::vector<bool>& bits, const PatternList& patterns)
{
    // For 3 patterns, 0 or 3 flags fit and 2 do not; an empty list means that this flag is not
    // recorded.
    return bits.empty() || bits.size() == patterns.Size();
}
} // namespace

UnReActivatePatternAndSeamLine::UnReActivatePatternAndSeamLine(PatternEditor* editor, const PatternList& patterns,
    const SeamLinePairList& pairs, const std::vector<bool>& oldActive, const std::vector<bool>& oldFrozen)
{
    if (FitsPatterns(oldActive, patterns) && FitsPatterns(oldFrozen, patterns)) {
        AssignView(m_Patterns, patterns);
        AssignView(m_Pairs, pairs);
        m_Active = oldActive;
        m_Frozen = oldFrozen;
    }
    Refresh(editor);
}

void UnReActivatePatternAndSeamLine::Undo(PatternEditor* editor)
{
    ClothController* cloth = g_Library.GetClothController();
    if (cloth) {
        for (std::size_t i = 0; i < m_Patterns.Size(); ++i) {
            Pattern* pattern = m_Patterns[i];
            // False for every pattern when the list is empty, which leaves that flag alone.
            if (i < m_Active.size()) {
                const bool current = pattern->IsSimulationActive();
                pattern->SetSimulationActive(m_Active[i], cloth, false);
                m_Active[i] = current;
            }
            if (i < m_Frozen.size()) {
                const bool current = pattern->IsFrozen();
                pattern->SetFrozen(m_Frozen[i], cloth, false);
                m_Frozen[i] = current;
            }
        }
        // Called once, after all patterns have their new flags.
        cloth->ApplyPatternStates();
    }
    // Pairs need no stored flag, since inverting twice gives back the first value.
    for (SeamLinePair* pair : m_Pairs)
        pair->SetActive(!pair->IsActive());
    if (cloth)
        cloth->UpdateSeamSprings();
    if (!m_Pairs.IsEmpty() && editor)
        editor->Synchronize(true, true);
    Refresh(editor);
}

void UnReActivatePatternAndSeamLine::Refresh(PatternEditor* editor) const
{
    // Patterns take precedence: pairs are selected only if no pattern is listed.
    if (!m_Patterns.IsEmpty())
        ShowInSceneTree(editor, m_Patterns.Front());
    else if (!m_Pairs.IsEmpty())
        SelectElementsInTrees(editor, std::vector<Element*>(m_Pairs.begin(), m_Pairs.end()));
}

} // namespace Tandrel
