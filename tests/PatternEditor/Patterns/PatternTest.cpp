/*
 * Exercises a pattern from construction through texturing, moving and unfolding to its place in a
 * simulation, using small outlines whose expected numbers can be worked out by hand. The plain
 * tests build a Pattern, give it an outline with BuildOutline and read the result back through
 * getters. The fixture near the end installs static scene and cloth hooks that answer from its own
 * list of patterns, so solver offsets and texture uploads can be checked without running a
 * simulation. Those hooks and the texture's image library are shared state, so the code that sets
 * them also resets them.
 */
#include "PatternEditor/Patterns/Pattern.h"

#include "Cloth/ClothController.h"
#include "Ingredient/Content/ImageLibrary.h"
#include "Ingredient/Content/MatMesh.h"
#include "Ingredient/Content/Material.h"
#include "Ingredient/Content/Texture.h"
#include "PatternEditor/Lines/DrawnOutlineRecord.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using Tandrel::ClothController;
using Tandrel::Pattern;
using TandrelTest::BuildOutline;
using TandrelTest::SQUARE;
using TandrelTest::UNIT_TRIANGLE;

// A pattern without outline or mesh already has an identity: its name is derived from its own id.
// The value -1 stands for no picked triangle. Of the position, x and z are pinned to zero while y
// is left open.
TEST(Pattern, NewPatternIsUnmeshedPendingAndNamedById)
{
    Pattern pattern;
    EXPECT_EQ(pattern.GetType(), Tandrel::ElementType2DPattern);
    EXPECT_EQ(pattern.GetName(), QStringLiteral("Pattern2D_%1").arg(pattern.GetId()));
    EXPECT_EQ(pattern.GetMeshVertexCount(), 0u);
    EXPECT_TRUE(pattern.IsPlacementPending());
    EXPECT_EQ(pattern.GetFirstLabel(), QStringLiteral("Default"));
    EXPECT_EQ(pattern.GetSecondLabel(), QStringLiteral("L0"));
    EXPECT_EQ(pattern.GetPickedTriangle(), -1);
    EXPECT_FALSE(pattern.IsInClothController());
    const vec3 position = pattern.GetPosition();
    EXPECT_EQ(position.x, 0.0f);
    EXPECT_EQ(position.z, 0.0f);
}

TEST(Pattern, OutlineCopyTakesItsOwnName)
{
    Pattern source;
    BuildOutline(source, SQUARE, true);
    Pattern copy(source, false, vec2(0, 0));
    EXPECT_EQ(copy.GetName(), QStringLiteral("Pattern2D_%1").arg(copy.GetId()));
    EXPECT_EQ(copy.GetPointList().Size(), 4u);
}

// Box coordinates are divided by the shorter side, which keeps the proportions of the box. For 200
// by 100 the divisor is 100, so the far corner becomes (200 / 100, 100 / 100) = (2, 1).
TEST(Pattern, BoxCornersMapTheShorterSideToOne)
{
    struct Case {
        std::vector<vec2> outline;
        vec2 farCorner;
    };
    const Case cases[] = {
        {{{0, 0}, {200, 0}, {200, 100}, {0, 100}}, {2, 1}},
        // A flat box keeps unit scale rather than dividing by zero.
        {{{0, 0}, {200, 0}}, {200, 0}},
    };
    for (const Case& c : cases) {
        Pattern pattern;
        BuildOutline(pattern, c.outline, c.outline.size() > 2);
        // The texture coordinates are derived from the bounding box, so the box has to be
        // refreshed first.
        pattern.UpdateBoundingBox(false);
        pattern.UpdateTextureCoordinates();
        const vec2 corner = pattern.GetCornerTextureCoordinates()[2];
        EXPECT_FLOAT_EQ(corner.x, c.farCorner.x);
        EXPECT_FLOAT_EQ(corner.y, c.farCorner.y);
        EXPECT_TRUE(std::isfinite(pattern.GetCornerTextureCoordinates()[0].x));
    }
}

