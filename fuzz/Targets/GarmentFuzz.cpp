// A whole garment file through the garment loader, as the garment open
// command hands it over: plain, gzip text or zip package, into a pattern
// editor and a scene of its own, replacing nothing. The cloth and the
// patterns are released again after the input, as a new garment would
// release them.
#include "FuzzTarget.h"
#include "GarmentLoading.h"
#include "SeedGarment.h"

#include <QFile>

#include <zlib.h>

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    TandrelFuzz::LoadGarmentFile(TandrelFuzz::WriteInputFile(data, size, QStringLiteral("garment.pac")));
}

std::string Gzipped(const std::string& bytes)
{
    const QString path = TandrelFuzz::ScratchFolder() + QStringLiteral("garment.gz");
    gzFile out = gzopen(QFile::encodeName(path).constData(), "wb");
    if (out == nullptr)
        return {};
    gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size()));
    gzclose(out);
    return TandrelFuzz::FileBytes(path);
}

// The garment as its versions before the measurement block (64), before
// the save format (62) and before the cloth id (60) wrote it, for a garment
// without patterns: the records in between are the same.
std::string EmptyGarment(std::uint32_t version)
{
    std::string bytes(reinterpret_cast<const char*>(&version), 4);
    if (version >= 63)
        bytes += std::string("\x03\0\0\0", 4);
    if (version >= 61)
        bytes += std::string("\x02\0\0\0id", 6);
    bytes += std::string(8, '\0');
    if (version >= 65)
        bytes += '\0';
    return bytes;
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    const TandrelFuzz::SeedRecords& records = TandrelFuzz::Records();
    seeds.Add("seed-garment.pac", records.garment);
    seeds.Add("without-cloth.pac", records.garmentWithoutCloth);
    seeds.Add("seed-garment.zpac", TandrelFuzz::PackagedGarment(records.garment, "pose"));
    seeds.Add("text-header.gz", Gzipped("Tandrel Pattern and Cloth File Format 48\nPatternCount: 0\n"
                                        "SeamLinePairCount 0\nDeforZelm\n"));
    for (const std::uint32_t version : {60u, 62u, 64u, 65u})
        seeds.Add("empty-v" + std::to_string(version) + ".pac", EmptyGarment(version));
}

} // namespace

TANDREL_FUZZ_TARGET(garment, Run, Seeds)
