/*
 * Pushes undo records of chosen levels and checks the one change level the editor derives from
 * them and from the edit states of its shapes. Peeking leaves the synchronisation mark and the
 * shapes as they were; taking moves the mark and writes the level that remains into the pattern.
 * Most tests start from a Document whose flags have just been cleared, so what they read comes
 * from their own calls. The last tests cover segment sets, points lying too close and the cloth
 * controller's back pointers.
 */
#include "PatternEditor/Editor/PatternEditor.h"

#include "Cloth/ClothController.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"
#include "PatternEditor/Undo/UndoRecordFixtures.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

using Tandrel::Pattern;
using Tandrel::PatternEditor;
using Tandrel::Shape2D;
using TandrelTest::BuildOutline;
using TandrelTest::MarkingRecord;
using TandrelTest::SQUARE;

namespace {
// One square pattern with one internal shape, in an editor, synchronised.
struct Document {
    Document()
    {
        BuildOutline(m_Pattern, SQUARE, true);
        BuildOutline(m_Inner, {{2, 2}, {4, 2}, {4, 4}}, true);
        m_Pattern.AddChild(&m_Inner);
        m_Pattern.GetInternalShapes().PushBack(&m_Inner);
        m_Editor.AddChild(&m_Pattern);
        m_Editor.GetPatternList().PushBack(&m_Pattern);
        // Comes last, so that marks left by building and linking the shapes don't count as changes
        // in a test.
        m_Editor.ClearChangeFlags();
    }
    // Members are destroyed in reverse order: the editor, then the inner shape, then the pattern.
    // The links are therefore undone here, while all three still exist.
    ~Document()
    {
        m_Pattern.ClearSegments();
        m_Pattern.RemoveChild(&m_Inner);
        m_Editor.Clear();
    }

    Pattern m_Pattern;
    Shape2D m_Inner;
    PatternEditor m_Editor;
};
} // namespace

TEST(PatternEditorChangeLevels, ChildMovesRemeshTheirPattern)
{
    enum Target { None, OnPattern, OnInner };
    struct Case {
        int recordLevel;
        Target target;
        int expected;
    };
    // A record on the inner shape counts as at least 3, so 1 and 2 are raised to 3 while 4 stays
    // 4. On the pattern itself the level is kept: 2 gives 2.
    const Case cases[] = {{0, None, 0}, {2, OnPattern, 2}, {1, OnPattern, 1}, {2, OnInner, 3}, {1, OnInner, 3},
        {3, OnInner, 3}, {4, OnInner, 4}, {4, None, 4}};
    for (const Case& c : cases) {
        Document doc;
        Shape2D* shape = c.target == OnPattern ? &doc.m_Pattern : c.target == OnInner ? &doc.m_Inner : nullptr;
        doc.m_Editor.PushUndo(new MarkingRecord(c.recordLevel, shape));
        EXPECT_EQ(doc.m_Editor.PeekChangeLevel(0), c.expected) << c.recordLevel << " on " << c.target;
        EXPECT_EQ(doc.m_Editor.PeekChangeLevel(0), c.expected) << "peeking again";
        // The raised level is only computed: for a record on the inner shape the pattern's own
        // state stays 0 after a peek.
        EXPECT_EQ(doc.m_Pattern.GetEditState(), c.target == OnPattern ? c.recordLevel : 0);
        EXPECT_EQ(doc.m_Editor.GetSyncUndoIndex(), -1);
    }
}

TEST(PatternEditorChangeLevels, RangeBelowTheMarkCountsToo)
{
    Document doc;
    doc.m_Editor.PushUndo(new MarkingRecord(4, nullptr));
    doc.m_Editor.ClearChangeFlags();
    EXPECT_EQ(doc.m_Editor.GetSyncUndoIndex(), 0);
    EXPECT_EQ(doc.m_Editor.PeekChangeLevel(0), 0);
    // Undoing moves the current index below the mark at 0. The record between them has been
    // reverted since the last synchronisation, so its level 4 is due again.
    doc.m_Editor.Undo();
    EXPECT_EQ(doc.m_Editor.PeekChangeLevel(doc.m_Editor.GetCurrentUndoIndex()), 4);
}

