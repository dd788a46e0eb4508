// A simulation preset file, ".smp" (SimulationProperties::Load).
#include "FuzzTarget.h"

#include "Cloth/SimulationProperties.h"
#include "Common/Paths.h"

namespace {

// Goes through a file on disk because the preset loader takes a path, and loads into a new preset
// each time.
void Run(const std::uint8_t* data, std::size_t size)
{
    const QString path = TandrelFuzz::WriteInputFile(data, size, QStringLiteral("Preset.smp"));
    Tandrel::SimulationProperties preset;
    preset.Load(path);
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    for (const char* name : {"Fast", "Normal", "Complete", "Best"}) {
        const QString path = Tandrel::GetApplicationDirPath() + QStringLiteral("Model/SMP/") + QLatin1String(name)
            + QStringLiteral(".smp");
        seeds.Add(std::string(name) + ".smp", TandrelFuzz::FileBytes(path));
    }
    Tandrel::SimulationProperties preset;
    const QString written = TandrelFuzz::ScratchFolder() + QStringLiteral("Written.smp");
    // The default preset has to be saved before its bytes are fetched; it gives a seed in the form
    // Save writes, whatever the four named files hold.
    preset.Save(written);
    seeds.Add("Written.smp", TandrelFuzz::FileBytes(written));
}

} // namespace

TANDREL_FUZZ_TARGET(smp, Run, Seeds)
