// A small garment for the render-shape tests: two 10 x 10 square patterns,
// meshed as 2 x 2 grids of counter-clockwise triangles (9 vertices, 8
// triangles each), side by side in the z = 0 plane, in one solver with one
// thickness spring between their first vertices. The first pattern has an
// inner line across its middle (mesh points 3, 4, 5, both segments
// flagged). The solver is filled directly, without the editor.
#pragma once

#include "Cloth/ClothController.h"
#include "Ingredient/Content/ClothShape.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Content/MatShape.h"
#include "PatternEditor/Lines/Line.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Patterns/PatternMeshFixtures.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"

#include "Ingredient/Scene/LibraryFixture.h"
#include "Support/GLTestFixture.h"

#include <memory>
#include <numeric>
#include <vector>

namespace TandrelTest {

class ClothRenderTest : public GLTestFixture {
protected:
    static constexpr uint32_t kPatternVertices = 9;
    static constexpr uint32_t kPatternTriangles = 8;
    static constexpr float kStep = 5.0f;
    // Pattern 1 lies this far along x from pattern 0.
    static constexpr float kSecondPatternX = 20.0f;

    void SetUp() override
    {
        GLTestFixture::SetUp();
        ResetSceneRoot();
        Tandrel::g_Library.InitScene();
        Tandrel::ShapeSceneHooks scene;
        scene.currentClothController = [this] { return m_Cloth.get(); };
        Tandrel::Shape2D::SetSceneHooks(scene);
        Tandrel::PatternClothHooks hooks;
        hooks.patternIndex = [](Tandrel::ClothController* cloth, const Tandrel::Pattern* pattern) {
            return cloth ? cloth->IndexOfPattern(pattern) : -1;
        };
        hooks.patternAt = [](Tandrel::ClothController* cloth, std::size_t index) -> const Tandrel::Pattern* {
            return index < cloth->GetPatternList().Size() ? cloth->GetPatternList()[index] : nullptr;
        };
        Tandrel::Pattern::SetClothHooks(hooks);

        for (int p = 0; p < 2; ++p) {
            m_Patterns[p] = std::make_unique<Tandrel::Pattern>();
            Tandrel::Pattern& pattern = *m_Patterns[p];
            BuildOutline(pattern, SQUARE, true);
            MeshGrid(pattern, {0, 0}, 2, 2, kStep);
            // Counter-clockwise outline: bottom, right, top, left.
            const std::vector<std::vector<uint32_t>> paths = {{0, 1, 2}, {2, 5, 8}, {8, 7, 6}, {6, 3, 0}};
            for (std::size_t l = 0; l < paths.size(); ++l)
                SetPath(*pattern.GetLineList()[l], paths[l], false);
        }
        m_InnerLine = &AddInternalShape(*m_Patterns[0], {{0, 5}, {10, 5}}, false, {3, 4, 5});
    }

    void TearDown() override
    {
        if (m_Cloth)
            m_Cloth->GetPatternList().Clear();
        m_Cloth.reset();
        for (auto& pattern : m_Patterns) {
            pattern->GetChildren().Clear();
            pattern->GetInternalShapes().Clear();
            pattern.reset();
        }
        m_Shapes.clear();
        Tandrel::Pattern::SetClothHooks({});
        ResetSceneRoot();
    }

    // Every segment of the path flagged for splitting when asked.
    static void SetPath(Tandrel::Line& line, const std::vector<uint32_t>& path, bool flagged)
    {
        line.GetParticlePath() = path;
        line.GetParticleFlags().assign(path.size(), flagged);
    }

    Tandrel::Shape2D& AddInternalShape(
        Tandrel::Pattern& pattern, const std::vector<vec2>& outline, bool hole, const std::vector<uint32_t>& path)
    {
        m_Shapes.push_back(std::make_unique<Tandrel::Shape2D>());
        Tandrel::Shape2D& shape = *m_Shapes.back();
        shape.SetHole(hole);
        BuildOutline(shape, outline, false);
        SetPath(*shape.GetLineList()[0], path, true);
        pattern.AddChild(&shape);
        pattern.GetInternalShapes().PushBack(&shape);
        return shape;
    }

    // The solver from the patterns' meshes; vertex positions are the 2D
    // mesh points, pattern 1 moved along x.
    void BuildCloth()
    {
        std::vector<vec3> positions;
        std::vector<vec2> points;
        std::vector<uint32_t> triangles;
        for (int p = 0; p < 2; ++p) {
            const Tandrel::Pattern& pattern = *m_Patterns[p];
            const uint32_t base = static_cast<uint32_t>(positions.size());
            for (uint32_t v = 0; v < pattern.GetMeshVertexCount(); ++v) {
                const vec2 q = pattern.GetMeshPoints2D()[v];
                positions.emplace_back(q.x + kSecondPatternX * float(p), q.y, 0.0f);
                points.push_back(q);
            }
            for (uint32_t i = 0; i < 3 * pattern.GetTriangleCount(); ++i)
                triangles.push_back(base + pattern.GetTriangleIndices()[i]);
        }
        const uint32_t thicknessPair[2] = {0, kPatternVertices};
        const float thicknessRest[1] = {1.0f};
        m_Cloth = std::make_unique<Tandrel::ClothController>();
        Tandrel::DeforZelmProperties settings;
        m_Cloth->Build(static_cast<uint32_t>(positions.size()), positions.data(), static_cast<uint32_t>(points.size()),
            points.data(), static_cast<uint32_t>(triangles.size() / 3), triangles.data(), triangles.data(), 0,
            nullptr, nullptr, 1, thicknessPair, thicknessRest, {}, settings);
        m_Cloth->UpdateNormals();
        for (int p = 0; p < 2; ++p) {
            std::vector<uint32_t> particles(kPatternVertices);
            std::iota(particles.begin(), particles.end(), kPatternVertices * uint32_t(p));
            m_Cloth->GetPatternList().PushBack(m_Patterns[p].get());
            m_Patterns[p]->AttachToClothController(0, m_Cloth.get(), particles.data());
        }
    }

    Tandrel::MatShape* CreateShape(int displayMode, bool split)
    {
        Tandrel::ClothControllerDisplayState display;
        display.m_DisplayMode = displayMode;
        return m_Cloth->CreateClothShape(split, display);
    }

    Tandrel::ClothShape& Shape() const { return *m_Cloth->GetClothShape(); }
    std::vector<uint32_t> MeshIndices(std::size_t mesh, uint32_t count) const
    {
        const uint32_t* indices = Shape().Meshes()[mesh]->GetPositionIndices();
        return {indices, indices + count};
    }

    std::unique_ptr<Tandrel::Pattern> m_Patterns[2];
    std::vector<std::unique_ptr<Tandrel::Shape2D>> m_Shapes;
    Tandrel::Shape2D* m_InnerLine = nullptr;
    std::unique_ptr<Tandrel::ClothController> m_Cloth;
};

} // namespace TandrelTest
