// The thread count of one kind of parallel region, chosen from the time its
// recent runs took per unit of work: each count from the thread limit down
// through the halves to 1 is tried first, then the fastest is kept, and now
// and then a neighbouring count is timed again so that a change of load or
// of size can move the choice. Small meshes thus settle on one or a few
// threads, large ones on all. The solver's results do not depend on the
// count, so the choice changes only the speed. Owned by the object whose
// region it times; used on the calling thread only.
#pragma once

#include <chrono>
#include <cstdint>

namespace Tandrel {

class ThreadChoice {
public:
    // The count for the next run, at most limit (at least 1).
    int Choose(int limit);
    // The time of the run with the count Choose gave; work is the size of
    // that run in any unit (elements, iterations), so runs of different
    // size compare.
    void Report(double seconds, double work = 1.0);
    int Current() const { return m_Current; }

    // Every region of the process takes this count (clamped to its limit)
    // instead of its choice; 0 restores the choices. For benchmarks that
    // time fixed counts and for tests.
    static void FixCount(int threads);
    static int FixedCount();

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
        std::chrono::steady_clock::time_point m_Start;
    };

private:
    static constexpr int MaxCandidates = 12;
    static constexpr int Kept = 3;
    // Every this many runs one run times a neighbour of the best count.
    static constexpr uint32_t ProbeInterval = 16;

    void Reset(int limit);
    // The median of the candidate's kept times; the largest double while
    // it has too few.
    double Typical(int candidate) const;

    int m_Limit = 0;
    int m_CandidateCount = 0;
    // Descending: the limit, then the powers of two below it.
    int m_Candidates[MaxCandidates] = {};
    double m_Times[MaxCandidates][Kept] = {};
    int m_Samples[MaxCandidates] = {};
    int m_CurrentCandidate = 0;
    int m_Current = 1;
    uint32_t m_Runs = 0;
    bool m_ProbeUp = false;
};

} // namespace Tandrel
