// The pose file's text: the 1.4 form written and read back, the old forms,
// and the files refused.
#include "Avatar/PoseFile.h"

#include "Support/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

#include <clocale>
#include <string>

using namespace Tandrel;
using namespace TandrelTest;

namespace {

// Builds a local matrix turned about z. The translation is written last, into elements 12 to 14,
// and an angle of zero keeps an exact identity rotation.
mat4 Pose(float angle, const vec3& translation)
{
    mat4 m = mat4::Identity();
    if (angle != 0.0f)
        m.SetRotation(angle, vec3 {0, 0, 1});
    m[12] = translation.x;
    m[13] = translation.y;
    m[14] = translation.z;
    return m;
}

// A chain of three nodes in which each record names its parent's id: 0, 11, 12. The last name
// contains a space, so a reader that split the record line at every space would not get it back.
std::vector<PoseRecord> Chain(float angle)
{
    return {{0, 11, QStringLiteral("Avatar"), mat4::Identity()},
        {11, 12, QStringLiteral("j_c_hips"), Pose(angle, {0, 871.671f, 24.5917f})},
        {12, 13, QStringLiteral("j_l upleg"), Pose(-angle, {88.25f, -51.125f, 0.5f})}};
}

void ExpectMatrix(const mat4& actual, const mat4& expected, float tolerance)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
}

// Gives an empty array if the file cannot be opened. Reading that yields ReadInvalidVersion, so a
// missing file fails the test that uses it.
QByteArray AvatarPose(const char* name)
{
    QFile file(DataFolder() + QStringLiteral("/../../Data/Model/Avatar/Body/%1/%1.pos").arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(PoseFile, WritesTheVersion14FormWithSixDecimals)
{
    // The arguments are the base pose, the current pose, the root ids and the pelvis ids. The
    // expected text has 871.671021 because 871.671 has no exact float, and six decimals show the
    // nearest one.
    const QByteArray text = PoseFile::Write(Chain(0.0f), Chain(0.5f), {11}, {12});
    EXPECT_TRUE(text.startsWith("Version: 1.4|^^|JointCount: 3|^^|PelvisCount: 1|^^|BasePose:|^^|"));
    // Row by row, the translation fourth in each of the first three rows.
    EXPECT_TRUE(text.contains("|^^|11 12 j_c_hips|^^|1.000000 0.000000 0.000000 0.000000 0.000000 1.000000 "
                              "0.000000 871.671021 0.000000 0.000000 1.000000 24.591700 0.000000 0.000000 "
                              "0.000000 1.000000|^^|"))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith("RootId:|^^|11|^^|PelvisId:|^^|12|^^|"));
    // Records are divided by |^^| alone; line breaks belong to the old forms.
    EXPECT_FALSE(text.contains('\n'));
}

TEST(PoseFile, RoundTripKeepsMatricesToSixDecimalsInAnyLocale)
{
    const char* saved = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string at once, because a later setlocale call may overwrite the text its
    // earlier result points to.
    const std::string previous = saved ? saved : "C";
    // German writes a decimal comma. If writing or reading followed the locale, the numbers would
    // come back wrong.
    const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    const QByteArray text = PoseFile::Write(Chain(0.0f), Chain(0.75f), {11}, {12});
    PoseFile pose;
    const PoseFile::ReadResult result = PoseFile::Read(text, pose);
    // Restored before the first ASSERT, which may leave the test early and would otherwise pass
    // the German locale on to later tests.
    std::setlocale(LC_NUMERIC, previous.c_str());
    // Without the locale the round trip would prove nothing about commas, so its absence counts as
    // a failure.
    EXPECT_TRUE(german) << "the de_DE.UTF-8 locale is not installed";

    ASSERT_EQ(result, PoseFile::ReadOk);
    // The version is kept as a whole number, major times ten plus minor, so 1.4 is 14.
    EXPECT_EQ(pose.version, 14);
    ASSERT_EQ(pose.current.size(), 3u);
    ASSERT_EQ(pose.base.size(), 3u);
    const std::vector<PoseRecord> current = Chain(0.75f);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(pose.current[i].parentId, current[i].parentId);
        EXPECT_EQ(pose.current[i].id, current[i].id);
        EXPECT_EQ(pose.current[i].name, current[i].name);
        // Six decimals round by up to 5e-7; the factor 1000 widens that to 5e-4, the same
        // allowance as for the base pose, since floats near 871 are coarser than the text.
        ExpectMatrix(pose.current[i].local, current[i].local, 5e-7f * 1000);
        ExpectMatrix(pose.base[i].local, Chain(0.0f)[i].local, 5e-4f);
    }
    EXPECT_EQ(pose.rootIds, std::vector<int> {11});
    EXPECT_EQ(pose.pelvisIds, std::vector<int> {12});
}

