// The accessory map maker's grid, its nearest-triangle rule, its progress,
// the map's path and text, and the avatar's own reader reading it back.
#include "Avatar/AccessoryMapMaker.h"

#include "Avatar/AvatarFixture.h"
#include "Avatar/SkinController.h"
#include "Ingredient/Content/MeshFixtures.h"
#include "Ingredient/Scene/LibraryFixture.h"
#include "Support/TestEnvironment.h"
#include "Support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

using namespace Tandrel;

namespace {

// A 100 mm square in the plane z = 0 as two triangles sharing the diagonal
// from (0, 0) to (100, 100); the first triangle lies below it.
class SquareBody : public ::testing::Test {
protected:
    // With the corners in this order, triangle 0 covers y <= x and triangle 1 covers y >= x. The
    // tests below rely on these indices.
    void SetUp() override
    {
        TandrelTest::AddPositionsAndNormals(m_Shape, {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}});
        TandrelTest::AddMesh(m_Shape, PrimitiveTriangles, {0, 1, 2, 0, 2, 3});
        ASSERT_TRUE(m_Body.BindShape(&m_Shape));
        ASSERT_EQ(m_Body.GetTriangleCount(), 2u);
    }

    // A position far from the square whose grid slot lists no triangle.
    vec3 PositionInAnEmptySlot(const AccessoryMapMaker& maker) const
    {
        // Distance alone is not taken as proof of an empty slot: each candidate, 37 mm apart along
        // x from 5037 on, has the bucket of its cell looked up, and the first with a count of zero
        // is used.
        for (int step = 1; step < 100000; ++step) {
            const vec3 p(5000.0f + 37.0f * static_cast<float>(step), 0.0f, 0.0f);
            int32_t x = 0, y = 0, z = 0;
            maker.GetGrid().GetCell3D(p, x, y, z);
            if (maker.GetGrid().GetBucketCount(maker.GetGrid().GetBucket3D(x, y, z)) == 0)
                return p;
        }
        // The helper returns a value, so it cannot use a fatal assertion; it records the failure
        // and the caller goes on with the origin.
        ADD_FAILURE() << "every slot lists a triangle";
        return vec3();
    }

    // Declared before m_Body, so the shape outlives the skin that was bound to its address.
    Shape m_Shape;
    SkinController m_Body;
};

} // namespace

// The offset moves both sides of a box, so each edge grows by twice the offset. The first triangle
// has edges 10, 20 and 0: with offset 35 they become 80, 90 and 70, a mean of 80. In the third
// case the sums are 60 and 100, and 160 / 6 is about 26.7. Without triangles the cell is 0 rather
// than a division by zero.
TEST(AccessoryMapMaker, TheCellIsTheMeanEdgeOfTheGrownBoxes)
{
    const std::vector<vec3> positions = {{0, 0, 0}, {10, 0, 0}, {0, 20, 0}, {0, 0, 40}};
    struct Case {
        std::vector<uint32_t> indices;
        float offset;
        float cell;
    } const cases[] = {
        {{0, 1, 2}, 0.0f, (10.0f + 20.0f + 0.0f) / 3.0f},
        {{0, 1, 2}, 35.0f, (80.0f + 90.0f + 70.0f) / 3.0f},
        // The mean over two triangles; the third corner widens either way.
        {{0, 1, 2, 2, 1, 3}, 5.0f, ((20.0f + 30.0f + 10.0f) + (20.0f + 30.0f + 50.0f)) / 6.0f},
        {{}, 35.0f, 0.0f},
    };
    for (const Case& c : cases) {
        std::vector<AccessoryMapMaker::TriangleBox> boxes;
        EXPECT_FLOAT_EQ(AccessoryMapMaker::ComputeTriangleBoxes(positions, c.indices, c.offset, boxes), c.cell);
        ASSERT_EQ(boxes.size(), c.indices.size() / 3);
        if (!boxes.empty()) {
            // The box keeps its three minima first and then its three maxima: index 0 is the
            // lowest x, index 4 the highest y.
            EXPECT_FLOAT_EQ(boxes[0].box[0], -c.offset);
            EXPECT_FLOAT_EQ(boxes[0].box[4], 20.0f + c.offset);
        }
    }
}

