// The avatar's motion import: a BVH file becomes the motion controller's
// motion, optionally blended in from the present pose.
#include "Avatar/Avatar.h"

#include "Avatar/MotionStart.h"

#include "Common/ErrorReport.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Animation/ArticulatedBodyAnimation.h"
#include "Ingredient/Animation/BvhData.h"
#include "Ingredient/Scene/Library.h"

namespace Tandrel {

bool Avatar::LoadBvhFile(const QString& path, bool blend, float scale, int axisX, int axisY, int axisZ,
    bool negateX, bool negateY, bool negateZ)
{
    if (!m_SkinRoot)
        return false;
    const BvhData data(path);
    if (!data.IsLoaded()) {
        ShowMessage(QStringLiteral("Failed to Load BVH!!!"));
        return false;
    }
    JointNameMap joints;
    CollectTransformersByName(m_SkinRoot, joints);
    AnimationController& motion = g_Library.GetMotion();
    motion.RemoveMotions();
    motion.AddInstance(
        new ArticulatedBodyAnimation(data, scale, axisX, axisY, axisZ, negateX, negateY, negateZ, joints), true);
    FinishMotionLoad(*this, path, blend);
    return true;
}

void FinishMotionLoad(Avatar& avatar, const QString& path, bool blend)
{
    AnimationController& motion = g_Library.GetMotion();
    if (blend) {
        motion.ShiftTimeLine(Avatar::PoseTransitionTime);
        if (ArticulatedBodyAnimation* transition = avatar.BuildPoseTransition(Avatar::PoseTransitionTime))
            motion.AddInstanceAt(transition, 0.0f, true);
    }
    motion.SetCurrentTime(motion.GetStartTime());
    g_Library.GetFileRecord(SceneFileMotion).SetFile(path);
    g_Library.SetMotionBlend(blend);
}

ArticulatedBodyAnimation* Avatar::BuildPoseTransition(float time)
{
    if (!m_SkinRoot)
        return nullptr;
    AnimationController& motion = g_Library.GetMotion();
    std::set<Transformer3D*> targets;
    motion.CollectTargets(targets);
    motion.RewindAll();
    std::vector<Transformer3D*> nodes;
    std::vector<mat4> poses;
    for (Transformer3D* node : targets) {
        nodes.push_back(node);
        poses.push_back(node->ComposeAnimatedMatrix());
    }
    return new ArticulatedBodyAnimation(nodes, poses, time);
}

} // namespace Tandrel
