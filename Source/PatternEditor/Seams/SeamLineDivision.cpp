// Dividing a seam line into the points of its segments and pairing them with
// the points of its partner: the k-th point of a covered segment faces the
// k-th point of the corresponding segment on the other side, both in seam
// order, and their seam fractions are made equal.
#include "PatternEditor/Seams/SeamLine.h"

#include "Common/ErrorReport.h"
#include "Common/GeometricTests.h"
#include "PatternEditor/Geometry/Segment.h"
#include "PatternEditor/Shapes/Shape2D.h"

#include <algorithm>

namespace Tandrel {

namespace {

using PointWalk = std::vector<UBPOnSegment*>;

// Point i of the segment in walking order.
UBPOnSegment* WalkPoint(const Segment& segment, bool forward, std::size_t i)
{
    const UBPOnSegmentList& entries = segment.GetEntries();
    return forward ? entries[i] : entries[entries.Size() - 1 - i];
}

// Every point of every segment; joint vertices occur twice.
PointWalk FullWalk(const std::vector<Segment*>& segments, bool forward)
{
    PointWalk walk;
    for (const Segment* segment : segments) {
        for (std::size_t i = 0; i < segment->GetEntries().Size(); ++i)
            walk.push_back(WalkPoint(*segment, forward, i));
    }
    return walk;
}

// Every vertex once: each segment without its last point in walking order,
// then the last point of the last segment.
PointWalk JointFreeWalk(const std::vector<Segment*>& segments, bool forward)
{
    PointWalk walk;
    for (const Segment* segment : segments) {
        for (std::size_t i = 0; i + 1 < segment->GetEntries().Size(); ++i)
            walk.push_back(WalkPoint(*segment, forward, i));
    }
    if (!segments.empty() && !segments.back()->GetEntries().IsEmpty()) {
        const Segment& last = *segments.back();
        walk.push_back(WalkPoint(last, forward, last.GetEntries().Size() - 1));
    }
    return walk;
}

// The joint-free walk without its final point and without marked points.
PointWalk UnmarkedWalk(const std::vector<Segment*>& segments, bool forward)
{
    PointWalk walk = JointFreeWalk(segments, forward);
    if (!walk.empty())
        walk.pop_back();
    std::erase_if(walk, [](const UBPOnSegment* point) { return point->GetMark(); });
    return walk;
}

std::vector<UBP*> RootsOf(const PointWalk& walk)
{
    std::vector<UBP*> roots;
    roots.reserve(walk.size());
    for (const UBPOnSegment* point : walk)
        roots.push_back(point->GetRootUBP());
    return roots;
}

float WrapUnit(float h)
{
    return h < 0.0f ? h + 1.0f : h;
}

// Arc values of the vertices not yet valued (-1) from their valued
// neighbours along the polyline of roots.
void FillArcValueRuns(const std::vector<UBP*>& roots)
{
    std::size_t before = 0;
    for (std::size_t i = 1; i < roots.size(); ++i) {
        if (roots[i]->GetSeamPosition() == -1.0f)
            continue;
        if (i > before + 1) {
            float total = 0.0f;
            for (std::size_t j = before; j < i; ++j)
                total += Distance2D(roots[j]->GetPosition(), roots[j + 1]->GetPosition());
            const float u = roots[before]->GetSeamPosition();
            const float w = roots[i]->GetSeamPosition();
            float p = 0.0f;
            for (std::size_t j = before + 1; j < i; ++j) {
                p += Distance2D(roots[j - 1]->GetPosition(), roots[j]->GetPosition());
                const float s = total > 0.0f ? p / total : 0.0f;
                roots[j]->SetSeamPosition((1.0f - s) * u + s * w);
            }
        }
        before = i;
    }
}

void AppendMatches(const std::vector<UBP*>& own, const std::vector<UBP*>& other, std::vector<bool>& notShared,
    std::vector<float>& arcValues)
{
    for (std::size_t j = 0; j + 1 < own.size(); ++j) {
        notShared.push_back(std::find(other.begin(), other.end(), own[j]) == other.end());
        arcValues.push_back(own[j]->GetSeamPosition());
        TD_CHECK(own[j] != own[j + 1] && own[j]->GetSeamPosition() != own[j + 1]->GetSeamPosition());
    }
}

} // namespace

std::size_t SeamLine::FindFirstSegment(bool cached) const
{
    TD_CHECK(m_Shape != nullptr);
    const float lower = m_Forward ? GetStartPosition(cached) : GetEndPosition(cached);
    const std::vector<Segment*>& segments = m_Shape->GetSegments();
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (segments[i]->GetStartParameter(cached) == lower)
            return i;
    }
    TD_CHECK(false);
    return 0;
}

