// A material record as patterns and scene files hold it
// (Library::ReadMaterial), its texture images looked for in a folder that
// holds one picture.
#include "FuzzTarget.h"
#include "PictureFiles.h"

#include "Ingredient/Content/Material.h"
#include "Ingredient/Content/Texture.h"
#include "Ingredient/Scene/Library.h"

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    TandrelFuzz::ReadRecord(data, size, [](FILE* file, std::uint32_t version) {
        if (Tandrel::Material* material = Tandrel::g_Library.ReadMaterial(file, TandrelFuzz::PictureFolder(), version))
            Tandrel::g_Library.GetMaterials().Erase(material);
    });
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    Tandrel::Material plain;
    TandrelFuzz::AddRecordSeeds(seeds, "plain", TandrelFuzz::WrittenBytes([&](FILE* file) { plain.WriteBinary(file); }),
        {75, 74, 50});
    const std::unique_ptr<Tandrel::Texture> texture = TandrelFuzz::PictureTexture();
    Tandrel::Material textured(texture.get());
    TandrelFuzz::AddRecordSeeds(seeds, "textured",
        TandrelFuzz::WrittenBytes([&](FILE* file) { textured.WriteBinary(file); }), {75, 74, 50});
}

} // namespace

TANDREL_FUZZ_TARGET(material, Run, Seeds)
