#include "PatternEditor/UndoPatternAndShape.h"

#include "PatternEditor/Pattern.h"
#include "PatternEditor/ShapeFixtures.h"

#include <gtest/gtest.h>

using Tandrel::Pattern;
using Tandrel::Shape2D;
using Tandrel::UndoPatternAndShape;
using TandrelTest::BuildOutline;
using TandrelTest::SQUARE;
using TandrelTest::UNIT_TRIANGLE;

namespace {

// A pattern owning two internal shapes: a triangle and a square.
class PatternSnapshot : public ::testing::Test {
protected:
    PatternSnapshot()
    {
        BuildOutline(m_Pattern, {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}}, true);
        BuildOutline(*m_Triangle, UNIT_TRIANGLE, true);
        BuildOutline(*m_Square, SQUARE, true);
        for (Shape2D* shape : {m_Triangle, m_Square}) {
            m_Pattern.GetInternalShapes().PushBack(shape);
            m_Pattern.GetInternalShapeOwners().PushBack(shape);
        }
        m_Pattern.GetInternalShapeOwners().SetOwns(true);
    }

    Pattern m_Pattern;
    Shape2D* m_Triangle = new Shape2D;
    Shape2D* m_Square = new Shape2D;
};

std::vector<Shape2D*> Items(const Tandrel::Shape2DList& list)
{
    return std::vector<Shape2D*>(list.begin(), list.end());
}

} // namespace

TEST_F(PatternSnapshot, NothingSelectedRecordsNothing)
{
    std::vector<UndoPatternAndShape> snapshots;
    std::vector<Tandrel::ShapeOutlineCopy> copies;
    SnapshotSelectionForDelete(&m_Pattern, snapshots, copies);
    EXPECT_TRUE(snapshots.empty());
    EXPECT_TRUE(copies.empty());
}

TEST_F(PatternSnapshot, TriangleWithOneSelectedPointGoesWholeAndRestoresTheList)
{
    m_Triangle->GetPointList()[0]->SetSelected(true);
    std::vector<UndoPatternAndShape> snapshots;
    std::vector<Tandrel::ShapeOutlineCopy> copies;
    SnapshotSelectionForDelete(&m_Pattern, snapshots, copies);
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_TRUE(copies.empty());
    const UndoPatternAndShape copy = snapshots[0];
    EXPECT_EQ(copy.m_Pattern, &m_Pattern);
    EXPECT_EQ(Items(copy.m_ShapesToRemove), std::vector<Shape2D*>({m_Triangle}));
    EXPECT_FALSE(copy.m_ShapesBefore.Owns());

    // Delete, then undo from the snapshot: the list is exactly as before.
    const std::vector<Shape2D*> before = Items(m_Pattern.GetInternalShapes());
    m_Pattern.GetInternalShapes().Erase(m_Triangle);
    m_Pattern.GetInternalShapes().Clear();
    for (Shape2D* shape : copy.m_ShapesBefore)
        m_Pattern.GetInternalShapes().PushBack(shape);
    EXPECT_EQ(Items(m_Pattern.GetInternalShapes()), before);
}

TEST_F(PatternSnapshot, PartlySelectedSquareGetsAnOutlineCopy)
{
    m_Square->GetPointList()[0]->SetSelected(true);
    std::vector<UndoPatternAndShape> snapshots;
    std::vector<Tandrel::ShapeOutlineCopy> copies;
    SnapshotSelectionForDelete(&m_Pattern, snapshots, copies);
    EXPECT_TRUE(snapshots.empty());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].GetShape(), m_Square);
    EXPECT_EQ(copies[0].GetPoints().Size(), 4u);
}

TEST(UndoPatternAndShape, NewRecordDeletesNothing)
{
    UndoPatternAndShape record;
    EXPECT_EQ(record.m_Pattern, nullptr);
    EXPECT_FALSE(record.m_ShapesBefore.Owns());
}
