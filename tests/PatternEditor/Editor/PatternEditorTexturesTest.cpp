#include "PatternEditor/Editor/PatternEditor.h"

#include "Ingredient/Content/Texture.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/EditorFixtures.h"
#include "PatternEditor/Shapes/PrintTexture.h"
#include "PatternEditor/Shapes/TextureShape.h"
#include "PatternEditor/Undo/UnReFunction.h"
#include "Support/TestEnvironment.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Tandrel::Pattern;
using Tandrel::PatternEditor;
using Tandrel::PrintTexture;
using Tandrel::Texture;
using Tandrel::TextureShape2D;
using TandrelTest::EditorInHeadlessWindow;
using TandrelTest::Rectangle;

namespace {

QString TexturePath(const char* name)
{
    return QDir(TandrelTest::DataFolder()).absoluteFilePath(QStringLiteral("textures/") + QString::fromLatin1(name));
}

// Three 100 x 100 panels in a row (A at x 0, B at 200, C at 400); the scene
// root loads the images.
struct TexturedPanels : TandrelTest::SceneTextureHooks, EditorInHeadlessWindow {
    TexturedPanels()
        : m_A(AddPattern(Rectangle(vec2(0, 0), vec2(100, 100))))
        , m_B(AddPattern(Rectangle(vec2(200, 0), vec2(300, 100))))
        , m_C(AddPattern(Rectangle(vec2(400, 0), vec2(500, 100))))
    {
        TandrelTest::MessageBoxes().Clear();
    }
    // A print texture of the pattern, owned by it, with its own texture.
    PrintTexture& AddPrint(Pattern& pattern, vec2 corner)
    {
        auto* print = new PrintTexture(&m_Editor, &pattern, 20.0f, 10.0f, corner.x, corner.y);
        pattern.AddChild(print);
        pattern.GetPrintTextures().PushBack(print);
        pattern.GetPrintTextureOwners().PushBack(print);
        pattern.GetPrintTextureOwners().SetOwns(true);
        return *print;
    }

    Pattern& m_A;
    Pattern& m_B;
    Pattern& m_C;
};

} // namespace

TEST(LoadTexture, PathsThatAreNoReadableImageChangeNothing)
{
    TexturedPanels f;
    ASSERT_TRUE(f.m_Editor.LoadTexture({&f.m_A}, TexturePath("fabric.png"), true));
    Texture* before = f.m_A.GetTexture();
    ASSERT_NE(before, nullptr);
    const std::size_t records = f.m_Editor.GetUndoCount();
    struct Case {
        const char* name;
        QString path;
        bool reported;
    };
    const Case cases[] = {{"missing", TexturePath("missing.png"), false}, {"folder", TandrelTest::DataFolder(), false},
        {"text file", TexturePath("not-an-image.png"), true}};
    for (const Case& c : cases) {
        TandrelTest::MessageBoxes().Clear();
        EXPECT_FALSE(f.m_Editor.LoadTexture({&f.m_A, &f.m_B}, c.path, true)) << c.name;
        EXPECT_EQ(f.m_A.GetTexture(), before) << c.name;
        EXPECT_EQ(f.m_B.GetTexture(), nullptr) << c.name;
        EXPECT_EQ(f.m_Editor.GetUndoCount(), records) << c.name;
        EXPECT_EQ(TandrelTest::MessageTexts().size(), c.reported ? 1u : 0u) << c.name;
    }
    EXPECT_FALSE(f.m_Editor.LoadTexture({}, TexturePath("fabric.png"), true));
}

