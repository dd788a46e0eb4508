// The 3D window's commands that change how the scene is shown: camera
// presets, cloth and avatar display modes, show switches, lights, stereo,
// shadows and background, the gizmo's axes, the wind and the sewing-thread
// colour. Lengths are millimetres, angles radians.
#include "Views/View3D.h"

#include "Avatar/Avatar.h"
#include "Cloth/ClothController.h"
#include "Cloth/ClothControllerDisplayState.h"
#include "GuiBase/MainFrameBase.h"
#include "Ingredient/Content/Camera.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Content/WindController.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "Shell/ProgramServices.h"

#include <QAction>

#include <numbers>

using Tandrel::g_Library;
using DisplayState = Tandrel::ClothControllerDisplayState;

namespace {

// Passed to SetCameraPreset as plain int. CamTop and CamBottom have their own branches there; the
// others are side views placed by turning the front view.
enum CameraPreset { CamFront, CamBack, CamLeft, CamRight, CamTop, CamBottom, CamFrontRight };

constexpr float kPi = std::numbers::pi_v<float>;
// Eye heights of the presets and the distance of the side views from the
// avatar's root joint.
constexpr float kSideEyeHeight = 920.0f;
// Measured along z from the root joint, so the side views start 3 m away. The heights, in
// contrast, are absolute y values: the bottom view's eye is 1.5 m below y = 0, wherever the root
// joint is.
constexpr float kSideEyeDistance = 3000.0f;
constexpr float kTopEyeHeight = 3500.0f;
constexpr float kBottomEyeHeight = -1500.0f;

// The turn of each side view about the vertical through the root joint.
float SideViewTurn(int preset)
{
    // Angles start from the front view, which needs no turn and falls to the default.
    // CamFrontRight is 315 degrees, midway between CamRight at 270 and a full turn back to the
    // front.
    switch (preset) {
    case CamBack:
        return kPi;
    case CamLeft:
        return kPi / 2.0f;
    case CamRight:
        return 3.0f * kPi / 2.0f;
    case CamFrontRight:
        return 7.0f * kPi / 4.0f;
    default:
        return 0.0f;
    }
}

// The display mode of the render shape a cloth display mode is built in.
int RenderShapeMode(int mode)
{
    // Thick, textured and wireframe cloth have shapes of their own. The other modes, such as the
    // stress and strain maps, are shown on the filled shape, so DisplayStressMap gives
    // DisplayFill.
    switch (mode) {
    case DisplayState::DisplayThick:
    case DisplayState::DisplayTexture:
    case DisplayState::DisplayWireframe:
        return mode;
    default:
        return DisplayState::DisplayFill;
    }
}

// The colour-map kinds of the scene root.
constexpr int kStrainColourMap = 0;
constexpr int kPressureColourMap = 1;

} // namespace

// --- Camera ---

void View3D::SetCameraPreset(int preset)
{
    Tandrel::Camera* camera = GetCamera();
    if (!camera)
        return;
    // Only x and z are used, so the view follows the avatar across the floor but not up or down.
    const vec3 root = g_Library.GetAvatar().GetRootJointPosition();
    if (preset == CamTop) {
        camera->SetEyePosition(vec3(root.x, kTopEyeHeight, root.z));
        // An unrotated camera looks along negative z, as the front view shows, so a quarter turn
        // of -90 degrees about x points it straight down. The bottom view uses the opposite sign
        // to look up.
        camera->SetRotation(vec3(1.0f, 0.0f, 0.0f), -kPi / 2.0f);
    } else if (preset == CamBottom) {
        camera->SetEyePosition(vec3(root.x, kBottomEyeHeight, root.z));
        camera->SetRotation(vec3(1.0f, 0.0f, 0.0f), kPi / 2.0f);
    } else {
        const vec3 vertical(0.0f, 1.0f, 0.0f);
        camera->SetEyePosition(vec3(root.x, kSideEyeHeight, root.z + kSideEyeDistance));
        // Clears the rotation left by the previous view; otherwise the turn below would be added
        // to it.
        camera->SetRotation(vertical, 0.0f);
        // Turns the camera about the vertical through the root joint, so it keeps its distance and
        // goes on facing the avatar. For CamBack the eye goes from root.z + 3000 to root.z - 3000.
        if (preset != CamFront)
            camera->RotateAbout(SideViewTurn(preset), vec3(root.x, 0.0f, root.z), vertical);
    }
    Redraw(false);
}