TEST(Pattern, MovingMovesMeshPointsScalingDoesNot)
{
    Pattern pattern;
    BuildOutline(pattern, SQUARE, true);
    // The arguments are the vertex count, triangle count, triangle indices, 3D points and 2D
    // points. The arrays come from new[] and the test does not free them, because the pattern
    // takes them over.
    pattern.SetMesh(3, 1, new std::uint32_t[3] {0, 1, 2}, new vec3[3] {}, new vec2[3] {{0, 0}, {10, 0}, {0, 10}});
    // A fully selected pattern moves as a whole.
    for (std::size_t i = 0; i < pattern.GetPointList().Size(); ++i)
        pattern.GetPointList()[i]->SetSelected(true);
    for (auto& line : pattern.GetLineList())
        line->SetSelectedFlag(true);
    const float move[2] = {5.0f, 7.0f};
    // Operation 0 is a move: mesh point 1 goes from (10, 0) to (10 + 5, 0 + 7) = (15, 7).
    pattern.Transform(0, move, 0, vec2(0, 0));
    EXPECT_FLOAT_EQ(pattern.GetMeshPoints2D()[1].x, 15.0f);
    EXPECT_FLOAT_EQ(pattern.GetMeshPoints2D()[1].y, 7.0f);
    const float scale[2] = {2.0f, 2.0f};
    // Operation 2 is a scale. It leaves the mesh as it was, so point 1 keeps the x of 15 that the
    // move gave it.
    pattern.Transform(2, scale, 0, vec2(0, 0));
    EXPECT_FLOAT_EQ(pattern.GetMeshPoints2D()[1].x, 15.0f);
}

TEST(Pattern, AngleHelpers)
{
    // The difference is taken the short way round the circle: 350 - 10 = 340, and 360 - 340 = 20.
    // Swapping the arguments changes nothing, and negative angles are accepted.
    EXPECT_FLOAT_EQ(Tandrel::AngleDifference(10, 350), 20.0f);
    EXPECT_FLOAT_EQ(Tandrel::AngleDifference(350, 10), 20.0f);
    EXPECT_FLOAT_EQ(Tandrel::AngleDifference(-30, 30), 60.0f);
    vec2 a(1, 0);
    vec2 b(0, -1);
    EXPECT_NEAR(Tandrel::AngleBetweenVectors(a, b), 90.0f, 1e-3f);
}

// There is no resolution to compute a physical size from, so the scale of (4, 2) set beforehand
// survives. Centring puts the offset at the box centre minus half the scale: (5 - 4 / 2, 5 - 2 /
// 2) = (3, 4).
TEST(Pattern, TextureWithoutResolutionKeepsItsScaleAndIsCentred)
{
    auto* texture = new Tandrel::Texture(QStringLiteral("missing.png"), QString());
    texture->SetScale(vec2(4, 2));
    {
        Pattern pattern;
        BuildOutline(pattern, SQUARE, true);
        pattern.UpdateBoundingBox(false);
        pattern.SetTexture(texture, 0);
        EXPECT_EQ(pattern.GetTexture(), texture);
        EXPECT_FLOAT_EQ(texture->GetScale().x, 4.0f);
        EXPECT_FLOAT_EQ(texture->GetOffset().x, 3.0f);
        EXPECT_FLOAT_EQ(texture->GetOffset().y, 4.0f);
        EXPECT_FLOAT_EQ(texture->GetRotation(), 0.0f);
    }
    // The pattern's block has ended, so the count is read after the pattern is gone. Above zero,
    // another holder still counts the texture and it must not be deleted here.
    if (texture->GetReferenceCount() == 0)
        delete texture;
}