TEST(LoadTexture, UndoGivesEveryShapeItsOwnTextureBackAndRedoTheLoadedOnes)
{
    TexturedPanels f;
    ASSERT_TRUE(f.m_Editor.LoadTexture({&f.m_A}, TexturePath("fabric.png"), false));
    ASSERT_TRUE(f.m_Editor.LoadTexture({&f.m_B}, TexturePath("print.png"), false));
    Texture* oldA = f.m_A.GetTexture();
    Texture* oldB = f.m_B.GetTexture();
    ASSERT_EQ(f.m_Editor.GetUndoCount(), 0u);

    ASSERT_TRUE(f.m_Editor.LoadTexture({&f.m_A, &f.m_B, &f.m_C}, TexturePath("fabric.png"), true));
    ASSERT_EQ(f.m_Editor.GetUndoCount(), 1u);
    EXPECT_EQ(f.m_Editor.GetUndoRecord(0)->GetUpdateLevel(), 0);
    Texture* newA = f.m_A.GetTexture();
    Texture* newC = f.m_C.GetTexture();
    ASSERT_NE(newC, nullptr);
    // One texture object per shape, even for one image.
    EXPECT_NE(newA, newC);
    EXPECT_NE(newA, oldA);

    f.m_Editor.Undo();
    EXPECT_EQ(f.m_A.GetTexture(), oldA);
    EXPECT_EQ(f.m_B.GetTexture(), oldB);
    EXPECT_EQ(f.m_C.GetTexture(), nullptr);
    f.m_Editor.Redo();
    EXPECT_EQ(f.m_A.GetTexture(), newA);
    EXPECT_EQ(f.m_C.GetTexture(), newC);
}

TEST(DropTexture, TexturesThePatternUnderTheDropAndItsSelectedSiblings)
{
    TexturedPanels f;
    Tandrel::Shape2D& inner = f.AddInnerShape(f.m_A, Rectangle(vec2(20, 20), vec2(60, 60)), false);
    // On an inner shape: the pattern that holds it.
    f.m_Editor.DropTextureAt(TexturePath("fabric.png"), vec2(20, 40));
    EXPECT_NE(f.m_A.GetTexture(), nullptr);
    EXPECT_EQ(f.m_Editor.GetPickedShape(), &inner);

    // On an unselected pattern while two others are selected: it alone.
    Tandrel::g_Library.DeselectAll();
    f.m_A.Select();
    f.m_C.Select();
    Texture* onA = f.m_A.GetTexture();
    f.m_Editor.DropTextureAt(TexturePath("print.png"), vec2(250, 50));
    EXPECT_NE(f.m_B.GetTexture(), nullptr);
    EXPECT_EQ(f.m_A.GetTexture(), onA);
    EXPECT_EQ(f.m_C.GetTexture(), nullptr);
    EXPECT_FALSE(f.m_A.IsSelected());

    // On one of two selected patterns: both.
    f.m_A.Select();
    f.m_Editor.DropTextureAt(TexturePath("print.png"), vec2(50, 50));
    EXPECT_NE(f.m_A.GetTexture(), onA);
    EXPECT_NE(f.m_B.GetTexture(), nullptr);
    EXPECT_EQ(f.m_Editor.GetUndoCount(), 3u);

    TandrelTest::MessageBoxes().Clear();
    f.m_Editor.DropTextureAt(TexturePath("fabric.png"), vec2(150, 500));
    EXPECT_EQ(TandrelTest::MessageTexts(),
        std::vector<QString> {QStringLiteral("No selected shapes. Please pick a shape to load the texture.")});
    EXPECT_EQ(f.m_Editor.GetUndoCount(), 3u);
}

TEST(RemoveTextures, ASelectedPrintOfAnUnselectedPatternLosesOnlyItsImage)
{
    TexturedPanels f;
    PrintTexture& print = f.AddPrint(f.m_A, vec2(10, 90));
    ASSERT_TRUE(f.m_Editor.LoadTexture({&f.m_A, &print}, TexturePath("print.png"), false));
    Texture* printTexture = print.GetTexture();
    Tandrel::g_Library.DeselectAll();
    print.Select();
    f.m_Editor.DeleteTexture();
    EXPECT_EQ(print.GetTexture(), nullptr);
    EXPECT_NE(f.m_A.GetTexture(), nullptr);
    ASSERT_EQ(f.m_Editor.GetUndoCount(), 1u);
    f.m_Editor.Undo();
    EXPECT_EQ(print.GetTexture(), printTexture);

    // Nothing textured is selected: no record.
    Tandrel::g_Library.DeselectAll();
    f.m_Editor.DeleteTexture();
    EXPECT_EQ(f.m_Editor.GetUndoCount(), 1u);
    // RemoveTextures itself records even when nothing was selected.
    f.m_Editor.RemoveTextures({&f.m_B});
    EXPECT_EQ(f.m_Editor.GetUndoCount(), 1u);
    EXPECT_EQ(f.m_Editor.GetCurrentUndoIndex(), 0);
}

