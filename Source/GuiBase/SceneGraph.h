// The renderer half of the 3D window: the root node of the 3D scene, the GL
// state every frame starts from, the GLSL program of the two scene shader
// files, the shadow map and its render target, the background image, the
// ground plane, the pick result the 3D interaction shares, and thin calls
// into the scene root's motion and cloth controllers. View3DBase derives
// from it and the 3D window from that, so there is one scene graph, made
// with the 3D window.
//
// Owns the root node (and through it the 3D scene tree), the shader manager
// (which owns the program), the frame-buffer object and the pbuffer; holds
// one reference on the background texture, an asset of the scene root. The
// camera and the lights are nodes of the tree. Every operation that touches
// GL runs with the 3D widget's context current.
#pragma once

#include "Common/Vector.h"
#include "Files/Scene/AvatarSetOpen.h"
#include "Files/Scene/SceneParts.h"
#include "Ingredient/Scene/ModelParameters.h"

#include <QString>

#include <functional>
#include <vector>

class CPBuffer;
class FramebufferObject;

namespace cwc {
class glShader;
class glShaderManager;
}

namespace Tandrel {

class Camera;
class Light;
class MatShape;
class Mesh;
class PatternEditor;
struct ProjectOpening;
class Texture;
class Transformer3D;
class WindController;
struct ModelParameters;

// Pass codes of the scene's draw operation.
enum DrawPass { DrawPassAll = 0, DrawPassTransparent = 1, DrawPassOpaque = 2 };

// The viewport of a frame: x, y, width, height in pixels.
struct ViewportRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class SceneGraph {
public:
    // Shadow maps are tried from this size down, halving.
    static constexpr int kLargestShadowMap = 4096;
    static constexpr int kSmallestShadowMap = 64;
    // Half extent (mm) of the orthographic 3D view and of the shadow frustum.
    static constexpr float kOrthoHalfWidth = 600.0f;
    static constexpr float kShadowHalfExtent = 1500.0f;
    static constexpr float kShadowNear = 2000.0f;
    static constexpr float kShadowFar = 7000.0f;

    // Light presets of ApplyLightPreset.
    static constexpr int kLightPresetCount = 4;

    SceneGraph();
    SceneGraph(const SceneGraph&) = delete;
    SceneGraph& operator=(const SceneGraph&) = delete;
    // Also takes the wind controller it made out of the scene root.
    virtual ~SceneGraph();

    // Once, with the 3D widget's context current: GLEW, the unit count, the
    // GL defaults, the background, the program and the shadow target.
    void InitRenderer(bool useShader, bool shadow);
    // The GL state every frame starts from (the caller has pushed all
    // attributes).
    void SetGLDefaults();
    // Replaces the background; a path that does not load leaves none.
    void SetBackgroundImage(const QString& path);
    void ResetPick();

    // --- Default scene (SceneGraphDefaultScene.cpp) ---
    // Once per run: the simulation settings listed under the root, the
    // camera, the start-up project when loadProject is set (read at path
    // into editor, its garment's id into clothId), then the camera placed
    // at (0, 920, 3000) looking down -z whatever the project held, light
    // preset 0 and the wind controller. True when the project was read.
    bool BuildDefaultScene(const QString& path, PatternEditor* editor, QString& clothId, bool loadProject);
    // The scene without a project.
    void BuildDefaultScene();
    // Replaces the root's lights by preset 0 to 3 (another value keeps
    // them); then the light gizmos follow m_ShowLight.
    void ApplyLightPreset(int preset);
    // A child of the root with its world matrix; null is ignored.
    void AttachLight(Light* light);