// Four ways of constructing a pattern must end in the same state: a closed outline of four owned
// lines, the default name and a pending placement. They differ in the translation: the polygon
// constructor is expected to give x = 10, half the width of 20, and the others 0.
TEST(Pattern, ConstructorsBuildClosedOutlinesAndEndWithInit)
{
    const std::vector<vec2> square = {{0, 0}, {20, 0}, {20, 10}, {0, 10}};
    const std::vector<std::int32_t> straight(4, 0);
    // The 2 marks the point at index 2, (25, 5), as a control point. It bends the line between its
    // neighbours instead of being a corner, so five points still give four lines, one of them
    // curved.
    const std::vector<std::int32_t> oneCurve = {0, 0, 2, 0, 0};
    const std::vector<vec2> withControl = {{0, 0}, {20, 0}, {25, 5}, {20, 10}, {0, 10}};
    Tandrel::DrawnOutlineRecord record;
    record.closed = true;
    record.points = square;
    record.lines.resize(4);

    struct Case {
        const char* name;
        std::unique_ptr<Pattern> pattern;
        std::size_t curves;
        float translationX;
    };
    Case cases[] = {
        {"polygon", std::make_unique<Pattern>(square, nullptr), 0, 10},
        {"curved", std::make_unique<Pattern>(withControl, oneCurve, nullptr), 1, 0},
        {"imported",
            std::make_unique<Pattern>(square, straight, nullptr, std::vector<std::int32_t> {7, 8, 9, 10}, false), 0, 0},
        {"record", std::make_unique<Pattern>(record, nullptr, nullptr), 0, 0},
    };
    for (Case& c : cases) {
        const Pattern& pattern = *c.pattern;
        EXPECT_EQ(pattern.GetType(), Tandrel::ElementType2DPattern) << c.name;
        EXPECT_EQ(pattern.GetName(), QStringLiteral("Pattern2D_%1").arg(pattern.GetId())) << c.name;
        EXPECT_TRUE(pattern.IsPlacementPending()) << c.name;
        EXPECT_FALSE(pattern.IsHole()) << c.name;
        ASSERT_EQ(pattern.GetLineList().Size(), 4u) << c.name;
        EXPECT_TRUE(pattern.GetLineList().IsClosed()) << c.name;
        EXPECT_EQ(pattern.GetOwnedLines().Size(), 4u) << c.name;
        const auto curves = std::count_if(pattern.GetLineList().begin(), pattern.GetLineList().end(),
            [](const Tandrel::Line* line) { return line->GetKind() != Tandrel::Line::STRAIGHT; });
        EXPECT_EQ(static_cast<std::size_t>(curves), c.curves) << c.name;
        // The matrix is stored by columns, so element 6 is the x translation.
        EXPECT_FLOAT_EQ(pattern.GetLocalMatrix()[6], c.translationX) << c.name;
    }
    EXPECT_EQ(cases[2].pattern->GetLineList()[3]->GetGid(), 10);
}

TEST(Pattern, TextureTakesTheImagesPhysicalSizeCentredOnThePattern)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // 200 x 100 pixels at 100 dots per inch: 50.8 x 25.4 mm.
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    // Qt keeps the resolution per metre: 3938 x 0.0254 = 100.03, which has to come out as 100 dots
    // per inch.
    picture.setDotsPerMeterX(3938);
    picture.setDotsPerMeterY(3938);
    const QString path = QDir(folder.path()).absoluteFilePath(QStringLiteral("print.png"));
    ASSERT_TRUE(picture.save(path));
    Tandrel::ImageLibrary images;
    // The library is set for the whole Texture class but lives on this test's stack. It must be in
    // place before the texture looks up its image, and withdrawn before the test returns.
    Tandrel::Texture::SetImageLibrary(&images);
    auto* texture = new Tandrel::Texture(path, QString());
    ASSERT_NE(texture->GetImage(), nullptr);
    ASSERT_EQ(texture->GetImage()->GetResolutionX(), 100u);
    {
        Pattern pattern;
        BuildOutline(pattern, SQUARE, true);
        pattern.SetTexture(nullptr, 0);
        EXPECT_EQ(pattern.GetTexture(), nullptr);
        pattern.SetTexture(texture, 0);
        EXPECT_EQ(pattern.GetTexture(), texture);
        // 200 pixels / 100 per inch x 25.4 = 50.8, and 100 pixels give 25.4. Half of each is taken
        // from the box centre (5, 5), so the offset is (-20.4, -7.7).
        EXPECT_NEAR(texture->GetScale().x, 50.8f, 1e-4f);
        EXPECT_NEAR(texture->GetScale().y, 25.4f, 1e-4f);
        EXPECT_NEAR(texture->GetOffset().x, 5.0f - 25.4f, 1e-4f);
        EXPECT_NEAR(texture->GetOffset().y, 5.0f - 12.7f, 1e-4f);
        // The box corners now follow the texture: the centre maps to (0.5, 0.5).
        const vec2 centre
            = (pattern.GetCornerTextureCoordinates()[0] + pattern.GetCornerTextureCoordinates()[2]) * 0.5f;
        EXPECT_NEAR(centre.x, 0.5f, 1e-5f);
        EXPECT_NEAR(centre.y, 0.5f, 1e-5f);
    }
    if (texture->GetReferenceCount() == 0)
        delete texture;
    Tandrel::Texture::SetImageLibrary(nullptr);
}

