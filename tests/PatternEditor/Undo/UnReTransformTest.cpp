#include "PatternEditor/Undo/UnReTransform.h"

#include "PatternEditor/Editor/EditorFixtures.h"

#include <gtest/gtest.h>

#include <memory>

using Tandrel::Pattern;
using Tandrel::PatternEditor;
using Tandrel::Shape2D;
using Tandrel::ShapePointLine;
using Tandrel::UnReTransform;
using TandrelTest::EditorInHeadlessWindow;
using TandrelTest::Rectangle;
using TandrelTest::WorldPoint;

namespace {

struct PatternAndInner : EditorInHeadlessWindow {
    PatternAndInner()
        : m_Pattern(AddPattern(Rectangle({0, 0}, {400, 400})))
        , m_Inner(AddInnerShape(m_Pattern, Rectangle({100, 100}, {200, 200}), false))
    {
        m_Pattern.SetEditState(0);
        m_Inner.SetEditState(0);
    }
    // The record of a transform by value of the current selection, applied
    // as the editor's commands apply it.
    UnReTransform* Apply(int kind, vec2 value, vec2 pivot = vec2(0.0f, 0.0f))
    {
        std::vector<std::unique_ptr<ShapePointLine>> snapshots;
        m_Editor.TransformSelection(snapshots, value, 0);
        std::vector<ShapePointLine*> shapes;
        for (const auto& snapshot : snapshots)
            shapes.push_back(snapshot.get());
        auto* record = new UnReTransform(&m_Editor, kind, std::move(snapshots));
        const float amounts[2] = {value.x, value.y};
        for (ShapePointLine* shape : shapes)
            shape->Transform(kind, amounts, 0, pivot);
        return record;
    }
    Pattern& m_Pattern;
    Shape2D& m_Inner;
};

void ExpectNear(vec2 a, vec2 b)
{
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

} // namespace

TEST(UnReTransform, LevelsFollowTheKindAndWhatMovedWhole)
{
    struct Case {
        int kind;
        bool whole;
        int level;
    };
    for (const Case& c :
        {Case {0, true, 1}, Case {0, false, 3}, Case {1, true, 2}, Case {2, true, 3}, Case {10, true, 3}}) {
        PatternAndInner window;
        if (c.whole)
            window.m_Pattern.Select();
        else
            window.m_Pattern.GetPointList()[2]->SetSelected(true);
        const vec2 value = c.kind == 0 ? vec2(10.0f, 0.0f) : c.kind == 1 ? vec2(30.0f, 0.0f) : vec2(1.5f, 1.5f);
        std::unique_ptr<UnReTransform> record(window.Apply(c.kind, value, {200.0f, 200.0f}));
        EXPECT_EQ(record->GetUpdateLevel(), c.level) << c.kind << c.whole;
        EXPECT_EQ(record->MarkUpdateLevel(), c.level) << c.kind << c.whole;
        EXPECT_EQ(window.m_Pattern.GetEditState(), c.level) << c.kind << c.whole;
    }
}

TEST(UnReTransform, AMovedInnerShapeRemeshesItsPattern)
{
    PatternAndInner window;
    window.m_Inner.Select();
    window.m_Editor.PushUndo(window.Apply(0, {10.0f, 0.0f}));
    EXPECT_EQ(window.m_Editor.PeekChangeLevel(window.m_Editor.GetCurrentUndoIndex()), 3);
    EXPECT_EQ(window.m_Inner.GetEditState(), 1);
    EXPECT_EQ(window.m_Pattern.GetEditState(), 0);
}

TEST(UnReTransform, UndoOfAPointMoveOfATurnedPatternGivesTheWorldPositionBack)
{
    PatternAndInner window;
    window.m_Pattern.Select();
    window.m_Editor.PushUndo(window.Apply(1, {90.0f, 0.0f}, {200.0f, 200.0f}));
    window.m_Pattern.DeselectAll();
    window.m_Pattern.GetPointList()[1]->SetSelected(true);
    const vec2 start = WorldPoint(window.m_Pattern, 1);
    window.m_Editor.PushUndo(window.Apply(0, {7.0f, -3.0f}));
    ExpectNear(WorldPoint(window.m_Pattern, 1), start + vec2(7.0f, -3.0f));
    window.m_Editor.Undo();
    ExpectNear(WorldPoint(window.m_Pattern, 1), start);
    window.m_Editor.Redo();
    ExpectNear(WorldPoint(window.m_Pattern, 1), start + vec2(7.0f, -3.0f));
}

TEST(UnReTransform, UndoAndRedoOfATurnKeepTheMatrixAndTheMeshTogether)
{
    PatternAndInner window;
    window.m_Pattern.Select();
    auto* mesh = new vec2[3] {{0.0f, 0.0f}, {400.0f, 0.0f}, {400.0f, 400.0f}};
    window.m_Pattern.SetMesh(3, 0, nullptr, nullptr, mesh);
    UnReTransform* record = window.Apply(1, {90.0f, 0.0f}, {200.0f, 200.0f});
    window.m_Editor.PushUndo(record);
    // The edit turned the mesh with the pattern.
    ExpectNear(window.m_Pattern.GetMeshPoints2D()[1], {400.0f, 400.0f});
    const mat3 turned = window.m_Pattern.GetLocalMatrix();
    window.m_Editor.Undo();
    ExpectNear(window.m_Pattern.GetMeshPoints2D()[1], {400.0f, 0.0f});
    window.m_Editor.Redo();
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(window.m_Pattern.GetLocalMatrix()[i], turned[i], 1e-4f);
    ExpectNear(window.m_Pattern.GetMeshPoints2D()[1], {400.0f, 400.0f});
    EXPECT_EQ(record->GetUpdateLevel(), 2);
}

TEST(UnReTransform, ShapeTransformsLeaveShapesNoLongerSelected)
{
    PatternAndInner window;
    window.m_Pattern.Select();
    window.m_Editor.PushUndo(window.Apply(2, {2.0f, 2.0f}, {0.0f, 0.0f}));
    const vec2 scaled = WorldPoint(window.m_Pattern, 2);
    window.m_Pattern.DeselectAll();
    window.m_Editor.Undo();
    EXPECT_EQ(WorldPoint(window.m_Pattern, 2), scaled);
}

TEST(UnReTransform, WithoutSnapshotsNothingHappens)
{
    PatternEditor editor;
    UnReTransform move(&editor, 0, {});
    move.Undo(&editor);
    EXPECT_EQ(move.GetUpdateLevel(), 0);
    UnReTransform turn(&editor, 1, {});
    EXPECT_EQ(turn.MarkUpdateLevel(), 2);
}
