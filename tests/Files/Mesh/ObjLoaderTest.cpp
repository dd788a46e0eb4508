/*
 * Gives OBJ text to ObjLoader and checks the positions, runs of faces, index lists, material
 * bindings and message boxes that result. Load writes the text to a file in the test's folder and
 * hands it to LoadPath, which spreads a Conversion over the constructor's arguments; the
 * constructor does the whole load, so a test then only inspects the object. Indices count from 1
 * in the text and from 0 in the lists. Messages gather in a shared record until they are taken or
 * cleared, so tests that compare them empty it between loads.
 */
#include "Files/Mesh/ObjLoader.h"

#include "Common/ErrorReport.h"
#include "Common/Paths.h"

#include "Files/Mesh/MeshFileTest.h"

#include <clocale>
#include <memory>
#include <vector>

namespace {

using namespace Tandrel;
using TandrelTest::MeshFileTest;
using Indices = std::vector<uint32_t>;

// How a file's coordinates are converted on loading. The defaults change nothing: scale 1, each
// axis from itself, none inverted, no transform. The transform is borrowed, so the matrix has to
// outlive the load.
struct Conversion {
    float scale = 1.0f;
    bool autoScale = false;
    int from[3] = {0, 1, 2};
    bool invert[3] = {false, false, false};
    const mat4* transform = nullptr;
};

class ObjLoaderTest : public MeshFileTest {
protected:
    // The file is always model.obj, so each call replaces the last one's text, while loaders
    // already returned stay valid because the caller owns them. A library named in the text has to
    // be written to the same folder beforehand.
    std::unique_ptr<ObjLoader> Load(const std::string& text, const Conversion& c = {}, bool readMaterials = true)
    {
        return LoadPath(Write(QStringLiteral("model.obj"), text), c, readMaterials);
    }
    // The constructor takes readMaterials between the scale and autoScale, not in the order of
    // this function's parameters. Both are bool, so exchanging them would still compile.
    static std::unique_ptr<ObjLoader> LoadPath(const QString& path, const Conversion& c = {}, bool readMaterials = true)
    {
        return std::make_unique<ObjLoader>(path, c.scale, readMaterials, c.autoScale, c.from[0], c.from[1], c.from[2],
            c.invert[0], c.invert[1], c.invert[2], c.transform);
    }
};

// Five positions, three texture coordinates and one normal. The cases below depend on these
// counts: 6 is the first position past the end, and -6 the first before the start. Adding an
// element here changes what they test.
const char* const kFivePositions = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 2 0\nvt 0 0\nvt 1 0\nvt 1 1\nvn 0 0 1\n";

TEST_F(ObjLoaderTest, CornerFormsStoreTheirIndicesAndNegativeOnesCountBack)
{
    struct Case {
        const char* face;
        Indices positions;
        Indices texCoords;
        Indices normals;
    };
    // A negative index counts back from the end of its own list: with five positions -3 is 5 - 3 =
    // 2, with three texture coordinates -3 is 0, and with one normal -1 is 0. A part that the
    // corners leave out gives an empty list.
    const Case cases[] = {
        {"f 1/2/1 2/3/1 3/1/1", {0, 1, 2}, {1, 2, 0}, {0, 0, 0}},
        {"f 1//1 2//1 3//1", {0, 1, 2}, {}, {0, 0, 0}},
        {"f 1/1 2/2 3/3", {0, 1, 2}, {0, 1, 2}, {}},
        {"f 1 2 3", {0, 1, 2}, {}, {}},
        {"f -3 -2 -1", {2, 3, 4}, {}, {}},
        {"f -5/-3/-1 -4/-2/-1 -3/-1/-1", {0, 1, 2}, {0, 1, 2}, {0, 0, 0}},
        // Runs of blanks and tabs separate corners like one blank.
        {"f  1 \t 2   3  ", {0, 1, 2}, {}, {}},
        // A token of no form ends the face; the rest of the line is skipped.
        {"f 1 2 3 x 4", {0, 1, 2}, {}, {}},
    };
    for (const Case& c : cases) {
        const auto loader = Load(std::string(kFivePositions) + c.face + "\n");
        ASSERT_TRUE(loader->IsLoaded()) << c.face;
        ASSERT_EQ(loader->Meshes().size(), 1u) << c.face;
        const ObjMesh& mesh = loader->Meshes()[0];
        EXPECT_EQ(mesh.FaceSizes(), Indices {3}) << c.face;
        EXPECT_EQ(mesh.PositionIndices(), c.positions) << c.face;
        EXPECT_EQ(mesh.TexCoordIndices(), c.texCoords) << c.face;
        EXPECT_EQ(mesh.NormalIndices(), c.normals) << c.face;
    }
}

TEST_F(ObjLoaderTest, FacesNamingNoElementOrFewerThanThreeCornersAreDropped)
{
    struct Case {
        const char* faces;
        Indices sizes;
        Indices positions;
    };
    // Each row puts a bad face before a good one, so it also shows that reading goes on. The bad
    // ones have an index of 0, one past the five positions, one before the first (5 - 6 = -1), two
    // corners, an index too large for 32 bits, which must not wrap round to a valid one, and no
    // corner at all.
    const Case cases[] = {
        {"f 0 1 2\nf 1 2 3\n", {3}, {0, 1, 2}},
        {"f 1 2 6\nf 1 2 3\n", {3}, {0, 1, 2}},
        {"f -6 1 2\nf 1 2 3\n", {3}, {0, 1, 2}},
        {"f 1 2\nf 1 2 3\n", {3}, {0, 1, 2}},
        {"f 99999999999 1 2\nf 1 2 3 4\n", {4}, {0, 1, 2, 3}},
        {"f\nf 1 2 3 4 5\n", {5}, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        const auto loader = Load(std::string(kFivePositions) + c.faces);
        ASSERT_TRUE(loader->IsLoaded()) << c.faces;
        ASSERT_EQ(loader->Meshes().size(), 1u) << c.faces;
        EXPECT_EQ(loader->Meshes()[0].FaceSizes(), c.sizes) << c.faces;
        EXPECT_EQ(loader->Meshes()[0].PositionIndices(), c.positions) << c.faces;
    }
    // A face may name positions given after it; one naming a position the
    // file never gives goes, and its run with it when it was the only face.
    const auto later = Load("f 1 2 3\ng other\nf 1 2 9\nv 0 0 0\nv 1 0 0\nv 0 1 0\n");
    ASSERT_TRUE(later->IsLoaded());
    ASSERT_EQ(later->Meshes().size(), 1u);
    EXPECT_EQ(later->Meshes()[0].PositionIndices(), (Indices {0, 1, 2}));
}

TEST_F(ObjLoaderTest, AFaceKeepsItsPositionsWhenItsNormalOrTextureReferenceNamesNothing)
{
    struct Case {
        const char* text;
        Indices texCoords;
        Indices normals;
        const char* message;
    };
    // Normals and texture coordinates are dropped independently. In the third case normal 0 names
    // nothing, so the face loses its normals but keeps its texture list 0, 0, 0. In the last case
    // all three corners miss in both lists, which counts 3 and 3.
    const Case cases[] = {
        // No normal in the file at all: every face would have gone.
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1//1 2//2 3//3\n", {}, {},
            "Warning: 3 normal and 0 texture coordinate references of the OBJ file name nothing in it and were "
            "dropped; their faces are kept."},
        // Only the references that name nothing are counted, though each
        // takes its face's whole list with it.
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\nf 1/1/1 2/2/1 3/1/1\n", {}, {0, 0, 0},
            "Warning: 0 normal and 1 texture coordinate references of the OBJ file name nothing in it and were "
            "dropped; their faces are kept."},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\nf 1/1/0 2/1/1 3/1/1\n", {0, 0, 0}, {},
            "Warning: 1 normal and 0 texture coordinate references of the OBJ file name nothing in it and were "
            "dropped; their faces are kept."},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/0/7 2/0/7 3/0/7\n", {}, {},
            "Warning: 3 normal and 3 texture coordinate references of the OBJ file name nothing in it and were "
            "dropped; their faces are kept."},
    };
    for (const Case& c : cases) {
        // The whole record is compared below and must hold exactly one message, so what the case
        // before left has to go first.
        TandrelTest::MessageBoxes().Clear();
        const auto loader = Load(c.text);
        ASSERT_TRUE(loader->IsLoaded()) << c.text;
        ASSERT_EQ(loader->Meshes().size(), 1u) << c.text;
        const ObjMesh& mesh = loader->Meshes()[0];
        EXPECT_EQ(mesh.PositionIndices(), (Indices {0, 1, 2})) << c.text;
        EXPECT_EQ(mesh.TexCoordIndices(), c.texCoords) << c.text;
        EXPECT_EQ(mesh.NormalIndices(), c.normals) << c.text;
        EXPECT_EQ(TandrelTest::MessageTexts(), std::vector<QString> {QLatin1String(c.message)}) << c.text;
    }
    // A reference past its list, known only once the file is read.
    TandrelTest::MessageBoxes().Clear();
    const auto past = LoadPath(Fixture("one-normal-names-nothing.obj"));
    ASSERT_TRUE(past->IsLoaded());
    ASSERT_EQ(past->Meshes().size(), 1u);
    // Only the list with the bad reference goes; the texture coordinates of the same face stay.
    EXPECT_EQ(past->Meshes()[0].TexCoordIndices(), (Indices {0, 1, 2}));
    EXPECT_EQ(past->Meshes()[0].NormalIndices(), Indices {});
    EXPECT_EQ(TandrelTest::MessageTexts(),
        std::vector<QString> {QStringLiteral("Warning: 1 normal and 0 texture coordinate references of the OBJ file "
                                             "name nothing in it and were dropped; their faces are kept.")});
    // A sound file says nothing.
    TandrelTest::MessageBoxes().Clear();
    ASSERT_TRUE(Load(std::string(kFivePositions) + "f 1/1/1 2/2/1 3/3/1\n")->IsLoaded());
    EXPECT_TRUE(TandrelTest::MessageTexts().empty());
}

