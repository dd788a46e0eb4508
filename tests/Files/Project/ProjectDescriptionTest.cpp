/*
 * Checks the text form of a project description, from the writer's version 6 back to the oldest
 * form without a version line. Read wraps ReadProjectDescription and gathers the outcome, the
 * message and the description, so that a test can feed in text and compare fields. Version 6 text,
 * and the version 5 sample, part their records with "|^^|", while earlier versions use line
 * breaks, and the records and flags present differ by version. The later tests damage valid text
 * in one place at a time and check the message, the length limit and the characters a field may
 * hold.
 */
#include "Common/Paths.h"
#include "Files/Project/ProjectDescription.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tandrel;

namespace {

struct ReadResult {
    // False until the reader reports success, so a failing test prints the message beside it.
    bool ok = false;
    std::string message;
    // In the table of damaged texts this is true just for the version message, the one that ends
    // in " - ".
    bool withPath = false;
    ProjectDescription description;
};

ReadResult Read(const QByteArray& text)
{
    ReadResult result;
    // Stays null if the reader sets no message. It is turned into "" below because a std::string
    // must not be built from a null pointer.
    const char* message = nullptr;
    result.ok = ReadProjectDescription(text, result.description, message, result.withPath);
    result.message = message != nullptr ? message : "";
    return result;
}

// A version 6 description as the writer lays it out, one record a line
// here for reading.
QByteArray Version6(const QByteArray& avatar = "walk__.avt", const QByteArray& garment = "walk__.zpac")
{
    // The scene prop values are scale 2.5, automatic scale on, source axes 2 0 1 and inversions 0
    // 1 0. The animation values have no automatic scale: scale 10, axes 0 2 1, inversions 1 0 0,
    // motion flag 1, frame rate 25 and time scale 0.5. Tests that damage this text search for
    // these exact strings, so a change here must be made there too.
    return "OSW File Version: 6|^^|Avatar link: 1|^^|AvatarModel: " + avatar
        + "|^^|Cloth link: 1|^^|ClothModel: " + garment
        + "|^^|SceneProp link: 1|^^|ScenePropModel: chair.obj, table.obj|^^|"
          "ScenePropModelParameter: 2.500000 1 2 0 1 0 1 0|^^|Animation link: 0|^^|Animation: /m/walk.anm|^^|"
          "AnimationParameter: 10.000000 0 2 1 1 0 0 1 25.000000 0.500000|^^|PointCacheShapeName: Shirt|^^|";
}

// Version 4: line breaks, every path to its line's end, the arrangement
// records with their flags.
const QByteArray kVersion4 = "OSW File Version: 4\n"
                             "Avatar link: 0\n"
                             "AvatarModel: /m/my body|1.obj\n"
                             "AvatarModelParameter: 10.000000 1 0 2 1 1 0 0\n"
                             "AvatarSize link: 1\n"
                             "AvatarSize: body.avs\n"
                             "Cloth link: 1\n"
                             "ClothModel: skirt.zpac\n"
                             "SceneProp link: 0\n"
                             "ScenePropModel: NULL\n"
                             "ScenePropModelParameter: 1.000000 0 0 1 2 0 0 0\n"
                             "Animation link: 1\n"
                             "Animation: walk.anm\n"
                             "AnimationParameter: 2.000000 0 1 2 0 0 1 1 25.000000 0.500000\n"
                             "PointCacheShapeName: Shirt\n"
                             "Pan link: 1\n"
                             "Pan: body.pan\n"
                             "Arrangement point link: 0\n"
                             "Arrangement point: /m/body.arr\n";

} // namespace

