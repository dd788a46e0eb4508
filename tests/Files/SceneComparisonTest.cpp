// Two scene states compared: a table of changes, each named by the one
// difference it must give, and the aspects a comparison is limited to.
#include "Files/SceneComparison.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace Tandrel;

namespace {

// Gives each compared aspect a value, so that a change to any of them can be seen. The table of
// changes quotes these numbers in its expected texts, so the two have to be altered together. Each
// call returns a new state, which a test may change freely.
SceneState TwoPanelScene()
{
    SceneState state;
    state.patterns
        = {{QStringLiteral("Front"), {{0.0f, 0.0f}, {600.0f, 0.0f}, {490.0f, 450.0f}, {110.0f, 450.0f}}, {}, {}},
            {QStringLiteral("Back"), {{800.0f, 0.0f}, {1400.0f, 0.0f}, {1290.0f, 450.0f}, {910.0f, 450.0f}}, {}, {}}};
    state.patterns[0].texture = {QStringLiteral("c0.png"), {120.0f, 90.0f}, {10.0f, -5.0f}, 30.0f};
    state.patterns[1].prints = {{{{20.0f, 20.0f}, {120.0f, 20.0f}, {120.0f, 100.0f}, {20.0f, 100.0f}},
        {QStringLiteral("print.jpg"), {100.0f, 80.0f}, {20.0f, 20.0f}, 0.0f}}};
    state.seamLinePairs = 2;
    state.cloth = {{0.0f, 1000.0f, 150.0f}, {10.0f, 990.0f, 150.0f}, {20.0f, 980.0f, -150.0f}};
    state.measurements = {84.0f, 68.5f, 92.25f};
    state.avatarName = QStringLiteral("woman_west");
    state.avatarVertexCount = 13380;
    return state;
}

// One row of the table. The name becomes part of the test's name, so it has to be unique and made
// of characters GoogleTest accepts there, without spaces.
struct ChangeCase {
    const char* name;
    // Applied to the found state, never to the expected one, so the texts give the changed value
    // first and the original after "expected".
    std::function<void(SceneState&)> change;
    // A part of the one difference expected; null for none.
    const char* difference;
};

// The values follow from the scene above: measurement 1 is 68.5 + 2 = 70.5, and the texture's
// offset goes from -5 to -4. A vertex moved by 0.0005 stays under the tolerance of 0.001, one
// moved by 0.5 does not. Not-a-number needs its own row because ordinary comparisons with it are
// false, so a plain test for "greater than the tolerance" would let it pass. Where a count
// differs, the count alone is reported and no moved points in addition.
const ChangeCase kChanges[] = {
    {"Identical", [](SceneState&) {}, nullptr},
    {"VertexMovedWithinTolerance", [](SceneState& s) { s.cloth[1].y += 0.0005f; }, nullptr},
    {"VertexMovedBeyondTolerance", [](SceneState& s) { s.cloth[1].y += 0.5f; },
        "1 cloth vertices moved more than 0.001 mm (up to 0.5"},
    {"VertexNotANumber", [](SceneState& s) { s.cloth[2].x = std::numeric_limits<float>::quiet_NaN(); },
        "1 cloth vertices moved more than"},
    {"OtherClothVertexCount", [](SceneState& s) { s.cloth.pop_back(); }, "2 cloth vertices, expected 3"},
    {"OtherPatternCount", [](SceneState& s) { s.patterns.pop_back(); }, "1 patterns, expected 2"},
    {"OtherSeamCount", [](SceneState& s) { s.seamLinePairs = 1; }, "1 seam line pairs, expected 2"},
    {"PatternRenamed", [](SceneState& s) { s.patterns[1].name = QStringLiteral("Side"); },
        "pattern 1 is named \"Side\", expected \"Back\""},
    {"OutlinePointMoved", [](SceneState& s) { s.patterns[0].points[2].x += 0.01f; },
        "pattern \"Front\" outline moved 0.01"},
    {"OutlinePointLost", [](SceneState& s) { s.patterns[0].points.pop_back(); },
        "pattern \"Front\" has 3 outline points, expected 4"},
    {"OtherMeasurement", [](SceneState& s) { s.measurements[1] += 2.0f; },
        "measurement 1 is 70.5 cm, expected 68.5 cm"},
    {"MeasurementsMissing", [](SceneState& s) { s.measurements.clear(); }, "0 measurements, expected 3"},
    {"OtherAvatar", [](SceneState& s) { s.avatarName = QStringLiteral("kid"); },
        "avatar \"kid\", expected \"woman_west\""},
    {"OtherSkin", [](SceneState& s) { s.avatarVertexCount = 1; }, "avatar skin of 1 vertices, expected 13380"},
    {"TextureLost", [](SceneState& s) { s.patterns[0].texture = {}; },
        "pattern \"Front\" texture: image \"\", expected \"c0.png\""},
    {"TextureMoved", [](SceneState& s) { s.patterns[0].texture.offset.y += 1.0f; },
        "pattern \"Front\" texture: offset (10, -4), expected (10, -5)"},
    {"TextureTurned", [](SceneState& s) { s.patterns[0].texture.rotation = 0.0f; },
        "pattern \"Front\" texture: rotation 0, expected 30"},
    {"TextureScaled", [](SceneState& s) { s.patterns[0].texture.scale.x = 60.0f; },
        "pattern \"Front\" texture: scale 60 x 90, expected 120 x 90"},
    {"PrintLost", [](SceneState& s) { s.patterns[1].prints.clear(); },
        "pattern \"Back\" has 0 print textures, expected 1"},
    {"PrintMoved", [](SceneState& s) { s.patterns[1].prints[0].points[2].x += 3.0f; },
        "pattern \"Back\" print texture 0: placed elsewhere"},
    {"PrintImageChanged", [](SceneState& s) { s.patterns[1].prints[0].texture.image = QStringLiteral("c0.png"); },
        "pattern \"Back\" print texture 0: image \"c0.png\", expected \"print.jpg\""},
};

class SceneComparisonCase : public ::testing::TestWithParam<ChangeCase> { };

// Compares with the default tolerance and aspects. Requiring exactly one difference also shows
// that a change is not reported a second time under another aspect.
TEST_P(SceneComparisonCase, GivesTheOneDifferenceOfTheChange)
{
    const SceneState expected = TwoPanelScene();
    SceneState found = TwoPanelScene();
    GetParam().change(found);
    const QStringList differences = SceneComparison().Compare(expected, found);
    if (GetParam().difference == nullptr) {
        EXPECT_TRUE(differences.isEmpty()) << differences.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(SceneComparison::Describe(differences), QStringLiteral("identical"));
        return;
    }
    // Has to stop the test on failure, since the lines below read the first element.
    ASSERT_EQ(differences.size(), 1) << differences.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(differences[0].contains(QLatin1String(GetParam().difference))) << differences[0].toStdString();
    // A single difference is described by its own text, without a separator.
    EXPECT_EQ(SceneComparison::Describe(differences), differences[0]);
}

// Names each test after its row instead of its index, so a failure shows which change was not
// recognised.
INSTANTIATE_TEST_SUITE_P(Changes, SceneComparisonCase, ::testing::ValuesIn(kChanges),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// Changes three aspects at once, cloth, measurements and avatar, and leaves the patterns alone, so
// the number of differences tells which aspects were looked at.
TEST(SceneComparison, LooksOnlyAtTheAspectsAskedForAndJoinsSeveralDifferences)
{
    const SceneState expected = TwoPanelScene();
    SceneState found = TwoPanelScene();
    found.cloth[0].z += 5.0f;
    found.measurements[0] = 0.0f;
    found.avatarName.clear();

    const QStringList all = SceneComparison().Compare(expected, found);
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(SceneComparison::Describe(all), all.join(QStringLiteral("; ")));

    // The patterns are equal and the avatar's name is not, which leaves one difference; the moved
    // vertex and the changed measurement lie outside the chosen aspects.
    EXPECT_TRUE(SceneComparison(SceneComparison::kDefaultClothTolerance,
                    SceneComparison::AspectPatterns | SceneComparison::AspectAvatar)
                    .Compare(expected, found)
                    .size()
        == 1);
    // A wider tolerance lets the moved vertex pass.
    EXPECT_TRUE(SceneComparison(10.0f, SceneComparison::AspectCloth).Compare(expected, found).isEmpty());
}

} // namespace
