#include "Common/TDGL.h"

#include "Ingredient/Scene/Transformer3D.h"

#include "Avatar/SkinController.h"
#include "Common/ErrorReport.h"
#include "GuiBase/TextureModes.h"
#include "GuiBase/glShader.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Scene/ObjectSelectionState.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tandrel {

std::vector<int> g_HighlightedNodeIds;

namespace {

constexpr float kLargestWeight = std::numeric_limits<float>::max();

constexpr float kHighlightColor[3] = {119.0f / 255.0f, 13.0f / 255.0f, 184.0f / 255.0f};
constexpr float kHighlightLift = 30.0f;
constexpr double kHighlightRadius = 15.0;
constexpr float kJointColor[4] = {0.3f, 0.9f, 0.3f, 1.0f};
constexpr double kJointRadius = 10.0;
constexpr int kMarkerSlices = 6;
constexpr int kMarkerStacks = 4;

GLUquadric* MarkerQuadric()
{
    static GLUquadric* quadric = gluNewQuadric();
    return quadric;
}

bool IsFinite(const mat4& m)
{
    return std::all_of(std::begin(m.m), std::end(m.m), [](float v) { return std::isfinite(v); });
}

mat4 WithTranslation(mat4 m, const vec3& t)
{
    m[12] = t.x;
    m[13] = t.y;
    m[14] = t.z;
    return m;
}

// The upper-left 3x3 block in an otherwise identity matrix.
mat4 RotationOnly(const mat3& r)
{
    mat4 m = mat4::Identity();
    for (int c = 0; c < 3; ++c) {
        for (int row = 0; row < 3; ++row)
            m(row, c) = r(row, c);
    }
    return m;
}

void ActivateTextureUnit(int unit)
{
    if (glActiveTexture)
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
}

} // namespace

Transformer3D::Transformer3D()
    : m_WorldMatrix(mat4::Identity())
    , m_OverrideMatrix(mat4::Identity())
    , m_AnimationWeight(kLargestWeight)
    , m_LocalMatrix(mat4::Identity())
{
}

Transformer3D::Transformer3D(const QString& name)
    : Transformer3D()
{
    SetName(name);
}

Transformer3D::~Transformer3D()
{
    ReleaseObjects();
    if (m_DisplayList != 0 && QOpenGLContext::currentContext())
        glDeleteLists(m_DisplayList, 1);
}

void Transformer3D::Init(int type, const char* name, const mat4& local)
{
    SetTypeAndName(type, name);
    SetLocalMatrix(local);
}

Element* Transformer3D::Find(int id)
{
    if (id == GetId())
        return this;
    for (SceneObject* object : m_SceneObjects) {
        if (Element* found = object->Find(id))
            return found;
    }
    for (Controller* controller : m_Controllers) {
        if (controller->GetId() == id)
            return controller;
    }
    for (Transformer* child : m_Children) {
        if (Element* found = child->Find(id))
            return found;
    }
    return nullptr;
}

std::vector<Transformer3D*> Transformer3D::Children3D() const
{
    std::vector<Transformer3D*> children;
    children.reserve(m_Children.Size());
    for (Transformer* child : m_Children) {
        if (auto* child3D = dynamic_cast<Transformer3D*>(child))
            children.push_back(child3D);
    }
    return children;
}

void Transformer3D::SetLocalMatrix(const mat4& local)
{
    if (local == m_LocalMatrix) {
        m_MatrixChanged = false;
        return;
    }
    m_LocalMatrix = local;
    m_MatrixChanged = true;
}

mat4 Transformer3D::GetParentWorldMatrix() const
{
    if (const auto* parent = dynamic_cast<const Transformer3D*>(GetParent()))
        return parent->m_WorldMatrix;
    return mat4::Identity();
}

void Transformer3D::UpdateWorldMatrix()
{
    UpdateWorldMatrices(GetParentWorldMatrix());
}

void Transformer3D::UpdateWorldMatrices(const mat4& parentWorld)
{
    m_WorldMatrix = parentWorld * m_LocalMatrix;
    // Walked in place: the skinning refreshes skeletons every step.
    for (Transformer* child : m_Children) {
        if (auto* child3D = dynamic_cast<Transformer3D*>(child))
            child3D->UpdateWorldMatrices(m_WorldMatrix);
    }
}

