#include "PatternEditor/Shapes/Shape2D.h"

#include "PatternEditor/Shapes/ShapeFixtures.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Tandrel::Line;
using Tandrel::LineList;
using Tandrel::Point;
using Tandrel::PointList;
using Tandrel::Shape2D;
using TandrelTest::BuildOutline;
using TandrelTest::SQUARE;

// Every line starts where the one before ends, the last closing on the first.
void ExpectClosedChain(const Shape2D& shape)
{
    const LineList& lines = shape.GetLineList();
    ASSERT_FALSE(lines.IsEmpty());
    for (std::size_t i = 0; i < lines.Size(); ++i)
        EXPECT_EQ(lines[i]->GetEnd(), lines[(i + 1) % lines.Size()]->GetStart()) << i;
    EXPECT_EQ(lines.Size(), shape.GetPointList().Size());
}

std::vector<vec2> Positions(const Shape2D& shape)
{
    std::vector<vec2> positions;
    for (const Point* p : shape.GetPointList())
        positions.push_back(p->GetPosition());
    return positions;
}

TEST(Shape2DEditing, SplitAStraightLine)
{
    Shape2D shape;
    BuildOutline(shape, SQUARE, true);
    shape.SetPickedLine(shape.GetLineList()[0]);
    shape.SetPickedPosition(vec2(4, 0));
    ASSERT_TRUE(shape.CanSplitPickedLine());
    PointList newPoints(true);
    LineList newLines(true);
    Line* old = shape.GetLineList()[0];
    shape.SplitPickedLine(newPoints, newLines);
    ExpectClosedChain(shape);
    ASSERT_EQ(newPoints.Size(), 1u);
    EXPECT_EQ(shape.GetPointList()[1], newPoints[0]);
    EXPECT_TRUE(newPoints[0]->IsSelected());
    EXPECT_EQ(newLines.Size(), 2u);
    EXPECT_EQ(shape.GetLineList()[0]->GetKind(), Line::STRAIGHT);
    EXPECT_FALSE(shape.GetLineList().Contains(old));
    // The editor's undo record keeps the old line; here the test does.
    delete old;
    shape.GetOwnedPoints().Remove(newPoints[0]);
    shape.GetOwnedLines().Items() = {};
    shape.GetOwnedLines().SetOwns(false);
    for (Line* line : shape.GetLineList())
        if (!newLines.Contains(line))
            shape.GetOwnedLines().PushBack(line);
    shape.GetOwnedLines().SetOwns(true);
}

TEST(Shape2DEditing, SplitTheClosingLineAndRefuseSplitsAtTheEnds)
{
    Shape2D shape;
    BuildOutline(shape, SQUARE, true);
    Line* closing = shape.GetLineList()[3];
    shape.SetPickedLine(closing);
    shape.SetPickedPosition(vec2(0, 0.1f));
    EXPECT_TRUE(shape.CanSplitPickedLine());
    shape.SetPickedPosition(vec2(0, 0.09f));
    EXPECT_FALSE(shape.CanSplitPickedLine());
    shape.GetSplitPositions() = {vec2(0, 7), vec2(0, 3)};
    PointList newPoints(true);
    LineList newLines(true);
    shape.SplitPickedLine(newPoints, newLines);
    ExpectClosedChain(shape);
    EXPECT_EQ(Positions(shape).back(), vec2(0, 3));
    EXPECT_EQ(shape.GetPointList()[4]->GetPosition(), vec2(0, 7));
    shape.GetOwnedLines().Remove(closing);
    delete closing;
    for (Point* p : newPoints)
        shape.GetOwnedPoints().Remove(p);
    for (Line* l : newLines)
        shape.GetOwnedLines().Remove(l);
}

TEST(Shape2DEditing, SplitAQuadraticKeepsTwoQuadratics)
{
    Shape2D shape;
    BuildOutline(shape, {{0, 0}, {20, 0}}, false);
    Line* line = shape.GetLineList()[0];
    line->Init(line->GetStart(), line->GetEnd(), {vec2(10, 10)}, Line::QUADRATIC_CURVE, false, 0);
    shape.UpdateGeometry();
    shape.SetPickedLine(line);
    shape.SetPickedPosition(vec2(5, 3.75f));
    PointList newPoints(true);
    LineList newLines(true);
    shape.SplitPickedLine(newPoints, newLines);
    ASSERT_EQ(shape.GetLineList().Size(), 2u);
    for (const Line* piece : shape.GetLineList())
        EXPECT_EQ(piece->GetKind(), Line::QUADRATIC_CURVE);
    // The first control lies on the line from the start through the old
    // control point (y = x), the second on the one from there to the end.
    const vec2 left = shape.GetLineList()[0]->GetControlPoints()[0]->GetPosition();
    const vec2 right = shape.GetLineList()[1]->GetControlPoints()[0]->GetPosition();
    EXPECT_NEAR(left.x, left.y, 1e-3f);
    EXPECT_NEAR(right.y, 20.0f - right.x, 1e-3f);
    shape.GetOwnedLines().Remove(line);
    delete line;
    for (Point* p : newPoints)
        shape.GetOwnedPoints().Remove(p);
    for (Line* l : newLines)
        shape.GetOwnedLines().Remove(l);
}

TEST(Shape2DEditing, InsertACurvePointIntoAStraightLine)
{
    Shape2D shape;
    BuildOutline(shape, SQUARE, true);
    Line* line = shape.GetLineList()[0];
    shape.SetPickedLine(line);
    shape.SetPickedPosition(vec2(0.05f, 0));
    Point* added = nullptr;
    EXPECT_FALSE(shape.InsertPointAtPicked(added));
    shape.SetPickedPosition(vec2(5, 1));
    ASSERT_TRUE(shape.InsertPointAtPicked(added));
    EXPECT_EQ(line->GetKind(), Line::CUBIC_CURVE);
    ASSERT_EQ(line->GetControlPoints().Size(), 1u);
    EXPECT_EQ(line->GetControlPoints()[0], added);
    line->GetOwnedControlPoints().SetOwns(false);
    line->GetOwnedControlPoints().PushBack(added);
    line->GetOwnedControlPoints().SetOwns(true);
}

