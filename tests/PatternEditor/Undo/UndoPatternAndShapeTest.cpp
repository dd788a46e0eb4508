#include "PatternEditor/Undo/UndoPatternAndShape.h"

#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Patterns/PatternFields.h"
#include "PatternEditor/Patterns/PatternList.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"

#include <memory>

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
    DuplicateSelectedPatterns(&m_Pattern, snapshots, copies);
    EXPECT_TRUE(snapshots.empty());
    EXPECT_TRUE(copies.empty());
}

TEST_F(PatternSnapshot, TriangleWithOneSelectedPointGoesWholeAndRestoresTheList)
{
    m_Triangle->GetPointList()[0]->SetSelected(true);
    std::vector<UndoPatternAndShape> snapshots;
    std::vector<Tandrel::ShapeOutlineCopy> copies;
    DuplicateSelectedPatterns(&m_Pattern, snapshots, copies);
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
    DuplicateSelectedPatterns(&m_Pattern, snapshots, copies);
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

namespace {

// Three patterns under an editor: one fully selected, one losing a point of
// its outline with an internal triangle that goes whole and an internal
// square that loses a point, and one untouched.
class PatternListUndo : public ::testing::Test {
protected:
    PatternListUndo()
    {
        for (int i = 0; i < 3; ++i) {
            auto* pattern = new Pattern;
            const float x = 200.0f * static_cast<float>(i);
            BuildOutline(*pattern, {{x, 0}, {x + 100, 0}, {x + 100, 100}, {x, 100}, {x - 20, 50}}, true);
            pattern->SetSuK(1000.0f + x, nullptr);
            m_List.Add(pattern, &m_Editor);
        }
        Pattern& partial = *m_List[1];
        for (const std::vector<vec2>& outline : {UNIT_TRIANGLE, SQUARE}) {
            auto* shape = new Shape2D;
            BuildOutline(*shape, outline, true);
            partial.AddChild(shape);
            partial.GetInternalShapes().PushBack(shape);
            partial.GetInternalShapeOwners().PushBack(shape);
        }
        partial.GetInternalShapeOwners().SetOwns(true);
        // Numbered as the shape builders leave them.
        for (Pattern* pattern : m_List) {
            pattern->GetPointList().Renumber();
            for (Shape2D* shape : pattern->GetInternalShapes())
                shape->GetPointList().Renumber();
        }

        m_List[0]->Select();
        partial.GetPointList()[4]->SetSelected(true);
        partial.GetInternalShapes()[0]->GetPointList()[1]->SetSelected(true);
        partial.GetInternalShapes()[1]->GetPointList()[2]->SetSelected(true);
    }
    ~PatternListUndo() override
    {
        for (Pattern* pattern : m_Patterns) {
            pattern->DetachFromParent();
            pattern->ReleaseReference();
            delete pattern;
        }
    }

    Tandrel::PatternEditor m_Editor;
    Tandrel::PatternList m_List;
    std::vector<Pattern*> m_Patterns;
};

} // namespace

TEST_F(PatternListUndo, DeleteSnapshotsRestoreThePatternListFieldByField)
{
    m_List.CopyTo(m_Patterns);
    const auto before = TandrelTest::FieldsOf(m_Patterns);

    // The delete command: snapshots first, then the delete itself.
    std::vector<UndoPatternAndShape> snapshots;
    std::vector<Tandrel::ShapeOutlineCopy> copies;
    for (Pattern* pattern : m_Patterns)
        DuplicateSelectedPatterns(pattern, snapshots, copies);
    ASSERT_EQ(snapshots.size(), 1u);
    ASSERT_EQ(copies.size(), 2u); // the second pattern and its square
    EXPECT_EQ(TandrelTest::FieldsOf(m_Patterns), before) << "taking the snapshots changed the patterns";

    m_List.RemoveDeletedPatterns();
    ASSERT_EQ(m_List.Size(), 2u);
    for (const UndoPatternAndShape& snapshot : snapshots) {
        for (Shape2D* shape : snapshot.m_ShapesToRemove) {
            snapshot.m_Pattern->GetInternalShapes().Erase(shape);
            snapshot.m_Pattern->RemoveChild(shape);
        }
    }
    std::vector<std::unique_ptr<Tandrel::LineList>> joiningLines;
    for (Tandrel::ShapeOutlineCopy& copy : copies) {
        Tandrel::LineList* lines = nullptr;
        ASSERT_TRUE(copy.GetShape()->DeleteSelectedItems(lines));
        joiningLines.emplace_back(lines);
    }
    EXPECT_NE(TandrelTest::FieldsOf(m_Patterns), before);

    // Undo: the list, the internal shapes and the outlines come back.
    m_List.SetOwns(false);
    m_List.Clear();
    for (Pattern* pattern : m_Patterns) {
        m_List.PushBack(pattern);
        if (pattern->GetParent() == nullptr)
            m_Editor.AddChild(pattern);
    }
    for (const UndoPatternAndShape& snapshot : snapshots) {
        Tandrel::Shape2DList& shapes = snapshot.m_Pattern->GetInternalShapes();
        shapes.Clear();
        for (Shape2D* shape : snapshot.m_ShapesBefore) {
            shapes.PushBack(shape);
            if (shape->GetParent() == nullptr)
                snapshot.m_Pattern->AddChild(shape);
        }
    }
    for (Tandrel::ShapeOutlineCopy& copy : copies) {
        copy.GetShape()->GetPointList().Items() = copy.GetPoints().Items();
        copy.GetShape()->GetLineList().Items() = copy.GetLines().Items();
        copy.GetShape()->GetPointList().Renumber();
        copy.GetShape()->UpdateGeometry();
    }
    std::vector<Pattern*> restored;
    m_List.CopyTo(restored);
    EXPECT_EQ(restored, m_Patterns);
    EXPECT_EQ(TandrelTest::FieldsOf(restored), before);
}
