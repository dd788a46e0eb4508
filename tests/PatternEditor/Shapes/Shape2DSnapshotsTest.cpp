#include "PatternEditor/Shapes/Shape2D.h"

#include "PatternEditor/Shapes/ShapeFixtures.h"
#include "PatternEditor/Shapes/ShapeOutlineCopy.h"
#include "PatternEditor/Shapes/ShapePointLine.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using Tandrel::Line;
using Tandrel::Point;
using Tandrel::Shape2D;
using Tandrel::ShapeOutlineCopy;
using TandrelTest::BuildOutline;

// Every field an undo step must put back, point by point and line by line.
struct OutlineFields {
    std::vector<std::tuple<const Point*, float, float, bool>> points;
    std::vector<std::tuple<const Line*, const Point*, const Point*, int, int, bool, bool>> lines;
    bool operator==(const OutlineFields&) const = default;
};

OutlineFields Fields(const Shape2D& shape)
{
    OutlineFields f;
    for (const Point* p : shape.GetPointList())
        f.points.emplace_back(p, p->GetPosition().x, p->GetPosition().y, p->IsSelected());
    for (const Line* l : shape.GetLineList())
        f.lines.emplace_back(
            l, l->GetStart(), l->GetEnd(), l->GetKind(), l->GetGid(), l->IsSelected(), l->IsRubberBand());
    return f;
}

TEST(Shape2DSnapshots, OutlineCopyRestoresTheShapeListExactly)
{
    Shape2D shapes[2];
    BuildOutline(shapes[0], TandrelTest::SQUARE, true);
    BuildOutline(shapes[1], {{0, 0}, {4, 0}, {4, 4}, {2, 6}, {0, 4}}, true);
    shapes[0].GetPointList()[2]->SetSelected(true);
    shapes[1].GetLineList()[3]->SetSelectedFlag(true);
    shapes[1].GetLineList()[1]->SetRubberBand(true);
    const OutlineFields before[2] = {Fields(shapes[0]), Fields(shapes[1])};

    std::vector<ShapeOutlineCopy> copies;
    for (Shape2D& shape : shapes)
        Shape2D::AppendOutlineCopy(&shape, copies);
    ASSERT_EQ(copies.size(), 2u);

    // The delete's working lists lose items (the owning lists keep them).
    for (Shape2D& shape : shapes) {
        shape.GetPointList().RemoveAt(1);
        shape.GetLineList().RemoveAt(0);
    }
    // Undo puts the copied lists back.
    for (ShapeOutlineCopy& copy : copies) {
        copy.GetShape()->GetPointList().Items() = copy.GetPoints().Items();
        copy.GetShape()->GetLineList().Items() = copy.GetLines().Items();
    }
    EXPECT_EQ(Fields(shapes[0]), before[0]);
    EXPECT_EQ(Fields(shapes[1]), before[1]);
    EXPECT_FALSE(copies[0].GetPoints().Owns());
}

TEST(Shape2DSnapshots, OutlineCopyOnlyForShapesThatStay)
{
    struct Case {
        const char* name;
        std::vector<vec2> outline;
        std::vector<int> selectedPoints;
        bool selectAll;
        std::size_t copies;
    };
    const Case cases[] = {
        {"nothing selected", TandrelTest::SQUARE, {}, false, 0},
        {"fully selected", TandrelTest::SQUARE, {}, true, 0},
        {"triangle losing a point", TandrelTest::UNIT_TRIANGLE, {0}, false, 0},
        {"square losing a point", TandrelTest::SQUARE, {0}, false, 1},
    };
    for (const Case& c : cases) {
        Shape2D shape;
        BuildOutline(shape, c.outline, true);
        for (int i : c.selectedPoints)
            shape.GetPointList()[i]->SetSelected(true);
        if (c.selectAll)
            shape.Select();
        std::vector<ShapeOutlineCopy> copies;
        Shape2D::AppendOutlineCopy(&shape, copies);
        ASSERT_EQ(copies.size(), c.copies) << c.name;
        if (c.copies) {
            EXPECT_EQ(copies[0].GetPoints().Size(), 4u);
            EXPECT_EQ(copies[0].GetLines().Size(), 4u);
            EXPECT_EQ(copies[0].GetExtra(), nullptr);
        }
    }
}

TEST(Shape2DSnapshots, PointMoveRecordUndoesExactly)
{
    Shape2D shape;
    BuildOutline(shape, TandrelTest::SQUARE, true);
    const OutlineFields before = Fields(shape);
    shape.GetPointList()[1]->SetSelected(true);
    Tandrel::PointList endPoints;
    endPoints.CollectLineEndPoints(shape.GetLineList());
    std::vector<vec2> offsets;
    shape.ComputeMoveOffsets(endPoints, offsets, vec2(5, -2), 0);
    {
        Tandrel::ShapePointLine record(&shape, &endPoints, nullptr, &shape.GetLineList(), offsets);
        ASSERT_EQ(record.GetMovedEndPoints().Size(), 1u);
        ASSERT_EQ(record.GetOffsets().size(), 1u);
        Point* moved = record.GetMovedEndPoints()[0];
        moved->SetPosition(moved->GetPosition() + record.GetOffsets()[0]);
        EXPECT_EQ(shape.GetPointList()[1]->GetPosition(), vec2(15, -2));
        moved->SetPosition(moved->GetPosition() - record.GetOffsets()[0]);
    } // not owning: the record deletes nothing
    shape.GetPointList()[1]->SetSelected(false);
    EXPECT_EQ(Fields(shape), before);
}

TEST(Shape2DSnapshots, RubberBandFlagOfSelectedLinesOnly)
{
    Shape2D shape;
    BuildOutline(shape, TandrelTest::SQUARE, true);
    shape.GetLineList()[2]->SetRubberBand(true);
    shape.GetLineList()[1]->SetSelectedFlag(true);
    shape.GetLineList()[3]->SetSelectedFlag(true);
    shape.SetSelectedRubberBandFlag(true);
    EXPECT_EQ(shape.GetRubberBandFlags(), (std::vector<bool> {false, true, true, true}));
    shape.SetSelectedRubberBandFlag(false);
    EXPECT_EQ(shape.GetRubberBandFlags(), (std::vector<bool> {false, false, true, false}));
}

} // namespace
