// A fabric preset file, ".psp" (PatternPhysicalProperty::ReadFile).
#include "FuzzTarget.h"

#include "Common/Paths.h"
#include "PatternEditor/Patterns/PatternPhysicalProperty.h"

#include <QDir>

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    const QString path = TandrelFuzz::WriteInputFile(data, size, QStringLiteral("Fabric.psp"));
    Tandrel::PatternPhysicalProperty fabric;
    fabric.ReadFile(path);
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    // The folder is appended without a separator, so the application path has to end in one.
    // Without the folder the listing is empty and just the two texts below become seeds.
    const QDir presets(Tandrel::GetApplicationDirPath() + QStringLiteral("Model/Cloth/PSP"));
    for (const QString& name : presets.entryList({QStringLiteral("*.psp")}, QDir::Files, QDir::Name))
        seeds.Add(name.toStdString(), TandrelFuzz::FileBytes(presets.filePath(name)));
    // After the quoted name the first text has seven numbers; the second has ten and closes with a
    // |^^| mark.
    const char* const older[] = {
        "Version: 1\n\"Old\" 0.000150 300.000000 300.000000 50.000000 10.000000 0.100000 0.500000\n",
        "Version: 2\n\"Older\" 0.000150 300.000000 300.000000 50.000000 10.000000 0.100000 0.500000 0.300000 "
        "0.800000 12.000000|^^|",
    };
    seeds.Add("version-1.psp", older[0]);
    seeds.Add("version-2.psp", older[1]);
}

} // namespace

TANDREL_FUZZ_TARGET(psp, Run, Seeds)
