// A small avatar built in code for the avatar, animation and view tests: the
// skin root "Avatar", a chain of three joints up the y axis (Hips at 900 mm,
// Spine and Chest 200 mm apart above it) and a skinned tube: the stand-in
// dress form's surface, each vertex weighted between the two joints nearest
// its height. It registers its skin controller, shape and render shape with
// the scene root; the avatar is cleared when the fixture goes.
#pragma once

#include "Avatar/Avatar.h"
#include "Avatar/SkinController.h"
#include "Cloth/StandInBody.h"
#include "Ingredient/Content/IndexedMesh.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Content/Material.h"
#include "Ingredient/Content/Shape.h"
#include "Ingredient/Content/Source.h"
#include "Ingredient/Scene/Library.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace TandrelTest {

class TestAvatar {
public:
    static constexpr float HipsHeight = 900.0f; // mm
    static constexpr float JointSpacing = 200.0f;

    TestAvatar()
    {
        using namespace Tandrel;
        m_Root = new Transformer3D(QStringLiteral("Avatar"));
        g_Library.GetRoot().AddChild(m_Root);
        m_Hips = AddJoint(m_Root, "Hips", HipsHeight);
        m_Spine = AddJoint(m_Hips, "Spine", JointSpacing);
        m_Chest = AddJoint(m_Spine, "Chest", JointSpacing);
        m_Root->UpdateWorldMatrix();

        StandInBody body;
        SkinMesh& surface = body.GetSkin();
        m_Shape = new Shape();
        auto* positions = new float[3 * surface.m_Positions.size()];
        std::memcpy(positions, surface.m_Positions.data(), sizeof(vec3) * surface.m_Positions.size());
        m_Shape->AddSource(new Source(3, surface.GetVertexCount(), positions));
        m_Shape->SetPositionSource(0);
        auto* mesh = new IndexedMesh(m_Shape, PrimitiveTriangles);
        mesh->SetIndexCount(surface.GetIndexCount());
        mesh->SetPositionIndices(0, surface.m_Indices.data());
        m_Shape->AddMesh(mesh);
        g_Library.AddShape(m_Shape);
        m_RenderShape = NewRenderShape(m_Shape);
        m_RenderShape->SetName(QStringLiteral("Body_Shape"));
        m_Root->AddSceneObject(m_RenderShape);

        m_Skin = new SkinController();
        m_Skin->SetName(QStringLiteral("Body_Skin"));
        g_Library.AddController(m_Skin);
        m_Root->AddController(m_Skin);
        m_Skin->BindShape(m_Shape);
        const std::vector<Transformer3D*> joints = {m_Hips, m_Spine, m_Chest};
        std::vector<QString> names;
        std::vector<mat4> inverseBinds;
        for (Transformer3D* joint : joints) {
            names.push_back(joint->GetName());
            inverseBinds.push_back(joint->WorldMatrix().Inverse());
        }
        m_Skin->SetJointBindings(names, inverseBinds, true);
        for (uint32_t j = 0; j < joints.size(); ++j)
            m_Skin->SetJoint(j, joints[j]);
        m_Skin->SetJointWeights(HeightWeights(m_Skin->GetRestPositions()));
        m_Skin->AddSkeletonRoot(m_Hips);
        m_Skin->FinishJointResolution();
        m_Skin->ForceUpdateSkinning();

        Avatar& avatar = g_Library.GetAvatar();
        avatar.SetSkinRoot(m_Root);
        avatar.SelectRootJoint(m_Root);
        avatar.AttachModelCopy(m_Root, false);
    }
    TestAvatar(const TestAvatar&) = delete;
    TestAvatar& operator=(const TestAvatar&) = delete;
    ~TestAvatar() { Tandrel::g_Library.GetAvatar().Clear(); }

    // A render shape of one mesh with a material of its own (the scene
    // root's default material needs an OpenGL start-up), both listed in the
    // scene root.
    static Tandrel::MatShape* NewRenderShape(Tandrel::Shape* shape)
    {
        auto* material = new Tandrel::Material();
        Tandrel::g_Library.AddMaterial(material);
        const std::vector<Tandrel::Material*> materials(shape->Meshes().Size(), material);
        auto* render = new Tandrel::MatShape(false, shape, &materials);
        Tandrel::g_Library.AddMatShape(render);
        return render;
    }

    // Linear between the joints at 900, 1100 and 1300 mm; one joint beyond.
    static std::vector<Tandrel::SkinController::JointWeight> HeightWeights(const std::vector<vec3>& rest)
    {
        std::vector<Tandrel::SkinController::JointWeight> weights;
        for (const vec3& p : rest) {
            const float s = std::clamp((p.y - HipsHeight) / JointSpacing, 0.0f, 2.0f);
            const uint32_t lower = std::min(static_cast<uint32_t>(s), 1u);
            const float upper = s - static_cast<float>(lower);
            Tandrel::SkinController::JointWeight w;
            w.m_Count = 2;
            w.m_JointIndices = {lower, lower + 1};
            w.m_Weights = {1.0f - upper, upper};
            weights.push_back(w);
        }
        return weights;
    }

    Tandrel::Transformer3D* m_Root = nullptr;
    Tandrel::Transformer3D* m_Hips = nullptr;
    Tandrel::Transformer3D* m_Spine = nullptr;
    Tandrel::Transformer3D* m_Chest = nullptr;
    Tandrel::Shape* m_Shape = nullptr;
    Tandrel::MatShape* m_RenderShape = nullptr;
    Tandrel::SkinController* m_Skin = nullptr;

private:
    static Tandrel::Transformer3D* AddJoint(Tandrel::Transformer3D* parent, const char* name, float rise)
    {
        auto* joint = new Tandrel::Transformer3D();
        mat4 local = mat4::Identity();
        local[13] = rise;
        joint->Init(Tandrel::ElementTypeJoint, name, local);
        parent->AddChild(joint);
        return joint;
    }
};

} // namespace TandrelTest
