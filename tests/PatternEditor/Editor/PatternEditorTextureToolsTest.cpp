#include "PatternEditor/Editor/PatternEditor.h"

#include "Ingredient/Content/Camera.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/EditorFixtures.h"
#include "PatternEditor/Shapes/TextureShape.h"
#include "PatternEditor/Undo/Properties/UnReTransformTexture.h"
#include "Support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cmath>

using Tandrel::Pattern;
using Tandrel::PatternEditor;
using Tandrel::TextureEdit;
using TandrelTest::EditorInHeadlessWindow;
using TandrelTest::Rectangle;

namespace {

constexpr float DEGREES = 3.14159265f / 180.0f;

vec2 TextureCoordinate(const Pattern& pattern, vec2 world)
{
    return TandrelTest::Map(pattern.GetTextureMatrix(), world);
}

vec2 TexturePosition(const Pattern& pattern)
{
    return vec2(pattern.GetTexturePositionX(), pattern.GetTexturePositionY());
}

// Two textured 100 x 100 panels (A at x 0, B at 200) in tool 11.
struct TexturedPanels : TandrelTest::SceneTextureHooks, EditorInHeadlessWindow {
    TexturedPanels()
        : m_A(AddPattern(Rectangle(vec2(0, 0), vec2(100, 100))))
        , m_B(AddPattern(Rectangle(vec2(200, 0), vec2(300, 100))))
    {
        const QString image = QDir(TandrelTest::DataFolder()).absoluteFilePath(QStringLiteral("textures/fabric.png"));
        EXPECT_TRUE(m_Editor.LoadTexture({&m_A, &m_B}, image, false));
        m_Editor.SetMode(PatternEditor::MODE_EDIT_TEXTURE);
        TandrelTest::MessageBoxes().Clear();
    }
    // The gizmo ring's world radius: its pixels through the editor camera.
    float GizmoRadius() { return m_Editor.GetCamera()->PixelsToWorld(m_Editor.GetTextureEdit().GetRadius()); }
    vec2 OnGizmo(float degrees)
    {
        const vec2 c = m_Editor.GetTextureEdit().GetCenter();
        const float r = GizmoRadius();
        return c + vec2(std::cos(degrees * DEGREES), std::sin(degrees * DEGREES)) * r;
    }

    Pattern& m_A;
    Pattern& m_B;
};

} // namespace

TEST(EditTextureTool, ADragMovesTheTextureByTheWorldDeltaWithOneRecord)
{
    TexturedPanels f;
    const vec2 before = TexturePosition(f.m_A);
    const vec2 texel = TextureCoordinate(f.m_A, vec2(30, 30));
    f.m_Mouse.Drag(vec2(30, 30), vec2(50, 40));
    // The texture point that lay under the press follows the cursor.
    const vec2 moved = TextureCoordinate(f.m_A, vec2(50, 40));
    EXPECT_NEAR(moved.x, texel.x, 1e-4f);
    EXPECT_NEAR(moved.y, texel.y, 1e-4f);
    EXPECT_NEAR(f.m_Editor.GetTextureEdit().GetCenter().x, 50.0f, 1e-4f);
    // The press selected A (one record), the drag moved its texture.
    ASSERT_EQ(f.m_Editor.GetUndoCount(), 2u);
    ASSERT_NE(dynamic_cast<Tandrel::UnReTransformTexture*>(f.m_Editor.GetUndoRecord(1)), nullptr);
    f.m_Editor.Undo();
    EXPECT_NEAR(TexturePosition(f.m_A).x, before.x, 1e-5f);
    EXPECT_NEAR(TexturePosition(f.m_A).y, before.y, 1e-5f);
}

TEST(EditTextureTool, ADragOfAHundredthOrLessRecordsNothing)
{
    TexturedPanels f;
    f.m_Mouse.Click(vec2(30, 30));
    const std::size_t records = f.m_Editor.GetUndoCount();
    f.m_Mouse.Drag(vec2(40, 40), vec2(40.005f, 40.0f));
    EXPECT_EQ(f.m_Editor.GetUndoCount(), records);
}

