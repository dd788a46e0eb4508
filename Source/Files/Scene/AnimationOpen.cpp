// Animation files into the scene: the animation file in place of the
// motion controller's instances, and the reader of an animation chosen by
// its suffix with the import options a project carries.
#include "Files/Scene/AnimationOpen.h"

#include "Avatar/Avatar.h"
#include "Cloth/ClothController.h"
#include "Files/Mesh/VertexCacheLoader.h"
#include "Files/Mesh/VertexCacheReaders.h"
#include "Files/Project/ProjectDescription.h"
#include "Files/Scene/SceneParts.h"
#include "Ingredient/Animation/Animation.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Animation/BvhData.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"

#include <algorithm>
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

VertexCacheImport CacheImportOf(const AnimationParameters& import)
{
    VertexCacheImport settings;
    settings.m_Scale = import.scale;
    settings.m_Axes
        = MeshAxes(import.fromX, import.fromY, import.fromZ, import.invertX, import.invertY, import.invertZ);
    settings.m_TimeScale = import.timeScale;
    settings.m_FrameRate = import.frameRate;
    return settings;
}

} // namespace

void ClearMotion(AnimationController& motion)
{
    motion.DeleteAllInstances();
    AnimationControllerStatus status;
    motion.GetStatus(status);
    motion.Reset();
    motion.SetStatus(status);
}

void PlayAsOnlyMotion(Library& library, Animation* animation)
{
    AnimationController& motion = library.GetMotion();
    ClearMotion(motion);
    motion.AddInstance(animation, true);
    motion.SetCurrentTime(motion.GetStartTime());
    if (ClothController* cloth = library.GetClothController())
        cloth->SetEnabled(true);
}

void OpenAnimFile(Library& library, const QString& path, bool clothRange, bool atSavedTime)
{
    JointNameMap targets;
    if (Transformer3D* skinRoot = library.GetAvatar().GetSkinRoot())
        CollectTransformersByName(skinRoot, targets);
    // Read whole before anything goes: a damaged or newer file (reported by
    // the reader) leaves the instances there were.
    AnimationController staged;
    if (!staged.LoadAnimFile(path, targets))
        return;

    AnimationController& motion = library.GetMotion();
    ClearMotion(motion);
    // The file's loop flag, as reading into the controller would set it.
    motion.m_Loop = staged.m_Loop;
    for (const AnimationInstance& instance : staged.TakeInstances())
        motion.AddInstanceAt(instance.m_Animation, instance.m_StartTime, false);
    if (clothRange)
        motion.UpdateClothTimeRange();
    else
        motion.UpdateTimeRange();
    motion.SetEnabled(true);
    if (atSavedTime) {
        // The avatar and the cloth stay as they are: they were saved at
        // this time.
        const float saved = staged.GetCurrentTime();
        const float start = motion.GetStartTime();
        const float end = motion.GetEndTime();
        motion.SetCurrentTime(start <= end ? std::clamp(saved, start, end) : saved);
        return;
    }
    motion.SetTime(
        AnimationController::AllAnimations, motion.GetStartTime(), library.GetSimulationProperties().GetFrameTime());
    library.UpdateControllersOfType(ElementTypeSkinController, kSkinUpdateStep);
}

QString MotionRefusal(const QString& path, const AnimationParameters& import)
{
    const auto hasSuffix
        = [&path](const char* suffix) { return path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive); };
    if (hasSuffix(".anm"))
        return AnimationController::CheckAnimFile(path);
    if (hasSuffix(".mtn"))
        return Avatar::CheckMotionFile(path);
    if (hasSuffix(".bvh"))
        return BvhData(path).IsLoaded() ? QString() : QStringLiteral("Failed to Load BVH!!!");
    if (hasSuffix(".mdd"))
        return CheckVertexCache(VertexCacheKind::Mdd, path, CacheImportOf(import));
    if (hasSuffix(".pc2"))
        return CheckVertexCache(VertexCacheKind::PointCache2, path, CacheImportOf(import));
    if (hasSuffix(".mc"))
        return CheckVertexCache(VertexCacheKind::Maya, path, CacheImportOf(import));
    return QString();
}

void OpenAnimation(const SceneParts& parts, const QString& path, const QString& shapeName,
    const AnimationParameters& import, bool clothRange, bool atSavedTime)
{
    const auto hasSuffix
        = [&path](const char* suffix) { return path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive); };
    Library& library = parts.library;
    Avatar& avatar = library.GetAvatar();
    const AnimationParameters& a = import;
    if (hasSuffix(".anm")) {
        OpenAnimFile(library, path, clothRange, atSavedTime);
    } else if (hasSuffix(".mtn")) {
        avatar.LoadMotionFile(path, a.motionFlag);
    } else if (hasSuffix(".bvh")) {
        avatar.LoadBvhFile(path, a.motionFlag, a.scale, a.fromX, a.fromY, a.fromZ, a.invertX, a.invertY, a.invertZ);
    } else if (hasSuffix(".mdd")) {
        LoadVertexCache(VertexCacheKind::Mdd, path, FindShapeByName(parts.root, shapeName), CacheImportOf(a), library);
    } else if (hasSuffix(".pc2")) {
        LoadVertexCache(
            VertexCacheKind::PointCache2, path, FindShapeByName(parts.root, shapeName), CacheImportOf(a), library);
    } else if (hasSuffix(".mc")) {
        LoadVertexCache(VertexCacheKind::Maya, path, FindShapeByName(parts.root, shapeName), CacheImportOf(a), library);
    }
}

} // namespace Tandrel