TEST_F(SquareBody, TheNearestListedTriangleGivesCoordinatesThatRebuildThePoint)
{
    AccessoryMapMaker maker;
    ASSERT_TRUE(maker.Prepare(m_Body, 35.0f));
    // As x is greater than y, this lies over triangle 0. From corner (0, 0) with edges (100, 0)
    // and (100, 100), it is rebuilt by t = 0.2 and s = 0.5: 50 + 20 = 70 along x and 20 along y.
    const vec3 above(70.0f, 20.0f, 12.5f);
    AccessoryMapEntry entry;
    ASSERT_TRUE(maker.MapPosition(m_Body, above, entry));
    EXPECT_EQ(entry.triangle, 0u);
    const vec3 p0 = m_Body.GetCorner(0, 0);
    const vec3 rebuilt = p0 + (m_Body.GetCorner(0, 1) - p0) * entry.s + (m_Body.GetCorner(0, 2) - p0) * entry.t
        + m_Body.m_TriangleNormals[0] * entry.h;
    EXPECT_NEAR((rebuilt - above).Length(), 0.0f, 1e-3f);
    // The sign of h depends on which way the normal points, so only its size is checked here; the
    // rebuilt point above already proves that sign and normal agree.
    EXPECT_NEAR(std::abs(entry.h), 12.5f, 1e-4f);

    // On the shared diagonal both are as near: the lower index wins.
    ASSERT_TRUE(maker.MapPosition(m_Body, vec3(50.0f, 50.0f, 3.0f), entry));
    EXPECT_EQ(entry.triangle, 0u);
    ASSERT_TRUE(maker.MapPosition(m_Body, vec3(20.0f, 70.0f, -3.0f), entry));
    EXPECT_EQ(entry.triangle, 1u);
}

TEST_F(SquareBody, APositionWhoseSlotListsNoTriangleTakesTheNearestTriangleAndTheRestKeepTheirs)
{
    AccessoryMapMaker maker;
    ASSERT_TRUE(maker.Prepare(m_Body, 35.0f));
    // The far position is placed between two ordinary ones, to show that its wider search neither
    // shifts nor changes its neighbours' entries.
    const vec3 far = PositionInAnEmptySlot(maker);
    const std::vector<vec3> positions = {{10, 5, 1}, far, {20, 80, 2}};
    std::vector<AccessoryMapEntry> entries;
    maker.MapPositions(m_Body, positions, entries, nullptr);
    ASSERT_EQ(entries.size(), 3u) << "one entry per position";
    EXPECT_EQ(entries[0].triangle, 0u);
    // Far along x, the triangle with the corner (100, 0) is the nearer.
    EXPECT_EQ(entries[1].triangle, 0u);
    EXPECT_EQ(entries[2].triangle, 1u);
    const AccessoryMapEntry& e = entries[1];
    const vec3 p0 = m_Body.GetCorner(0, 0);
    // The point lies far outside the triangle, so s must not be clamped to 0..1: at x = 5037 it
    // has to be 50.37, with t = 0. The tolerance is wider than for the near point because floats
    // of this size are coarser.
    const vec3 rebuilt = p0 + (m_Body.GetCorner(0, 1) - p0) * e.s + (m_Body.GetCorner(0, 2) - p0) * e.t
        + m_Body.m_TriangleNormals[0] * e.h;
    EXPECT_NEAR((rebuilt - far).Length(), 0.0f, 1e-2f);
}

