// Sewing segments of a shape: break positions, segments and their sets,
// the shared vertices along them, clean-up, splitting at fixed vertices and
// the chord-length positions of the entries.
#include "PatternEditor/Shapes/Shape2D.h"

#include "Common/ErrorReport.h"
#include "Common/GeometricTests.h"
#include "PatternEditor/Geometry/Segment.h"
#include "PatternEditor/Geometry/SegmentSetList.h"
#include "PatternEditor/Geometry/UBPList.h"

#include <algorithm>
#include <set>

namespace Tandrel {

namespace {

// Consecutive vertices of a finished chain are at least this far apart.
constexpr float MIN_ENTRY_DISTANCE = 1e-5f;

vec2 ApplyMatrix(const mat3& m, const vec2& p)
{
    return vec2(m[0] * p.x + m[3] * p.y + m[6], m[1] * p.x + m[4] * p.y + m[7]);
}

bool HasFixedInnerEntry(const Segment& segment)
{
    const UBPOnSegmentList& entries = segment.GetEntries();
    for (std::size_t i = 1; i + 1 < entries.Size(); ++i) {
        if (entries[i]->IsFixed())
            return true;
    }
    return false;
}

// Copies entries [first, last] into the piece; consecutive entries must
// stand for different vertices.
void CopyChain(const UBPOnSegmentList& source, std::size_t first, std::size_t last, Segment& piece)
{
    for (std::size_t i = first; i <= last; ++i) {
        if (i > first)
            TD_CHECK(source[i]->GetRootUBP() != source[i - 1]->GetRootUBP());
        piece.GetEntries().PushBack(new UBPOnSegment(*source[i]));
    }
    TD_CHECK(piece.GetEntries().Size() >= 2);
}

} // namespace

void Shape2D::UpdateBreakPositions()
{
    std::set<float> positions;
    for (const Line* line : m_LineList)
        positions.insert(line->GetSpanStart());
    if (!m_LineList.IsEmpty())
        positions.insert(m_LineList.Back()->GetSpanEnd());
    positions.insert(1.0f);
    for (const Line* line : m_LineList) {
        for (const float mark : line->GetMarkPositions())
            positions.insert(line->ToOutlineParameter(mark));
    }
    m_BreakPositions.assign(positions.begin(), positions.end());
    if (GetType() == ElementType2DPattern)
        ForEachInternalShape([](Shape2D& child) { child.UpdateBreakPositions(); });
}

void Shape2D::BuildSegments(SegmentSetList& sets)
{
    for (Segment* segment : m_Segments)
        delete segment;
    m_Segments.clear();
    Pattern* pattern = GetPattern();
    for (std::size_t i = 0; i + 1 < m_BreakPositions.size(); ++i) {
        m_Segments.push_back(new Segment(
            m_BreakPositions[i], m_BreakPositions[i + 1], true, pattern, this, nullptr, false, false, 0.0f));
    }
    for (Segment* segment : m_Segments)
        sets.PushBack(new SegmentSet(segment));
    if (GetType() == ElementType2DPattern)
        ForEachInternalShape([&](Shape2D& child) { child.BuildSegments(sets); });
}

void Shape2D::LinkSegmentsToLines()
{
    std::size_t next = 0;
    for (Line* line : m_LineList) {
        while (next < m_Segments.size()) {
            Segment* segment = m_Segments[next];
            TD_CHECK(segment->GetEnd() > segment->GetStart());
            if (segment->GetStart() < line->GetSpanStart() || segment->GetEnd() > line->GetSpanEnd()) {
                TD_CHECK(false);
                break;
            }
            segment->SetLine(line);
            ++next;
            TD_CHECK(next <= m_Segments.size());
            if (segment->GetEnd() == 1.0f || segment->GetEnd() == line->GetSpanEnd())
                break;
        }
    }
    TD_CHECK(next == m_Segments.size());
    if (GetType() == ElementType2DPattern)
        ForEachInternalShape([](Shape2D& child) { child.LinkSegmentsToLines(); });
}

void Shape2D::RelinkLineAttachments()
{
    for (Line* line : m_LineList)
        line->GetSegments().clear();
    for (Segment* segment : m_Segments) {
        if (segment->GetLine())
            segment->GetLine()->GetSegments().push_back(segment);
    }
}

void Shape2D::BuildSegmentVertices(UBPList& vertices)
{
    TD_CHECK(!m_Segments.empty());
    const mat3 world = GetWorldMatrix();
    const std::size_t before = vertices.Size();
    const auto create = [&](const vec2& local) { return vertices.CreateUBP(ApplyMatrix(world, local), this); };
    UBP* first = nullptr;
    UBP* previousEnd = nullptr;
    for (std::size_t k = 0; k < m_Segments.size(); ++k) {
        Segment& segment = *m_Segments[k];
        TD_CHECK(segment.GetLine() != nullptr);
        if (k == 0) {
            first = create(segment.GetLine()->PointAtOutlineParameter(segment.GetStart()));
            segment.GetEntries().Append(first, false);
        } else {
            segment.GetEntries().Append(previousEnd, false);
        }
        for (std::int32_t j = 0; j < segment.GetDivisionCount(); ++j)
            segment.GetEntries().Append(create(segment.DivisionPoint(static_cast<unsigned>(j))), false);
        if (k + 1 < m_Segments.size()) {
            previousEnd = create(segment.GetLine()->PointAtOutlineParameter(segment.GetEnd()));
            segment.GetEntries().Append(previousEnd, false);
        } else if (m_LineList.IsClosed()) {
            segment.GetEntries().Append(first, false);
        } else {
            segment.GetEntries().Append(create(segment.GetLine()->PointAtOutlineParameter(segment.GetEnd())), false);
        }
    }
    // Consecutive outline vertices are adjacent, so that seams never merge
    // them.
    const std::size_t count = vertices.Size() - before;
    const bool closed = m_LineList.IsClosed();
    for (std::size_t i = 0; i < count; ++i) {
        UBP* vertex = vertices[before + i];
        if (i + 1 < count)
            vertex->SetNext(vertices[before + i + 1]);
        else if (closed)
            vertex->SetNext(vertices[before]);
        if (i > 0)
            vertex->SetPrevious(vertices[before + i - 1]);
        else if (closed)
            vertex->SetPrevious(vertices[before + count - 1]);
    }
    if (!closed && count > 0) {
        TD_CHECK(vertices[before]->GetPrevious() == nullptr);
        TD_CHECK(vertices[before + count - 1]->GetNext() == nullptr);
    }
}

void Shape2D::ClearSegmentVertexLists()
{
    for (Segment* segment : m_Segments)
        segment->GetEntries().Clear();
}

void Shape2D::MergeSegmentVertices()
{
    TD_CHECK(!m_Segments.empty());
    // Degenerate segments. Detaching the first vertex does not separate the
    // ends when it is the root of the group; the last vertex goes then, and
    // a segment whose two entries are one vertex has no extent and goes.
    for (std::size_t k = 0; k < m_Segments.size();) {
        Segment* segment = m_Segments[k];
        UBPOnSegmentList& entries = segment->GetEntries();
        if (entries.Size() < 2) {
            delete segment;
            m_Segments.erase(m_Segments.begin() + static_cast<std::ptrdiff_t>(k));
            continue;
        }
        if (entries.Size() == 2 && entries[0]->GetRootUBP() == entries[1]->GetRootUBP()) {
            entries[0]->GetVertex()->Detach();
            if (entries[0]->GetRootUBP() == entries[1]->GetRootUBP())
                entries[1]->GetVertex()->Detach();
            if (entries[0]->GetRootUBP() == entries[1]->GetRootUBP()) {
                delete segment;
                m_Segments.erase(m_Segments.begin() + static_cast<std::ptrdiff_t>(k));
            }
            continue;
        }
        ++k;
    }
    // Repeated entries collapse into the first of their run.
    for (Segment* segment : m_Segments) {
        UBPOnSegmentList& entries = segment->GetEntries();
        for (std::size_t i = 1; i < entries.Size();) {
            UBPOnSegment* earlier = entries[i - 1];
            UBPOnSegment* later = entries[i];
            if (later->GetRootUBP() != earlier->GetRootUBP()) {
                ++i;
                continue;
            }
            const bool fixed = earlier->IsFixed() || later->IsFixed();
            earlier->SetMark(earlier->GetMark() && later->GetMark());
            earlier->SetFixed(fixed);
            entries.EraseAt(i);
        }
        TD_CHECK(entries.Size() > 1);
    }
    SplitAtFixedVertices();
    if (GetType() == ElementType2DPattern)
        ForEachInternalShape([](Shape2D& child) { child.MergeSegmentVertices(); });
}

void Shape2D::SplitSegmentsAtVertices()
{
    TD_CHECK(!m_Segments.empty());
    SplitAtFixedVertices();
    if (GetType() == ElementType2DPattern)
        ForEachInternalShape([](Shape2D& child) { child.SplitSegmentsAtVertices(); });
}

void Shape2D::SplitAtFixedVertices()
{
    if (std::none_of(
            m_Segments.begin(), m_Segments.end(), [](const Segment* segment) { return HasFixedInnerEntry(*segment); }))
        return;
    Pattern* pattern = GetPattern();
    std::vector<Segment*> pieces;
    for (Segment* segment : m_Segments) {
        UBPOnSegmentList& entries = segment->GetEntries();
        entries.Renumber();
        std::vector<std::size_t> cuts;
        for (std::size_t i = 1; i + 1 < entries.Size(); ++i) {
            if (entries[i]->IsFixed())
                cuts.push_back(i);
        }
        if (cuts.empty()) {
            auto* copy = new Segment(*segment);
            CopyChain(entries, 0, entries.Size() - 1, *copy);
            pieces.push_back(copy);
            continue;
        }
        // Equal steps of the outline parameter; the entries go by order.
        const float start = segment->GetStart();
        const float end = segment->GetEnd();
        const float step = (end - start) / static_cast<float>(cuts.size() + 1);
        std::size_t from = 0;
        for (std::size_t k = 0; k <= cuts.size(); ++k) {
            const float pieceStart = start + static_cast<float>(k) * step;
            const float pieceEnd = k == cuts.size() ? end : start + static_cast<float>(k + 1) * step;
            const std::size_t to = k == cuts.size() ? entries.Size() - 1 : cuts[k];
            auto* piece = new Segment(pieceStart, pieceEnd, segment->GetLine(), segment->GetDirection(), pattern, this);
            CopyChain(entries, from, to, *piece);
            pieces.push_back(piece);
            from = to;
        }
    }
    TD_CHECK(pieces.size() > m_Segments.size());
    for (Segment* segment : m_Segments)
        delete segment;
    m_Segments = std::move(pieces);
}

void Shape2D::UpdateMeshOutlineLength()
{
    float length = 0.0f;
    for (const Segment* segment : m_Segments) {
        const UBPOnSegmentList& entries = segment->GetEntries();
        for (std::size_t i = 0; i + 1 < entries.Size(); ++i)
            length += Distance2D(entries[i]->GetPosition(), entries[i + 1]->GetPosition());
    }
    m_LineList.SetMeshOutlineLength(length);
    if (GetType() == ElementType2DPattern)
        ForEachInternalShape([](Shape2D& child) { child.UpdateMeshOutlineLength(); });
}

void Shape2D::ComputeSegmentPositions()
{
    const float length = m_LineList.GetMeshOutlineLength();
    TD_CHECK(length > 0.0f && !m_Segments.empty());
    float sum = 0.0f;
    for (Segment* segment : m_Segments) {
        UBPOnSegmentList& entries = segment->GetEntries();
        TD_CHECK(entries.Size() >= 2);
        entries[0]->SetMeshPosition(sum / length);
        for (std::size_t i = 1; i < entries.Size(); ++i) {
            sum += Distance2D(entries[i - 1]->GetPosition(), entries[i]->GetPosition());
            entries[i]->SetMeshPosition(sum / length);
        }
    }
    for (Line* line : m_LineList)
        line->SetMeshSpan(0.0f, 1.0f);
    const std::size_t count = m_Segments.size();
    for (std::size_t j = 0; j < count; ++j) {
        const std::size_t next = (j + 1) % count;
        Line* line = m_Segments[j]->GetLine();
        Line* nextLine = m_Segments[next]->GetLine();
        if (line == nextLine || !line || !nextLine)
            continue;
        const float position = m_Segments[j]->GetEntries().Back()->GetMeshPosition();
        line->SetMeshSpan(line->GetMeshSpanStart(), position);
        if (next != 0)
            nextLine->SetMeshSpan(position, nextLine->GetMeshSpanEnd());
    }
    if (GetType() == ElementType2DPattern)
        ForEachInternalShape([](Shape2D& child) { child.ComputeSegmentPositions(); });
}

bool Shape2D::CheckSegmentChains()
{
    for (const Segment* segment : m_Segments) {
        const UBPOnSegmentList& entries = segment->GetEntries();
        if (entries.Size() < 2)
            return false;
        for (std::size_t i = 0; i + 1 < entries.Size(); ++i) {
            TD_CHECK(entries[i]->GetRootUBP() != entries[i + 1]->GetRootUBP());
            TD_CHECK(!(Distance2D(entries[i]->GetPosition(), entries[i + 1]->GetPosition()) < MIN_ENTRY_DISTANCE));
        }
    }
    bool valid = true;
    if (GetType() == ElementType2DPattern)
        ForEachInternalShape([&](Shape2D& child) { valid = valid && child.CheckSegmentChains(); });
    return valid;
}

void Shape2D::ClearSegments()
{
    for (Segment* segment : m_Segments)
        delete segment;
    m_Segments.clear();
    if (GetType() == ElementType2DPattern)
        ForEachInternalShape([](Shape2D& child) { child.ClearSegments(); });
}

void Shape2D::UpdateLineCaches()
{
    m_LineList.ClearSeamLinks();
    if (GetType() == ElementType2DPattern)
        ForEachInternalShape([](Shape2D& child) { child.UpdateLineCaches(); });
}

} // namespace Tandrel
