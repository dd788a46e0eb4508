// Loading the COLLADA fixtures of tests/data/Collada into a clean scene root
// (render shapes need its default material, which needs a GL context), and
// finding what the loader made by name.
#pragma once

#include "Common/Collada/ColladaLoader.h"
#include "Ingredient/Content/IndexedMesh.h"
#include "Ingredient/Content/MatMesh.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Content/Material.h"
#include "Ingredient/Content/Shape.h"
#include "Ingredient/Content/RenderFixtures.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"
#include "Support/TestEnvironment.h"

#include <QString>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace TandrelTest {

inline QString ColladaFixture(const char* name)
{
    return DataFolder() + QStringLiteral("/Collada/") + QLatin1String(name);
}

class ColladaTest : public SceneTest {
protected:
    void TearDown() override
    {
        DeleteTree();
        SceneTest::TearDown();
    }

    // The loaded tree (kept until the test ends), or null.
    Tandrel::Transformer3D* Load(const char* name, bool createSkins = false, float scale = 1.0f,
        bool isAccessory = false)
    {
        DeleteTree();
        m_Root = m_Loader.LoadFile(ColladaFixture(name), createSkins, scale, isAccessory);
        return m_Root;
    }
    Tandrel::Transformer3D* Load(const QString& path)
    {
        DeleteTree();
        m_Root = m_Loader.LoadFile(path, false, 1.0f, false);
        return m_Root;
    }

    // The first node of the tree with the name, pre-order.
    Tandrel::Transformer3D* Node(const QString& name) const
    {
        std::vector<Tandrel::Transformer3D*> nodes;
        if (m_Root)
            Tandrel::CollectTransformers(m_Root, nodes);
        for (Tandrel::Transformer3D* node : nodes) {
            if (node->GetName() == name)
                return node;
        }
        return nullptr;
    }
    std::vector<Tandrel::Transformer3D*> Nodes(const QString& name) const
    {
        std::vector<Tandrel::Transformer3D*> nodes;
        std::vector<Tandrel::Transformer3D*> named;
        if (m_Root)
            Tandrel::CollectTransformers(m_Root, nodes);
        for (Tandrel::Transformer3D* node : nodes) {
            if (node->GetName() == name)
                named.push_back(node);
        }
        return named;
    }
    // The first render shape attached to the node, or null.
    static Tandrel::MatShape* RenderShape(Tandrel::Transformer3D* node)
    {
        if (!node)
            return nullptr;
        for (Tandrel::SceneObject* object : node->GetSceneObjects()) {
            if (auto* shape = dynamic_cast<Tandrel::MatShape*>(object))
                return shape;
        }
        return nullptr;
    }
    // The scene root's shape of that name, or null.
    static Tandrel::Shape* ShapeNamed(const QString& name)
    {
        for (Tandrel::Shape* shape : Tandrel::g_Library.GetShapes()) {
            if (shape->GetName() == name)
                return shape;
        }
        return nullptr;
    }
    static Tandrel::Material* MaterialNamed(const QString& name)
    {
        for (Tandrel::Material* material : Tandrel::g_Library.GetMaterials()) {
            if (material->GetName() == name)
                return material;
        }
        return nullptr;
    }
    // Vertex i of the shape's drawing arrays.
    static vec3 Position(const Tandrel::Shape& shape, uint32_t vertex)
    {
        const float* p = shape.GetPositionArray() + 3 * vertex;
        return {p[0], p[1], p[2]};
    }
    // The positions of the corners of a unified triangle mesh, in order.
    static std::vector<vec3> CornerPositions(const Tandrel::Shape& shape, const Tandrel::IndexedMesh& mesh)
    {
        std::vector<vec3> corners;
        for (uint32_t i = 0; i < mesh.GetIndexCount(); ++i)
            corners.push_back(Position(shape, mesh.GetPositionIndices()[i]));
        return corners;
    }

    void DeleteTree()
    {
        if (!m_Root)
            return;
        m_Root->DeleteChildrenRecursive();
        m_Root->DetachFromParent();
        delete m_Root;
        m_Root = nullptr;
    }

    ColladaLoader m_Loader;
    Tandrel::Transformer3D* m_Root = nullptr;
};

} // namespace TandrelTest