TEST(PoseFile, OldFormsAreBroughtToTheCurrentConventions)
{
    // The last three rows of a matrix. Each text below writes the first row itself, with the x
    // translation as its fourth number.
    const char* const identityRow2 = "0 1 0 0 0 0 1 0 0 0 0 1\r\n";
    // 1.0: translations in metres; 1.1: no "-node" ending, finger joints.
    PoseFile pose;
    // Two joints go in and one comes out. Hips gains the "-node" ending and its 0.05 m becomes 50
    // mm, while the finger joint is dropped.
    const QByteArray v10 = QByteArray("Version: 1.0\r\nJointCount: 2\r\nHips\r\n1 0 0 0.05 ") + identityRow2
        + "LeftFinger1\r\n1 0 0 0 " + identityRow2;
    ASSERT_EQ(PoseFile::Read(v10, pose), PoseFile::ReadOk);
    EXPECT_EQ(pose.version, 10);
    ASSERT_EQ(pose.current.size(), 1u);
    EXPECT_EQ(pose.current[0].name, QStringLiteral("Hips-node"));
    EXPECT_FLOAT_EQ(pose.current[0].local[12], 50.0f);

    // From 1.2 on, the finger joint is kept and 7 stays 7. The lines end in a bare line feed here
    // and in CR LF above; both are read.
    const QByteArray v12 = QByteArray("Version: 1.2\nJointCount: 1\nLeftFinger1-node\n1 0 0 7 ") + identityRow2;
    ASSERT_EQ(PoseFile::Read(v12, pose), PoseFile::ReadOk);
    // The same record is read into twice, so a size of one shows that the second read replaced the
    // first result instead of adding to it.
    ASSERT_EQ(pose.current.size(), 1u);
    EXPECT_EQ(pose.current[0].name, QStringLiteral("LeftFinger1-node"));
    EXPECT_FLOAT_EQ(pose.current[0].local[12], 7.0f);
}

TEST(PoseFile, LaterVersionsReadInTheCurrentFormAndShortIdListsAreKept)
{
    QByteArray text = PoseFile::Write(Chain(0.0f), Chain(0.25f), {11}, {12, 13});
    text.replace("Version: 1.4", "Version: 2.0");
    // Leaves the root id section empty, which is no reason to refuse the file.
    text.replace("RootId:|^^|11|^^|", "RootId:|^^|");
    PoseFile pose;
    ASSERT_EQ(PoseFile::Read(text, pose), PoseFile::ReadOk);
    EXPECT_EQ(pose.version, 20);
    EXPECT_EQ(pose.current.size(), 3u);
}

TEST(PoseFile, RefusedTextsLeaveTheRecordAsItWas)
{
    const QByteArray good = PoseFile::Write(Chain(0.0f), Chain(0.25f), {11}, {12});
    QByteArray longName = good;
    // One byte over the limit. The replacement changes every occurrence, so the base pose and the
    // current pose both carry the long name.
    longName.replace("j_c_hips", QByteArray(PoseFile::MaxNameBytes + 1, 'x'));
    struct Case {
        const char* what;
        QByteArray text;
        PoseFile::ReadResult result;
    };
    // A version that is unknown or cannot be read gives ReadInvalidVersion, and so does an empty
    // text. Trouble after a valid version gives ReadDamaged. Version 1.3 is refused although 1.2
    // and 1.4 are read, and a count far beyond what the text holds must be turned down, not used.
    const Case cases[] = {
        {"version 1.3", QByteArray("Version: 1.3|^^|JointCount: 0|^^|"), PoseFile::ReadInvalidVersion},
        {"unreadable version", QByteArray("Version: one|^^|"), PoseFile::ReadInvalidVersion},
        {"empty", QByteArray(), PoseFile::ReadInvalidVersion},
        {"huge joint count", QByteArray("Version: 1.4|^^|JointCount: 2000000000|^^|PelvisCount: 0|^^|"),
            PoseFile::ReadDamaged},
        {"negative joint count", QByteArray("Version: 1.4|^^|JointCount: -1|^^|"), PoseFile::ReadDamaged},
        {"cut short", good.left(good.size() / 2), PoseFile::ReadDamaged},
        {"long name", longName, PoseFile::ReadDamaged},
        {"old form cut short", QByteArray("Version: 1.2\nJointCount: 1\nHips-node\n1 0 0"), PoseFile::ReadDamaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PoseFile pose;
        // A marker record: a refused read must leave it in place, so the caller's pose may be
        // replaced only once the whole text has been accepted.
        pose.current.push_back({1, 2, QStringLiteral("kept"), mat4::Identity()});
        EXPECT_EQ(PoseFile::Read(c.text, pose), c.result);
        ASSERT_EQ(pose.current.size(), 1u);
        EXPECT_EQ(pose.current[0].name, QStringLiteral("kept"));
    }
}

TEST(PoseFile, NamesWithTheRecordSeparatorsAreWrittenReadably)
{
    std::vector<PoseRecord> nodes = Chain(0.0f);
    // Both characters occur in the separator |^^|, so each is written as an underscore. The name
    // therefore does not come back as it was, but the record around it stays readable.
    nodes[1].name = QStringLiteral("|group1|joint^1");
    PoseFile pose;
    ASSERT_EQ(PoseFile::Read(PoseFile::Write(nodes, nodes, {}, {}), pose), PoseFile::ReadOk);
    EXPECT_EQ(pose.current[1].name, QStringLiteral("_group1_joint_1"));
}

TEST(PoseFile, ReadsTheShippedRestPose)
{
    PoseFile pose;
    ASSERT_EQ(PoseFile::Read(AvatarPose("woman_west"), pose), PoseFile::ReadOk);
    ASSERT_EQ(pose.current.size(), 69u);
    EXPECT_EQ(pose.current[0].name, QStringLiteral("Avatar"));
    EXPECT_EQ(pose.current[2].name, QStringLiteral("j_c_hips"));
    // The hips' height above their parent, read from element 13, the y translation.
    EXPECT_NEAR(pose.current[2].local[13], 871.671f, 1e-3f);
    EXPECT_EQ(pose.pelvisIds.size(), 1u);
}