TEST_F(ObjLoaderTest, ReadsTheFileOfAModellerWithGroupsMaterialsAndWindowsLineEnds)
{
    const auto loader = LoadPath(Fixture("groups-crlf.obj"));
    ASSERT_TRUE(loader->IsLoaded());
    // "vp" gives no position; the file has no line end after its last face.
    ASSERT_EQ(loader->Positions().size(), 8u);
    EXPECT_EQ(loader->Positions()[5].z, -1.0f);
    EXPECT_EQ(loader->TexCoords().size(), 5u);
    EXPECT_EQ(loader->Normals().size(), 2u);
    ASSERT_EQ(loader->Meshes().size(), 3u);

    const ObjMesh& front = loader->Meshes()[0];
    EXPECT_EQ(front.GetMaterialName(), QStringLiteral("skin"));
    EXPECT_EQ(front.GetMaterialIndex(), 0);
    // A face of five corners is kept as one face of size 5 and not split into triangles.
    EXPECT_EQ(front.FaceSizes(), Indices {5});
    EXPECT_EQ(front.PositionIndices(), (Indices {0, 1, 2, 4, 3}));
    EXPECT_EQ(front.TexCoordIndices(), (Indices {0, 1, 2, 4, 3}));

    const ObjMesh& back = loader->Meshes()[1];
    EXPECT_EQ(back.GetMaterialIndex(), 1);
    EXPECT_EQ(back.PositionIndices(), (Indices {5, 6, 7, 5, 7, 6}));
    EXPECT_EQ(back.NormalIndices(), (Indices {1, 1, 1, 1, 1, 1}));
    EXPECT_TRUE(back.TexCoordIndices().empty());

    // Corners with and without texture coordinates in one run: the run
    // loses them, with one warning for the file.
    const ObjMesh& trim = loader->Meshes()[2];
    // This run and the one before both have material 1, so it is not a change of material that
    // parts them.
    EXPECT_EQ(trim.GetMaterialIndex(), 1);
    EXPECT_EQ(trim.PositionIndices(), (Indices {0, 1, 6, 1, 2, 7}));
    EXPECT_TRUE(trim.TexCoordIndices().empty());
    // The maps the library names are not beside it: after the load, one
    // message names them.
    EXPECT_EQ(TakeMessages(),
        (std::vector<QString> {QStringLiteral("Warning: Mismatched position and texcoord indices. Some texture images "
                                              "will not be properly loaded."),
            NamedFilesNotFoundMessage(Fixture("groups-crlf.obj"),
                {QStringLiteral("skin picture.png"), QStringLiteral("cloth.png"),
                    QStringLiteral("cloth alpha.png")})}));

    // The library's name has a blank in it.
    const std::vector<MtlMaterial>& materials = loader->GetMaterialsReader().Materials();
    ASSERT_EQ(materials.size(), 2u);
    // The map's name stays in the material although the picture was not found.
    EXPECT_EQ(materials[0].m_DiffuseMapPath, QStringLiteral("skin picture.png"));
}

