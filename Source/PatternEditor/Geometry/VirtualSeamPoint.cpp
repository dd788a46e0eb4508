#include "PatternEditor/Geometry/VirtualSeamPoint.h"

#include "Common/ErrorReport.h"
#include "PatternEditor/Lines/Line.h"
#include "PatternEditor/Geometry/Segment.h"

#include <cmath>

namespace Tandrel {

namespace {

constexpr float SAME_PARAMETER = 1e-7f;

} // namespace

UBP* VirtualSeamPoint::FindUBP() const
{
    TD_CHECK(m_line != nullptr);
    const float t = m_line->ToOutlineParameter(m_parameter);
    for (const Segment* segment : m_line->GetSegments()) {
        const UBPOnSegmentList& entries = segment->GetEntries();
        if (entries.IsEmpty())
            continue;
        if (std::fabs(segment->GetStart() - t) < SAME_PARAMETER)
            return entries.Front()->GetVertex();
        if (std::fabs(segment->GetEnd() - t) < SAME_PARAMETER)
            return entries.Back()->GetVertex();
    }
    TD_CHECK(false);
    return nullptr;
}

} // namespace Tandrel
