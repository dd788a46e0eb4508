#include "Files/Pacx/PacxAvatarPresets.h"

#include <gtest/gtest.h>

namespace {

using namespace Tandrel;

TEST(PacxAvatarPresets, PresetNamesAndTheirFiles)
{
    struct Case {
        const char* fileName;
        const char* type;
    } cases[] = {
        {"woman_west_V0_2_2.avt", "woman_west"},
        {"woman_east_V0_1_7.avt", "woman_east"},
        {"man_west_V0_1_1.avt", "man_west"},
        {"man_west_V0_1_2.avt", "man_west"},
        {"man_east_V0_1_3.avt", "man_east"},
        {"kid_V0_1_1.avt", "kid"},
        {"NULL", "custom"},
        {"Woman_West_V0_2_2.avt", "custom"},
        {"woman_west_V0_2_1.avt", "custom"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PresetTypeOfAvatarFile(QLatin1String(c.fileName)), QLatin1String(c.type)) << c.fileName;
    // Read back as the newest file of each preset.
    EXPECT_EQ(AvatarFileOfPresetType(QStringLiteral("man_east")), QStringLiteral("Model/Avatar/AVT/man_east_V0_1_4.avt"));
    EXPECT_EQ(AvatarFileOfPresetType(QStringLiteral("kid")), QStringLiteral("Model/Avatar/AVT/kid_V0_1_2.avt"));
    EXPECT_TRUE(AvatarFileOfPresetType(QStringLiteral("custom")).isEmpty());
    EXPECT_TRUE(AvatarFileOfPresetType(QStringLiteral("Kid")).isEmpty());
}

} // namespace