void Transformer3D::ComputeWorldMatrixFromRoot()
{
    if (auto* parent = dynamic_cast<Transformer3D*>(GetParent())) {
        parent->ComputeWorldMatrixFromRoot();
        m_WorldMatrix = parent->m_WorldMatrix * m_LocalMatrix;
    } else {
        m_WorldMatrix = m_LocalMatrix;
    }
}

mat4 Transformer3D::GetWorldMatrix()
{
    return m_WorldMatrix;
}
vec3 Transformer3D::GetPosition() const
{
    return m_WorldMatrix.GetTranslation();
}

vec3 Transformer3D::GetAxis(int axis) const
{
    vec3 column(m_WorldMatrix(0, axis), m_WorldMatrix(1, axis), m_WorldMatrix(2, axis));
    column.Normalize();
    return column;
}

vec3 Transformer3D::TransformDirection(const vec3& direction) const
{
    vec3 result = TransformVector(m_WorldMatrix, direction);
    result.Normalize();
    return result;
}

bool Transformer3D::IsMatrixChanged() const
{
    if (m_MatrixChanged)
        return true;
    const Transformer* parent = GetParent();
    return parent && parent->IsMatrixChanged();
}

void Transformer3D::ResetMatrixChanged()
{
    m_MatrixChanged = false;
    if (Transformer* parent = GetParent())
        parent->ResetMatrixChanged();
}

bool Transformer3D::IsSubtreeMatrixChanged() const
{
    if (IsMatrixChanged())
        return true;
    for (const Transformer* child : m_Children) {
        const auto* child3D = dynamic_cast<const Transformer3D*>(child);
        if (child3D && child3D->IsSubtreeMatrixChanged())
            return true;
    }
    return false;
}

void Transformer3D::ClearSubtreeMatrixChanged()
{
    m_MatrixChanged = false;
    for (Transformer* child : m_Children) {
        if (auto* child3D = dynamic_cast<Transformer3D*>(child))
            child3D->ClearSubtreeMatrixChanged();
    }
}

void Transformer3D::ApplyWorldTransform(const mat4& newWorld, bool throughParent)
{
    const mat4 local = throughParent ? GetParentWorldMatrix().Inverse() * newWorld : newWorld;
    if (!IsFinite(local))
        return;
    SetLocalMatrix(local);
    UpdateWorldMatrix();
}

void Transformer3D::Translate(const vec3& offset)
{
    ApplyWorldTransform(WithTranslation(m_WorldMatrix, m_WorldMatrix.GetTranslation() + offset), true);
}

void Transformer3D::Rotate(const vec3& axis, float angle, const vec3&)
{
    mat4 rotation = mat4::Identity();
    rotation.SetRotation(angle, axis);
    const vec3 translation = m_WorldMatrix.GetTranslation();
    const mat4 rotated = WithTranslation(rotation * WithTranslation(m_WorldMatrix, {0, 0, 0}), translation);
    ApplyWorldTransform(rotated, dynamic_cast<Transformer3D*>(GetParent()) != nullptr);
}

void Transformer3D::Scale(float factor, const mat3& frame, int axis)
{
    const mat4 rotation = RotationOnly(m_WorldMatrix.GetRotationPart());
    const mat4 m = RotationOnly(frame) * rotation.Inverse();
    mat4 s = mat4::Identity();
    switch (axis) {
    case 0:
        s[0] = factor;
        break;
    case 1:
        s[5] = factor;
        break;
    case 2:
        s[10] = factor;
        break;
    default:
        s[0] = factor;
        s[5] = factor;
        break;
    }
    ApplyWorldTransform(m_WorldMatrix * m * s * m.Inverse(), true);
}

void Transformer3D::SetAnimatedMatrix(
    unsigned layer, const mat4& matrix, bool isOverride, unsigned priority, float weight)
{
    if (priority < m_AnimationPriority || (priority == m_AnimationPriority && weight > m_AnimationWeight))
        return;
    m_AnimationWeight = weight;
    m_AnimationPriority = priority;
    m_AnimationPending = true;
    if (isOverride) {
        m_OverrideMatrix = matrix;
        m_UseOverride = true;
        return;
    }
    m_UseOverride = false;
    if (layer < m_AnimationStack.size()) {
        m_AnimationStack[layer] = matrix;
        return;
    }
    m_AnimationStack.resize(layer, mat4::Identity());
    m_AnimationStack.push_back(matrix);
}

