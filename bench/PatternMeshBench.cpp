// Time to mesh one 1000 x 1000 mm pattern through the triangulator at mesh
// resolutions of 5, 10 and 20 mm: the triangulation with its area bound,
// the texture coordinates, the edge tables and the placement. The segment
// steps of the cloth build run once, outside the timing.
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Geometry/Segment.h"
#include "PatternEditor/Geometry/SegmentSetList.h"

#include <benchmark/benchmark.h>

namespace {

constexpr float SIDE = 1000.0f; // millimetres

class SquarePattern {
public:
    explicit SquarePattern(float resolution)
    {
        using Tandrel::Line;
        using Tandrel::Point;
        const vec2 corners[] = {{0, 0}, {SIDE, 0}, {SIDE, SIDE}, {0, SIDE}};
        for (const vec2& corner : corners)
            m_Pattern.GetPointList().PushBack(new Point(corner, false, 0));
        Tandrel::PointList& points = m_Pattern.GetPointList();
        for (std::size_t i = 0; i < 4; ++i)
            m_Pattern.GetLineList().PushBack(new Line(points[i], points[(i + 1) % 4], false, 0));
        m_Pattern.AdoptOutlineLists();
        m_Pattern.UpdateGeometry();
        m_Pattern.SetMeshResolution(resolution);
        m_Pattern.UpdateBreakPositions();
        m_Pattern.BuildSegments(m_Sets);
        m_Pattern.LinkSegmentsToLines();
        m_Pattern.RelinkLineAttachments();
        m_Pattern.ComputeSegmentMeshPointCounts();
        m_Pattern.BuildSegmentVertices();
        m_Pattern.MergeSegmentVertices();
        m_Pattern.UpdateMeshOutlineLength();
        m_Pattern.ComputeSegmentPositions();
    }
    ~SquarePattern()
    {
        m_Pattern.ClearSegments();
        m_Pattern.ClearPatternVertices();
    }

    Tandrel::Pattern& Get() { return m_Pattern; }

private:
    Tandrel::Pattern m_Pattern;
    Tandrel::SegmentSetList m_Sets {true};
};

void BM_MeshSquarePattern(benchmark::State& state)
{
    SquarePattern square(static_cast<float>(state.range(0)));
    for (auto _ : state)
        square.Get().BuildMesh(false, false);
    state.counters["vertices"] = square.Get().GetMeshVertexCount();
    state.counters["triangles"] = square.Get().GetTriangleCount();
}

} // namespace

BENCHMARK(BM_MeshSquarePattern)->ArgName("resolution_mm")->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
