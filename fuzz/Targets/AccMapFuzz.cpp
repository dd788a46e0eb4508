// The accessory map (".acc", SkinController::LoadAccMap): the input is the
// file, read into a skin controller of its own. No avatar is loaded, so a
// record naming a body node is refused; the header and record syntax are
// what it reaches. Seeds: the maps of seeds/acc_map/.
#include "FuzzTarget.h"

#include "Avatar/SkinController.h"

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    const QString path = TandrelFuzz::WriteInputFile(data, size, QStringLiteral("accessory.acc"));
    Tandrel::SkinController skin;
    skin.LoadAccMap(path);
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    seeds.Add("one-vertex.acc", "VertexCount: 1|^^|\nAvatar 0 0.5 0.25 1.0|^^|\n");
}

} // namespace

TANDREL_FUZZ_TARGET(acc_map, Run, Seeds)