// A sheet of 40 x 40 squares of 10 mm: positions around it whose own slot
// lists nothing find, ring by ring, the triangle every triangle measured
// would give.
TEST(AccessoryMapMaker, TheOutwardSearchFindsTheNearestTriangleOfAll)
{
    constexpr int kSide = 40;
    constexpr float kStep = 10.0f;
    std::vector<vec3> points;
    for (int y = 0; y <= kSide; ++y) {
        for (int x = 0; x <= kSide; ++x)
            points.emplace_back(kStep * static_cast<float>(x), kStep * static_cast<float>(y), 0.0f);
    }
    std::vector<uint32_t> corners;
    for (uint32_t y = 0; y < kSide; ++y) {
        for (uint32_t x = 0; x < kSide; ++x) {
            const uint32_t a = y * (kSide + 1) + x;
            // Vertices run row by row, 41 to a row, so a + 41 is the vertex above a and a + 42 the
            // one diagonal to it. The first square gives the triangles 0 1 42 and 0 42 41.
            corners.insert(corners.end(), {a, a + 1, a + kSide + 2, a, a + kSide + 2, a + kSide + 1});
        }
    }
    Shape shape;
    TandrelTest::AddPositionsAndNormals(shape, points);
    TandrelTest::AddMesh(shape, PrimitiveTriangles, corners);
    SkinController body;
    ASSERT_TRUE(body.BindShape(&shape));
    AccessoryMapMaker maker;
    // A small offset keeps the boxes close to the sheet, which leaves many slots around it empty.
    ASSERT_TRUE(maker.Prepare(body, 1.0f));
    int outward = 0;
    for (int k = 0; k < 400; ++k) {
        // Around the sheet, up to 150 mm beyond its edges and above it.
        const float angle = 0.0157f * static_cast<float>(k);
        // The reach runs from 230 to 377.5 mm about the sheet's centre (200, 200), whose corners
        // are 283 mm away, so some positions near the diagonals are still over the sheet. The
        // height steps from -60 to 60 mm, on both sides of it.
        const float reach = 230.0f + 2.5f * static_cast<float>(k % 60);
        const vec3 p(200.0f + reach * std::cos(angle * 7.0f), 200.0f + reach * std::sin(angle * 7.0f),
            static_cast<float>(k % 9) * 15.0f - 60.0f);
        int32_t x = 0, y = 0, z = 0;
        maker.GetGrid().GetCell3D(p, x, y, z);
        // A position whose slot lists triangles is answered from that list and says nothing about
        // the outward search.
        if (maker.GetGrid().GetBucketCount(maker.GetGrid().GetBucket3D(x, y, z)) > 0)
            continue;
        ++outward;
        // The reference answer measures all 3200 triangles without using the grid.
        float nearest = Mesh::NoDistance;
        for (uint32_t t = 0; t < body.GetTriangleCount(); ++t) {
            float s = 0.0f, u = 0.0f;
            nearest = std::min(nearest, body.Mesh::DistanceToTriangle(t, p, s, u));
        }
        AccessoryMapEntry entry;
        ASSERT_TRUE(maker.MapPosition(body, p, entry)) << k;
        float s = 0.0f, u = 0.0f;
        // Distances are compared, not indices, because triangles that share an edge or a corner
        // can be equally near.
        EXPECT_NEAR(body.Mesh::DistanceToTriangle(entry.triangle, p, s, u), nearest, 1e-3f) << k;
    }
    // Without this count the test could pass with hardly a position having reached the outward
    // search.
    EXPECT_GT(outward, 50) << "positions in empty slots";
}

// The expected lists fit one report every vertices / 15 positions in whole numbers, and at least
// every position. 30 vertices give a step of 2 and 15 reports, 80 to 94. 40 vertices also give a
// step of 2, which would make 20 reports up to 99, but the list ends at 95 and does not repeat it.
TEST_F(SquareBody, ProgressClimbsFromEightyByFifteenthsAndStopsAtNinetyFive)
{
    AccessoryMapMaker maker;
    ASSERT_TRUE(maker.Prepare(m_Body, 35.0f));
    struct Case {
        size_t vertices;
        std::vector<int> reported;
    } const cases[] = {
        {30, {80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94}},
        // Fewer vertices than steps: one step per vertex.
        {4, {80, 81, 82, 83}},
        {40, {80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95}},
    };
    for (const Case& c : cases) {
        std::vector<int> reported;
        std::vector<AccessoryMapEntry> entries;
        maker.MapPositions(m_Body, std::vector<vec3>(c.vertices, vec3(50, 20, 1)), entries,
            [&reported](int percent) { reported.push_back(percent); });
        EXPECT_EQ(reported, c.reported) << c.vertices;
        EXPECT_EQ(entries.size(), c.vertices);
    }
}