TEST_F(ObjLoaderTest, GroupsAndMaterialNamesStartRunsOnlyWhenFacesFollow)
{
    // The first name is replaced before any face follows, so it leaves no empty run behind. The
    // index is -1 because the text names no library to look b up in.
    const auto named = Load(std::string(kFivePositions) + "usemtl a\nusemtl b\nf 1 2 3\nf 2 3 4\n");
    ASSERT_EQ(named->Meshes().size(), 1u);
    EXPECT_EQ(named->Meshes()[0].GetMaterialName(), QStringLiteral("b"));
    EXPECT_EQ(named->Meshes()[0].GetMaterialIndex(), -1);

    const auto grouped
        = Load(std::string(kFivePositions) + "g one\nf 1 2 3\ng two\ng three\nf 2 3 4\no four\nf 3 4 5\n");
    // Group two has no face and starts no run. The three faces therefore make two runs: the first
    // alone, then the faces after "three" and "four" together.
    ASSERT_EQ(grouped->Meshes().size(), 2u);
    EXPECT_TRUE(grouped->Meshes()[0].GetMaterialName().isEmpty());
    // An object name does not end the run.
    EXPECT_EQ(grouped->Meshes()[1].FaceSizes(), (Indices {3, 3}));
}

TEST_F(ObjLoaderTest, MissingNumbersTakeTheirDefaults)
{
    // A bare "v" or "vn" gets x = 1, while a missing z or second texture coordinate is 0, so "v 1
    // 2" reads as 1, 2, 0. The last position checks exponents and a plus sign. The face is needed
    // because a file without one is refused.
    const auto loader = Load("v 1 2\nv\nvt 0.5\nvn\nv 1e1 -2.5E-1 +3\nf 1 2 3\n");
    ASSERT_TRUE(loader->IsLoaded());
    ASSERT_EQ(loader->Positions().size(), 3u);
    EXPECT_EQ(loader->Positions()[0].x, 1.0f);
    EXPECT_EQ(loader->Positions()[0].y, 2.0f);
    EXPECT_EQ(loader->Positions()[0].z, 0.0f);
    EXPECT_EQ(loader->Positions()[1].x, 1.0f);
    EXPECT_EQ(loader->Positions()[2].x, 10.0f);
    EXPECT_EQ(loader->Positions()[2].y, -0.25f);
    EXPECT_EQ(loader->Positions()[2].z, 3.0f);
    ASSERT_EQ(loader->TexCoords().size(), 1u);
    EXPECT_EQ(loader->TexCoords()[0].x, 0.5f);
    EXPECT_EQ(loader->TexCoords()[0].y, 0.0f);
    EXPECT_EQ(loader->Normals()[0].x, 1.0f);
}

