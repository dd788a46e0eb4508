/*
 * Sets up and tears down the GL side of the 3D scene and passes play, stop and step requests to
 * the motion and cloth controllers of the global library. InitRenderer must run first with a
 * current context: it loads GLEW, sets the GL defaults, takes the background texture, builds the
 * shader and, only if that worked, a shadow target. The target is a frame-buffer object if a size
 * is accepted, else a pbuffer, else a plain depth texture. The destructor makes the library forget
 * nodes under the root before deleting them, since both sides hold plain pointers to the same
 * objects.
 */
#include "Common/TDGL.h"

#include "GuiBase/SceneGraph.h"

#include "Cloth/ClothController.h"
#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "GuiBase/CPBuffer.h"
#include "GuiBase/FramebufferObject.h"
#include "GuiBase/TextureModes.h"
#include "GuiBase/glShader.h"
#include "GuiBase/glShaderManager.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Content/Light.h"
#include "Ingredient/Content/Texture.h"
#include "Ingredient/Content/WindController.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"

namespace Tandrel {

namespace {

const char* const kBackgroundImage = "Model/Environment/bg_all.png";
const char* const kVertexShader = "Source/Shader/TDVertexShader.h";
const char* const kFragmentShader = "Source/Shader/TDFragmentShader.h";
// Lowers the drawn ground under the collider's: a collider at height 0 gives a ground at -0.1.
constexpr float kGroundBelowCollider = 0.1f;
constexpr int kShaderSamplerUnits = 4;
constexpr float kShadowCompareFailValue = 0.5f;

// A function-local static is built on first use, so a check can be installed at any time, even
// during static initialisation elsewhere.
SceneGraph::FramebufferCheck& InstalledFramebufferCheck()
{
    static SceneGraph::FramebufferCheck check;
    return check;
}

// The GL query looks at the framebuffer bound at that moment and ignores size, so the caller has
// to bind the object first; size serves the installed check.
GLenum CheckShadowFramebuffer(int size)
{
    const SceneGraph::FramebufferCheck& check = InstalledFramebufferCheck();
    return check ? static_cast<GLenum>(check(size)) : glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
}

} // namespace

QString SceneDataPath(const char* relativePath)
{
    // No separator is added between the two parts, so the folder has to end with one.
    return GetApplicationDirPath() + QString::fromLatin1(relativePath);
}

void SceneGraph::SetFramebufferCheck(FramebufferCheck check)
{
    InstalledFramebufferCheck() = std::move(check);
}

SceneGraph::SceneGraph()
    : m_Root(new Transformer3D(QStringLiteral("3D Simulation")))
    // Sized once: a later change of the collider's height leaves it.
    , m_GroundHeight(g_Library.GetGround().GetHeight() - kGroundBelowCollider)
{
}

namespace {

// Walks up the parent links. A node counts as inside its own subtree, and a null node gives false.
bool IsInSubtree(const Transformer* node, const Transformer* root)
{
    for (; node; node = node->GetParent()) {
        if (node == root)
            return true;
    }
    return false;
}

} // namespace

SceneGraph::~SceneGraph()
{
    // The scene root may already have let it go; only this scene's own
    // controller is taken out.
    ControllerLibrary& controllers = g_Library.GetControllers();
    // The order matters: Contains compares the pointer before GetId reads through it, as the
    // controller may already be deleted. The id then rules out a different controller that was
    // allocated at the same address.
    if (m_WindController && controllers.Contains(m_WindController) && m_WindController->GetId() == m_WindControllerId) {
        if (m_Root)
            m_Root->RemoveController(m_WindController);
        // The library's current wind pointer is cleared before the erase so that it can't be left
        // dangling.
        if (g_Library.GetWindController() == m_WindController)
            g_Library.SetWindController(nullptr);
        controllers.Erase(m_WindController);
    }
    m_WindController = nullptr;
    if (m_Root) {
        // The avatar and the scene props the loaders hung under the root go
        // with it; the scene root forgets them first.
        if (IsInSubtree(g_Library.GetAvatar().GetSkinRoot(), m_Root))
            g_Library.GetAvatar().Clear();
        // Only the holders' pointers are nulled; the nodes themselves are deleted with the tree
        // below.
        for (auto& [id, holder] : g_Library.GetKeyedObjects()) {
            if (holder && IsInSubtree(holder->m_Root, m_Root))
                holder->m_Root = nullptr;
        }
        m_Root->DeleteChildrenRecursive();
        m_Root->DetachFromParent();
        delete m_Root;
        m_Root = nullptr;
    }
    if (m_BackgroundTexture) {
        TD_CHECK(m_BackgroundTexture->GetReferenceCount() > 0);
        m_BackgroundTexture->ReleaseReference();
    }
    // The program belongs to the manager, so m_Shader must not be deleted separately.
    SafeDelete(&m_ShaderManager);
    SafeDelete(&m_ShadowFBO);
    SafeDelete(&m_ShadowPBuffer);
}

void SceneGraph::InitRenderer(bool useShader, bool shadow)
{
    m_ShowShadow = shadow;
    // Provisional: it falls back to 0 below when no usable program comes out.
    m_ShadowReady = useShader && shadow ? 1 : 0;
    // GLEW reads this flag inside glewInit, so it has to be set before the call.
    glewExperimental = GL_TRUE;
    glewInit();
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &g_TextureUnitCount);
    SetGLDefaults();