void View3D::OnCamFront()
{
    SetCameraPreset(CamFront);
}

void View3D::OnCamBack()
{
    SetCameraPreset(CamBack);
}

void View3D::OnCamLeft()
{
    SetCameraPreset(CamLeft);
}

void View3D::OnCamRight()
{
    SetCameraPreset(CamRight);
}

void View3D::OnCamTop()
{
    SetCameraPreset(CamTop);
}

void View3D::OnCamBottom()
{
    SetCameraPreset(CamBottom);
}

void View3D::OnCamFrontRight()
{
    SetCameraPreset(CamFrontRight);
}

// --- Cloth display ---

void View3D::RebuildClothShape(Tandrel::ClothController& cloth, int shapeMode)
{
    // The shape is about to be removed, so a drag must not carry on with it.
    ResetDragState();
    DisplayState display;
    // Collected before the new shape is built and handed over in display, so that patterns keep
    // their visibility through the rebuild.
    if (Tandrel::PatternEditor* editor = FindPatternEditor())
        editor->CollectShownPatterns(display.m_HiddenPatterns, display.m_HiddenPatternShownFlags);
    // The old shape leaves the scene first, then the library, and last the cloth's pointer is
    // cleared, so the cloth does not go on pointing at a removed shape.
    if (Tandrel::MatShape* old = cloth.GetRenderShape()) {
        old->DetachFromParent();
        g_Library.RemoveMatShape(old);
        cloth.SetRenderShape(nullptr);
    }
    cloth.m_DisplayMode = shapeMode;
    display.m_DisplayMode = shapeMode;
    // If no shape is created, the cloth is left without one. Code that uses GetRenderShape
    // therefore has to check for null, as OnClothHide does.
    if (Tandrel::MatShape* shape = cloth.CreateClothShape(true, display))
        GetRoot()->AddSceneObject(shape);
    if (Tandrel::MainFrameBase* frame = GetMainFrame())
        frame->RefreshSceneTree();
}

void View3D::SetClothDisplayMode(const char* actionName, int mode)
{
    // An action that is being unchecked changes nothing; the mode is set by the action that is
    // checked.
    if (!IsActionChecked(actionName))
        return;
    // The thick shape is built from a cloth in step with the patterns, so this is the one mode
    // that synchronises first.
    if (mode == DisplayState::DisplayThick) {
        if (Tandrel::PatternEditor* editor = FindPatternEditor())
            editor->Synchronize(true, true);
    }
    // The synchronisation may have built a new cloth.
    Tandrel::ClothController* cloth = g_Library.GetClothController();
    if (!cloth)
        return;
    const bool thick = mode == DisplayState::DisplayThick;
    // Must be read before RebuildClothShape, which overwrites m_DisplayMode. A new shape is needed
    // only when going to or from the thick display: fill to wireframe keeps the shape, while thick
    // to stress map builds a filled one.
    const bool shownThick = cloth->m_DisplayMode == DisplayState::DisplayThick;
    if (thick != shownThick)
        RebuildClothShape(*cloth, RenderShapeMode(mode));
    // The two colour maps share one setting on the scene root, chosen before the cloth switches
    // over. Other modes leave it as it was.
    if (mode == DisplayState::DisplayStressMap)
        g_Library.SetStressDisplayMode(kPressureColourMap);
    else if (mode == DisplayState::DisplayStrainMap)
        g_Library.SetStressDisplayMode(kStrainColourMap);
    // Needed after a rebuild as well, which leaves the shape's mode in the cloth. For a stress map
    // that is DisplayFill, and this call puts the requested mode in its place.
    cloth->SetDisplayMode(mode);
    Redraw(false);
}

void View3D::OnClothThick()
{
    SetClothDisplayMode("action_ClothThick", DisplayState::DisplayThick);
}

void View3D::OnClothTexture()
{
    SetClothDisplayMode("action_ClothTexture", DisplayState::DisplayTexture);
}

void View3D::OnClothFill()
{
    SetClothDisplayMode("action_ClothFill", DisplayState::DisplayFill);
}

