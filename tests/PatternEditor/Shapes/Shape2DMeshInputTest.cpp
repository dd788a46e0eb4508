#include "PatternEditor/Shapes/Shape2D.h"

#include "PatternEditor/Geometry/Segment.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Shapes/PrintTexture.h"
#include "PatternEditor/Geometry/SegmentSetList.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"
#include "PatternEditor/Shapes/TriangulateIO.h"
#include "PatternEditor/Geometry/UBPList.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>

using Tandrel::Segment;
using Tandrel::SegmentSetList;
using Tandrel::Shape2D;
using Tandrel::UBP;
using Tandrel::UBPList;

namespace {

struct OutlineInput {
    std::vector<double> points;
    std::vector<int> segments;
};

OutlineInput FillOutline(const Shape2D& shape, bool holesOnly)
{
    int pointCount = 0;
    int segmentCount = 0;
    shape.CountTriangulationInput(pointCount, segmentCount, holesOnly);
    OutlineInput input;
    input.points.resize(2 * static_cast<std::size_t>(pointCount));
    input.segments.resize(2 * static_cast<std::size_t>(segmentCount));
    int nextPoint = 0;
    int nextSegment = 0;
    shape.FillTriangulationInput(nextPoint, nextSegment, input.points.data(), input.segments.data(), holesOnly);
    EXPECT_EQ(nextPoint, pointCount);
    EXPECT_EQ(nextSegment, segmentCount);
    return input;
}

// A 40 x 40 pattern with a 10 x 10 hole in the middle and an internal
// line beside it; the shapes are the pattern's children and its internal
// shapes.
class PatternMesh : public ::testing::Test {
protected:
    PatternMesh()
    {
        TandrelTest::BuildOutline(m_pattern, {{0, 0}, {40, 0}, {40, 40}, {0, 40}}, true);
        m_hole.SetHole(true);
        TandrelTest::BuildOutline(m_hole, {{15, 15}, {25, 15}, {25, 25}, {15, 25}}, true);
        TandrelTest::BuildOutline(m_internal, {{5, 5}, {5, 20}, {10, 35}}, false);
        for (Shape2D* shape : {&m_hole, &m_internal}) {
            m_pattern.AddChild(shape);
            m_pattern.GetInternalShapes().PushBack(shape);
        }
    }
    ~PatternMesh() override
    {
        m_pattern.ClearSegments();
        m_pattern.GetChildren().Clear();
        m_pattern.GetInternalShapes().Clear();
    }

    // The cloth build's segment steps with a mesh resolution of 2.5.
    void BuildSegments()
    {
        m_pattern.UpdateBreakPositions();
        m_pattern.BuildSegments(m_sets);
        m_pattern.LinkSegmentsToLines();
        for (Shape2D* shape : Shapes()) {
            shape->RelinkLineAttachments();
            for (Segment* segment : shape->GetSegments())
                segment->SetDivisionCount(static_cast<int>(segment->GetLength(false) / 2.5f));
            shape->BuildSegmentVertices(m_vertices);
        }
        m_pattern.MergeSegmentVertices();
        m_pattern.UpdateMeshOutlineLength();
        m_pattern.ComputeSegmentPositions();
        ASSERT_TRUE(m_pattern.CheckSegmentChains());
    }

    // The meshing step's numbering: roots of entries in use, in list order.
    int NumberMeshVertices()
    {
        for (UBP* vertex : m_vertices)
            vertex->SetInUse(false);
        for (Shape2D* shape : Shapes()) {
            for (Segment* segment : shape->GetSegments()) {
                for (auto* entry : segment->GetEntries())
                    entry->GetRootUBP()->SetInUse(!segment->IsExcluded());
            }
        }
        int count = 0;
        for (UBP* vertex : m_vertices) {
            if (vertex->IsMeshVertex())
                vertex->SetIndex(count++);
        }
        return count;
    }

    std::vector<Shape2D*> Shapes() { return {&m_pattern, &m_hole, &m_internal}; }

    Tandrel::Pattern m_pattern;
    Shape2D m_hole;
    Shape2D m_internal;
    UBPList m_vertices;
    SegmentSetList m_sets;
};

} // namespace

