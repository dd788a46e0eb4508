/*
 * Checks how StlLoader turns ASCII STL text into positions, faces and facet normals. The tests
 * write a file into the test folder or take a fixture, build a loader on its path through Load or
 * LoadPath, and look at what it holds. Reading happens in the constructor, so a loader can be
 * asked for its result at once. A refused file leaves IsLoaded false and puts up a message.
 * LooksBinary is tested by itself on a block of bytes, without a file.
 */
#include "Files/Mesh/StlLoader.h"

#include "Files/Mesh/MeshFileTest.h"

#include <memory>
#include <vector>

namespace {

using namespace Tandrel;
using TandrelTest::MeshFileTest;
using Indices = std::vector<uint32_t>;

// The default changes nothing. from[i] is the component of the file that becomes output axis i,
// and invert[i] negates output axis i after that move: from {0, 2, 1} with invert[2] turns (1, 2,
// 3) into (1, 3, -2).
struct Conversion {
    float scale = 1.0f;
    bool autoScale = false;
    int from[3] = {0, 1, 2};
    bool invert[3] = {false, false, false};
};

// The number of corners is free, so a test can also make a facet with too few. No solid line is
// put around the text; the loader takes facets without one.
std::string Facet(const char* normal, std::initializer_list<const char*> corners)
{
    std::string text = std::string("facet normal ") + normal + "\n outer loop\n";
    for (const char* corner : corners)
        text += std::string("  vertex ") + corner + "\n";
    return text + " endloop\nendfacet\n";
}

class StlLoaderTest : public MeshFileTest {
protected:
    std::unique_ptr<StlLoader> Load(const std::string& text, const Conversion& c = {})
    {
        return LoadPath(Write(QStringLiteral("model.stl"), text), c);
    }
    static std::unique_ptr<StlLoader> LoadPath(const QString& path, const Conversion& c = {})
    {
        return std::make_unique<StlLoader>(
            path, c.scale, c.autoScale, c.from[0], c.from[1], c.from[2], c.invert[0], c.invert[1], c.invert[2]);
    }
};

TEST_F(StlLoaderTest, FacetsSharingAnEdgeShareItsTwoPositions)
{
    const auto loader = Load("solid s\n" + Facet("0 0 1", {"0 0 0", "1 0 0", "1 1 0"})
        + Facet("0 0 1", {"0 0 0", "1 1 0", "0 1 0"}) + "endsolid s\n");
    ASSERT_TRUE(loader->IsLoaded());
    EXPECT_EQ(loader->Positions().size(), 4u);
    ASSERT_EQ(loader->Meshes().size(), 1u);
    EXPECT_EQ(loader->Meshes()[0].FaceSizes(), (Indices {3, 3}));
    // Positions are numbered in the order they first occur. The second facet finds numbers 0 and 2
    // again and adds 0 1 0 as number 3, so six corners need four positions.
    EXPECT_EQ(loader->Meshes()[0].PositionIndices(), (Indices {0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(loader->FacetNormals().size(), 2u);
}

TEST_F(StlLoaderTest, TwoSolidsWithWindowsLineEndsExponentsAndAFourCornerFacet)
{
    const auto loader = LoadPath(Fixture("two-solids-crlf.stl"));
    ASSERT_TRUE(loader->IsLoaded());
    // One mesh over one position list; 0 and -0 are one position.
    ASSERT_EQ(loader->Meshes().size(), 1u);
    EXPECT_EQ(loader->Positions().size(), 6u);
    // The four-corner facet stays one face and is not split into triangles, so the 3 + 3 + 4 = 10
    // indices can be divided into faces only with the face sizes.
    EXPECT_EQ(loader->Meshes()[0].FaceSizes(), (Indices {3, 3, 4}));
    EXPECT_EQ(loader->Meshes()[0].PositionIndices(), (Indices {0, 1, 2, 0, 2, 3, 0, 1, 4, 5}));
    EXPECT_EQ(loader->FacetNormals().size(), 3u);
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(StlLoaderTest, OnlyExactlyEqualPositionsAreWelded)
{
    // -0 compares equal to 0, so that corner is welded. 1.0000001 reads as the next float above 1
    // and becomes the new position 3, because there is no tolerance.
    const auto loader
        = Load(Facet("0 0 1", {"0 0 0", "1 0 0", "0 1 0"}) + Facet("0 0 1", {"-0 -0 0", "1.0000001 0 0", "0 1 0"}));
    ASSERT_TRUE(loader->IsLoaded());
    EXPECT_EQ(loader->Positions().size(), 4u);
    EXPECT_EQ(loader->Meshes()[0].PositionIndices(), (Indices {0, 1, 2, 0, 3, 2}));
}

TEST_F(StlLoaderTest, ScaleUnlessAutoScaleThenTheAxisConversion)
{
    const std::string text = Facet("1 2 3", {"1 2 3", "4 5 6", "7 8 9"});
    Conversion scaled;
    scaled.scale = 10.0f;
    const auto loader = Load(text, scaled);
    EXPECT_EQ(loader->Positions()[0].y, 20.0f);
    // Normals are never scaled.
    EXPECT_EQ(loader->FacetNormals()[0].y, 2.0f);
    // Auto scale switches the factor of 10 off: y stays 2 instead of becoming 20.
    scaled.autoScale = true;
    EXPECT_EQ(Load(text, scaled)->Positions()[0].y, 2.0f);

    struct Case {
        int from[3];
        bool invert[3];
        Indices corners;
        vec3 first;
    };
    // Swapping two axes or negating one mirrors the shape, so the corner order is turned round to
    // keep the front of the face. In the second case the two mirrorings cancel, and the cyclic
    // move {2, 0, 1} mirrors nothing. The positions stay in file order, so the first one is the
    // converted (1, 2, 3) in all four cases.
    const Case cases[] = {
        {{0, 2, 1}, {false, false, false}, {2, 1, 0}, {1, 3, 2}},
        {{0, 2, 1}, {false, false, true}, {0, 1, 2}, {1, 3, -2}},
        {{0, 1, 2}, {true, false, false}, {2, 1, 0}, {-1, 2, 3}},
        {{2, 0, 1}, {false, false, false}, {0, 1, 2}, {3, 1, 2}},
    };
    for (const Case& c : cases) {
        Conversion conversion;
        std::copy(std::begin(c.from), std::end(c.from), conversion.from);
        std::copy(std::begin(c.invert), std::end(c.invert), conversion.invert);
        const auto converted = Load(text, conversion);
        ASSERT_TRUE(converted->IsLoaded());
        EXPECT_EQ(converted->Meshes()[0].PositionIndices(), c.corners);
        const vec3 p = converted->Positions()[0];
        EXPECT_EQ(p.x, c.first.x);
        EXPECT_EQ(p.y, c.first.y);
        EXPECT_EQ(p.z, c.first.z);
        // The normal is converted like the position, in file order.
        EXPECT_EQ(converted->FacetNormals()[0].z, c.first.z);
    }
}

TEST_F(StlLoaderTest, CornersOutsideAWholeFacetAreDropped)
{
    // The first facet has two corners; the last breaks off after two readable corners and one
    // whose x is no number. Neither gives a face, and neither spoils the whole facet between them.
    const auto loader = Load(Facet("0 0 1", {"0 0 0", "1 0 0"}) + Facet("0 0 1", {"0 0 0", "1 0 0", "0 1 0"})
        + "facet normal 0 0 1\nouter loop\nvertex 5 5 5\nvertex 6 6 6\nvertex x 1 2\n");
    ASSERT_TRUE(loader->IsLoaded());
    EXPECT_EQ(loader->Meshes()[0].FaceSizes(), Indices {3});
    EXPECT_EQ(loader->Meshes()[0].PositionIndices(), (Indices {0, 1, 2}));
}

TEST_F(StlLoaderTest, RefusedFilesSayWhy)
{
    struct Case {
        QString path;
        const char* message;
    };
    // 1e39 is above the largest float, about 3.4e38, and so is not finite. In the nan case the
    // corners are good and the normal alone causes the refusal.
    const Case cases[] = {
        {PathOf(QStringLiteral("absent.stl")), "Faild file open"},
        {Fixture("binary-headed-solid.stl"),
            "Failed to load the STL file: it is a binary STL file. Only ASCII STL files are read."},
        // Keywords are looked for in lower case only.
        {Fixture("capitals.stl"), "Failed to load the STL file: it holds no facet."},
        {Write(QStringLiteral("empty.stl"), "solid nothing\nendsolid nothing\n"),
            "Failed to load the STL file: it holds no facet."},
        {Write(QStringLiteral("huge.stl"), Facet("0 0 1", {"0 0 0", "1e39 0 0", "0 1 0"})),
            "Failed to load the STL file: it holds a number that is not finite."},
        {Write(QStringLiteral("nan.stl"), Facet("nan 0 1", {"0 0 0", "1 0 0", "0 1 0"})),
            "Failed to load the STL file: it holds a number that is not finite."},
    };
    for (const Case& c : cases) {
        const auto loader = LoadPath(c.path);
        EXPECT_FALSE(loader->IsLoaded()) << c.message;
        EXPECT_TRUE(loader->Positions().empty()) << c.message;
        EXPECT_EQ(TakeMessages(), std::vector<QString> {QString::fromLatin1(c.message)}) << c.message;
    }
    Conversion badAxes;
    // The facet is a good one, so the refusal comes from the axis -1, which is no component of a
    // vertex.
    badAxes.from[2] = -1;
    EXPECT_FALSE(Load(Facet("0 0 1", {"0 0 0", "1 0 0", "0 1 0"}), badAxes)->IsLoaded());
    EXPECT_EQ(TakeMessages().size(), 1u);
}

TEST_F(StlLoaderTest, BinaryFilesAreToldByAZeroByteOrTheirExactSize)
{
    // A binary STL has an 80-byte header, a four-byte facet count and 50 bytes per facet. Four
    // equal count bytes read the same in either byte order, and the spaces hold no zero byte, so
    // here the size alone decides.
    std::vector<unsigned char> head(84, ' ');
    head[80] = head[81] = head[82] = head[83] = 1;
    const int64_t facets = 0x01010101;
    EXPECT_TRUE(StlLoader::LooksBinary(head.data(), head.size(), 84 + 50 * facets));
    // The exact size is 84 + 50 * 16843009 = 842150534, and one byte more no longer fits. A head
    // of 20 bytes does not reach the count at all.
    EXPECT_FALSE(StlLoader::LooksBinary(head.data(), head.size(), 84 + 50 * facets + 1));
    EXPECT_FALSE(StlLoader::LooksBinary(head.data(), 20, 84 + 50 * facets));
    // One zero byte is enough, even though 4000 bytes do not fit the count.
    head[10] = 0;
    EXPECT_TRUE(StlLoader::LooksBinary(head.data(), head.size(), 4000));
}

} // namespace
