// The avatar presets of the XML garment document: which "AvatarName" the
// writer gives the avatar file loaded last, and which avatar file, under the
// application folder, the reader loads for a preset name. Names compare
// exactly (case-sensitive).
#pragma once

#include <QString>

namespace Tandrel {

// "woman_west", "woman_east", "man_west", "man_east" or "kid" for the avatar
// files of those presets, "custom" for any other file name ("NULL" too).
QString PresetTypeOfAvatarFile(const QString& fileName);
// The preset's file relative to the application folder
// ("Model/Avatar/AVT/..."); empty for any other name, "custom" included.
QString AvatarFileOfPresetType(const QString& type);

} // namespace Tandrel
