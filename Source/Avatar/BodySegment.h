// The skin vertices one joint influences, grouped so that the skin can be
// rebuilt segment by segment for a new size. A value held in the avatar's
// segment list; indices refer to the current body's landmarks, girths and
// points.
#pragma once

#include <QString>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace Tandrel {

class BodySegment {
public:
    BodySegment() = default;
    BodySegment(const BodySegment&) = default;
    BodySegment& operator=(const BodySegment&) = default;
    virtual ~BodySegment() = default;

    // The record of the avatar size file; a failed read leaves the segment.
    bool Write(FILE* file) const;
    bool Read(FILE* file);

    QString m_Name; // the joint the segment was built from
    std::vector<int32_t> m_VertexIndices;
    // The joint's skinning weight on each of those vertices.
    std::vector<float> m_Weights;
    // Landmark of the segment's frame joint.
    int32_t m_JointIndex0 = -1;
    // Landmark of its end joint; negative: the HeightToNeck is the length.
    int32_t m_JointIndex1 = -1;
    // The girth that sizes the segment.
    int32_t m_FatnessIndex = 0;
};

} // namespace Tandrel
