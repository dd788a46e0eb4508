// The OBJ material library (MtlLoader::Load): the input is the file.
// Seeds: a library of every statement written here and the files of
// seeds/mtl/.
#include "FuzzTarget.h"

#include "Files/Mesh/MtlLoader.h"

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    const QString path = TandrelFuzz::WriteInputFile(data, size, QStringLiteral("materials.mtl"));
    Tandrel::MtlLoader loader;
    loader.Load(path);
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    seeds.Add("every-statement.mtl",
        "newmtl skin\nNs 96\nKa 0.1 0.2 0.3\nKd 0.6 0.5 0.4\nKs 0.5 0.5 0.5\nKe 0 0 0\nNi 1\nd 0.75\n"
        "d -halo 0.5\nTr 0.25\nTf 1 1 1\nillum 2\nmap_Kd skin.png\nmap_Ka ambient.png\nmap_Ks shine.png\n"
        "map_d alpha.png\nmap_Bump bump.png\nbump bump2.png\nnewmtl cloth\nKd 1 1 1\n");
}

} // namespace

TANDREL_FUZZ_TARGET(mtl, Run, Seeds)