TEST_F(ObjLoaderTest, RefusedFilesSayWhy)
{
    // Asked for rather than written out, so that the expected texts follow the program's own.
    const QString address = SupportEmailAddress();
    struct Case {
        std::string text;
        QString message;
    };
    // The second file does have a face, but it names no position and is dropped, which leaves the
    // file as empty as the first. 1e39 is an ordinary number in the text, yet it exceeds the
    // largest float, about 3.4e38, and so counts as not finite. The last row shows that a bad
    // texture coordinate refuses the file even when no face uses it.
    const Case cases[] = {
        {"v 0 0 0\nv 1 0 0\n",
            QStringLiteral("Failed to load the OBJ file: Empty object data. Please check out the OBJ file. Or send us "
                           "the file at ")
                + address},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 4 5 6\n",
            QStringLiteral("Failed to load the OBJ file: Empty object data. Please check out the OBJ file. Or send us "
                           "the file at ")
                + address},
        {"v 0 inf 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n",
            QStringLiteral("Failed to load the OBJ file: It holds a number that is not finite. Please check out the "
                           "OBJ file. Or send us the file at ")
                + address},
        {"v 0 1e39 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n",
            QStringLiteral("Failed to load the OBJ file: It holds a number that is not finite. Please check out the "
                           "OBJ file. Or send us the file at ")
                + address},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nvt nan 0\nf 1 2 3\n",
            QStringLiteral("Failed to load the OBJ file: It holds a number that is not finite. Please check out the "
                           "OBJ file. Or send us the file at ")
                + address},
    };
    for (const Case& c : cases) {
        // Taking the messages also empties the record, so each case is compared with its own
        // message alone.
        const auto loader = Load(c.text);
        EXPECT_FALSE(loader->IsLoaded()) << c.text;
        EXPECT_EQ(TakeMessages(), std::vector<QString> {c.message}) << c.text;
    }
    // A scale that overflows is refused the same way.
    Conversion huge;
    // Both numbers fit a float, but their product 1e40 does not, so the check has to cover the
    // scaled values and not only those read.
    huge.scale = 1e30f;
    EXPECT_FALSE(Load("v 1e10 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", huge)->IsLoaded());
    EXPECT_EQ(TakeMessages().size(), 1u);

    // A missing file is the caller's to report.
    EXPECT_FALSE(LoadPath(PathOf(QStringLiteral("absent.obj")))->IsLoaded());
    EXPECT_TRUE(TakeMessages().empty());

    Conversion badAxes;
    // Axes are numbered 0 to 2. An axis of 3 is refused with a message although the text itself is
    // sound.
    badAxes.from[1] = 3;
    EXPECT_FALSE(Load("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", badAxes)->IsLoaded());
    EXPECT_EQ(TakeMessages().size(), 1u);
}