    // --- Files into the scene (SceneGraphSceneFiles.cpp: thin calls into
    // Files/Scene with Parts()) ---
    // A garment file (binary or gzip text) or package into the editor and
    // the 3D scene, in place of the current garment or merged into it. A
    // newer, corrupted or damaged file is refused with a message before
    // anything changes (false; also for a file that is not there). With
    // loadPose the pose of a package, or for a plain file the pose file at
    // posePath, is applied last, after the re-size to the garment's body.
    bool LoadGarment(const QString& path, PatternEditor* editor, bool merge, QString& clothId, bool loadPose,
        int poseMode, const QString& posePath = QString());
    // A project archive (or a plain scene description) into the scene:
    // ReadProject, then ApplyProject. False when it was refused.
    bool LoadProject(const QString& path, PatternEditor* editor, QString& clothId);
    // The project read whole, every member its open applies included,
    // while the scene and the working folder stay as they are. False,
    // reported, when any of it does not read.
    bool ReadProject(const QString& path, ProjectOpening& project);
    // The items of a project read whole into the scene; items unchanged
    // since their last load are skipped.
    void ApplyProject(ProjectOpening& project, PatternEditor* editor, QString& clothId);
    // The motion controller's instances replaced by those of an animation
    // file, the time at the start of its range; a file that does not read
    // keeps the instances there were.
    void LoadAnimFile(const QString& path, bool clothRange);
    // The reader of the animation file chosen by its suffix.
    void LoadAnimation(const QString& path, const QString& shapeName, float scale, int fromX, int fromY, int fromZ,
        bool invertX, bool invertY, bool invertZ, bool clothRange, bool motionFlag, float frameRate,
        float timeScale);

    // The scene root's motion controller and current cloth.
    void PlayAnimation();
    void SetAnimationPlaying(bool on);
    bool IsAnimationPlaying() const;
    void SetClothSimulating(bool on);
    bool IsSimulating() const;
    // One view-timer tick of the avatar motion: realTime advances by value
    // seconds, else by the frame time times value (the playback speed).
    void StepAnimation(bool realTime, float value);
    // The motion controller's ".anm" file; with updateRange it covers every
    // instance. False, reported, when it could not be written.
    bool SaveAnimationFile(const QString& path, bool updateRange);
    // Controller time at which the current cloth recording started (s).
    float GetRecordingStartTime() const { return m_RecordingStartTime; }
    void SetRecordingStartTime(float time) { m_RecordingStartTime = time; }

    // --- Vertex-cache imports (SceneGraphMeshFiles.cpp): calls into
    // Files/Mesh/VertexCacheLoader.h with the scene root. True when an
    // animation was made. ---
    bool LoadMayaCache(const QString& path, MatShape* target, float scale, int fromX, int fromY, int fromZ,
        bool invertX, bool invertY, bool invertZ, float timeScale);
    bool LoadPointCache2(const QString& path, MatShape* target, float scale, int fromX, int fromY, int fromZ,
        bool invertX, bool invertY, bool invertZ, float frameRate);
    bool LoadMdd(const QString& path, MatShape* target, float scale, int fromX, int fromY, int fromZ, bool invertX,
        bool invertY, bool invertZ, float timeScale);

    // One frame of the 3D window (width and height in pixels).
    void Render(unsigned width, unsigned height, bool stereo);
    void RenderView(float width, float height, bool stereo, int eye);
    void RenderShadowMap();
    // False (nothing set up) when there is no shadow light.
    bool SetupShadowProjection(bool stereo, int eye);
    void DrawLitScene();
    void ApplyLights();
    // The first enabled, shadow-casting light among the root's children.
    Light* FindShadowLight() const;
    void DrawBackgroundImage();
    void DrawGroundPlane();
    void SetShowLight(bool show);
    // The viewport of a width x height window, locked to the output frame's
    // aspect while the render frame is shown.
    ViewportRect ComputeViewport(float width, float height) const;

    // The completeness test of the shadow frame buffer at a size, bound;
    // glCheckFramebufferStatusEXT unless a test stands in for a driver.
    using FramebufferCheck = std::function<unsigned(int size)>;
    static void SetFramebufferCheck(FramebufferCheck check);

