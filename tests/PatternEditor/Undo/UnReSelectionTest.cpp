#include "PatternEditor/Undo/UnReSelection.h"

#include "PatternEditor/Editor/EditorFixtures.h"

#include <gtest/gtest.h>

#include <memory>

using Tandrel::ObjectSelectionState;
using Tandrel::Pattern;
using Tandrel::UnReSelection;
using TandrelTest::EditorInHeadlessWindow;
using TandrelTest::Rectangle;

TEST(UnReSelection, UndoAndRedoRestoreTheTwoSnapshotsAndShowTheFirstObject)
{
    EditorInHeadlessWindow window;
    Pattern& a = window.AddPattern(Rectangle({0, 0}, {100, 100}));
    Pattern& b = window.AddPattern(Rectangle({200, 0}, {300, 100}));
    a.Select();
    std::vector<ObjectSelectionState> before = Tandrel::SaveSceneSelection();
    a.DeselectAll();
    b.GetPointList()[1]->SetSelected(true);
    window.m_Frame.ClearCalls();
    auto* record = new UnReSelection(&window.m_Editor, std::move(before), Tandrel::SaveSceneSelection());
    ASSERT_EQ(window.m_Frame.CallsOf(QStringLiteral("SelectInTrees")).size(), 1u);
    EXPECT_EQ(window.m_Frame.CallsOf(QStringLiteral("SelectInTrees"))[0].element, &b);
    window.m_Editor.PushUndo(record);
    EXPECT_EQ(record->GetUpdateLevel(), 0);
    EXPECT_EQ(record->MarkUpdateLevel(), 0);

    window.m_Editor.Undo();
    EXPECT_TRUE(a.IsFullySelected(true));
    EXPECT_FALSE(b.IsSelected());
    EXPECT_EQ(window.m_Frame.CallsOf(QStringLiteral("SelectInTrees")).back().element, &a);
    window.m_Editor.Redo();
    EXPECT_FALSE(a.IsSelected());
    EXPECT_TRUE(b.GetPointList()[1]->IsSelected());
    EXPECT_FALSE(b.GetPointList()[0]->IsSelected());
}

TEST(UnReSelection, AnEmptySnapshotClearsAndADeletedObjectIsSkipped)
{
    EditorInHeadlessWindow window;
    Pattern& a = window.AddPattern(Rectangle({0, 0}, {100, 100}));
    auto doomed = std::make_unique<Pattern>(Rectangle({500, 0}, {600, 100}), &window.m_Editor);
    window.m_Editor.AddChild(doomed.get());
    // Listed first, so that it is the snapshot's first record.
    window.m_Editor.GetPatternList().Insert(0, doomed.get());
    doomed->Select();
    a.Select();
    std::vector<ObjectSelectionState> after = Tandrel::SaveSceneSelection();
    ASSERT_EQ(after.size(), 2u);
    UnReSelection record(&window.m_Editor, {}, after);
    window.m_Editor.RemoveChild(doomed.get());
    window.m_Editor.GetPatternList().Remove(doomed.get());
    doomed.reset();

    record.Undo(&window.m_Editor);
    EXPECT_FALSE(a.IsSelected());
    EXPECT_EQ(window.m_Frame.CallsOf(QStringLiteral("SelectInTrees")).back().element, nullptr);
    // The first recorded object is gone: the trees show nothing, the
    // other record is restored.
    record.Redo(&window.m_Editor);
    EXPECT_TRUE(a.IsFullySelected(true));
    EXPECT_EQ(window.m_Frame.CallsOf(QStringLiteral("SelectInTrees")).back().element, nullptr);
}

TEST(UnReSelection, SeamLinePairsAreRecordedAndRestored)
{
    TandrelTest::SkirtInHeadlessWindow window;
    Tandrel::SeamLinePair& seam = window.m_Garment.GetSideSeam(0);
    seam.Select();
    std::vector<ObjectSelectionState> states = Tandrel::SaveSceneSelection();
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].GetObject(), &seam);
    UnReSelection record(&window.Editor(), {}, states);
    record.Undo(&window.Editor());
    EXPECT_FALSE(seam.IsSelected());
    record.Redo(&window.Editor());
    EXPECT_TRUE(seam.IsSelected());
}
