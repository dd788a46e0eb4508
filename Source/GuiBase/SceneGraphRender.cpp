// The per-frame half of the scene graph: the shadow pass, the mono or
// anaglyph views, lights, background and ground plane.
#include "Common/TDGL.h"

#include "GuiBase/SceneGraph.h"

#include "GuiBase/CPBuffer.h"
#include "GuiBase/FramebufferObject.h"
#include "GuiBase/TextureModes.h"
#include "GuiBase/glShader.h"
#include "Ingredient/Content/Camera.h"
#include "Ingredient/Content/Light.h"
#include "Ingredient/Content/Texture.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"

#include <algorithm>

namespace Tandrel {

namespace {

// The eye whose view is drawn first (in red) in stereo.
constexpr int kFirstEye = 1;
// Keeps the background quad just past the near plane, where it is not clipped away.
constexpr float kBackgroundBeyondNear = 0.0001f;
constexpr float kShadowAlphaThreshold = 0.1f;
// Factor and units push the stored depths away from the light, so that a surface does not shadow
// itself through rounding.
constexpr float kShadowOffsetFactor = 2.5f;
constexpr float kShadowOffsetUnits = 10.0f;

bool IsLeftEye(int eye)
{
    return eye == kFirstEye;
}

// The avatar's root joint: the shadow light is placed relative to it.
vec3 AvatarRootJointPosition()
{
    const Transformer3D* skinRoot = g_Library.GetAvatar().GetSkinRoot();
    if (!skinRoot || skinRoot->GetChildren().IsEmpty())
        return vec3(0, 0, 0);
    return skinRoot->GetChildren()[0]->GetPosition();
}

} // namespace

// Fits the render frame into the window, centred and with its proportions kept. A 1920 x 1080
// frame in a 1000 x 1000 window gets a fitted height of 562.5, so height 562 and y 218 after
// truncation. When that height would not fit, the width is reduced instead. Without a usable frame
// the whole window is returned.
ViewportRect SceneGraph::ComputeViewport(float width, float height) const
{
    ViewportRect rect {0, 0, static_cast<int>(width), static_cast<int>(height)};
    if (!m_ShowRenderFrame || m_RenderFrameWidth <= 0.0f || m_RenderFrameHeight <= 0.0f
        || (width == m_RenderFrameWidth && height == m_RenderFrameHeight))
        return rect;
    const float fittedHeight = m_RenderFrameHeight / m_RenderFrameWidth * width;
    if (fittedHeight <= height) {
        rect.height = static_cast<int>(fittedHeight);
        rect.y = static_cast<int>(height / 2 - fittedHeight / 2);
    } else {
        const float fittedWidth = m_RenderFrameWidth / m_RenderFrameHeight * height;
        rect.width = static_cast<int>(fittedWidth);
        rect.x = static_cast<int>(width / 2 - fittedWidth / 2);
    }
    return rect;
}

void SceneGraph::Render(unsigned width, unsigned height, bool stereo)
{
    // The larger alpha wins while an image is saved, so a transparent surface does not lower the
    // alpha of what it covers. Separate equations need OpenGL 2.0.
    if (m_SavingImage && GLEW_VERSION_2_0)
        glBlendEquationSeparate(GL_FUNC_ADD, GL_MAX);
    // Stored before the shadow pass, which may clamp its map to this size.
    m_FrameWidth = width;
    m_FrameHeight = height;
    const bool hasContent = !m_Root->GetChildren().IsEmpty();
    // Must precede the clears below: with neither framebuffer object nor pbuffer the map is drawn
    // in the window's own depth buffer.
    if (hasContent && AreShadowsActive())
        RenderShadowMap();
    if (!hasContent || !m_Camera)
        return;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    if (stereo) {
        // Inside a GL widget the back buffer is the widget's colour
        // attachment.
        glDrawBuffer(FramebufferObject::GetWindowFramebuffer() != 0 ? GL_COLOR_ATTACHMENT0 : GL_BACK);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        RenderView(w, h, true, kFirstEye);
        // Only depth is cleared, so the second eye's green and blue join the red already drawn.
        glClear(GL_DEPTH_BUFFER_BIT);
        RenderView(w, h, true, 0);
        return;
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const ViewportRect rect = ComputeViewport(w, h);
    // The background is placed in eye space, so it needs the projection set and an identity
    // modelview before RenderView sets up its own.
    m_Camera->SetViewport(!m_Perspective, rect.x, rect.y, rect.width, rect.height, kOrthoHalfWidth, false, true);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    DrawBackgroundImage();
    RenderView(w, h, false, kFirstEye);
}

void SceneGraph::RenderView(float width, float height, bool stereo, int eye)
{
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT);
    if (stereo) {
        const bool red = IsLeftEye(eye);
        // The left eye writes red, the right eye green and blue, and both write alpha. The
        // glPopAttrib at the end restores the mask for the next view.
        glColorMask(red, !red, !red, GL_TRUE);
    }
    const ViewportRect rect = ComputeViewport(width, height);
    m_Camera->SetViewport(
        !m_Perspective, rect.x, rect.y, rect.width, rect.height, kOrthoHalfWidth, stereo, IsLeftEye(eye));
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const bool shadows = AreShadowsActive();
    // Must run while the modelview is still the identity: OpenGL transforms eye planes by the
    // inverse of the modelview current when they are set. After ApplyViewMatrix the generated
    // coordinates would no longer be plain eye coordinates.
    m_ShadowProjected = shadows && SetupShadowProjection(stereo, eye);
    m_Camera->ApplyViewMatrix(stereo, IsLeftEye(eye));
    DrawLitScene();
    if (shadows) {
        glActiveTexture(m_ShadowTextureUnit);
        glDisable(GL_TEXTURE_2D);
        if (m_ShadowPBuffer)
            m_ShadowPBuffer->ReleaseDepthTexture();
        glActiveTexture(GL_TEXTURE0);
    }
    glPopAttrib();
}

// Draws opaque objects, ground, transparent objects and overlay in that order, so that transparent
// surfaces blend over what is already there.
void SceneGraph::DrawLitScene()
{
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT);
    if (m_Shader) {
        m_Shader->begin();
        m_Shader->setUniform1i("bUseLight", 1);
        m_Shader->setUniform1i("bUseDoubleSidedLighting", m_DoubleSidedLighting ? 1 : 0);
        // Without a shadow light no map was prepared for this frame.
        SetShadowUniforms(m_Shader, m_ShadowProjected);
        if (m_ShadowProjected && m_ShadowCopyWidth > 0)
            m_Shader->setUniform2f(
                "m_ShadowMapSize", static_cast<float>(m_ShadowCopyWidth), static_cast<float>(m_ShadowCopyHeight));
        EncodeTextureModes(m_Shader, 0, nullptr);
    }
    // Called after begin(), since it also sets uniforms of the running shader.
    ApplyLights();
    m_Root->Draw(DrawPassOpaque, m_Shader);
    if (m_Shader) {
        // The ground is drawn unlit and with the texture modes reset, as the objects before it may
        // have left others.
        m_Shader->setUniform1i("bUseLight", 0);
        EncodeTextureModes(m_Shader, 0, nullptr);
    }
    DrawGroundPlane();
    if (m_Shader)
        m_Shader->setUniform1i("bUseLight", 1);
    glPushAttrib(GL_DEPTH_BUFFER_BIT);
    // Transparent surfaces are still tested against the opaque depth, but write none and so cannot
    // hide one another.
    glDepthMask(GL_FALSE);
    m_Root->Draw(DrawPassTransparent, m_Shader);
    glPopAttrib();
    if (m_Shader)
        m_Shader->end();
    // The shader has ended, so the overlay is drawn without it.
    m_Root->DrawOverlay();
    glPopAttrib();
}

