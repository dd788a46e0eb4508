#include "PatternEditor/Undo/Properties/UnReTransformTexture.h"

#include "Ingredient/Content/Texture.h"
#include "PatternEditor/Editor/EditorFixtures.h"
#include "Support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

using TandrelTest::EditorInHeadlessWindow;
using TandrelTest::Rectangle;

TEST(UnReTransformTexture, ExchangesThePlacementOfTexturedShapesOnlyAndMarksNothing)
{
    TandrelTest::SceneTextureHooks hooks;
    EditorInHeadlessWindow window;
    Tandrel::Pattern& textured = window.AddPattern(Rectangle(vec2(0, 0), vec2(100, 100)));
    Tandrel::Pattern& plain = window.AddPattern(Rectangle(vec2(200, 0), vec2(300, 100)));
    const QString image = QDir(TandrelTest::DataFolder()).absoluteFilePath(QStringLiteral("textures/fabric.png"));
    ASSERT_TRUE(window.m_Editor.LoadTexture({&textured}, image, false));
    Tandrel::Texture* texture = textured.GetTexture();
    texture->SetPlacement(vec2(1, 2), 30.0f, vec2(3, 4));
    window.m_Editor.ClearChangeFlags();
    // The gizmo's drag has moved the texture; the record keeps the start.
    texture->SetPlacement(vec2(5, 6), 45.0f, vec2(7, 8));
    window.m_Editor.PushUndo(new Tandrel::UnReTransformTexture(&window.m_Editor, {&textured, &plain},
        {vec2(1, 2), vec2(9, 9)}, {vec2(3, 4), vec2(9, 9)}, {30.0f, 90.0f}));

    window.m_Editor.Undo();
    EXPECT_EQ(texture->GetOffset(), vec2(1, 2));
    EXPECT_EQ(texture->GetScale(), vec2(3, 4));
    EXPECT_FLOAT_EQ(texture->GetRotation(), 30.0f);
    EXPECT_EQ(plain.GetTexture(), nullptr);
    EXPECT_EQ(window.m_Editor.PeekChangeLevel(window.m_Editor.GetCurrentUndoIndex()), 0);
    window.m_Editor.Redo();
    EXPECT_EQ(texture->GetOffset(), vec2(5, 6));
    EXPECT_EQ(texture->GetScale(), vec2(7, 8));
    EXPECT_FLOAT_EQ(texture->GetRotation(), 45.0f);
    EXPECT_EQ(window.m_Editor.PeekChangeLevel(window.m_Editor.GetCurrentUndoIndex()), 0);
}