TEST(ProjectDescription, TheWrittenTextOpensWithTheVersionAndReadsBackWhole)
{
    ProjectDescription written;
    // Every flag is set, also those for which version 6 has no record, which is what the last
    // check relies on.
    written.embedded.fill(true);
    written.avatarModel = QStringLiteral("walk__.avt");
    written.garment = QStringLiteral("walk__.zpac");
    written.animation = QString(); // an unset value is written "NULL"
    written.animationParameters.scale = 3.0f;
    written.animationParameters.fromY = 2;
    written.animationParameters.fromZ = 1;
    written.animationParameters.motionFlag = true;
    written.animationParameters.timeScale = 0.25f;
    written.pointCacheShapeName = QStringLiteral("Body_Shape");
    const QByteArray text = ProjectDescriptionText(written);
    EXPECT_TRUE(text.startsWith("OSW File Version: 6|^^|Avatar link: 1|^^|AvatarModel: walk__.avt|^^|"));
    // Untouched parameters show the defaults: scale 1, no automatic scale, axes in their own order
    // 0 1 2 and no inversion.
    EXPECT_TRUE(text.contains("|^^|ScenePropModel: NULL|^^|ScenePropModelParameter: 1.000000 0 0 1 2 0 0 0|^^|"));
    // The order is scale, three axes, three inversions, motion flag, frame rate and time scale.
    // The values set above land in places 1, 3, 4, 8 and 10, and the 30 is the default frame rate.
    EXPECT_TRUE(text.contains("|^^|Animation: NULL|^^|AnimationParameter: 3.000000 0 2 1 0 0 0 1 30.000000 0.250000|^^|"));
    EXPECT_TRUE(text.endsWith("PointCacheShapeName: Body_Shape|^^|"));
    // No line break may occur in version 6, not even at the end; the last record closes with the
    // separator.
    EXPECT_FALSE(text.contains('\n'));

    const ReadResult read = Read(text);
    ASSERT_TRUE(read.ok) << read.message;
    const ProjectDescription& d = read.description;
    EXPECT_EQ(d.version, 6);
    EXPECT_EQ(d.avatarModel, QStringLiteral("walk__.avt"));
    EXPECT_EQ(d.garment, QStringLiteral("walk__.zpac"));
    // An unset value does not come back as a null string but as the word "NULL", which callers
    // have to treat as no file.
    EXPECT_EQ(d.animation, QStringLiteral("NULL"));
    EXPECT_EQ(d.animationParameters.fromY, 2);
    EXPECT_TRUE(d.animationParameters.motionFlag);
    EXPECT_FLOAT_EQ(d.animationParameters.timeScale, 0.25f);
    EXPECT_EQ(d.pointCacheShapeName, QStringLiteral("Body_Shape"));
    EXPECT_TRUE(d.embedded[ProjectItemAvatar]);
    EXPECT_TRUE(d.embedded[ProjectItemGarment]);
    // The avatar set names the size and the arrangement files.
    EXPECT_FALSE(d.embedded[ProjectItemAvatarSize]);
}

TEST(ProjectDescription, Version6RecordsCarryTheirValuesAndFlags)
{
    const ReadResult read = Read(Version6());
    ASSERT_TRUE(read.ok) << read.message;
    const ProjectDescription& d = read.description;
    // The props stay one string, with comma and blank; the reader does not split the list.
    EXPECT_EQ(d.sceneProps, QStringLiteral("chair.obj, table.obj"));
    EXPECT_FLOAT_EQ(d.scenePropParameters.scale, 2.5f);
    EXPECT_TRUE(d.scenePropParameters.autoScale);
    // Read from "2.500000 1 2 0 1 0 1 0": the axes are places 3 to 5 and the inversions follow
    // them. Three different axes show up any mix-up of the order.
    EXPECT_EQ(d.scenePropParameters.fromX, 2);
    EXPECT_EQ(d.scenePropParameters.fromY, 0);
    EXPECT_EQ(d.scenePropParameters.fromZ, 1);
    EXPECT_FALSE(d.scenePropParameters.invertX);
    EXPECT_TRUE(d.scenePropParameters.invertY);
    // The link flag 0 goes with a full path outside the project, while the avatar and garment with
    // flag 1 carry bare names.
    EXPECT_FALSE(d.embedded[ProjectItemAnimation]);
    EXPECT_EQ(d.animation, QStringLiteral("/m/walk.anm"));
    EXPECT_TRUE(d.animationParameters.invertX);
    EXPECT_TRUE(d.animationParameters.motionFlag);
    EXPECT_FLOAT_EQ(d.animationParameters.frameRate, 25.0f);
}