TEST(OutlineInput, ClosedSquareJoinsItsLastPointToTheFirst)
{
    Shape2D square;
    TandrelTest::BuildOutline(square, TandrelTest::SQUARE, true);
    const OutlineInput input = FillOutline(square, false);
    EXPECT_EQ(input.points.size(), 8u);
    EXPECT_EQ(input.segments, (std::vector<int> {0, 1, 1, 2, 2, 3, 3, 0}));

    Shape2D open;
    TandrelTest::BuildOutline(open, {{0, 0}, {10, 0}, {10, 10}}, false);
    const OutlineInput line = FillOutline(open, false);
    EXPECT_EQ(line.points.size(), 6u);
    EXPECT_EQ(line.segments, (std::vector<int> {0, 1, 1, 2}));
    EXPECT_EQ(line.points[5], 10.0);
}

TEST(OutlineInput, CurveWithoutSamplesGoesInByItsChord)
{
    // A Bezier line without control points has no samples; counting it as
    // "samples - 1" pieces took one point too few and the filling wrote
    // past the input.
    Shape2D square;
    TandrelTest::BuildOutline(square, TandrelTest::SQUARE, true);
    Tandrel::Line& line = *square.GetLineList()[1];
    line.SetKind(Tandrel::Line::CUBIC_BEZIER);
    line.UpdateSamples();
    ASSERT_TRUE(line.GetSamples().empty());
    const OutlineInput input = FillOutline(square, false);
    EXPECT_EQ(input.points.size(), 8u);
    EXPECT_EQ(input.segments, (std::vector<int> {0, 1, 1, 2, 2, 3, 3, 0}));
}

TEST_F(PatternMesh, HolesOnlyInputLeavesTheInternalLineOut)
{
    EXPECT_EQ(FillOutline(m_pattern, true).points.size(), 16u);
    EXPECT_EQ(FillOutline(m_pattern, false).points.size(), 22u);
}

TEST_F(PatternMesh, PrintAmongTheChildrenTakesNoPartInSegmentsOrMeshInput)
{
    // A print is a child of its pattern but no internal shape: the segment
    // steps ended in the fatal check on it, and its outline would have
    // become part of the mesh.
    Tandrel::PrintTexture print(nullptr, &m_pattern, 10.0f, 5.0f, 28.0f, 35.0f);
    m_pattern.AddChild(&print);
    BuildSegments();
    EXPECT_TRUE(print.GetSegments().empty());
    EXPECT_EQ(FillOutline(m_pattern, false).points.size(), 22u);
    m_pattern.GetChildren().Remove(&print);
}

TEST_F(PatternMesh, InteriorPointOfAHoleAndAZeroAreaHoleReported)
{
    BuildSegments();
    NumberMeshVertices();
    vec2 seed;
    ASSERT_TRUE(m_hole.GetHolePointForMesh(m_vertices, seed));
    EXPECT_GT(seed.x, 15.0f);
    EXPECT_LT(seed.x, 25.0f);
    EXPECT_GT(seed.y, 15.0f);
    EXPECT_LT(seed.y, 25.0f);

    // A hole drawn flat: no triangle, no seed, and no fatal check.
    Shape2D flat;
    flat.SetHole(true);
    TandrelTest::BuildOutline(flat, {{30, 5}, {35, 5}, {32, 5}}, true);
    int pointCount = 0;
    int segmentCount = 0;
    flat.CountTriangulationInput(pointCount, segmentCount, false);
    triangulateio in;
    triangulateio out;
    Tandrel::InitTriangulateIO(in);
    Tandrel::InitTriangulateIO(out);
    in.pointlist = Tandrel::AllocateTriangulateList<double>(2 * static_cast<std::size_t>(pointCount));
    in.segmentlist = Tandrel::AllocateTriangulateList<int>(2 * static_cast<std::size_t>(segmentCount));
    in.numberofpoints = pointCount;
    in.numberofsegments = segmentCount;
    int nextPoint = 0;
    int nextSegment = 0;
    flat.FillTriangulationInput(nextPoint, nextSegment, in.pointlist, in.segmentlist, false);
    vec2 none(-1, -1);
    EXPECT_FALSE(Shape2D::FindInteriorPoint(in, out, none));
    EXPECT_EQ(none, vec2(-1, -1));
    EXPECT_EQ(in.pointlist, nullptr);
}

