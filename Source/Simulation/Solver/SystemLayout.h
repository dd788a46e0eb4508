// The index structures of the implicit step's system A Δx = b, derived from
// the solver's topology and rebuilt only when it changes (build, read,
// weld, merge, added wings): a vertex order for locality, the block rows
// of the static springs in that order, and the lists through which each
// spring gathers the blocks its triangles and bending wings compute and
// each vertex gathers their forces. With them every pass of the assembly
// and of the conjugate gradient writes only its own elements: no
// per-thread accumulation buffers, and sums in an order that does not
// depend on the number of threads. The system product scatters each
// spring once, by fixed partitions of consecutive internal vertices in two
// phases: the partitions of even number with the springs whose lower end
// they hold, then the odd ones; a spring reaches at most the next
// partition, so no two threads of a phase write one vertex, and the sums
// keep their order at any thread count. The few springs that reach
// further are gathered by their two rows. The solver owns one layout;
// callers never see the internal order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tandrel {

class BendingWing;
class DeforZelmTriangle;
class Spring;

class SystemLayout {
public:
    // One off-diagonal entry of a row: the vertex at the spring's other
    // end (internal index) and the spring's slot; FlagOtherEnd is set when
    // the row's vertex is the spring's second end.
    struct Entry {
        uint32_t neighbour;
        uint32_t slot;
    };
    static constexpr uint32_t FlagOtherEnd = 0x80000000u;
    static constexpr uint32_t SlotMask = 0x7fffffffu;

    // Per wing the six block contributions (coefficients 7 to 12 of the
    // wing): the edge spring each goes to and whether it uses the normal
    // of triangle 2.
    static constexpr int WingBlockCount = 6;
    static constexpr int WingBlockSpring[WingBlockCount] = {0, 1, 2, 2, 3, 4};
    static constexpr bool WingBlockSecondNormal[WingBlockCount] = {false, false, false, true, true, true};
    // Wing force roles of a vertex: tip 1, tip 2, hinge 1, hinge 2.
    static constexpr int WingRoleCount = 4;

    void Build(uint32_t vertexCount, const std::vector<uint32_t>& indices, const std::vector<Spring>& springs,
        const std::vector<DeforZelmTriangle>& triangles, const std::vector<BendingWing>& wings, bool reorder);
    // True when the layout was built for arrays of these sizes and this
    // topology version.
    bool Matches(uint64_t version, uint32_t vertexCount, size_t springCount, size_t triangleCount,
        size_t wingCount) const;
    void SetVersion(uint64_t version) { m_Version = version; }
    void Clear();

    uint32_t VertexCount() const { return static_cast<uint32_t>(m_Order.size()); }
    uint32_t SlotCount() const { return static_cast<uint32_t>(m_SlotSpring.size()); }
    // Springs with a slot in the rows come first; the others (bending
    // cross springs, whose blocks stay zero unless they are elastic) have
    // slots from RowSlotCount on and enter a step's product only when
    // their block is not zero.
    uint32_t RowSlotCount() const { return m_RowSlotCount; }

    // Internal index k holds external vertex Order()[k]; Rank() inverts it.
    const std::vector<uint32_t>& Order() const { return m_Order; }
    const std::vector<uint32_t>& Rank() const { return m_Rank; }
    const std::vector<uint32_t>& SlotSpring() const { return m_SlotSpring; }
    const std::vector<uint32_t>& SpringSlot() const { return m_SpringSlot; }

    // Rows by internal vertex: [RowStart()[k], RowStart()[k + 1]).
    const std::vector<uint32_t>& RowStart() const { return m_RowStart; }
    const std::vector<Entry>& Rows() const { return m_Rows; }

    // Per spring (by its index): 3 t + e for each triangle t whose edge e
    // is the spring, in triangle order; WingBlockCount w + j for each block
    // j of wing w that goes to it, in wing order.
    const std::vector<uint32_t>& SpringTriangleStart() const { return m_SpringTriangleStart; }
    const std::vector<uint32_t>& SpringTriangles() const { return m_SpringTriangles; }
    const std::vector<uint32_t>& SpringWingStart() const { return m_SpringWingStart; }
    const std::vector<uint32_t>& SpringWings() const { return m_SpringWings; }

    // The product's partitions: PartitionSize() consecutive internal
    // vertices each (a multiple of the reduction block), the last one
    // shorter. The row slots of partition q (lower end in it) are
    // [PartitionSlotStart()[q], PartitionSlotStart()[q + 1]).
    uint32_t PartitionSize() const { return m_PartitionSize; }
    uint32_t PartitionCount() const { return m_PartitionCount; }
    const std::vector<uint32_t>& PartitionSlotStart() const { return m_PartitionSlotStart; }
    // Per row slot the internal ends, lower first; FlagFar marks the upper
    // end of a spring that reaches beyond the next partition: its two rows
    // gather it instead.
    struct Ends {
        uint32_t lower;
        uint32_t upper;
    };
    static constexpr uint32_t FlagFar = 0x80000000u;
    const std::vector<Ends>& SlotEnds() const { return m_SlotEnds; }
    // Rows of the far springs by internal vertex.
    const std::vector<uint32_t>& FarRowStart() const { return m_FarRowStart; }
    const std::vector<Entry>& FarRows() const { return m_FarRows; }

    // Per internal vertex: 3 t + k for each triangle t with the vertex as
    // corner k; WingRoleCount w + role for each wing it belongs to.
    const std::vector<uint32_t>& VertexTriangleStart() const { return m_VertexTriangleStart; }
    const std::vector<uint32_t>& VertexTriangles() const { return m_VertexTriangles; }
    const std::vector<uint32_t>& VertexWingStart() const { return m_VertexWingStart; }
    const std::vector<uint32_t>& VertexWings() const { return m_VertexWings; }

private:
    void BuildOrder(uint32_t vertexCount, const std::vector<Spring>& springs, bool reorder);
    void BuildSlots(const std::vector<Spring>& springs);
    void BuildRows(const std::vector<Spring>& springs);
    void BuildPartitions();
    void BuildSpringSources(const std::vector<DeforZelmTriangle>& triangles, const std::vector<BendingWing>& wings);
    void BuildVertexSources(const std::vector<uint32_t>& indices, const std::vector<BendingWing>& wings);

    uint64_t m_Version = 0;
    size_t m_SpringCount = 0;
    size_t m_TriangleCount = 0;
    size_t m_WingCount = 0;
    bool m_Built = false;
    std::vector<uint32_t> m_Order;
    std::vector<uint32_t> m_Rank;
    std::vector<uint32_t> m_SlotSpring;
    std::vector<uint32_t> m_SpringSlot;
    uint32_t m_RowSlotCount = 0;
    std::vector<uint32_t> m_RowStart;
    std::vector<Entry> m_Rows;
    uint32_t m_PartitionSize = 1;
    uint32_t m_PartitionCount = 0;
    std::vector<uint32_t> m_PartitionSlotStart;
    std::vector<Ends> m_SlotEnds;
    std::vector<uint32_t> m_FarRowStart;
    std::vector<Entry> m_FarRows;
    std::vector<uint32_t> m_SpringTriangleStart;
    std::vector<uint32_t> m_SpringTriangles;
    std::vector<uint32_t> m_SpringWingStart;
    std::vector<uint32_t> m_SpringWings;
    std::vector<uint32_t> m_VertexTriangleStart;
    std::vector<uint32_t> m_VertexTriangles;
    std::vector<uint32_t> m_VertexWingStart;
    std::vector<uint32_t> m_VertexWings;
};

} // namespace Tandrel