TEST(ProjectDescription, Version4UsesLineBreaksAndCarriesTheArrangementRecords)
{
    const ReadResult read = Read(kVersion4);
    ASSERT_TRUE(read.ok) << read.message;
    const ProjectDescription& d = read.description;
    EXPECT_EQ(d.version, 4);
    // A line-break path keeps its blanks and bars.
    EXPECT_EQ(d.avatarModel, QStringLiteral("/m/my body|1.obj"));
    // From "10.000000 1 0 2 1 1 0 0": scale 10, automatic scale, axes 0 2 1, and the X axis
    // inverted.
    EXPECT_FLOAT_EQ(d.avatarParameters.scale, 10.0f);
    EXPECT_TRUE(d.avatarParameters.autoScale);
    EXPECT_EQ(d.avatarParameters.fromY, 2);
    EXPECT_TRUE(d.avatarParameters.invertX);
    EXPECT_EQ(d.avatarSize, QStringLiteral("body.avs"));
    // The text has no pose line, so the field keeps its starting value "NULL".
    EXPECT_EQ(d.avatarPose, QStringLiteral("NULL"));
    EXPECT_EQ(d.garment, QStringLiteral("skirt.zpac"));
    EXPECT_EQ(d.sceneProps, QStringLiteral("NULL"));
    EXPECT_EQ(d.pointCacheShapeName, QStringLiteral("Shirt"));
    EXPECT_EQ(d.pans, QStringLiteral("body.pan"));
    EXPECT_EQ(d.arrangementPoints, QStringLiteral("/m/body.arr"));
    // One flag for each link line of the text, from top to bottom: avatar 0, size 1, cloth 1,
    // scene prop 0, animation 1, pan 1, arrangement point 0.
    const std::array<bool, ProjectItemCount> flags = {false, true, true, false, true, true, false};
    EXPECT_EQ(d.embedded, flags);
    // Windows line ends read the same.
    QByteArray crlf = kVersion4;
    // Values here run to the end of the line, so a carriage return left in place would become the
    // last character of a path. The two paths below would then no longer match.
    crlf.replace("\n", "\r\n");
    const ReadResult windows = Read(crlf);
    ASSERT_TRUE(windows.ok) << windows.message;
    EXPECT_EQ(windows.description.avatarModel, QStringLiteral("/m/my body|1.obj"));
    EXPECT_EQ(windows.description.arrangementPoints, QStringLiteral("/m/body.arr"));
}

TEST(ProjectDescription, EarlyVersionsHaveNoFlagsAndThePoseLine)
{
    // Versions 1 and 2 lack the time scale; 3 has it.
    for (const int version : {1, 2, 3}) {
        // Versions 1 to 3 share this layout: no link lines, and a pose line after the size.
        QByteArray text = "OSW File Version: " + QByteArray::number(version)
            + "\nAvatarModel: body.obj\nAvatarModelParameter: 1.000000 0 0 1 2 0 0 0\nAvatarSize: NULL\n"
              "AvatarPose: /p/stand.pos\nClothModel: /g/skirt.pac\nScenePropModel: NULL\n"
              "ScenePropModelParameter: 1.000000 0 0 1 2 0 0 0\nAnimation: NULL\nAnimationParameter: "
              "1.000000 0 1 2 0 0 0 0 30.000000";
        // Without it the animation record ends at the frame rate, with 9 values in place of 10.
        text += version >= 3 ? " 0.500000\n" : "\n";
        text += "PointCacheShapeName: NULL\n";
        const ReadResult read = Read(text);
        ASSERT_TRUE(read.ok) << version << " " << read.message;
        const ProjectDescription& d = read.description;
        EXPECT_EQ(d.avatarPose, QStringLiteral("/p/stand.pos")) << version;
        EXPECT_EQ(d.garment, QStringLiteral("/g/skirt.pac")) << version;
        // For versions 1 and 2 the time scale falls back to 1, which is not an error; version 3
        // must carry the value.
        EXPECT_FLOAT_EQ(d.animationParameters.timeScale, version >= 3 ? 0.5f : 1.0f) << version;
        // There are no link lines to set a flag, so all of them stay false.
        EXPECT_EQ(d.embedded, (std::array<bool, ProjectItemCount> {})) << version;
    }
}

