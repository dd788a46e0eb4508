// Hands the chunks of a parallel loop to whichever thread of the team asks
// next, so that a thread that runs slow (its core shared with another
// program) takes fewer of them and the others take the rest. The loop's
// passes are numbered on by the callers, the same numbers on every thread
// and increasing over the owner's life: the state holds the latest pass and
// its next chunk, so a pass needs no reset and no barrier before it. A pass
// may begin only when every chunk of the one before is claimed, which
// holds for a thread that left the earlier pass's loop. Which thread takes
// a chunk must change nothing the chunk computes.
#pragma once

#include <atomic>
#include <cstdint>

namespace Tandrel {

class ChunkClaims {
public:
    ChunkClaims() = default;
    // Copies start unclaimed: the copy's owner numbers its own passes.
    ChunkClaims(const ChunkClaims&) {}
    ChunkClaims& operator=(const ChunkClaims&)
    {
        m_State.store(0, std::memory_order_relaxed);
        return *this;
    }

    // The next unclaimed chunk of pass `pass`, of `count` chunks (fewer
    // than 2^24), into `chunk`; false once every chunk of the pass is
    // claimed.
    bool Claim(uint64_t pass, uint32_t count, uint32_t& chunk)
    {
        const uint64_t own = pass & PassMask;
        uint64_t state = m_State.load(std::memory_order_relaxed);
        for (;;) {
            const uint64_t seen = state >> ChunkBits;
            uint64_t next = state & ChunkMask;
            if (seen != own || state == 0) {
                // Passes differ by little: the difference, modulo the
                // pass field, tells a later pass from an earlier one. A
                // state of 0 has had no claim.
                const uint64_t ahead = (seen - own) & PassMask;
                if (state != 0 && ahead < PassMask / 2)
                    return false;
                next = 0;
            }
            if (next >= count)
                return false;
            if (m_State.compare_exchange_weak(state, (own << ChunkBits) | (next + 1), std::memory_order_relaxed)) {
                chunk = static_cast<uint32_t>(next);
                return true;
            }
        }
    }

private:
    static constexpr int ChunkBits = 24;
    static constexpr uint64_t ChunkMask = (uint64_t {1} << ChunkBits) - 1;
    static constexpr uint64_t PassMask = (uint64_t {1} << (64 - ChunkBits)) - 1;

    // The pass (modulo the field) above the next chunk's number; 0 before
    // the first claim (a claim leaves a next chunk of at least 1).
    alignas(64) std::atomic<uint64_t> m_State {0};
    char m_Padding[64 - sizeof(std::atomic<uint64_t>)] {};
};

} // namespace Tandrel
