#include "PatternEditor/Geometry/UBP.h"

#include "Common/ErrorReport.h"
#include "PatternEditor/Geometry/Segment.h"
#include "PatternEditor/Shapes/Shape2D.h"
#include "PatternEditor/Geometry/UBPOnSegment.h"

namespace Tandrel {

UBP::UBP(const vec2& position, Shape2D* shape)
    : m_shape(shape)
    , m_position(position)
    , m_parent(this)
    , m_connected {this}
{
    m_boundary = IsOnPatternOutline();
}

UBP* UBP::FindRoot()
{
    return const_cast<UBP*>(static_cast<const UBP*>(this)->FindRoot());
}

const UBP* UBP::FindRoot() const
{
    const UBP* root = this;
    while (!root->IsRoot())
        root = root->m_parent;
    // Point the whole path at the root: later finds take one step.
    const UBP* vertex = this;
    while (vertex != root) {
        const UBP* parent = vertex->m_parent;
        vertex->m_parent = const_cast<UBP*>(root);
        vertex = parent;
    }
    return root;
}

bool UBP::IsConnectedTo(const UBP* other) const
{
    TD_CHECK(other != nullptr);
    const UBP* a = FindRoot();
    const UBP* b = other->FindRoot();
    const auto reaches = [](const UBP* from, const UBP* to) {
        for (const UBP* member : from->m_connected) {
            if (member->m_previous && member->m_previous->FindRoot() == to)
                return true;
            if (member->m_next && member->m_next->FindRoot() == to)
                return true;
        }
        return false;
    };
    return reaches(a, b) || reaches(b, a);
}

void UBP::MergeInto(UBP* other)
{
    UBP* root = other->FindRoot();
    UBP* parent = m_parent ? m_parent : this;
    if (m_boundary || parent->m_boundary || other->m_boundary || root->m_boundary) {
        m_boundary = true;
        parent->m_boundary = true;
        other->m_boundary = true;
        root->m_boundary = true;
    }
    m_parent = root;
    m_fixed = true;
    root->m_fixed = true;
    if (root != this)
        root->m_connected.insert(m_connected.begin(), m_connected.end());
}

bool UBP::TryMerge(UBP* other)
{
    if (other == this)
        return true;
    if (IsConnectedTo(other))
        return false;
    const bool thisOnOutline = IsOnPatternOutline();
    const bool otherOnOutline = other->IsOnPatternOutline();
    if (thisOnOutline && otherOnOutline)
        return false;
    m_sewn = true;
    other->m_sewn = true;
    if (thisOnOutline && !otherOnOutline)
        other->MergeInto(this);
    else
        MergeInto(other);
    return true;
}

void UBP::Detach()
{
    UBP* root = FindRoot();
    if (root == this)
        return;
    // Members that reach the root through this vertex stay in the group.
    for (UBP* member : root->m_connected) {
        if (member != this && member->m_parent == this)
            member->m_parent = root;
    }
    root->m_connected.erase(this);
    m_parent = this;
    m_connected = {this};
}

UBP* UBP::AttachToSegment(Segment& segment)
{
    UBPOnSegmentList& entries = segment.GetEntries();
    entries.Renumber();
    TD_CHECK(entries.Size() >= 2);
    const unsigned span = entries.NearestSpan(this, 0, static_cast<unsigned>(entries.Size() - 1));
    m_previous = entries[span]->GetVertex();
    m_next = entries[span + 1]->GetVertex();
    return m_next;
}

bool UBP::IsMeshVertex() const
{
    return IsRoot() && m_inUse && (m_boundary || !m_excluded);
}

bool UBP::IsOnPatternOutline() const
{
    return m_shape && IsPatternOrHole(*m_shape);
}

} // namespace Tandrel
