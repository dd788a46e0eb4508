// The avatar size file: the shipped files read and written back byte for
// byte, the refusals that leave the loaded size data, the atomic save, and
// the avatar element of the garment XML.
#include "Avatar/ShippedAvatar.h"

#include <QFile>
#include <QXmlStreamWriter>

#include <gtest/gtest.h>

#include <limits>

using namespace Tandrel;
using namespace TandrelTest;

namespace {

class AvatarSizeFile : public WomanWestTest { };

// Appends the value low byte first, whatever the machine's own byte order; 65536 becomes 00 00 01
// 00. Going through uint32_t keeps the shifts well defined for negative values.
void AppendInt32(QByteArray& bytes, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xff);
}

// Version 0, no skin name, both targets 0, a default body, no length or
// girth definitions, then the preset grid's counts and nothing more.
QByteArray FileWithGridCounts(int32_t rows, int32_t columns)
{
    // 44 zero bytes: 4 for the version, 4 for the name count, 8 for the targets, 20 for the body
    // and 4 for each definition count. The grid counts follow at offsets 44 and 48, and the file
    // ends at 52.
    QByteArray bytes(4 + 4 + 8 + 20 + 4 + 4, '\0');
    AppendInt32(bytes, rows);
    AppendInt32(bytes, columns);
    return bytes;
}

TEST_F(AvatarSizeFile, TheShippedFileIsWrittenBackByteForByte)
{
    Avatar& avatar = TheAvatar();
    ASSERT_TRUE(avatar.LoadAvatarSizeFile(AvatarFile(".avs"), false));
    EXPECT_EQ(avatar.GetLengthMeasurements().size(), 11u);
    EXPECT_EQ(avatar.GetGirthMeasurements().size(), 17u);
    EXPECT_FALSE(avatar.GetBodySegments().empty());
    ASSERT_TRUE(avatar.SaveAvatarSizeFile(Temp("copy.avs")));
    EXPECT_EQ(ReadAll(Temp("copy.avs")), ReadAll(AvatarFile(".avs")));
    // After a save the record names the file just written, not the one that was loaded.
    EXPECT_EQ(g_Library.GetFileRecord(SceneFileAvatarSize).FilePath(), Temp("copy.avs"));
}

TEST_F(AvatarSizeFile, RefusedFilesLeaveTheLoadedSizeData)
{
    const QByteArray shipped = ReadAll(AvatarFile(".avs"));
    // Bytes 0 to 7 are overwritten in place below, so the file must have been read.
    ASSERT_GT(shipped.size(), 1000);
    QByteArray higher = shipped;
    higher[0] = 1;
    QByteArray negativeCount = shipped;
    // The main skin's name count.
    negativeCount[4] = '\xff';
    // Bytes 4 to 7 become ff ff ff 7f, read low byte first as 2147483647, a count far beyond what
    // the file can hold.
    negativeCount[5] = '\xff';
    negativeCount[6] = '\xff';
    negativeCount[7] = '\x7f';
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* message;
    };
    const char* damaged = "Failed to load the Avatar Size file because this file is damaged.";
    // The cuts fail at different depths: half the file, or just the last 3 bytes, when nearly
    // everything has been read. For the huge grid, 65536 x 65536 is 2^32, which wraps to 0 in 32
    // bits and would then pass for an empty grid.
    const Case cases[] = {
        {"higher.avs", higher, "Failed to load the Avatar Size file because this file was created by higher version."},
        {"empty.avs", QByteArray(), damaged},
        {"truncated.avs", shipped.left(shipped.size() / 2), damaged},
        {"cut_short.avs", shipped.left(shipped.size() - 3), damaged},
        {"count.avs", negativeCount, damaged},
        // One dimension 0 and the other huge: no body to read, and no room
        // asked for one.
        {"no_rows.avs", FileWithGridCounts(0, 20905984), damaged},
        {"no_columns.avs", FileWithGridCounts(std::numeric_limits<int32_t>::max(), 0), damaged},
        {"huge_grid.avs", FileWithGridCounts(65536, 65536), damaged},
    };
    Avatar& avatar = TheAvatar();
    // Taken once before the loop, so every refused file is held against the same state and a
    // change made by an earlier one would still show.
    const float waist = avatar.GetBody().GetWaistWidth();
    const size_t segments = avatar.GetBodySegments().size();
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteAll(Temp(c.name), c.bytes));
        MessageBoxes().Clear();
        EXPECT_FALSE(avatar.LoadAvatarSizeFile(Temp(c.name), true)) << c.name;
        EXPECT_EQ(LastMessage(), QLatin1String(c.message)) << c.name;
        EXPECT_TRUE(avatar.HasSizePresets()) << c.name;
        EXPECT_EQ(avatar.GetBodySegments().size(), segments) << c.name;
        EXPECT_FLOAT_EQ(avatar.GetBody().GetWaistWidth(), waist) << c.name;
    }
    // A path that does not open has a message of its own, unlike an empty file, which counts as
    // damaged.
    EXPECT_FALSE(avatar.LoadAvatarSizeFile(Temp("missing.avs"), true));
    EXPECT_EQ(LastMessage(), QStringLiteral("Failed to load the Avatar Size file. Invalid file path."));
}

