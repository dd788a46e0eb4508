// The OBJ mesh file (ObjLoader): the input is the file, read with its
// material libraries (where each "mtllib" leads, else beside the input) and
// the unit guessed from the extent, with the axes turned (z, x, y; y
// negated). Seeds: a small file of every statement written here and the
// files of seeds/obj/.
#include "FuzzTarget.h"

#include "Files/Mesh/ObjLoader.h"

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    const QString path = TandrelFuzz::WriteInputFile(data, size, QStringLiteral("mesh.obj"));
    const Tandrel::ObjLoader loader(path, 1.0f, true, true, 2, 0, 1, false, true, false, nullptr);
    static_cast<void>(loader.IsLoaded());
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    seeds.Add("every-statement.obj",
        "# a comment\nmtllib mesh.mtl\no Body\ng front\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvp 0.5\n"
        "vt 0 0\nvt 1 0\nvt 1 1\nvn 0 0 1\nusemtl skin\ns 1\nf 1/1/1 2/2/1 3/3/1\nf -3//1 -2//1 -1//1\n"
        "f 1 3 4\ns off\nf 4/3 1/1 2/2\n");
    // Libraries named by paths: below and above the file's folder, with
    // either separator, and a device, which is never read.
    seeds.Add("libraries-by-paths.obj",
        "mtllib sub/deep/mesh.mtl\nmtllib ..\\other\\mesh.mtl\nmtllib /dev/zero\nmtllib /gone/mesh.mtl\n"
        "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    seeds.Add("damaged.obj", "v 1e39 0 0\nv nan 1 2\nf 0 1 2\nf 1 2\nf 7 8 9\nvt\nvn 1\n");
}

} // namespace

TANDREL_FUZZ_TARGET(obj, Run, Seeds)