void View3D::OnClothWireframe()
{
    SetClothDisplayMode("action_ClothWireFrame", DisplayState::DisplayWireframe);
}

void View3D::OnClothPressure()
{
    SetClothDisplayMode("action_ClothPressure", DisplayState::DisplayStressMap);
}

void View3D::OnStrainMap()
{
    SetClothDisplayMode("actionStrain_Map", DisplayState::DisplayStrainMap);
}

void View3D::OnClothSeamline()
{
    Tandrel::ClothController* cloth = g_Library.GetClothController();
    if (!cloth)
        return;
    cloth->ShowSeamLines(IsActionChecked("action_ShowClothSeamLine"));
    Redraw(false);
}

void View3D::OnClothHide()
{
    Tandrel::ClothController* cloth = g_Library.GetClothController();
    if (!cloth || !cloth->GetRenderShape())
        return;
    cloth->GetRenderShape()->SetVisible(IsActionChecked("action_ShowCloth"));
    Redraw(false);
}

// One setter for the cloth's show switches; the caller names the flag by a pointer to member.
// Without a cloth the switch has no effect.
void View3D::SetClothDisplayFlag(const char* actionName, bool DisplayState::*flag)
{
    Tandrel::ClothController* cloth = g_Library.GetClothController();
    if (!cloth)
        return;
    // The flags belong to the display state the cloth derives from. The cast must be to a
    // reference: a cast to the plain type would write the flag into a temporary copy.
    static_cast<DisplayState&>(*cloth).*flag = IsActionChecked(actionName);
    Redraw(false);
}

void View3D::OnShowContactPoint()
{
    SetClothDisplayFlag("action_ShowContactPoint", &DisplayState::m_ShowContactPoints);
}

void View3D::OnShowSeamlineSpring()
{
    SetClothDisplayFlag("actionShow_Seam_Spring", &DisplayState::m_ShowSeamLineSprings);
}

void View3D::OnClothFixedpoint()
{
    SetClothDisplayFlag("action_ShowClothFixedPoint", &DisplayState::m_ShowFixedPoints);
}

void View3D::OnShowLineLength()
{
    SetClothDisplayFlag("actionShow_Line_Length", &DisplayState::m_ShowLineLength);
}

void View3D::OnShowMemo()
{
    SetClothDisplayFlag("action_3D_Show_Memo", &DisplayState::m_ShowMemo);
}

void View3D::OnShowPatternName()
{
    SetClothDisplayFlag("action_3D_Show_Pattern_Name", &DisplayState::m_ShowPatternName);
}

// --- Avatar display ---

void View3D::OnAvatarHide()
{
    // Despite the names of the method and its action, a checked action shows the avatar and an
    // unchecked one hides it.
    if (Tandrel::Transformer3D* skinRoot = g_Library.GetAvatar().GetSkinRoot())
        skinRoot->SetVisible(IsActionChecked("action_AvatarHide"));
    Redraw(false);
}

void View3D::SetAvatarDisplayMode(const char* actionName, int mode)
{
    // Checking one avatar mode may uncheck another, and the unchecked one must not set its mode.
    if (IsActionChecked(actionName))
        g_Library.GetAvatar().SetDisplayMode(mode);
    Redraw(false);
}

void View3D::OnAvatarFill()
{
    SetAvatarDisplayMode("action_AvatarFill", Tandrel::Avatar::DisplayTextured);
}

void View3D::OnAvatarOnlyFill()
{
    SetAvatarDisplayMode("action_AvatarOnlyFill", Tandrel::Avatar::DisplaySolid);
}

void View3D::OnAvatarWireframe()
{
    SetAvatarDisplayMode("action_AvatarWireFrame", Tandrel::Avatar::DisplayWireframe);
}

void View3D::OnAvatarXRay()
{
    g_Library.GetAvatar().SetXRay(IsActionChecked("actionX_Ray"));
    Redraw(false);
}

// --- Arrangement surfaces and points ---

void View3D::OnShowPan()
{
    g_Library.SetPansVisible(IsActionChecked("action_ShowPan"));
    Redraw(false);
}

void View3D::OnShowArrangement()
{
    g_Library.SetArrangementsShown(IsActionChecked("action_ShowArrangement"));
    Redraw(false);
}