TEST_F(ObjLoaderTest, MirroringConversionsReverseEveryWinding)
{
    struct Case {
        int from[3];
        bool invert[3];
        bool reversed;
    };
    // Each inversion and each swap of two axes mirrors once, and the winding turns when their
    // number is odd. The fourth row has one swap and one inversion, and the cycle 1, 2, 0 equals
    // two swaps, so both keep the order.
    const Case cases[] = {
        {{0, 1, 2}, {true, false, false}, true},
        {{1, 0, 2}, {false, false, false}, true},
        {{0, 1, 2}, {true, true, false}, false},
        {{0, 2, 1}, {false, false, true}, false},
        {{1, 2, 0}, {false, false, false}, false},
    };
    for (const Case& c : cases) {
        Conversion conversion;
        std::copy(std::begin(c.from), std::end(c.from), conversion.from);
        std::copy(std::begin(c.invert), std::end(c.invert), conversion.invert);
        // The face has four corners with texture coordinates 1 2 3 1, stored as 0 1 2 0. Reversed
        // they are 0 2 1 0, so the two orders can be told apart in this list as well as in the
        // positions.
        const auto loader = Load(std::string(kFivePositions) + "f 1/1/1 2/2/1 3/3/1 4/1/1\n", conversion);
        ASSERT_TRUE(loader->IsLoaded());
        const ObjMesh& mesh = loader->Meshes()[0];
        EXPECT_EQ(mesh.PositionIndices(), (c.reversed ? Indices {3, 2, 1, 0} : Indices {0, 1, 2, 3}));
        EXPECT_EQ(mesh.TexCoordIndices(), (c.reversed ? Indices {0, 2, 1, 0} : Indices {0, 1, 2, 0}));
        // Normals keep their order.
        EXPECT_EQ(mesh.NormalIndices(), (Indices {0, 0, 0, 0}));
    }
    // Exchanges x and z and inverts y. The position 1, 2, 3 becomes 3, -2, 1, and the normal 4, 5,
    // 6 takes the same change to begin 6, -5.
    Conversion swap;
    swap.from[0] = 2;
    swap.from[2] = 0;
    swap.invert[1] = true;
    // A face may name one position three times, so a single "v" line is enough for a file that
    // loads.
    const auto loader = Load("v 1 2 3\nvn 4 5 6\nf 1 1 1\n", swap);
    EXPECT_EQ(loader->Positions()[0].x, 3.0f);
    EXPECT_EQ(loader->Positions()[0].y, -2.0f);
    EXPECT_EQ(loader->Positions()[0].z, 1.0f);
    EXPECT_EQ(loader->Normals()[0].x, 6.0f);
    EXPECT_EQ(loader->Normals()[0].y, -5.0f);
}