std::vector<Segment*> SeamLine::CoveredSegments(bool cached) const
{
    const std::vector<Segment*>& segments = m_Shape->GetSegments();
    const std::size_t first = FindFirstSegment(cached);
    std::vector<Segment*> covered;
    for (std::size_t n = 0; n < segments.size(); ++n) {
        Segment* segment = segments[(first + n) % segments.size()];
        const float a = segment->GetStartParameter(cached);
        const float b = segment->GetEndParameter(cached);
        if (ContainsPosition(a, true, cached) && ContainsPosition(b, true, cached)
            && ContainsPosition((a + b) * 0.5f, true, cached))
            covered.push_back(segment);
    }
    return covered;
}

bool SeamLine::CollectSegments(bool cached)
{
    m_Segments.clear();
    if (!HasParametersInRange())
        return false;
    CollectSegmentsInto(m_Segments, cached);
    return true;
}

void SeamLine::CollectSegmentsInto(std::vector<Segment*>& target, bool cached) const
{
    target = CoveredSegments(cached);
    if (!m_Forward)
        std::reverse(target.begin(), target.end());
    TD_CHECK(!target.empty());
    for (const Segment* segment : target)
        TD_CHECK(segment->GetSet() != nullptr);
}

void SeamLine::ComputePointFractions(bool all)
{
    TD_CHECK(!m_Segments.empty());
    const float h = GetSpanFraction(true);
    for (Segment* segment : m_Segments) {
        UBPOnSegmentList& points = segment->GetEntries();
        const std::size_t n = points.Size();
        float previous = 0.0f;
        bool anyBefore = false;
        for (std::size_t i = 0; i < n; ++i) {
            UBPOnSegment& point = *points[i];
            if (point.GetMark() && !all)
                continue;
            const float position = point.GetMeshPosition();
            float o = WrapUnit(m_Forward ? position - m_CachedStart : m_CachedStart - position);
            TD_CHECK(o >= 0.0f && o <= 1.0f);
            o /= h;
            // The closing point of a whole loop lies where the run began.
            if (o == 0.0f && m_Forward && i != 0) {
                TD_CHECK(i == n - 1);
                o = 1.0f;
            } else if (o == 0.0f && !m_Forward && i != n - 1) {
                TD_CHECK(i == 0);
                o = 1.0f;
            }
            point.SetChainPosition(o);
            if (anyBefore)
                TD_CHECK(m_Forward ? o > previous : o < previous);
            previous = o;
            anyBefore = true;
        }
    }
}

