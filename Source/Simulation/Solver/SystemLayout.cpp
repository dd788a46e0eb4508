#include "Simulation/Solver/SystemLayout.h"

#include "Simulation/Solver/BendingWing.h"
#include "Simulation/Solver/DeforZelmTriangle.h"
#include "Simulation/Solver/Spring.h"
#include "Simulation/Solver/ThreadShare.h"
#include "Simulation/Solver/VertexOrder.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace Tandrel {

namespace {

// Partitions are at most this fraction of the vertices long where the
// springs' reach allows.
constexpr uint32_t MinPartitionsPerMesh = 16;

bool InRows(const Spring& spring)
{
    return spring.m_Type != Spring::BendingCross;
}

// The new order is taken only when it brings the springs' ends this much
// closer.
constexpr float ReorderGain = 0.75f;

// How far apart in an order (rank) the ends of nearly every spring lie: the
// 99th percentile of the distances.
uint32_t Reach(const std::vector<uint32_t>& ends, const std::vector<uint32_t>& rank)
{
    std::vector<uint32_t> spans;
    spans.reserve(ends.size() / 2);
    for (size_t k = 0; k + 1 < ends.size(); k += 2) {
        const uint32_t a = rank[ends[k]], b = rank[ends[k + 1]];
        spans.push_back(a > b ? a - b : b - a);
    }
    if (spans.empty())
        return 0;
    const size_t at = spans.size() - 1 - spans.size() / 100;
    std::nth_element(spans.begin(), spans.begin() + static_cast<std::ptrdiff_t>(at), spans.end());
    return spans[at] + 1;
}

// Turns per-item counts (at index + 1) into start offsets.
void PrefixSums(std::vector<uint32_t>& start)
{
    for (size_t k = 1; k < start.size(); ++k)
        start[k] += start[k - 1];
}

} // namespace

void SystemLayout::Clear()
{
    *this = SystemLayout();
}

bool SystemLayout::Matches(
    uint64_t version, uint32_t vertexCount, size_t springCount, size_t triangleCount, size_t wingCount) const
{
    return m_Built && m_Version == version && m_Order.size() == vertexCount && m_SpringCount == springCount
        && m_TriangleCount == triangleCount && m_WingCount == wingCount;
}

void SystemLayout::Build(uint32_t vertexCount, const std::vector<uint32_t>& indices, const std::vector<Spring>& springs,
    const std::vector<DeforZelmTriangle>& triangles, const std::vector<BendingWing>& wings, bool reorder)
{
    m_SpringCount = springs.size();
    m_TriangleCount = triangles.size();
    m_WingCount = wings.size();
    BuildOrder(vertexCount, springs, reorder);
    BuildSlots(springs);
    BuildRows(springs);
    BuildPartitions();
    BuildSpringSources(triangles, wings);
    BuildVertexSources(indices, wings);
    m_Built = true;
}

void SystemLayout::BuildOrder(uint32_t vertexCount, const std::vector<Spring>& springs, bool reorder)
{
    m_Order.resize(vertexCount);
    std::iota(m_Order.begin(), m_Order.end(), 0u);
    if (reorder) {
        std::vector<uint32_t> ends;
        ends.reserve(2 * springs.size());
        for (const Spring& spring : springs) {
            if (InRows(spring) && spring.m_VertexA < vertexCount && spring.m_VertexB < vertexCount) {
                ends.push_back(spring.m_VertexA);
                ends.push_back(spring.m_VertexB);
            }
        }
        std::vector<uint32_t> order;
        CuthillMcKeeOrder(vertexCount, ends.data(), static_cast<uint32_t>(ends.size() / 2), order);
        std::vector<uint32_t> rank(vertexCount, 0);
        for (uint32_t k = 0; k < vertexCount; ++k)
            rank[order[k]] = k;
        // A mesh that already comes in an order as local (a regular grid,
        // say) keeps it: its callers' arrays are then read in sequence too.
        if (Reach(ends, rank) < ReorderGain * Reach(ends, m_Order))
            m_Order.swap(order);
    }
    m_Rank.assign(vertexCount, 0);
    for (uint32_t k = 0; k < vertexCount; ++k)
        m_Rank[m_Order[k]] = k;
}

