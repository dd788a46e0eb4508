// The accessory map (".acc", SkinController::LoadAccMap): the input is the
// file, read into a skin controller of its own. No avatar is loaded, so a
// record naming a body node is refused; the header and record syntax are
// what it reaches. Seeds: the maps of seeds/acc_map/, an old header and a
// map the map maker's writer wrote.
#include "FuzzTarget.h"

#include "Avatar/AccessoryMapMaker.h"
#include "Avatar/SkinController.h"

#include <QFile>
#include <QTemporaryDir>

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
    QTemporaryDir folder;
    Tandrel::AccessoryMap map;
    map.bodyName = QStringLiteral("bodyShape_skin");
    map.entries = {{0, 0.5f, 0.25f, 1.0f}, {7, -0.125f, 1.5f, -3.0f}};
    QFile written(folder.filePath(QStringLiteral("made.acc")));
    if (folder.isValid() && Tandrel::WriteAccessoryMap(written.fileName(), map) && written.open(QIODevice::ReadOnly))
        seeds.Add("made-by-the-maker.acc", written.readAll().toStdString());
}

} // namespace

TANDREL_FUZZ_TARGET(acc_map, Run, Seeds)
