/*
 * Swaps both ends of a seam line with stored outline positions. Positions are kept as numbers
 * along the whole outline and turned back into a line and a parameter on it at each swap, so the
 * record holds no pointers to the end lines.
 */
#include "PatternEditor/Undo/Seams/UnReTranslateSeamLine.h"

#include "PatternEditor/Seams/SeamLinePair.h"
#include "PatternEditor/Shapes/Shape2D.h"
#include "PatternEditor/Undo/UndoRefresh.h"

namespace Tandrel {

UnReTranslateSeamLine::UnReTranslateSeamLine(
    PatternEditor* editor, SeamLinePair* pair, SeamLine* seamLine, float oldStart, float oldEnd)
    : m_Pair(pair)
    , m_SeamLine(seamLine)
    , m_Start(oldStart)
    , m_End(oldEnd)
{
    ShowInSceneTree(editor, m_Pair);
}

void UnReTranslateSeamLine::Undo(PatternEditor* editor)
{
    // Both current positions are read before either end is moved, since SetEndPoint overwrites
    // them.
    const float start = m_SeamLine->GetStartLine()->ToOutlineParameter(m_SeamLine->GetStartParameter());
    const float end = m_SeamLine->GetEndLine()->ToOutlineParameter(m_SeamLine->GetEndParameter());
    const LineList& lines = m_SeamLine->GetShape()->GetLineList();
    float t = 0.0f;
    // The lookup yields the line and writes the parameter on it to t; without a line the end is
    // not set.
    if (Line* line = lines.LineAtOutlineParameter(m_Start, t))
        m_SeamLine->SetEndPoint(true, line, t);
    if (Line* line = lines.LineAtOutlineParameter(m_End, t))
        m_SeamLine->SetEndPoint(false, line, t);
    m_Start = start;
    m_End = end;
    ShowInSceneTree(editor, m_Pair);
}

int UnReTranslateSeamLine::MarkUpdateLevel()
{
    MarkShape(m_Pair->GetFirst().GetShape(), LEVEL_TOPOLOGY);
    MarkShape(m_Pair->GetSecond().GetShape(), LEVEL_TOPOLOGY);
    return LEVEL_TOPOLOGY;
}

} // namespace Tandrel