// Unfolding replaces the fold line by a mirrored copy of the rest of the outline. Both halves
// share the two end points of the fold line, so four points become 4 + 2 = 6.
TEST(Pattern, UnfoldMirrorsTheOutlineAndEveryInternalShape)
{
    Pattern pattern;
    BuildOutline(pattern, {{0, 0}, {100, 0}, {100, 50}, {0, 50}}, true);
    for (const vec2& at : {vec2(20, 10), vec2(60, 30)}) {
        auto* hole = new Tandrel::Shape2D;
        BuildOutline(*hole, {at, at + vec2(10, 0), at + vec2(10, 10)}, true);
        hole->SetHole(true);
        pattern.AddChild(hole);
        pattern.GetInternalShapes().PushBack(hole);
        pattern.GetInternalShapeOwners().PushBack(hole);
    }
    pattern.GetInternalShapeOwners().SetOwns(true);

    Tandrel::PointList newPoints(true);
    Tandrel::LineList newLines(true);
    Tandrel::Shape2DList newShapes;
    // Fold about the top line y = 50.
    Tandrel::Line* top = pattern.GetLineList()[2];
    ASSERT_TRUE(pattern.UnfoldAboutLine(newPoints, newLines, top, newShapes));
    EXPECT_EQ(pattern.GetPointList().Size(), 6u);
    ASSERT_EQ(pattern.GetInternalShapes().Size(), 4u);
    ASSERT_EQ(newShapes.Size(), 2u);
    EXPECT_EQ(pattern.GetInternalShapeOwners().Size(), 2u) << "the mirrors are the caller's";
    for (std::size_t i = 0; i < 2; ++i) {
        // Mirrors are appended behind the originals in the same order, so the mirror of shape i
        // sits at 2 + i.
        Tandrel::Shape2D* mirrored = pattern.GetInternalShapes()[2 + i];
        EXPECT_EQ(mirrored, newShapes[i]);
        EXPECT_EQ(mirrored->GetParent(), &pattern);
        EXPECT_TRUE(mirrored->IsHole());
        mirrored->UpdateBoundingBox(false);
        pattern.GetInternalShapes()[i]->UpdateBoundingBox(false);
        const auto& original = pattern.GetInternalShapes()[i]->GetBoundingRectangle();
        const auto& image = mirrored->GetBoundingRectangle();
        // Reflection about y = 50 maps y to 100 - y and swaps the lower and upper edges. The first
        // hole spans 10 to 20 and its mirror 80 to 90, so the new minimum is 100 - 20 = 80. The x
        // values stay.
        EXPECT_NEAR(image.m_MinY, 100.0f - original.m_MaxY, 1e-4f);
        EXPECT_NEAR(image.m_MinX, original.m_MinX, 1e-4f);
    }
    for (Tandrel::Shape2D* mirrored : newShapes)
        pattern.GetInternalShapeOwners().PushBack(mirrored);
    newShapes.Clear();
    // The pattern's list replaced the fold line; the new lines are the
    // caller's until the pattern takes them in the undo record.
    newLines.SetOwns(false);
    newPoints.SetOwns(false);
    // Both lists gave up ownership first. Otherwise each line and point would have two owners and
    // be deleted twice.
    for (Tandrel::Line* line : newLines)
        pattern.GetOwnedLines().PushBack(line);
    for (Tandrel::Point* point : newPoints)
        pattern.GetOwnedPoints().PushBack(point);

    // An open outline cannot be unfolded: the call returns false and adds no shapes.
    Pattern open;
    BuildOutline(open, {{0, 0}, {10, 0}}, false);
    EXPECT_FALSE(open.UnfoldAboutLine(newPoints, newLines, open.GetLineList()[0], newShapes));
    EXPECT_TRUE(newShapes.IsEmpty());
}