// Numbers the active lights from 0 without gaps, so an inactive one shifts those after it. With
// both lights of preset 0 active, the count is 2 and the shadow index 1; without a shadow light
// the index is -1.
void SceneGraph::ApplyLights()
{
    int count = 0;
    int shadowIndex = -1;
    for (Transformer* child : m_Root->GetChildren()) {
        auto* light = dynamic_cast<Light*>(child);
        if (!light || !light->IsActive())
            continue;
        light->Apply(count);
        // The first match counts, as in FindShadowLight. The two must agree, or the shader would
        // apply the map to a different light.
        if (light->CastsShadow() && shadowIndex < 0)
            shadowIndex = count;
        ++count;
    }
    if (m_Shader) {
        m_Shader->setUniform1i("uLightCount", count);
        m_Shader->setUniform1i("uShadowLightIndex", shadowIndex);
    }
}

Light* SceneGraph::FindShadowLight() const
{
    for (Transformer* child : m_Root->GetChildren()) {
        auto* light = dynamic_cast<Light*>(child);
        if (light && light->IsActive() && light->CastsShadow())
            return light;
    }
    return nullptr;
}

// Multiplies the light's view onto the current matrix, whichever that is: the modelview in
// RenderShadowMap, the texture matrix in SetupShadowProjection. The light's position is an offset
// from the avatar's root joint, so the map follows the avatar. With the joint at (0, 900, 0), a
// light at (1500, 3000, 1500) looks from (1500, 3900, 1500).
void SceneGraph::SetShadowFrustumView(const Light& light) const
{
    const vec3 centre = AvatarRootJointPosition();
    const vec3 eye = light.GetPosition() + centre;
    gluLookAt(eye.x, eye.y, eye.z, centre.x, centre.y, centre.z, 0, 1, 0);
}

