// <library_controllers>: skin controllers, their joints, and the skins the
// loader gives render shapes that the document does not skin.
#include "Common/Collada/ColladaLoader.h"

#include "Avatar/SkinController.h"
#include "Common/Collada/ColladaDom.h"
#include "Common/ErrorReport.h"
#include "Common/Logger.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Content/Shape.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

using namespace Tandrel;
using namespace Tandrel::ColladaDom;

namespace {

// Turns the document's skins into SkinControllers, ties them to scene nodes, and makes skins for
// shapes that have none. LoadControllers needs the geometry map filled, since a skin is bound to
// an already loaded Shape; what it makes goes into m_ControllerMap. AttachController later looks
// an instance up there and resolves its joints through TransforerMap, so the node tree must exist
// by then. CreateOwnSkins works on the finished tree under m_Root, because it picks out the shapes
// that still have no controller.
constexpr int kMatrixValues = 16;
// Accessories that follow their node rigidly, without an accessory map.
constexpr const char* kRigidAccessories[] = {"TD_Hair", "TD_Earring", "TD_Glasses", "hair"};
// CreateOwnSkins compares these shoe names with the accessory's first node and attaches the skin
// to the avatar's ankle on the same side.
constexpr const char* kLeftShoe = "shoes_l";
constexpr const char* kRightShoe = "shoes_r";
constexpr const char* kLeftAnkle = "j_l_ankle";
constexpr const char* kRightAnkle = "j_r_ankle";

// Looks the text up in the "ColladaLoader" translation context; Qt returns the text itself when
// there is no translation.
QString Translated(const char* text)
{
    return QCoreApplication::translate("ColladaLoader", text);
}

// The element id of the first node of that name below the avatar's most
// recently loaded model, or 0.
uint32_t AvatarJointId(const char* name)
{
    Transformer3D* skinRoot = g_Library.GetAvatar().GetSkinRoot();
    if (!skinRoot || skinRoot->GetChildren().IsEmpty())
        return 0;
    // If the last child is no Transformer3D the node list stays empty and the result is 0, as for
    // a name that is not found.
    auto* model = dynamic_cast<Transformer3D*>(skinRoot->GetChildren()[skinRoot->GetChildren().Size() - 1]);
    std::vector<Transformer3D*> nodes;
    if (model)
        CollectTransformers(model, nodes);
    for (Transformer3D* node : nodes) {
        if (node->GetName() == QLatin1String(name))
            return static_cast<uint32_t>(node->GetId());
    }
    return 0;
}

} // namespace

// The cast is unchecked, so element must be the document's COLLADA root.
void ColladaLoader::LoadControllers(daeElement* element)
{
    auto* collada = static_cast<domCOLLADA*>(element);
    const domLibrary_controllers_Array& libraries = collada->getLibrary_controllers_array();
    for (size_t l = 0; l < libraries.getCount(); ++l) {
        const domController_Array& controllers = libraries[l]->getController_array();
        for (size_t c = 0; c < controllers.getCount(); ++c)
            CreateController(controllers[c]);
    }
}

// Gives null, and registers nothing, when the controller has no skin or its geometry has no loaded
// shape. A skin whose data CreateSkinController refuses is still registered, in its unbound state.
SkinController* ColladaLoader::CreateController(domController* controller)
{
    g_Logger.Print("Start Controller Creation\n");
    if (!controller) {
        g_Logger.Print("Null Controller\n");
        return nullptr;
    }
    domSkin* skin = controller->getSkin();
    if (!skin) {
        g_Logger.Print("Controller type not supported\n");
        return nullptr;
    }
    daeElement* source = Resolve(skin->getSource());
    if (!source) {
        g_Logger.Print(" Failed to load skin\n");
        return nullptr;
    }
    // COLLADA also lets a skin name another controller as its source; only a geometry gets past
    // this cast.
    auto* geometry = daeSafeCast<domGeometry>(source);
    if (!geometry) {
        g_Logger.Print(" Failed to locate geometry ");
        return nullptr;
    }
    const auto shape = m_GeometryMap.find(geometry);
    if (shape == m_GeometryMap.end()) {
        g_Logger.Print(" Failed to load geometry\n ");
        return nullptr;
    }
    SkinController* skinController = CreateSkinController(skin, shape->second);
    g_Library.AddController(skinController);
    m_ControllerMap[controller] = skinController;
    g_Logger.Print("Finish Controller Creation\n");
    return skinController;
}

