// The ".mdd" vertex cache (ReadMdd): the input is the file; any vertex
// count is taken. Seeds: a two-frame cache written here and the files of
// seeds/mdd/.
#include "FuzzTarget.h"

#include "Files/Mesh/CacheBytes.h"
#include "Files/Mesh/VertexCacheReaders.h"

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    const QString path = TandrelFuzz::WriteInputFile(data, size, QStringLiteral("cache.mdd"));
    Tandrel::VertexCacheFrames frames;
    Tandrel::ReadMdd(path, Tandrel::VertexCacheImport(), frames);
}

std::string Big(std::uint32_t value)
{
    unsigned char bytes[4];
    Tandrel::PutBigUInt32(bytes, value);
    return std::string(reinterpret_cast<const char*>(bytes), 4);
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    // Header: two frames, two points; the frame times; then x, y, z of each
    // point of each frame.
    std::string bytes = Big(2) + Big(2) + Big(Tandrel::FloatBits(0.0f)) + Big(Tandrel::FloatBits(1.0f / 30.0f));
    for (int frame = 0; frame < 2; ++frame)
        for (int value = 0; value < 6; ++value)
            bytes += Big(Tandrel::FloatBits(static_cast<float>(frame - value)));
    seeds.Add("two-frames.mdd", bytes);
}

} // namespace

TANDREL_FUZZ_TARGET(mdd, Run, Seeds)
