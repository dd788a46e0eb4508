// Geometric questions about one line: nearest point, length, crossings,
// bounds and links.
#include "PatternEditor/Lines/Line.h"

#include "PatternEditor/Lines/LineGeometry.h"
#include "PatternEditor/Geometry/VirtualSeamPointPair.h"

#include <cfloat>
#include <cmath>

namespace Tandrel {

namespace {

constexpr float TOUCH_DISTANCE = 0.00001f;
constexpr float CROSSING_EPSILON = 0.00001f;
constexpr float STRAIGHTNESS_TOLERANCE = 0.1f;

struct Piece {
    vec2 a;
    vec2 b;
};

// A line's pieces under a transform: its chord, or one per sample segment.
std::vector<Piece> Pieces(const Line& line, const mat3& m)
{
    std::vector<Piece> pieces;
    const auto& samples = line.GetSamples();
    if (line.GetKind() != Line::STRAIGHT && samples.size() >= 2) {
        for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
            pieces.push_back({LineGeometry::Transform(m, samples[i].GetPosition()),
                LineGeometry::Transform(m, samples[i + 1].GetPosition())});
        }
    } else {
        pieces.push_back({LineGeometry::Transform(m, line.GetStart()->GetPosition()),
            LineGeometry::Transform(m, line.GetEnd()->GetPosition())});
    }
    return pieces;
}

// Side test product of the crossing test: u.y * v.x - u.x * v.y.
float Side(const vec2& u, const vec2& v)
{
    return u.y * v.x - u.x * v.y;
}

bool PiecesMeet(const Piece& p, const Piece& q)
{
    if (DistanceSegmentSegment2D(p.a, p.b, q.a, q.b) < TOUCH_DISTANCE)
        return true;
    const vec2 da = LineGeometry::Unit(p.b - p.a);
    const vec2 db = LineGeometry::Unit(q.b - q.a);
    return Side(da, q.b - p.a) * Side(da, q.a - p.a) < -CROSSING_EPSILON
        && Side(db, p.b - q.a) * Side(db, p.a - q.a) < -CROSSING_EPSILON;
}

} // namespace

void Line::NearestPoint(const vec2& p, vec2& nearest, float& t) const
{
    if (m_kind != STRAIGHT && m_samples.size() == 1)
        return;
    if (!HasSamplePolyline()) {
        nearest = LineGeometry::ClosestOnSegment(m_start->GetPosition(), m_end->GetPosition(), p, t);
        return;
    }
    float best = FLT_MAX;
    for (std::size_t i = 0; i + 1 < m_samples.size(); ++i) {
        float g = 0.0f;
        const vec2 c = LineGeometry::ClosestOnSegment(m_samples[i].GetPosition(), m_samples[i + 1].GetPosition(), p, g);
        const float distance = (p - c).Length();
        if (distance < best) {
            best = distance;
            nearest = c;
            t = (1.0f - g) * m_sampleParameters[i] + g * m_sampleParameters[i + 1];
        }
    }
}

float Line::LengthTransformed(const mat3& m) const
{
    const bool chordOnly = m_kind == STRAIGHT || (m_kind != QUADRATIC_CURVE && m_samples.empty());
    if (chordOnly)
        return (LineGeometry::Transform(m, m_end->GetPosition()) - LineGeometry::Transform(m, m_start->GetPosition()))
            .Length();
    float length = 0.0f;
    for (std::size_t k = 0; k + 1 < m_samples.size(); ++k) {
        length += (LineGeometry::Transform(m, m_samples[k + 1].GetPosition())
            - LineGeometry::Transform(m, m_samples[k].GetPosition()))
                      .Length();
    }
    return length;
}

