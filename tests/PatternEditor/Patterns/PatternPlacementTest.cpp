#include "PatternEditor/Patterns/Pattern.h"

#include "Files/Amx/AmxRecords.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Content/Pan.h"
#include "PatternEditor/Patterns/PatternList.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using Tandrel::Arrangement;
using Tandrel::Pan;
using Tandrel::Pattern;
using Tandrel::PatternList;

namespace {

constexpr float RADIUS = 50.0f;
constexpr float BOARD_HEIGHT = 1000.0f;

// A 20 x 20 pattern whose two mesh vertices sit at its box centre and 10 to
// the right of it.
class PlacedPattern : public ::testing::Test {
protected:
    PlacedPattern()
    {
        m_Board.SetName(QStringLiteral("Board"));
        m_Board.SetHeight(BOARD_HEIGHT);
        Tandrel::g_Library.GetPans().PushBack(&m_Board);
        TandrelTest::BuildOutline(m_Pattern, {{0, 0}, {20, 0}, {20, 20}, {0, 20}}, true);
        m_Pattern.SetMesh(2, 0, new std::uint32_t[1] {}, new vec3[2] {}, new vec2[2] {{10, 10}, {20, 10}});
    }
    ~PlacedPattern() override { Tandrel::g_Library.GetPans().Remove(&m_Board); }

    Arrangement OnBoard(Arrangement::ArrangementType type, float orientation, float offset = 0.0f)
    {
        Arrangement a;
        a.SetBoardName(m_Board.GetName());
        a.SetArrangementType(type);
        a.SetPositionX(0.0f);
        a.SetPositionY(0.5f);
        a.SetOrientation(orientation);
        a.SetOffset(offset);
        return a;
    }

    vec3 Particle(int i) const { return m_Pattern.GetParticlePositions()[i]; }

