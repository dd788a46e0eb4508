#include "Simulation/Solver/SystemLayout.h"

#include "Simulation/Solver/BendingWing.h"
#include "Simulation/Solver/DeforZelmTriangle.h"
#include "Simulation/Solver/Spring.h"
#include "Simulation/Solver/VertexOrder.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace Tandrel {

namespace {

bool InRows(const Spring& spring)
{
    return spring.m_Type != Spring::BendingCross;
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
    BuildSpringSources(triangles, wings);
    BuildVertexSources(indices, wings);
    m_Built = true;
}

void SystemLayout::BuildOrder(uint32_t vertexCount, const std::vector<Spring>& springs, bool reorder)
{
    if (reorder) {
        std::vector<uint32_t> ends;
        ends.reserve(2 * springs.size());
        for (const Spring& spring : springs) {
            ends.push_back(spring.m_VertexA);
            ends.push_back(spring.m_VertexB);
        }
        CuthillMcKeeOrder(vertexCount, ends.data(), static_cast<uint32_t>(springs.size()), m_Order);
    } else {
        m_Order.resize(vertexCount);
        std::iota(m_Order.begin(), m_Order.end(), 0u);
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

void SystemLayout::BuildSpringSources(
    const std::vector<DeforZelmTriangle>& triangles, const std::vector<BendingWing>& wings)
{
    const uint32_t slotCount = SlotCount();
    const auto slotOf = [&](uint32_t spring) { return spring < m_SpringSlot.size() ? m_SpringSlot[spring] : UINT32_MAX; };

    m_SlotTriangleStart.assign(slotCount + 1, 0);
    for (const DeforZelmTriangle& triangle : triangles) {
        for (uint32_t spring : triangle.m_EdgeSprings) {
            if (slotOf(spring) != UINT32_MAX)
                ++m_SlotTriangleStart[slotOf(spring) + 1];
        }
    }
    PrefixSums(m_SlotTriangleStart);
    m_SlotTriangles.assign(m_SlotTriangleStart[slotCount], 0);
    std::vector<uint32_t> fill(m_SlotTriangleStart.begin(), m_SlotTriangleStart.end() - 1);
    for (uint32_t t = 0; t < triangles.size(); ++t) {
        for (uint32_t e = 0; e < 3; ++e) {
            const uint32_t slot = slotOf(triangles[t].m_EdgeSprings[e]);
            if (slot != UINT32_MAX)
                m_SlotTriangles[fill[slot]++] = 3 * t + e;
        }
    }

    m_SlotWingStart.assign(slotCount + 1, 0);
    for (const BendingWing& wing : wings) {
        for (int j = 0; j < WingBlockCount; ++j) {
            const uint32_t slot = slotOf(wing.m_EdgeSprings[WingBlockSpring[j]]);
            if (slot != UINT32_MAX)
                ++m_SlotWingStart[slot + 1];
        }
    }
    PrefixSums(m_SlotWingStart);
    m_SlotWings.assign(m_SlotWingStart[slotCount], 0);
    fill.assign(m_SlotWingStart.begin(), m_SlotWingStart.end() - 1);
    for (uint32_t w = 0; w < wings.size(); ++w) {
        for (int j = 0; j < WingBlockCount; ++j) {
            const uint32_t slot = slotOf(wings[w].m_EdgeSprings[WingBlockSpring[j]]);
            if (slot != UINT32_MAX)
                m_SlotWings[fill[slot]++] = WingBlockCount * w + static_cast<uint32_t>(j);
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