// --- Renderer switches and lights ---

void View3D::OnShowShadow()
{
    SetShowShadow(IsActionChecked("action_ShowShadow"));
    Redraw(false);
}

void View3D::OnRenderStereo()
{
    SetStereo(IsActionChecked("actionRender_in_3D_Stereo"));
    Redraw(false);
}

void View3D::OnDoubleSidedRendering()
{
    SetDoubleSidedLighting(IsActionChecked("actionDouble_Sided_Rendering"));
    Redraw(false);
}

void View3D::OnShowBackgroundTexture()
{
    SetShowBackgroundTexture(IsActionChecked("actionShow_Background_Texture"));
    Redraw(false);
}

void View3D::OnShowWindowSize()
{
    SetShowFrameLabels(IsActionChecked("actionShow_3D_Cloth_Window_Size"));
    Redraw(false);
}

void View3D::OnToOrthogrphic()
{
    // Negated, because the action asks for the orthographic view. If the action is missing, it
    // reads as unchecked and the view is in perspective.
    SetPerspective(!IsActionChecked("actionTo_Orthographic"));
    Redraw(false);
}

void View3D::OnShowLight()
{
    SetShowLight(IsActionChecked("actionShow_Light"));
    Redraw(false);
}

// The scene tree is rebuilt after the preset is applied, so that it is made from the lights as
// they are then.
void View3D::SelectLightPreset(int preset)
{
    ApplyLightPreset(preset);
    Redraw(false);
    if (Tandrel::MainFrameBase* frame = GetMainFrame())
        frame->RebuildSceneTree(nullptr);
}

void View3D::OnLightPreset0()
{
    SelectLightPreset(0);
}

void View3D::OnLightPreset1()
{
    SelectLightPreset(1);
}

void View3D::OnLightPreset2()
{
    SelectLightPreset(2);
}

void View3D::OnLightPreset3()
{
    SelectLightPreset(3);
}

// --- Gizmo axes ---

void View3D::SetGizmoModeAndRedraw(int mode)
{
    SetGizmoMode(mode);
    Redraw(false);
}

void View3D::OnSetWorldGizmoMode()
{
    SetGizmoModeAndRedraw(Tandrel::GizmoWorld);
}

void View3D::OnSetLocalGizmoMode()
{
    SetGizmoModeAndRedraw(Tandrel::GizmoLocal);
}

void View3D::OnSetScreenGizmoMode()
{
    SetGizmoModeAndRedraw(Tandrel::GizmoScreen);
}

// Scale is one of the gizmo's modes and not a separate switch, so choosing it replaces the world,
// local or screen mode.
void View3D::OnSetScaleGizmoMode()
{
    SetGizmoModeAndRedraw(Tandrel::GizmoScale);
}

// --- Wind ---

void View3D::OnActivateWind()
{
    Tandrel::WindController* wind = g_Library.GetWindController();
    if (!wind)
        return;
    // The qualified name picks the m_Active of WindProperties, even if WindController has another
    // member of that name. Whether the wind blows is independent of whether it is shown, which
    // OnShowWind sets.
    wind->Tandrel::WindProperties::m_Active = IsActionChecked("actionActivate_Wind");
    Redraw(false);
}

void View3D::OnShowWind()
{
    Tandrel::WindController* wind = g_Library.GetWindController();
    if (!wind)
        return;
    wind->SetVisible(IsActionChecked("actionShow_Wind"));
    Redraw(false);
}

void View3D::OnSetWindProperty()
{
    Tandrel::WindController* wind = g_Library.GetWindController();
    if (!wind)
        return;
    // Comes before Select, so that the wind ends up as the sole selection.
    g_Library.DeselectAll();
    wind->Select();
    if (Tandrel::MainFrameBase* frame = GetMainFrame())
        frame->SelectInSceneTree(wind);
}

// --- Sewing thread; the cloth reads the colour on its next repaint ---

void View3D::OnSewingThreadRedColor()
{
    // Held in a global and not in the cloth, so the choice can be made without a cloth and
    // outlasts a rebuild of it.
    Tandrel::g_SewingThreadColour = 0;
}

void View3D::OnSewingThreadSeamLineColor()
{
    Tandrel::g_SewingThreadColour = 1;
}
