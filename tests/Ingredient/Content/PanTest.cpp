#include "Common/TDGL.h"

#include "Ingredient/Content/Pan.h"

#include "Support/GLTestFixture.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <numbers>
#include <string>

using namespace Tandrel;

namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

File TempFile()
{
    return File(std::tmpfile(), &std::fclose);
}

File FileWithText(const std::string& text)
{
    File file = TempFile();
    std::fputs(text.c_str(), file.get());
    std::rewind(file.get());
    return file;
}

std::string Contents(FILE* file)
{
    std::rewind(file);
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
        text.push_back(static_cast<char>(c));
    return text;
}

mat4 Translation(float x, float y, float z)
{
    mat4 m = mat4::Identity();
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

void ExpectNear(const vec3& actual, const vec3& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectMatrixNear(const mat4& actual, const mat4& expected, float tolerance = 1e-4f)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
}

bool IsFinite(const mat4& m)
{
    for (float v : m.m) {
        if (!std::isfinite(v))
            return false;
    }
    return true;
}

vec3 Column(const mat4& m, int c)
{
    return {m(0, c), m(1, c), m(2, c)};
}

// Two joints 400 apart down world y; the first one's y axis points along +z,
// so the attach frame has x = -x, y = -y, z = +z.
class PanJoints : public ::testing::Test {
protected:
    void SetUp() override
    {
        hip.SetName("Hip");
        knee.SetName("Knee");
        PlaceJoints(10);
        CollectTransformersByName(&hip, joints);
        CollectTransformersByName(&knee, joints);
    }

    void PlaceJoints(float x)
    {
        mat4 hipFrame = Translation(x, 900, 0);
        hipFrame.SetRotation(std::numbers::pi_v<float> / 2, {1, 0, 0});
        hip.SetLocalMatrix(hipFrame);
        knee.SetLocalMatrix(Translation(x, 500, 0));
        hip.UpdateWorldMatrix();
        knee.UpdateWorldMatrix();
    }

    Transformer3D hip;
    Transformer3D knee;
    Pan::JointMap joints;
};

} // namespace

TEST(Pan, NewBoardIsASampledCircleOfRadius50)
{
    const Pan pan;
    EXPECT_EQ(pan.GetName(), QStringLiteral("Pan"));
    EXPECT_EQ(pan.GetType(), ElementTypeTransformer);
    EXPECT_TRUE(pan.IsVisible());
    EXPECT_EQ(pan.GetHeight(), 1000.0f);
    ASSERT_EQ(pan.GetArcLengths().size(), 51u);
    ASSERT_EQ(pan.GetProfile().size(), 51u);
    EXPECT_EQ(pan.GetArcLengths().front(), 0.0f);
    EXPECT_EQ(pan.GetArcLengths().back(), pan.GetPerimeter());
    const double sampledCircle = 100.0 * 50.0 * std::sin(std::numbers::pi / 50.0);
    EXPECT_NEAR(pan.GetPerimeter(), sampledCircle, 1e-3);
    EXPECT_LT(pan.GetPerimeter(), 100.0 * std::numbers::pi);
    EXPECT_NEAR(pan.GetProfile().front().x, 0.0f, 1e-4f);
    EXPECT_NEAR(pan.GetProfile().front().y, 50.0f, 1e-4f);
    EXPECT_EQ(pan.GetProfile().back().x, 0.0f);
    EXPECT_EQ(pan.GetProfile().back().y, 50.0f);
    EXPECT_EQ(pan.GetAttachFrame(), mat4::Identity());
    EXPECT_EQ(pan.GetRelativeFrame(), mat4::Identity());
}

