/*
 * Checks the editor's undo stack and its link to cloth synchronisation by pushing marking records
 * that count their undos and redos. The stack is followed through three indices: the current
 * record, the saved one and the one the cloth was last built from, with -1 standing before the
 * first record. Records of level 3 call for a rebuild when pushed with auto-synchronisation on,
 * while those of level 0 do not by themselves. The later tests add a garment and a window, so that
 * a push can raise a question, rebuild the cloth or be taken back.
 */
#include "PatternEditor/Editor/PatternEditor.h"

#include "Cloth/ClothController.h"
#include "Common/ErrorReport.h"
#include "PatternEditor/Editor/EditorFixtures.h"
#include "PatternEditor/Undo/UndoRecordFixtures.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

using Tandrel::g_Library;
using Tandrel::HeadlessMessageBackend;
using Tandrel::PatternEditor;
using TandrelTest::MarkingRecord;
using TandrelTest::SkirtInHeadlessWindow;

namespace {

// Compared in full with the text of the message box, so a change of wording in the editor has to
// be repeated here.
constexpr const char* SYNC_QUESTION = "The existing cloth animation will be deleted if you proceed to synchronize. "
                                      "Are you going to proceed? (Yes: Sync ON, NO: Sync OFF)";

void PushLevels(PatternEditor& editor, std::initializer_list<int> levels)
{
    // The records carry no pattern, which suits tests that look only at the stack's positions.
    for (int level : levels)
        editor.PushUndo(new MarkingRecord(level, nullptr));
}

} // namespace

TEST(PatternEditorUndoStack, SaveThenUndoAndRedoIsUnmodifiedAgain)
{
    PatternEditor editor;
    PushLevels(editor, {0, 0, 0});
    editor.MarkSaved();
    // Saved at index 2, the stack steps back to 1 and is modified; the redo returns it to 2, where
    // the indices agree again.
    editor.Undo();
    EXPECT_TRUE(editor.IsModified());
    editor.Redo();
    EXPECT_FALSE(editor.IsModified());
}

TEST(PatternEditorUndoStack, ADiscardedSavedStateKeepsEveryPositionModified)
{
    PatternEditor editor;
    PushLevels(editor, {0, 0, 0});
    editor.MarkSaved();
    editor.Undo();
    editor.Undo();
    // Two undos lead from index 2 to 0. This push drops records 1 and 2, the saved one among them,
    // and becomes the new record 1, so no position can match the saved state any more.
    editor.PushUndo(new MarkingRecord(0, nullptr));
    EXPECT_EQ(editor.GetUndoCount(), 2u);
    EXPECT_EQ(editor.GetSavedUndoIndex(), PatternEditor::SAVED_STATE_DISCARDED);
    // Visits the positions 1, 0 and -1. The third Undo finds nothing left to undo and leaves the
    // index at -1.
    for (int undos = 0; undos < 3; ++undos) {
        EXPECT_TRUE(editor.IsModified()) << editor.GetCurrentUndoIndex();
        editor.Undo();
    }
    EXPECT_EQ(editor.GetCurrentUndoIndex(), -1);
}

TEST(PatternEditorUndoStack, UndoAndRedoWaitForTheMouse)
{
    TandrelTest::EditorInHeadlessWindow window;
    window.AddPattern(TandrelTest::Rectangle({0, 0}, {100, 100}));
    auto* record = new MarkingRecord(0, nullptr);
    window.m_Editor.PushUndo(record);
    // A button held down, even over empty space, blocks the undo. The call is dropped and not
    // queued, so it has to be repeated after the release.
    window.m_Mouse.Press({300.0f, 300.0f});
    window.m_Editor.Undo();
    EXPECT_EQ(record->m_Undos, 0);
    window.m_Mouse.Release({300.0f, 300.0f});
    window.m_Editor.Undo();
    EXPECT_EQ(record->m_Undos, 1);
}

TEST(PatternEditorUndoStack, WindowLessEditorSynchronisesWithoutAView)
{
    Tandrel::SampleGarment garment;
    PatternEditor& editor = garment.GetEditor();
    editor.UpdatePickIn3DView();
    editor.PushUndo(new MarkingRecord(3, &garment.GetFront()));
    // Without a window the patterns are still triangulated and the sync index advances, but no
    // cloth controller is created.
    EXPECT_TRUE(editor.Synchronize(false, false));
    EXPECT_EQ(editor.GetSyncUndoIndex(), 0);
    EXPECT_GT(garment.GetFront().GetTriangleCount(), 0u);
    EXPECT_EQ(g_Library.GetClothController(), nullptr);
    // A window without its 3D view yet.
    TandrelTest::HeadlessMainFrame frame;
    // Set before the editor is shown, so the editor never meets this frame with a 3D view.
    frame.SetHas3DView(false);
    frame.ShowEditor(editor);
    editor.PushUndo(new MarkingRecord(3, &garment.GetFront()));
    EXPECT_TRUE(editor.Synchronize(false, true));
    editor.UpdatePickIn3DView();
    EXPECT_EQ(g_Library.GetClothController(), nullptr);
    // The editor comes from the garment, so the frame lets go of it before either is destroyed.
    frame.ReleaseEditor();
}

