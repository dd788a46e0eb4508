/*
 * Checks the body's measurement lists, its landmarks and the fitting of those landmarks to
 * measurements. A fit takes four preset bodies, A to D, with A and C forming the lower column and
 * B and D the upper one. A length is compared with the preset values to get a blend factor, which
 * then places the joints listed in that length's definition. Preset and Definitions build inputs
 * in which a single definition moves joints, so each expected position can be worked out by hand.
 */
#include "Avatar/Body.h"

#include "Ingredient/Animation/AnimationTestSupport.h"
#include "Ingredient/Scene/Transformer3D.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace Tandrel;

namespace {

using TandrelTest::Translation;

// A body with the lengths all at value and one landmark per given matrix.
Body Preset(float value, std::initializer_list<mat4> landmarks)
{
    // Setting the lengths through SetLength fills the list to LengthCount. All landmarks share one
    // name, so the tests tell them apart by index.
    Body body;
    for (int i = 0; i < Body::LengthCount; ++i)
        body.SetLength(i, value);
    for (const mat4& m : landmarks)
        body.m_Landmarks.push_back({QStringLiteral("J"), m});
    return body;
}

// One definition over the joints, every other definition empty.
std::vector<LengthMeasurement> Definitions(int index, std::vector<int32_t> joints, bool fixFirst)
{
    // Starts from the complete default list because a fit demands as many definitions as the body
    // has lengths; the others have no joints and move nothing.
    std::vector<LengthMeasurement> definitions = DefaultLengthMeasurements();
    definitions[static_cast<size_t>(index)].m_JointIndices = std::move(joints);
    definitions[static_cast<size_t>(index)].m_FixFirstJoint = fixFirst;
    return definitions;
}

} // namespace

TEST(Body, ANewBodyIsUnnamedAndEmpty)
{
    const Body body;
    EXPECT_EQ(body.m_Name, "Unnamed");
    EXPECT_TRUE(body.m_Landmarks.empty());
    EXPECT_TRUE(body.m_Lengths.empty());
    EXPECT_TRUE(body.m_Girths.empty());
    EXPECT_TRUE(body.m_Points.empty());
    // Reading from a body whose lists are still empty gives zero.
    EXPECT_EQ(body.GetHeightToNeck(), 0.0f);
}

TEST(Body, AccessorsReadAndWriteTheirIndices)
{
    Body body;
    body.SetHeightToNeck(1400.0f);
    body.SetNeckLength(90.0f);
    body.SetLength(Body::HeadLength, 175.0f);
    // The height is a sum: 1400 to the neck, 90 for the neck and 175 for the head make 1665.
    EXPECT_EQ(body.GetHeight(), 1665.0f);
    EXPECT_EQ(body.m_Lengths.size(), static_cast<size_t>(Body::LengthCount));
    body.SetHeightToWaist(1000.0f);
    EXPECT_EQ(body.GetWaistToNeck(), 400.0f);

    body.SetArmLength(500.0f);
    EXPECT_EQ(body.m_Lengths[7], 500.0f);
    EXPECT_EQ(body.m_Lengths[8], 500.0f);
    // The setter writes both arms but the getter reads index 7 alone, so a change to index 8 goes
    // unnoticed by it.
    body.m_Lengths[8] = 520.0f;
    EXPECT_EQ(body.GetArmLength(), 500.0f);
    body.SetUpperArmLength(250.0f);
    EXPECT_EQ(body.m_Lengths[9], 250.0f);
    EXPECT_EQ(body.m_Lengths[10], 250.0f);

    body.SetFootWidth(270.0f);
    EXPECT_EQ(body.m_Girths.size(), static_cast<size_t>(Body::GirthCount));
    EXPECT_EQ(body.m_Girths[16], 270.0f);
    // Setting one girth fills the whole list, and the girths not set are zero.
    EXPECT_EQ(body.GetWaistWidth(), 0.0f);
}

TEST(Body, LandmarkDistanceAndItsChecks)
{
    Body body = Preset(0.0f, {Translation(0, 0, 0), Translation(3, 4, 0)});
    body.SetHeightToNeck(1400.0f);
    EXPECT_EQ(body.GetLandmarkDistance(0, 1), 5.0f);
    // A negative second index is the HeightToNeck, whatever landmark 3 is.
    EXPECT_EQ(body.GetLandmarkDistance(3, -1), 1400.0f);
    EXPECT_FATAL_CHECK(body.GetLandmarkDistance(-1, 0));
    // With two landmarks, index 2 is the first past the end.
    EXPECT_FATAL_CHECK(body.GetLandmarkDistance(0, 2));
}

TEST(Body, LandmarksAndPointsComeFromJointsAndPositions)
{
    Transformer3D a(QStringLiteral("Hips")), b(QStringLiteral("Spine"));
    a.SetLocalMatrix(Translation(0, 900, 0));
    a.AddChild(&b);
    b.SetLocalMatrix(Translation(0, 200, 0));
    // Landmarks hold world matrices, so these must be up to date first. Spine then lies at 900 +
    // 200 = 1100.
    a.UpdateWorldMatrix();
    Body body;
    Transformer3D* joints[] = {&a, &b};
    body.SetLandmarks(2, joints);
    ASSERT_EQ(body.m_Landmarks.size(), 2u);
    EXPECT_EQ(body.m_Landmarks[1].m_Name, "Spine");
    EXPECT_EQ(body.m_Landmarks[1].m_Matrix[13], 1100.0f);
    const vec3 points[] = {{1, 2, 3}, {4, 5, 6}};
    body.SetPoints(2, points);
    EXPECT_EQ(body.m_Points[1], vec3(4, 5, 6));
    // b lives on the stack, so it is taken out of a's child list without being deleted.
    a.GetChildren().Clear(false);
}

