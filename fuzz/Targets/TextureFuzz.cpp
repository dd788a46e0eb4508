// A texture record (Texture::Read), its image looked for in a folder that
// holds one picture.
#include "FuzzTarget.h"
#include "PictureFiles.h"

#include "Ingredient/Content/Texture.h"

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    TandrelFuzz::ReadRecord(data, size, [](FILE* file, std::uint32_t version) {
        Tandrel::Texture texture(file, TandrelFuzz::PictureFolder(), version);
    });
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    const std::unique_ptr<Tandrel::Texture> texture = TandrelFuzz::PictureTexture();
    TandrelFuzz::AddRecordSeeds(seeds, "picture", TandrelFuzz::WrittenBytes([&](FILE* file) { texture->WriteBinary(file); }),
        {75, 50});
}

} // namespace

TANDREL_FUZZ_TARGET(texture, Run, Seeds)