// Checks the skin's data step by step while filling the controller. It does not return null: a
// failed check returns the controller after Unbind(), so callers cannot tell a refusal from the
// pointer.
SkinController* ColladaLoader::CreateSkinController(domSkin* skin, Shape* shape)
{
    auto* controller = new SkinController();
    if (auto* owner = daeSafeCast<domController>(skin->getParentElement()))
        controller->SetName(Text(owner->getId()));
    // Logs the reason, unbinds the controller and returns it, so that each failed check is a
    // single return statement.
    auto refuse = [controller](const char* line) {
        g_Logger.Print("%s", line);
        controller->Unbind();
        return controller;
    };

    // The bind shape matrix is applied to the shape itself, and before BindShape, so the
    // controller is bound to the shape as transformed. A matrix with a count other than 16 is
    // ignored.
    if (domSkin::domBind_shape_matrix* bindShape = skin->getBind_shape_matrix()) {
        if (bindShape->getValue().getCount() == kMatrixValues)
            shape->Transform(MatrixFromRowMajor(&bindShape->getValue()[0]));
    }
    if (!controller->BindShape(shape))
        return refuse("Fail to make the Skin Controller\n");

    // Among several inputs of one semantic the last one wins here, even if it does not resolve;
    // the weight source below is instead the first WEIGHT input that resolves.
    domSource* jointSource = nullptr;
    domSource* bindSource = nullptr;
    if (domSkin::domJoints* joints = skin->getJoints()) {
        const domInputLocal_Array& inputs = joints->getInput_array();
        for (size_t i = 0; i < inputs.getCount(); ++i) {
            const QString semantic = Text(inputs[i]->getSemantic());
            if (semantic == QLatin1String("JOINT"))
                jointSource = ResolveAs<domSource>(inputs[i]->getSource());
            else if (semantic == QLatin1String("INV_BIND_MATRIX"))
                bindSource = ResolveAs<domSource>(inputs[i]->getSource());
            else
                g_Logger.Print("Skin Controller Source not supported\n");
        }
    }
    domSkin::domVertex_weights* vertexWeights = skin->getVertex_weights();
    domSource* weightSource = nullptr;
    if (vertexWeights) {
        const domInputLocalOffset_Array& inputs = vertexWeights->getInput_array();
        for (size_t i = 0; i < inputs.getCount() && !weightSource; ++i) {
            if (Text(inputs[i]->getSemantic()) == QLatin1String("WEIGHT"))
                weightSource = ResolveAs<domSource>(inputs[i]->getSource());
        }
    }
    if (!jointSource || !bindSource || !weightSource)
        return refuse("Source not found in Skin Controller\n");

    // A name array holds sids and an IDREF array holds ids. The flag is stored with the names
    // because AttachController has to search differently for each.
    std::vector<QString> names;
    bool namesAreSids = true;
    if (domName_array* array = jointSource->getName_array()) {
        for (size_t i = 0; i < array->getValue().getCount(); ++i)
            names.push_back(Text(array->getValue()[i]));
    } else if (domIDREF_array* array = jointSource->getIDREF_array()) {
        namesAreSids = false;
        for (size_t i = 0; i < array->getValue().getCount(); ++i)
            names.push_back(Text(array->getValue()[i].getID()));
    } else {
        return refuse("Joint Name Array not Found in Skin Controller\n");
    }
    // An empty list must stop here: the clamp below uses jointCount - 1, which would wrap around
    // for 0.
    if (names.empty() || names.size() > std::numeric_limits<uint32_t>::max())
        return refuse("Error: Wrong Skin Controller Joint Count\n");
    const uint32_t jointCount = static_cast<uint32_t>(names.size());

    // The division drops a remainder, so three joints accept 48 to 63 values and ignore those past
    // 48, while 47 values count as two matrices and are refused.
    domFloat_array* bindArray = bindSource->getFloat_array();
    if (!bindArray || bindArray->getValue().getCount() / kMatrixValues != jointCount)
        return refuse("Wrong InverseBindMatrix Count in Skin Controller\n");
    std::vector<mat4> inverseBindMatrices;
    for (uint32_t k = 0; k < jointCount; ++k)
        inverseBindMatrices.push_back(MatrixFromRowMajor(&bindArray->getValue()[kMatrixValues * k]));
    controller->SetJointBindings(names, inverseBindMatrices, namesAreSids);

    const uint32_t vertexCount = controller->GetVertexCount();
    if (!vertexWeights || vertexWeights->getCount() != vertexCount)
        return refuse("Inconsistent vertex count between Skin Controller and Shape\n");
    domSkin::domVertex_weights::domVcount* vcount = vertexWeights->getVcount();
    domSkin::domVertex_weights::domV* v = vertexWeights->getV();
    domFloat_array* weightArray = weightSource->getFloat_array();
    if (!vcount || !v || vcount->getValue().getCount() == 0 || v->getValue().getCount() == 0 || !weightArray)
        return refuse("Wrong JointWeight in Skin Controller\n");

    // Influences are (joint, weight index) pairs, whatever offsets the
    // inputs declare; every one must lie in <v> and in the weight array.
    const domListOfUInts& counts = vcount->getValue();
    const domListOfInts& pairs = v->getValue();
    const domListOfFloats& weights = weightArray->getValue();
    // More counts than vertices are accepted and the surplus is not read; fewer would run past the
    // end of the list.
    if (counts.getCount() < vertexCount)
        return refuse("Wrong JointWeight in Skin Controller\n");
    std::vector<SkinController::JointWeight> jointWeights(vertexCount);
    // Position in the pair list, carried on from vertex to vertex. With counts 2 and 1, vertex 0
    // reads entries 0 to 3 and vertex 1 reads entries 4 and 5.
    size_t k = 0;
    bool clamped = false;
    for (uint32_t w = 0; w < vertexCount; ++w) {
        const domUint influences = counts[w];
        // Dividing the remainder avoids doubling a count from the file, which could overflow. With
        // 6 entries and k at 4 one pair is left, so a count of 2 is refused. k never passes the
        // end, so the subtraction cannot wrap.
        if (influences > (pairs.getCount() - k) / 2)
            return refuse("Wrong JointWeight in Skin Controller\n");
        SkinController::JointWeight& weight = jointWeights[w];
        for (domUint i = 0; i < influences; ++i, k += 2) {
            // A negative index becomes a huge unsigned one, -1 turning into 4294967295, so the
            // single upper test below catches it too. With 20 joints, both -1 and 25 end up as
            // joint 19.
            uint32_t joint = static_cast<uint32_t>(pairs[k]);
            const domInt weightIndex = pairs[k + 1];
            // A bad weight index refuses the whole skin, whereas a bad joint index is only
            // clamped.
            if (weightIndex < 0 || static_cast<size_t>(weightIndex) >= weights.getCount())
                return refuse("Out of bound in WeightIndex in Skin Controller\n");
            if (joint >= jointCount) {
                clamped = true;
                joint = jointCount - 1;
            }
            weight.m_JointIndices.push_back(joint);
            weight.m_Weights.push_back(static_cast<float>(weights[static_cast<size_t>(weightIndex)]));
        }
        weight.m_Count = static_cast<uint32_t>(weight.m_JointIndices.size());
    }
    // Logged once per skin, however many influences were clamped.
    if (clamped)
        g_Logger.Print("Out of bound in JointIndex in Skin Controller\n");
    // The weights are handed over only when every vertex has passed, so a refused skin never
    // receives part of them.
    controller->SetJointWeights(std::move(jointWeights));
    return controller;
}