TEST_F(AvatarSizeFile, AMainSkinNoSkinCarriesLoadsWithoutOne)
{
    QByteArray shipped = ReadAll(AvatarFile(".avs"));
    const qsizetype at = shipped.indexOf("bodyShape_skin");
    ASSERT_GT(at, 0);
    // Changing the case of one letter keeps the name's length, so the file still parses, but the
    // name no longer matches a skin.
    shipped[at] = 'B';
    ASSERT_TRUE(WriteAll(Temp("renamed.avs"), shipped));
    Avatar& avatar = TheAvatar();
    // This is not a refusal: the load succeeds without a main skin, and it is the save that is
    // turned down afterwards.
    EXPECT_TRUE(avatar.LoadAvatarSizeFile(Temp("renamed.avs"), false));
    EXPECT_EQ(avatar.GetMainSkinController(), nullptr);
    EXPECT_FALSE(avatar.HasSizePresets());
    ASSERT_TRUE(WriteAll(Temp("kept.avs"), "old contents"));
    EXPECT_FALSE(avatar.SaveAvatarSizeFile(Temp("kept.avs")));
    EXPECT_EQ(LastMessage(),
        QStringLiteral("Failed to save the Avatar Size file. Main Skin Controller are not specified."));
    EXPECT_EQ(ReadAll(Temp("kept.avs")), QByteArray("old contents"));
}

TEST_F(AvatarSizeFile, ARefusedSaveLeavesTheFileThere)
{
    ASSERT_TRUE(WriteAll(Temp("kept.avs"), "old contents"));
    Avatar& avatar = TheAvatar();
    // The main skin is still set here, so the empty presets are what stops the save, and the
    // existing file must survive that too.
    avatar.GetSizePresets().clear();
    EXPECT_FALSE(avatar.SaveAvatarSizeFile(Temp("kept.avs")));
    EXPECT_EQ(LastMessage(), QStringLiteral("Failed to save the Avatar Size file. No Body Space Data."));
    EXPECT_EQ(ReadAll(Temp("kept.avs")), QByteArray("old contents"));
}

TEST_F(AvatarSizeFile, TheAvatarElementCarriesTheMeasurementsInCentimetres)
{
    Avatar& avatar = TheAvatar();
    // 1452.3 mm has to come out as 145.23, a tenth of the stored number.
    avatar.GetBody().SetHeightToNeck(1452.3f);
    QString text;
    QXmlStreamWriter writer(&text);
    avatar.WritePacxAvatarElement(writer, QStringLiteral("woman_west"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("<Avatar AvatarName=\"woman_west\" Path=\"\" HeightToNeck=\"145.23\" "
                                               "HeightToWaist=")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(" UpperBackWidth=")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\"/>")));
    // Each attribute brings one equals sign and the values hold none, so this counts 27
    // attributes.
    EXPECT_EQ(text.count(QLatin1Char('=')), 27);
}

} // namespace