mat4 Transformer3D::ComposeAnimatedMatrix()
{
    const bool wasPending = m_AnimationPending;
    m_AnimationPending = false;
    m_AnimationPriority = 0;
    m_AnimationWeight = kLargestWeight;
    if (m_UseOverride)
        return wasPending ? m_OverrideMatrix : m_LocalMatrix;
    if (m_AnimationStack.empty())
        return m_LocalMatrix;
    mat4 product = m_AnimationStack[0];
    for (std::size_t i = 1; i < m_AnimationStack.size(); ++i)
        product = product * m_AnimationStack[i];
    return product;
}

void Transformer3D::ApplyAnimatedMatrix()
{
    if (m_AnimationPending)
        SetLocalMatrix(ComposeAnimatedMatrix());
}

void Transformer3D::AddSceneObject(SceneObject* object)
{
    m_SceneObjects.PushBack(object);
    object->SetParent(this);
    object->AddReference();
}

void Transformer3D::AddController(Controller* controller)
{
    m_Controllers.PushBack(controller);
    controller->SetParent(this);
    controller->AddReference();
}

void Transformer3D::RemoveSceneObject(SceneObject* object)
{
    const int index = m_SceneObjects.IndexOf(object);
    if (index < 0)
        return;
    object->SetParent(nullptr);
    m_SceneObjects.RemoveAt(static_cast<std::size_t>(index));
    object->ReleaseReference();
}

void Transformer3D::RemoveController(Controller* controller)
{
    const int index = m_Controllers.IndexOf(controller);
    if (index < 0)
        return;
    controller->SetParent(nullptr);
    m_Controllers.RemoveAt(static_cast<std::size_t>(index));
    controller->ReleaseReference();
}

void Transformer3D::ReleaseObjects()
{
    // Objects that live on must not keep a link to a node that is going.
    for (SceneObject* object : m_SceneObjects) {
        object->ReleaseReference();
        if (object->GetParent() == this)
            object->SetParent(nullptr);
    }
    for (Controller* controller : m_Controllers) {
        controller->ReleaseReference();
        if (controller->GetParent() == this)
            controller->SetParent(nullptr);
    }
    m_SceneObjects.Clear();
    m_Controllers.Clear();
}

void Transformer3D::DeleteChildrenRecursive()
{
    for (Transformer3D* child : Children3D())
        child->DeleteChildrenRecursive();
    m_Children.Clear(true);
}

void Transformer3D::DeselectAll()
{
    SetSelectedFlag(false);
    for (SceneObject* object : m_SceneObjects)
        object->Deselect();
    for (Controller* controller : m_Controllers)
        controller->Deselect();
    for (Transformer* child : m_Children)
        child->DeselectAll();
}

void Transformer3D::CollectSelected(std::vector<Element*>& selected)
{
    if (IsSelected())
        selected.push_back(this);
    for (SceneObject* object : m_SceneObjects)
        object->CollectSelected(selected);
    for (Transformer* child : m_Children)
        child->CollectSelected(selected);
}

void Transformer3D::SaveSelectionState(std::vector<ObjectSelectionState>& states)
{
    if (IsSelected())
        states.emplace_back(this);
    for (SceneObject* object : m_SceneObjects)
        object->SaveSelectionState(states);
    for (Transformer* child : m_Children)
        child->SaveSelectionState(states);
}

void Transformer3D::CollectMatShapes(std::map<int, MatShape*>& shapes)
{
    for (SceneObject* object : m_SceneObjects) {
        if (auto* shape = dynamic_cast<MatShape*>(object))
            shapes[shape->GetId()] = shape;
    }
    for (Transformer3D* child : Children3D())
        child->CollectMatShapes(shapes);
}

void Transformer3D::CollectSkinControllersInto(
    std::vector<SkinController*>& controllers, std::set<SkinController*>& seen)
{
    for (Controller* controller : m_Controllers) {
        auto* skin = dynamic_cast<SkinController*>(controller);
        if (skin && seen.insert(skin).second)
            controllers.push_back(skin);
    }
    for (Transformer3D* child : Children3D())
        child->CollectSkinControllersInto(controllers, seen);
}