TEST(MeshResolution, IsAtLeastOneAndUndoGivesEachPatternItsOwnDistance)
{
    TexturedPanels f;
    f.m_A.SetMeshResolution(10.0f);
    f.m_B.SetMeshResolution(30.0f);
    EXPECT_FLOAT_EQ(f.m_Editor.SetMeshResolution({}, 0.5f), 1.0f);
    EXPECT_EQ(f.m_Editor.GetUndoCount(), 0u);

    EXPECT_FLOAT_EQ(f.m_Editor.SetMeshResolution({&f.m_A, &f.m_B}, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(f.m_A.GetMeshResolution(), 1.0f);
    EXPECT_FLOAT_EQ(f.m_B.GetMeshResolution(), 1.0f);
    ASSERT_EQ(f.m_Editor.GetUndoCount(), 1u);
    EXPECT_EQ(f.m_Editor.GetUndoRecord(0)->GetUpdateLevel(), 4);
    // The cloth must be meshed again although nothing else changed.
    EXPECT_EQ(f.m_Editor.PeekChangeLevel(f.m_Editor.GetCurrentUndoIndex()), 4);
    f.m_Editor.Undo();
    EXPECT_FLOAT_EQ(f.m_A.GetMeshResolution(), 10.0f);
    EXPECT_FLOAT_EQ(f.m_B.GetMeshResolution(), 30.0f);
    f.m_Editor.Redo();
    EXPECT_FLOAT_EQ(f.m_A.GetMeshResolution(), 1.0f);
}

TEST(PlacePrintTexture, AValidPrintIsAddedSelectedAndTexturedWithOneRecord)
{
    TexturedPanels f;
    f.m_B.Select();
    // The press that the view's size dialog follows.
    f.m_Editor.SetMode(PatternEditor::MODE_PRINT_TEXTURE);
    f.m_Mouse.Press(vec2(20, 80));
    EXPECT_EQ(f.m_Mouse.Cursor(), PatternEditor::CURSOR_EDIT_TEXTURE);
    f.m_Editor.PlacePrintTexture(&f.m_A, TexturePath("print.png"), 40.0f, 20.0f);
    f.m_Mouse.Release(vec2(20, 80));

    ASSERT_EQ(f.m_A.GetPrintTextures().Size(), 1u);
    PrintTexture* print = f.m_A.GetPrintTextures()[0];
    EXPECT_EQ(print->GetParent(), &f.m_A);
    EXPECT_NE(print->GetTexture(), nullptr);
    EXPECT_TRUE(print->IsSelected());
    EXPECT_FALSE(f.m_B.IsSelected());
    // Its top-left corner lies at the press.
    const std::vector<vec2> corners = TandrelTest::WorldPoints(*print);
    EXPECT_NEAR(corners[3].x, 20.0f, 1e-3f);
    EXPECT_NEAR(corners[3].y, 80.0f, 1e-3f);
    EXPECT_NEAR(corners[1].x, 60.0f, 1e-3f);
    EXPECT_NEAR(corners[1].y, 60.0f, 1e-3f);
    ASSERT_EQ(f.m_Editor.GetUndoCount(), 1u);
    f.m_Editor.Undo();
    EXPECT_TRUE(f.m_A.GetPrintTextures().IsEmpty());
    EXPECT_FALSE(f.m_A.GetChildren().Contains(print));
    f.m_Editor.Redo();
    EXPECT_EQ(f.m_A.GetPrintTextures().Size(), 1u);
}

TEST(PlacePrintTexture, APrintThePatternCannotHoldIsRefusedWithTheValidationMessage)
{
    TexturedPanels f;
    f.m_Editor.SetMode(PatternEditor::MODE_PRINT_TEXTURE);
    f.m_Mouse.Press(vec2(80, 50));
    // Corners far beyond any stored position.
    f.m_Editor.PlacePrintTexture(&f.m_A, TexturePath("print.png"), 1.0e9f, 20.0f);
    EXPECT_FALSE(TandrelTest::MessageTexts().empty());
    EXPECT_TRUE(f.m_A.GetPrintTextures().IsEmpty());
    EXPECT_EQ(f.m_A.GetChildren().Size(), 0u);
    EXPECT_EQ(f.m_Editor.GetUndoCount(), 0u);
}
