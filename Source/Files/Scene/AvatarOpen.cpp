// The opens of what is not a garment: the avatar from a model or an avatar
// file, accessories on the avatar's joints, scene props and morph targets;
// and the collider list a new cloth takes.
#include "Files/Scene/AvatarOpen.h"

#include "Avatar/Avatar.h"
#include "Avatar/SkinController.h"
#include "Cloth/ClothController.h"
#include "Common/Collada/ColladaLoader.h"
#include "Common/ErrorReport.h"
#include "Common/HeldMessages.h"
#include "Common/Paths.h"
#include "Files/Mesh/ObjLoader.h"
#include "Files/Mesh/StlLoader.h"
#include "Files/Scene/AnimationOpen.h"
#include "Files/Scene/AvatarSetOpen.h"
#include "Files/Scene/SceneParts.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Animation/AnimationInstance.h"
#include "Ingredient/Animation/DeformableBodyAnimation.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Content/Shape.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

namespace Tandrel {

namespace {

const QString kNone = QStringLiteral("NULL");
// Seconds of a morph target's animation per frame.
constexpr float kMorphFrameRate = 30.0f;

QString Translated(const char* text)
{
    return QCoreApplication::translate("SceneGraph", text);
}

QString WithSupportAddress(const char* text, const QString& reason = {})
{
    const QString message = Translated(text) + QLatin1Char(' ') + SupportEmailAddress();
    return reason.isEmpty() ? message : message + QLatin1Char('\n') + reason;
}

bool HasSuffix(const QString& path, const char* suffix)
{
    return path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

// A COLLADA document, or a packed one (".zae"), which the COLLADA reader
// refuses with its reason.
bool IsColladaName(const QString& path)
{
    return HasSuffix(path, ".dae") || HasSuffix(path, ".zae");
}

// Where an accessory goes: its node name, the joint it hangs under (none:
// the root of the avatar's first model) and the record that names its file.
struct AccessorySlot {
    const char* node;
    const char* joint;
    int record; // a SceneFile, or -1
};

constexpr AccessorySlot kAccessorySlots[] = {
    {"TD_Hair", "j_c_headTip", SceneFileAccessory0},
    {"TD_Earring", "j_c_headTip", -1},
    {"TD_Glasses", "j_c_headTip", -1},
    {"TD_Necklace", "j_c_neckB", -1},
    {"TD_Watch", "j_l_lowarmTw6", -1},
    {"TD_Bracelet", "j_l_lowarm_middle", -1},
    {"TD_Ring", "j_lh_ringA", -1},
    {"shoes_l", nullptr, SceneFileAccessory1},
    {"shoes_r", nullptr, SceneFileAccessory2},
};
const char* const kHairAlias = "hair";

const AccessorySlot* FindAccessorySlot(const QString& name)
{
    for (const AccessorySlot& slot : kAccessorySlots) {
        if (name == QLatin1String(slot.node))
            return &slot;
    }
    return nullptr;
}

// The first node of the loaded scene, pre-order, that names an accessory.
Transformer3D* FindAccessoryNode(Transformer3D* root)
{
    std::vector<Transformer3D*> nodes;
    CollectTransformers(root, nodes);
    for (Transformer3D* node : nodes) {
        if (node->GetName() == QLatin1String(kHairAlias)) {
            node->SetName(QStringLiteral("TD_Hair"));
            return node;
        }
        if (FindAccessorySlot(node->GetName()))
            return node;
    }
    return nullptr;
}

void RefreshSkins(Library& library)
{
    for (Controller* controller : library.GetControllers()) {
        if (auto* skin = dynamic_cast<SkinController*>(controller))
            skin->ForceUpdateSkinning();
    }
}

void AddCollidersOf(Library& library, Transformer3D* node)
{
    ClothController* cloth = library.GetClothController();
    if (!cloth || !node)
        return;
    std::vector<SkinController*> skins;
    node->CollectSkinControllers(skins);
    for (SkinController* skin : skins)
        cloth->AddCollider(skin);
    cloth->ApplyPins();
}

// The first model under the avatar's skin root, or null.
Transformer3D* FirstAvatarModel(Library& library)
{
    Transformer3D* skinRoot = library.GetAvatar().GetSkinRoot();
    if (!skinRoot || skinRoot->GetChildren().IsEmpty())
        return nullptr;
    return dynamic_cast<Transformer3D*>(skinRoot->GetChildren()[0]);
}

// False, with a warning and nothing changed, when the avatar has no model
// or no node of the accessory's joint.
bool AttachAccessory(const SceneParts& parts, Transformer3D* accessory, const QString& path)
{
    const AccessorySlot* slot = accessory ? FindAccessorySlot(accessory->GetName()) : nullptr;
    if (!slot)
        return false;
    Library& library = parts.library;
    Transformer3D* model = FirstAvatarModel(library);
    if (!model) {
        ShowMessageBox(
            Translated("Failed to attach the accessory because no avatar model is loaded."), MessageBoxWarning);
        return false;
    }
    std::vector<Transformer3D*> nodes;
    CollectTransformers(model, nodes);
    Transformer3D* joint = slot->joint ? nullptr : model;
    for (size_t i = 0; !joint && i < nodes.size(); ++i) {
        if (nodes[i]->GetName() == QLatin1String(slot->joint))
            joint = nodes[i];
    }
    if (!joint) {
        ShowMessageBox(Translated("Failed to attach the accessory because the avatar has no joint \"%1\".")
                           .arg(QLatin1String(slot->joint)),
            MessageBoxWarning);
        return false;
    }

    std::vector<Transformer3D*> replaced;
    if (slot->joint) {
        for (Transformer* child : joint->GetChildren()) {
            auto* node = dynamic_cast<Transformer3D*>(child);
            if (node && node->IsSkipped())
                replaced.push_back(node);
        }
    } else {
        const auto same = std::find_if(nodes.begin(), nodes.end(),
            [&accessory](Transformer3D* node) { return node->GetName() == accessory->GetName(); });
        if (same != nodes.end() && (*same)->IsSkipped())
            replaced.push_back(*same);
    }
    for (Transformer3D* node : replaced) {
        // A removed accessory's file is no longer part of the avatar.
        if (const AccessorySlot* gone = FindAccessorySlot(node->GetName()); gone && gone->record >= 0)
            library.GetFileRecord(static_cast<SceneFile>(gone->record)).SetFile(kNone);
        DeleteSceneNode(parts, node);
    }
    if (slot->record >= 0)
        library.GetFileRecord(static_cast<SceneFile>(slot->record)).SetFile(path);

    accessory->DetachFromParent();
    accessory->SetSkip(true);
    accessory->SetLocalMatrix(mat4::Identity());
    joint->AddChild(accessory);
    return true;
}

// OpenColladaScene, telling the accessory node that was attached and why
// no document was read.
Transformer3D* LoadCollada(const SceneParts& parts, Transformer3D* parent, const QString& path, bool makeSkins,
    float scale, bool accessory, Transformer3D** attached, QString* failureReason = nullptr)
{
    ColladaLoader loader;
    Transformer3D* root = loader.LoadFile(path, makeSkins, scale, accessory);
    if (failureReason)
        *failureReason = loader.GetFailureReason();
    if (parent && root) {
        if (accessory) {
            Transformer3D* node = FindAccessoryNode(root);
            if (node && AttachAccessory(parts, node, path) && attached)
                *attached = node;
        } else {
            parent->AddChild(root);
        }
        RefreshSkins(parts.library);
    }
    SetProgress(Translated("Completed"), 100);
    return root;
}

// A checked mesh with the materials of its meshes (none: the default for
// every mesh).
struct MeshRead {
    Shape* shape = nullptr;
    std::vector<Material*> materials;
};

// A checked mesh as a render shape of the scene root.
MatShape* AddRenderShape(Library& library, const MeshRead& mesh, const QString& name)
{
    library.AddShape(mesh.shape);
    auto* renderShape = new MatShape(false, mesh.shape, mesh.materials.empty() ? nullptr : &mesh.materials);
    // Each map of a material reads the mesh's texture coordinates.
    renderShape->RebuildMeshTextureUnits();
    renderShape->SetName(name);
    library.AddMatShape(renderShape);
    return renderShape;
}

// The mesh of an OBJ or STL file, checked, with an OBJ file's materials; a
// null shape when it cannot be read (the readers and the check report their
// own errors; a reader's refusal goes to refusal when it is given).
MeshRead ReadMeshShape(const QString& path, const ModelParameters& p, bool readMaterials, QString* refusal = nullptr)
{
    if (HasSuffix(path, ".obj")) {
        const ObjLoader reader(path, p.scale, readMaterials, p.autoScale, p.fromX, p.fromY, p.fromZ, p.invertX,
            p.invertY, p.invertZ, nullptr, refusal);
        Shape* shape = reader.IsLoaded() ? Shape::CreateFromObj(reader) : nullptr;
        return shape ? MeshRead {shape, CreateObjMeshMaterials(reader)} : MeshRead();
    }
    if (HasSuffix(path, ".stl")) {
        const StlLoader reader(
            path, p.scale, p.autoScale, p.fromX, p.fromY, p.fromZ, p.invertX, p.invertY, p.invertZ, refusal);
        return {reader.IsLoaded() ? Shape::CreateFromStl(reader) : nullptr, {}};
    }
    return {};
}

// Every render shape under the node whose shape no controller drives gets
// a skin bound rigidly to the node carrying it; then one index per vertex.
void BindRigidSkins(Library& library, Transformer3D* node)
{
    std::map<int, MatShape*> shapes;
    node->CollectMatShapes(shapes);
    for (const auto& [id, renderShape] : shapes) {
        Shape* shape = renderShape->GetShape();
        if (!shape || shape->GetOwnerController())
            continue;
        auto* skin = new SkinController();
        skin->BindRigid(renderShape);
        auto* carrier = dynamic_cast<Transformer3D*>(renderShape->GetParent());
        TD_CHECK(carrier);
        carrier->AddController(skin);
        library.AddController(skin);
    }
    for (const auto& [id, renderShape] : shapes) {
        if (renderShape->GetShape())
            renderShape->GetShape()->UnifyIndices();
    }
}

// The motion controller's instances with its time range, set aside while a
// model is read so that the motion a COLLADA model brings can be told apart.
class MotionAside {
public:
    explicit MotionAside(Library& library)
        : m_Motion(library.GetMotion())
        , m_Instances(m_Motion.TakeInstances())
        , m_Start(m_Motion.GetStartTime())
        , m_End(m_Motion.GetEndTime())
        , m_Current(m_Motion.GetCurrentTime())
    {
    }
    MotionAside(const MotionAside&) = delete;
    MotionAside& operator=(const MotionAside&) = delete;
    // Puts the set-aside instances back and returns those added meanwhile.
    std::vector<AnimationInstance> Restore()
    {
        std::vector<AnimationInstance> added = m_Motion.TakeInstances();
        for (const AnimationInstance& instance : m_Instances)
            m_Motion.AddInstanceAt(instance.m_Animation, instance.m_StartTime, false);
        m_Instances.clear();
        m_Motion.SetStartTime(m_Start);
        m_Motion.SetEndTime(m_End);
        m_Motion.SetCurrentTime(m_Current);
        return added;
    }
    ~MotionAside()
    {
        if (!m_Instances.empty())
            Restore();
    }

private:
    AnimationController& m_Motion;
    std::vector<AnimationInstance> m_Instances;
    float m_Start;
    float m_End;
    float m_Current;
};

// The avatar's display mode and X-ray state, put back however a load ends.
class DisplayKept {
public:
    explicit DisplayKept(Library& library)
        : m_Avatar(library.GetAvatar())
        , m_Mode(m_Avatar.GetDisplayMode())
        , m_XRay(m_Avatar.IsXRay())
    {
    }
    DisplayKept(const DisplayKept&) = delete;
    DisplayKept& operator=(const DisplayKept&) = delete;
    ~DisplayKept()
    {
        m_Avatar.SetDisplayMode(m_Mode);
        m_Avatar.SetXRay(m_XRay);
    }

private:
    Avatar& m_Avatar;
    int m_Mode;
    bool m_XRay;
};

void ShowAvatarLoadFailure(const QString& reason)
{
    ShowMessageBox(
        WithSupportAddress(
            "Failed to Load Avatar. In order to solve this problem quickly, please send us the file at", reason),
        MessageBoxWarning);
}

// The model part of OpenAvatar; true when the model was loaded.
bool LoadAvatarModel(const SceneParts& parts, const QString& path, const ModelParameters& parameters, bool add)
{
    AvatarModelRead read(parts, path, parameters);
    if (read.IsRead())
        return AttachAvatarModel(parts, read, path, add);
    ShowAvatarLoadFailure(read.FailureReason());
    SetProgressValue(100);
    ShowProgressBar(false);
    return false;
}

} // namespace

AvatarModelRead::AvatarModelRead(const SceneParts& parts, const QString& path, const ModelParameters& parameters)
    : m_Parts(parts)
    , m_Parameters(parameters)
    , m_Collada(IsColladaName(path))
{
    if (!m_Collada && !HasSuffix(path, ".obj") && !HasSuffix(path, ".stl"))
        return;
    ShowProgressBar(true);
    Library& library = parts.library;
    if (m_Collada) {
        // What the file brings to the motion controller is told apart and
        // kept here until the model is attached.
        MotionAside aside(library);
        m_Model = LoadCollada(parts, nullptr, path, true, parameters.scale, false, nullptr, &m_FailureReason);
        m_Motion = aside.Restore();
    } else if (const MeshRead mesh = ReadMeshShape(path, parameters, true, &m_FailureReason); mesh.shape) {
        m_Model = new Transformer3D(path);
        m_Model->AddSceneObject(AddRenderShape(library, mesh,
            HasSuffix(path, ".obj") ? QStringLiteral("Obj_Avatar_Shape") : QStringLiteral("Stl_Avatar_Shape")));
    }
    if (!m_Collada)
        SetProgressValue(90);
    if (!m_Model)
        DeleteMotion();
}

AvatarModelRead::~AvatarModelRead()
{
    DeleteMotion();
    if (m_Model)
        DeleteSceneNode(m_Parts, m_Model);
}

void AvatarModelRead::DeleteMotion()
{
    for (const AnimationInstance& instance : m_Motion)
        delete instance.m_Animation;
    m_Motion.clear();
}

bool AttachAvatarModel(const SceneParts& parts, AvatarModelRead& read, const QString& path, bool add)
{
    Transformer3D* model = read.m_Model;
    if (!model)
        return false;
    read.m_Model = nullptr;
    std::vector<AnimationInstance> motion = std::move(read.m_Motion);
    read.m_Motion.clear();
    Library& library = parts.library;
    parts.DropPick();
    ShowProgressBar(true);
    {
        const DisplayKept display(library);
        Avatar& avatar = library.GetAvatar();
        if (add) {
            for (SceneFile file :
                {SceneFileAvatar, SceneFileAvatarModel, SceneFileAvatarSize, SceneFilePose, SceneFileMotion,
                    SceneFilePan, SceneFileArrangement, SceneFileAccessory0, SceneFileAccessory1, SceneFileAccessory2})
                library.GetFileRecord(file).SetFile(kNone);
        } else {
            library.ClearAnimationData();
        }
        if (!avatar.GetSkinRoot()) {
            auto* skinRoot = new Transformer3D(QStringLiteral("Avatar"));
            parts.root->AddChild(skinRoot);
            avatar.SetSkinRoot(skinRoot);
            add = false;
        }
        Transformer3D* skinRoot = avatar.GetSkinRoot();
        skinRoot->AddChild(model);
        if (read.m_Collada) {
            for (const AnimationInstance& instance : motion)
                library.GetMotion().AddInstanceAt(instance.m_Animation, instance.m_StartTime, true);
            if (!motion.empty())
                library.GetMotion().SetCurrentTime(library.GetMotion().GetStartTime());
            RefreshSkins(library);
        } else {
            BindRigidSkins(library, model);
        }

        model->SetName(QFileInfo(path).fileName().chopped(4));
        avatar.SelectRootJoint(model);
        const auto append = [add](std::vector<int>& ids, int id) {
            if (!add || std::find(ids.begin(), ids.end(), id) == ids.end())
                ids.push_back(id);
        };
        append(avatar.GetModelRootIds(), model->GetId());
        if (Transformer3D* rootJoint = avatar.GetRootJoint())
            append(avatar.GetRootJointIds(), rootJoint->GetId());
        skinRoot->UpdateWorldMatrix();
        avatar.AttachModelCopy(add ? model : skinRoot, add);
        AddCollidersOf(library, model);
        if (read.m_Collada) {
            const QString pans = ReplaceSuffix(path, QStringLiteral("pan"));
            if (QFileInfo::exists(pans))
                library.ReadPanFile(pans);
        }
        library.GetFileRecord(SceneFileAvatarModel).SetFile(path);
        library.GetAvatarImport() = read.m_Parameters;
    }
    SetProgressValue(100);
    ShowProgressBar(false);
    return true;
}

bool CheckAccessory(const SceneParts& parts, const QString& path, const ModelParameters& parameters, QString& reason)
{
    reason.clear();
    if (!IsColladaName(path))
        return false;
    Transformer3D* root = nullptr;
    {
        // Read as a model: the accessory's map names triangles of the body
        // it goes on, which is read with it once the body is there.
        MotionAside aside(parts.library);
        root = LoadCollada(parts, nullptr, path, true, parameters.scale, false, nullptr, &reason);
        for (const AnimationInstance& instance : aside.Restore())
            delete instance.m_Animation;
    }
    if (!root)
        return false;
    DeleteSceneNode(parts, root);
    return true;
}

std::vector<Mesh*> CollectAvatarShapes()
{
    std::vector<SkinController*> skins;
    g_Library.GetAvatar().CollectSkinControllers(skins);
    std::vector<Mesh*> colliders(skins.begin(), skins.end());
    colliders.push_back(&g_Library.GetGround());
    return colliders;
}

void DeleteSceneNode(const SceneParts& parts, Transformer3D* node)
{
    if (!node)
        return;
    parts.DropPick(node);
    if (ClothController* cloth = parts.library.GetClothController()) {
        std::vector<SkinController*> skins;
        node->CollectSkinControllers(skins);
        for (SkinController* skin : skins)
            cloth->RemoveCollider(skin);
    }
    DeleteTransformerChildren(node);
    parts.library.DeleteUnreferencedAssets();
}

bool OpenAvatar(const SceneParts& parts, const QString& path, const ModelParameters& parameters, bool add)
{
    if (!HasSuffix(path, ".avt"))
        return LoadAvatarModel(parts, path, parameters, add);
    // The set's own model load replaces or adds; a set that cannot be read
    // changes nothing.
    ShowProgressBar(true);
    bool loaded = false;
    {
        const DisplayKept display(parts.library);
        loaded = OpenAvatarFile(parts, path, add);
    }
    ShowProgressBar(false);
    return loaded;
}

bool OpenAvatarSet(const SceneParts& parts, const QString& path, AvatarSetLoad& loaded)
{
    ShowProgressBar(true);
    bool read = false;
    {
        const DisplayKept display(parts.library);
        read = OpenAvatarFile(parts, path, false, &loaded);
    }
    ShowProgressBar(false);
    return read;
}

Transformer3D* OpenColladaScene(
    const SceneParts& parts, Transformer3D* parent, const QString& path, bool makeSkins, float scale, bool accessory)
{
    return LoadCollada(parts, parent, path, makeSkins, scale, accessory, nullptr);
}

void AttachAccessoryToJoint(const SceneParts& parts, Transformer3D* accessory, const QString& path)
{
    AttachAccessory(parts, accessory, path);
}

void OpenAccessory(const SceneParts& parts, const QString& path, const ModelParameters& parameters)
{
    Library& library = parts.library;
    Avatar& avatar = library.GetAvatar();
    if (!avatar.GetSkinRoot()) {
        ShowMessageBox(Translated("Avatar not found."), MessageBoxWarning);
        return;
    }
    parts.DropPick();
    ShowProgressBar(true);
    {
        const DisplayKept display(library);
        Transformer3D* attached = nullptr;
        QString reason;
        Transformer3D* root = IsColladaName(path)
            ? LoadCollada(parts, avatar.GetSkinRoot(), path, true, parameters.scale, true, &attached, &reason)
            : nullptr;
        if (!root) {
            ShowMessageBox(WithSupportAddress("Failed to Load Accessory. In order to solve this problem quickly, "
                                              "please send us the file at",
                               reason),
                MessageBoxWarning);
        } else {
            // What the file held besides the attached accessory goes, skins
            // and all; an accessory that was not attached leaves nothing.
            DeleteSceneNode(parts, root);
            if (attached) {
                AddCollidersOf(library, attached);
                library.GetAvatarImport() = parameters;
            }
        }
    }
    SetProgressValue(100);
    ShowProgressBar(false);
}

namespace {

// A scene prop read into a node "Scene Prop <id>" of its own, not in the
// scene; null when it does not read, with the COLLADA reader's reason in
// reason (none: it has shown its box) and an OBJ or STL reader's refusal in
// meshRefusal when that is given (otherwise the reader shows it).
Transformer3D* ReadSceneProp(const SceneParts& parts, const QString& path, const ModelParameters& parameters,
    QString& reason, QString* meshRefusal)
{
    reason.clear();
    auto* prop = new Transformer3D();
    prop->SetName(QStringLiteral("Scene Prop %1").arg(prop->GetId()));
    bool read = false;
    if (IsColladaName(path)) {
        read = LoadCollada(parts, prop, path, false, parameters.scale, false, nullptr, &reason) != nullptr;
    } else if (HasSuffix(path, ".obj") || HasSuffix(path, ".stl")) {
        const MeshRead mesh = ReadMeshShape(path, parameters, true, meshRefusal);
        read = mesh.shape != nullptr;
        if (read)
            prop->AddSceneObject(AddRenderShape(parts.library, mesh, QStringLiteral("Shape")));
    }
    if (read)
        return prop;
    DeleteSceneNode(parts, prop);
    return nullptr;
}

} // namespace

bool CheckSceneProp(const SceneParts& parts, const QString& path, const ModelParameters& parameters, QString& reason)
{
    reason.clear();
    // A file of another kind is passed over by the open as well.
    if (!IsColladaName(path) && !HasSuffix(path, ".obj") && !HasSuffix(path, ".stl"))
        return true;
    const HeldMessages held;
    Transformer3D* prop = nullptr;
    {
        // What the file would bring to the motion controller goes with it.
        MotionAside aside(parts.library);
        QString refusal;
        prop = ReadSceneProp(parts, path, parameters, reason, &refusal);
        if (reason.isEmpty())
            reason = refusal;
        for (const AnimationInstance& instance : aside.Restore())
            delete instance.m_Animation;
    }
    if (prop == nullptr) {
        if (reason.isEmpty())
            reason = held.Text();
        return false;
    }
    DeleteSceneNode(parts, prop);
    return true;
}

Transformer3D* OpenSceneProp(const SceneParts& parts, const QString& path, const ModelParameters& parameters)
{
    parts.DropPick();
    Library& library = parts.library;
    ShowProgressBar(true);
    QString reason;
    Transformer3D* prop = ReadSceneProp(parts, path, parameters, reason, nullptr);
    if (!prop) {
        if (!reason.isEmpty()) {
            ShowMessageBox(WithSupportAddress("Failed to Load Scene Prop. In order to solve this problem "
                                              "quickly, please send us the file at",
                               reason),
                MessageBoxWarning);
        }
        ShowProgressBar(false);
        return nullptr;
    }
    parts.root->AddChild(prop);
    library.AddKeyedFileRecord(prop->GetId(), path);
    library.GetKeyedObjects()[prop->GetId()]->m_Root = prop;
    library.GetScenePropImport() = parameters;
    ShowProgressBar(false);
    return prop;
}

bool LoadAvatarShapeAsAnimation(const QString& path, float scale, int frameCount, bool autoScale, int fromX, int fromY,
    int fromZ, bool invertX, bool invertY, bool invertZ)
{
    if (!HasSuffix(path, ".obj") && !HasSuffix(path, ".stl"))
        return false;
    ShowProgressBar(true);
    std::vector<vec3> positions;
    bool read = false;
    if (HasSuffix(path, ".obj")) {
        const ObjLoader reader(path, scale, false, autoScale, fromX, fromY, fromZ, invertX, invertY, invertZ, nullptr);
        read = reader.IsLoaded();
        positions = reader.Positions();
    } else {
        const StlLoader reader(path, scale, autoScale, fromX, fromY, fromZ, invertX, invertY, invertZ);
        read = reader.IsLoaded();
        positions = reader.Positions();
    }
    if (!read) {
        ShowProgressBar(false);
        return false;
    }
    SkinController* skin = g_Library.GetAvatar().FindSkinControllerByVertexCount(static_cast<int>(positions.size()));
    if (!skin) {
        ShowMessageBox(Translated("Not compatible with the current Avatar."), MessageBoxWarning);
        ShowProgressBar(false);
        return false;
    }
    auto* morph
        = new DeformableBodyAnimation(skin, positions, static_cast<float>(std::max(frameCount, 0)) / kMorphFrameRate);
    PlayAsOnlyMotion(g_Library, morph);
    ShowProgressBar(false);
    return true;
}

} // namespace Tandrel
