/*
 * Measures time as the difference between a start and a current steady-clock count, scaled by the
 * ticks per second. The first interval begins at construction. Pause is independent of the timer
 * and obeys one process-wide switch.
 */
#include "Common/PerformanceTimer.h"

#include <chrono>
#include <thread>

namespace Tandrel {

namespace {
using Clock = std::chrono::steady_clock;
bool g_PausesEnabled = true;
} // namespace

PerformanceTimer::PerformanceTimer(int framesPerUpdate)
    : m_FramesPerUpdate(framesPerUpdate)
    , m_StartReading(ReadCounter())
    , m_CurrentReading(m_StartReading)
    , m_Frequency(Clock::period::den / Clock::period::num)
{
}

int64_t PerformanceTimer::ReadCounter()
{
    return Clock::now().time_since_epoch().count();
}

void PerformanceTimer::CountFrame()
{
    ++m_FrameCount;
    if (m_FrameCount < m_FramesPerUpdate) {
        m_Updated = false;
        return;
    }
    m_CurrentReading = ReadCounter();
    const int64_t ticks = m_CurrentReading - m_StartReading;
    // With no tick passed the previous rate stays, which avoids a division by zero. Ten frames
    // over 200,000,000 ticks at 1,000,000,000 per second give 50.
    if (ticks > 0)
        m_FrameRate = static_cast<float>(double(m_Frequency) * m_FramesPerUpdate / double(ticks));
    m_StartReading = ReadCounter();
    m_FrameCount = 0;
    m_Updated = true;
}

double PerformanceTimer::GetElapsedSeconds()
{
    m_CurrentReading = ReadCounter();
    const double seconds = double(m_CurrentReading - m_StartReading) / double(m_Frequency);
    // Reusing the same reading leaves no gap, so successive results add up to the total time.
    m_StartReading = m_CurrentReading;
    return seconds;
}

void Pause(int milliseconds)
{
    if (g_PausesEnabled && milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void SetPausesEnabled(bool enabled)
{
    g_PausesEnabled = enabled;
}

} // namespace Tandrel