    if (Texture* background = g_Library.LoadTexture(SceneDataPath(kBackgroundImage), QString())) {
        background->AddReference();
        m_BackgroundTexture = background;
    }

    m_Shader = nullptr;
    if (useShader) {
        m_ShaderManager = new cwc::glShaderManager();
        m_Shader = m_ShaderManager->loadfromFile(SceneDataPath(kVertexShader), SceneDataPath(kFragmentShader));
    }
    if (m_Shader && GLEW_ARB_vertex_program) {
        glEnable(GL_VERTEX_PROGRAM_TWO_SIDE_ARB);
        // Uniforms go to the program in use, so they are set between begin and end.
        m_Shader->begin();
        m_Shader->setUniform1i("bUseLight", 1);
        m_Shader->setUniform1i("bUseDoubleSidedLighting", m_DoubleSidedLighting ? 1 : 0);
        EncodeTextureModes(m_Shader, 0, nullptr);
        SetShadowUniforms(m_Shader, true);
        SetShaderFlag(m_Shader, false);
        static const char* const samplers[kShaderSamplerUnits] = {"sTexture0", "sTexture1", "sTexture2", "sTexture3"};
        // Sampler n reads texture unit n: sTexture2 is fed by whatever is bound to unit 2.
        for (int unit = 0; unit < kShaderSamplerUnits; ++unit)
            m_Shader->setUniform1i(samplers[unit], unit);
        m_Shader->end();
    } else {
        m_ShadowReady = 0;
    }
    if (m_ShadowReady != 1)
        return;
    SetupShadowTarget();
    // The program is opened a second time because the map size is known only after the target has
    // been set up.
    if (m_Shader) {
        m_Shader->begin();
        m_Shader->setUniform2f(
            "m_ShadowMapSize", static_cast<float>(m_ShadowMapWidth), static_cast<float>(m_ShadowMapHeight));
        m_Shader->end();
    }
}

