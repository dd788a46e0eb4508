// The Maya vertex cache (ReadMayaCache): bytes 0 and 1 give, big-endian,
// the length of the XML description that follows; the rest is the chunk
// file. Both are written as files of one name ("cache.xml", "cache.mc"); a
// length of 0 leaves the description out. Any vertex count is taken.
// Seeds: the files of seeds/maya_cache/ (a three-point cache with and
// without its description).
#include "FuzzTarget.h"

#include "Files/Mesh/VertexCacheReaders.h"

#include <QFile>

#include <algorithm>

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    TandrelFuzz::InputBytes input(data, size);
    const std::size_t high = input.TakeByte();
    const std::size_t low = input.TakeByte();
    const std::size_t described = std::min((high << 8) | low, input.Size());
    const QString description = TandrelFuzz::WriteInputFile(input.Data(), described, QStringLiteral("cache.xml"));
    if (described == 0)
        QFile::remove(description);
    const QString path
        = TandrelFuzz::WriteInputFile(input.Data() + described, input.Size() - described, QStringLiteral("cache.mc"));
    Tandrel::VertexCacheFrames frames;
    Tandrel::ReadMayaCache(path, Tandrel::VertexCacheImport(), frames);
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    static_cast<void>(seeds);
}

} // namespace

TANDREL_FUZZ_TARGET(maya_cache, Run, Seeds)