// A map copied out of the window cannot be larger than the window: 2048 x 2048 in a 1280 x 720
// window becomes 1280 x 720. DrawLitScene passes this size to the shader.
void SceneGraph::ClampShadowCopyToWindow()
{
    m_ShadowCopyWidth = std::min(m_ShadowMapWidth, static_cast<int>(m_FrameWidth));
    m_ShadowCopyHeight = std::min(m_ShadowMapHeight, static_cast<int>(m_FrameHeight));
}

// Draws the scene's depth as the shadow light sees it, into the framebuffer object, else the
// pbuffer, else the window, from which it is then copied. Without an active shadow light nothing
// is touched.
void SceneGraph::RenderShadowMap()
{
    const Light* light = FindShadowLight();
    if (!light)
        return;
    int width = m_ShadowMapWidth;
    int height = m_ShadowMapHeight;
    if (m_ShadowFBO) {
        m_ShadowFBO->Bind();
    } else if (m_ShadowPBuffer) {
        m_ShadowPBuffer->MakeCurrent();
    } else {
        ClampShadowCopyToWindow();
        width = m_ShadowCopyWidth;
        height = m_ShadowCopyHeight;
    }
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_POLYGON_BIT);
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glAlphaFunc(GL_GREATER, kShadowAlphaThreshold);
    glEnable(GL_ALPHA_TEST);
    glEnable(GL_CULL_FACE);
    // Front faces are culled, so the map holds the faces turned away from the light, which also
    // helps against self-shadowing.
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(kShadowOffsetFactor, kShadowOffsetUnits);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, width, height);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // The same box as in SetupShadowProjection; if one changes alone, shadows no longer line up
    // with their objects.
    glOrtho(-kShadowHalfExtent, kShadowHalfExtent, -kShadowHalfExtent, kShadowHalfExtent, kShadowNear, kShadowFar);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    SetShadowFrustumView(*light);

    // The ground's alpha of 0 fails this pass's alpha test: it writes no
    // depth.
    DrawGroundPlane();
    // The ground leaves alpha 0 as the current colour, since its glPushAttrib does not save it. An
    // object that sets no colour of its own would then fail the alpha test and cast no shadow.
    glColor4f(1, 1, 1, 1);
    m_Root->Draw(DrawPassAll, nullptr);

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glPopAttrib();

    if (m_ShadowFBO) {
        FramebufferObject::Disable();
    } else if (m_ShadowPBuffer) {
        m_ShadowPBuffer->RestoreWindowContext();
    } else {
        glActiveTexture(m_ShadowTextureUnit);
        glBindTexture(GL_TEXTURE_2D, m_ShadowTexture);
        // Copies the depth from the window's lower left corner, where the viewport above was
        // placed.
        glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, 0, 0, width, height, 0);
        glActiveTexture(GL_TEXTURE0);
    }
}