TEST(PatternEditorUndoStack, APushOverUndoneRebuildingRecordsRebuildsAtOnce)
{
    SkirtInHeadlessWindow window;
    PatternEditor& editor = window.Editor();
    editor.PushUndo(new MarkingRecord(3, &window.m_Garment.GetFront()));
    ASSERT_TRUE(editor.Synchronize(true, false));
    ASSERT_NE(g_Library.GetClothController(), nullptr);
    // The id is kept, not the pointer, because a new controller could be given the old one's
    // address.
    const int first = g_Library.GetClothController()->GetId();
    editor.Undo();
    // The cloth was built at index 0 and the stack now stands at -1, so the next push discards the
    // very record the cloth came from.
    ASSERT_LT(editor.GetCurrentUndoIndex(), editor.GetSyncUndoIndex());
    // With auto-synchronisation off, a selection change is pushed: the
    // cloth built from the discarded state is rebuilt, without a question.
    g_Library.GetMotion().SetHasClothAnimation(true);
    TandrelTest::MessageBoxes().Clear();
    editor.PushUndo(new MarkingRecord(0, nullptr));
    ASSERT_NE(g_Library.GetClothController(), nullptr);
    EXPECT_NE(g_Library.GetClothController()->GetId(), first);
    EXPECT_TRUE(TandrelTest::MessageBoxes().Messages().empty());
    // The rebuild takes the state before the pushed record: the sync index becomes -1 while the
    // current index is 0.
    EXPECT_EQ(editor.GetSyncUndoIndex(), editor.GetCurrentUndoIndex() - 1);
}

TEST(PatternEditorUndoStack, DecliningTheQuestionUndoesTheEditAndTurnsSynchronisationOff)
{
    SkirtInHeadlessWindow window;
    PatternEditor& editor = window.Editor();
    g_Library.GetClothRecording().SetHasClothAnimation(true);
    editor.SetAutoSync(true);
    TandrelTest::MessageBoxes().Clear();
    // The answer has to be ready beforehand, because the question is asked and answered inside
    // PushUndo.
    TandrelTest::MessageBoxes().SetAnswer(Tandrel::MessageBoxNo);
    auto* record = new MarkingRecord(3, &window.m_Garment.GetFront());
    editor.PushUndo(record);
    ASSERT_EQ(TandrelTest::MessageBoxes().Messages().size(), 1u);
    EXPECT_EQ(TandrelTest::MessageBoxes().Messages()[0].text, QString::fromLatin1(SYNC_QUESTION));
    EXPECT_FALSE(editor.IsAutoSync());
    EXPECT_EQ(record->m_Undos, 1);
    // The declined record is undone but stays on the stack: the current index is -1 and the last
    // is 0, which is why the Redo below can still reach it.
    EXPECT_EQ(editor.GetCurrentUndoIndex(), -1);
    EXPECT_EQ(editor.GetLastUndoIndex(), 0);
    EXPECT_EQ(g_Library.GetClothController(), nullptr);
    editor.Redo();
    EXPECT_EQ(record->m_Redos, 1);
}

TEST(PatternEditorUndoStack, AcceptingRebuildsTheClothWithTheProgressSteps)
{
    SkirtInHeadlessWindow window;
    PatternEditor& editor = window.Editor();
    g_Library.GetClothRecording().SetHasClothAnimation(true);
    editor.SetAutoSync(true);
    TandrelTest::MessageBoxes().SetAnswer(Tandrel::MessageBoxYes);
    window.m_Frame.ClearProgress();
    editor.PushUndo(new MarkingRecord(3, &window.m_Garment.GetFront()));
    EXPECT_TRUE(editor.IsAutoSync());
    ASSERT_NE(g_Library.GetClothController(), nullptr);
    std::vector<std::pair<QString, int>> steps;
    for (const auto& step : window.m_Frame.GetProgress()) {
        // Entries with a negative value are not progress steps and are left out before the
        // sequence is compared.
        if (step.second >= 0)
            steps.push_back(step);
    }
    const std::vector<std::pair<QString, int>> expected
        = {{QStringLiteral("Synchronization: Start"), 0}, {QStringLiteral("Synchronization: Start"), 20},
            {QStringLiteral("Synchronization: Recreate Cloth"), 70}, {QStringLiteral("Synchronization: Complete"), 90}};
    EXPECT_EQ(steps, expected);
    // One redraw for the whole synchronisation, not one for each progress step.
    EXPECT_EQ(window.m_Frame.GetHeadlessView3D().m_Redraws, 1);
    EXPECT_EQ(editor.GetSyncUndoIndex(), editor.GetCurrentUndoIndex());
    // The rebuild also clears the edit state of the pattern that the level 3 record was pushed
    // for.
    EXPECT_EQ(window.m_Garment.GetFront().GetEditState(), 0);
}
