// A small timer on the monotonic high-resolution clock: either a frame-rate
// meter (CountFrame, GetFrameRate) or a stopwatch (GetElapsedSeconds), not
// both, since the two share the start reading. The 3D view keeps one of each;
// the scene root keeps its own for the controller stepping.
#pragma once

#include <cstdint>

namespace Tandrel {

class PerformanceTimer {
public:
    explicit PerformanceTimer(int framesPerUpdate);

    // Counts one frame; every framesPerUpdate frames the rate is measured
    // over the interval since the previous measurement.
    void CountFrame();
    // True right after a CountFrame that completed a measurement.
    bool IsUpdated() const { return m_Updated; }
    // Frames per second of the last completed measurement.
    float GetFrameRate() const { return m_FrameRate; }
    // Seconds since the previous call (or construction); restarts the interval.
    double GetElapsedSeconds();

private:
    static int64_t ReadCounter();

    int32_t m_FrameCount = 0;
    int32_t m_FramesPerUpdate;
    float m_FrameRate = 0.0f;
    bool m_Updated = false;
    int64_t m_StartReading;
    int64_t m_CurrentReading;
    int64_t m_Frequency; // counter ticks per second
};

// Blocks the calling thread for the given time, unless pauses are off (the
// test main turns them off).
void Pause(int milliseconds);
void SetPausesEnabled(bool enabled);

} // namespace Tandrel
