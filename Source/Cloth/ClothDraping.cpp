/*
 * Counts a cloth's preparation on one counter, which picks the solver mode, the label and the
 * percentage. StartIfNeeded has to set the phase going, since Tick does nothing while inactive.
 * The caller owns the cloth and passes it in on each call.
 */
#include "Cloth/ClothDraping.h"

#include "Cloth/ClothController.h"
#include "Cloth/SimulationProperties.h"

#include <QObject>

namespace Tandrel {

bool ClothDraping::StartIfNeeded(const ClothController& cloth)
{
    if (!m_Active && cloth.NeedsDraping()) {
        m_Active = true;
        m_Counter = 0;
    }
    return m_Active;
}

bool ClothDraping::Tick(ClothController& cloth, const SimulationProperties& properties, QString& label, int& progress)
{
    if (!m_Active)
        return false;
    const int folding = cloth.HasFoldLines() ? FoldingFrames : 0;
    const int total = folding + DrapingFrames;
    if (m_Counter >= total) {
        m_Active = false;
        return false;
    }
    if (m_Counter == 0 && folding != 0)
        cloth.BeginFolding();
    const auto substeps = static_cast<int>(properties.GetSubStepCount());
    const float dt = properties.GetFrameTime() / static_cast<float>(substeps > 0 ? substeps : 1);
    // A copy, as the scene's frames get one with the current wind.
    const DeforZelmProperties settings = properties.GetSolverProperties();
    if (m_Counter < folding) {
        cloth.Simulate(ClothController::FoldingMode, substeps, dt, &settings);
        label = QObject::tr("Folding");
    } else {
        // Runs once, at counter 10, and only after BeginFolding has run at counter 0.
        if (m_Counter == folding && folding != 0)
            cloth.RestoreActivationStates();
        cloth.Simulate(ClothController::DrapingMode, substeps, dt, &settings);
        label = QObject::tr("Draping");
    }
    // Taken before the increment, so it stops short of 100: the last of 30 frames gives 29 * 100 /
    // 30 = 96.
    progress = m_Counter * 100 / total;
    ++m_Counter;
    return true;
}

} // namespace Tandrel