TEST_F(ObjLoaderTest, AutoScaleGuessesTheUnitFromTheLargestExtent)
{
    struct Case {
        float extent;
        float factor;
    };
    // The rows with 1, 2 and 200 sit on the upper edge of their bands and still belong to them: 2
    // gets 1000 like 1.8, while 5.9 already gets 304.8. The larger the extent, the smaller the
    // factor.
    const Case cases[] = {{0.9f, 2438.4f}, {1.8f, 1000.0f}, {5.9f, 304.8f}, {70.0f, 25.4f}, {170.0f, 10.0f},
        {1700.0f, 1.0f}, {1.0f, 2438.4f}, {2.0f, 1000.0f}, {200.0f, 10.0f}, {0.0f, 2438.4f}};
    for (const Case& c : cases) {
        Conversion conversion;
        conversion.autoScale = true;
        conversion.scale = 7.0f;
        // The tested extent is along y, with x and z kept small beside it. In the row with 0 the
        // largest extent is the 0.5 along z, which falls into the same band as 0.9.
        const std::string text = "v 0 0 0\nv 0.25 " + std::to_string(c.extent) + " 0.5\nv 0 0 0.5\nf 1 2 3\n";
        const auto loader = Load(text, conversion);
        ASSERT_TRUE(loader->IsLoaded());
        // The scale argument is not used with autoScale.
        EXPECT_FLOAT_EQ(loader->Positions()[1].y, c.extent * c.factor) << c.extent;
        // One factor serves all axes: for an extent of 1.8, x becomes 0.25 * 1000 = 250.
        EXPECT_FLOAT_EQ(loader->Positions()[1].x, 0.25f * (c.extent < 0.5f ? 2438.4f : c.factor)) << c.extent;
    }
    Conversion scaled;
    scaled.scale = 10.0f;
    EXPECT_EQ(Load("v 1 2 3\nf 1 1 1\n", scaled)->Positions()[0].z, 30.0f);
}

