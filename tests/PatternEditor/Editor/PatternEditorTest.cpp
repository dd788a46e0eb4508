#include "PatternEditor/Editor/PatternEditor.h"

#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View2DBase.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"
#include "PatternEditor/Undo/UndoRecordFixtures.h"

#include <gtest/gtest.h>

using Tandrel::Pattern;
using Tandrel::PatternEditor;
using Tandrel::SeamLinePair;
using Tandrel::Shape2D;
using TandrelTest::BuildOutline;
using TandrelTest::MarkingRecord;
using TandrelTest::SQUARE;

namespace {
class CountingMainFrame : public Tandrel::MainFrameBase {
public:
    Tandrel::View2DBase* GetView2D() override { return nullptr; }
    Tandrel::View3DBase* GetView3D() override { return nullptr; }
    void RebuildSceneTree(Tandrel::Element* select) override
    {
        ++m_Rebuilds;
        m_Selected = select;
    }
    void RefreshSceneTree() override { ++m_Refreshes; }

    int m_Rebuilds = 0;
    int m_Refreshes = 0;
    Tandrel::Element* m_Selected = reinterpret_cast<Tandrel::Element*>(1);
};

// A free shape that counts its deletion.
class CountedShape : public Shape2D {
public:
    explicit CountedShape(int& deleted)
        : m_Deleted(deleted)
    {
    }
    ~CountedShape() override { ++m_Deleted; }

private:
    int& m_Deleted;
};

// An editor inside a view whose main frame counts the window calls.
struct EditorInWindow {
    EditorInWindow() { m_View.SetMainFrame(&m_Frame); }
    CountingMainFrame m_Frame;
    Tandrel::View2DBase m_View;
    PatternEditor m_Editor {&m_View};
};
} // namespace

TEST(PatternEditor, NewEditorHasItsDefaults)
{
    PatternEditor editor;
    EXPECT_EQ(editor.GetName(), QStringLiteral("2D Pattern Design"));
    EXPECT_EQ(editor.GetType(), 1);
    EXPECT_EQ(editor.GetMode(), 7);
    EXPECT_EQ(editor.GetDisplayFlags(), 21);
    EXPECT_FALSE(editor.GetShow2DSeamLine());
    EXPECT_FLOAT_EQ(editor.GetGridSize(), 10.0f);
    EXPECT_FLOAT_EQ(editor.GetMajorGridSize(), 50.0f);
    EXPECT_EQ(editor.GetBackgroundTextureWidth(), 2000u);
    EXPECT_EQ(editor.GetBackgroundTextureHeight(), 2000u);
    EXPECT_TRUE(editor.IsSnapping());
    EXPECT_FALSE(editor.IsAutoSync());
    EXPECT_EQ(editor.GetLastUndoIndex(), -1);
    EXPECT_EQ(editor.GetCurrentUndoIndex(), -1);
    EXPECT_EQ(editor.GetSyncUndoIndex(), -1);
    EXPECT_EQ(editor.GetSavedUndoIndex(), -1);
    ASSERT_NE(editor.GetCamera(), nullptr);
    EXPECT_EQ(editor.GetMainFrame(), nullptr);
}

TEST(PatternEditor, StepSettersClampAtATenth)
{
    struct Case {
        float requested;
        float stored;
    };
    const Case cases[] = {{0.0f, 0.1f}, {-5.0f, 0.1f}, {0.05f, 0.1f}, {2.0f, 2.0f}};
    PatternEditor editor;
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(editor.SetGridSize(c.requested), c.stored);
        EXPECT_FLOAT_EQ(editor.GetMajorGridSize(), 5.0f * c.stored);
        EXPECT_FLOAT_EQ(editor.SetKeyMoveUnitDistance(c.requested), c.stored);
    }
}