bool IntersectLines(const Line& line, const Line& other, const mat3& lineTransform, const mat3& otherTransform)
{
    const bool f1 = other.GetStart() == line.GetStart();
    const bool f2 = other.GetStart() == line.GetEnd();
    const bool f3 = line.GetEnd() == other.GetEnd();
    const bool f4 = line.GetStart() == other.GetEnd();
    const std::vector<Piece> mine = Pieces(line, lineTransform);
    const std::vector<Piece> theirs = Pieces(other, otherTransform);
    const bool lineStraight = mine.size() == 1 && (line.GetKind() == Line::STRAIGHT || line.GetSamples().size() < 2);
    const bool otherStraight
        = theirs.size() == 1 && (other.GetKind() == Line::STRAIGHT || other.GetSamples().size() < 2);
    if (lineStraight && otherStraight && (f1 || f2 || f3 || f4))
        return false;

    const std::size_t lastMine = mine.size() - 1;
    const std::size_t lastTheirs = theirs.size() - 1;
    const auto skipped = [&](std::size_t i, std::size_t k) {
        if (lineStraight)
            return (k == 0 && (f1 || f2)) || (k == lastTheirs && (f3 || f4));
        if (otherStraight)
            return (i == 0 && (f1 || f4)) || (i == lastMine && (f2 || f3));
        return (f1 && i == 0 && k == 0) || (f4 && i == 0 && k == lastTheirs) || (f2 && i == lastMine && k == 0)
            || (f3 && i == lastMine && k == lastTheirs);
    };
    for (std::size_t i = 0; i < mine.size(); ++i) {
        for (std::size_t k = 0; k < theirs.size(); ++k) {
            if (!skipped(i, k) && PiecesMeet(mine[i], theirs[k]))
                return true;
        }
    }
    return false;
}

unsigned Line::CountCrossings(const vec2& q) const
{
    if (m_kind == STRAIGHT || m_samples.size() < 2)
        return EdgeCrossesLeftRay(m_start->GetPosition(), m_end->GetPosition(), q) ? 1 : 0;
    unsigned crossings = 0;
    for (std::size_t i = 0; i + 1 < m_samples.size(); ++i) {
        if (EdgeCrossesLeftRay(m_samples[i].GetPosition(), m_samples[i + 1].GetPosition(), q))
            ++crossings;
    }
    return crossings;
}

bool Line::IsNearlyStraight() const
{
    if (m_kind == STRAIGHT || m_samples.empty())
        return true;
    for (const Point& sample : m_samples) {
        if (DistancePointSegment2D(m_start->GetPosition(), m_end->GetPosition(), sample.GetPosition())
            > STRAIGHTNESS_TOLERANCE)
            return false;
    }
    return true;
}

void Line::GetBounds(vec2& min, vec2& max, const mat3& m, const vec2& a, const vec2& b, bool useGiven, bool swap) const
{
    min = vec2(FLT_MAX, FLT_MAX);
    max = vec2(-FLT_MAX, -FLT_MAX);
    const auto include = [&](const vec2& local) {
        const vec2 p = LineGeometry::Transform(m, local);
        min = vec2(std::fmin(min.x, p.x), std::fmin(min.y, p.y));
        max = vec2(std::fmax(max.x, p.x), std::fmax(max.y, p.y));
    };
    if (useGiven) {
        include(swap ? b : a);
        include(swap ? a : b);
        return;
    }
    include(m_start->GetPosition());
    include(m_end->GetPosition());
    for (const Point* control : m_controlPoints)
        include(control->GetPosition());
}

bool Line::SharesEndPoint(const Line& other) const
{
    if (&other == this)
        return false;
    return m_start == other.m_start || m_start == other.m_end || m_end == other.m_start || m_end == other.m_end;
}

bool Line::IsLinkedTo(const VirtualSeamPointPair& pair) const
{
    const VirtualSeamPoint& g1 = pair.GetFirst();
    const VirtualSeamPoint& g2 = pair.GetSecond();
    for (const VirtualSeamPointPair* link : m_seamLinks) {
        const VirtualSeamPoint& p1 = link->GetFirst();
        const VirtualSeamPoint& p2 = link->GetSecond();
        if (p1.GetLine() == g1.GetLine() && p2.GetLine() == g2.GetLine()) {
            if (g1.GetParameter() == p1.GetParameter() || g2.GetParameter() == p2.GetParameter())
                return true;
        } else if (p2.GetLine() == g1.GetLine() && p1.GetLine() == g2.GetLine()) {
            if (g1.GetParameter() == p2.GetParameter() || g2.GetParameter() == p1.GetParameter())
                return true;
        }
    }
    return false;
}

bool CompareSeamLinkParameter(const VirtualSeamPointPair* x, const VirtualSeamPointPair* y)
{
    return x->GetFirst().GetParameter() < y->GetFirst().GetParameter();
}

} // namespace Tandrel
