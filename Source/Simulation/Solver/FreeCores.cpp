#include "Simulation/Solver/FreeCores.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <omp.h>
#include <sched.h>
#include <time.h>
#include <unistd.h>

namespace Tandrel {

namespace {

constexpr const char* ProcessorTable = "/proc/stat";
// Room for the table's per-processor lines, which come first, on
// machines of hundreds of processors.
constexpr size_t TableRoom = 64 * 1024;

std::atomic<int> SampledCount {0};

struct Sampler {
    std::mutex lock;
    bool started = false;
    bool readable = true;
    FreeCores::Estimate estimate {1};
    std::vector<int> processors;
    double ticksPerSecond = 100.0;
    std::chrono::steady_clock::time_point last;
    double lastIdle = 0.0;
    double lastProcess = 0.0;
    double lastStolen = 0.0;
    std::array<char, TableRoom> text {};
};

Sampler& TheSampler()
{
    static Sampler sampler;
    return sampler;
}

int ProcessorCount()
{
    return std::max(1, omp_get_num_procs());
}

// The processors this process may run on, empty when unknown.
std::vector<int> AllowedProcessors()
{
    std::vector<int> processors;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return processors;
    for (int k = 0; k < CPU_SETSIZE; ++k) {
        if (CPU_ISSET(k, &set))
            processors.push_back(k);
    }
    return processors;
}

// The table's text in `text`, its length; 0 when it cannot be read.
size_t ReadTable(std::array<char, TableRoom>& text)
{
    const int file = open(ProcessorTable, O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return 0;
    size_t length = 0;
    while (length < text.size()) {
        const ssize_t got = read(file, text.data() + length, text.size() - length);
        if (got <= 0)
            break;
        length += static_cast<size_t>(got);
    }
    close(file);
    return length;
}

// Reads a decimal field at `p`, skipping spaces; false past `end` or on
// anything else.
bool ReadField(const char*& p, const char* end, double& value)
{
    while (p < end && *p == ' ')
        ++p;
    if (p == end || *p < '0' || *p > '9')
        return false;
    double v = 0.0;
    while (p < end && *p >= '0' && *p <= '9')
        v = 10.0 * v + (*p++ - '0');
    value = v;
    return true;
}

} // namespace

double ProcessSeconds()
{
    timespec now{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now) != 0)
        return -1.0;
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

FreeCores::Estimate::Estimate(int cores)
    : m_Cores(std::max(1, cores))
    , m_Count(m_Cores)
{
}

int FreeCores::Estimate::Add(double wallSeconds, double idleSeconds, double processSeconds, double stolenSeconds)
{
    if (!(wallSeconds > 0.0) || !(idleSeconds >= 0.0) || !(processSeconds >= 0.0) || !(stolenSeconds >= 0.0))
        return m_Count;
    m_Clock += wallSeconds;
    const double free = std::min((idleSeconds + processSeconds) / wallSeconds, 1e6);
    // Short of every core, one is left to programs that wake: a thread
    // they put off holds up every thread at the next barrier.
    const int rounded = static_cast<int>(std::lround(free));
    int target = std::clamp(rounded >= m_Cores ? m_Cores : rounded - 1, 1, m_Cores);
    if (stolenSeconds >= StolenCores * wallSeconds) {
        // The host kept cores from the threads that ran, which the idle
        // and process times leave out. A new cap holds longer than the
        // last; steal under a cap makes it hold on.
        target = std::min(target, m_Count);
        if (m_Cap == 0) {
            m_CapHold = m_NextHold;
            m_NextHold = std::min(2.0 * m_NextHold, LongestCapSeconds);
        }
        m_Cap = m_Cap == 0 ? target : std::min(m_Cap, target);
        m_CapEnd = m_Clock + m_CapHold;
        m_CleanSeconds = 0.0;
    } else if (m_Cap > 0 && m_Clock >= m_CapEnd) {
        m_Cap = 0;
    } else if (m_Cap == 0 && (m_CleanSeconds += wallSeconds) >= m_NextHold) {
        m_NextHold = std::max(0.5 * m_NextHold, FirstCapSeconds);
        m_CleanSeconds = 0.0;
    }
    if (m_Cap > 0)
        target = std::min(target, m_Cap);
    if (target == m_Count) {
        m_Pending = 0;
        return m_Count;
    }
    const bool up = target > m_Count;
    if (m_Pending != 0 && (m_Pending > m_Count) == up) {
        // The smaller move of the two samples.
        m_Count = up ? std::min(target, m_Pending) : std::max(target, m_Pending);
        m_Pending = 0;
    } else {
        m_Pending = target;
    }
    return m_Count;
}

double FreeCores::IdleSeconds(
    const char* text, size_t length, const std::vector<int>& processors, double ticksPerSecond, double* stolenSeconds)
{
    const char* p = text;
    const char* end = text + length;
    double idle = 0.0;
    double stolen = 0.0;
    bool found = false;
    while (p < end) {
        // A line the read cut short is left out.
        const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        if (lineEnd == nullptr)
            break;
        // "cpuN user nice system idle iowait ...": the line of all
        // processors ("cpu ") is not one of them.
        if (lineEnd - p > 3 && std::memcmp(p, "cpu", 3) == 0 && p[3] >= '0' && p[3] <= '9') {
            const char* q = p + 3;
            double processor = 0.0;
            double fields[5] = {};
            bool whole = ReadField(q, lineEnd, processor);
            for (int k = 0; whole && k < 5; ++k)
                whole = ReadField(q, lineEnd, fields[k]);
            whole = whole && processor < 1e9;
            if (whole
                && (processors.empty()
                    || std::binary_search(processors.begin(), processors.end(), static_cast<int>(processor)))) {
                idle += fields[3] + fields[4];
                // Then irq, softirq and steal, where the kernel has them.
                double later[3] = {};
                bool steal = true;
                for (int k = 0; steal && k < 3; ++k)
                    steal = ReadField(q, lineEnd, later[k]);
                if (steal)
                    stolen += later[2];
                found = true;
            }
        }
        p = lineEnd + 1;
    }
    if (!found || !(ticksPerSecond > 0.0))
        return -1.0;
    if (stolenSeconds)
        *stolenSeconds = stolen / ticksPerSecond;
    return idle / ticksPerSecond;
}

void FreeCores::Sample()
{
    Sampler& s = TheSampler();
    std::unique_lock<std::mutex> hold(s.lock, std::try_to_lock);
    if (!hold.owns_lock() || !s.readable)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (s.started && std::chrono::duration<double>(now - s.last).count() < SampleSeconds)
        return;
    if (!s.started) {
        s.processors = AllowedProcessors();
        s.estimate = Estimate(ProcessorCount());
        const long ticks = sysconf(_SC_CLK_TCK);
        s.ticksPerSecond = ticks > 0 ? static_cast<double>(ticks) : 100.0;
    }
    double stolen = 0.0;
    const double idle = IdleSeconds(s.text.data(), ReadTable(s.text), s.processors, s.ticksPerSecond, &stolen);
    const double process = ProcessSeconds();
    if (idle < 0.0 || process < 0.0) {
        // The count stays the processor count.
        s.readable = false;
        return;
    }
    if (s.started) {
        const double wall = std::chrono::duration<double>(now - s.last).count();
        SampledCount.store(
            s.estimate.Add(wall, idle - s.lastIdle, process - s.lastProcess, std::max(0.0, stolen - s.lastStolen)),
            std::memory_order_relaxed);
    }
    s.started = true;
    s.last = now;
    s.lastIdle = idle;
    s.lastProcess = process;
    s.lastStolen = stolen;
}

int FreeCores::Count()
{
    const int sampled = SampledCount.load(std::memory_order_relaxed);
    return sampled > 0 ? sampled : ProcessorCount();
}

} // namespace Tandrel