TEST_F(PatternMesh, SegmentEndsAreSharedVerticesAndTheMeshCoversThePatternWithoutTheHole)
{
    BuildSegments();
    for (Shape2D* shape : Shapes()) {
        const auto& segments = shape->GetSegments();
        ASSERT_FALSE(segments.empty());
        for (std::size_t k = 0; k + 1 < segments.size(); ++k)
            EXPECT_EQ(
                segments[k]->GetEntries().Back()->GetVertex(), segments[k + 1]->GetEntries().Front()->GetVertex());
        if (shape->GetLineList().IsClosed()) {
            EXPECT_EQ(
                segments.back()->GetEntries().Back()->GetVertex(), segments.front()->GetEntries().Front()->GetVertex());
        }
    }
    const int vertexCount = NumberMeshVertices();

    triangulateio in;
    triangulateio out;
    Tandrel::InitTriangulateIO(in);
    Tandrel::InitTriangulateIO(out);
    int segmentCount = 0;
    for (Shape2D* shape : Shapes())
        shape->CountMeshSegments(segmentCount);
    in.pointlist = Tandrel::AllocateTriangulateList<double>(2 * static_cast<std::size_t>(vertexCount));
    in.segmentlist = Tandrel::AllocateTriangulateList<int>(2 * static_cast<std::size_t>(segmentCount));
    for (UBP* vertex : m_vertices) {
        if (!vertex->IsMeshVertex())
            continue;
        in.pointlist[2 * vertex->GetIndex()] = vertex->GetPosition().x;
        in.pointlist[2 * vertex->GetIndex() + 1] = vertex->GetPosition().y;
    }
    int written = 0;
    for (Shape2D* shape : Shapes())
        shape->FillMeshSegments(written, in.segmentlist, true);
    ASSERT_EQ(written, segmentCount);
    EXPECT_EQ(m_internal.GetSegments()[0]->GetMeshIndices().size(), m_internal.GetSegments()[0]->GetEntries().Size());
    in.numberofpoints = vertexCount;
    in.numberofsegments = segmentCount;
    vec2 seed;
    ASSERT_TRUE(m_hole.GetHolePointForMesh(m_vertices, seed));
    in.holelist = Tandrel::AllocateTriangulateList<double>(2);
    in.holelist[0] = seed.x;
    in.holelist[1] = seed.y;
    in.numberofholes = 1;

    char switches[] = "pzYYQ";
    triangulate(switches, &in, &out, nullptr);
    ASSERT_GT(out.numberoftriangles, 0);

    // Edges of the outline and the hole lie in one triangle, all others in
    // two; every triangle turns counter-clockwise.
    std::map<std::pair<int, int>, int> edgeUse;
    double area = 0.0;
    for (int k = 0; k < out.numberoftriangles; ++k) {
        const int* c = out.trianglelist + 3 * k;
        const double* p = out.pointlist;
        const double doubleArea = (p[2 * c[1]] - p[2 * c[0]]) * (p[2 * c[2] + 1] - p[2 * c[0] + 1])
            - (p[2 * c[2]] - p[2 * c[0]]) * (p[2 * c[1] + 1] - p[2 * c[0] + 1]);
        EXPECT_GT(doubleArea, 0.0) << k;
        area += 0.5 * doubleArea;
        for (int e = 0; e < 3; ++e) {
            const int a = c[e];
            const int b = c[(e + 1) % 3];
            ++edgeUse[{std::min(a, b), std::max(a, b)}];
        }
    }
    EXPECT_NEAR(area, 1600.0 - 100.0, 1e-6);
    std::map<std::pair<int, int>, bool> boundary;
    for (Shape2D* shape : {static_cast<Shape2D*>(&m_pattern), &m_hole}) {
        for (Segment* segment : shape->GetSegments()) {
            const auto& indices = segment->GetMeshIndices();
            for (std::size_t i = 0; i + 1 < indices.size(); ++i)
                boundary[{std::min(indices[i], indices[i + 1]), std::max(indices[i], indices[i + 1])}] = true;
        }
    }
    for (const auto& [edge, uses] : edgeUse)
        EXPECT_EQ(uses, boundary.count(edge) ? 1 : 2) << edge.first << "-" << edge.second;
    for (const auto& [edge, onBoundary] : boundary)
        EXPECT_EQ(edgeUse.count(edge), 1u) << edge.first << "-" << edge.second;

    // The internal line's chain is made of mesh edges too.
    const auto& line = m_internal.GetSegments()[0]->GetMeshIndices();
    for (std::size_t i = 0; i + 1 < line.size(); ++i)
        EXPECT_EQ(edgeUse.count({std::min(line[i], line[i + 1]), std::max(line[i], line[i + 1])}), 1u);

    out.holelist = nullptr;
    out.regionlist = nullptr;
    Tandrel::FreeTriangulateIO(in);
    Tandrel::FreeTriangulateIO(out);
}
