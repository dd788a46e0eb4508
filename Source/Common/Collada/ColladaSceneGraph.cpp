// The node tree of a visual scene (first pass) and what its nodes instance
// (second pass).
#include "Common/Collada/ColladaLoader.h"

#include "Common/Collada/ColladaDom.h"
#include "Common/Logger.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Content/Shape.h"
#include "Ingredient/Scene/Joint.h"
#include "Ingredient/Scene/Library.h"

#include <algorithm>

using namespace Tandrel;
using namespace Tandrel::ColladaDom;

namespace {

// Degrees to radians with the single-precision pi, in double precision.
constexpr double kPi = 3.1415927f;

// Skew and lookat count as transforms too, although CreateTransformer adds no matrix for either.
bool IsTransformElement(const daeElement* element)
{
    return Is<domTranslate>(element) || Is<domRotate>(element) || Is<domScale>(element) || Is<domMatrix>(element)
        || Is<domSkew>(element) || Is<domLookat>(element);
}

// Keeps the node on the path of the subtree being walked while in scope.
class NodePathEntry {
public:
    NodePathEntry(std::vector<const domNode*>& path, const domNode* node)
        : m_Path(path)
    {
        m_Path.push_back(node);
    }
    // Popping the last entry is right because entries are scoped objects that end in reverse
    // order; early returns and continues cannot leave a node behind.
    ~NodePathEntry() { m_Path.pop_back(); }
    // A copy would pop the path a second time for a single push.
    NodePathEntry(const NodePathEntry&) = delete;
    NodePathEntry& operator=(const NodePathEntry&) = delete;

private:
    std::vector<const domNode*>& m_Path;
};

} // namespace

// First pass. It has to run before AttachVisualScene, which finds its targets through the map
// filled here. A scene without nodes gives null rather than an empty root.
Transformer3D* ColladaLoader::CreateTransformerHierarchy(domVisual_scene* scene)
{
    g_Logger.Print("#Start Transformer Hierarchy Creation\n");
    const domNode_Array& nodes = scene->getNode_array();
    if (nodes.getCount() == 0) {
        g_Logger.Print("#Nodes not found in Visual Scene\n");
        return nullptr;
    }
    auto* root = new Transformer3D(QStringLiteral("Collada Root"));
    for (size_t i = 0; i < nodes.getCount(); ++i) {
        if (Transformer3D* child = CreateTransformer(nodes[i]))
            root->AddChild(child);
    }
    g_Logger.Print("#Finish Transformer Hierarchy Creation\n");
    return root;
}

// Builds the transformer of one node and, by recursion, those of its child nodes and of the nodes
// it instances. The result is not null, so callers can add it as a child directly.
Transformer3D* ColladaLoader::CreateTransformer(domNode* node)
{
    NodePathEntry onPath(m_NodePath, node);
    Transformer3D* target = node->getType() == NODETYPE_JOINT ? new Joint() : new Transformer3D();
    // The name falls back from name to id to sid, and last to a made-up one: a transformer whose
    // GetId() is 42 becomes "noName_42".
    QString name = Text(node->getName());
    if (name.isEmpty())
        name = Text(node->getId());
    if (name.isEmpty())
        name = Text(node->getSid());
    if (name.isEmpty())
        name = QStringLiteral("noName_%1").arg(target->GetId());
    target->SetName(name);

    // Each matrix is kept as its own stack entry and also multiplied onto the local matrix from
    // the right. Document order therefore decides the result: translate, rotate, scale gives T * R
    // * S.
    auto append = [target](const mat4& matrix) {
        target->AppendTransformStackEntry(matrix);
        target->SetLocalMatrix(target->GetLocalMatrix() * matrix);
    };
    // The contents are walked in document order, not by type, because the order of the transform
    // elements changes the local matrix.
    const daeElementRefArray& children = node->getContents();
    for (size_t i = 0; i < children.getCount(); ++i) {
        daeElement* child = children[i];
        if (auto* translate = daeSafeCast<domTranslate>(child)) {
            const domFloat3& values = translate->getValue();
            if (values.getCount() != 3) {
                g_Logger.Print("Data is wrong size for translate\n");
                continue;
            }
            // The translation sits in elements 12 to 14 and is the part that takes the unit scale:
            // with a LengthFactor() of 0.01, an x of 250 is stored as 2.5 in matrix[12].
            mat4 matrix = mat4::Identity();
            for (int k = 0; k < 3; ++k)
                matrix[12 + k] = static_cast<float>(values[k]) * LengthFactor();
            append(matrix);
        } else if (auto* rotate = daeSafeCast<domRotate>(child)) {
            const domFloat4& values = rotate->getValue();
            if (values.getCount() != 4) {
                g_Logger.Print("Data is wrong size for rotate\n");
                continue;
            }
            mat4 matrix = mat4::Identity();
            const vec3 axis {static_cast<float>(values[0]), static_cast<float>(values[1]),
                static_cast<float>(values[2])};
            // The fourth value is the angle in degrees, so 90 is passed on as about 1.5708.
            matrix.SetRotation(static_cast<float>(values[3] * kPi / 180.0), axis);
            append(matrix);
        } else if (auto* scale = daeSafeCast<domScale>(child)) {
            const domFloat3& values = scale->getValue();
            if (values.getCount() != 3) {
                g_Logger.Print("Data is wrong size for scale\n");
                continue;
            }
            mat4 matrix = mat4::Identity();
            matrix.SetDiagonal(vec3 {static_cast<float>(values[0]), static_cast<float>(values[1]),
                static_cast<float>(values[2])});
            append(matrix);
        } else if (auto* matrixElement = daeSafeCast<domMatrix>(child)) {
            // A matrix with a count other than 16 is passed over without a message, unlike the
            // elements above.
            const domFloat4x4& values = matrixElement->getValue();
            if (values.getCount() == 16)
                append(MatrixFromRowMajor(&values[0]));
        } else if (Is<domSkew>(child)) {
            g_Logger.Print("Skew matrix not supported yet\n");
        } else if (auto* instance = daeSafeCast<domInstance_node>(child)) {
            // Only a node on the current path is refused. If A instances B and B instances A, the
            // path is A, B when A comes up again, and following it would recurse without end. Two
            // instances of one node side by side are allowed, since the first has left the path by
            // then.
            auto* instanced = ResolveAs<domNode>(instance->getUrl());
            if (!instanced)
                g_Logger.Print(" Failed to locate instance node\n");
            else if (std::find(m_NodePath.begin(), m_NodePath.end(), instanced) != m_NodePath.end())
                g_Logger.Print(" Instance node contains itself\n");
            else
                target->AddChild(CreateTransformer(instanced));
        } else if (auto* childNode = daeSafeCast<domNode>(child)) {
            target->AddChild(CreateTransformer(childNode));
        }
    }
    // AttachInstances and the joint lookup of AttachController find transformers by DOM node here,
    // so a node that never came through this function is unknown to both.
    TransforerMap[node] = target;
    return target;
}

