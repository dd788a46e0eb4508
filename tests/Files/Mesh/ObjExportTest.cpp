/*
 * Exports a garment and hand-built shapes as OBJ and MTL files, then reads the text back and
 * checks chosen lines. Whole exports go through ExportObjSequence, with a recording when one file
 * per frame is wanted; other tests call WriteObjFile, WriteMtlFile or CollectExportMaterials
 * directly. Lines picks the statements of one kind and FacePositions takes the vertex numbers from
 * a face. Those numbers count from 1, so a comparison with the cloth's own arrays takes 1 off.
 */
#include "Files/Mesh/ObjExport.h"

#include "Common/StringIO.h"
#include "Ingredient/Content/Image.h"
#include "Ingredient/Content/Material.h"
#include "Ingredient/Content/Shape.h"
#include "Ingredient/Content/Texture.h"
#include "Ingredient/Scene/Library.h"

#include "Files/Mesh/RecordedGarmentFixture.h"
#include "Ingredient/Content/MeshFixtures.h"

#include <QCryptographicHash>
#include <QImage>

#include <numeric>
#include <set>
#include <sstream>

namespace {

using namespace Tandrel;
using namespace TandrelTest;

const char* const kObjHeader = "# OBJ Exporter v1.1 by Halvard at Trevik - Fenwold Inc.\n";

// Gives the lines that start with the prefix, in file order. The blank at the end of a prefix
// matters: "v " leaves out the "vt" and "vn" lines. Searching backwards from position 0 can match
// only at the start of the line.
std::vector<std::string> Lines(const std::string& text, const char* prefix)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
    }
    return lines;
}

// The position indices of a face line "f p/t/n p/t/n p/t/n".
std::vector<long> FacePositions(const std::string& face)
{
    // Conversion stops at the first slash, so a corner "12/7/3" gives 12. The numbers stay as
    // written, counted from 1, and a corner that does not begin with a number makes std::stol
    // throw.
    std::vector<long> positions;
    std::istringstream in(face.substr(1));
    for (std::string corner; in >> corner;)
        positions.push_back(std::stol(corner));
    return positions;
}

class ObjExport : public RecordedGarmentTest {
protected:
    // Exports the garment as it stands and returns the OBJ text. Without a recording the file
    // keeps exactly the name given, with no frame number, which is why it can be read back from
    // the same path. A second call under the same name replaces the file, so callers keep the
    // returned text and not the path.
    std::string ExportOne(const MeshExportOptions& options, const char* name = "one.obj")
    {
        const QString path = PathOf(QString::fromLatin1(name));
        EXPECT_TRUE(ExportObjSequence(path, {m_Render}, nullptr, options, nullptr));
        return FileBytes(path);
    }
};