// Two different failures end in null: the URL leads to no controller in the document, or it leads
// to one that CreateController turned down.
SkinController* ColladaLoader::FindControllerInstance(domInstance_controller* instance)
{
    const QByteArray url = QByteArray::fromStdString(instance->getUrl().str());
    auto* controller = ResolveAs<domController>(instance->getUrl());
    if (!controller) {
        g_Logger.Print(" Failed to locate domInstance (%s) \n ", url.constData());
        return nullptr;
    }
    const auto found = m_ControllerMap.find(controller);
    if (found == m_ControllerMap.end()) {
        g_Logger.Print(" Failed to load domInstance(%s) \n ", url.constData());
        return nullptr;
    }
    return found->second;
}

// Gives the node a render shape of the controller's bound shape, then looks for each joint below
// every skeleton the instance names. An instance whose controller is not found adds nothing to the
// node.
void ColladaLoader::AttachController(domInstance_controller* instance, domNode* node, Transformer3D* target)
{
    SkinController* controller = FindControllerInstance(instance);
    if (!controller)
        return;
    auto* matShape = new MatShape(false, controller->GetBoundShape(), nullptr);
    matShape->SetName(Text(node->getName()) + QStringLiteral("_Shape"));
    if (domBind_material* binding = instance->getBind_material())
        BindMaterial(binding, matShape);
    target->AddController(controller);
    target->AddSceneObject(matShape);
    g_Library.AddMatShape(matShape);

    // The controller is shared by all instances of it, so joints resolved for an earlier instance
    // are cleared first; a joint not found this time then stays null.
    for (uint32_t j = 0; j < controller->GetJointCount(); ++j)
        controller->SetJoint(j, nullptr);
    const domInstance_controller::domSkeleton_Array& skeletons = instance->getSkeleton_array();
    for (size_t s = 0; s < skeletons.getCount(); ++s) {
        daeElement* skeleton = Resolve(skeletons[s]->getValue());
        if (!skeleton)
            continue;
        // A skeleton that is not a node, or has no transformer, is represented by the scene root.
        const auto root = TransforerMap.find(daeSafeCast<domNode>(skeleton));
        controller->AddSkeletonRoot(root != TransforerMap.end() ? root->second : m_Root);
        // Every skeleton is tried for every joint. A hit replaces what an earlier skeleton gave
        // and a miss leaves it, so a joint found under one of two skeletons is kept but still
        // logged as missing for the other.
        for (uint32_t j = 0; j < controller->GetJointCount(); ++j) {
            const QByteArray name = controller->GetJointName(j).toUtf8();
            daeElement* found = nullptr;
            if (controller->AreJointNamesSids()) {
                found = ResolveSid(skeleton, name.toStdString());
            } else {
                // A bare id says nothing about its document; the container supplies that for the
                // lookup.
                daeIDRef ref(name.constData());
                ref.setContainer(skeleton);
                found = Resolve(ref);
            }
            auto* jointNode = daeSafeCast<domNode>(found);
            const auto joint = TransforerMap.find(jointNode);
            // A skin joint named by id must be a joint node.
            if (jointNode && !controller->AreJointNamesSids() && jointNode->getType() != NODETYPE_JOINT) {
                g_Logger.Print("Joint is not a JOINT node (%s) in Skin Controller\n", name.constData());
                continue;
            }
            if (!jointNode || joint == TransforerMap.end()) {
                g_Logger.Print(controller->AreJointNamesSids() ? "Joint not found with SID (%s) in Skin Controller\n"
                                                               : "Joint not found with ID (%s) in Skin Controller\n",
                    name.constData());
                continue;
            }
            controller->SetJoint(j, joint->second);
        }
    }
    // Called after the last skeleton, since until then a joint that is still null may yet be
    // found.
    controller->FinishJointResolution();
}

