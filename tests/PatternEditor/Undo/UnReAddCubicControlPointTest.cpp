#include "PatternEditor/Undo/UnReAddCubicControlPoint.h"

#include "PatternEditor/Editor/EditorFixtures.h"
#include "PatternEditor/Undo/UnReSelection.h"

#include <gtest/gtest.h>

using Tandrel::Line;
using Tandrel::Pattern;
using Tandrel::Point;
using Tandrel::PointList;
using Tandrel::UnReAddCubicControlPoint;
using TandrelTest::EditorInHeadlessWindow;
using TandrelTest::Rectangle;

TEST(UnReAddCubicControlPoint, AStraightLineBecomesACubicWithOnePointAndBack)
{
    EditorInHeadlessWindow window;
    Pattern& pattern = window.AddPattern(Rectangle({0, 0}, {200, 200}));
    pattern.SetEditState(0);
    Line* line = pattern.GetLineList()[0];
    ASSERT_TRUE(pattern.PickLine({100.0f, 0.0f}, 1.0f));
    const PointList before;
    Point* inserted = nullptr;
    ASSERT_TRUE(pattern.InsertPointAtPicked(inserted));
    ASSERT_EQ(line->GetKind(), Line::CUBIC_CURVE);
    window.m_Editor.PushUndo(new UnReAddCubicControlPoint(
        &window.m_Editor, &pattern, before, inserted, 0, Line::STRAIGHT, {}, Tandrel::SaveSceneSelection()));
    EXPECT_EQ(window.m_Editor.GetUndoRecord(0)->GetUpdateLevel(), 4);
    window.m_Editor.Undo();
    EXPECT_EQ(line->GetKind(), Line::STRAIGHT);
    EXPECT_TRUE(line->GetControlPoints().IsEmpty());
    EXPECT_EQ(window.m_Editor.GetUndoRecord(0)->MarkUpdateLevel(), 4);
    EXPECT_EQ(pattern.GetEditState(), 4);
    window.m_Editor.Redo();
    EXPECT_EQ(line->GetKind(), Line::CUBIC_CURVE);
    ASSERT_EQ(line->GetControlPoints().Size(), 1u);
    EXPECT_EQ(line->GetControlPoints()[0], inserted);
}
