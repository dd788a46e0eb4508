#include "Common/TDGL.h"

#include "PatternEditor/Editor/PatternEditor.h"

#include "Avatar/AvatarFixture.h"
#include "Cloth/StandInBody.h"
#include "Ingredient/Content/Camera.h"
#include "Ingredient/Content/Texture.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/DrawingFixture.h"
#include "Support/Screenshots.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using Tandrel::PatternEditor;
using TandrelTest::EditorDrawing;
using TandrelTest::EditorInHeadlessWindow;
using TandrelTest::Rectangle;

namespace {
struct GridLine {
    float grey;
};

// The lines the grid list draws, through the feedback buffer with a view
// that holds the whole grid.
std::vector<GridLine> GridLines(const PatternEditor& editor)
{
    std::vector<GLfloat> buffer(200000);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-10001, 10001, -10001, 10001, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glCallList(editor.GetGridDisplayList());
    const GLint count = glRenderMode(GL_RENDER);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    std::vector<GridLine> lines;
    constexpr int kVertexFloats = 7; // x, y, z, r, g, b, a
    for (GLint i = 0; i < count;) {
        const auto token = static_cast<GLint>(buffer[static_cast<std::size_t>(i)]);
        EXPECT_TRUE(token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) << token;
        lines.push_back({buffer[static_cast<std::size_t>(i) + 4]});
        i += 1 + 2 * kVertexFloats;
    }
    return lines;
}

constexpr int kClear = 199;
} // namespace

TEST_F(EditorDrawing, GridHoldsTheMajorLinesAndTheAxes)
{
    PatternEditor editor;
    ASSERT_NE(editor.GetGridDisplayList(), 0u);
    std::vector<GridLine> lines = GridLines(editor);
    ASSERT_EQ(lines.size(), 401u + 401u + 2u);
    EXPECT_NEAR(lines.front().grey, 190.0f / 255.0f, 1e-3f);
    EXPECT_NEAR(lines.back().grey, 145.0f / 255.0f, 1e-3f);

    editor.SetGridActive(true);
    lines = GridLines(editor);
    EXPECT_NEAR(lines.front().grey, 170.0f / 255.0f, 1e-3f);

    editor.SetGridSize(100.0f);
    EXPECT_EQ(GridLines(editor).size(), 41u + 41u + 2u);
}

// The pixels of the last frame that are not the clear grey along a window
// row (vertical: a column) through a pattern point, within `reach` pixels of
// it: where a one-pixel line crosses, with its grey.
struct Crossing {
    int offset; // pixels from the point
    int grey;
};

TEST_F(EditorDrawing, TheWindowIsCleared199GreyUnderTheGridAndItsAxes)
{
    EditorInHeadlessWindow window;
    PatternEditor& editor = window.m_Editor;
    LookOneToOne(editor, vec2(25, 25));
    const auto crossings = [this](vec2 at, bool alongRow) {
        std::vector<Crossing> found;
        constexpr int kReach = 5;
        for (int d = -kReach; d <= kReach; ++d) {
            const std::array<int, 3> rgb = PixelAt(at + (alongRow ? vec2(d, 0) : vec2(0, d)));
            if (rgb != std::array<int, 3> {kClear, kClear, kClear})
                found.push_back({d, rgb[0]});
        }
        return found;
    };
    // One line of the given grey crosses within a pixel of the point, and
    // nothing else within five: a line is one pixel wide and nowhere else.
    const auto expectLine = [&](vec2 at, bool alongRow, int grey) {
        const std::vector<Crossing> found = crossings(at, alongRow);
        ASSERT_EQ(found.size(), 1u) << at.x << ", " << at.y;
        EXPECT_LE(std::abs(found[0].offset), 1) << at.x << ", " << at.y;
        EXPECT_NEAR(found[0].grey, grey, 1) << at.x << ", " << at.y;
    };
    const auto expectClear = [&](vec2 at) {
        EXPECT_EQ(PixelAt(at), (std::array<int, 3> {kClear, kClear, kClear})) << at.x << ", " << at.y;
    };

    // Lines every 50 units; the axes through the origin.
    Paint(editor);
    expectClear(vec2(25, 25));
    expectClear(vec2(75, 75));
    expectLine(vec2(50, 25), true, 190);
    expectLine(vec2(-50, 25), true, 190);
    expectLine(vec2(25, 50), false, 190);
    expectLine(vec2(0, 25), true, 145);
    expectLine(vec2(25, 0), false, 145);

    editor.SetGridActive(true);
    Paint(editor);
    expectLine(vec2(50, 25), true, 170);
    expectLine(vec2(0, 25), true, 145);

    editor.SetViewGrid(false);
    Paint(editor);
    EXPECT_TRUE(crossings(vec2(50, 25), true).empty());
    EXPECT_TRUE(crossings(vec2(0, 25), true).empty());
}

