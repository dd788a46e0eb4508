#include "Simulation/Solver/ThreadChoice.h"

#include <algorithm>
#include <limits>

namespace Tandrel {

namespace {

// Each count of the descent is timed this often before it is judged: the
// first run of a count may pay for caches and pages the others warmed.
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
    m_Candidates[m_CandidateCount++].threads = limit;
    int power = 1;
    while (power * 2 < limit)
        power *= 2;
    for (; power >= 1 && m_CandidateCount < MaxCandidates; power /= 2) {
        if (power < limit)
            m_Candidates[m_CandidateCount++].threads = power;
    }
    for (int k = 0; k < m_CandidateCount; ++k) {
        Candidate& candidate = m_Candidates[k];
        candidate.samples = 0;
        candidate.nextProbe = UntriedWait;
        candidate.wait = UntriedWait;
    }
    m_Best = 0;
    m_Descent = 0;
    m_Probe = -1;
    m_Runs = 0;
}

double ThreadChoice::Typical(int candidate) const
{
    const Candidate& c = m_Candidates[candidate];
    const double* t = c.times;
    static_assert(Kept == 3, "the median below takes three times");
    switch (std::min(c.samples, Kept)) {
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

int ThreadChoice::DescentStep()
{
    while (m_Descent < m_CandidateCount) {
        if (m_Candidates[m_Descent].samples < ExploredSamples)
            return m_Descent;
        const bool faster = m_Descent == 0 || Typical(m_Descent) < Typical(m_Best);
        if (faster)
            m_Best = m_Descent;
        const int last = m_Descent;
        ++m_Descent;
        if (!faster || m_Descent == m_CandidateCount) {
            // Over: the counts it timed and lost are timed again soon; the
            // ones it did not reach keep their first probe at UntriedWait.
            for (int k = 0; k <= last; ++k) {
                if (k != m_Best) {
                    m_Candidates[k].wait = FirstProbeWait;
                    m_Candidates[k].nextProbe = m_Runs + FirstProbeWait;
                }
            }
            m_Descent = m_CandidateCount;
        }
    }
    return -1;
}

int ThreadChoice::DueProbe() const
{
    int due = -1;
    for (int k = 0; k < m_CandidateCount; ++k) {
        if (k == m_Best || m_Candidates[k].nextProbe > m_Runs)
            continue;
        if (due < 0 || m_Candidates[k].nextProbe < m_Candidates[due].nextProbe)
            due = k;
    }
    return due;
}

void ThreadChoice::Replace(int best)
{
    Candidate& beaten = m_Candidates[m_Best];
    beaten.wait = FirstProbeWait;
    beaten.nextProbe = m_Runs + FirstProbeWait;
    m_Best = best;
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
    int chosen = DescentStep();
    if (chosen < 0 && m_Probe < 0) {
        m_Probe = DueProbe();
        // A probe judges the count by a fresh time alone.
        if (m_Probe >= 0)
            m_Candidates[m_Probe].samples = 0;
    }
    if (chosen < 0)
        chosen = m_Probe >= 0 ? m_Probe : m_Best;
    m_CurrentCandidate = chosen;
    m_Current = m_Candidates[chosen].threads;
    return m_Current;
}

void ThreadChoice::Report(double seconds, double work)
{
    const int k = m_CurrentCandidate;
    if (k < 0 || k >= m_CandidateCount)
        return;
    Candidate& candidate = m_Candidates[k];
    candidate.times[candidate.samples % Kept] = seconds / std::max(work, 1e-12);
    ++candidate.samples;
    // Keeps the counter small; the ring index only needs its remainder.
    if (candidate.samples >= 1000 * Kept)
        candidate.samples -= 999 * Kept;
    if (m_Descent < m_CandidateCount)
        return;
    if (k == m_Probe) {
        m_Probe = -1;
        if (Typical(k) < Typical(m_Best)) {
            Replace(k);
        } else {
            candidate.wait = std::min(2 * candidate.wait, LongestProbeWait);
            candidate.nextProbe = m_Runs + candidate.wait;
        }
    } else if (k == m_Best) {
        // The best has slowed below the last time of a beaten count: that
        // count runs again, and its own times judge it.
        int fastest = m_Best;
        for (int j = 0; j < m_CandidateCount; ++j) {
            if (Typical(j) < Typical(fastest))
                fastest = j;
        }
        if (fastest != m_Best)
            Replace(fastest);
    }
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
