// The accessory map (".acc", SkinController::LoadAccMap): the input is the
// file, read into a skin controller of its own as the only skin of an
// accessory of as many vertices as the header says. No avatar is loaded,
// so a record naming a body node is refused; the header and record syntax
// are what it reaches (loaded_avatar reads maps onto an avatar). Seeds:
// the maps of seeds/acc_map/, an old header and a map the map maker's
// writer wrote.
#include "FuzzTarget.h"

#include "Avatar/AccessoryMapMaker.h"
#include "Avatar/SkinController.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    const QString path = TandrelFuzz::WriteInputFile(data, size, QStringLiteral("accessory.acc"));
    int stated = 0;
    const std::string head(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 64));
    std::sscanf(head.c_str(), " VertexCount: %d", &stated);
    const std::size_t total = stated > 0 ? static_cast<std::size_t>(stated) : 1;
    Tandrel::SkinController skin;
    QString reason;
    skin.LoadAccMap(path, 0, total, total, reason);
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