// Gives a rigid skin to each shape that has no controller yet, and for accessories outside the
// rigid list reads their map from path. False comes only from a map that fails to load, and the
// new skins stay in the scene then.
bool ColladaLoader::CreateOwnSkins(const QString& path, bool isAccessory)
{
    bool withMap = false;
    QString firstName;
    if (isAccessory) {
        // The name of the root's first child alone decides what kind of accessory this is. Without
        // children the name stays empty, matches no rigid accessory, and withMap becomes true.
        if (!m_Root->GetChildren().IsEmpty())
            firstName = m_Root->GetChildren()[0]->GetName();
        // The comparison is exact and case-sensitive: "hair" goes without a map, "Hair" would need
        // one.
        withMap = std::none_of(std::begin(kRigidAccessories), std::end(kRigidAccessories),
            [&firstName](const char* name) { return firstName == QLatin1String(name); });
    }
    std::map<int, MatShape*> shapes;
    m_Root->CollectMatShapes(shapes);
    std::vector<SkinController*> mapped;
    for (const auto& [id, renderShape] : shapes) {
        Shape* shape = renderShape->GetShape();
        // Shapes already bound to a controller, such as those the document skins itself, keep it.
        if (!shape || shape->GetOwnerController())
            continue;
        auto* controller = new SkinController();
        controller->BindRigid(renderShape);
        if (withMap) {
            controller->SetAccessory(true);
            // AvatarJointId gives 0 when the avatar has no model or no such joint, and that 0 is
            // set as the attach id. Other accessories with a map get no attach id here.
            if (firstName == QLatin1String(kLeftShoe))
                controller->SetAttachNodeId(AvatarJointId(kLeftAnkle));
            else if (firstName == QLatin1String(kRightShoe))
                controller->SetAttachNodeId(AvatarJointId(kRightAnkle));
            mapped.push_back(controller);
        }
        auto* node = dynamic_cast<Transformer3D*>(renderShape->GetParent());
        TD_CHECK(node);
        node->AddController(controller);
        g_Library.AddController(controller);
    }
    // Documents that are no accessory, and the rigid accessories, end here without a map being
    // read.
    if (mapped.empty())
        return true;
    // The map holds a record per vertex of every skin, in the order its
    // maker collects them: each skin's records start after those of the
    // skins before it.
    SetProgress(Translated("Loading Acc Map"), 78);
    // Collects all skins under the root, not just the new ones, because the offsets into the map
    // count every skin's vertices.
    std::vector<SkinController*> skins;
    m_Root->CollectSkinControllers(skins);
    size_t total = 0;
    for (const SkinController* skin : skins)
        total += skin->m_Positions.size();
    // With skins of 100, 40 and 60 vertices, total is 200 and the third skin's records start at
    // 140.
    size_t first = 0;
    for (SkinController* skin : skins) {
        const size_t count = skin->m_Positions.size();
        // A skin that is not in mapped loads nothing, but first still moves past its records
        // below; otherwise the skins after it would read from the wrong place.
        if (std::find(mapped.begin(), mapped.end(), skin) != mapped.end()
            && !skin->LoadAccMap(path, first, count, total, m_FailureReason))
            return false;
        first += count;
    }
    return true;
}