// Sets the shadow texture unit to turn eye positions into shadow map coordinates. False, with the
// unit left alone, when no active light casts a shadow.
bool SceneGraph::SetupShadowProjection(bool stereo, int eye)
{
    const Light* light = FindShadowLight();
    if (!light)
        return false;
    glActiveTexture(m_ShadowTextureUnit);
    // Identity planes make (s, t, r, q) the vertex's eye position itself; the texture matrix does
    // the rest.
    static const float planes[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    static const GLenum coordinates[4] = {GL_S, GL_T, GL_R, GL_Q};
    static const GLenum generators[4] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q};
    for (int i = 0; i < 4; ++i) {
        glTexGeni(coordinates[i], GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
        glTexGenfv(coordinates[i], GL_EYE_PLANE, planes[i]);
        glEnable(generators[i]);
    }
    glEnable(GL_TEXTURE_2D);

    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    // The matrix applies in reverse order of these calls: eye to world, world to light view, then
    // the shadow box to -1..1. This last step maps that to 0..1: -1 becomes 0, and 1 becomes 1.
    glTranslatef(0.5f, 0.5f, 0.5f);
    glScalef(0.5f, 0.5f, 0.5f);
    glOrtho(-kShadowHalfExtent, kShadowHalfExtent, -kShadowHalfExtent, kShadowHalfExtent, kShadowNear, kShadowFar);
    SetShadowFrustumView(*light);
    // Each stereo eye has its own matrix, so the projection is set up anew for each view.
    const mat4 eyeToWorld
        = stereo ? m_Camera->GetEyeMatrix(IsLeftEye(eye)) : m_Camera->GetLocalMatrix().RigidInverse();
    glMultMatrixf(eyeToWorld.Data());
    glMatrixMode(GL_MODELVIEW);

    glBindTexture(GL_TEXTURE_2D, m_ShadowTexture);
    if (m_ShadowPBuffer)
        m_ShadowPBuffer->BindDepthTexture();
    // Back to unit 0, which the code that follows expects to be active.
    glActiveTexture(GL_TEXTURE0);
    return true;
}

void SceneGraph::DrawBackgroundImage()
{
    if (!m_ShowBackgroundTexture || !m_Camera)
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT);
    // No depth is written, so everything drawn later covers the background.
    glDepthMask(GL_FALSE);
    glDisable(GL_LIGHTING);
    if (m_BackgroundTexture) {
        glEnable(GL_TEXTURE_2D);
        m_BackgroundTexture->BindToUnit(0, nullptr);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    const float hw = m_Camera->GetHalfWidth();
    const float hh = m_Camera->GetHalfHeight();
    const float z = -(m_Camera->GetNear() + kBackgroundBeyondNear);
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(-hw, -hh, z);
    glTexCoord2f(1, 0);
    glVertex3f(hw, -hh, z);
    glTexCoord2f(1, 1);
    glVertex3f(hw, hh, z);
    glTexCoord2f(0, 1);
    glVertex3f(-hw, hh, z);
    glEnd();
    glPopAttrib();
}

// Culling back faces makes the plane visible from one side only. It serves both the shadow pass
// and the lit scene.
void SceneGraph::DrawGroundPlane()
{
    if (!m_ShowGround)
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT);
    glDisable(GL_LIGHTING);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glColor4f(1, 1, 1, 0);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(-m_GroundHalfWidth, m_GroundHeight, m_GroundNearZ);
    glTexCoord2f(1, 0);
    glVertex3f(m_GroundHalfWidth, m_GroundHeight, m_GroundNearZ);
    glTexCoord2f(1, 1);
    glVertex3f(m_GroundHalfWidth, m_GroundHeight, m_GroundFarZ);
    glTexCoord2f(0, 1);
    glVertex3f(-m_GroundHalfWidth, m_GroundHeight, m_GroundFarZ);
    glEnd();
    glPopAttrib();
}

} // namespace Tandrel