TEST(PatternEditorChangeLevels, TakeKeepsOnlyWhatTheShapesHold)
{
    Document doc;
    doc.m_Editor.PushUndo(new MarkingRecord(4, nullptr));
    doc.m_Editor.PushUndo(new MarkingRecord(2, &doc.m_Inner));
    doc.m_Inner.SetChanged(true);
    bool textureChanged = false;
    // The higher of the two records wins: 4 from the first, against 3 for the move of the inner
    // shape.
    EXPECT_EQ(doc.m_Editor.TakeChangeLevel(1, &textureChanged), 4);
    EXPECT_TRUE(textureChanged);
    EXPECT_EQ(doc.m_Editor.GetSyncUndoIndex(), 1);
    EXPECT_EQ(doc.m_Pattern.GetEditState(), 3);
    // The list change marked no shape: once taken, only the inner move's
    // remeshing is left.
    EXPECT_EQ(doc.m_Editor.PeekChangeLevel(1), 3);

    doc.m_Editor.ClearChangeFlags();
    EXPECT_EQ(doc.m_Pattern.GetEditState(), 0);
    EXPECT_EQ(doc.m_Inner.GetEditState(), 0);
    EXPECT_FALSE(doc.m_Inner.IsChanged());
    EXPECT_EQ(doc.m_Editor.TakeChangeLevel(1, &textureChanged), 0);
    EXPECT_FALSE(textureChanged);
}

TEST(PatternEditorChangeLevels, PushOverUndoneRecordsKeepsTheirLevels)
{
    int destroyed = 0;
    Document doc;
    doc.m_Editor.PushUndo(new MarkingRecord(3, &doc.m_Pattern, &destroyed));
    doc.m_Editor.ClearChangeFlags();
    // The mark stays on the undone record, which the next push discards.
    doc.m_Editor.Undo();
    // A push that needs a rebuild itself leaves the discarded level in the
    // shapes (a lower one would synchronise at once).
    doc.m_Editor.PushUndo(new MarkingRecord(3, nullptr));
    EXPECT_EQ(destroyed, 1);
    // The mark can't stay at 0, because that index now holds the new record; at -1 the new record
    // counts as not yet synchronised.
    EXPECT_EQ(doc.m_Editor.GetSyncUndoIndex(), -1);
    EXPECT_EQ(doc.m_Editor.PeekChangeLevel(doc.m_Editor.GetCurrentUndoIndex()), 3);
}

TEST(PatternEditorChangeLevels, SegmentSetsStartWithOneSegmentEach)
{
    PatternEditor empty;
    empty.RebuildSegmentSets();
    EXPECT_EQ(empty.GetSegmentSetList().Size(), 0u);

    Document doc;
    Tandrel::SegmentSetList building;
    doc.m_Pattern.UpdateBreakPositions();
    doc.m_Pattern.BuildSegments(building);
    const std::size_t outline = doc.m_Pattern.GetSegments().size();
    const std::size_t inner = doc.m_Inner.GetSegments().size();
    ASSERT_GT(outline, 0u);
    ASSERT_GT(inner, 0u);
    doc.m_Editor.RebuildSegmentSets();
    // The second call must replace the sets of the first; appending would double the count checked
    // below.
    doc.m_Editor.RebuildSegmentSets();
    Tandrel::SegmentSetList& sets = doc.m_Editor.GetSegmentSetList();
    // The outline's sets come first, then those of the inner shape, so the index `outline` is the
    // inner shape's first set.
    ASSERT_EQ(sets.Size(), outline + inner);
    EXPECT_EQ(*sets[0]->begin(), doc.m_Pattern.GetSegments()[0]);
    EXPECT_EQ(*sets[outline]->begin(), doc.m_Inner.GetSegments()[0]);
    for (Tandrel::SegmentSet* set : sets)
        EXPECT_EQ(set->size(), 1u);
}

TEST(PatternEditorChangeLevels, CloseSuccessivePointsAreFound)
{
    Document doc;
    EXPECT_FALSE(doc.m_Editor.HasCloseSuccessivePoints());
    Pattern close;
    BuildOutline(close, {{0, 0}, {10, 0}, {10, 0.05f}, {0, 10}}, true);
    doc.m_Editor.GetPatternList().PushBack(&close);
    EXPECT_TRUE(doc.m_Editor.HasCloseSuccessivePoints());
    // This local pattern is destroyed before the document, so the editor must stop listing it
    // first.
    doc.m_Editor.GetPatternList().Remove(&close);
}

TEST(PatternEditorChangeLevels, AttachingAControllerSetsEveryBackPointer)
{
    Document doc;
    EXPECT_FATAL_CHECK(doc.m_Editor.AttachClothController(nullptr));
    Tandrel::ClothController controller;
    doc.m_Editor.AttachClothController(&controller);
    EXPECT_EQ(doc.m_Pattern.GetClothController(), &controller);
    // The controller is declared after the document and goes first; the pattern must not keep its
    // address.
    doc.m_Pattern.SetClothController(nullptr);
}