TEST_F(ObjExport, ASequenceWritesOneFilePerFrameNamingTheFirstMaterialFile)
{
    // Twelve frames take the number past one digit, so the padding to seven places is checked on
    // both sides of the step from 0000009 to 0000010.
    Record(12);
    ASSERT_TRUE(
        ExportObjSequence(PathOf(QStringLiteral("shirt.obj")), {m_Render}, m_Recording.get(), m_Options, nullptr));
    QStringList frames;
    for (int k = 1; k <= 12; ++k)
        frames << QStringLiteral("shirt_%1.obj").arg(k, 7, 10, QLatin1Char('0'));
    // One material file serves the whole sequence and carries the first frame's name, which makes
    // thirteen files in all.
    QStringList expected = frames;
    expected << QStringLiteral("shirt_0000001.mtl");
    expected.sort();
    // No partial file is left beside the targets.
    EXPECT_EQ(Files(), expected);
    for (int k = 0; k < 12; ++k) {
        const std::string text = Bytes(frames[k]);
        EXPECT_EQ(text.rfind(std::string(kObjHeader) + "mtllib shirt_0000001.mtl\n", 0), 0u) << k;
        // Frame k's positions, the current normals.
        const std::vector<std::string> vertices = Lines(text, "v ");
        ASSERT_EQ(vertices.size(), m_Rest.size());
        float x = 0;
        float y = 0;
        float z = 0;
        std::sscanf(vertices[0].c_str(), "v %f %f %f", &x, &y, &z);
        // The recording is expected to lie 1 further along z with each frame, so frame 5 has its
        // first vertex at the rest z plus 5. A file written from a neighbouring frame would be off
        // by 1, far outside the tolerance.
        EXPECT_NEAR(z, m_Rest[0].z + static_cast<float>(k), 1e-4f) << k;
        EXPECT_EQ(Lines(text, "vn ").size(), m_Rest.size());
    }
    EXPECT_EQ(Bytes(QStringLiteral("shirt_0000001.mtl"))
                  .rfind("# MTL Exporter v1.0 by Halvard at Trevik - Fenwold Inc.\n", 0),
        0u);
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(ObjExport, GarmentFacesFollowTheWindingWeldAndTextureRules)
{
    const std::string plain = ExportOne(m_Options);
    const std::vector<std::string> faces = Lines(plain, "f ");
    const std::vector<std::string> texCoords = Lines(plain, "vt ");
    ASSERT_FALSE(faces.empty());
    EXPECT_EQ(faces.size(), m_Cloth->GetTriangleCount());
    EXPECT_EQ(texCoords.size(), m_Cloth->GetTotalVertexCount());
    EXPECT_EQ(Lines(plain, "g "), std::vector<std::string> {"g Cloth_Shape"});
    EXPECT_EQ(Lines(plain, "s ").size(), 2u);

    struct Case {
        MeshAxes axes;
        bool reversed;
    };
    // A conversion that mirrors has to reverse the corners, or the faces would turn their backs
    // outwards. One inverted axis mirrors, and so does one swap of two axes. The middle row does
    // both, and the two cancel, so its corners keep their order.
    const Case cases[] = {
        {MeshAxes(0, 1, 2, true, false, false), true},
        {MeshAxes(0, 2, 1, false, true, false), false},
        {MeshAxes(1, 0, 2, false, false, false), true},
    };
    for (const Case& c : cases) {
        MeshExportOptions options;
        options.m_Axes = c.axes;
        const std::vector<std::string> converted = Lines(ExportOne(options), "f ");
        ASSERT_EQ(converted.size(), faces.size());
        for (size_t i = 0; i < faces.size(); ++i) {
            // The order is reversed as a whole: corners 1 2 3 must come out as 3 2 1. Another list
            // of the same winding, such as 1 3 2, would not pass.
            std::vector<long> expected = FacePositions(faces[i]);
            if (c.reversed)
                std::reverse(expected.begin(), expected.end());
            EXPECT_EQ(FacePositions(converted[i]), expected);
        }
    }

    // Welded, the sewn side of the second square names the first's
    // vertices: fewer distinct positions are used.
    MeshExportOptions welded;
    welded.m_Weld = true;
    // Sets count each vertex once however many faces use it, so their sizes compare the vertices
    // named and not the corners written, whose number the weld need not change.
    std::set<long> plainUsed;
    std::set<long> weldedUsed;
    for (const std::string& face : faces)
        for (long p : FacePositions(face))
            plainUsed.insert(p);
    for (const std::string& face : Lines(ExportOne(welded), "f "))
        for (long p : FacePositions(face))
            weldedUsed.insert(p);
    EXPECT_LT(weldedUsed.size(), plainUsed.size());

    // The flat layout lies inside the unit square.
    MeshExportOptions unified;
    unified.m_UnifiedTexCoords = true;
    for (const std::string& line : Lines(ExportOne(unified), "vt ")) {
        // The starting values lie outside the allowed range, so a line that does not parse fails
        // the checks below.
        float u = -1;
        float v = -1;
        std::sscanf(line.c_str(), "vt %f %f", &u, &v);
        EXPECT_GT(u, 0.0f);
        EXPECT_LT(u, 1.0f);
        EXPECT_GT(v, 0.0f);
        EXPECT_LT(v, 1.0f);
    }
}

// The same exports on a garment whose seam joins two edges of a single pattern, so that the weld
// works within one mesh instead of between two.
class SelfSewnObjExport : public ObjExport {
protected:
    void SetUp() override
    {
        // Chosen before the base class sets up, so that the garment is built in this layout.
        m_Layout = TwoSquareGarment::SelfSewn;
        ObjExport::SetUp();
    }
};

TEST_F(SelfSewnObjExport, ASeamWithinOnePatternWeldsOntoItsRepresentatives)
{
    MeshExportOptions options;
    // The plain face count is taken before the two options are switched on in the same struct, as
    // the comparison below needs both counts.
    const size_t unwelded = Lines(ExportOne(options), "f ").size();
    options.m_Weld = true;
    options.m_RemoveCollapsed = true;
    const std::vector<std::string> faces = Lines(ExportOne(options), "f ");
    // The mesh has no triangle across the two sewn edges: the weld
    // collapses none, and the removal takes none.
    EXPECT_EQ(faces.size(), unwelded);
    std::vector<int32_t> representatives;
    // Entry i of the map names the vertex that stands for vertex i. If each vertex stood for
    // itself there would be nothing to weld, and the loop below would pass on an unwelded file, so
    // the map is first checked to differ from the identity.
    m_Cloth->BuildSeamVertexMap(representatives);
    ASSERT_NE(representatives, [&] {
        std::vector<int32_t> identity(representatives.size());
        std::iota(identity.begin(), identity.end(), 0);
        return identity;
    }());
    for (const std::string& face : faces) {
        const std::vector<long> p = FacePositions(face);
        // A vertex that represents others, or only itself, maps to itself. Number 5 in the file is
        // index 4 in the map, whose entry must then be 4; any other value means that a face still
        // names a vertex that was welded away.
        for (const long position : p)
            EXPECT_EQ(representatives[static_cast<size_t>(position - 1)], position - 1) << face;
        EXPECT_TRUE(p[0] != p[1] && p[1] != p[2] && p[0] != p[2]) << face;
    }
}

TEST_F(ObjExport, ShapesAfterTheFirstCountOnFromItsVertices)
{
    // The first shape has 100 vertices but its face uses only three. The second shape's numbers
    // must start at 101, after all the vertices written; an offset taken from the vertices used
    // would give 4.
    Shape first;
    AddPositionsAndNormals(first, std::vector<vec3>(100, vec3 {0, 0, 0}));
    AddMesh(first, PrimitiveTriangles, {0, 1, 2});
    Shape second;
    AddPositionsAndNormals(second, std::vector<vec3>(50, vec3 {1, 0, 0}));
    AddMesh(second, PrimitiveTriangles, {0, 1, 2});
    MatShape a(false, &first, nullptr);
    MatShape b(false, &second, nullptr);
    const QString path = PathOf(QStringLiteral("two.obj"));
    ASSERT_TRUE(WriteObjFile(path, QStringLiteral("two.mtl"), {&a, &b}, nullptr, m_Options));
    const std::vector<std::string> faces = Lines(FileBytes(path), "f ");
    ASSERT_EQ(faces.size(), 2u);
    // The place between the slashes is empty because the shapes have normals but no texture
    // coordinates.
    EXPECT_EQ(faces[1], "f 101//101 102//102 103//103");
}

TEST_F(ObjExport, EqualGarmentMaterialsShareOneEntryOthersKeepTheirs)
{
    // The squares' materials are distinct objects of equal values.
    Material* first = m_Render->Meshes()[0]->GetMaterial();
    Material* second = m_Render->Meshes()[1]->GetMaterial();
    // These two conditions make the test mean something: one shared object, or two unequal ones,
    // would not show that equal materials are merged.
    ASSERT_NE(first, second);
    ASSERT_TRUE(first->IsSameAs(*second));
    Shape plain;
    AddPositionsAndNormals(plain, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    AddMesh(plain, PrimitiveTriangles, {0, 1, 2});
    AddMesh(plain, PrimitiveTriangles, {0, 1, 2});
    // Copies of the garment's own material under new names, given to a shape that is not part of
    // the garment. Both must keep an entry of their own.
    Material* copies[2] = {g_Library.CopyMaterial(*first), g_Library.CopyMaterial(*first)};
    copies[0]->SetName(QStringLiteral("plain a"));
    copies[1]->SetName(QStringLiteral("plain b"));
    const std::vector<Material*> plainMaterials(copies, copies + 2);
    MatShape other(false, &plain, &plainMaterials);

    std::vector<Material*> materials;
    // The result follows the order of the shapes: the two copies of the first shape, then one
    // material for the garment. The second square's material is left out, since the first stands
    // for it.
    CollectExportMaterials({&other, m_Render}, materials);
    EXPECT_EQ(materials, (std::vector<Material*> {copies[0], copies[1], first}));
    EXPECT_EQ(second->GetExportRepresentative(), first);

    const std::string text = ExportOne(m_Options);
    const std::vector<std::string> uses = Lines(text, "usemtl ");
    // Each of the two meshes still writes its own "usemtl" line; it is the name in them that is
    // shared, and the library defines it once.
    ASSERT_EQ(uses.size(), 2u);
    EXPECT_EQ(uses[0], uses[1]);
    EXPECT_EQ(Lines(Bytes(QStringLiteral("one.mtl")), "newmtl ").size(), 1u);
}

TEST_F(ObjExport, PicturesAreSavedBesideTheMaterialFileUnderTheirBareNames)
{
    // Two source folders hold different pictures of the same bare name. Written side by side into
    // a third folder, the second must be renamed, or it would replace the red picture with the
    // blue one and both map lines would show the same image.
    QDir(m_Folder.path()).mkpath(QStringLiteral("a"));
    QDir(m_Folder.path()).mkpath(QStringLiteral("b"));
    QDir(m_Folder.path()).mkpath(QStringLiteral("out"));
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(PathOf(QStringLiteral("a/c0.png"))));
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(PathOf(QStringLiteral("b/c0.png"))));
    const std::string before = Bytes(QStringLiteral("a/c0.png"));

    // The cast gives the null pointer a type, which selects the overload of CopyMaterial that
    // takes a texture.
    Material* material = g_Library.CopyMaterial(static_cast<Texture*>(nullptr));
    material->SetName(QStringLiteral("printed"));
    for (const char* picturePath : {"a/c0.png", "b/c0.png"}) {
        Texture* texture = g_Library.LoadTexture(PathOf(QString::fromLatin1(picturePath)), m_Folder.path());
        ASSERT_NE(texture, nullptr);
        // The kind decides the statement under which a texture is written; both are diffuse, so
        // both are looked for under "map_Kd".
        texture->SetKind(TextureKindDiffuse);
        material->AddTexture(texture);
    }
    ASSERT_TRUE(WriteMtlFile(PathOf(QStringLiteral("out/looks.mtl")), {material}, false, false, false));
    EXPECT_EQ(QDir(PathOf(QStringLiteral("out"))).entryList(QDir::Files, QDir::Name),
        (QStringList {QStringLiteral("c0.png"), QStringLiteral("c0_1.png"), QStringLiteral("looks.mtl")}));
    // The map lines must use the names under which the pictures were saved, in the order in which
    // the textures were added.
    EXPECT_EQ(Lines(Bytes(QStringLiteral("out/looks.mtl")), "map_Kd "),
        (std::vector<std::string> {"map_Kd c0.png", "map_Kd c0_1.png"}));
    EXPECT_TRUE(Image::IsImageFile(PathOf(QStringLiteral("out/c0_1.png"))));
    // The pictures' own files are only read.
    EXPECT_EQ(Bytes(QStringLiteral("a/c0.png")), before);

    // Saved over its own folder, a picture is left as it is.
    ASSERT_TRUE(WriteMtlFile(PathOf(QStringLiteral("a/looks.mtl")), {material}, false, false, false));
    EXPECT_EQ(Bytes(QStringLiteral("a/c0.png")), before);
}

