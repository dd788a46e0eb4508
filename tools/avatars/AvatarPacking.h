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
};

const std::array<ShippedAvatarFile, 5>& ShippedAvatarFiles();

// The zip entries' date (seconds since 1970, UTC) unless SOURCE_DATE_EPOCH
// says otherwise: with it, the same inputs give the same bytes.
constexpr long long kPackingEpoch = 946684800; // 2000-01-01

// Loads bodyFolder/NAME/NAME.* into a scene of its own, writes the avatar
// file and clears the avatar again; false with the reason in error (also
// when the element counter has already passed avatar.firstId).
bool PackShippedAvatar(
    const QString& bodyFolder, const ShippedAvatarFile& avatar, const QString& outputFolder, QString& error);

} // namespace TandrelTools