TEST_F(EditorDrawing, TheBackgroundImageStandsOnTheXAxisCentredOnX0)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("red.png"));
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(QColor(255, 0, 0));
    ASSERT_TRUE(red.save(path, "PNG"));
    Tandrel::ImageLibrary* images = Tandrel::Texture::GetImageLibrary();
    Tandrel::Texture::SetImageLibrary(&Tandrel::g_Library.GetImages());
    Tandrel::Texture* texture = Tandrel::g_Library.LoadTexture(path, QString());
    ASSERT_NE(texture, nullptr);

    EditorInHeadlessWindow window;
    PatternEditor& editor = window.m_Editor;
    editor.SetBackgroundTexture(texture);
    EXPECT_EQ(texture->GetReferenceCount(), 1);
    editor.SetBackgroundTextureWidth(1000); // 1000 x 1000: x in [-500, 500], y in [0, 1000]
    Look(editor, vec2(0, 500), 700);
    Paint(editor);
    const std::array<int, 3> redPixel {255, 0, 0};
    for (const vec2 inside : {vec2(0, 500), vec2(-480, 20), vec2(480, 980)})
        EXPECT_EQ(PixelAt(inside), redPixel) << inside.x << ", " << inside.y;
    for (const vec2 outside : {vec2(-520, 500), vec2(520, 500), vec2(10, -20), vec2(10, 1020)})
        EXPECT_NE(PixelAt(outside), redPixel) << outside.x << ", " << outside.y;

    editor.SetShowBackgroundTexture(false);
    Paint(editor);
    EXPECT_NE(PixelAt(vec2(0, 500)), redPixel);

    editor.SetBackgroundTexture(nullptr);
    Tandrel::Texture::SetImageLibrary(images);
}

TEST_F(EditorDrawing, TheAvatarOutlineIsDrawnGreyFromItsListAndKeepsTheXRayView)
{
    EditorInHeadlessWindow window;
    PatternEditor& editor = window.m_Editor;
    editor.SetViewGrid(false);
    Look(editor, vec2(0, 1000), 600);
    {
        TandrelTest::TestAvatar avatar;
        Tandrel::g_Library.GetAvatar().SetXRay(true);
        editor.UpdateAvatarDisplayList();
        ASSERT_NE(editor.GetAvatarDisplayList(), 0u);
        EXPECT_TRUE(Tandrel::g_Library.GetAvatar().IsXRay());
        Tandrel::g_Library.GetAvatar().SetXRay(false);
        Paint(editor);
        EXPECT_EQ(PixelAt(vec2(0, 1000)), (std::array<int, 3> {187, 187, 187}));
        Tandrel::StandInBody body;
        EXPECT_EQ(PixelAt(vec2(body.RadiusAt(1000) + 50, 1000))[0], kClear);
    }
    // Without an avatar the list is kept but not drawn.
    const GLuint list = editor.GetAvatarDisplayList();
    editor.UpdateAvatarDisplayList();
    EXPECT_EQ(editor.GetAvatarDisplayList(), list);
    Paint(editor);
    EXPECT_EQ(PixelAt(vec2(0, 1000))[0], kClear);
}

