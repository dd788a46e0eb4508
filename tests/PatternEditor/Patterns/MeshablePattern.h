// A pattern with optional holes and inner lines, taken through the cloth
// build's segment steps so that it can be meshed; the shapes live in the
// fixture and are unlinked before they go.
#pragma once

#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Geometry/Segment.h"
#include "PatternEditor/Geometry/SegmentSetList.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"

#include <memory>
#include <vector>

namespace TandrelTest {

class MeshablePattern {
public:
    explicit MeshablePattern(const std::vector<vec2>& outline, float resolution = 10.0f)
    {
        BuildOutline(m_Pattern, outline, true);
        m_Pattern.SetMeshResolution(resolution);
    }
    MeshablePattern(const MeshablePattern&) = delete;
    MeshablePattern& operator=(const MeshablePattern&) = delete;
    ~MeshablePattern()
    {
        m_Pattern.ClearSegments();
        m_Pattern.ClearPatternVertices();
        m_Pattern.GetChildren().Clear();
        m_Pattern.GetInternalShapes().Clear();
    }

    Tandrel::Shape2D& AddShape(const std::vector<vec2>& outline, bool closed, bool hole)
    {
        m_Shapes.push_back(std::make_unique<Tandrel::Shape2D>());
        Tandrel::Shape2D& shape = *m_Shapes.back();
        shape.SetHole(hole);
        BuildOutline(shape, outline, closed);
        m_Pattern.AddChild(&shape);
        m_Pattern.GetInternalShapes().PushBack(&shape);
        return shape;
    }

    // Break positions, segments, their division counts from the mesh
    // resolution, the shared vertices and their chord positions.
    void PrepareSegments()
    {
        BuildSegments();
        BuildVertices();
    }
    // The two halves, for tests that sew segments in between.
    void BuildSegments()
    {
        m_Pattern.UpdateBreakPositions();
        m_Pattern.BuildSegments(m_Sets);
        m_Pattern.LinkSegmentsToLines();
        m_Pattern.RelinkLineAttachments();
        for (Tandrel::Shape2D* shape : m_Pattern.GetInternalShapes())
            shape->RelinkLineAttachments();
        m_Pattern.ComputeSegmentMeshPointCounts();
    }
    void BuildVertices()
    {
        m_Pattern.BuildSegmentVertices();
        m_Pattern.MergeSegmentVertices();
        m_Pattern.UpdateMeshOutlineLength();
        m_Pattern.ComputeSegmentPositions();
    }

    void Mesh(bool keepPositions = false, bool resetPlacement = false)
    {
        PrepareSegments();
        m_Pattern.BuildMesh(keepPositions, resetPlacement);
    }

    Tandrel::Pattern& Get() { return m_Pattern; }

private:
    Tandrel::Pattern m_Pattern;
    std::vector<std::unique_ptr<Tandrel::Shape2D>> m_Shapes;
    Tandrel::SegmentSetList m_Sets {true};
};

inline std::vector<vec2> Rectangle(float x0, float y0, float x1, float y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

} // namespace TandrelTest
