// The ".pc2" point cache (ReadPointCache2): the input is the file; any
// vertex count is taken. Seeds: a two-frame cache written here and the
// files of seeds/pc2/.
#include "FuzzTarget.h"

#include "Files/Mesh/CacheBytes.h"
#include "Files/Mesh/VertexCacheReaders.h"

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    const QString path = TandrelFuzz::WriteInputFile(data, size, QStringLiteral("cache.pc2"));
    Tandrel::VertexCacheFrames frames;
    Tandrel::ReadPointCache2(path, Tandrel::VertexCacheImport(), frames);
}

std::string Little(std::uint32_t value)
{
    unsigned char bytes[4];
    Tandrel::PutLittleUInt32(bytes, value);
    return std::string(reinterpret_cast<const char*>(bytes), 4);
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    // Header: signature, version 1, two points, start frame 0, one sample a
    // frame, two samples; then x, y, z of each point of each sample.
    std::string bytes("POINTCACHE2\0", 12);
    bytes += Little(1) + Little(2) + Little(Tandrel::FloatBits(0.0f)) + Little(Tandrel::FloatBits(1.0f)) + Little(2);
    for (int sample = 0; sample < 2; ++sample)
        for (int value = 0; value < 6; ++value)
            bytes += Little(Tandrel::FloatBits(static_cast<float>(sample + value)));
    seeds.Add("two-frames.pc2", bytes);
}

} // namespace

TANDREL_FUZZ_TARGET(pc2, Run, Seeds)
