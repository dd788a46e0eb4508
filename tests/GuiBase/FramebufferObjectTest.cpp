#include "GuiBase/FramebufferObject.h"

#include "Support/GLTestFixture.h"

namespace {

using TandrelTest::GLTestFixture;

class FramebufferObjectTest : public GLTestFixture {
protected:
    static GLuint Bound()
    {
        GLint name = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &name);
        return static_cast<GLuint>(name);
    }

    static GLuint MakeTexture(GLenum internalFormat, GLenum format, GLenum type)
    {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), 16, 16, 0, format, type, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        return texture;
    }

    static GLint AttachedName(GLenum attachment)
    {
        GLint name = 0;
        glGetFramebufferAttachmentParameterivEXT(
            GL_FRAMEBUFFER_EXT, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME_EXT, &name);
        return name;
    }
};

} // namespace

TEST_F(FramebufferObjectTest, AttachingKeepsAnotherBoundObjectBound)
{
    FramebufferObject other;
    FramebufferObject target;
    EXPECT_TRUE(glIsFramebufferEXT(target.GetId()));
    other.Bind();
    const GLuint depth = MakeTexture(GL_DEPTH_COMPONENT, GL_DEPTH_COMPONENT, GL_FLOAT);
    target.AttachTexture(GL_TEXTURE_2D, depth, GL_DEPTH_ATTACHMENT_EXT, 0, 0);
    EXPECT_EQ(Bound(), other.GetId());
    target.Bind();
    EXPECT_EQ(AttachedName(GL_DEPTH_ATTACHMENT_EXT), static_cast<GLint>(depth));
    FramebufferObject::Disable();
    glDeleteTextures(1, &depth);
}

TEST_F(FramebufferObjectTest, AttachingWhileBoundLeavesTheBindingAndTexturesGoToColourAttachmentsInOrder)
{
    FramebufferObject target;
    target.Bind();
    GLuint textures[3];
    const GLenum targets[3] = {GL_TEXTURE_2D, GL_TEXTURE_2D, GL_TEXTURE_2D};
    for (GLuint& texture : textures)
        texture = MakeTexture(GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE);
    target.AttachTextures(3, targets, textures, nullptr, nullptr, nullptr);
    EXPECT_EQ(Bound(), target.GetId());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(AttachedName(static_cast<GLenum>(GL_COLOR_ATTACHMENT0_EXT + i)), static_cast<GLint>(textures[i]));
    FramebufferObject::Disable();
    glDeleteTextures(3, textures);
}

TEST_F(FramebufferObjectTest, DisableBindsTheWindowsOwnFramebufferAgain)
{
    // A GL widget paints into a frame buffer of its own, not into 0.
    FramebufferObject window;
    FramebufferObject shadow;
    FramebufferObject::SetWindowFramebuffer(window.GetId());
    shadow.Bind();
    FramebufferObject::Disable();
    EXPECT_EQ(Bound(), window.GetId());
    FramebufferObject::SetWindowFramebuffer(0);
    FramebufferObject::Disable();
    EXPECT_EQ(Bound(), 0u);
}

TEST_F(FramebufferObjectTest, RenderBuffersGoToColourAttachmentsWithoutAList)
{
    FramebufferObject target;
    GLuint buffers[2];
    glGenRenderbuffersEXT(2, buffers);
    for (GLuint buffer : buffers) {
        glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, buffer);
        glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_RGBA8, 16, 16);
    }
    const GLuint before = Bound();
    target.AttachRenderBuffers(2, buffers, nullptr);
    EXPECT_EQ(Bound(), before);
    target.Bind();
    EXPECT_EQ(AttachedName(GL_COLOR_ATTACHMENT0_EXT), static_cast<GLint>(buffers[0]));
    EXPECT_EQ(AttachedName(GL_COLOR_ATTACHMENT1_EXT), static_cast<GLint>(buffers[1]));
    FramebufferObject::Disable();
    glDeleteRenderbuffersEXT(2, buffers);
}