namespace {

// A tree holds a few skins: a linear search for repeats needs no memory
// beyond the list, which the sizing reuses between calls.
void AppendSkinControllers(Transformer3D& node, std::vector<SkinController*>& controllers, size_t first)
{
    for (Controller* controller : node.GetControllers()) {
        auto* skin = dynamic_cast<SkinController*>(controller);
        if (skin && std::find(controllers.begin() + static_cast<std::ptrdiff_t>(first), controllers.end(), skin)
                == controllers.end())
            controllers.push_back(skin);
    }
    for (Transformer* child : node.GetChildren()) {
        if (auto* child3D = dynamic_cast<Transformer3D*>(child))
            AppendSkinControllers(*child3D, controllers, first);
    }
}

} // namespace

void Transformer3D::CollectSkinControllers(std::vector<SkinController*>& controllers)
{
    AppendSkinControllers(*this, controllers, controllers.size());
}

void Transformer3D::SetSkinControllersEnabled(bool enabled)
{
    std::vector<SkinController*> controllers;
    CollectSkinControllers(controllers);
    for (SkinController* controller : controllers)
        controller->SetEnabled(enabled);
}

void Transformer3D::CollectUnskippedNodes(std::vector<Transformer3D*>& nodes)
{
    if (!m_Skip)
        nodes.push_back(this);
    for (Transformer* child : m_Children) {
        if (auto* child3D = dynamic_cast<Transformer3D*>(child))
            child3D->CollectUnskippedNodes(nodes);
    }
}

void CollectTransformersByName(Transformer3D* node, std::map<QString, Transformer3D*>& nodes)
{
    nodes[QString::fromLatin1(node->GetName().toLocal8Bit())] = node;
    for (Transformer* child : node->GetChildren()) {
        if (auto* child3D = dynamic_cast<Transformer3D*>(child))
            CollectTransformersByName(child3D, nodes);
    }
}

void CollectTransformers(Transformer3D* node, std::vector<Transformer3D*>& nodes)
{
    nodes.push_back(node);
    for (Transformer* child : node->GetChildren()) {
        if (auto* child3D = dynamic_cast<Transformer3D*>(child))
            CollectTransformers(child3D, nodes);
    }
}

void CopySubtreeAsTransformers(Transformer3D* source, Transformer3D* newParent)
{
    if (source->IsSkipped())
        return;
    auto* copy = new Transformer3D(source->GetName());
    copy->SetLocalMatrix(source->GetLocalMatrix());
    copy->SetSourceId(source->GetId());
    newParent->AddChild(copy);
    for (Transformer* child : source->GetChildren()) {
        if (auto* child3D = dynamic_cast<Transformer3D*>(child))
            CopySubtreeAsTransformers(child3D, copy);
    }
}

void Transformer3D::CloneHierarchy(Transformer3D** out)
{
    if (*out)
        return;
    *out = new Transformer3D(GetName());
    (*out)->SetLocalMatrix(m_LocalMatrix);
    (*out)->SetSourceId(GetId());
    for (Transformer3D* child : Children3D())
        CopySubtreeAsTransformers(child, *out);
}

namespace {

template <typename IsListed>
void MarkSubtrees(Transformer3D& node, std::vector<bool>& out, IsListed isListed, bool inherited, bool byOwnId)
{
    if (!node.IsSkipped())
        out.push_back(inherited);
    const bool listed = isListed(byOwnId ? node.GetId() : node.GetSourceId());
    for (Transformer* child : node.GetChildren()) {
        if (auto* child3D = dynamic_cast<Transformer3D*>(child))
            MarkSubtrees(*child3D, out, isListed, listed || inherited, byOwnId);
    }
}

} // namespace

namespace {

// The copy's children are the source's unskipped 3D children, in order.
bool UpdateCopiedSubtree(const Transformer3D& source, Transformer3D& copy)
{
    if (copy.GetSourceId() != source.GetId())
        return false;
    copy.SetLocalMatrix(source.GetLocalMatrix());
    const SuperVector<Transformer*>& copies = copy.GetChildren();
    size_t next = 0;
    for (Transformer* child : source.GetChildren()) {
        auto* child3D = dynamic_cast<Transformer3D*>(child);
        if (!child3D || child3D->IsSkipped())
            continue;
        auto* copied = next < copies.Size() ? dynamic_cast<Transformer3D*>(copies[next]) : nullptr;
        if (!copied || !UpdateCopiedSubtree(*child3D, *copied))
            return false;
        ++next;
    }
    return next == copies.Size();
}

} // namespace

bool Transformer3D::UpdateClonedHierarchy(Transformer3D& copy) const
{
    return UpdateCopiedSubtree(*this, copy);
}

