/*
 * Wraps a GL frame-buffer name and hangs textures and render buffers on it. The attach methods
 * edit whatever is bound to GL_FRAMEBUFFER_EXT, so they bracket the change with GuardedBind and
 * GuardedUnbind, which share the one saved binding in m_SavedFboId. Drawing goes between Bind,
 * which saves nothing, and Disable, which returns to the shared s_WindowFramebuffer.
 */
#include "GuiBase/FramebufferObject.h"

GLuint FramebufferObject::s_WindowFramebuffer = 0;

FramebufferObject::FramebufferObject()
{
    glGenFramebuffersEXT(1, &m_FboId);
    // A generated name becomes an object only when first bound.
    GuardedBind();
    GuardedUnbind();
}

FramebufferObject::~FramebufferObject()
{
    glDeleteFramebuffersEXT(1, &m_FboId);
}

void FramebufferObject::Bind()
{
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_FboId);
}

void FramebufferObject::Disable()
{
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, s_WindowFramebuffer);
}

void FramebufferObject::GuardedBind()
{
    // There is one saved value, so guarded pairs must not nest: an inner bind would overwrite it
    // with m_FboId, and the outer unbind would then leave this object bound.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &m_SavedFboId);
    if (static_cast<GLuint>(m_SavedFboId) != m_FboId)
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_FboId);
}

void FramebufferObject::GuardedUnbind()
{
    if (static_cast<GLuint>(m_SavedFboId) != m_FboId)
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(m_SavedFboId));
}

void FramebufferObject::AttachTexture(GLenum target, GLuint texture, GLenum attachment, int mipLevel, int zSlice)
{
    GuardedBind();
    // Targets other than 1D and 3D go to the 2D call unchanged, so a cube-map face works too;
    // zSlice counts only for 3D.
    if (target == GL_TEXTURE_1D)
        glFramebufferTexture1DEXT(GL_FRAMEBUFFER_EXT, attachment, GL_TEXTURE_1D, texture, mipLevel);
    else if (target == GL_TEXTURE_3D)
        glFramebufferTexture3DEXT(GL_FRAMEBUFFER_EXT, attachment, GL_TEXTURE_3D, texture, mipLevel, zSlice);
    else
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, attachment, target, texture, mipLevel);
    GuardedUnbind();
}

void FramebufferObject::AttachTextures(int count, const GLenum targets[], const GLuint textures[],
    const GLenum attachments[], const int mipLevels[], const int zSlices[])
{
    for (int i = 0; i < count; ++i) {
        // With null attachments, a count of 2 fills colour attachments 0 and 1.
        const GLenum attachment = attachments ? attachments[i] : static_cast<GLenum>(GL_COLOR_ATTACHMENT0_EXT + i);
        AttachTexture(targets[i], textures[i], attachment, mipLevels ? mipLevels[i] : 0, zSlices ? zSlices[i] : 0);
    }
}

void FramebufferObject::AttachRenderBuffer(GLuint renderBuffer, GLenum attachment)
{
    GuardedBind();
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, attachment, GL_RENDERBUFFER_EXT, renderBuffer);
    GuardedUnbind();
}

void FramebufferObject::AttachRenderBuffers(int count, const GLuint renderBuffers[], const GLenum attachments[])
{
    for (int i = 0; i < count; ++i)
        AttachRenderBuffer(renderBuffers[i], attachments ? attachments[i] : static_cast<GLenum>(GL_COLOR_ATTACHMENT0_EXT + i));
}