void SystemLayout::BuildSlots(const std::vector<Spring>& springs)
{
    const uint32_t springCount = static_cast<uint32_t>(springs.size());
    const uint32_t vertexCount = static_cast<uint32_t>(m_Order.size());
    // Row springs by their lower end in the internal order, so that a row
    // sweep reads the blocks nearly in sequence; a spring with an end
    // outside the mesh keeps no row.
    const auto lowerEnd = [&](const Spring& spring) {
        return std::min(m_Rank[spring.m_VertexA], m_Rank[spring.m_VertexB]);
    };
    const auto valid = [&](const Spring& spring) {
        return spring.m_VertexA < vertexCount && spring.m_VertexB < vertexCount;
    };
    std::vector<uint32_t> start(vertexCount + 1, 0);
    for (const Spring& spring : springs) {
        if (InRows(spring) && valid(spring))
            ++start[lowerEnd(spring) + 1];
    }
    PrefixSums(start);
    m_RowSlotCount = start[vertexCount];
    m_SlotSpring.assign(springCount, 0);
    std::vector<uint32_t> fill(start.begin(), start.end() - 1);
    uint32_t others = m_RowSlotCount;
    for (uint32_t s = 0; s < springCount; ++s) {
        const Spring& spring = springs[s];
        if (InRows(spring) && valid(spring))
            m_SlotSpring[fill[lowerEnd(spring)]++] = s;
        else
            m_SlotSpring[others++] = s;
    }
    m_SpringSlot.assign(springCount, 0);
    for (uint32_t slot = 0; slot < springCount; ++slot)
        m_SpringSlot[m_SlotSpring[slot]] = slot;
}

void SystemLayout::BuildRows(const std::vector<Spring>& springs)
{
    const uint32_t vertexCount = static_cast<uint32_t>(m_Order.size());
    m_RowStart.assign(vertexCount + 1, 0);
    for (uint32_t slot = 0; slot < m_RowSlotCount; ++slot) {
        const Spring& spring = springs[m_SlotSpring[slot]];
        ++m_RowStart[m_Rank[spring.m_VertexA] + 1];
        ++m_RowStart[m_Rank[spring.m_VertexB] + 1];
    }
    PrefixSums(m_RowStart);
    m_Rows.assign(m_RowStart[vertexCount], Entry {0, 0});
    std::vector<uint32_t> fill(m_RowStart.begin(), m_RowStart.end() - 1);
    // Slots in order, so every row lists its springs by slot.
    for (uint32_t slot = 0; slot < m_RowSlotCount; ++slot) {
        const Spring& spring = springs[m_SlotSpring[slot]];
        const uint32_t a = m_Rank[spring.m_VertexA];
        const uint32_t b = m_Rank[spring.m_VertexB];
        m_Rows[fill[a]++] = Entry {b, slot};
        m_Rows[fill[b]++] = Entry {a, slot | FlagOtherEnd};
    }
}

void SystemLayout::BuildPartitions()
{
    const uint32_t vertexCount = static_cast<uint32_t>(m_Order.size());
    m_SlotEnds.assign(m_RowSlotCount, Ends {0, 0});
    std::vector<uint32_t> ends;
    ends.reserve(2 * m_RowSlotCount);
    for (uint32_t v = 0; v < vertexCount; ++v) {
        for (uint32_t k = m_RowStart[v]; k < m_RowStart[v + 1]; ++k) {
            const Entry& entry = m_Rows[k];
            if (entry.slot & FlagOtherEnd)
                continue;
            const uint32_t other = entry.neighbour;
            m_SlotEnds[entry.slot] = Ends {std::min(v, other), std::max(v, other)};
            ends.push_back(v);
            ends.push_back(other);
        }
    }
    // Partitions as long as nearly every spring's reach, in whole reduction
    // blocks, and no longer than a sixteenth of the mesh where the springs
    // allow, so that eight threads find work in both phases.
    std::vector<uint32_t> identity(vertexCount);
    std::iota(identity.begin(), identity.end(), 0u);
    const uint32_t reach = Reach(ends, identity);
    const auto wholeBlocks = [](uint32_t count) {
        return std::max(ReductionBlockSize, ReductionBlockCount(count) * ReductionBlockSize);
    };
    m_PartitionSize = std::min(wholeBlocks(reach), wholeBlocks(vertexCount / MinPartitionsPerMesh));
    m_PartitionCount = (vertexCount + m_PartitionSize - 1) / m_PartitionSize;

    // Row slots are sorted by their lower end, so each partition's are one
    // range.
    m_PartitionSlotStart.assign(m_PartitionCount + 1, m_RowSlotCount);
    uint32_t slot = 0;
    for (uint32_t q = 0; q < m_PartitionCount; ++q) {
        while (slot < m_RowSlotCount && m_SlotEnds[slot].lower < q * m_PartitionSize)
            ++slot;
        m_PartitionSlotStart[q] = slot;
    }

    const auto far = [this](const Ends& ends) {
        return ends.upper / m_PartitionSize > ends.lower / m_PartitionSize + 1;
    };
    m_FarRowStart.assign(vertexCount + 1, 0);
    for (const Ends& ends : m_SlotEnds) {
        if (far(ends)) {
            ++m_FarRowStart[ends.lower + 1];
            ++m_FarRowStart[ends.upper + 1];
        }
    }
    PrefixSums(m_FarRowStart);
    m_FarRows.assign(m_FarRowStart[vertexCount], Entry {0, 0});
    std::vector<uint32_t> fill(m_FarRowStart.begin(), m_FarRowStart.end() - 1);
    for (uint32_t s = 0; s < m_RowSlotCount; ++s) {
        Ends& ends = m_SlotEnds[s];
        if (!far(ends))
            continue;
        m_FarRows[fill[ends.lower]++] = Entry {ends.upper, s};
        m_FarRows[fill[ends.upper]++] = Entry {ends.lower, s | FlagOtherEnd};
        ends.upper |= FlagFar;
    }
}