TEST_F(ObjLoaderTest, TheTransformMovesPositionsLast)
{
    mat4 move = mat4::Identity();
    // Element 12 is the shift along x. The extent of 1.8 gives a factor of 1000, so x becomes 1.8
    // * 1000 + 100 = 1900. If the shift came before the scale it would be multiplied too, and the
    // first position would land at 100000 instead of 100.
    move.m[12] = 100.0f;
    Conversion conversion;
    conversion.autoScale = true;
    conversion.transform = &move;
    const auto loader = Load("v 0 0 0\nv 1.8 0 0\nv 0 1 0\nf 1 2 3\n", conversion);
    ASSERT_TRUE(loader->IsLoaded());
    EXPECT_FLOAT_EQ(loader->Positions()[1].x, 1900.0f);
    EXPECT_FLOAT_EQ(loader->Positions()[0].x, 100.0f);
}

TEST_F(ObjLoaderTest, MaterialLibrariesAreReadOnlyWhenAsked)
{
    // The second "red" keeps its place in the list although nothing binds to it, so blue has index
    // 2 and not 1.
    Write(QStringLiteral("looks.mtl"), "newmtl red\nKd 1 0 0\nnewmtl red\nKd 0 0 1\nnewmtl blue\n");
    const std::string text = "mtllib looks.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl red\nf 1 2 3\nusemtl blue\n"
                             "f 1 2 3\nusemtl green\nf 1 2 3\n";
    const auto read = Load(text);
    ASSERT_EQ(read->Meshes().size(), 3u);
    // A name defined twice binds the first; an unknown one binds nothing.
    EXPECT_EQ(read->Meshes()[0].GetMaterialIndex(), 0);
    EXPECT_EQ(read->Meshes()[1].GetMaterialIndex(), 2);
    EXPECT_EQ(read->Meshes()[2].GetMaterialIndex(), -1);
    // A material name that the library does not define is no reason for a message.
    EXPECT_TRUE(TakeMessages().empty());

    // The same text and the same library on disk, so the flag alone makes the difference: no
    // materials are read, and the name red binds nothing.
    const auto unread = Load(text, {}, false);
    EXPECT_TRUE(unread->GetMaterialsReader().Materials().empty());
    EXPECT_EQ(unread->Meshes()[0].GetMaterialIndex(), -1);
}

TEST_F(ObjLoaderTest, OverlongLinesAndTokensAreCutAtTheBuffer)
{
    // Both texts are longer than the 1023 characters that are kept. The name comes back shortened,
    // and the file still loads.
    const std::string longName(3000, 'n');
    const std::string longToken = "1" + std::string(2000, '0');
    const auto loader
        = Load("v 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl " + longName + "\nf 1 2 3 " + longToken + "\nf 3 2 1\n");
    ASSERT_TRUE(loader->IsLoaded());
    EXPECT_EQ(loader->Meshes()[0].GetMaterialName().size(), 1023);
    // The cut token is one index far past the positions: its face goes, the
    // next line is read as usual.
    EXPECT_EQ(loader->Meshes()[0].FaceSizes(), Indices {3});
    // The two faces run in opposite directions, so the order 2, 1, 0 shows that it is the second
    // one that was kept.
    EXPECT_EQ(loader->Meshes()[0].PositionIndices(), (Indices {2, 1, 0}));
}

TEST_F(ObjLoaderTest, NumbersReadWithAPointWhateverTheLocale)
{
    // A null locale only asks for the current one. The string returned belongs to the C library
    // and may be overwritten by the next call, so it is copied before the locale is changed.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    // A failed call leaves the locale as it was, so the test can be skipped here without restoring
    // anything.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma";
    // Under this locale a number parser that follows the locale would stop at the point and read
    // 1.5 as 1.
    const auto loader = Load("v 1.5 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    // The locale belongs to the whole process, so it is put back right after the load, before it
    // can affect later tests.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(loader->Positions()[0].x, 1.5f);
}

} // namespace