TEST(Body, FitBlendsTheLowerColumnByTheLengthAndClampsTheFactor)
{
    const Body a = Preset(100.0f, {Translation(0, 0, 0), Translation(0, 10, 0)});
    const Body c = Preset(200.0f, {Translation(0, 0, 0), Translation(0, 20, 0)});
    // Placed far away at 50, so that any share taken from the upper column would spoil the
    // expected heights.
    const Body other = Preset(0.0f, {Translation(50, 50, 50), Translation(50, 50, 50)});
    struct Case {
        float length;
        float expectedY;
    };
    // The factor is (length - 100) / (200 - 100) and y is 10 + 10 * factor. 150 gives 0.5 and 15,
    // and 250 gives 1.5 and 25, so going beyond the presets is allowed. 2000 would give 19 but is
    // held at 5, hence 60; -2000 is held at -5, hence -40.
    for (const Case k : {Case {150.0f, 15.0f}, Case {250.0f, 25.0f}, Case {2000.0f, 60.0f}, Case {-2000.0f, -40.0f}}) {
        Body body = Preset(0.0f, {Translation(0, 0, 0), Translation(0, 0, 0)});
        body.SetLength(Body::HeightToNeck, k.length);
        body.FitToMeasurements(0.3f, 0.7f, a, other, c, other, Definitions(Body::HeightToNeck, {1}, false));
        EXPECT_NEAR(body.m_Landmarks[1].m_Matrix[13], k.expectedY, 1e-4f) << k.length;
        EXPECT_EQ(body.m_Landmarks[0].m_Matrix[13], 0.0f);
    }
    // Equal preset values give factor 0: the joints as in preset A.
    Body body = Preset(150.0f, {Translation(0, 0, 0), Translation(0, 0, 0)});
    // A serves as both ends of the column, so the difference to divide by is zero.
    body.FitToMeasurements(0.0f, 0.0f, a, other, a, other, Definitions(Body::HeightToNeck, {1}, false));
    EXPECT_NEAR(body.m_Landmarks[1].m_Matrix[13], 10.0f, 1e-5f);
}

TEST(Body, FixedFirstJointAndShoulderWidthPlaceRelativeToTheFirst)
{
    const Body a = Preset(100.0f, {Translation(0, 0, 0), Translation(0, 10, 0)});
    const Body c = Preset(200.0f, {Translation(0, 0, 0), Translation(0, 20, 0)});
    const Body b = Preset(100.0f, {Translation(0, 0, 0), Translation(0, 30, 0)});
    const Body d = Preset(200.0f, {Translation(0, 0, 0), Translation(0, 40, 0)});
    Body body = Preset(150.0f, {Translation(5, 0, 0), Translation(0, 0, 0)});
    // With the first joint fixed, the presets supply only the offset from joint 0 to joint 1:
    // halfway between 10 and 20 is 15. Added to the body's own joint 0 at x = 5, that gives (5,
    // 15).
    body.FitToMeasurements(0.0f, 0.0f, a, b, c, d, Definitions(Body::NeckLength, {0, 1}, true));
    EXPECT_NEAR(body.m_Landmarks[1].m_Matrix[12], 5.0f, 1e-5f);
    EXPECT_NEAR(body.m_Landmarks[1].m_Matrix[13], 15.0f, 1e-4f);

    // Shoulder width: s between rows, t between columns.
    Body wide = Preset(0.0f, {Translation(5, 0, 0), Translation(0, 0, 0)});
    // The width ignores the length value, which is 0 here, and blends all four presets: A and C
    // give 15, B and D give 35, and halfway between them is 25. The joint is placed from the first
    // one even though the definition does not fix it.
    wide.FitToMeasurements(0.5f, 0.5f, a, b, c, d, Definitions(Body::ShoulderLength, {0, 1}, false));
    EXPECT_NEAR(wide.m_Landmarks[1].m_Matrix[13], 25.0f, 1e-4f);
    EXPECT_NEAR(wide.m_Landmarks[1].m_Matrix[12], 5.0f, 1e-5f);
    EXPECT_EQ(wide.m_Landmarks[0].m_Matrix[12], 5.0f);

    // Empty joint lists move nothing; a definition count unlike the
    // length count is fatal.
    Body still = Preset(150.0f, {Translation(1, 2, 3), Translation(4, 5, 6)});
    still.FitToMeasurements(0.5f, 0.5f, a, b, c, d, DefaultLengthMeasurements());
    EXPECT_EQ(still.m_Landmarks[1].m_Matrix[14], 6.0f);
    // Leaves 10 lengths against 11 definitions.
    still.m_Lengths.pop_back();
    EXPECT_FATAL_CHECK(still.FitToMeasurements(0.5f, 0.5f, a, b, c, d, DefaultLengthMeasurements()));
}
