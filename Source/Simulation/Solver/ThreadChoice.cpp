#include "Simulation/Solver/ThreadChoice.h"

#include <algorithm>
#include <limits>

namespace Tandrel {

namespace {

// Each candidate is timed this often before the choice settles.
constexpr int ExploredSamples = 2;

int FixedThreads = 0;

} // namespace

void ThreadChoice::FixCount(int threads)
{
    FixedThreads = std::max(0, threads);
}

int ThreadChoice::FixedCount()
{
    return FixedThreads;
}

void ThreadChoice::Reset(int limit)
{
    m_Limit = limit;
    m_CandidateCount = 0;
    m_Candidates[m_CandidateCount++] = limit;
    int power = 1;
    while (power * 2 < limit)
        power *= 2;
    for (; power >= 1 && m_CandidateCount < MaxCandidates; power /= 2) {
        if (power < limit)
            m_Candidates[m_CandidateCount++] = power;
    }
    for (int k = 0; k < MaxCandidates; ++k)
        m_Samples[k] = 0;
    m_Runs = 0;
}

double ThreadChoice::Typical(int candidate) const
{
    const double* t = m_Times[candidate];
    static_assert(Kept == 3, "the median below takes three times");
    switch (std::min(m_Samples[candidate], Kept)) {
    case 0:
        return std::numeric_limits<double>::max();
    case 1:
        return t[0];
    case 2:
        return std::min(t[0], t[1]);
    default:
        return std::max(std::min(t[0], t[1]), std::min(std::max(t[0], t[1]), t[2]));
    }
}

int ThreadChoice::Choose(int limit)
{
    limit = std::max(1, limit);
    if (FixedThreads > 0) {
        m_CurrentCandidate = -1;
        m_Current = std::min(FixedThreads, limit);
        return m_Current;
    }
    if (limit != m_Limit)
        Reset(limit);
    ++m_Runs;
    int chosen = -1;
    for (int k = 0; k < m_CandidateCount && chosen < 0; ++k) {
        if (m_Samples[k] < ExploredSamples)
            chosen = k;
    }
    if (chosen < 0) {
        int best = 0;
        for (int k = 1; k < m_CandidateCount; ++k) {
            if (Typical(k) < Typical(best))
                best = k;
        }
        chosen = best;
        if (m_Runs % ProbeInterval == 0 && m_CandidateCount > 1) {
            // Neighbours in the descending list: one more or one fewer.
            m_ProbeUp = !m_ProbeUp;
            const int up = best - 1, down = best + 1;
            if (m_ProbeUp)
                chosen = up >= 0 ? up : down;
            else
                chosen = down < m_CandidateCount ? down : up;
        }
    }
    m_CurrentCandidate = chosen;
    m_Current = m_Candidates[chosen];
    return m_Current;
}

void ThreadChoice::Report(double seconds, double work)
{
    if (m_CurrentCandidate < 0 || m_CurrentCandidate >= m_CandidateCount)
        return;
    const double perWork = seconds / std::max(work, 1e-12);
    const int k = m_CurrentCandidate;
    m_Times[k][m_Samples[k] % Kept] = perWork;
    ++m_Samples[k];
    // Keeps the counter small; the ring index only needs its remainder.
    if (m_Samples[k] >= 1000 * Kept)
        m_Samples[k] -= 999 * Kept;
}

ThreadChoice::Run::Run(ThreadChoice& choice, int limit, double work)
    : m_Choice(choice)
    , m_Work(work)
    , m_Threads(choice.Choose(limit))
    , m_Start(std::chrono::steady_clock::now())
{
}

ThreadChoice::Run::~Run()
{
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - m_Start;
    m_Choice.Report(elapsed.count(), m_Work);
}

} // namespace Tandrel