void SceneGraph::SetupShadowTarget()
{
    // Takes the last texture unit: with 8 units this is GL_TEXTURE0 + 7. InitRenderer must have
    // read the unit count before.
    m_ShadowTextureUnit = static_cast<unsigned>(GL_TEXTURE0 + g_TextureUnitCount - 1);
    if (GLEW_EXT_framebuffer_object) {
        // Tries 4096, 2048, 1024 and so on down to 64, and stops at the first size the driver
        // accepts.
        for (int size = kLargestShadowMap; size >= kSmallestShadowMap; size /= 2) {
            m_ShadowMapWidth = m_ShadowMapHeight = size;
            CreateShadowTexture(GL_NEAREST);
            m_ShadowFBO = new FramebufferObject();
            m_ShadowFBO->Bind();
            // The object has a depth attachment but no colour one; with a draw or read buffer
            // still selected it would be reported incomplete.
            glDrawBuffer(GL_NONE);
            glReadBuffer(GL_NONE);
            m_ShadowFBO->AttachTexture(GL_TEXTURE_2D, m_ShadowTexture, GL_DEPTH_ATTACHMENT_EXT, 0, 0);
            const bool complete = CheckShadowFramebuffer(size) == GL_FRAMEBUFFER_COMPLETE_EXT;
            FramebufferObject::Disable();
            if (complete)
                break;
            // A refused size gives back its texture and object, so a null m_ShadowFBO after the
            // loop means that no size worked.
            glDeleteTextures(1, &m_ShadowTexture);
            m_ShadowTexture = 0;
            SafeDelete(&m_ShadowFBO);
        }
        // No error of the search stays pending.
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    if (!m_ShadowFBO && CPBuffer::IsAvailable()) {
        m_ShadowPBuffer = new CPBuffer();
        bool created = false;
        // The pbuffer search ends at 512, so it makes at most four attempts.
        for (int size = kLargestShadowMap; size >= 512 && !created; size /= 2)
            created = m_ShadowPBuffer->Init(size, size, true, 0);
        if (created) {
            // The dimensions are read back from the pbuffer, so the texture made below matches
            // what was really created.
            m_ShadowMapWidth = m_ShadowPBuffer->GetWidth();
            m_ShadowMapHeight = m_ShadowPBuffer->GetHeight();
        } else {
            SafeDelete(&m_ShadowPBuffer);
        }
    }
    // The frame-buffer path already has its texture from the loop; the other paths get theirs
    // here, with linear filtering.
    if (!m_ShadowFBO)
        CreateShadowTexture(GL_LINEAR);
}

void SceneGraph::CreateShadowTexture(int filter)
{
    glGenTextures(1, &m_ShadowTexture);
    glBindTexture(GL_TEXTURE_2D, m_ShadowTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Outside the map the stored depth is 1, the farthest value, so the less-or-equal test passes
    // there and the surface counts as lit.
    const float border[4] = {1, 1, 1, 1};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_R_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    // With this extension a failed comparison yields 0.5 instead of 0, so shadowed areas are
    // dimmed rather than black.
    if (GLEW_ARB_shadow_ambient)
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FAIL_VALUE_ARB, kShadowCompareFailValue);
    // The null data only reserves storage, at the size members, which must be set before this
    // call.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, m_ShadowMapWidth, m_ShadowMapHeight, 0, GL_DEPTH_COMPONENT,
        GL_FLOAT, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void SceneGraph::SetGLDefaults()
{
    glClearColor(m_ClearColor.x, m_ClearColor.y, m_ClearColor.z, m_ClearColor.w);
    glEnable(GL_DEPTH_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const float ambient[4] = {0, 0, 0, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    // Rescales normals to unit length after the model-view transform; scaled nodes would otherwise
    // be lit wrongly.
    glEnable(GL_NORMALIZE);
    glEnable(GL_LIGHTING);
    // Nearly transparent fragments are dropped before they write depth: an 8-bit alpha of 2
    // (0.0078) is rejected, 3 (0.0118) passes.
    glAlphaFunc(GL_GREATER, 0.01f);
    glEnable(GL_ALPHA_TEST);
}

void SceneGraph::SetBackgroundImage(const QString& path)
{
    if (m_BackgroundTexture)
        g_Library.ReleaseTexture(m_BackgroundTexture);
    m_BackgroundTexture = nullptr;
    if (Texture* background = g_Library.LoadTexture(path, QString())) {
        background->AddReference();
        m_BackgroundTexture = background;
    }
}

void SceneGraph::ResetPick()
{
    m_PickedId = 0;
    m_PickedPosition = vec3(0, 0, 0);
    // The name uses -1 for nothing picked, while the id uses 0.
    m_PickedName = -1;
}

void SceneGraph::PlayAnimation()
{
    g_Library.GetMotion().SetEnabled(true);
}

void SceneGraph::SetAnimationPlaying(bool on)
{
    g_Library.GetMotion().SetEnabled(on);
}

bool SceneGraph::IsAnimationPlaying() const
{
    return g_Library.GetMotion().IsActive();
}

void SceneGraph::SetClothSimulating(bool on)
{
    if (ClothController* cloth = g_Library.GetClothController())
        cloth->SetEnabled(on);
}

bool SceneGraph::IsSimulating() const
{
    // No current cloth counts as not simulating.
    const ClothController* cloth = g_Library.GetClothController();
    return cloth && cloth->IsActive();
}

void SceneGraph::StepAnimation(bool realTime, float value)
{
    // Outside real time, value is a speed factor: a frame time of 0.04 s at value 2 advances 0.08
    // s.
    const float step = realTime ? value : g_Library.GetSimulationProperties().GetFrameTime() * value;
    // The skins are updated only when the motion reports a change, and after it, so that they
    // follow the new pose with the same step.
    if (g_Library.GetMotion().Update(step, nullptr))
        g_Library.UpdateControllersOfType(ElementTypeSkinController, step);
}

void SceneGraph::SetShowLight(bool show)
{
    m_ShowLight = show;
    // Looks at direct children of the root only; a light deeper in the tree keeps its visibility.
    for (Transformer* child : m_Root->GetChildren()) {
        if (auto* light = dynamic_cast<Light*>(child))
            light->SetVisible(show);
    }
}

} // namespace Tandrel
