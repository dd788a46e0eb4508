#include "PatternEditor/Undo/Properties/UnReSetArrangementPoint.h"

#include "PatternEditor/Editor/EditorFixtures.h"

#include <gtest/gtest.h>

using Tandrel::Arrangement;
using TandrelTest::EditorInHeadlessWindow;
using TandrelTest::Rectangle;

namespace {
Arrangement Placed(const char* board, float x, float y, float offset)
{
    Arrangement arrangement;
    arrangement.SetBoardName(QString::fromLatin1(board));
    arrangement.SetPositionX(x);
    arrangement.SetPositionY(y);
    arrangement.SetOffset(offset);
    return arrangement;
}
} // namespace

TEST(UnReSetArrangementPoint, EachPatternGetsItsOwnArrangementBack)
{
    EditorInHeadlessWindow window;
    Tandrel::Pattern& front = window.AddPattern(Rectangle(vec2(0, 0), vec2(100, 100)));
    Tandrel::Pattern& back = window.AddPattern(Rectangle(vec2(200, 0), vec2(300, 100)));
    front.SetArrangement(Placed("Front", 10, 20, 5));
    back.SetArrangement(Placed("Back", -10, 40, 15));
    Tandrel::PatternList placed;
    placed.PushBack(&front);
    placed.PushBack(&back);
    // What a click on an arrangement point does: the old arrangements are
    // copied, both patterns go to the point, one record.
    const std::vector<Arrangement> before {front.GetArrangement(), back.GetArrangement()};
    const Arrangement point = Placed("Left", 0, 0, 30);
    front.SetArrangement(point);
    back.SetArrangement(point);
    window.m_Editor.PushUndo(new Tandrel::UnReSetArrangementPoint(&window.m_Editor, placed, before));
    EXPECT_EQ(window.m_Editor.GetUndoRecord(0)->GetUpdateLevel(), 0);

    window.m_Editor.Undo();
    EXPECT_EQ(front.GetArrangement().GetBoardName(), QStringLiteral("Front"));
    EXPECT_FLOAT_EQ(front.GetArrangement().GetPositionY(), 20.0f);
    EXPECT_EQ(back.GetArrangement().GetBoardName(), QStringLiteral("Back"));
    EXPECT_FLOAT_EQ(back.GetArrangement().GetOffset(), 15.0f);
    window.m_Editor.Redo();
    EXPECT_EQ(front.GetArrangement().GetBoardName(), QStringLiteral("Left"));
    EXPECT_EQ(back.GetArrangement().GetBoardName(), QStringLiteral("Left"));
    EXPECT_FLOAT_EQ(back.GetArrangement().GetOffset(), 30.0f);

    // A record of no patterns does nothing.
    Tandrel::UnReSetArrangementPoint empty(&window.m_Editor, Tandrel::PatternList(), {});
    empty.Undo(&window.m_Editor);
    EXPECT_EQ(front.GetArrangement().GetBoardName(), QStringLiteral("Left"));
}
