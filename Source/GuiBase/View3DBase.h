// The logic half of the 3D window: the view timer's tick, which prepares a
// new garment in place (folding, then draping) and then steps the scene's
// controllers, and the operations that recreate, clear and re-sew the
// simulated garment. The 3D window derives from it and supplies the timer
// and the repaint; the headless drape drives the tick itself. The main
// frame is the window's and outlives the view; the cloth controllers belong
// to the scene root.
#pragma once

#include "Cloth/ClothDraping.h"
#include "Common/PerformanceTimer.h"
#include "Common/Vector.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace Tandrel {

class ClothController;
class MainFrameBase;
class Mesh;
class PatternEditor;

// What a tick does: 0 animation, 1 simulation, 2 simulation with a 3D
// pattern-edit tool active. Starts at 0.
extern int g_RunMode;

class View3DBase {
public:
    // Indices into the phase times.
    enum Phase { PhaseStep, PhaseForces, PhaseIntegration, PhaseProximity, PhaseSelfCollision, PhaseObjectCollision };

    View3DBase() = default;
    View3DBase(const View3DBase&) = delete;
    View3DBase& operator=(const View3DBase&) = delete;
    virtual ~View3DBase() = default;

    // Start or stop the window's timer; schedule a repaint (without force a
    // request is dropped while the ticks repaint anyway).
    virtual void StartTimer(bool) { }
    virtual void Redraw(bool) { }

    MainFrameBase* GetMainFrame() const { return m_MainFrame; }
    void SetMainFrame(MainFrameBase* mainFrame) { m_MainFrame = mainFrame; }

    // One tick of the view timer.
    void OnTimer();
    // Cancels a staged preparation and switches the current cloth's
    // simulation on or off.
    void SetSimulating(bool on);
    // Recreates the simulated garment from the editor's meshed patterns;
    // with no pattern the old garment goes and none replaces it.
    void RebuildCloth(PatternEditor& editor, bool rebuildRestShape);
    // Removes the current garment for a new scene.
    void ClearCloth();
    // Welds the seams of a cloth that still has an active seam spring and
    // rebuilds its rest shape; nothing otherwise.
    void ApplyClothDisplayState(ClothController& cloth);

    bool IsDraping() const { return m_Draping.IsActive(); }
    // A current cloth exists and simulates.
    bool IsSimulating() const;
    // The first selected pattern of the current cloth becomes the picked
    // object (its render mesh's id and position); with none selected a
    // picked cloth piece is let go. Without a current cloth nothing changes.
    void SyncPickedObject();
    // Id of the picked element, 0 for none.
    int GetPickedElementId() const { return m_PickedElementId; }
    const vec3& GetPickedPosition() const { return m_PickedPosition; }
    void ResetPick() { m_PickedElementId = 0; }
    // Seconds, of the last simulating tick.
    float GetPhaseTime(Phase phase) const { return m_PhaseTimes[phase]; }
    // The frame-rate and phase-time line of the last tick.
    const QString& GetStatusText() const { return m_StatusText; }

protected:
    // The colliders of a garment built while there is no current cloth:
    // the avatar's skin shapes and the scene root's ground.
    virtual void CollectAvatarColliders(std::vector<Mesh*>& colliders);

private:
    void WriteStatusLine();

    MainFrameBase* m_MainFrame = nullptr;
    float m_PhaseTimes[6] = {0, 0, 0, 0, 0, 0};
    PerformanceTimer m_FrameTimer {2};
    PerformanceTimer m_FpsCounter {2};
    // The staged preparation of a new garment.
    ClothDraping m_Draping;
    bool m_ButtonDown = false;
    QString m_StatusText;
    // The picked object of the 3D window.
    int m_PickedElementId = 0;
    vec3 m_PickedPosition {0.0f, 0.0f, 0.0f};
};

} // namespace Tandrel