TEST(EditTextureTool, TurningTheRingTurnsEverySelectedTextureAboutItsOwnPivot)
{
    TexturedPanels f;
    Tandrel::g_Library.DeselectAll();
    f.m_A.Select();
    f.m_B.Select();
    // The gizmo goes to the press, off A's centre.
    f.m_Mouse.Click(vec2(30, 30));
    ASSERT_TRUE(f.m_B.IsSelected());
    const float angleA = f.m_A.GetTextureAngle();
    const float angleB = f.m_B.GetTextureAngle();
    const vec2 pivotA = f.m_Editor.GetTextureEdit().GetCenter();
    const vec2 pivotB = f.m_B.GetBoundingBoxCenter();
    const vec2 texelA = TextureCoordinate(f.m_A, pivotA);
    const vec2 texelB = TextureCoordinate(f.m_B, pivotB);

    // From the ring between two handles, a quarter turn of the pointer.
    const vec2 start = f.OnGizmo(22.5f);
    f.m_Mouse.Press(start);
    EXPECT_EQ(f.m_Editor.GetTextureEdit().GetLastPickedHandle(), TextureEdit::PICKED_RING);
    EXPECT_EQ(f.m_Mouse.Cursor(), PatternEditor::CURSOR_ROTATE);
    EXPECT_TRUE(f.m_Editor.GetPrintTextureEdit().IsShown());
    f.m_Mouse.Move(f.OnGizmo(60.0f));
    f.m_Mouse.Move(f.OnGizmo(112.5f));
    f.m_Mouse.Release(f.OnGizmo(112.5f));

    const float turnA = f.m_A.GetTextureAngle() - angleA;
    const float turnB = f.m_B.GetTextureAngle() - angleB;
    EXPECT_NEAR(std::fabs(turnA), 90.0f, 0.5f);
    EXPECT_NEAR(turnA, turnB, 1e-3f);
    const vec2 afterA = TextureCoordinate(f.m_A, pivotA);
    const vec2 afterB = TextureCoordinate(f.m_B, pivotB);
    EXPECT_NEAR(afterA.x, texelA.x, 1e-4f);
    EXPECT_NEAR(afterA.y, texelA.y, 1e-4f);
    EXPECT_NEAR(afterB.x, texelB.x, 1e-4f);
    EXPECT_NEAR(afterB.y, texelB.y, 1e-4f);
    EXPECT_FALSE(f.m_Editor.GetPrintTextureEdit().IsShown());
    // The gizmo keeps the turn.
    EXPECT_NEAR(std::fabs(f.m_Editor.GetTextureEdit().GetAngle() - (angleA + 0.0f)), 90.0f, 0.5f);

    f.m_Editor.Undo();
    EXPECT_NEAR(f.m_A.GetTextureAngle(), angleA, 1e-4f);
    EXPECT_NEAR(f.m_B.GetTextureAngle(), angleB, 1e-4f);
}

TEST(EditTextureTool, HoveringAHandleShowsTheResizeCursorOfItsDirection)
{
    TexturedPanels f;
    f.m_Mouse.Click(vec2(50, 50));
    struct Case {
        float degrees;
        int cursor;
    };
    // Handle 0 is on top, the others follow clockwise.
    const Case cases[] = {{0.0f, PatternEditor::CURSOR_RESIZE_HORIZONTAL},
        {45.0f, PatternEditor::CURSOR_RESIZE_RISING_DIAGONAL}, {90.0f, PatternEditor::CURSOR_RESIZE_VERTICAL},
        {135.0f, PatternEditor::CURSOR_RESIZE_FALLING_DIAGONAL}, {30.0f, PatternEditor::CURSOR_ROTATE}};
    for (const Case& c : cases) {
        f.m_Mouse.Move(f.OnGizmo(c.degrees));
        EXPECT_EQ(f.m_Mouse.Cursor(), c.cursor) << c.degrees;
    }
}

TEST(EditTextureTool, APressOutsideEveryPatternStartsARubberBand)
{
    TexturedPanels f;
    Tandrel::g_Library.DeselectAll();
    f.m_Mouse.Press(vec2(-50, -50));
    f.m_Mouse.Move(vec2(120, 120));
    EXPECT_TRUE(f.m_Editor.IsBoxSelecting());
    f.m_Mouse.Release(vec2(120, 120));
    EXPECT_FALSE(f.m_Editor.IsBoxSelecting());
    EXPECT_TRUE(f.m_A.IsFullySelected(true));
    EXPECT_FALSE(f.m_B.IsSelected());
}

TEST(TextureShapeTool, ARectangleInsideAPatternBecomesATextureShapeWithOneRecord)
{
    TexturedPanels f;
    f.m_Editor.SetMode(PatternEditor::MODE_TEXTURE_SHAPE);
    // One unit or less in either direction makes nothing.
    f.m_Mouse.Drag(vec2(10, 10), vec2(11, 60));
    f.m_Mouse.Drag(vec2(10, 10), vec2(60, 10.5f));
    EXPECT_TRUE(f.m_A.GetTextureShapes().IsEmpty());
    EXPECT_EQ(f.m_Editor.GetUndoCount(), 0u);
    EXPECT_TRUE(TandrelTest::MessageTexts().empty());

    f.m_Mouse.Drag(vec2(10, 10), vec2(60, 40));
    ASSERT_EQ(f.m_A.GetTextureShapes().Size(), 1u);
    Tandrel::Shape2D* shape = f.m_A.GetTextureShapes()[0];
    EXPECT_EQ(shape->GetType(), Tandrel::TextureShape::ELEMENT_TYPE);
    EXPECT_EQ(shape->GetParent(), &f.m_A);
    const std::vector<vec2> corners = TandrelTest::WorldPoints(*shape);
    ASSERT_EQ(corners.size(), 4u);
    EXPECT_NEAR(corners[2].x, 60.0f, 1e-3f);
    EXPECT_NEAR(corners[2].y, 40.0f, 1e-3f);
    ASSERT_EQ(f.m_Editor.GetUndoCount(), 1u);
    EXPECT_EQ(f.m_Editor.GetUndoRecord(0)->GetUpdateLevel(), 0);
    EXPECT_TRUE(f.m_Editor.GetClickPoints().empty());

    f.m_Editor.Undo();
    EXPECT_TRUE(f.m_A.GetTextureShapes().IsEmpty());
    EXPECT_FALSE(f.m_A.GetChildren().Contains(shape));
    f.m_Editor.Redo();
    ASSERT_EQ(f.m_A.GetTextureShapes().Size(), 1u);
    EXPECT_TRUE(shape->IsSelected());

    f.m_Mouse.Drag(vec2(120, 10), vec2(180, 60));
    EXPECT_EQ(TandrelTest::MessageTexts(), std::vector<QString> {QStringLiteral("Please click inside of Pattern.")});
}
