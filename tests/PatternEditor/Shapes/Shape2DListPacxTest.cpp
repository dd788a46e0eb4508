#include "PatternEditor/Shapes/Shape2D.h"

#include "PatternEditor/Patterns/PacxRecords.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Geometry/RecordFile.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Tandrel::Line;
using Tandrel::PacxInternalShape;
using Tandrel::Pattern;
using Tandrel::Shape2D;
using Tandrel::Shape2DList;

// A closed triangle at the offset, its lines with GIDs gid * 10 + 1..3, each
// line with both end points as the editor's import hands them on.
PacxInternalShape Triangle(std::uint32_t gid, float offset, bool hole = true)
{
    PacxInternalShape record;
    record.gid = gid;
    record.hole = hole;
    record.transform[6] = 100.0f;
    const vec2 a(offset, 0), b(offset + 10, 0), c(offset, 10);
    const std::uint32_t first = gid * 10;
    record.lines = {
        {first + 1, Line::STRAIGHT, {a, b}}, {first + 2, Line::STRAIGHT, {b, c}}, {first + 3, Line::STRAIGHT, {c, a}}};
    return record;
}

// The same triangle in the form new shapes are built from: the shared end
// points left to the next line.
PacxInternalShape NewTriangle(std::uint32_t gid, float offset, bool hole = true)
{
    PacxInternalShape record = Triangle(gid, offset, hole);
    for (Tandrel::PacxLine& line : record.lines)
        line.points.pop_back();
    return record;
}

// The pattern owns the shapes it is given, as its readers leave it.
class PatternWithShapes {
public:
    void Own()
    {
        pattern.GetInternalShapeOwners().Items() = pattern.GetInternalShapes().Items();
        pattern.GetInternalShapeOwners().SetOwns(true);
    }
    std::vector<int> FileIds() const
    {
        std::vector<int> ids;
        for (const Shape2D* shape : pattern.GetInternalShapes())
            ids.push_back(shape->GetFileId());
        return ids;
    }
    Pattern pattern;
};

TEST(Shape2DListPacx, RecordsBecomeChildShapesInOrder)
{
    PatternWithShapes p;
    p.pattern.SetLocalMatrix(mat3 {{1, 0, 0, 0, 1, 0, 5, 0, 1}});
    Shape2DList& shapes = p.pattern.GetInternalShapes();
    ASSERT_TRUE(shapes.BuildFromRecords({NewTriangle(4, 0), NewTriangle(6, 20, false)}, nullptr, 0.0f, &p.pattern));
    p.Own();
    EXPECT_EQ(p.FileIds(), std::vector<int>({4, 6}));
    ASSERT_EQ(p.pattern.GetChildren().Size(), 2u);
    EXPECT_EQ(p.pattern.GetChildren()[1], shapes[1]);
    EXPECT_EQ(shapes[0]->GetParent(), &p.pattern);
    EXPECT_TRUE(shapes[0]->IsHole());
    EXPECT_FALSE(shapes[1]->IsHole());
    EXPECT_EQ(shapes[1]->GetLineList().Size(), 3u);
    EXPECT_EQ(shapes[1]->GetLocalMatrix()[6], 100.0f);
    // The world box is refreshed under the pattern: local 120 + pattern 5.
    EXPECT_FLOAT_EQ(shapes[1]->GetBoundingRectangle().m_MinX, 125.0f);

    // A record whose lines build nothing is left out.
    PacxInternalShape broken = NewTriangle(8, 0);
    broken.lines[1].points.clear();
    EXPECT_FALSE(shapes.BuildFromRecords({broken}, nullptr, 0.0f, &p.pattern));
    EXPECT_EQ(shapes.Size(), 2u);
}

