#include "PatternEditor/Undo/UndoPatternAndShape.h"

#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Undo/Lists/ListExchange.h"

namespace Tandrel {

UndoPatternAndShape::UndoPatternAndShape(const UndoPatternAndShape& other)
{
    *this = other;
}

UndoPatternAndShape& UndoPatternAndShape::operator=(const UndoPatternAndShape& other)
{
    if (this == &other)
        return *this;
    m_Pattern = other.m_Pattern;
    AssignView(m_ShapesBefore, other.m_ShapesBefore);
    AssignView(m_ShapesToRemove, other.m_ShapesToRemove);
    AssignView(m_PrintTexturesBefore, other.m_PrintTexturesBefore);
    AssignView(m_PrintTexturesToRemove, other.m_PrintTexturesToRemove);
    return *this;
}

void DuplicateSelectedPatterns(
    Pattern* pattern, std::vector<UndoPatternAndShape>& snapshots, std::vector<ShapeOutlineCopy>& outlineCopies)
{
    if (pattern)
        pattern->RecordDeleteSnapshot(snapshots, outlineCopies);
}

} // namespace Tandrel
