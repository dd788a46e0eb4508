/*
 * Swaps a shape's hole flag with the stored one, which is its own inverse.
 */
#include "PatternEditor/Undo/Properties/UnReConvertToHole.h"

#include "PatternEditor/Shapes/Shape2D.h"
#include "PatternEditor/Undo/UndoRefresh.h"

namespace Tandrel {

UnReConvertToHole::UnReConvertToHole(PatternEditor* editor, Shape2D* shape, bool storedHole)
    : m_Shape(shape)
    , m_StoredHole(storedHole)
{
    ShowInTrees(editor, nullptr);
}

void UnReConvertToHole::Undo(PatternEditor*)
{
    const bool current = m_Shape->IsHole();
    m_Shape->SetHole(m_StoredHole);
    m_StoredHole = current;
    // Comes after SetHole so that the colour is reset under the new flag.
    m_Shape->ResetColor();
}

} // namespace Tandrel