TEST(Shape2DListPacx, UpdateRebuildsMatchesAddsNewAndDetachesTheRest)
{
    PatternWithShapes p;
    Shape2DList& shapes = p.pattern.GetInternalShapes();
    ASSERT_TRUE(shapes.BuildFromRecords({NewTriangle(7, 0), NewTriangle(9, 20)}, nullptr, 0.0f, &p.pattern));
    p.Own();
    Shape2D* seven = shapes[0];
    Shape2D* nine = shapes[1];
    bool changed = false;
    shapes.BuildFromPacX({Triangle(5, 40), Triangle(7, 2)}, nullptr, &p.pattern, changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(p.FileIds(), std::vector<int>({7, 5}));
    EXPECT_EQ(shapes[0], seven);
    EXPECT_EQ(seven->GetPointList()[0]->GetPosition(), vec2(2, 0));
    EXPECT_EQ(nine->GetParent(), nullptr);
    EXPECT_FALSE(p.pattern.GetChildren().Contains(nine));
    EXPECT_TRUE(p.pattern.GetChildren().Contains(shapes[1]));
    // Still held by the pattern's owner list, which deletes it.
    EXPECT_TRUE(p.pattern.GetInternalShapeOwners().Contains(nine));
    p.pattern.GetInternalShapeOwners().PushBack(shapes[1]);
}

TEST(Shape2DListPacx, SameRecordsLeaveChangedAsItWas)
{
    PatternWithShapes p;
    Shape2DList& shapes = p.pattern.GetInternalShapes();
    ASSERT_TRUE(shapes.BuildFromRecords({NewTriangle(7, 0), NewTriangle(9, 20)}, nullptr, 0.0f, &p.pattern));
    p.Own();
    for (const bool before : {false, true}) {
        bool changed = before;
        shapes.BuildFromPacX({Triangle(7, 0), Triangle(9, 20)}, nullptr, &p.pattern, changed);
        EXPECT_EQ(changed, before);
    }
    // A hole flag that differs is a change.
    bool changed = false;
    shapes.BuildFromPacX({Triangle(7, 0, false), Triangle(9, 20)}, nullptr, &p.pattern, changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(p.FileIds(), std::vector<int>({7, 9}));
}

TEST(Shape2DListPacx, TwoShapesWithOneFileIdRebuildTheFirstAndKeepBoth)
{
    PatternWithShapes p;
    Shape2DList& shapes = p.pattern.GetInternalShapes();
    ASSERT_TRUE(shapes.BuildFromRecords({NewTriangle(7, 0), NewTriangle(7, 20)}, nullptr, 0.0f, &p.pattern));
    p.Own();
    bool changed = false;
    shapes.BuildFromPacX({Triangle(7, 50)}, nullptr, &p.pattern, changed);
    ASSERT_EQ(shapes.Size(), 2u);
    EXPECT_EQ(shapes[0]->GetPointList()[0]->GetPosition(), vec2(50, 0));
    EXPECT_EQ(shapes[1]->GetPointList()[0]->GetPosition(), vec2(20, 0));
}

TEST(Shape2DListPacx, GarmentFileShapesAreAttachedUnderThePattern)
{
    // A text list without shapes reads no shape label; one with a shape
    // attaches it as a child.
    const std::string triangle = "Color: 0 0 0\nIsHole: 1\nFolded: 1\nBending 1 0\nBendingWingIndexCount: 0\n"
                                 "Transformer: 1 0 3 0 1 0\nPointCount: 3\n0 0 10 0 0 10\nLineCount: 3\n"
                                 "LINE 0 1 0 0 0 100000 0.8\nLINE 1 2 0 0 0 100000 0.8\nLINE 2 0 0 0 0 100000 0.8\n";
    struct Case {
        std::string text;
        std::size_t shapes;
    } cases[] = {
        {"ShapeCount: 0\nnot a shape label", 0},
        {"ShapeCount: 1\nShape[0]\n" + triangle, 1},
    };
    for (const Case& c : cases) {
        PatternWithShapes p;
        p.pattern.SetLocalMatrix(mat3 {{1, 0, 0, 0, 1, 0, 5, 0, 1}});
        TandrelTest::RecordFile file(c.text);
        ASSERT_TRUE(p.pattern.GetInternalShapes().Read(file.Get(), 49, nullptr, &p.pattern, 0));
        p.Own();
        ASSERT_EQ(p.pattern.GetInternalShapes().Size(), c.shapes);
        EXPECT_EQ(p.pattern.GetChildren().Size(), c.shapes);
        if (c.shapes == 1) {
            EXPECT_FLOAT_EQ(p.pattern.GetInternalShapes()[0]->GetBoundingRectangle().m_MinX, 8.0f);
        }
    }
}

} // namespace