TEST(ProjectDescription, TheOldestFormHasNoVersionLineAndEndsValuesAtBlanks)
{
    // "stand.pos extra" ends at the blank. The reader then expects "skn: " and finds "extra", so
    // it stops there, but the read still succeeds with what it has.
    const ReadResult read = Read("body: /m/body.obj\nmotion: walk.bvh\npose: stand.pos extra\nskn: x.skn\n"
                                 "cloth: /g/skirt.pac\n");
    ASSERT_TRUE(read.ok);
    const ProjectDescription& d = read.description;
    EXPECT_TRUE(d.oldestForm);
    // The version is 1 here as well, so oldestForm is what tells this form from a text that says
    // version 1.
    EXPECT_EQ(d.version, 1);
    EXPECT_EQ(d.avatarModel, QStringLiteral("/m/body.obj"));
    EXPECT_EQ(d.animation, QStringLiteral("walk.bvh"));
    EXPECT_EQ(d.avatarPose, QStringLiteral("stand.pos"));
    // "extra" is no "skn: " record: the rest stays unset.
    EXPECT_EQ(d.garment, QStringLiteral("NULL"));
    // The same records without the stray word, which shows that the word and not the layout kept
    // the garment from being read.
    const ReadResult whole = Read("body: b.obj\nmotion: m.bvh\npose: p.pos\nskn: s.skn\ncloth: c.pac\n");
    EXPECT_EQ(whole.description.garment, QStringLiteral("c.pac"));
}

