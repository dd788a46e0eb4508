#include "Common/TDGL.h"

#include "PatternEditor/Editor/PatternEditor.h"
#include "Support/GLTestFixture.h"

#include <gtest/gtest.h>

#include <vector>

using Tandrel::PatternEditor;

namespace {
struct FeedbackLine {
    float grey;
};

// The lines the grid list draws, through the feedback buffer with a view
// that holds the whole grid.
std::vector<FeedbackLine> GridLines(const PatternEditor& editor)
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
    std::vector<FeedbackLine> lines;
    constexpr int kVertexFloats = 7; // x, y, z, r, g, b, a
    for (GLint i = 0; i < count;) {
        const auto token = static_cast<GLint>(buffer[static_cast<std::size_t>(i)]);
        EXPECT_TRUE(token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) << token;
        lines.push_back({buffer[static_cast<std::size_t>(i) + 4]});
        i += 1 + 2 * kVertexFloats;
    }
    return lines;
}
} // namespace

class PatternEditorDrawing : public TandrelTest::GLTestFixture { };

TEST_F(PatternEditorDrawing, GridHoldsTheMajorLinesAndTheAxes)
{
    PatternEditor editor;
    ASSERT_NE(editor.GetGridDisplayList(), 0u);
    std::vector<FeedbackLine> lines = GridLines(editor);
    ASSERT_EQ(lines.size(), 401u + 401u + 2u);
    EXPECT_NEAR(lines.front().grey, 190.0f / 255.0f, 1e-3f);
    EXPECT_NEAR(lines.back().grey, 145.0f / 255.0f, 1e-3f);

    editor.SetGridActive(true);
    lines = GridLines(editor);
    EXPECT_NEAR(lines.front().grey, 170.0f / 255.0f, 1e-3f);

    editor.SetGridSize(100.0f);
    EXPECT_EQ(GridLines(editor).size(), 41u + 41u + 2u);
}
