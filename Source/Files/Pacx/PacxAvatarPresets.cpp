/*
 * One table serves both directions: a file name, current or older, is turned into its preset name,
 * and a preset name into the path of the current file. An older file therefore comes back as the
 * newer one: man_west_V0_1_1.avt gives man_west, which gives man_west_V0_1_2.avt.
 */
#include "Files/Pacx/PacxAvatarPresets.h"

#include <array>

namespace Tandrel {

namespace {

struct AvatarPreset {
    const char* type;
    // Read as this file; written for it and for the older file.
    const char* file;
    const char* olderFile;
};

constexpr std::array<AvatarPreset, 5> PRESETS {{
    {"woman_west", "woman_west_V0_2_2.avt", nullptr},
    {"woman_east", "woman_east_V0_1_7.avt", nullptr},
    {"man_west", "man_west_V0_1_2.avt", "man_west_V0_1_1.avt"},
    {"man_east", "man_east_V0_1_4.avt", "man_east_V0_1_3.avt"},
    {"kid", "kid_V0_1_2.avt", "kid_V0_1_1.avt"},
}};

} // namespace

QString PresetTypeOfAvatarFile(const QString& fileName)
{
    for (const AvatarPreset& preset : PRESETS) {
        // The null test comes first because the two women's presets have no older file to compare
        // with.
        if (fileName == QLatin1String(preset.file)
            || (preset.olderFile != nullptr && fileName == QLatin1String(preset.olderFile)))
            return QLatin1String(preset.type);
    }
    return QStringLiteral("custom");
}

QString AvatarFileOfPresetType(const QString& type)
{
    for (const AvatarPreset& preset : PRESETS) {
        if (type == QLatin1String(preset.type))
            return QStringLiteral("Model/Avatar/AVT/") + QLatin1String(preset.file);
    }
    return QString();
}

} // namespace Tandrel
