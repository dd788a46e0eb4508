// Seams the geometry itself asks for: where the outline of one shape runs
// along a line of another, the seam check leaves virtual seam point pairs on
// both lines, and consecutive pairs along a line become a seam line pair
// when the two runs between them have the same length and midpoint.
#include "Common/ErrorReport.h"
#include "PatternEditor/Lines/Line.h"
#include "PatternEditor/Lines/LineGeometry.h"
#include "PatternEditor/Seams/SeamLinePairList.h"
#include "PatternEditor/Shapes/Shape2D.h"
#include "PatternEditor/Geometry/VirtualSeamPointPair.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace Tandrel {

namespace {

// Length units by which the two runs may differ.
constexpr float SAME_RUN_LENGTH = 1.00001f;
// Distance at which the two runs' midpoints count as one place.
constexpr float SAME_MIDPOINT = 0.50001f;
const vec3 DERIVED_SEAM_COLOUR {0.0f, 0.0f, 0.0f};

vec2 WorldPointAt(const VirtualSeamPoint& point, float position)
{
    return LineGeometry::Transform(
        point.GetShape()->GetWorldMatrix(), point.GetLine()->PointAtOutlineParameter(position));
}

// A pair that cannot make a seam of this line: no point on it, both points
// on it, or a point without shape or line.
bool IsUsableOn(const VirtualSeamPointPair& pair, const Line* line)
{
    const VirtualSeamPoint& first = pair.GetFirst();
    const VirtualSeamPoint& second = pair.GetSecond();
    return first.GetLine() == line && second.GetLine() && second.GetLine() != line && first.GetShape()
        && second.GetShape();
}

} // namespace

void Line::CreateSeamLinePairs(SeamLinePairList& output)
{
    for (VirtualSeamPointPair* pair : m_seamLinks) {
        if (pair->GetFirst().GetLine() != this && pair->GetSecond().GetLine() == this) {
            const bool used = pair->IsUsed();
            *pair = VirtualSeamPointPair(pair->GetSecond(), pair->GetFirst());
            pair->SetUsed(used);
        }
    }
    std::sort(m_seamLinks.begin(), m_seamLinks.end(), CompareSeamLinkParameter);

    std::vector<VirtualSeamPointPair*> usable;
    for (VirtualSeamPointPair* pair : m_seamLinks) {
        if (IsUsableOn(*pair, this))
            usable.push_back(pair);
        else
            qWarning("A virtual seam point pair without exactly one point on its line was left out.");
    }

    std::vector<VirtualSeamPointPair*> used;
    for (std::size_t i = 0; i < usable.size(); ++i) {
        const VirtualSeamPointPair& from = *usable[i];
        if (from.IsUsed())
            continue;
        const VirtualSeamPoint& p1 = from.GetFirst();
        const VirtualSeamPoint& p2 = from.GetSecond();
        Line* partnerLine = p2.GetLine();
        for (std::size_t j = i + 1; j < usable.size(); ++j) {
            const VirtualSeamPointPair& to = *usable[j];
            if (to.IsUsed() || to.GetSecond().GetLine() != partnerLine)
                continue;
            const float a = ToOutlineParameter(p1.GetParameter());
            const float b = ToOutlineParameter(to.GetFirst().GetParameter());
            const float c = partnerLine->ToOutlineParameter(p2.GetParameter());
            const float d = partnerLine->ToOutlineParameter(to.GetSecond().GetParameter());
            // Coinciding first points would make the first side run
            // backward: no seam.
            if (!(b > a))
                continue;
            const float l1 = p1.GetShape()->GetLineList().GetTotalLength();
            const float l2 = p2.GetShape()->GetLineList().GetTotalLength();
            if (std::fabs(std::fabs(a - b) * l1 - std::fabs(c - d) * l2) > SAME_RUN_LENGTH)
                continue;
            const vec2 m1 = WorldPointAt(p1, (a + b) * 0.5f);
            const vec2 m2 = WorldPointAt(p2, (c + d) * 0.5f);
            if (Distance2D(m1, m2) > SAME_MIDPOINT)
                continue;
            SeamLine first;
            first.Setup(
                p1.GetShape(), DERIVED_SEAM_COLOUR, this, this, p1.GetParameter(), to.GetFirst().GetParameter(), true);
            SeamLine second;
            second.Setup(p2.GetShape(), DERIVED_SEAM_COLOUR, partnerLine, partnerLine, p2.GetParameter(),
                to.GetSecond().GetParameter(), d > c);
            if (!first.IsValid(false) || !second.IsValid(false))
                continue;
            output.PushBack(new SeamLinePair(first, second));
            used.push_back(usable[i]);
            used.push_back(usable[j]);
            break;
        }
    }
    for (VirtualSeamPointPair* pair : used)
        pair->SetUsed(true);
}

} // namespace Tandrel
