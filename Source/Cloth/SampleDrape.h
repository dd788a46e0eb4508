// The headless drape of the sample garment, shared by the program, its test
// and the benchmark: meshes the garment, builds its cloth through the 3D
// view's rebuild, runs the view's ticks through the staged preparation
// ("Folding", "Draping") and then until the cloth settles, measures the
// result and writes the draped cloth as OBJ text. It owns the garment and
// a headless view; the cloth belongs to the scene root and is removed when
// the drape goes.
#pragma once

#include "Cloth/SampleGarment.h"

#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TDProgressBar;

namespace Tandrel {

class ClothController;
class View3DBase;

class SampleDrape {
public:
    // Settled: the fastest vertex stays below this speed (mm/s) for
    // SettleTicks ticks in a row.
    static constexpr float SettleSpeed = 25.0f;
    static constexpr int SettleTicks = 5;
    static constexpr int DefaultMaxTicks = 300;
    // Sewn points this close (mm) count as closed, as the cloth's own
    // draping test has it.
    static constexpr float SeamTolerance = 5.0f;

    using Output = std::function<void(const QString&)>;

    // onAvatar: the scene's avatar collides; otherwise the garment's own
    // body stands in while the scene has no avatar skins.
    explicit SampleDrape(float particleDistance = SampleGarment::DefaultParticleDistance, bool onAvatar = false);
    SampleDrape(const SampleDrape&) = delete;
    SampleDrape& operator=(const SampleDrape&) = delete;
    ~SampleDrape();

    // Meshes the patterns and builds a new cloth from them (a change that
    // needs a new cloth); false, with no cloth, when meshing fails.
    bool Build();
    // Seconds the last Build took.
    double GetBuildSeconds() const { return m_BuildSeconds; }
    // Ticks through the staged preparation, then until the cloth settles or
    // maxTicks ticks have run in all; each progress step and every tenth
    // status line go to print. True when the cloth settled.
    bool Run(int maxTicks, const Output& print);

    // Each tick's progress label and value during the preparation.
    const std::vector<std::pair<QString, int>>& GetProgressLog() const { return m_ProgressLog; }
    // The widest seam gap after the last draping tick, before the weld.
    float GetDrapedSeamGap() const { return m_DrapedSeamGap; }
    int GetSettleTicks() const { return m_SettleTicks; }
    // Wall-clock seconds from the end of the preparation until settled.
    double GetSettleSeconds() const { return m_SettleSeconds; }
    const QString& GetLastStatusText() const;

    SampleGarment& GetGarment() { return m_Garment; }
    ClothController* GetCloth() const;
    View3DBase& GetView() { return *m_View; }

    // Sum of m v^2 / 2 over the cloth, in g mm^2 / s^2 (nanojoules).
    double KineticEnergy() const;
    // mm/s.
    float MaxSpeed() const;
    // The largest distance between two sewn points (mm).
    float MaxSeamGap();
    // The cloth's vertices deeper than tolerance (mm) inside the body: the
    // stand-in's, or on the avatar its skins' (behind the nearest skin
    // triangle, by the triangle's corner order).
    int CountVerticesInsideBody(float tolerance);
    // The cloth triangles an edge of the cloth crosses, as the last step's
    // intersection pass found them.
    int CountCrossedTriangles() const;
    // The cloth's vertices, normals and triangles; false when the file
    // cannot be written or there is no cloth.
    bool WriteObj(const QString& path) const;

private:
    vec3 SolverPosition(const Pattern& pattern, std::int32_t vertex) const;

    SampleGarment m_Garment;
    std::unique_ptr<View3DBase> m_View;
    std::unique_ptr<TDProgressBar> m_OwnProgressBar;
    StandInBody* m_PreviousStandIn = nullptr;
    std::vector<std::pair<QString, int>> m_ProgressLog;
    double m_BuildSeconds = 0.0;
    double m_SettleSeconds = 0.0;
    int m_SettleTicks = 0;
    float m_DrapedSeamGap = 0.0f;
    bool m_OnAvatar = false;
};

} // namespace Tandrel