TEST(Pan, ProfilePointRunsFromFrontTowardsPlusXForPositiveArcs)
{
    Pan pan;
    const float p = pan.GetPerimeter();
    struct Case {
        float arc;
        vec3 expected;
    };
    // Quarter arcs end half-way along a chord of the 50-gon.
    const float chordMid = 50.0f * std::cos(std::numbers::pi_v<float> / 50.0f);
    const Case cases[] = {
        {0, {0, 120, 50}},
        {p, {0, 120, 50}},
        {-p / 4, {-chordMid, 120, 0}},
        {p / 4, {chordMid, 120, 0}},
        {-p / 2, {0, 120, -50}},
        {2 * p + p / 4, {chordMid, 120, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arc);
        ExpectNear(pan.ProfilePoint(c.arc, 120), c.expected, 1e-3f);
    }
    pan.SetLocalMatrix(Translation(5, 6, 7));
    ExpectNear(pan.ProfilePoint(0, 0), {5, 6, 57}, 1e-3f);
}

TEST(Pan, SurfaceCoordinatesAndNormalisedArcs)
{
    const Pan pan;
    const float p = pan.GetPerimeter();
    const vec2 coords = pan.ToSurfaceCoords(0.5f, 0.25f);
    EXPECT_FLOAT_EQ(coords.x, p / 2);
    EXPECT_FLOAT_EQ(coords.y, 250.0f);
    EXPECT_NEAR(pan.ArcToNormalized(-1.25f * p), -0.25f, 1e-5f);
    EXPECT_NEAR(pan.ArcToNormalized(2.5f * p), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(pan.ToNormalizedHeight(250), 0.25f);
}

TEST(Pan, SurfaceMatrixFacesHorizontallyOutwards)
{
    Pan pan;
    const float p = pan.GetPerimeter();
    for (int i = -8; i <= 8; ++i) {
        const float arc = p * static_cast<float>(i) / 8.3f;
        SCOPED_TRACE(arc);
        const mat4 frame = pan.SurfaceMatrix(arc, 300);
        const vec3 point = Column(frame, 3);
        ExpectNear(point, pan.ProfilePoint(arc, 300), 1e-4f);
        ExpectNear(Column(frame, 1), {0, 1, 0}, 1e-6f);
        const vec3 normal = Column(frame, 2);
        EXPECT_NEAR(normal.y, 0, 1e-6f);
        EXPECT_NEAR(normal.Length(), 1, 1e-5f);
        const vec3 radial = vec3(point.x, 0, point.z) / vec3(point.x, 0, point.z).Length();
        EXPECT_NEAR(normal.Dot(radial), 1, 1e-3f);
        ExpectNear(Column(frame, 0), Column(frame, 1).Cross(normal), 1e-5f);
    }
}

TEST(Pan, RadiusChangeRebuildsBothLists)
{
    Pan pan;
    pan.SetRadiusX(80);
    ASSERT_EQ(pan.GetArcLengths().size(), 51u);
    ASSERT_EQ(pan.GetProfile().size(), 51u);
    EXPECT_GT(pan.GetPerimeter(), 2 * std::numbers::pi * 50);
    const float quarter = pan.GetPerimeter() / 4;
    EXPECT_NEAR(pan.ProfilePoint(quarter, 0).x, 80.0f, 0.2f);
    pan.SetRadiusZ(20);
    EXPECT_NEAR(pan.ProfilePoint(0, 0).z, 20.0f, 1e-4f);
}

// A band of zero radius (or a board of zero height, from coincident joints)
// has no perimeter to divide by; its mappings must stay finite.
TEST(Pan, DegenerateBoardsGiveFiniteMappings)
{
    Pan pan;
    pan.SetRadiusX(0);
    pan.SetRadiusZ(0);
    pan.SetHeight(0);
    EXPECT_EQ(pan.GetPerimeter(), 0.0f);
    for (float arc : {0.0f, 10.0f, -10.0f}) {
        SCOPED_TRACE(arc);
        EXPECT_EQ(pan.ArcToNormalized(arc), 0.0f);
        ExpectNear(pan.ProfilePoint(arc, 5), {0, 5, 0}, 0);
        EXPECT_TRUE(IsFinite(pan.SurfaceMatrix(arc, 5)));
    }
    EXPECT_EQ(pan.ToNormalizedHeight(5), 0.0f);
    const vec2 coords = pan.ToSurfaceCoords(0.5f, 0.5f);
    EXPECT_EQ(coords.x, 0.0f);
    EXPECT_EQ(coords.y, 0.0f);
}

TEST(Pan, ArcOutsideEverySegmentFailsTheCheck)
{
    const Pan pan;
    EXPECT_FATAL_CHECK(pan.ProfilePoint(std::nanf(""), 0));
    EXPECT_FATAL_CHECK(pan.SurfaceMatrix(std::numeric_limits<float>::infinity(), 0));
}

TEST(Pan, TranslateAndRotateKeepThePlacementRelativeToTheAttachFrame)
{
    Pan pan;
    pan.BuildAttachFrame({0, 0, 0}, {0, 10, 0}, {0, 0, 1});
    pan.SetLocalMatrix(Translation(0, 5, 0));
    pan.Translate({1, 2, 3});
    ExpectNear(pan.GetPosition(), {1, 7, 3}, 1e-6f);
    ExpectMatrixNear(pan.GetAttachFrame() * pan.GetRelativeFrame(), pan.GetLocalMatrix());

    pan.Rotate({0, 1, 0}, std::numbers::pi_v<float> / 2, {100, 100, 100});
    ExpectNear(pan.GetPosition(), {1, 7, 3}, 1e-5f);
    // A quarter turn about y takes the front of the band (+z) to +x.
    ExpectNear(pan.ProfilePoint(0, 0), {51, 7, 3}, 1e-3f);
    ExpectMatrixNear(pan.GetAttachFrame() * pan.GetRelativeFrame(), pan.GetLocalMatrix());
}

TEST(Pan, PickSelectsTheBoardAndGivesItsId)
{
    Pan pan;
    int id = -1;
    pan.Pick({0, 0, 0}, {0, 0, 1}, &id);
    EXPECT_EQ(id, pan.GetId());
    EXPECT_TRUE(pan.IsSelected());
}

TEST(Pan, CopyHoldsEveryBoardFieldUnderANewId)
{
    Pan pan;
    pan.SetName("Thigh");
    pan.SetRadiusX(70);
    pan.SetHeight(300);
    pan.SetLocalMatrix(Translation(1, 2, 3));
    pan.BuildAttachFrame({0, 0, 0}, {0, 1, 0}, {0, 0, 1});
    pan.SetVisible(false);
    const Pan copy(pan);
    EXPECT_NE(copy.GetId(), pan.GetId());
    EXPECT_EQ(copy.GetName(), pan.GetName());
    EXPECT_EQ(copy.GetRadiusX(), 70.0f);
    EXPECT_EQ(copy.GetHeight(), 300.0f);
    EXPECT_EQ(copy.GetArcLengths(), pan.GetArcLengths());
    EXPECT_EQ(copy.GetLocalMatrix(), pan.GetLocalMatrix());
    EXPECT_EQ(copy.GetAttachFrame(), pan.GetAttachFrame());
    EXPECT_FALSE(copy.IsVisible());
}

TEST_F(PanJoints, AttachWithResetCentresTheBoardBetweenTheJoints)
{
    Pan pan;
    pan.SetLocalMatrix(Translation(0, 0, 300));
    Pan::SetJointMapSource(nullptr);
    pan.SetFirstJointName("Hip");
    // Without a source there is no joint to find: the board stays.
    EXPECT_EQ(pan.GetLocalMatrix(), Translation(0, 0, 300));

    pan.SetSecondJointName("Knee");
    pan.AttachToJoints(true, joints);
    ExpectNear(pan.GetPosition(), {10, 700, 0}, 1e-4f);
    EXPECT_FLOAT_EQ(pan.GetHeight(), 400.0f);
    EXPECT_EQ(pan.GetRelativeFrame(), mat4::Identity());
    // The board's y axis runs from the first joint to the second.
    ExpectNear(Column(pan.GetLocalMatrix(), 0), {-1, 0, 0}, 1e-6f);
    ExpectNear(Column(pan.GetLocalMatrix(), 1), {0, -1, 0}, 1e-6f);
    ExpectNear(Column(pan.GetLocalMatrix(), 2), {0, 0, 1}, 1e-6f);
}

TEST_F(PanJoints, JointNameSettersUseTheInstalledSource)
{
    static Pan::JointMap* s_Joints = nullptr;
    s_Joints = &joints;
    Pan::SetJointMapSource([](Pan::JointMap& out) { out = *s_Joints; });
    Pan pan;
    pan.SetFirstJointName("Hip");
    pan.SetSecondJointName("Knee");
    Pan::SetJointMapSource(nullptr);
    ExpectNear(pan.GetPosition(), {10, 700, 0}, 1e-4f);
    EXPECT_FLOAT_EQ(pan.GetHeight(), 400.0f);
}

TEST_F(PanJoints, AttachWithoutResetFollowsTheJointsKeepingTheRelativeFrame)
{
    Pan pan;
    pan.SetFirstJointName("Hip");
    pan.SetSecondJointName("Knee");
    pan.AttachToJoints(true, joints);
    pan.Translate({0, 0, 25});
    const mat4 relative = pan.GetRelativeFrame();
    pan.SetHeight(123);

    PlaceJoints(110);
    pan.AttachToJoints(false, joints);
    ExpectNear(pan.GetPosition(), {110, 700, 25}, 1e-3f);
    ExpectMatrixNear(pan.GetRelativeFrame(), relative);
    EXPECT_EQ(pan.GetHeight(), 123.0f);
}

TEST_F(PanJoints, NamesThatCannotBeAttachedChangeLittle)
{
    Pan pan;
    pan.SetFirstJointName("Hip");
    pan.SetSecondJointName("Knee");
    pan.AttachToJoints(true, joints);
    const mat4 attached = pan.GetAttachFrame();
    const mat4 local = pan.GetLocalMatrix();

    // Equal names: nothing changes.
    pan.SetSecondJointName("Hip");
    pan.AttachToJoints(true, joints);
    EXPECT_EQ(pan.GetAttachFrame(), attached);
    EXPECT_EQ(pan.GetLocalMatrix(), local);

    // A name not in the map: nothing changes.
    pan.SetSecondJointName("Ankle");
    pan.AttachToJoints(true, joints);
    EXPECT_EQ(pan.GetAttachFrame(), attached);
    EXPECT_EQ(pan.GetLocalMatrix(), local);

    // One empty name: only the attach frame goes back to the identity.
    pan.SetSecondJointName("");
    pan.AttachToJoints(true, joints);
    EXPECT_EQ(pan.GetAttachFrame(), mat4::Identity());
    EXPECT_EQ(pan.GetLocalMatrix(), local);
    EXPECT_FLOAT_EQ(pan.GetHeight(), 400.0f);
}

TEST_F(PanJoints, TextRecordRoundTripsAndReattaches)
{
    Pan pan;
    pan.SetName("Left Thigh");
    pan.SetFirstJointName("Hip");
    pan.SetSecondJointName("Knee");
    pan.AttachToJoints(true, joints);
    pan.Translate({0, 0, 12.5f});
    pan.SetRadiusX(75.5f);
    pan.SetRadiusZ(60.25f);
    File file = TempFile();
    ASSERT_TRUE(pan.WriteText(file.get()));
    const std::string text = Contents(file.get());
    EXPECT_EQ(text.rfind("\"Left Thigh\" \"Hip\" \"Knee\" 1.000000 ", 0), 0u) << text;
    EXPECT_NE(text.find("0 400.000000 75.500000 60.250000 1.000000|^^|"), std::string::npos) << text;

    // Read back without the joints: the stored placement stays.
    std::rewind(file.get());
    Pan alone;
    ASSERT_TRUE(alone.ReadText(file.get(), 2, {}));
    EXPECT_EQ(alone.GetName(), QStringLiteral("Left Thigh"));
    EXPECT_EQ(alone.GetFirstJointName(), QStringLiteral("Hip"));
    EXPECT_EQ(alone.GetSecondJointName(), QStringLiteral("Knee"));
    EXPECT_EQ(alone.GetRadiusX(), 75.5f);
    EXPECT_EQ(alone.GetRadiusZ(), 60.25f);
    EXPECT_EQ(alone.GetHeight(), 400.0f);
    EXPECT_EQ(alone.GetArcLengths(), pan.GetArcLengths());
    ExpectMatrixNear(alone.GetLocalMatrix(), pan.GetLocalMatrix());
    ExpectMatrixNear(alone.GetRelativeFrame(), pan.GetRelativeFrame());
    EXPECT_EQ(std::fgetc(file.get()), EOF);

    // With the joints moved: placed from them and the stored relative frame.
    PlaceJoints(-90);
    std::rewind(file.get());
    Pan attached;
    ASSERT_TRUE(attached.ReadText(file.get(), 2, joints));
    ExpectNear(attached.GetPosition(), {-90, 700, 12.5f}, 1e-3f);
}

// The user's locale may write and read ',' for the decimal point; the pan
// file must not change with it.
TEST(Pan, TextRecordUsesADotWhateverTheLocale)
{
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 locale not installed";
    Pan pan;
    pan.SetRadiusX(12.5f);
    File file = TempFile();
    const bool written = pan.WriteText(file.get());
    std::rewind(file.get());
    Pan read;
    const bool readBack = read.ReadText(file.get(), 2, {});
    char german[16];
    std::snprintf(german, sizeof german, "%.1f", 1.5);
    std::setlocale(LC_ALL, saved.c_str());
    std::setlocale(LC_NUMERIC, "C");

    EXPECT_STREQ(german, "1,5");
    EXPECT_TRUE(written);
    EXPECT_NE(Contents(file.get()).find("12.500000"), std::string::npos);
    ASSERT_TRUE(readBack);
    EXPECT_EQ(read.GetRadiusX(), 12.5f);
}

TEST(Pan, FormatOneRecordsEndWithALineBreak)
{
    std::string record = "\"Arm\" \"\" \"\" ";
    for (int i = 0; i < 2; ++i) {
        for (int k = 0; k < 16; ++k)
            record += (k % 5 == 0) ? "1.000000 " : "0.000000 ";
    }
    File file = FileWithText(record + "0 500.000000 40.000000 30.000000 1.000000\n" + record
        + "0 600.000000 45.000000 35.000000 1.000000\n");
    Pan first;
    Pan second;
    ASSERT_TRUE(first.ReadText(file.get(), 1, {}));
    ASSERT_TRUE(second.ReadText(file.get(), 1, {}));
    EXPECT_EQ(first.GetHeight(), 500.0f);
    EXPECT_EQ(first.GetRadiusZ(), 30.0f);
    EXPECT_EQ(second.GetHeight(), 600.0f);
    EXPECT_EQ(second.GetRadiusX(), 45.0f);
    EXPECT_EQ(second.GetName(), QStringLiteral("Arm"));
}

TEST(Pan, BrokenTextRecordsFailAndLeaveTheBoardAlone)
{
    Pan source;
    File written = TempFile();
    ASSERT_TRUE(source.WriteText(written.get()));
    const std::string good = Contents(written.get());
    struct Case {
        const char* what;
        std::string text;
    };
    std::string withNan = good;
    withNan.replace(withNan.find("1000.000000"), 11, "nan");
    std::string withInf = good;
    withInf.replace(withInf.find("50.000000"), 9, "inf");
    const Case cases[] = {
        {"empty", ""},
        {"names only", "\"a\" \"b\" \"c\" "},
        {"cut inside the matrices", good.substr(0, good.size() / 2)},
        {"no board values", good.substr(0, good.find(" 0 1000.000000"))},
        {"letters for numbers", "\"a\" \"\" \"\" x y z"},
        {"non-finite height", withNan},
        {"non-finite radius", withInf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pan pan;
        pan.SetName("Kept");
        pan.SetRadiusX(33);
        File file = FileWithText(c.text);
        EXPECT_FALSE(pan.ReadText(file.get(), 2, {}));
        EXPECT_EQ(pan.GetName(), QStringLiteral("Kept"));
        EXPECT_EQ(pan.GetRadiusX(), 33.0f);
        EXPECT_EQ(pan.GetHeight(), 1000.0f);
        EXPECT_EQ(pan.GetLocalMatrix(), mat4::Identity());
    }
}

namespace {

class PanDrawing : public TandrelTest::GLTestFixture {
protected:
    // Looks down -z at a 200 x 200 window around the origin.
    void BeginBoardFrame()
    {
        BeginFrame();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-100, 100, -100, 100, -200, 200);
        glMatrixMode(GL_MODELVIEW);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
    }
};

} // namespace

TEST_F(PanDrawing, BoardIsATranslucentGreenBandUnderItsPickName)
{
    Pan pan;
    pan.SetHeight(100);
    BeginBoardFrame();
    glEnable(GL_LIGHTING);
    pan.DrawBoard();
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    const auto centre = ReadPixel(32, 32);
    EXPECT_NEAR(centre[0], 77, 1);
    EXPECT_NEAR(centre[1], 204, 1);
    EXPECT_NEAR(centre[2], 89, 1);
    EXPECT_NEAR(centre[3], 102, 1);
    // Outside the radius and above the band: untouched.
    EXPECT_EQ(ReadPixel(2, 32)[1], 0);
    glDisable(GL_LIGHTING);
    pan.SetHeight(40);
    BeginBoardFrame();
    pan.DrawBoard();
    EXPECT_EQ(ReadPixel(32, 60)[1], 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    GLuint hits[16] = {};
    glSelectBuffer(16, hits);
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);
    pan.DrawBoard();
    ASSERT_EQ(glRenderMode(GL_RENDER), 1);
    EXPECT_EQ(hits[3], static_cast<GLuint>(pan.GetId()));
}

TEST_F(PanDrawing, HiddenBoardDrawsNothing)
{
    Pan pan;
    pan.SetVisible(false);
    BeginBoardFrame();
    pan.DrawBoard();
    EXPECT_EQ(ReadPixel(32, 32), (std::array<int, 4> {0, 0, 0, 255}));
}
