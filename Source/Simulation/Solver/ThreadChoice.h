// The thread count of one kind of parallel region, chosen from the time its
// runs took per unit of work: the thread limit or one thread. No count in
// between is offered: the OpenMP runtime ends the surplus threads of its
// pool whenever a region asks for fewer than the one before (one excepted)
// and starts them again for the next larger one, which costs more than such
// a count could save. The limit is timed first; one thread is timed at once
// when a run at the limit is short (the trial then costs little), else once
// the region's runs have taken UntriedSeconds or UntriedWait runs, whichever
// comes first, so every region learns soon how it runs on one thread; on a
// machine whose other programs hold the cores that is within a few runs.
// Then the faster count is kept, and the beaten one is timed again after a
// wait that starts longer the more it lost by and doubles every time it
// loses (up to LongestProbeWait), so that a change of load or of size can
// reverse the choice while the loser costs ever less. A run of the kept
// count that takes JumpFactor times its usual time (another program took
// the cores) has the beaten count timed again at the next run; the kept
// count's median of its latest times judges it, so one such run alone
// hands nothing over. A Run's
// limit is at most the cores other programs leave free (FreeCores), so
// that on a busy machine the limit is the count the free cores can carry;
// a change of that count starts the region's choice again. The solver's
// results do not depend on the count, so the choice changes only the speed.
// Owned by the object whose region it times; used on the calling thread
// only.
#pragma once

#include <chrono>
#include <cstdint>

namespace Tandrel {

class ThreadChoice {
public:
    // Runs a beaten count waits before it is timed again at first; each
    // probe it loses doubles the wait, up to the longest.
    static constexpr uint64_t FirstProbeWait = 16;
    static constexpr uint64_t LongestProbeWait = 4096;
    // The run at which one thread is first timed after long runs at the
    // limit; its waits double from this length.
    static constexpr uint64_t UntriedWait = 256;
    // A run at the limit at most this long lets one thread be timed at
    // once.
    static constexpr double ShortRunSeconds = 100e-6;
    // A run at the limit whose threads used the processor at most this
    // many times its length lets one thread be timed at once: one thread
    // would take about that processor time.
    static constexpr double IdleThreadsFactor = 2.0;
    // Once the region's runs have taken this long in all, one thread is
    // timed if it never was.
    static constexpr double UntriedSeconds = 0.25;
    // A run of the kept count this many times slower per unit of work than
    // its usual has the beaten count timed again at the next run.
    static constexpr double JumpFactor = 4.0;

    // The count for the next run, at most limit (at least 1).
    int Choose(int limit);
    // The time of the run with the count Choose gave; work is the size of
    // that run in any unit (elements, iterations), so runs of different
    // size compare. processorSeconds is the processor time all the
    // process's threads used during the run, negative when not measured.
    void Report(double seconds, double work = 1.0, double processorSeconds = -1.0);
    // Whether the processor time of the run Choose just gave is wanted:
    // only for runs at the limit while one thread was never timed.
    bool WantsProcessorTime() const;
    int Current() const { return m_Current; }

    // Every region of the process takes this count (clamped to its limit)
    // instead of its choice; 0 restores the choices. For benchmarks that
    // time fixed counts and for tests.
    static void FixCount(int threads);
    static int FixedCount();
    // The threads a region whose limit is `limit` takes at most: no more
    // than the fixed count, or than FreeCores::Count() when none is fixed.
    static int InUse(int limit);

    // Chooses at construction and reports the time until destruction.
    class Run {
    public:
        Run(ThreadChoice& choice, int limit, double work = 1.0);
        ~Run();
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;
        int Threads() const { return m_Threads; }
        // The size of the run, when known only at its end.
        void SetWork(double work) { m_Work = work; }

    private:
        ThreadChoice& m_Choice;
        double m_Work;
        int m_Threads;
        // Negative when the choice does not want it.
        double m_ProcessorStart;
        std::chrono::steady_clock::time_point m_Start;
    };

private:
    static constexpr int MaxCandidates = 2;
    static constexpr int Kept = 3;

    struct Candidate {
        int threads = 1;
        // A ring of the latest times per unit of work.
        double times[Kept] = {};
        int samples = 0;
        // The time of its latest run, not per unit of work.
        double lastSeconds = 0.0;
        // The processor time of its latest run, negative when not measured.
        double lastProcessorSeconds = -1.0;
        // The run number at which it is timed again while it loses.
        uint64_t nextProbe = 0;
        uint64_t wait = FirstProbeWait;
        // The run number of its latest run; 0 while it was never timed.
        uint64_t lastRun = 0;
    };

    void Reset(int limit);
    // The median of the candidate's kept times; the largest double while
    // it has none.
    double Typical(int candidate) const;
    // Whether the limit's latest run used the processor at most
    // IdleThreadsFactor times its length in all.
    bool ThreadsWaited() const;
    // Whether one thread can be timed right after the limit's runs.
    bool CheapTrialOfOne() const;
    // The candidate the next run takes in the descent, -1 once it is over.
    int DescentStep();
    // A beaten candidate whose wait is over, -1 for none.
    int DueProbe() const;
    // The kept count's run took `perWork` against its usual `usual`: on a
    // jump the beaten counts are timed again soon.
    void NoteJump(double perWork, double usual);
    // The best so far gives way to the candidate; it is timed again after
    // the first wait.
    void Replace(int best);
    // The first wait of a beaten candidate: FirstProbeWait times the power
    // of two at or above its time over the best's, at most the longest.
    uint64_t FirstWaitOf(int candidate) const;

    int m_Limit = 0;
    int m_CandidateCount = 0;
    // The limit, then one thread when the limit is above one.
    Candidate m_Candidates[MaxCandidates];
    int m_CurrentCandidate = -1;
    int m_Current = 1;
    int m_Best = 0;
    // The candidate the descent times next; m_CandidateCount + 1 once done.
    int m_Descent = 0;
    // The candidate a probe is timing, -1 for none.
    int m_Probe = -1;
    uint64_t m_Runs = 0;
    // Of every run since the last reset.
    double m_Seconds = 0.0;
};

} // namespace Tandrel