TEST(AccessoryMapMaker, ASkinWithoutTrianglesHasNothingToMapOnto)
{
    SkinController empty;
    AccessoryMapMaker maker;
    EXPECT_FALSE(maker.Prepare(empty, 35.0f));
}

// The suffix matches in either case while the stem keeps its own, a folder ending in .dae is left
// alone, and a path without the suffix gives an empty result.
TEST(AccessoryMapPath, OnlyTheFinalColladaSuffixBecomesTheMapSuffix)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/a/shoe.dae", "/a/shoe.acc"},
        {"/a/SHOE.DAE", "/a/SHOE.acc"},
        {"/models.dae/shoe.dae", "/models.dae/shoe.acc"},
        {"/a/shoe.obj", ""},
        {"/a/shoe", ""},
        {"", ""},
    };
    for (const auto& [path, map] : cases)
        EXPECT_EQ(AccessoryMapPath(QLatin1String(path)), QLatin1String(map)) << path;
}

TEST(AccessoryMapFile, WrittenInAnyLocaleTheAvatarsReaderReadsItBack)
{
    TandrelTest::TestAvatar avatar;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    AccessoryMap map;
    map.bodyName = avatar.m_Root->GetName();
    // These fractions are exact both in binary and in six decimals, so the text loses nothing on
    // the way back.
    map.entries = {{3, 0.25f, 0.5f, 1.5f}, {10, -0.125f, 1.75f, -2.0f}};
    const QString accessory = folder.filePath(QStringLiteral("hat.dae"));

    const char* saved = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string that the returned pointer
    // refers to.
    const std::string previous = saved ? saved : "C";
    // German numbers use a decimal comma, so a writer that followed the locale would put 0,250000
    // in the file.
    const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    const bool written = WriteAccessoryMap(AccessoryMapPath(accessory), map);
    // The locale belongs to the whole process, so it is restored before any assertion can leave
    // the test early.
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_TRUE(german) << "the de_DE.UTF-8 locale is not installed";
    ASSERT_TRUE(written);
    EXPECT_EQ(TandrelTest::FileBytes(folder.filePath(QStringLiteral("hat.acc"))),
        "VertexCount: 2\nAvatar 3 0.250000 0.500000 1.500000|^^|Avatar 10 -0.125000 1.750000 -2.000000|^^|");

    SkinController reader;
    QString reason;
    // The reader is given the accessory's .dae path, not the map's, and has to find hat.acc beside
    // it by itself.
    ASSERT_TRUE(reader.LoadAccMap(accessory, 0, 2, 2, reason));
    EXPECT_EQ(reader.GetAccessoryTriangles(), (std::vector<uint32_t> {3, 10}));
    ASSERT_EQ(reader.GetAccessoryCoordinates().size(), 2u);
    EXPECT_FLOAT_EQ(reader.GetAccessoryCoordinates()[1].x, -0.125f);
    EXPECT_FLOAT_EQ(reader.GetAccessoryCoordinates()[1].z, -2.0f);
    // The map holds only a body name; the reader has to resolve it to the avatar's skin, once for
    // each entry.
    EXPECT_EQ(reader.GetAccessoryBodyIds(), (std::vector<int> {avatar.m_Skin->GetId(), avatar.m_Skin->GetId()}));
}

TEST(AccessoryMapFile, AMapThatCannotBeWrittenLeavesNoFileAndSaysSo)
{
    AccessoryMap map;
    map.bodyName = QStringLiteral("bodyShape_skin");
    map.entries = {{0, 0, 0, 0}};
    // The parent folder does not exist, so the file cannot be opened, and the writer has to report
    // that by its return value.
    EXPECT_FALSE(WriteAccessoryMap(QStringLiteral("/nonexistent-folder-of-the-test/shoe.acc"), map));
}