void SeamLine::CopyPointFractionsTo(SeamLine& partner) const
{
    const PointWalk a = UnmarkedWalk(m_Segments, m_Forward);
    const PointWalk b = UnmarkedWalk(partner.m_Segments, partner.m_Forward);
    TD_CHECK(a.size() == b.size() && !a.empty());
    for (std::size_t i = 0; i < a.size(); ++i)
        b[i]->SetChainPosition(a[i]->GetChainPosition());
    TD_CHECK(a.front()->GetChainPosition() == 0.0f && b.front()->GetChainPosition() == 0.0f);

    // The walk skips the partner's joint points: they take the value of the
    // point they share their vertex with.
    std::vector<Segment*>& segments = partner.m_Segments;
    if (partner.m_Forward) {
        for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
            UBPOnSegment* joint = segments[i]->GetEntries().Back();
            const float next = segments[i + 1]->GetEntries().Front()->GetChainPosition();
            if (joint->GetChainPosition() == -1.0f && next >= 0.0f)
                joint->SetChainPosition(next);
        }
        segments.back()->GetEntries().Back()->SetChainPosition(1.0f);
    } else {
        for (std::size_t i = 1; i < segments.size(); ++i) {
            UBPOnSegment* joint = segments[i - 1]->GetEntries().Front();
            const float next = segments[i]->GetEntries().Back()->GetChainPosition();
            if (joint->GetChainPosition() == -1.0f && next >= 0.0f)
                joint->SetChainPosition(next);
        }
        segments.back()->GetEntries().Front()->SetChainPosition(1.0f);
    }
}

void SeamLine::InterpolateMarkedFractions()
{
    TD_CHECK(!m_Segments.empty());
    const PointWalk walk = FullWalk(m_Segments, m_Forward);
    const auto distance = [&](std::size_t i) { return Distance2D(walk[i]->GetPosition(), walk[i + 1]->GetPosition()); };
    const UBPOnSegment* lastUnmarked = nullptr;
    std::size_t lastUnmarkedIndex = 0;
    for (std::size_t i = 0; i < walk.size(); ++i) {
        if (!walk[i]->GetMark()) {
            lastUnmarked = walk[i];
            lastUnmarkedIndex = i;
            continue;
        }
        float sum = 0.0f;
        for (std::size_t j = lastUnmarkedIndex; j < i; ++j)
            sum += distance(j);
        float total = 0.0f;
        const UBPOnSegment* nextUnmarked = nullptr;
        for (std::size_t j = i; j + 1 < walk.size(); ++j) {
            total += distance(j);
            if (!walk[j + 1]->GetMark()) {
                nextUnmarked = walk[j + 1];
                break;
            }
        }
        TD_CHECK(lastUnmarked != nullptr && nextUnmarked != nullptr);
        const float s = sum / (sum + total);
        TD_CHECK(s > 0.0f && s < 1.0f);
        const float fraction = (1.0f - s) * lastUnmarked->GetChainPosition() + s * nextUnmarked->GetChainPosition();
        TD_CHECK(i == 0 || fraction >= walk[i - 1]->GetChainPosition());
        walk[i]->SetChainPosition(fraction);
    }
    TD_CHECK(walk.front()->GetChainPosition() == 0.0f && walk.back()->GetChainPosition() == 1.0f);
}

void SeamLine::CollectSegmentStartFractions(std::vector<float>& target, bool fromPoints) const
{
    target.clear();
    if (fromPoints) {
        for (const Segment* segment : m_Segments)
            target.push_back(WalkPoint(*segment, m_Forward, 0)->GetChainPosition());
    } else {
        ComputeSegmentStartFractions(target, false);
    }
    TD_CHECK(!target.empty());
}

void SeamLine::ComputeSegmentStartFractions(std::vector<float>& target, bool cached) const
{
    const float b = GetSpanFraction(cached);
    const float c = m_Forward ? GetStartPosition(cached) : GetEndPosition(cached);
    for (const Segment* segment : CoveredSegments(cached)) {
        const float h
            = WrapUnit((m_Forward ? segment->GetStartParameter(cached) : segment->GetEndParameter(cached)) - c);
        TD_CHECK(h >= 0.0f && h <= 1.0f);
        if (m_Forward)
            target.push_back(h / b);
        else
            target.insert(target.begin(), h / b == 0.0f ? 0.0f : 1.0f - h / b);
    }
}