TEST(ProjectDescription, MissingOrDamagedRecordsAreRefusedWithTheirMessage)
{
    // One byte over the limit; cut back by that byte, the same path is accepted further down.
    QByteArray longPath(ProjectDescription::MaxFieldBytes + 1, 'a');
    QByteArray noLink = Version6();
    // Each damaged text is a copy of a valid one with a single change, so the message can be put
    // down to that change.
    noLink.replace("Cloth link: 1|^^|", "");
    QByteArray caretInPath = Version6();
    caretInPath.replace("walk__.zpac", "walk^1.zpac");
    QByteArray axisOutOfRange = Version6();
    // Axes run from 0 to 2, so 3 is the first value out of range.
    axisOutOfRange.replace("2.500000 1 2 0 1", "2.500000 1 3 0 1");
    // Nine animation values, as in versions 1 and 2, are one too few for version 3.
    QByteArray version3WithoutTimeScale = "OSW File Version: 3\nAvatarModel: b\n"
                                          "AvatarModelParameter: 1 0 0 1 2 0 0 0\nAvatarSize: NULL\n"
                                          "AvatarPose: NULL\nClothModel: NULL\nScenePropModel: NULL\n"
                                          "ScenePropModelParameter: 1 0 0 1 2 0 0 0\nAnimation: NULL\n"
                                          "AnimationParameter: 1 0 1 2 0 0 0 0 30\nPointCacheShapeName: NULL\n";
    // Version 5 has the separators of version 6 but, like version 4, expects pan records after the
    // cache shape name; the text ends before them.
    QByteArray version5WithoutPans = "OSW File Version: 5|^^|Avatar link: 1|^^|AvatarModel: b|^^|"
                                     "AvatarModelParameter: 1 0 0 1 2 0 0 0|^^|AvatarSize link: 0|^^|"
                                     "AvatarSize: NULL|^^|Cloth link: 0|^^|ClothModel: NULL|^^|"
                                     "SceneProp link: 0|^^|ScenePropModel: NULL|^^|"
                                     "ScenePropModelParameter: 1 0 0 1 2 0 0 0|^^|Animation link: 0|^^|"
                                     "Animation: NULL|^^|AnimationParameter: 1 0 1 2 0 0 0 0 30 1|^^|"
                                     "PointCacheShapeName: NULL|^^|";
    struct Case {
        const char* name;
        QByteArray text;
        std::string message;
        bool withPath;
    };
    // The version is judged before any record, so a text of version 7 is refused whatever follows.
    // A missing link line or an axis out of range gives the general format message, while an
    // unreadable path or a parameter line that is too short names its record.
    const Case cases[] = {
        {"empty", "", "Failed to read ZPrj File Version - ", true},
        {"no version number", "OSW File Version: x|^^|", "Failed to read ZPrj File Version - ", true},
        {"version 0", "OSW File Version: 0\n", "Failed to read ZPrj File Version - ", true},
        {"version 7", "OSW File Version: 7|^^|Avatar link: 1|^^|",
            "Failed to load the Project file because this file was created by higher version.", false},
        {"no cloth link", noLink, "Failed to load the Project(.ZPrj) file because Invalid format File", false},
        {"no avatar record", "OSW File Version: 6|^^|Avatar link: 1|^^|Cloth link: 1|^^|",
            "Failed to read AvatarModel path", false},
        {"path stops at a caret", caretInPath, "Failed to read ClothModel path", false},
        {"path longer than a field", Version6("walk__.avt", longPath), "Failed to read ClothModel path", false},
        {"axis 3", axisOutOfRange, "Failed to load the Project(.ZPrj) file because Invalid format File", false},
        {"version 3 without time scale", version3WithoutTimeScale, "Failed to read AnimationParameter", false},
        {"version 5 without pans", version5WithoutPans,
            "Failed to load the Project(.ZPrj) file because Invalid format File", false},
        {"cut short", Version6().left(Version6().indexOf("PointCache")), "Failed to read PointCacheShapeName",
            false},
    };
    for (const Case& c : cases) {
        const ReadResult read = Read(c.text);
        EXPECT_FALSE(read.ok) << c.name;
        EXPECT_EQ(read.message, c.message) << c.name;
        EXPECT_EQ(read.withPath, c.withPath) << c.name;
    }
    // The longest field reads.
    const ReadResult longest = Read(Version6("walk__.avt", longPath.left(ProjectDescription::MaxFieldBytes)));
    ASSERT_TRUE(longest.ok) << longest.message;
    // Exactly MaxFieldBytes long, so the limit itself still counts as allowed.
    EXPECT_EQ(longest.description.garment.size(), ProjectDescription::MaxFieldBytes);
    // A bar ends the path, and the separator must follow it.
    QByteArray barInPath = Version6();
    // The path is read as "walk" and the text goes on with "|1.zpac", which is not the separator
    // "|^^|". In the line-break form a bar is part of the path, as the version 4 test shows.
    barInPath.replace("walk__.zpac", "walk|1.zpac");
    EXPECT_FALSE(Read(barInPath).ok);
}

TEST(ProjectDescription, OnlyBareNamesAndStorableValuesPass)
{
    // "..x" passes because the two dots are refused only as a whole name, not as the start of one.
    for (const char* name : {"walk__.avt", "a b.obj", "..x"})
        EXPECT_TRUE(IsBareFileName(QString::fromUtf8(name))) << name;
    // A backslash counts as a folder separator on every platform, so a name written on another
    // system cannot lead into a folder either.
    for (const char* name : {"", ".", "..", "../walk.anm", "sub/walk.anm", "sub\\walk.anm", "/walk.anm"})
        EXPECT_FALSE(IsBareFileName(QString::fromUtf8(name))) << name;
    // Commas, blanks and slashes are allowed, as a field may hold a list of full paths.
    EXPECT_TRUE(IsStorableField(QStringLiteral("/m/chair.obj, /m/table.obj")));
    // Each 'a' takes one byte, so the number of characters equals the number of bytes at the
    // limit.
    EXPECT_TRUE(IsStorableField(QString(ProjectDescription::MaxFieldBytes, QLatin1Char('a'))));
    EXPECT_FALSE(IsStorableField(QString(ProjectDescription::MaxFieldBytes + 1, QLatin1Char('a'))));
    // Bar and caret make up the record separator, and the reader ends a version 6 path at either,
    // so a value holding one could not be read back.
    EXPECT_FALSE(IsStorableField(QStringLiteral("/m/a|b.obj")));
    EXPECT_FALSE(IsStorableField(QStringLiteral("/m/a^b.obj")));
}
