#include "Simulation/Solver/ThreadChoice.h"

#include "Simulation/Solver/FreeCores.h"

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

int ThreadChoice::InUse(int limit)
{
    // A fixed count is the benchmark's to set, whatever the load.
    return std::min(limit, FixedThreads > 0 ? FixedThreads : FreeCores::Count());
}

void ThreadChoice::Reset(int limit)
{
    m_Limit = limit;
    m_CandidateCount = 0;
    m_Candidates[m_CandidateCount++].threads = limit;
    if (limit > 1)
        m_Candidates[m_CandidateCount++].threads = 1;
    for (int k = 0; k < m_CandidateCount; ++k) {
        Candidate& candidate = m_Candidates[k];
        candidate.samples = 0;
        candidate.lastSeconds = 0.0;
        candidate.lastProcessorSeconds = -1.0;
        candidate.nextProbe = UntriedWait;
        candidate.wait = UntriedWait;
        candidate.lastRun = 0;
    }
    m_Best = 0;
    m_Descent = 0;
    m_Probe = -1;
    m_Runs = 0;
    m_Seconds = 0.0;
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
        // A first run at the limit whose threads mostly waited is judged
        // alone: a second would cost as much again.
        const bool judged = m_Descent == 0 && m_Candidates[0].samples > 0 && ThreadsWaited();
        if (m_Candidates[m_Descent].samples < ExploredSamples && !judged) {
            // One thread is timed now only after runs at the limit that were
            // short or that left the threads waiting; else it keeps its
            // first probe at UntriedWait.
            if (m_Descent > 0 && m_Candidates[m_Descent].samples == 0 && !CheapTrialOfOne())
                break;
            return m_Descent;
        }
        if (m_Descent == 0 || Typical(m_Descent) < Typical(m_Best))
            m_Best = m_Descent;
        ++m_Descent;
    }
    if (m_Descent < m_CandidateCount + 1) {
        // Over: a count it timed and lost is timed again soon.
        for (int k = 0; k < m_CandidateCount; ++k) {
            Candidate& candidate = m_Candidates[k];
            if (k != m_Best && candidate.samples > 0) {
                candidate.wait = FirstWaitOf(k);
                candidate.nextProbe = m_Runs + candidate.wait;
            }
        }
        m_Descent = m_CandidateCount + 1;
    }
    return -1;
}

bool ThreadChoice::ThreadsWaited() const
{
    const Candidate& limit = m_Candidates[0];
    return limit.lastProcessorSeconds >= 0.0 && limit.lastProcessorSeconds <= IdleThreadsFactor * limit.lastSeconds;
}

bool ThreadChoice::CheapTrialOfOne() const
{
    return m_Candidates[0].lastSeconds <= ShortRunSeconds || ThreadsWaited();
}

bool ThreadChoice::WantsProcessorTime() const
{
    return FixedThreads == 0 && m_CurrentCandidate == 0 && m_CandidateCount > 1 && m_Candidates[1].lastRun == 0;
}

uint64_t ThreadChoice::FirstWaitOf(int candidate) const
{
    uint64_t wait = FirstProbeWait;
    const double best = Typical(m_Best);
    const double ratio = best > 0.0 ? Typical(candidate) / best : 1.0;
    for (double factor = 1.0; factor < ratio && wait < LongestProbeWait; factor *= 2.0)
        wait *= 2;
    return std::min(wait, LongestProbeWait);
}

int ThreadChoice::DueProbe() const
{
    int due = -1;
    for (int k = 0; k < m_CandidateCount; ++k) {
        const Candidate& candidate = m_Candidates[k];
        const bool untriedTooLong
            = candidate.lastRun == 0 && (m_Seconds >= UntriedSeconds || CheapTrialOfOne());
        if (k == m_Best || (candidate.nextProbe > m_Runs && !untriedTooLong))
            continue;
        if (due < 0 || m_Candidates[k].nextProbe < m_Candidates[due].nextProbe)
            due = k;
    }
    return due;
}

void ThreadChoice::NoteJump(double perWork, double usual)
{
    if (!(perWork > JumpFactor * usual))
        return;
    // The best keeps its older times: a lasting slowdown outweighs them
    // within two runs, while one slow run (a step of another kind) does
    // not hand the runs over.
    for (int k = 0; k < m_CandidateCount; ++k) {
        Candidate& candidate = m_Candidates[k];
        // A count timed within the first wait is not timed again so soon.
        if (k != m_Best && m_Runs >= candidate.lastRun + FirstProbeWait)
            candidate.nextProbe = std::min(candidate.nextProbe, m_Runs + 1);
    }
}

void ThreadChoice::Replace(int best)
{
    const int beaten = m_Best;
    m_Best = best;
    m_Candidates[beaten].wait = FirstWaitOf(beaten);
    m_Candidates[beaten].nextProbe = m_Runs + m_Candidates[beaten].wait;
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

void ThreadChoice::Report(double seconds, double work, double processorSeconds)
{
    const int k = m_CurrentCandidate;
    if (k < 0 || k >= m_CandidateCount)
        return;
    Candidate& candidate = m_Candidates[k];
    const double usual = Typical(k);
    const double perWork = seconds / std::max(work, 1e-12);
    candidate.times[candidate.samples % Kept] = perWork;
    candidate.lastSeconds = seconds;
    candidate.lastProcessorSeconds = processorSeconds;
    candidate.lastRun = m_Runs;
    m_Seconds += seconds;
    ++candidate.samples;
    // Keeps the counter small; the ring index only needs its remainder.
    if (candidate.samples >= 1000 * Kept)
        candidate.samples -= 999 * Kept;
    if (m_Descent <= m_CandidateCount)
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
        NoteJump(perWork, usual);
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
    , m_Threads(choice.Choose(InUse(limit)))
    , m_ProcessorStart(choice.WantsProcessorTime() ? ProcessSeconds() : -1.0)
    , m_Start(std::chrono::steady_clock::now())
{
}

ThreadChoice::Run::~Run()
{
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - m_Start;
    const double processor = m_ProcessorStart >= 0.0 ? ProcessSeconds() - m_ProcessorStart : -1.0;
    m_Choice.Report(elapsed.count(), m_Work, processor);
}

} // namespace Tandrel
