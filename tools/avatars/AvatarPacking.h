// The avatar files the program ships: each of the avatars under
// Data/Model/Avatar/Body loaded as the program loads a COLLADA avatar, with
// its size, pose and arrangement files, and packed by SaveAvatarSetFile
// into Data/Model/Avatar/AVT. Used by the packing tool and its test.
#pragma once

#include <QString>

#include <array>

namespace TandrelTools {

struct ShippedAvatarFile {
    const char* name; // the folder and file stem under Body
    const char* file; // the avatar file's name
    // The pose file records the ids of the avatar's nodes; packing starts
    // the element counter here, so the ids do not depend on how many
    // elements the program made before (at start-up or for other avatars).
    int firstId;
    // The set's hair and left shoe under Data/Model/Avatar/Accessory (the
    // right shoe's file has "r.dae" in place of "l.dae"); null for none.
    const char* hair;
    const char* leftShoe;
};

// The bare avatars the garment files and the start-up project name, then
// the avatar editor's sets with their hair and shoes; kid, the same file in
// both, last.
const std::array<ShippedAvatarFile, 9>& ShippedAvatarFiles();

// A shoe the program ships and the avatar it was shaped on, whose body skin
// its accessory map is made against.
struct ShippedShoe {
    const char* leftShoe; // under Data/Model/Avatar/Accessory
    const char* body;
};
const std::array<ShippedShoe, 3>& ShippedShoes();

// The right shoe's file of a left shoe's: "l.dae" replaced by "r.dae".
QString RightShoeOf(const QString& leftShoe);

// The zip entries' date (seconds since 1970, UTC) unless SOURCE_DATE_EPOCH
// says otherwise: with it, the same inputs give the same bytes.
constexpr long long kPackingEpoch = 946684800; // 2000-01-01

// Loads bodyFolder/NAME/NAME.* into a scene of its own, with the set's hair
// and shoes from the accessory folder beside bodyFolder, writes the avatar
// file and clears the avatar again; false with the reason in error (also
// when the element counter has already passed avatar.firstId).
bool PackShippedAvatar(
    const QString& bodyFolder, const ShippedAvatarFile& avatar, const QString& outputFolder, QString& error);

// Writes both shoes' accessory maps (".acc" beside them) with the map
// maker's default offset against the shoe's avatar loaded as it is packed;
// false with the reason in error.
bool MakeShoeMaps(const QString& bodyFolder, const ShippedShoe& shoe, QString& error);

} // namespace TandrelTools
