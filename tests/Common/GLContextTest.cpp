/*
 * Draws a red square 32 units wide in immediate mode and reads back one pixel inside it and one
 * outside.
 */
#include "Support/GLTestFixture.h"

#include <cstring>

namespace {

using TandrelTest::GLTestFixture;

class GLContext : public GLTestFixture { };

TEST_F(GLContext, IsCompatibilityProfileWithFixedFunction)
{
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // glGetString gives null when no context is current, so nothing after this could work.
    ASSERT_NE(version, nullptr);
    EXPECT_TRUE(GLEW_VERSION_1_3);
    // Fixed-function drawing must reach the framebuffer.
    BeginFrame();
    glColor3f(1, 0, 0);
    glBegin(GL_QUADS);
    glVertex2f(0, 0);
    glVertex2f(32, 0);
    glVertex2f(32, 32);
    glVertex2f(0, 32);
    glEnd();
    const auto inside = ReadPixel(10, 10);
    // 50 lies beyond the square's edge at 32.
    const auto outside = ReadPixel(50, 50);
    EXPECT_EQ(inside[0], 255);
    EXPECT_EQ(inside[1], 0);
    EXPECT_EQ(outside[0], 0);
}

} // namespace