namespace {

// Records the texture coordinates a render mesh is handed.
class RecordingMesh : public Tandrel::MatMesh {
public:
    explicit RecordingMesh(Tandrel::Material* material)
        : MatMesh(nullptr, nullptr, material)
    {
    }
    // Copies the first index and the coordinates it points at during the call, so the arrays need
    // not outlive it. It needs at least one corner.
    void SetUVSets(std::uint32_t cornerCount, const vec2* uvs, const std::uint32_t* uvIndices) override
    {
        corners = cornerCount;
        firstIndex = uvIndices[0];
        firstUv = uvs[uvIndices[0]];
    }
    std::uint32_t corners = 0;
    std::uint32_t firstIndex = 0;
    vec2 firstUv {-1, -1};
};

// Three patterns listed in the current controller, found through the hooks.
class SimulatedPatterns : public ::testing::Test {
protected:
    // The patterns get 5, 7 and 3 mesh points and stand at list index 0, 1 and 2. The hooks
    // capture this fixture, so they must not be called after it is destroyed.
    void SetUp() override
    {
        Tandrel::ShapeSceneHooks scene;
        scene.currentClothController = [this] { return &m_Controller; };
        Tandrel::Shape2D::SetSceneHooks(scene);
        Tandrel::PatternClothHooks cloth;
        // Gives the list position, or -1 for a pattern that is not listed. Taking a pattern out of
        // m_Listed is how the tests end its simulation.
        cloth.patternIndex = [this](ClothController*, const Pattern* p) -> int {
            const auto it = std::find(m_Listed.begin(), m_Listed.end(), p);
            return it == m_Listed.end() ? -1 : static_cast<int>(it - m_Listed.begin());
        };
        cloth.patternAt = [this](ClothController*, std::size_t i) -> const Pattern* {
            return i < m_Listed.size() ? m_Listed[i] : nullptr;
        };
        cloth.renderMesh
            = [this](ClothController*, std::size_t i) -> Tandrel::MatMesh* { return i == 2 ? &m_Mesh : nullptr; };
        Pattern::SetClothHooks(cloth);
        const std::uint32_t counts[] = {5, 7, 3};
        for (std::size_t i = 0; i < 3; ++i) {
            const std::uint32_t n = counts[i];
            auto* points = new vec2[n];
            for (std::uint32_t k = 0; k < n; ++k)
                points[k] = vec2(static_cast<float>(k), static_cast<float>(k % 2));
            // The triangle starts with index 1 so that the recorded index differs from the
            // recorder's initial 0. Point k is (k, k % 2), which makes point 1 (1, 1).
            m_Patterns[i].SetMesh(n, 1, new std::uint32_t[3] {1, 0, 2}, new vec3[n] {}, points);
            BuildOutline(m_Patterns[i], SQUARE, true);
            m_Patterns[i].SetClothController(&m_Controller);
            m_Listed.push_back(&m_Patterns[i]);
        }
        // An inner line with four mesh points and a hole with three on the
        // second pattern: only the inner line counts.
        for (bool hole : {false, true}) {
            auto* shape = new Tandrel::Shape2D;
            BuildOutline(*shape, {{1, 1}, {2, 2}}, false);
            shape->SetHole(hole);
            shape->GetLineList()[0]->GetParticlePath()
                = hole ? std::vector<std::uint32_t> {0, 1, 2} : std::vector<std::uint32_t> {3, 4, 5, 6};
            m_Patterns[1].GetInternalShapes().PushBack(shape);
            m_Patterns[1].GetInternalShapeOwners().PushBack(shape);
        }
        m_Patterns[1].GetInternalShapeOwners().SetOwns(true);
    }
    void TearDown() override
    {
        Tandrel::Shape2D::SetSceneHooks({});
        Pattern::SetClothHooks({});
    }

    ClothController m_Controller;
    Tandrel::Material m_MeshMaterial;
    RecordingMesh m_Mesh {&m_MeshMaterial};
    Pattern m_Patterns[3];
    std::vector<const Pattern*> m_Listed;
};

} // namespace

// The offset counts the solver points that come before the pattern: 0, then 5, then 5 + 7 + 4 =
// 16, where the 4 belongs to the second pattern's inner line. A pattern that is not listed gets 0.
TEST_F(SimulatedPatterns, SolverIndexOffsetCountsEarlierMeshesAndTheirInnerLines)
{
    EXPECT_EQ(m_Patterns[0].ComputeSolverIndexOffset(), 0u);
    EXPECT_EQ(m_Patterns[1].ComputeSolverIndexOffset(), 5u);
    EXPECT_EQ(m_Patterns[2].ComputeSolverIndexOffset(), 5u + 7u + 4u);
    m_Listed.pop_back();
    EXPECT_EQ(m_Patterns[2].ComputeSolverIndexOffset(), 0u);
}

TEST_F(SimulatedPatterns, TextureCoordinatesReachTheRenderMeshWhileSimulated)
{
    m_Patterns[2].UpdateTextureCoordinates();
    m_Patterns[2].UploadTextureCoordinates();
    EXPECT_EQ(m_Mesh.corners, 3u);
    EXPECT_EQ(m_Mesh.firstIndex, 1u);
    // Mesh point (1, 1) in the 10 x 10 box.
    EXPECT_FLOAT_EQ(m_Mesh.firstUv.x, 0.1f);
    EXPECT_FLOAT_EQ(m_Mesh.firstUv.y, 0.1f);

    m_Listed.pop_back();
    // Reset to 0 so that another upload would be noticed: the pattern is no longer listed, and its
    // mesh must receive nothing.
    m_Mesh.corners = 0;
    m_Patterns[2].UploadTextureCoordinates();
    EXPECT_EQ(m_Mesh.corners, 0u);
}
