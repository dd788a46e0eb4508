#include "PatternEditor/Undo/UnReDeleteCubicControlPoint.h"

#include "PatternEditor/Editor/EditorFixtures.h"

#include <gtest/gtest.h>

using Tandrel::Line;
using Tandrel::Pattern;
using Tandrel::Point;
using Tandrel::PointList;
using Tandrel::UnReDeleteCubicControlPoint;
using TandrelTest::EditorInHeadlessWindow;

TEST(UnReDeleteCubicControlPoint, UndoRestoresAllPointsInOrderWithTheKindAndNoneSelected)
{
    EditorInHeadlessWindow window;
    Pattern& pattern = window.AddPattern({{0, 0}, {300, 0}, {300, 200}, {0, 200}});
    Line* line = pattern.GetLineList()[0];
    line->Init(line->GetStart(), line->GetEnd(), {{-75.0f, -130.0f}, {0.0f, -140.0f}, {75.0f, -130.0f}},
        Line::CUBIC_CURVE, false, 0);
    pattern.UpdateGeometry();
    const std::vector<Point*> points = line->GetControlPoints().Items();
    ASSERT_EQ(points.size(), 3u);
    points[1]->SetSelected(true);
    PointList before;
    before.Items() = points;
    line->RemoveSelectedControlPoints();
    ASSERT_EQ(line->GetControlPoints().Size(), 2u);
    window.m_Editor.PushUndo(new UnReDeleteCubicControlPoint(&window.m_Editor, &pattern, before, 0, Line::CUBIC_CURVE));
    before.Items().clear();
    window.m_Editor.Undo();
    EXPECT_EQ(line->GetControlPoints().Items(), points);
    EXPECT_EQ(line->GetKind(), Line::CUBIC_CURVE);
    for (const Point* point : points)
        EXPECT_FALSE(point->IsSelected());
    window.m_Editor.Redo();
    EXPECT_EQ(line->GetControlPoints().Size(), 2u);
    EXPECT_EQ(window.m_Editor.GetUndoRecord(0)->MarkUpdateLevel(), 4);
}
