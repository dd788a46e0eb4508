#include "PatternEditor/Shapes/ShapeOutlineCopy.h"

#include "PatternEditor/Shapes/ShapeFixtures.h"
#include "PatternEditor/Shapes/ShapePointLine.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Tandrel::Shape2D;
using Tandrel::ShapeOutlineCopy;
using TandrelTest::BuildOutline;

TEST(ShapeOutlineCopy, HoldsTheShapesObjectsWithoutOwningThem)
{
    Shape2D shape;
    BuildOutline(shape, TandrelTest::SQUARE, true);
    {
        auto snapshot = std::make_unique<ShapeOutlineCopy>(&shape);
        EXPECT_EQ(snapshot->GetShape(), &shape);
        EXPECT_EQ(snapshot->GetPoints().Items(), shape.GetPointList().Items());
        EXPECT_EQ(snapshot->GetLines().Items(), shape.GetLineList().Items());
        EXPECT_FALSE(snapshot->GetPoints().Owns());
        EXPECT_EQ(snapshot->GetExtra(), nullptr);
        snapshot->SetExtra(&shape);
        const ShapeOutlineCopy copy(*snapshot);
        EXPECT_EQ(copy.GetExtra(), &shape);
        EXPECT_EQ(copy.GetLines().Items(), shape.GetLineList().Items());
    }
    // Both snapshots are gone; the shape's points and lines live on.
    EXPECT_EQ(shape.GetLineList()[0]->GetStart(), shape.GetPointList()[0]);
    EXPECT_EQ(shape.GetPointList()[2]->GetPosition(), vec2(10, 10));
}

TEST(ShapePointLine, CopiesTheGeometryAndForwardsTransforms)
{
    Shape2D shape;
    BuildOutline(shape, TandrelTest::SQUARE, true);
    shape.Select();
    Tandrel::ShapePointLine snapshot(&shape);
    ASSERT_EQ(snapshot.GetPointList().Size(), 4u);
    EXPECT_NE(snapshot.GetPointList()[0], shape.GetPointList()[0]);
    const float move[2] = {5, 0};
    snapshot.Transform(0, move, 0, vec2(0, 0));
    EXPECT_EQ(shape.GetLocalMatrix()[6], 5.0f);
    EXPECT_EQ(snapshot.GetLocalMatrix()[6], 0.0f);
    vec2 min(1e9f, 1e9f);
    vec2 max(-1e9f, -1e9f);
    Tandrel::ExpandBoundsByShapePoints(snapshot, min, max);
    EXPECT_EQ(min, vec2(5, 0));
    EXPECT_EQ(max, vec2(15, 10));
}

} // namespace
