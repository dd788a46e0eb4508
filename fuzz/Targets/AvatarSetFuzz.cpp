// The avatar set descriptor (".acs", ReadAvatarSet): the input is the text.
// Seeds: descriptors the writer makes, with every name set and with none.
#include "FuzzTarget.h"

#include "Files/AvatarSetFile.h"

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    Tandrel::AvatarSet set;
    Tandrel::ReadAvatarSet(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), set);
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    Tandrel::AvatarSet set;
    seeds.Add("defaults.acs", Tandrel::WriteAvatarSet(set).toStdString());
    set.model = QStringLiteral("body model.obj");
    set.parameters = {2.5f, true, 2, 0, 1, true, false, true};
    set.skinOffset = 3.0f;
    set.staticFriction = 0.4f;
    set.kineticFriction = 0.2f;
    set.size = QStringLiteral("tall__.avs");
    set.pose = QStringLiteral("tall__.pos");
    set.arrangementBV = QStringLiteral("tall__.pan");
    set.arrangementPoint = QStringLiteral("tall__.arr");
    set.hair = QStringLiteral("hair.dae");
    set.leftShoe = QStringLiteral("shoe_l.dae");
    set.rightShoe = QStringLiteral("shoe_r.dae");
    seeds.Add("every-name.acs", Tandrel::WriteAvatarSet(set).toStdString());
}

} // namespace

TANDREL_FUZZ_TARGET(avatar_set, Run, Seeds)