TEST_F(ObjExport, FilesThatCannotBeWrittenAreReportedAndKeepWhatWasThere)
{
    // The folder does not exist, so the OBJ file and its material file both fail. They are
    // reported together in one message with their count, not in one message each.
    EXPECT_FALSE(ExportObjSequence(PathOf(QStringLiteral("missing/one.obj")), {m_Render}, nullptr, m_Options, nullptr));
    const std::vector<QString> messages = TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("2 files could not be saved, among them ")))
        << messages[0].toStdString();

    // A folder where the file should go stays a folder.
    QDir(m_Folder.path()).mkpath(QStringLiteral("taken.obj"));
    // Here only the OBJ file fails. The material file can be written and stays, so the message has
    // its form for a single file and taken.mtl is the one file found afterwards.
    EXPECT_FALSE(ExportObjSequence(PathOf(QStringLiteral("taken.obj")), {m_Render}, nullptr, m_Options, nullptr));
    EXPECT_EQ(TakeMessages(),
        std::vector<QString> {QStringLiteral("The file could not be saved: ")
            + QDir::toNativeSeparators(PathOf(QStringLiteral("taken.obj")))});
    EXPECT_TRUE(QFileInfo(PathOf(QStringLiteral("taken.obj"))).isDir());
    EXPECT_EQ(Files(), QStringList {QStringLiteral("taken.mtl")});
}

TEST_F(ObjExport, ARecordingOfAnotherGarmentIsRefused)
{
    Record(3);
    // One more vertex than was recorded makes the cloth another garment to the recording. The
    // export is checked with EXPECT, which does not leave the test, so the vertex is taken off
    // again even when the check fails.
    m_Cloth->m_Positions.push_back(vec3 {0, 0, 0});
    EXPECT_FALSE(
        ExportObjSequence(PathOf(QStringLiteral("shirt.obj")), {m_Render}, m_Recording.get(), m_Options, nullptr));
    m_Cloth->m_Positions.pop_back();
    EXPECT_EQ(TakeMessages().size(), 1u);
    // The refusal comes before any writing: not even a material file is left.
    EXPECT_TRUE(Files().isEmpty());
}

} // namespace