TEST(PatternEditor, BackgroundHeightFollowsTheWidth)
{
    struct Case {
        std::uint32_t width;
        std::uint32_t expectedWidth;
        std::uint32_t expectedHeight;
    };
    // Each step starts from the previous one's size.
    const Case steps[] = {{1000, 1000, 1000}, {0, 1, 1}, {1, 1, 1}, {2000, 2000, 2000},
        // 3,000,000 x 2000 does not fit 32 bits.
        {3000000, 3000000, 3000000}, {3, 3, 3}};
    PatternEditor editor;
    for (const Case& c : steps) {
        editor.SetBackgroundTextureWidth(c.width);
        EXPECT_EQ(editor.GetBackgroundTextureWidth(), c.expectedWidth) << c.width;
        EXPECT_EQ(editor.GetBackgroundTextureHeight(), c.expectedHeight) << c.width;
    }
}

TEST(PatternEditor, DummyShapeSwitchReachesEveryPattern)
{
    Pattern first, second;
    PatternEditor editor;
    editor.GetPatternList().PushBack(&first);
    editor.GetPatternList().PushBack(&second);
    editor.SetViewDummyShape(false);
    EXPECT_FALSE(first.GetShowDummyShapes());
    EXPECT_FALSE(second.GetShowDummyShapes());
    editor.SetViewDummyShape(true);
    EXPECT_TRUE(first.GetShowDummyShapes());
    editor.Clear();
}

TEST(PatternEditor, ClearEmptiesTheDocumentAndKeepsTheCopyBuffer)
{
    int destroyed = 0;
    int freeShapesDeleted = 0;
    Pattern pattern;
    SeamLinePair pair;
    PatternEditor editor;
    editor.AddChild(&pattern);
    editor.GetPatternList().PushBack(&pattern);
    editor.GetSeamLinePairList().PushBack(&pair);
    editor.GetBaseShapeList().PushBack(new CountedShape(freeShapesDeleted));
    editor.GetCopyPatternList().PushBack(new Pattern);
    editor.PushUndo(new MarkingRecord(0, nullptr, &destroyed));
    editor.PushUndo(new MarkingRecord(4, nullptr, &destroyed));
    editor.SetGridSize(2.0f);
    editor.SetDisplayFlags(8);
    editor.ClearDisplayFlags(4);

    editor.Clear();
    EXPECT_EQ(editor.GetChildren().Size(), 0u);
    EXPECT_EQ(editor.GetPatternList().Size(), 0u);
    EXPECT_EQ(editor.GetSeamLinePairList().Size(), 0u);
    EXPECT_EQ(editor.GetBaseShapeList().Size(), 0u);
    // The free shapes are the editor's.
    EXPECT_EQ(freeShapesDeleted, 1);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(editor.GetUndoCount(), 0u);
    EXPECT_EQ(editor.GetCurrentUndoIndex(), -1);
    EXPECT_EQ(editor.GetDisplayFlags(), 21);
    EXPECT_EQ(editor.GetCopyPatternList().Size(), 1u);
    EXPECT_FLOAT_EQ(editor.GetGridSize(), 2.0f);
}

TEST(PatternEditor, TheEditorDeletesItsFreeShapesWhenItGoes)
{
    int deleted = 0;
    {
        PatternEditor editor;
        editor.GetBaseShapeList().PushBack(new CountedShape(deleted));
        editor.GetBaseShapeList().PushBack(new CountedShape(deleted));
    }
    EXPECT_EQ(deleted, 2);
}

TEST(PatternEditor, NewDocumentRebuildsTheSceneTreeWithoutSelection)
{
    EditorInWindow window;
    EXPECT_EQ(window.m_Editor.GetMainFrame(), &window.m_Frame);
    window.m_Editor.NewDocument();
    EXPECT_EQ(window.m_Frame.m_Rebuilds, 1);
    EXPECT_EQ(window.m_Frame.m_Selected, nullptr);
}

TEST(PatternEditor, FindLooksAtItselfThenSeamPairsThenChildren)
{
    Pattern pattern;
    Shape2D inner;
    SeamLinePair pair;
    PatternEditor editor;
    editor.AddChild(&pattern);
    pattern.AddChild(&inner);
    editor.GetSeamLinePairList().PushBack(&pair);
    EXPECT_EQ(editor.Find(editor.GetId()), &editor);
    EXPECT_EQ(editor.Find(pair.GetId()), &pair);
    EXPECT_EQ(editor.Find(pattern.GetId()), &pattern);
    EXPECT_EQ(editor.Find(inner.GetId()), &inner);
    EXPECT_EQ(editor.Find(-12345), nullptr);
    pattern.RemoveChild(&inner);
    editor.Clear();
}