void Transformer3D::MarkSubtreesById(std::vector<bool>& out, const std::vector<int>& ids, bool inherited, bool byOwnId)
{
    MarkSubtrees(
        *this, out, [&ids](int key) { return std::find(ids.begin(), ids.end(), key) != ids.end(); }, inherited,
        byOwnId);
}

void Transformer3D::MarkSubtreeById(std::vector<bool>& out, int id, bool inherited, bool byOwnId)
{
    MarkSubtrees(*this, out, [id](int key) { return key == id; }, inherited, byOwnId);
}

void Transformer3D::BuildDisplayList()
{
    if (m_DisplayList != 0) {
        glDeleteLists(m_DisplayList, 1);
        m_DisplayList = 0;
    }
    const GLuint list = glGenLists(1);
    TD_CHECK(list != 0);
    if (list == 0)
        return;
    // Compiled through the direct path: m_DisplayList is still 0 here.
    glNewList(list, GL_COMPILE);
    Draw(0, nullptr);
    glEndList();
    m_DisplayList = list;
}

void Transformer3D::Draw(unsigned mode, cwc::glShader* shader)
{
    if (!IsVisible())
        return;
    if (m_DisplayList != 0) {
        if (shader)
            shader->end();
        glPushAttrib(GL_ENABLE_BIT);
        if (g_TextureUnitCount > 0)
            ActivateTextureUnit(g_TextureUnitCount - 1);
        glDisable(GL_TEXTURE_2D);
        if (mode == 0 || mode == 2)
            glCallList(m_DisplayList);
        glPopAttrib();
        if (shader)
            shader->begin();
        return;
    }
    for (Transformer* child : m_Children)
        child->Draw(mode, shader);
    glPushMatrix();
    glMultMatrixf(m_WorldMatrix.Data());
    DrawObjects(mode, shader, false);
    glPopMatrix();
}

void Transformer3D::DrawOverlay()
{
    if (!IsVisible())
        return;
    for (Transformer* child : m_Children)
        child->DrawOverlay();
    glPushMatrix();
    glMultMatrixf(m_WorldMatrix.Data());
    for (SceneObject* object : m_SceneObjects)
        object->DrawOverlay();
    glPopMatrix();
}

void Transformer3D::DrawForPicking()
{
    if (!IsVisible())
        return;
    if (m_DisplayList != 0) {
        glCallList(m_DisplayList);
        return;
    }
    for (Transformer* child : m_Children)
        child->DrawForPicking();
    glPushMatrix();
    glMultMatrixf(m_WorldMatrix.Data());
    DrawObjects(0, nullptr, true);
    glPopMatrix();
}

void Transformer3D::DrawObjects(unsigned mode, cwc::glShader* shader, bool forPicking)
{
    if (m_JointMarker)
        DrawJointMarker(shader);
    for (SceneObject* object : m_SceneObjects) {
        if (forPicking)
            object->DrawForPicking();
        else
            object->Draw(mode, shader);
    }
}

void Transformer3D::DrawJointMarker(cwc::glShader* shader)
{
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_DEPTH_TEST);
    glLoadName(static_cast<GLuint>(GetId()));
    for (int unit = 0; unit < g_TextureUnitCount; ++unit) {
        ActivateTextureUnit(unit);
        glDisable(GL_TEXTURE_2D);
    }
    ActivateTextureUnit(0);
    if (shader) {
        shader->setUniform1i("bUseLight", 0);
        EncodeTextureModes(shader, 0, nullptr);
    }
    glDisable(GL_LIGHTING);
    const bool highlighted
        = std::find(g_HighlightedNodeIds.begin(), g_HighlightedNodeIds.end(), GetId()) != g_HighlightedNodeIds.end();
    if (highlighted) {
        glPushMatrix();
        glColor3f(kHighlightColor[0], kHighlightColor[1], kHighlightColor[2]);
        glTranslatef(0, 0, kHighlightLift);
        gluSphere(MarkerQuadric(), kHighlightRadius, kMarkerSlices, kMarkerStacks);
        glPopMatrix();
    } else if (!m_Skip) {
        glColor4fv(kJointColor);
        gluSphere(MarkerQuadric(), kJointRadius, kMarkerSlices, kMarkerStacks);
    }
    glPopAttrib();
    if (shader)
        shader->setUniform1i("bUseLight", 1);
}

} // namespace Tandrel