void SystemLayout::BuildSpringSources(
    const std::vector<DeforZelmTriangle>& triangles, const std::vector<BendingWing>& wings)
{
    const uint32_t springCount = static_cast<uint32_t>(m_SpringCount);
    m_SpringTriangleStart.assign(springCount + 1, 0);
    for (const DeforZelmTriangle& triangle : triangles) {
        for (uint32_t spring : triangle.m_EdgeSprings) {
            if (spring < springCount)
                ++m_SpringTriangleStart[spring + 1];
        }
    }
    PrefixSums(m_SpringTriangleStart);
    m_SpringTriangles.assign(m_SpringTriangleStart[springCount], 0);
    std::vector<uint32_t> fill(m_SpringTriangleStart.begin(), m_SpringTriangleStart.end() - 1);
    for (uint32_t t = 0; t < triangles.size(); ++t) {
        for (uint32_t e = 0; e < 3; ++e) {
            const uint32_t spring = triangles[t].m_EdgeSprings[e];
            if (spring < springCount)
                m_SpringTriangles[fill[spring]++] = 3 * t + e;
        }
    }

    m_SpringWingStart.assign(springCount + 1, 0);
    for (const BendingWing& wing : wings) {
        for (int j = 0; j < WingBlockCount; ++j) {
            const uint32_t spring = wing.m_EdgeSprings[WingBlockSpring[j]];
            if (spring < springCount)
                ++m_SpringWingStart[spring + 1];
        }
    }
    PrefixSums(m_SpringWingStart);
    m_SpringWings.assign(m_SpringWingStart[springCount], 0);
    fill.assign(m_SpringWingStart.begin(), m_SpringWingStart.end() - 1);
    for (uint32_t w = 0; w < wings.size(); ++w) {
        for (int j = 0; j < WingBlockCount; ++j) {
            const uint32_t spring = wings[w].m_EdgeSprings[WingBlockSpring[j]];
            if (spring < springCount)
                m_SpringWings[fill[spring]++] = WingBlockCount * w + static_cast<uint32_t>(j);
        }
    }
}

void SystemLayout::BuildVertexSources(const std::vector<uint32_t>& indices, const std::vector<BendingWing>& wings)
{
    const uint32_t vertexCount = static_cast<uint32_t>(m_Order.size());
    const auto rankOf = [&](uint32_t vertex) { return vertex < vertexCount ? m_Rank[vertex] : UINT32_MAX; };

    m_VertexTriangleStart.assign(vertexCount + 1, 0);
    for (uint32_t corner : indices) {
        if (rankOf(corner) != UINT32_MAX)
            ++m_VertexTriangleStart[rankOf(corner) + 1];
    }
    PrefixSums(m_VertexTriangleStart);
    m_VertexTriangles.assign(m_VertexTriangleStart[vertexCount], 0);
    std::vector<uint32_t> fill(m_VertexTriangleStart.begin(), m_VertexTriangleStart.end() - 1);
    for (uint32_t k = 0; k < indices.size(); ++k) {
        const uint32_t rank = rankOf(indices[k]);
        if (rank != UINT32_MAX)
            m_VertexTriangles[fill[rank]++] = k;
    }

    const auto roles = [](const BendingWing& wing) {
        return std::array<uint32_t, WingRoleCount> {wing.m_Tip1, wing.m_Tip2, wing.m_Hinge1, wing.m_Hinge2};
    };
    m_VertexWingStart.assign(vertexCount + 1, 0);
    for (const BendingWing& wing : wings) {
        for (uint32_t vertex : roles(wing)) {
            if (rankOf(vertex) != UINT32_MAX)
                ++m_VertexWingStart[rankOf(vertex) + 1];
        }
    }
    PrefixSums(m_VertexWingStart);
    m_VertexWings.assign(m_VertexWingStart[vertexCount], 0);
    fill.assign(m_VertexWingStart.begin(), m_VertexWingStart.end() - 1);
    for (uint32_t w = 0; w < wings.size(); ++w) {
        const auto vertices = roles(wings[w]);
        for (int role = 0; role < WingRoleCount; ++role) {
            const uint32_t rank = rankOf(vertices[role]);
            if (rank != UINT32_MAX)
                m_VertexWings[fill[rank]++] = WingRoleCount * w + static_cast<uint32_t>(role);
        }
    }
}

} // namespace Tandrel
