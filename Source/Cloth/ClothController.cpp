#include "Cloth/ClothController.h"

#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Content/Texture.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Geometry/Segment.h"
#include "PatternEditor/Seams/SeamLine.h"

#include <unordered_map>

namespace Tandrel {

namespace {

const QString kDefaultTexturePath = QStringLiteral("Model/Cloth/c0.png");
// Rest values of the seam springs handed to the solver: outline seams close
// to nothing, the other seams start at 1 until the thickness sets them.
constexpr float kOutlineSeamRest = 0.0f;
constexpr float kOtherSeamRest = 1.0f;

} // namespace

ClothController::ClothController()
{
    InitDefaults();
}

ClothController::ClothController(PatternEditor& editor, const std::vector<Mesh*>& colliders,
    const DeforZelmProperties& settings, const ClothControllerDisplayState& display)
{
    InitDefaults();
    Assign(display);
    m_DefaultTexture = new Texture(GetApplicationDirPath() + kDefaultTexturePath, QString());

    const PatternList& patterns = editor.GetPatternList();
    std::vector<vec3> positions;
    std::vector<vec2> coordinates;
    std::vector<std::uint32_t> triangles;
    std::vector<std::uint32_t> firstVertex;
    std::vector<std::uint32_t> firstTriangle;
    GatherMesh(patterns, positions, coordinates, triangles, firstVertex, firstTriangle);

    SeamSprings seams;
    GatherSeams(editor, firstVertex, firstTriangle, seams);
    // The seams are bound; the edge tables are rebuilt by the next meshing.
    for (Pattern* pattern : patterns)
        pattern->ReleaseEdgeTables();

    const auto outlineCount = static_cast<std::uint32_t>(seams.outline.size() / 2);
    const auto otherCount = static_cast<std::uint32_t>(seams.other.size() / 2);
    const std::vector<float> outlineRest(outlineCount, kOutlineSeamRest);
    const std::vector<float> otherRest(otherCount, kOtherSeamRest);
    const auto vertexCount = static_cast<std::uint32_t>(positions.size());
    const auto triangleCount = static_cast<std::uint32_t>(triangles.size() / 3);
    Build(vertexCount, positions.data(), vertexCount, coordinates.data(), triangleCount, triangles.data(),
        triangles.data(), outlineCount, seams.outline.data(), outlineRest.data(), otherCount, seams.other.data(),
        otherRest.data(), colliders, settings);

    // Seam springs follow the structural springs (one per edge) and the
    // bending cross springs (one per wing); the outline seams come first.
    const auto seamBase = static_cast<std::int32_t>(GetWingCount() + GetEdgeCount());
    for (SeamLinePair* pair : m_SeamLinePairList) {
        const std::int32_t base = pair->IsOutlineToOutline() ? seamBase : seamBase + static_cast<std::int32_t>(outlineCount);
        for (std::int32_t& spring : pair->GetSeamSpringIndices())
            spring += base;
    }
    m_SeamLinePairList.SetSeamsBuilt(true);
    UpdateSeamSprings();

    for (Pattern* pattern : patterns) {
        for (Shape2D* shape : pattern->GetInternalShapes())
            shape->GetBendingWingIndices().clear();
    }
    AttachPatterns(patterns, firstVertex, firstTriangle);
    editor.GetPatternList().UpdateLineMeshPositions(m_Positions);
    MapInternalLinesToEdges();
    MapPatternLinesToEdges();
    ApplyPins();
}

ClothController::~ClothController()
{
    ReleaseResources();
}

void ClothController::InitDefaults()
{
    SetType(ElementTypeClothController);
    SetName(QStringLiteral("Cloth Controller"));
    m_PickedTriangle = -1;
    m_PickedVertex = -1;
    m_DraggedVertex = -1;
    // Virtual: a new controller starts switched off; nothing is saved yet,
    // so nothing is restored.
    SetEnabled(false);
    m_RenderShape = nullptr;
    m_DefaultTexture = nullptr;
    m_PickedPatternIndex = -1;
}

void ClothController::ReleaseResources()
{
    for (Pattern* pattern : m_PatternList)
        g_Library.ReleasePattern(pattern);
    m_PatternList.Clear();
    for (SeamLinePair* pair : m_SeamLinePairList)
        g_Library.ReleaseSeamLinePair(pair);
    m_SeamLinePairList.Clear();
    delete m_DefaultTexture;
    m_DefaultTexture = nullptr;
    m_PrintTextureVertexOffsets.clear();
}

void ClothController::GatherMesh(const PatternList& patterns, std::vector<vec3>& positions,
    std::vector<vec2>& coordinates, std::vector<std::uint32_t>& triangles, std::vector<std::uint32_t>& firstVertex,
    std::vector<std::uint32_t>& firstTriangle) const
{
    const std::uint32_t vertexCount = patterns.GetTotalVertexCount();
    std::uint32_t triangleCount = 0;
    for (const Pattern* pattern : patterns)
        triangleCount += pattern->GetTriangleCount();
    positions.reserve(vertexCount);
    coordinates.reserve(vertexCount);
    triangles.reserve(3ull * triangleCount);
    firstVertex.reserve(patterns.Size());
    firstTriangle.reserve(patterns.Size());

    for (const Pattern* pattern : patterns) {
        const auto base = static_cast<std::uint32_t>(positions.size());
        firstVertex.push_back(base);
        firstTriangle.push_back(static_cast<std::uint32_t>(triangles.size() / 3));
        const std::uint32_t count = pattern->GetMeshVertexCount();
        for (std::uint32_t v = 0; v < count; ++v) {
            coordinates.push_back(pattern->GetMeshPoints2D()[v]);
            positions.push_back(pattern->GetParticlePositions()[v]);
        }
        const std::uint32_t* local = pattern->GetTriangleIndices();
        for (std::uint32_t i = 0; i < 3 * pattern->GetTriangleCount(); ++i)
            triangles.push_back(local[i] + base);
    }
    TD_CHECK(positions.size() == vertexCount);
    TD_CHECK(triangles.size() == 3ull * triangleCount);
}

void ClothController::GatherSeams(const PatternEditor& editor, const std::vector<std::uint32_t>& firstVertex,
    const std::vector<std::uint32_t>& firstTriangle, SeamSprings& springs)
{
    // A pattern's place in the editor's list fixes its solver ranges.
    std::unordered_map<const Pattern*, std::size_t> place;
    const PatternList& patterns = editor.GetPatternList();
    for (std::size_t i = 0; i < patterns.Size(); ++i)
        place.emplace(patterns[i], i);
    const auto placeOf = [&place](const Pattern* pattern) {
        const auto found = place.find(pattern);
        TD_CHECK(found != place.end());
        return found->second;
    };

    m_SeamLinePairList.SetSeamsBuilt(editor.GetSeamLinePairList().AreSeamsBuilt());
    m_SeamLinePairList.SetPickResult(editor.GetSeamLinePairList().GetPickResult());
    for (SeamLinePair* pair : editor.GetSeamLinePairList()) {
        pair->ClearSolverIndex();
        pair->GetBendingWings().clear();
        pair->AddReference();
        m_SeamLinePairList.PushBack(pair);
        SeamLine& first = pair->GetFirst();
        SeamLine& second = pair->GetSecond();
        first.GetMeshPointIndices().clear();
        second.GetMeshPointIndices().clear();
        std::vector<std::int32_t>& springIndices = pair->GetSeamSpringIndices();
        springIndices.clear();
        const bool outline = pair->IsOutlineToOutline();
        std::vector<std::uint32_t>& target = outline ? springs.outline : springs.other;

        TD_CHECK(first.GetSegments().size() == second.GetSegments().size());
        for (std::size_t k = 0; k < first.GetSegments().size(); ++k) {
            const Segment& s1 = *first.GetSegments()[k];
            const Segment& s2 = *second.GetSegments()[k];
            const std::size_t pointCount = s1.GetMeshIndices().size();
            TD_CHECK(pointCount == s2.GetMeshIndices().size());
            TD_CHECK(s1.GetSet() == s2.GetSet());
            const std::size_t p1 = placeOf(s1.GetPattern());
            const std::size_t p2 = placeOf(s2.GetPattern());
            for (std::size_t i = 0; i < pointCount; ++i) {
                const std::int32_t o = first.GetSegmentPointIndex(static_cast<unsigned>(k), static_cast<unsigned>(i));
                const std::int32_t p = second.GetSegmentPointIndex(static_cast<unsigned>(k), static_cast<unsigned>(i));
                std::vector<std::int32_t>& firstPoints = first.GetMeshPointIndices();
                if (!firstPoints.empty() && firstPoints.back() == o) {
                    // The joint that ended the previous segment is listed once.
                    TD_CHECK(i == 0);
                } else {
                    firstPoints.push_back(o);
                    second.GetMeshPointIndices().push_back(p);
                }
                const std::uint32_t a = static_cast<std::uint32_t>(o) + firstVertex[p1];
                const std::uint32_t b = static_cast<std::uint32_t>(p) + firstVertex[p2];
                if (a == b)
                    continue;
                springIndices.push_back(static_cast<std::int32_t>(target.size() / 2));
                target.push_back(a);
                target.push_back(b);
            }
            TD_CHECK(pointCount > 1);
            BindSeamWings(*pair, s1, s2, k, firstTriangle[p1], firstTriangle[p2]);
        }
        pair->AllocateDisplayArrays();
    }
}

void ClothController::BindSeamWings(SeamLinePair& pair, const Segment& s1, const Segment& s2, std::size_t k,
    std::uint32_t firstTriangle1, std::uint32_t firstTriangle2)
{
    const Pattern& pattern1 = *s1.GetPattern();
    const Pattern& pattern2 = *s2.GetPattern();
    const bool outline = pair.IsOutlineToOutline();
    const auto segment = static_cast<unsigned>(k);
    for (std::size_t i = 0; i + 1 < s1.GetMeshIndices().size(); ++i) {
        const auto point = static_cast<unsigned>(i);
        const auto a0 = static_cast<std::uint32_t>(pair.GetFirst().GetSegmentPointIndex(segment, point));
        const auto a1 = static_cast<std::uint32_t>(pair.GetFirst().GetSegmentPointIndex(segment, point + 1));
        const auto b0 = static_cast<std::uint32_t>(pair.GetSecond().GetSegmentPointIndex(segment, point));
        const auto b1 = static_cast<std::uint32_t>(pair.GetSecond().GetSegmentPointIndex(segment, point + 1));
        ElementInfo edge1;
        ElementInfo edge2;
        TD_CHECK(pattern1.GetEdgeHash().Find(a0, a1, edge1));
        TD_CHECK(pattern2.GetEdgeHash().Find(b0, b1, edge2));
        if (!outline)
            continue;
        const std::int32_t t1 = pattern1.GetEdgeTriangles()[static_cast<std::size_t>(edge1.m_Value)].m_Triangles[0];
        const std::int32_t t2 = pattern2.GetEdgeTriangles()[static_cast<std::size_t>(edge2.m_Value)].m_Triangles[0];
        ClothBendingWing wing;
        wing.m_FirstTriangle = t1 + static_cast<std::int32_t>(firstTriangle1);
        wing.m_SecondTriangle = t2 + static_cast<std::int32_t>(firstTriangle2);
        wing.m_FirstCorner = pattern1.GetLocalEdgeIndex(static_cast<std::uint32_t>(t1), a0, a1);
        wing.m_SecondCorner = pattern2.GetLocalEdgeIndex(static_cast<std::uint32_t>(t2), b0, b1);
        wing.m_FoldValue = pair.GetFoldValue();
        wing.m_SecondValue = 0.0f;
        pair.GetBendingWings().push_back(wing);
    }
}

void ClothController::AttachPatterns(const PatternList& patterns, const std::vector<std::uint32_t>& firstVertex,
    const std::vector<std::uint32_t>& firstTriangle)
{
    std::vector<std::uint32_t> solverVertices;
    for (std::size_t j = 0; j < patterns.Size(); ++j) {
        Pattern* pattern = patterns[j];
        m_PatternList.PushBack(pattern);
        pattern->AddReference();
        solverVertices.resize(pattern->GetMeshVertexCount());
        for (std::uint32_t v = 0; v < pattern->GetMeshVertexCount(); ++v)
            solverVertices[v] = firstVertex[j] + v;
        pattern->AttachToClothController(static_cast<int>(firstTriangle[j]), this, solverVertices.data());
    }
}

void ClothController::FillPatternHooks(PatternClothHooks& hooks)
{
    hooks.patternIndex = [](ClothController* controller, const Pattern* pattern) {
        return controller ? controller->IndexOfPattern(pattern) : -1;
    };
    hooks.firstTriangle = [](ClothController* controller, const Pattern* pattern) -> std::int64_t {
        return controller ? controller->GetPatternFirstTriangle(pattern) : -1;
    };
    hooks.patternAt = [](ClothController* controller, std::size_t index) -> const Pattern* {
        return controller && index < controller->m_PatternList.Size() ? controller->m_PatternList[index] : nullptr;
    };
}

void ClothController::FillShapeHooks(ShapeSceneHooks& hooks)
{
    hooks.isPatternInCurrentCloth = [](Pattern* pattern) { return pattern && pattern->IsInClothController(); };
    hooks.setBendingWingScale = [](ClothController* controller, std::uint32_t wing, float scale) {
        if (controller && wing < controller->m_Wings.size())
            controller->m_Wings[wing].m_StiffnessScale = scale;
    };
    hooks.setBendingWingFold = [](ClothController* controller, std::uint32_t wing, float fold) {
        if (controller && wing < controller->m_Wings.size())
            controller->m_Wings[wing].m_RestBend = fold;
    };
    hooks.bendingWingCount = [](ClothController* controller) -> std::size_t {
        return controller ? controller->m_Wings.size() : 0;
    };
}

int ClothController::IndexOfPattern(const Pattern* pattern) const
{
    for (std::size_t i = 0; i < m_PatternList.Size(); ++i) {
        if (m_PatternList[i] == pattern)
            return static_cast<int>(i);
    }
    return -1;
}

std::uint32_t ClothController::GetFirstSolverVertex(std::size_t patternIndex) const
{
    std::uint32_t first = 0;
    for (std::size_t i = 0; i < patternIndex && i < m_PatternList.Size(); ++i)
        first += m_PatternList[i]->GetMeshVertexCount();
    return first;
}

std::uint32_t ClothController::GetFirstSolverTriangle(std::size_t patternIndex) const
{
    std::uint32_t first = 0;
    for (std::size_t i = 0; i < patternIndex && i < m_PatternList.Size(); ++i)
        first += m_PatternList[i]->GetTriangleCount();
    return first;
}

} // namespace Tandrel
