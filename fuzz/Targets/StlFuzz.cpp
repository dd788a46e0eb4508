// The text STL file (StlLoader): the input is the file, read with the unit
// guessed from the extent and the axes turned (y, z, x; x negated). Files
// that look binary are refused before any facet. Seeds: two solids written
// here and the files of seeds/stl/.
#include "FuzzTarget.h"

#include "Files/Mesh/StlLoader.h"

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    const QString path = TandrelFuzz::WriteInputFile(data, size, QStringLiteral("mesh.stl"));
    const Tandrel::StlLoader loader(path, 1.0f, true, 1, 2, 0, true, false, false);
    static_cast<void>(loader.IsLoaded());
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    seeds.Add("two-solids.stl",
        "solid first\n facet normal 0 0 1\n  outer loop\n   vertex 0 0 0\n   vertex 1 0 0\n   vertex 1 1 0\n"
        "  endloop\n endfacet\n facet normal 0 0 1\n  outer loop\n   vertex 0 0 0\n   vertex 1 1 0\n"
        "   vertex 0 1 -0\n   vertex 0 2 0\n  endloop\n endfacet\nendsolid first\nsolid second\n"
        " facet normal 0 -1 0\n  outer loop\n   vertex 0 0 0\n   vertex 1 0 0\n  endloop\n endfacet\n"
        "endsolid second\n");
}

} // namespace

TANDREL_FUZZ_TARGET(stl, Run, Seeds)