TEST(PatternEditor, DeselectAllReachesPairsBaseShapesAndTheTree)
{
    Pattern pattern;
    BuildOutline(pattern, SQUARE, true);
    auto* base = new Shape2D;
    BuildOutline(*base, SQUARE, false);
    SeamLinePair pair;
    PatternEditor editor;
    editor.AddChild(&pattern);
    editor.GetPatternList().PushBack(&pattern);
    editor.GetSeamLinePairList().PushBack(&pair);
    editor.GetBaseShapeList().PushBack(base);
    pattern.Select();
    base->Select();
    pair.Select();
    editor.DeselectAll();
    EXPECT_FALSE(pattern.IsSelected());
    EXPECT_FALSE(base->IsSelected());
    EXPECT_FALSE(pair.IsSelected());
    editor.Clear();
}

TEST(PatternEditorUndo, UndoAndRedoStopAtTheEnds)
{
    PatternEditor editor;
    editor.PushUndo(nullptr);
    EXPECT_EQ(editor.GetLastUndoIndex(), -1);
    auto* record = new MarkingRecord(0, nullptr);
    editor.PushUndo(record);
    EXPECT_EQ(editor.GetLastUndoIndex(), 0);
    EXPECT_EQ(editor.GetCurrentUndoIndex(), 0);
    editor.Undo();
    editor.Undo();
    EXPECT_EQ(editor.GetCurrentUndoIndex(), -1);
    EXPECT_EQ(record->m_Undos, 1);
    editor.Redo();
    editor.Redo();
    EXPECT_EQ(editor.GetCurrentUndoIndex(), 0);
    EXPECT_EQ(record->m_Redos, 1);
}

TEST(PatternEditorUndo, PushDiscardsTheRedoBranch)
{
    int destroyed = 0;
    PatternEditor editor;
    for (int i = 0; i < 3; ++i)
        editor.PushUndo(new MarkingRecord(0, nullptr, &destroyed));
    editor.Undo();
    editor.Undo();
    editor.PushUndo(new MarkingRecord(0, nullptr, &destroyed));
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(editor.GetUndoCount(), 2u);
    EXPECT_EQ(editor.GetLastUndoIndex(), 1);
    EXPECT_EQ(editor.GetCurrentUndoIndex(), 1);
}

TEST(PatternEditorUndo, RefreshingRecordRefreshesTheSceneTree)
{
    EditorInWindow window;
    window.m_Editor.PushUndo(new MarkingRecord(0, nullptr, nullptr, true));
    window.m_Editor.PushUndo(new MarkingRecord(0, nullptr));
    window.m_Editor.Undo();
    EXPECT_EQ(window.m_Frame.m_Refreshes, 0);
    window.m_Editor.Undo();
    window.m_Editor.Redo();
    EXPECT_EQ(window.m_Frame.m_Refreshes, 2);
}

TEST(PatternEditor, SnappingCollectsEdgesOnlyForAPickedShapeWithoutEdges)
{
    Pattern pattern;
    BuildOutline(pattern, SQUARE, true);
    PatternEditor editor;
    editor.SetSnapping(false);
    editor.SetSnapping(true);
    EXPECT_TRUE(editor.GetLineEdges().empty());

    editor.SetSnapping(false);
    editor.SetPickedShape(&pattern);
    editor.SetSnapping(true);
    const std::size_t collected = editor.GetLineEdges().size();
    EXPECT_EQ(collected, 4u);
    editor.SetSnapping(true);
    EXPECT_EQ(editor.GetLineEdges().size(), collected);

    editor.CollectSnapEdges(nullptr, false);
    EXPECT_TRUE(editor.GetLineEdges().empty());
}