// Second pass over the same top-level nodes; it makes no transformers, it only hangs shapes and
// controllers on those of the first pass.
void ColladaLoader::AttachVisualScene(domVisual_scene* scene)
{
    g_Logger.Print("#Start Visual Scene Creation\n");
    const domNode_Array& nodes = scene->getNode_array();
    if (nodes.getCount() == 0) {
        g_Logger.Print("#Nodes not found in Visual Scene\n");
        return;
    }
    for (size_t i = 0; i < nodes.getCount(); ++i)
        AttachInstances(nodes[i]);
    g_Logger.Print("#Finish Visual Scene Creation\n");
}

void ColladaLoader::AttachInstances(domNode* node)
{
    // A node the first pass did not reach has no transformer to attach to, and its whole subtree
    // is left out with it.
    const auto found = TransforerMap.find(node);
    if (found == TransforerMap.end()) {
        g_Logger.Print("Transformer not found in TransforerMap\n");
        return;
    }
    NodePathEntry onPath(m_NodePath, node);
    Transformer3D* target = found->second;
    const daeElementRefArray& children = node->getContents();
    for (size_t i = 0; i < children.getCount(); ++i) {
        daeElement* child = children[i];
        // The first pass has already used these; without this test they would be reported as
        // unsupported below.
        if (IsTransformElement(child)) {
            continue;
        } else if (auto* geometry = daeSafeCast<domInstance_geometry>(child)) {
            AttachGeometry(geometry, node, target);
        } else if (auto* controller = daeSafeCast<domInstance_controller>(child)) {
            AttachController(controller, node, target);
        } else if (auto* instance = daeSafeCast<domInstance_node>(child)) {
            // The walk must stop at the same self-containing instances as the first pass. It does
            // so silently, because CreateTransformer has already logged them.
            auto* instanced = ResolveAs<domNode>(instance->getUrl());
            if (!instanced)
                g_Logger.Print(" Failed to locate instance node\n");
            else if (std::find(m_NodePath.begin(), m_NodePath.end(), instanced) == m_NodePath.end())
                AttachInstances(instanced);
        } else if (auto* childNode = daeSafeCast<domNode>(child)) {
            AttachInstances(childNode);
        } else {
            g_Logger.Print(
                " Unsupported element type: %s in COLLADA scene!\n", ElementLabel(child).toLocal8Bit().constData());
        }
    }
}

Shape* ColladaLoader::FindGeometryInstance(domInstance_geometry* instance)
{
    auto* geometry = ResolveAs<domGeometry>(instance->getUrl());
    if (!geometry) {
        g_Logger.Print(" Failed to locate geometry\n ");
        return nullptr;
    }
    // A geometry can resolve in the document and still be missing here when no shape was stored
    // for it. Instances of one geometry all get the same Shape.
    const auto found = m_GeometryMap.find(geometry);
    if (found == m_GeometryMap.end()) {
        g_Logger.Print(" Failed to load geometry instance (%s)\n", Text(geometry->getId()).toLocal8Bit().constData());
        return nullptr;
    }
    return found->second;
}

// Makes a new render shape for each instance around the shared Shape, and registers it with both
// the node's transformer and the library. A null binding leaves the materials unbound; a node
// named "Body" gives "Body_Shape".
MatShape* ColladaLoader::CreateRenderShape(Shape* shape, domNode* node, Transformer3D* target, domBind_material* binding)
{
    auto* matShape = new MatShape(false, shape, nullptr);
    matShape->SetName(Text(node->getName()) + QStringLiteral("_Shape"));
    if (binding)
        BindMaterial(binding, matShape);
    target->AddSceneObject(matShape);
    g_Library.AddMatShape(matShape);
    return matShape;
}

void ColladaLoader::AttachGeometry(domInstance_geometry* instance, domNode* node, Transformer3D* target)
{
    // When the lookup fails the node simply gets no shape; the reason is already in the log.
    if (Shape* shape = FindGeometryInstance(instance))
        CreateRenderShape(shape, node, target, instance->getBind_material());
}