TEST(Shape2DEditing, DeleteKeepsTheOutlineClosedAndItsKinds)
{
    Shape2D shape;
    BuildOutline(shape, {{0, 0}, {10, 0}, {10, 10}, {5, 15}, {0, 10}}, true);
    Line* curve = shape.GetLineList()[3];
    curve->Init(curve->GetStart(), curve->GetEnd(), {vec2(2, 14)}, Line::QUADRATIC_CURVE, false, 0);
    shape.UpdateGeometry();
    Point* corner = shape.GetPointList()[1];
    corner->SetSelected(true);
    const std::vector<Line*> before = shape.GetLineList().Items();
    LineList* added = nullptr;
    ASSERT_TRUE(shape.DeleteSelectedItems(added));
    std::unique_ptr<LineList> addedLines(added);
    ExpectClosedChain(shape);
    EXPECT_EQ(shape.GetPointList().Size(), 4u);
    ASSERT_EQ(addedLines->Size(), 1u);
    EXPECT_EQ((*addedLines)[0]->GetStart()->GetPosition(), vec2(0, 0));
    EXPECT_EQ((*addedLines)[0]->GetEnd()->GetPosition(), vec2(10, 10));
    // Inserted after the line that ends at its start point.
    EXPECT_EQ(shape.GetLineList()[3], (*addedLines)[0]);
    EXPECT_EQ(shape.GetLineList()[1]->GetKind(), Line::QUADRATIC_CURVE);
    // The shape keeps owning what left its outline; the new line is the
    // caller's until an undo record hands it over.
    addedLines->SetOwns(false);
    shape.GetOwnedLines().PushBack((*addedLines)[0]);

    Shape2D triangle;
    BuildOutline(triangle, TandrelTest::UNIT_TRIANGLE, true);
    triangle.GetPointList()[0]->SetSelected(true);
    EXPECT_FALSE(triangle.DeleteSelectedItems(added));
    EXPECT_EQ(triangle.GetPointList().Size(), 3u);
}

TEST(Shape2DEditing, UnfoldMirrorsAboutTheFoldLine)
{
    Shape2D shape;
    BuildOutline(shape, SQUARE, true);
    PointList newPoints(true);
    LineList newLines(true);
    Shape2D open;
    BuildOutline(open, SQUARE, false);
    EXPECT_FALSE(open.UnfoldAboutLine(newPoints, newLines, open.GetLineList()[0]));

    Line* axis = shape.GetLineList()[0];
    ASSERT_TRUE(shape.UnfoldAboutLine(newPoints, newLines, axis));
    ExpectClosedChain(shape);
    EXPECT_EQ(shape.GetLineList().Size(), 6u);
    EXPECT_FALSE(shape.GetLineList().Contains(axis));
    const std::vector<vec2> expected = {{0, 0}, {0, -10}, {10, -10}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<vec2> got = Positions(shape);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(got[i].y, expected[i].y, 1e-4f) << i;
    }
    newPoints.SetOwns(false);
    newLines.SetOwns(false);
    for (Point* p : newPoints)
        shape.GetOwnedPoints().PushBack(p);
    for (Line* l : newLines)
        shape.GetOwnedLines().PushBack(l);
}

TEST(Shape2DEditing, MoveOffsetsOfADraggedCurve)
{
    Shape2D shape;
    BuildOutline(shape, {{0, 0}, {30, 0}}, false);
    Line* line = shape.GetLineList()[0];
    line->Init(line->GetStart(), line->GetEnd(), {vec2(10, 5), vec2(20, 5)}, Line::CUBIC_CURVE, false, 0);
    shape.UpdateGeometry();
    line->GetStart()->SetSelected(true);
    PointList ends;
    ends.CollectLineEndPoints(shape.GetLineList());
    std::vector<vec2> offsets;
    shape.ComputeMoveOffsets(ends, offsets, vec2(3, 0), 0);
    ASSERT_EQ(offsets.size(), 3u);
    EXPECT_EQ(offsets[0], vec2(3, 0));
    EXPECT_GT(offsets[1].x, offsets[2].x);
    offsets.clear();
    shape.ComputeMoveOffsets(ends, offsets, vec2(3, 0), 2);
    EXPECT_EQ(offsets.size(), 1u);
}

TEST(Shape2DEditing, ImportedOutlinesAreComparedWithinATenth)
{
    Shape2D shape;
    BuildOutline(shape, TandrelTest::UNIT_TRIANGLE, true);
    for (int i = 0; i < 3; ++i)
        shape.GetLineList()[static_cast<std::size_t>(i)]->SetGid(i + 1);
    EXPECT_FALSE(shape.DiffersFromImport({{0.05f, 0}, {10, 0}, {0, 10}}, {0, 0, 0}, nullptr, {1, 2, 3}));
    EXPECT_TRUE(shape.DiffersFromImport({{0.2f, 0}, {10, 0}, {0, 10}}, {0, 0, 0}, nullptr, {1, 2, 3}));
    EXPECT_TRUE(shape.DiffersFromImport({{0, 0}, {10, 0}, {0, 10}}, {0, 0, 0}, nullptr, {1, 2, 4}));
    EXPECT_TRUE(shape.DiffersFromImport({{0, 0}, {5, 1}, {10, 0}, {0, 10}}, {0, 2, 0, 0}, nullptr, {1, 2, 3}));
}

} // namespace
