// The draping phase that a freshly built cloth goes through before the
// ordinary frames: with fold lines, a few folding frames in which only the
// folded patterns move, then the draping frames that pull the seams shut.
// The 3D view's timer and the headless drape own one each and call Tick
// once per timer tick.
#pragma once

#include <QString>

namespace Tandrel {

class ClothController;
class SimulationProperties;

class ClothDraping {
public:
    static constexpr int FoldingFrames = 10;
    static constexpr int DrapingFrames = 30;

    // Starts (counter 0) when no draping is in progress and the cloth needs
    // it; true when draping is in progress afterwards.
    bool StartIfNeeded(const ClothController& cloth);
    // One tick while draping. The frame time and substep count come from
    // the properties; each call steps substep-count times. label and
    // progress (percent) receive the progress bar's text and value. False,
    // with draping ended, on the tick after the last frame: the caller then
    // welds the seams and hides the progress bar.
    bool Tick(ClothController& cloth, const SimulationProperties& properties, QString& label, int& progress);

    bool IsActive() const { return m_Active; }
    int GetCounter() const { return m_Counter; }
    void Stop() { m_Active = false; }

private:
    bool m_Active = false;
    int m_Counter = 0;
};

} // namespace Tandrel