TEST_F(EditorDrawing, AnAvatarListThatCannotBeHadSkipsTheLayerInsteadOfEndingTheProgram)
{
    EditorInHeadlessWindow window;
    PatternEditor& editor = window.m_Editor;
    TandrelTest::TestAvatar avatar;
    // Between glBegin and glEnd no list name is given out.
    glBegin(GL_POINTS);
    EXPECT_NO_THROW(editor.UpdateAvatarDisplayList());
    glEnd();
    while (glGetError() != GL_NO_ERROR) { }
    EXPECT_EQ(editor.GetAvatarDisplayList(), 0u);
    Look(editor, vec2(0, 1000), 600);
    editor.SetViewGrid(false);
    Paint(editor);
    EXPECT_EQ(PixelAt(vec2(0, 1000))[0], kClear);
    // A later rebuild works again.
    editor.UpdateAvatarDisplayList();
    EXPECT_NE(editor.GetAvatarDisplayList(), 0u);
}

TEST_F(EditorDrawing, PrintDrawsThePatternOutlinesYUpOnThePage)
{
    EditorInHeadlessWindow window;
    PatternEditor& editor = window.m_Editor;
    window.AddPattern(Rectangle(vec2(100, 100), vec2(300, 200)));
    Look(editor, vec2(200, 150), 200); // the page shows x 0..400, y 0..300
    QImage page(kWidth, kHeight, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        painter.setRenderHint(QPainter::Antialiasing);
        editor.Print(&painter, kWidth, kHeight);
    }
    TandrelTest::SaveScreenshot(page, QStringLiteral("pattern-window-print"));
    const auto dark = [&](int x, int y) {
        // Any pixel of the 3 x 3 block around the page position is inked.
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (qGray(page.pixel(x + dx, y + dy)) < 200)
                    return true;
            }
        }
        return false;
    };
    // Page rows grow downwards: y = 200 is row 100, y = 100 is row 200.
    EXPECT_TRUE(dark(200, 100));
    EXPECT_TRUE(dark(200, 200));
    EXPECT_TRUE(dark(100, 150));
    EXPECT_TRUE(dark(300, 150));
    EXPECT_FALSE(dark(200, 150));
    EXPECT_FALSE(dark(200, 50));
    EXPECT_FALSE(dark(200, 250));
    // The camera keeps the page's viewport.
    EXPECT_EQ(editor.GetCamera()->GetViewportWidth(), kWidth);
}

TEST_F(EditorDrawing, FitScreenCentresOnThePatternsAndLeavesTheCameraWithoutAny)
{
    EditorInHeadlessWindow window;
    PatternEditor& editor = window.m_Editor;
    Look(editor, vec2(7, 9), 333);
    const vec3 eye = editor.GetCamera()->GetEyePosition();
    editor.FitScreen();
    EXPECT_EQ(editor.GetCamera()->GetEyePosition(), eye);
    EXPECT_EQ(editor.GetCamera()->GetHalfWidth(), 333.0f);
    editor.FitSelectedScreen();
    EXPECT_EQ(editor.GetCamera()->GetEyePosition(), eye);

    window.AddPattern(Rectangle(vec2(0, 0), vec2(400, 100)));
    Tandrel::Pattern& second = window.AddPattern(Rectangle(vec2(600, -100), vec2(800, 0)));
    editor.FitScreen();
    EXPECT_NEAR(editor.GetCamera()->GetEyePosition().x, 400.0f, 1e-3f);
    EXPECT_NEAR(editor.GetCamera()->GetEyePosition().y, 0.0f, 1e-3f);
    // 800 x 200 at the view's aspect 3/4: the width decides, plus 100.
    EXPECT_NEAR(editor.GetCamera()->GetHalfWidth(), 500.0f, 1e-3f);

    second.Select();
    editor.FitSelectedScreen();
    EXPECT_NEAR(editor.GetCamera()->GetEyePosition().x, 700.0f, 1e-3f);
    EXPECT_NEAR(editor.GetCamera()->GetEyePosition().y, -50.0f, 1e-3f);
    EXPECT_NEAR(editor.GetCamera()->GetHalfWidth(), 200.0f, 1e-3f);
}
