// The opens of what is not a garment: the avatar from a model (".dae",
// ".obj", ".stl") or an avatar file (".avt"), accessories on the avatar's
// joints, scene props and morph targets, on the scene root's parts. The
// SceneGraph members of the same names call them.
#pragma once

#include "Files/Scene/SceneParts.h"
#include "Ingredient/Animation/AnimationInstance.h"
#include "Ingredient/Scene/ModelParameters.h"

#include <QString>

#include <vector>

namespace Tandrel {

class Mesh;
class Transformer3D;

// An avatar model file (".dae", ".obj", ".stl") read into a node tree that
// is not in the scene yet: the avatar and the motion stay as they are. What
// is not attached (AttachAvatarModel) goes with the object, with the motion
// a COLLADA file brought.
class AvatarModelRead {
public:
    AvatarModelRead(const SceneParts& parts, const QString& path, const ModelParameters& parameters);
    AvatarModelRead(const AvatarModelRead&) = delete;
    AvatarModelRead& operator=(const AvatarModelRead&) = delete;
    ~AvatarModelRead();

    bool IsRead() const { return m_Model != nullptr; }
    // Why nothing was read, in the reader's words; empty when it gave none
    // (or the suffix is none of the three).
    const QString& FailureReason() const { return m_FailureReason; }
    // The tree read, until it is attached.
    Transformer3D* Model() const { return m_Model; }

private:
    friend bool AttachAvatarModel(const SceneParts& parts, AvatarModelRead& read, const QString& path, bool add);
    void DeleteMotion();

    SceneParts m_Parts;
    ModelParameters m_Parameters;
    bool m_Collada = false;
    Transformer3D* m_Model = nullptr;
    std::vector<AnimationInstance> m_Motion;
    QString m_FailureReason;
};

// The model read into the scene in place of the avatar, or beside it with
// add, as the file at path (where the file now is); the avatar's display is
// kept. False when nothing was read.
bool AttachAvatarModel(const SceneParts& parts, AvatarModelRead& read, const QString& path, bool add);

// An avatar model or an avatar file with its import settings: add places
// the model beside the present one, otherwise it replaces the avatar. The
// model is read before the present avatar changes, so a file that fails to
// read, or a suffix of none of these kinds, leaves the scene as it was with
// a warning. True when the model was loaded.
bool OpenAvatar(const SceneParts& parts, const QString& path, const ModelParameters& parameters, bool add);
// Reads a COLLADA file; with a parent, its scene hangs under the parent,
// or, for an accessory, the accessory node moves under its avatar joint.
// The loaded scene's root, which the caller owns, or null.
Transformer3D* OpenColladaScene(
    const SceneParts& parts, Transformer3D* parent, const QString& path, bool makeSkins, float scale, bool accessory);
// Puts the accessory node under its joint of the avatar's first model, in
// place of the accessories there; an avatar without that joint gets
// nothing and a warning.
void AttachAccessoryToJoint(const SceneParts& parts, Transformer3D* accessory, const QString& path);
// A COLLADA accessory onto the avatar; its skins collide with the cloth.
void OpenAccessory(const SceneParts& parts, const QString& path, const ModelParameters& parameters);
// Reads the accessory's COLLADA document as OpenAccessory does, without
// attaching it: false, with the reader's reason when it gave one, for a
// document that does not read. Its accessory map, which names triangles of
// the body it goes on, is not read. Changes nothing.
bool CheckAccessory(const SceneParts& parts, const QString& path, const ModelParameters& parameters, QString& reason);
// A COLLADA, OBJ or STL file as a node "Scene Prop <id>" under the root;
// null when it was not read.
Transformer3D* OpenSceneProp(const SceneParts& parts, const QString& path, const ModelParameters& parameters);
// Reads the scene prop as OpenSceneProp does and deletes what it read:
// false, with the reader's reason (its boxes' texts when it gave none),
// when it would not be read. The scene is not changed and no box shown.
bool CheckSceneProp(const SceneParts& parts, const QString& path, const ModelParameters& parameters, QString& reason);
// Removes the skins of the node's subtree from the cloth and the scene
// root, then deletes the subtree and the node.
void DeleteSceneNode(const SceneParts& parts, Transformer3D* node);

// The skin meshes of every skin controller under the avatar's skin root,
// then the ground: the colliders of a new cloth.
std::vector<Mesh*> CollectAvatarShapes();
// An OBJ or STL mesh with as many vertices as one of the avatar's skins,
// played as the avatar motion: a morph from the skin's present shape to the
// mesh over frameCount / 30 s. False, changing nothing, for a mesh that
// does not read or fits no skin.
bool LoadAvatarShapeAsAnimation(const QString& path, float scale, int frameCount, bool autoScale, int fromX, int fromY,
    int fromZ, bool invertX, bool invertY, bool invertZ);

} // namespace Tandrel
