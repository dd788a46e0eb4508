// Animation files into the scene: the animation file in place of the
// motion controller's instances, and the reader of an animation chosen by
// its suffix with the import options a project carries.
#include "GuiBase/SceneGraph.h"

#include "Ingredient/Animation/Animation.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"

#include <map>

namespace Tandrel {

namespace {

constexpr double kSkinUpdateStep = 1.0 / 30.0; // s

// The render shape of the subtree named so, in any case; of several the
// one with the highest element id. Null when none is.
MatShape* FindShapeByName(Transformer3D* root, const QString& name)
{
    std::map<int, MatShape*> shapes;
    root->CollectMatShapes(shapes);
    MatShape* found = nullptr;
    for (const auto& [id, shape] : shapes) {
        if (shape->GetName().compare(name, Qt::CaseInsensitive) == 0)
            found = shape;
    }
    return found;
}

} // namespace

void SceneGraph::LoadAnimFile(const QString& path, bool clothRange)
{
    JointNameMap targets;
    if (Transformer3D* skinRoot = g_Library.GetAvatar().GetSkinRoot())
        CollectTransformersByName(skinRoot, targets);
    // Read whole before anything goes: a damaged or newer file (reported by
    // the reader) leaves the instances there were.
    AnimationController staged;
    if (!staged.LoadAnimFile(path, targets))
        return;

    AnimationController& motion = g_Library.GetMotion();
    motion.DeleteAllInstances();
    AnimationControllerStatus status;
    motion.GetStatus(status);
    motion.Reset();
    motion.SetStatus(status);
    // The file's loop flag, as reading into the controller would set it.
    motion.m_Loop = staged.m_Loop;
    for (const AnimationInstance& instance : staged.TakeInstances())
        motion.AddInstanceAt(instance.m_Animation, instance.m_StartTime, false);
    if (clothRange)
        motion.UpdateClothTimeRange();
    else
        motion.UpdateTimeRange();
    motion.SetEnabled(true);
    motion.SetTime(AnimationController::AllAnimations, motion.GetStartTime(),
        g_Library.GetSimulationProperties().GetFrameTime());
    g_Library.UpdateControllersOfType(ElementTypeSkinController, kSkinUpdateStep);
}

void SceneGraph::LoadAnimation(const QString& path, const QString& shapeName, float scale, int fromX, int fromY,
    int fromZ, bool invertX, bool invertY, bool invertZ, bool clothRange, bool motionFlag, float frameRate,
    float timeScale)
{
    const auto hasSuffix = [&path](const char* suffix) {
        return path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
    };
    Avatar& avatar = g_Library.GetAvatar();
    if (hasSuffix(".anm")) {
        LoadAnimFile(path, clothRange);
    } else if (hasSuffix(".mtn")) {
        avatar.LoadMotionFile(path, motionFlag);
    } else if (hasSuffix(".bvh")) {
        avatar.LoadBvhFile(path, motionFlag, scale, fromX, fromY, fromZ, invertX, invertY, invertZ);
    } else if (hasSuffix(".mdd")) {
        LoadMdd(path, FindShapeByName(m_Root, shapeName), scale, fromX, fromY, fromZ, invertX, invertY, invertZ,
            timeScale);
    } else if (hasSuffix(".pc2")) {
        LoadPointCache2(path, FindShapeByName(m_Root, shapeName), scale, fromX, fromY, fromZ, invertX, invertY,
            invertZ, frameRate);
    } else if (hasSuffix(".mc")) {
        LoadMayaCache(path, FindShapeByName(m_Root, shapeName), scale, fromX, fromY, fromZ, invertX, invertY,
            invertZ, timeScale);
    }
}

} // namespace Tandrel