    // --- Avatar, accessory and scene-prop loading (SceneGraphSceneFiles.cpp,
    // into Files/Scene/AvatarOpen) ---
    // An avatar model (".dae", ".obj", ".stl") or an avatar file (".avt")
    // with its import settings: add places the model beside the present
    // one, otherwise it replaces the avatar. The model is read before the
    // present avatar changes, so a file that fails to read, or a suffix of
    // none of these kinds, leaves the scene as it was with a warning. True
    // when the model was loaded.
    bool LoadAvatar(const QString& path, float scale, bool autoScale, int fromX, int fromY, int fromZ, bool invertX,
        bool invertY, bool invertZ, bool add);
    // An avatar file: its model through LoadAvatar, then its accessories,
    // size, arrangement and pose files and skin properties. True when the
    // model was loaded.
    bool LoadAvatarFile(const QString& path, bool add, AvatarSetLoad* loaded = nullptr);
    // LoadAvatar of an avatar file in place of the avatar, telling what it
    // brought.
    bool LoadAvatarSet(const QString& path, AvatarSetLoad& loaded);
    // Reads a COLLADA file; with a parent, its scene hangs under the parent,
    // or, for an accessory, the accessory node moves under its avatar joint.
    // The loaded scene's root, which the caller owns, or null.
    Transformer3D* LoadColladaScene(
        Transformer3D* parent, const QString& path, bool makeSkins, float scale, bool accessory);
    // Puts the accessory node under its joint of the avatar's first model,
    // in place of the accessories there; an avatar without that joint gets
    // nothing and a warning.
    void AttachAccessoryToJoint(Transformer3D* accessory, const QString& path);
    // A COLLADA accessory onto the avatar; its skins collide with the cloth.
    void LoadAccessory(const QString& path, const ModelParameters& parameters);
    // A COLLADA, OBJ or STL file as a node "Scene Prop <id>" under the root;
    // null when it was not read.
    Transformer3D* LoadSceneProp(const QString& path, const ModelParameters& parameters);

    // The scene root's parts for the opens of Files/Scene: the library, the
    // root node, and the pick dropped before nodes leave or come in.
    SceneParts Parts();
    // The pick dropped when the picked node is in the leaving subtree, or
    // always for null.
    void DropPickOf(Transformer3D* leaving);

    // Members read by the main window and the 3D interaction.
    Transformer3D* GetRoot() const { return m_Root; }
    Camera* GetCamera() const { return m_Camera; }
    void SetCamera(Camera* camera) { m_Camera = camera; }
    cwc::glShader* GetShader() const { return m_Shader; }
    bool IsShadowReady() const { return m_ShadowReady == 1; }
    bool IsShowShadow() const { return m_ShowShadow; }
    void SetShowShadow(bool show) { m_ShowShadow = show; }
    // Shadows are drawn while both the switch and the set-up allow them.
    bool AreShadowsActive() const { return m_ShowShadow && m_ShadowReady == 1; }
    CPBuffer* GetShadowPBuffer() const { return m_ShadowPBuffer; }
    int GetShadowMapWidth() const { return m_ShadowMapWidth; }
    int GetShadowMapHeight() const { return m_ShadowMapHeight; }
    unsigned GetShadowTexture() const { return m_ShadowTexture; }
    FramebufferObject* GetShadowFramebuffer() const { return m_ShadowFBO; }
    Texture* GetBackgroundTexture() const { return m_BackgroundTexture; }
    const vec4& GetClearColor() const { return m_ClearColor; }
    void SetClearColor(const vec4& colour) { m_ClearColor = colour; }
    bool IsShowBackgroundTexture() const { return m_ShowBackgroundTexture; }
    void SetShowBackgroundTexture(bool show) { m_ShowBackgroundTexture = show; }
    bool IsShowGround() const { return m_ShowGround; }
    void SetShowGround(bool show) { m_ShowGround = show; }
    bool IsPerspective() const { return m_Perspective; }
    void SetPerspective(bool perspective) { m_Perspective = perspective; }
    bool IsDoubleSidedLighting() const { return m_DoubleSidedLighting; }
    void SetDoubleSidedLighting(bool on) { m_DoubleSidedLighting = on; }
    bool IsSavingImage() const { return m_SavingImage; }
    void SetSavingImage(bool saving) { m_SavingImage = saving; }
    bool IsShowRenderFrame() const { return m_ShowRenderFrame; }
    float GetRenderFrameWidth() const { return m_RenderFrameWidth; }
    float GetRenderFrameHeight() const { return m_RenderFrameHeight; }
    bool IsShowLight() const { return m_ShowLight; }
    // Element id of the picked 3D object, 0 for none.
    int GetPickedId() const { return m_PickedId; }
    int GetPickedElementId() const { return m_PickedId; }
    const vec3& GetPickedPosition() const { return m_PickedPosition; }
    int GetPickedName() const { return m_PickedName; }
    float GetGroundHeight() const { return m_GroundHeight; }

protected:
    // Creates the depth texture of the shadow map at the current size.
    void CreateShadowTexture(int filter);
    void SetupShadowTarget();
    void SetShadowFrustumView(const Light& light) const;
    // The part of the shadow map the depth-copy path can fill: the window's
    // depth buffer holds nothing beyond the window.
    void ClampShadowCopyToWindow();

