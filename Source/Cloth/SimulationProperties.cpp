/*
 * Keeps the simulation settings within their limits and stores them as versioned text presets.
 * Load puts the raw numbers into the members and then calls Validate, which passes them through
 * the setters, so the limits stand in one place. Some setters reach beyond the object: the
 * processor count changes OpenMP's thread count, and the ground setters change the ground in
 * g_Library.
 */
#include "Cloth/SimulationProperties.h"

#include "Common/AtomicSave.h"
#include "Common/CNumericLocaleScope.h"
#include "Common/Paths.h"
#include "Ingredient/Scene/Library.h"

#include <QFile>

#include <omp.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace Tandrel {

namespace {

// Versions above this one end each part with the separator, older ones
// with a line break.
constexpr int kLastLineBreakVersion = 4;
constexpr int kCurrentVersion = 5;
// The ".smp" extension that the preset name drops.
constexpr int kExtensionLength = 4;

unsigned ProcessorCount()
{
    // Never below 1, because SetCpuCount uses this as the upper bound of a std::clamp whose lower
    // bound is 1.
    return static_cast<unsigned>(std::max(1, omp_get_num_procs()));
}

// Reads the part separator of the version; true when it was there.
bool ReadSeparator(FILE* file, int version)
{
    if (version > kLastLineBreakVersion) {
        // %4c stores four characters without a terminator, so the fifth, zeroed byte ends the
        // string.
        char separator[5] = {};
        return std::fscanf(file, "%4c", separator) == 1 && std::string_view(separator) == "|^^|";
    }
    // The format converts nothing, hence the comparison with 0. Its line break matches any run of
    // white space.
    return std::fscanf(file, "\n") == 0;
}

} // namespace

SimulationProperties::SimulationProperties()
{
    SetName(QStringLiteral("Simulation Property"));
    SetCpuCount(ProcessorCount());
}

// Copies the members without the setters, so making a copy leaves OpenMP's thread count and the
// scene's ground alone.
SimulationProperties::SimulationProperties(const SimulationProperties& other)
    : SceneObject(other)
    , m_PresetName(other.m_PresetName)
    , m_FrameTime(other.m_FrameTime)
    , m_SubStepCount(other.m_SubStepCount)
    , m_CpuCount(other.m_CpuCount)
    , m_SolverProperties(other.m_SolverProperties)
{
}

void SimulationProperties::Save(const QString& path) const
{
    // The preset is written beside the file and replaces it only whole.
    SaveAtomically(path, true, [this](FILE* file) {
        CNumericLocaleScope numericLocale;
        // The separator has to be the one ReadSeparator expects for this version, so the two
        // change together.
        std::fprintf(file, "Version: %d|^^|", kCurrentVersion);
        std::fprintf(file, "%f %d|^^|", static_cast<double>(m_FrameTime), static_cast<int>(m_SubStepCount));
        m_SolverProperties.Print(file);
        return std::ferror(file) == 0;
    });
}

void SimulationProperties::Load(const QString& path)
{
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "r");
    if (!file)
        return;
    CNumericLocaleScope numericLocale;
    int version = 0;
    // A mismatch ends the reading at that point and leaves later values as they were; the preset
    // name is still set and Validate still runs.
    if (std::fscanf(file, "Version: %d", &version) == 1 && ReadSeparator(file, version)) {
        float frameTime = m_FrameTime;
        // Read signed, so that a negative count is not taken for a huge one.
        int subSteps = 0;
        // Read into locals, so that neither member changes when only one of the two numbers is
        // there.
        if (std::fscanf(file, " %f %d", &frameTime, &subSteps) == 2) {
            m_FrameTime = frameTime;
            // A count of -3 becomes 0 here and 1 in Validate.
            m_SubStepCount = static_cast<unsigned>(std::max(0, subSteps));
            if (ReadSeparator(file, version))
                m_SolverProperties.Read(file, version);
        }
    }
    QString fileName;
    GetFileName(path, fileName);
    m_PresetName = fileName.left(fileName.size() - kExtensionLength);
    Validate();
    std::fclose(file);
}

void SimulationProperties::Validate()
{
    SetTimeStep(m_FrameTime);
    SetSubStepCount(m_SubStepCount);
    // The field is signed: without the limit at 0, -1 would become 4294967295, pass the setter's
    // lower bound and be stored as -1 again.
    SetCGIterationCount(static_cast<unsigned>(std::max(0, m_SolverProperties.m_CGIterationCount)));
    SetSelfCollisionIterationCount(
        static_cast<unsigned>(std::max(0, m_SolverProperties.m_SelfCollisionIterationCount)));
    SetGroundCollision(m_SolverProperties.m_GroundCollision);
    SetGroundHeight(m_SolverProperties.m_GroundHeight);
}

// Returns the value now stored, as the count setters do, since it can differ from the one asked
// for.
float SimulationProperties::SetTimeStep(float seconds)
{
    m_FrameTime = std::max(seconds, kMinFrameTime);
    return m_FrameTime;
}

unsigned SimulationProperties::SetSubStepCount(unsigned count)
{
    m_SubStepCount = std::clamp(count, 1u, kMaxSubStepCount);
    return m_SubStepCount;
}

unsigned SimulationProperties::SetCpuCount(unsigned count)
{
    m_CpuCount = std::clamp(count, 1u, ProcessorCount());
    // Applies to parallel regions that the calling thread starts from now on.
    omp_set_num_threads(static_cast<int>(m_CpuCount));
    return m_CpuCount;
}

unsigned SimulationProperties::SetCGIterationCount(unsigned count)
{
    m_SolverProperties.m_CGIterationCount = static_cast<int32_t>(std::max(count, 1u));
    return static_cast<unsigned>(m_SolverProperties.m_CGIterationCount);
}

unsigned SimulationProperties::SetSelfCollisionIterationCount(unsigned count)
{
    // Capped at 1000 while still unsigned, so that a count such as 3000000000 does not turn
    // negative in the cast; the clamp then applies the real limits.
    m_SolverProperties.m_SelfCollisionIterationCount
        = std::clamp(static_cast<int32_t>(std::min(count, 1000u)), 1, kMaxSelfCollisionIterationCount);
    return static_cast<unsigned>(m_SolverProperties.m_SelfCollisionIterationCount);
}

void SimulationProperties::SetGroundCollision(bool enabled)
{
    // The solver's setting and the scene's ground are changed together. Through Validate, loading
    // a preset therefore changes the scene as well.
    m_SolverProperties.m_GroundCollision = enabled;
    g_Library.GetGround().SetActive(enabled);
}

void SimulationProperties::SetGroundHeight(float height)
{
    m_SolverProperties.m_GroundHeight = height;
    g_Library.GetGround().SetHeight(height);
}

} // namespace Tandrel
