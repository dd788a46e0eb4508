// The garment file inside a garment package: the input is packed with a
// pose file, as the package save writes them, and the package goes through
// the garment loader with an avatar whose pose the package may set. The
// zip reader itself has its own target; this one reaches the loader's
// package steps (entry choice, pose, clean-up) with every garment form.
#include "AvatarScope.h"
#include "FuzzTarget.h"
#include "GarmentLoading.h"
#include "SeedGarment.h"

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    const std::string garment(reinterpret_cast<const char*>(data), size);
    const std::string package = TandrelFuzz::PackagedGarment(garment, "Version: 1.4|^^|JointCount: 0|^^|");
    if (package.empty())
        return;
    const TandrelFuzz::AvatarScope avatar;
    TandrelFuzz::LoadGarmentFile(TandrelFuzz::WriteInputFile(
        reinterpret_cast<const std::uint8_t*>(package.data()), package.size(), QStringLiteral("garment.zpac")),
        true);
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    const TandrelFuzz::SeedRecords& records = TandrelFuzz::Records();
    seeds.Add("seed-garment.pac", records.garment);
    seeds.Add("without-cloth.pac", records.garmentWithoutCloth);
}

} // namespace

TANDREL_FUZZ_TARGET(garment_package, Run, Seeds)
