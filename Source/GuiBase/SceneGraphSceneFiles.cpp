// The scene graph's file opens: thin calls into Files/Scene with the scene
// root's parts; the view's own steps (the pick, the ground) stay here.
#include "GuiBase/SceneGraph.h"

#include "Avatar/Avatar.h"
#include "Cloth/ClothController.h"
#include "Files/Project/ProjectDescription.h"
#include "Files/Scene/AnimationOpen.h"
#include "Files/Scene/AvatarOpen.h"
#include "Files/Scene/AvatarSetOpen.h"
#include "Files/Scene/GarmentOpen.h"
#include "Files/Scene/ProjectOpen.h"
#include "Files/Scene/SceneParts.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"

#include <algorithm>
#include <vector>

namespace Tandrel {

namespace {

// An avatar that replaces the present one while a garment is on: the new
// body starts in the shape the old one had and goes to its own over the
// size change's frames, so that the garment stays on it. The records and
// the files name the new avatar at once.
class BodyChange {
public:
    explicit BodyChange(bool add)
    {
        const ClothController* cloth = g_Library.GetClothController();
        if (add || !cloth || cloth->GetVertexCount() == 0)
            return;
        m_ClothId = cloth->GetId();
        m_From = g_Library.GetAvatar().CaptureBodyShape();
    }
    // After the load: the change starts when a new body came in under the
    // same garment.
    void Start(bool loaded) const
    {
        const ClothController* cloth = g_Library.GetClothController();
        if (loaded && cloth && cloth->GetId() == m_ClothId)
            g_Library.GetAvatar().StartBodyChange(m_From, static_cast<float>(SizeMorphFrameCount()), m_ClothId);
    }

private:
    int m_ClothId = 0;
    std::vector<Avatar::SkinShape> m_From;
};

} // namespace

void SceneGraph::DropPickOf(Transformer3D* leaving)
{
    if (!leaving) {
        ResetPick();
        return;
    }
    std::vector<Transformer3D*> nodes;
    CollectTransformers(leaving, nodes);
    if (std::any_of(nodes.begin(), nodes.end(), [this](Transformer3D* n) { return n->GetId() == GetPickedId(); }))
        ResetPick();
}

SceneParts SceneGraph::Parts()
{
    return SceneParts {g_Library, m_Root, [this](Transformer3D* leaving) { DropPickOf(leaving); }};
}

bool SceneGraph::LoadGarment(const QString& path, PatternEditor* editor, bool merge, QString& clothId, bool loadPose,
    int poseMode, const QString& posePath)
{
    return OpenGarment(Parts(), path, editor, merge, clothId, loadPose, poseMode, posePath);
}

bool SceneGraph::LoadProject(const QString& path, PatternEditor* editor, QString& clothId)
{
    ProjectOpening project;
    if (!ReadProject(path, project))
        return false;
    ApplyProject(project, editor, clothId);
    return true;
}

bool SceneGraph::ReadProject(const QString& path, ProjectOpening& project)
{
    return ReadProjectWhole(Parts(), path, project);
}

void SceneGraph::ApplyProject(ProjectOpening& project, PatternEditor* editor, QString& clothId)
{
    ResetPick();
    SetShowGround(true);
    OpenProjectItems(Parts(), project, editor, clothId);
}

void SceneGraph::LoadAnimFile(const QString& path, bool clothRange)
{
    OpenAnimFile(g_Library, path, clothRange);
}

void SceneGraph::LoadAnimation(const QString& path, const QString& shapeName, float scale, int fromX, int fromY,
    int fromZ, bool invertX, bool invertY, bool invertZ, bool clothRange, bool motionFlag, float frameRate,
    float timeScale)
{
    const AnimationParameters import {
        scale, fromX, fromY, fromZ, invertX, invertY, invertZ, motionFlag, frameRate, timeScale};
    OpenAnimation(Parts(), path, shapeName, import, clothRange);
}

bool SceneGraph::LoadAvatar(const QString& path, float scale, bool autoScale, int fromX, int fromY, int fromZ,
    bool invertX, bool invertY, bool invertZ, bool add)
{
    const BodyChange change(add);
    const bool loaded
        = OpenAvatar(Parts(), path, {scale, autoScale, fromX, fromY, fromZ, invertX, invertY, invertZ}, add);
    change.Start(loaded);
    return loaded;
}

bool SceneGraph::LoadAvatarFile(const QString& path, bool add, AvatarSetLoad* loaded)
{
    const BodyChange change(add);
    const bool opened = OpenAvatarFile(Parts(), path, add, loaded);
    change.Start(opened);
    return opened;
}

bool SceneGraph::LoadAvatarSet(const QString& path, AvatarSetLoad& loaded)
{
    const BodyChange change(false);
    const bool opened = OpenAvatarSet(Parts(), path, loaded);
    change.Start(opened);
    return opened;
}

Transformer3D* SceneGraph::LoadColladaScene(
    Transformer3D* parent, const QString& path, bool makeSkins, float scale, bool accessory)
{
    return OpenColladaScene(Parts(), parent, path, makeSkins, scale, accessory);
}

void SceneGraph::AttachAccessoryToJoint(Transformer3D* accessory, const QString& path)
{
    Tandrel::AttachAccessoryToJoint(Parts(), accessory, path);
}

void SceneGraph::LoadAccessory(const QString& path, const ModelParameters& parameters)
{
    OpenAccessory(Parts(), path, parameters);
    // Chosen while the body changes, it sits on the body as it stands.
    g_Library.GetAvatar().TakeIntoBodyChange();
}

Transformer3D* SceneGraph::LoadSceneProp(const QString& path, const ModelParameters& parameters)
{
    return OpenSceneProp(Parts(), path, parameters);
}

void DeleteSceneNode3D(SceneGraph& sceneGraph, Transformer3D* node)
{
    DeleteSceneNode(sceneGraph.Parts(), node);
}

} // namespace Tandrel
