#include "PatternEditor/Undo/UnReFunction.h"

#include "PatternEditor/Shapes/Shape2D.h"

namespace Tandrel {

void UnReFunction::Undo(PatternEditor*)
{
}

void UnReFunction::Redo(PatternEditor*)
{
}

int UnReFunction::GetUpdateLevel()
{
    return LEVEL_NONE;
}

int UnReFunction::MarkUpdateLevel()
{
    return GetUpdateLevel();
}

void UnReFunction::MarkShape(Shape2D* shape, int level)
{
    if (shape == nullptr)
        return;
    if (level == LEVEL_TOPOLOGY || level > shape->GetEditState())
        shape->SetEditState(level);
}

} // namespace Tandrel
