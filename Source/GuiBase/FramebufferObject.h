// A frame-buffer object over the EXT extension: the shadow pass draws its
// depth into one when the driver has them. The attach operations leave the
// caller's binding as they found it (a guarded bind). Owned by the scene
// graph; needs a current GL context for its whole life.
#pragma once

#include "Common/TDGL.h"

class FramebufferObject {
public:
    // Generates the name and makes the object exist in GL, keeping the
    // current binding.
    FramebufferObject();
    FramebufferObject(const FramebufferObject&) = delete;
    FramebufferObject& operator=(const FramebufferObject&) = delete;
    virtual ~FramebufferObject();

    // target GL_TEXTURE_1D, GL_TEXTURE_3D (with zSlice) or a 2D target.
    virtual void AttachTexture(GLenum target, GLuint texture, GLenum attachment, int mipLevel, int zSlice);
    // Null attachments mean GL_COLOR_ATTACHMENT0_EXT + i; null mip levels
    // and z slices mean 0.
    virtual void AttachTextures(int count, const GLenum targets[], const GLuint textures[],
        const GLenum attachments[], const int mipLevels[], const int zSlices[]);
    virtual void AttachRenderBuffer(GLuint renderBuffer, GLenum attachment);
    virtual void AttachRenderBuffers(int count, const GLuint renderBuffers[], const GLenum attachments[]);

    void Bind();
    // Binds the window's own frame buffer again.
    static void Disable();
    // The window's frame buffer: 0 for a native window, the widget's own
    // object while a GL widget paints. The 3D view stores the binding it
    // finds when each frame begins.
    static void SetWindowFramebuffer(GLuint framebuffer) { s_WindowFramebuffer = framebuffer; }
    static GLuint GetWindowFramebuffer() { return s_WindowFramebuffer; }

    GLuint GetId() const { return m_FboId; }

private:
    void GuardedBind();
    void GuardedUnbind();

    GLuint m_FboId = 0;
    GLint m_SavedFboId = 0;

    static GLuint s_WindowFramebuffer;
};