void SeamLine::CollectSegmentStartFlags(std::vector<bool>& fixedFlags, std::vector<bool>& markFlags, bool cached) const
{
    fixedFlags.clear();
    markFlags.clear();
    for (const Segment* segment : CoveredSegments(cached)) {
        TD_CHECK(segment->GetSet() != nullptr);
        if (m_Forward) {
            const UBPOnSegment& point = *segment->GetEntries().Front();
            markFlags.push_back(point.GetMark());
            fixedFlags.push_back(point.IsFixed());
        } else {
            const UBPOnSegment& point = *segment->GetEntries().Back();
            markFlags.insert(markFlags.begin(), point.GetMark());
            fixedFlags.insert(fixedFlags.begin(), point.IsFixed());
        }
    }
    TD_CHECK(!markFlags.empty());
}

void SeamLine::ResetSegmentPointMarks()
{
    for (const Segment* segment : m_Segments) {
        for (const UBPOnSegment* point : segment->GetEntries())
            point->GetRootUBP()->SetSeamPosition(-1.0f);
    }
}

void SeamLine::MatchPointsWith(SeamLine& other, std::vector<bool>& notSharedA, std::vector<bool>& notSharedB,
    std::vector<float>& arcValuesA, std::vector<float>& arcValuesB)
{
    notSharedA.clear();
    notSharedB.clear();
    arcValuesA.clear();
    arcValuesB.clear();
    const std::vector<UBP*> a = RootsOf(JointFreeWalk(m_Segments, m_Forward));
    const std::vector<UBP*> b = RootsOf(JointFreeWalk(other.m_Segments, other.m_Forward));
    TD_CHECK(!a.empty() && !b.empty() && a.front() == b.front() && a.back() == b.back());

    float length = 0.0f;
    for (std::size_t j = 0; j + 1 < a.size(); ++j)
        length += Distance2D(a[j]->GetPosition(), a[j + 1]->GetPosition());
    float sum = 0.0f;
    a.front()->SetSeamPosition(0.0f);
    for (std::size_t j = 1; j + 1 < a.size(); ++j) {
        sum += Distance2D(a[j - 1]->GetPosition(), a[j]->GetPosition());
        a[j]->SetSeamPosition(length > 0.0f ? sum / length : 0.0f);
    }
    a.back()->SetSeamPosition(1.0f);
    FillArcValueRuns(b);

    AppendMatches(a, b, notSharedA, arcValuesA);
    AppendMatches(b, a, notSharedB, arcValuesB);
}

bool SeamLine::BuildSewingWith(SeamLine& partner)
{
    const std::vector<UBP*> a = RootsOf(JointFreeWalk(m_Segments, m_Forward));
    const std::vector<UBP*> b = RootsOf(JointFreeWalk(partner.m_Segments, partner.m_Forward));
    TD_CHECK(a.size() == b.size() && !a.empty());
    bool first = false;
    bool last = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Earlier merges may have put either vertex under a new root.
        const bool merged = a[i]->FindRoot()->TryMerge(b[i]->FindRoot());
        if (i == 0)
            first = merged;
        if (i + 1 == a.size())
            last = merged;
    }
    return first && last;
}

std::int32_t SeamLine::GetSegmentPointIndex(unsigned i, unsigned k) const
{
    TD_CHECK(i < m_Segments.size());
    const Segment& segment = *m_Segments[i];
    if (!m_Forward) {
        const std::size_t count = segment.GetMeshIndices().size();
        TD_CHECK(k < count);
        k = static_cast<unsigned>(count - 1 - k);
    }
    return segment.GetParticleIndex(k);
}

Segment* SeamLine::GetPreviousSegment(const Segment* segment) const
{
    for (std::size_t i = 1; i < m_Segments.size(); ++i) {
        if (m_Segments[i] == segment)
            return m_Segments[i - 1];
    }
    return nullptr;
}

} // namespace Tandrel