    Camera* m_Camera = nullptr;
    // Made by BuildDefaultScene; owned by the scene root's controllers.
    WindController* m_WindController = nullptr;
    int m_WindControllerId = 0;
    cwc::glShaderManager* m_ShaderManager = nullptr;
    cwc::glShader* m_Shader = nullptr;
    int m_ShadowReady = 0;
    bool m_ShowShadow = false;
    unsigned m_ShadowTextureUnit = 0;
    FramebufferObject* m_ShadowFBO = nullptr;
    CPBuffer* m_ShadowPBuffer = nullptr;
    unsigned m_ShadowTexture = 0;
    int m_ShadowMapWidth = 1024;
    int m_ShadowMapHeight = 1024;
    Texture* m_BackgroundTexture = nullptr;
    vec4 m_ClearColor {0.4f, 0.4f, 0.4f, 1.0f};
    bool m_ShowBackgroundTexture = true;
    bool m_ShowGround = true;
    Transformer3D* m_Root = nullptr;
    bool m_Perspective = true;
    bool m_DoubleSidedLighting = false;
    bool m_SavingImage = false;
    bool m_ShowRenderFrame = false;
    float m_RenderFrameWidth = 0.0f;
    float m_RenderFrameHeight = 0.0f;
    int m_PickedId = 0;
    vec3 m_PickedPosition;
    int m_PickedName = -1;
    bool m_ShowLight = false;
    float m_GroundHeight = 0.0f;
    float m_RecordingStartTime = 0.0f;
    float m_GroundHalfWidth = 10000.0f;
    float m_GroundNearZ = 10000.0f;
    float m_GroundFarZ = -10000.0f;
    // The frame being drawn (pixels) and, in the depth-copy path, the part
    // of the shadow map drawn and copied in it.
    unsigned m_FrameWidth = 0;
    unsigned m_FrameHeight = 0;
    int m_ShadowCopyWidth = 0;
    int m_ShadowCopyHeight = 0;
    // The shadow projection of the view being drawn was set up.
    bool m_ShadowProjected = false;
};

// Deletes *pointer through its virtual destructor and nulls it; false when
// it was already null.
template <typename T> bool SafeDelete(T** pointer)
{
    if (!*pointer)
        return false;
    delete *pointer;
    *pointer = nullptr;
    return true;
}

// The files the renderer reads, resolved against the application's folder
// (never the working folder, so no other folder supplies shader code).
QString SceneDataPath(const char* relativePath);

// Removes the skins of the node's subtree from the cloth and the scene
// root, then deletes the subtree and the node.
void DeleteSceneNode3D(SceneGraph& sceneGraph, Transformer3D* node);

// Switches cloth recording, only in run mode 1 (simulation). On: a new
// recorded garment (of the current cloth, or of none) on the recording
// controller, its first frame at the motion controller's time (0 without
// instances). Off: the recorded animations move to the motion controller
// at start 0 and the cloth simulation stops. The recording flag lives in
// the motion controller.
void ToggleClothRecording(SceneGraph& sceneGraph, bool on);

} // namespace Tandrel
