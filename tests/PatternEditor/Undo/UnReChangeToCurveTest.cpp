#include "PatternEditor/Undo/UnReChangeToCurve.h"

#include "PatternEditor/Editor/EditorFixtures.h"
#include "PatternEditor/Undo/UnReSelection.h"
#include "PatternEditor/Undo/UndoRecordFixtures.h"

#include <gtest/gtest.h>

#include <memory>

using Tandrel::Line;
using Tandrel::Pattern;
using Tandrel::Point;
using Tandrel::UnReChangeToCurve;
using TandrelTest::EditorInHeadlessWindow;
using TandrelTest::Rectangle;

namespace {

struct SquareWindow : EditorInHeadlessWindow {
    SquareWindow()
        : m_Pattern(AddPattern(Rectangle({0, 0}, {200, 200})))
        , m_Line(m_Pattern.GetLineList()[0])
    {
        m_Pattern.SetEditState(0);
    }
    Pattern& m_Pattern;
    Line* m_Line;
};

} // namespace

TEST(UnReChangeToCurve, DeletingTheOnlyControlPointComesBackWithTheSamePointEachTime)
{
    SquareWindow window;
    // A quadratic curve whose point the line owns, as read from a file.
    auto* control = new Point(vec2(0.0f, -150.0f), false, 1);
    window.m_Line->MakeQuadratic(control);
    Tandrel::GiveControlPointToLine(*window.m_Line, control);
    window.m_Line->ClearCurve();
    window.m_Pattern.UpdateGeometry();
    window.m_Editor.PushUndo(new UnReChangeToCurve(
        &window.m_Editor, &window.m_Pattern, window.m_Line, control, true, {}, Tandrel::SaveSceneSelection()));
    for (int round = 0; round < 2; ++round) {
        window.m_Editor.Undo();
        ASSERT_EQ(window.m_Line->GetKind(), Line::QUADRATIC_CURVE);
        ASSERT_EQ(window.m_Line->GetControlPoints().Size(), 1u);
        EXPECT_EQ(window.m_Line->GetControlPoints()[0], control);
        window.m_Editor.Redo();
        EXPECT_EQ(window.m_Line->GetKind(), Line::STRAIGHT);
        EXPECT_TRUE(window.m_Line->GetControlPoints().IsEmpty());
    }
}

TEST(UnReChangeToCurve, ARecordDiscardedWhileUndoneTakesItsPointAlong)
{
    SquareWindow window;
    auto* control = new Point(vec2(0.0f, -150.0f), true, 1);
    window.m_Line->MakeQuadratic(control);
    window.m_Editor.PushUndo(
        new UnReChangeToCurve(&window.m_Editor, &window.m_Pattern, window.m_Line, control, false, {}, {}));
    EXPECT_TRUE(window.m_Line->GetOwnedControlPoints().Contains(control));
    window.m_Editor.Undo();
    EXPECT_FALSE(window.m_Line->GetOwnedControlPoints().Contains(control));
    // The push discards the undone record and, with it, the point; the
    // leak checker and the address sanitiser watch this.
    window.m_Editor.PushUndo(new TandrelTest::MarkingRecord(0, nullptr));
    EXPECT_EQ(window.m_Editor.GetUndoCount(), 1u);
}

TEST(UnReChangeToCurve, MarksItsShapeForAReMeshAndShowsTheSelectionsFirstObject)
{
    SquareWindow window;
    auto* control = new Point(vec2(0.0f, -150.0f), false, 1);
    window.m_Line->MakeQuadratic(control);
    auto doomed = std::make_unique<Pattern>(Rectangle({500, 0}, {600, 100}), &window.m_Editor);
    window.m_Editor.AddChild(doomed.get());
    window.m_Editor.GetPatternList().PushBack(doomed.get());
    doomed->Select();
    UnReChangeToCurve record(
        &window.m_Editor, &window.m_Pattern, window.m_Line, control, false, Tandrel::SaveSceneSelection(), {});
    window.m_Editor.RemoveChild(doomed.get());
    window.m_Editor.GetPatternList().Remove(doomed.get());
    doomed.reset();
    EXPECT_EQ(record.GetUpdateLevel(), 3);
    EXPECT_EQ(record.MarkUpdateLevel(), 3);
    EXPECT_EQ(window.m_Pattern.GetEditState(), 3);
    window.m_Frame.ClearCalls();
    record.Undo(&window.m_Editor);
    ASSERT_EQ(window.m_Frame.CallsOf(QStringLiteral("SelectInSceneTree")).size(), 1u);
    EXPECT_EQ(window.m_Frame.CallsOf(QStringLiteral("SelectInSceneTree"))[0].element, nullptr);
    record.Redo(&window.m_Editor);
}
