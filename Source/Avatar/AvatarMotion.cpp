// The avatar's motion import: a BVH file becomes the motion controller's
// motion, optionally blended in from the present pose.
#include "Avatar/Avatar.h"

#include "Avatar/MotionStart.h"

#include "Common/ErrorReport.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Animation/ArticulatedBodyAnimation.h"
#include "Ingredient/Animation/BvhData.h"
#include "Ingredient/Scene/Library.h"

#include <QCoreApplication>

#include <algorithm>

namespace Tandrel {

// Builds the new animation completely before touching the motion controller, so a file that fails
// to load or matches no joint leaves the present motion in place. Tracks find their joints by name
// below the skin root. A partial match is accepted, and the user is told how many tracks move
// nothing.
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
    auto* animation = new ArticulatedBodyAnimation(data, scale, axisX, axisY, axisZ, negateX, negateY, negateZ, joints);
    const std::vector<TransformerAnimation*>& tracks = animation->GetTracks();
    const size_t trackCount = tracks.size();
    const auto unmatched = static_cast<size_t>(std::count_if(
        tracks.begin(), tracks.end(), [](const TransformerAnimation* track) { return !track->m_Target; }));
    // A motion that moves no joint of the avatar is refused: the present
    // motion stays.
    if (unmatched == trackCount) {
        // A file without tracks also ends here, since 0 equals 0. The animation has not been
        // handed to the controller yet, so it is deleted here.
        delete animation;
        ShowMessage(QCoreApplication::translate("Avatar",
            "Failed to load the BVH file: none of its %1 joints has the name of a joint of the avatar.")
                        .arg(trackCount));
        return false;
    }
    AnimationController& motion = g_Library.GetMotion();
    motion.RemoveMotions();
    motion.AddInstance(animation, true);
    FinishMotionLoad(*this, path, blend);
    if (unmatched > 0) {
        ShowMessage(QCoreApplication::translate("Avatar",
            "%1 of the %2 joints of the BVH file have the name of no joint of the avatar and move nothing.")
                        .arg(unmatched)
                        .arg(trackCount));
    }
    return true;
}

// Shared last step of the BVH and motion file loads; the new motion must already be in the
// controller, because the transition is built from its targets.
void FinishMotionLoad(Avatar& avatar, const QString& path, bool blend)
{
    AnimationController& motion = g_Library.GetMotion();
    if (blend) {
        // Moving the motion later by PoseTransitionTime frees the stretch from 0 to that time,
        // which the transition inserted at 0.0 then fills.
        motion.ShiftTimeLine(Avatar::PoseTransitionTime);
        if (ArticulatedBodyAnimation* transition = avatar.BuildPoseTransition(Avatar::PoseTransitionTime))
            motion.AddInstanceAt(transition, 0.0f, true);
    }
    // Read only after the shift and the insertion, as both can change where the time line starts.
    motion.SetCurrentTime(motion.GetStartTime());
    g_Library.GetFileRecord(SceneFileMotion).SetFile(path);
    g_Library.SetMotionBlend(blend);
}

// Gathers one matrix for each joint the motions move and makes an animation of the given length
// from them. The caller receives the new object; null means there is no skin root.
ArticulatedBodyAnimation* Avatar::BuildPoseTransition(float time)
{
    if (!m_SkinRoot)
        return nullptr;
    AnimationController& motion = g_Library.GetMotion();
    std::set<Transformer3D*> targets;
    motion.CollectTargets(targets);
    // Comes before the matrices are composed below, so that they are taken with the motions
    // rewound and not at the current playing time.
    motion.RewindAll();
    std::vector<Transformer3D*> nodes;
    std::vector<mat4> poses;
    // The set holds each joint once even if several motions move it; nodes and poses stay
    // parallel.
    for (Transformer3D* node : targets) {
        nodes.push_back(node);
        poses.push_back(node->ComposeAnimatedMatrix());
    }
    return new ArticulatedBodyAnimation(nodes, poses, time);
}

} // namespace Tandrel