    Pan m_Board;
    Pattern m_Pattern;
};

void ExpectNear(const vec3& a, const vec3& b, float tolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

} // namespace

TEST_F(PlacedPattern, WithoutSurfaceLiesFlatAtTheOriginWhateverItsOrientation)
{
    Arrangement a;
    a.SetOrientation(90.0f);
    a.SetUpDownReverse(true);
    a.SetLeftRightReverse(true);
    m_Pattern.SetArrangement(a);
    m_Pattern.ComputeArrangedPositions();
    ExpectNear(Particle(0), vec3(0, 0, 0), 1e-6f);
    ExpectNear(Particle(1), vec3(10, 0, 0), 1e-6f);
}

TEST_F(PlacedPattern, FlatOnTheSurfaceTurnsClockwiseByItsOrientation)
{
    // The arrangement point: arc 0 is local +z, the height is the board's.
    const vec3 anchor(0.0f, 0.5f * BOARD_HEIGHT, RADIUS);
    m_Pattern.SetArrangement(OnBoard(Arrangement::ArrangementFlat, 0.0f));
    m_Pattern.ComputeArrangedPositions();
    ExpectNear(Particle(0), anchor, 1e-3f);
    ExpectNear(Particle(1), anchor + vec3(10, 0, 0), 1e-3f);

    m_Pattern.SetArrangement(OnBoard(Arrangement::ArrangementFlat, 90.0f));
    m_Pattern.ComputeArrangedPositions();
    ExpectNear(Particle(1), anchor + vec3(0, -10, 0), 1e-3f);
}

TEST_F(PlacedPattern, CurvedFollowsTheArcOfTheOffsetSurface)
{
    m_Pattern.SetArrangement(OnBoard(Arrangement::ArrangementCurved, 0.0f, 5.0f));
    m_Pattern.ComputeArrangedPositions();
    const float radius = RADIUS + 5.0f;
    ExpectNear(Particle(0), vec3(0.0f, 0.5f * BOARD_HEIGHT, radius), 1e-3f);
    // 10 further along the arc, towards +x; the profile is a 50-gon, whose
    // chords lie up to R (1 - cos(pi / 50)) inside the circle.
    const float angle = 10.0f / radius;
    ExpectNear(Particle(1), vec3(radius * std::sin(angle), 0.5f * BOARD_HEIGHT, radius * std::cos(angle)), 0.11f);
    // The scene's board keeps its radii.
    EXPECT_EQ(m_Board.GetRadiusX(), RADIUS);
    EXPECT_EQ(m_Board.GetRadiusZ(), RADIUS);
    const mat4 frame = m_Pattern.ComputeArrangementMatrix();
    ExpectNear(frame.GetTranslation(), vec3(0.0f, 0.5f * BOARD_HEIGHT, radius), 1e-3f);
}

TEST_F(PlacedPattern, SettersKeepThePlacementMatrixAWholeArrangementResetsIt)
{
    mat4 moved = mat4::Identity();
    moved[12] = 7.0f;
    m_Pattern.SetPlacementMatrix(moved);
    m_Pattern.SetArrangementType(Arrangement::ArrangementFlat);
    m_Pattern.SetArrangementOffset(3.0f);
    m_Pattern.SetArrangementAngle(30.0f);
    EXPECT_EQ(m_Pattern.GetPlacementMatrix()[12], 7.0f);
    EXPECT_EQ(m_Pattern.GetArrangementOffset(), 3.0f);
    EXPECT_EQ(m_Pattern.GetArrangementAngle(), 30.0f);
    m_Pattern.SetArrangement(m_Pattern.GetArrangement());
    EXPECT_EQ(m_Pattern.GetPlacementMatrix()[12], 0.0f);
}

TEST_F(PlacedPattern, ArrangeParticlesLeavesAnUnsimulatedPatternAlone)
{
    m_Pattern.SetArrangement(OnBoard(Arrangement::ArrangementFlat, 0.0f));
    m_Pattern.ArrangeParticles();
    ExpectNear(Particle(1), vec3(0, 0, 0), 0.0f);
}

TEST(PatternListPlacement, ShiftingTheMeanKeepsTheSpread)
{
    Pattern patterns[3];
    PatternList list;
    const float x[] = {0.2f, 0.3f, 0.4f};
    for (int i = 0; i < 3; ++i) {
        patterns[i].GetArrangement().SetPositionX(x[i]);
        list.PushBack(&patterns[i]);
    }
    EXPECT_FLOAT_EQ(Tandrel::AverageArrangementPositionX(list), 0.3f);
    PatternList::ShiftArrangementPositionX(list, 0.5f);
    EXPECT_FLOAT_EQ(patterns[0].GetArrangement().GetPositionX(), 0.4f);
    EXPECT_FLOAT_EQ(patterns[1].GetArrangement().GetPositionX(), 0.5f);
    EXPECT_FLOAT_EQ(patterns[2].GetArrangement().GetPositionX(), 0.6f);
    EXPECT_EQ(Tandrel::AverageArrangementOffset(PatternList()), 0.0f);
}

TEST(PatternListPlacement, DroppingAGroupKeepsItsLayoutOnTheNewSurface)
{
    Pan source;
    source.SetName(QStringLiteral("Source"));
    Pan target;
    target.SetName(QStringLiteral("Target"));
    target.SetRadiusX(80.0f);
    target.SetRadiusZ(80.0f);
    Tandrel::g_Library.GetPans().PushBack(&source);
    Tandrel::g_Library.GetPans().PushBack(&target);
    Pattern first;
    Pattern second;
    first.GetArrangement().SetBoardName(QStringLiteral("Source"));
    first.GetArrangement().SetPositionX(0.1f);
    first.GetArrangement().SetOffset(4.0f);
    second.GetArrangement().SetBoardName(QStringLiteral("Source"));
    second.GetArrangement().SetPositionX(0.2f);
    second.GetArrangement().SetOffset(10.0f);
    PatternList list;
    list.PushBack(&first);
    list.PushBack(&second);
    EXPECT_EQ(Tandrel::GetCommonArrangementSurface(list), &source);

    Arrangement drop;
    drop.SetBoardName(QStringLiteral("Target"));
    drop.SetPositionX(0.3f);
    drop.SetOffset(20.0f);
    PatternList::SetArrangement(list, drop);
    const float arcFirst = first.GetArrangement().GetPositionX() * target.GetPerimeter();
    const float arcSecond = second.GetArrangement().GetPositionX() * target.GetPerimeter();
    EXPECT_NEAR(arcSecond - arcFirst, 0.1f * source.GetPerimeter(), 1e-3f);
    EXPECT_EQ(first.GetArrangement().GetOffset(), 20.0f);
    EXPECT_EQ(second.GetArrangement().GetOffset(), 26.0f);
    EXPECT_EQ(first.GetArrangement().GetBoardName(), QStringLiteral("Target"));
    Tandrel::g_Library.GetPans().Remove(&source);
    Tandrel::g_Library.GetPans().Remove(&target);
}

TEST(PatternListPlacement, ArrangementRecordsSkipUnknownGidsAndDropHiddenPatterns)
{
    auto* point = new Arrangement();
    point->SetName(QStringLiteral("Front"));
    point->SetPositionX(0.25f);
    Tandrel::g_Library.GetArrangements().PushBack(point);
    Pattern shown;
    shown.SetFileId(7);
    Pattern hidden;
    hidden.SetFileId(8);
    hidden.AddReference();
    PatternList list;
    list.PushBack(&shown);
    list.PushBack(&hidden);
    std::vector<Pattern*> deleted;
    Tandrel::PatternPlacementHooks hooks;
    hooks.deletePatternWithUndo = [&](Tandrel::PatternEditor*, Pattern* pattern) { deleted.push_back(pattern); };
    Pattern::SetPlacementHooks(hooks);

    std::vector<Tandrel::AmxArrangement> records(4);
    records[0].gid = 99; // names no pattern
    records[1].gid = 8;
    records[2].gid = 7;
    records[2].visible = true;
    records[2].placement = QStringLiteral("Front");
    records[2].offset = 60;
    records[3].gid = 1234; // names no pattern either
    records[3].visible = true;
    records[3].placement = QStringLiteral("Front");
    list.ApplyArrangementRecords(records, nullptr);

    EXPECT_EQ(deleted, std::vector<Pattern*> {&hidden});
    EXPECT_EQ(hidden.GetReferenceCount(), 0);
    EXPECT_FLOAT_EQ(shown.GetArrangement().GetPositionX(), 0.25f);
    EXPECT_EQ(shown.GetArrangement().GetOffset(), 20.0f);
    Pattern::SetPlacementHooks({});
    Tandrel::g_Library.GetArrangements().Remove(point);
    delete point;
}
