// The text records of garment files older than version 50: byte 0 picks
// the reader, byte 1 the version (1 to 49), the rest is the text. The
// seam-line pairs are read against the seed garment's patterns.
#include "FuzzTarget.h"
#include "PictureFiles.h"
#include "ReadScope.h"

#include "Ingredient/Content/Material.h"
#include "Ingredient/Content/Texture.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Geometry/DummyShape2D.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Patterns/PatternDynamicsProperties.h"
#include "PatternEditor/Seams/SeamLinePair.h"
#include "PatternEditor/Shapes/PrintTexture.h"
#include "Simulation/Solver/DeforZelm.h"

namespace {

// Run takes two bytes off the input to choose a reader and a version, opens the remaining bytes as
// a file and lets ReadText read one record from it. The seeds are texts put together by small
// builders that take the version and add or drop fields at its thresholds. Add puts the same two
// bytes in front that Run takes off, so the two have to change together. A builder's threshold
// must also agree with the reader's, or its seed stops being a well-formed record of that version.
constexpr std::uint32_t LastTextVersion = 49;

// The values are stored as the first byte of inputs, so reordering them sends existing inputs to
// other readers. A new reader belongs just before ReaderCount, which leaves the bytes of the
// present ones unchanged.
enum Reader : std::uint8_t {
    ReadPoints,
    ReadLines,
    ReadShape,
    ReadShapes,
    ReadDummyShapes,
    ReadPrints,
    ReadDynamics,
    ReadPatternRecord,
    ReadPatterns,
    ReadSeamPairs,
    ReadSolver,
    ReadMaterialRecord,
    ReadTextureRecord,
    ReaderCount
};

// The objects a case declares are local to it, so they are destroyed before Run closes the file.
void ReadText(Reader reader, std::uint32_t version, FILE* file)
{
    switch (reader) {
    case ReadPoints: {
        Tandrel::PointList points(true);
        points.Read(file, version);
        break;
    }
    case ReadLines: {
        Tandrel::PointList points(true);
        // The lines are read against the points, so they are tried only after the points were
        // read. Being declared second, the lines are also destroyed first, while the points still
        // exist.
        Tandrel::LineList lines(true);
        if (points.Read(file, version))
            lines.Read(file, version, points);
        break;
    }
    case ReadShape: {
        Tandrel::Shape2D shape;
        shape.Read(file, version, nullptr, nullptr, 0);
        break;
    }
    case ReadShapes: {
        Tandrel::Shape2DList shapes(true);
        shapes.Read(file, version, nullptr, nullptr, 0);
        break;
    }
    case ReadDummyShapes: {
        Tandrel::DummyShape2DList shapes(true);
        shapes.Read(file, version, nullptr, nullptr);
        break;
    }
    case ReadPrints: {
        Tandrel::Pattern pattern;
        pattern.GetPrintTextures().Read(file, version, nullptr, &pattern, TandrelFuzz::PictureFolder(), 0);
        // Both lists now hold the same prints, and the owners list is the one told to own them, so
        // they are released along with the pattern.
        pattern.GetPrintTextureOwners().Items() = pattern.GetPrintTextures().Items();
        pattern.GetPrintTextureOwners().SetOwns(true);
        break;
    }
    case ReadDynamics: {
        Tandrel::PatternDynamicsProperties values;
        values.Read(file, static_cast<int>(version));
        break;
    }
    case ReadPatternRecord: {
        Tandrel::Pattern pattern;
        pattern.Read(file, version, nullptr, "/garments/old.gar", 0, 0);
        break;
    }
    case ReadPatterns: {
        // No seed garment is read here, since the patterns come from the input itself.
        TandrelFuzz::EditorScope scope;
        scope.Editor().GetPatternList().Read(file, version, &scope.Editor(), "/garments/old.gar", 0, 0);
        break;
    }
    case ReadSeamPairs: {
        TandrelFuzz::EditorScope scope;
        // The patterns must be in the editor before the pairs, which name them by index.
        scope.ReadSeedGarment(false);
        scope.Editor().GetSeamLinePairList().Read(file, version, &scope.Editor(), 0, 0);
        break;
    }
    case ReadSolver: {
        Tandrel::DeforZelm solver;
        solver.Read(file, static_cast<int>(version), {},
            Tandrel::g_Library.GetSimulationProperties().GetSolverProperties());
        break;
    }
    case ReadMaterialRecord:
        // The library outlives the input, so a material that was read is erased from it again;
        // otherwise materials would pile up from run to run. Null means there is nothing to erase.
        if (Tandrel::Material* material = Tandrel::g_Library.ReadMaterial(file, TandrelFuzz::PictureFolder(), version))
            Tandrel::g_Library.GetMaterials().Erase(material);
        break;
    case ReadTextureRecord: {
        // The constructor does the reading, so there is no separate Read call.
        Tandrel::Texture texture(file, TandrelFuzz::PictureFolder(), version);
        break;
    }
    // The remainder taken in Run is always below this value; the case is there so that the switch
    // names every enumerator.
    case ReaderCount:
        break;
    }
}

void Run(const std::uint8_t* data, std::size_t size)
{
    TandrelFuzz::InputBytes input(data, size);
    // The remainder makes every byte a valid choice: with 13 readers, byte 14 gives 1, which is
    // ReadLines.
    const auto reader = static_cast<Reader>(input.TakeByte() % ReaderCount);
    // The remainder is taken before the 1 is added, so the result stays within 1 to 49: byte 48
    // gives 49 and byte 49 gives 1 again.
    const std::uint32_t version = 1 + input.TakeByte() % LastTextVersion;
    // Both bytes must be taken by now, so that what is left is the text alone.
    FILE* file = TandrelFuzz::OpenBytes(input.Data(), input.Size());
    ReadText(reader, version, file);
    std::fclose(file);
}

// The texture count is 0, so no texture records need to follow, and the text can be placed inside
// a pattern or a print as it is.
const char* const MaterialText = "Material: 1 1 1 1 0.2 0.2 0.2 1 1 1 1 1 0.5 0.5 0.5 1 0 0 0 1 0 0 0 1 0 0 0 1 0 0 0 1 "
                                 "7 7 1 0 0 0 0 1 0\nTextureCount: 0\n";

std::string Lines(int count, bool oldKind)
{
    std::string t = "LineCount: " + std::to_string(count) + "\n";
    for (int i = 0; i < count; ++i) {
        // The remainder closes the outline: a count of 3 gives the ends 0 1, 1 2 and 2 0.
        const std::string ends = std::to_string(i) + " " + std::to_string((i + 1) % count);
        t += oldKind ? "STRAIGHT " + ends + " 0\n" : "LINE " + ends + " 0 0 0 100000 0.8\n";
    }
    return t;
}

// The count must equal the number of x y pairs in the points, because it is written as PointCount
// and also sets how many lines join them.
std::string Shape(std::uint32_t version, const std::string& points, int count)
{
    std::string t = "Color: 0.1 0.2 0.3\nIsHole: 0\n";
    if (version >= 43)
        t += "Folded: 0\n";
    if (version >= 34)
        t += "Bending 1 0\nBendingWingIndexCount: 0\n";
    if (version <= 30)
        t += "ModifMode: 2\n";
    t += "Transformer: 1 0 0 0 1 0\nPointCount: " + std::to_string(count) + "\n" + points + "\n";
    return t + Lines(count, version < 35);
}

// Nests a Shape for the outline and another for one inner shape, then adds a mesh of three
// vertices and one triangle. The order of the parts is the order of the record.
std::string Pattern(std::uint32_t version)
{
    // From version 44 a quoted name opens the values, with the next number directly after the
    // closing quote; before that a plain number stands in its place.
    std::string t = version >= 44 ? "DynamicsProperties: \"Linen\"4 0.1 2 3 4 5 6 0.9 0.8 0.7 0 1 2.5\n"
                                  : "DynamicsProperties: 1 0.1 2 3 4 500 6 0.9 0.8 0.7 0 1 2.5\n";
    if (version >= 37)
        t += "Draped: 1\nMeshResolution: 12.5\n";
    t += "VisualThickness: 2\n";
    t += MaterialText;
    t += Shape(version, "0 0 20 0 20 10 0 10", 4);
    t += "ShapeCount: 1\nShape[0]\n" + Shape(version, "2 2 6 2 2 6", 3);
    t += "InitTextureSize: 0 0\nBoundaryPointCount: 2\n-1 1 0.5 0 2 0.25 \n";
    t += "VertexCount: 3\n0 0.5 0.5 9 9 0 0 0 0 0 1 0.5 0.5 9 9 10 0 10 0 -2 2 0.5 0.5 9 9 0 5 0 5 -4 \n";
    t += "StartTriangleIndex: 0\nTriangleCount: 1\n0 1 2 \n";
    // Version 39 brings the two quoted names with their numbers, and version 40 adds two more
    // numbers to the end of that line.
    if (version >= 39)
        t += version >= 40 ? "\"Hip\" \"Waist\" 0 0.25 -0.5 4.5 90 1 0\n" : "\"Hip\" \"Waist\" 0 0.25 -0.5 4.5 90\n";
    if (version >= 40)
        t += "1 0 0 0 0 1 0 0 0 0 1 0 5 6 7 1 ";
    return t;
}

std::string Solver(std::uint32_t version)
{
    std::string t = "VertexCount: 3\n0 0 0 10 0 0 0 10 0 \nTriangleCount: 1\n0 1 2 \n";
    if (version >= 23 && version <= 25)
        t += "InteractiveMesh\n1 1 1 \n1 1 1 \n1 \n/InteractiveMesh\n";
    t += "Constraint: 12 -1 0 0 4 -1 0 0 0 -1 0 0 \n";
    t += version >= 22 ? "DeforZelmVertex: 0 1 0 1 0 1 \n" : "DeforZelmVertex: 0 0 0 \n";
    if (version >= 22)
        t += "DeforZelmEdge: 3 3 3 \n";
    t += "DeforZelmTriangle: ";
    t += version >= 22 ? "50 0.001 1 2 3 4 5 6 0.5 1 " : "50 0.001 1 2 3 ";
    t += "0.1 0 0 0.1 ";
    // This limit and the one above overlap at version 22, which therefore gets the long run of
    // numbers and these three as well.
    if (version <= 22)
        t += "0 0 0 ";
    if (version >= 24)
        t += "2 1 0 ";
    t += "\nBendingWingCount: 0\n\nSpringCount: 3\nSeamSpringCount: 0\n";
    // Each spring's last number is the distance between its two vertices above: 10 from 0 to 1,
    // 14.142 from 1 to 2 and 10 from 0 to 2.
    return t + "0 0 1 100000 0.0001 10 0 1 2 100000 0.0001 14.142 0 0 2 100000 0.0001 10 \n";
}

std::string Seam(int pattern)
{
    return "1 " + std::to_string(pattern) + " 0.1 0.2 0.3 1 3 0.25 0.75 0 \nMeshPointCount: 1\n4 \n";
}

// Folded and the LINE form are written whatever the version, so this suits only versions from 43,
// where Shape writes both too.
std::string Prints(std::uint32_t version)
{
    std::string t = "PrintTextureCount: 1\nPrintTexture[0]\nIsHole: 0\nFolded: 1\n";
    if (version >= 49) {
        t += MaterialText;
        t += "InitTextureSize: 100 50\nVertexCount: 3\n0 0 1 0 0 1 \nIndexCount: 3\n0 1 2 \n";
        t += "TrianglePointListSize: 3\n0 0 1 2 1 0 0 1 0 1 2 0 1 0 2 0 1 2 0 0 1 \n";
    }
    return t + "Transformer: 1 0 5 0 1 6\nPointCount: 4\n0 0 10 0 10 10 0 10\n" + Lines(4, false);
}

// The lines are always in the newer form, so the version should be at least 35.
std::string Dummies(std::uint32_t version)
{
    std::string t = "DummyShapeCount: 1\nDummyShape[0]\n";
    t += version < 49 ? "Color: 0.25 0.5 0.75\n" : "DummyType: 2\n";
    t += "IsHole: 1\n";
    if (version >= 43)
        t += "Folded: 1\n";
    return t + "Transformer: 1 0 7.5 0 1 -2\nPointCount: 3\n0 0 10 0 0 10\n" + Lines(3, false);
}

void Add(TandrelFuzz::SeedSet& seeds, const std::string& name, Reader reader, std::uint32_t version,
    const std::string& text)
{
    std::string bytes(1, static_cast<char>(reader));
    // Run adds 1 to this byte, so version 49 is stored as 48. A version outside 1 to 49 would come
    // back as another one: 50 is stored as 49 and read as 1.
    bytes += static_cast<char>(version - 1);
    seeds.Add(name + "-v" + std::to_string(version), bytes + text);
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    Add(seeds, "points", ReadPoints, 45, "PointCount: 3\n0 0 10 0 0 10\n");
    Add(seeds, "lines", ReadLines, 45, "PointCount: 3\n0 0 10 0 0 10\n" + Lines(3, false));
    // Version 43 has every optional field but ModifMode, 34 drops Folded and uses the older lines,
    // and 30 drops Bending and gains ModifMode.
    for (const std::uint32_t version : {49u, 43u, 34u, 30u})
        Add(seeds, "shape", ReadShape, version, Shape(version, "0 0 10 0 0 10", 3));
    Add(seeds, "shapes", ReadShapes, 49, "ShapeCount: 1\nShape[0]\n" + Shape(49, "0 0 10 0 0 10", 3));
    for (const std::uint32_t version : {49u, 43u, 40u})
        Add(seeds, "dummy-shapes", ReadDummyShapes, version, Dummies(version));
    for (const std::uint32_t version : {49u, 45u})
        Add(seeds, "prints", ReadPrints, version, Prints(version));
    Add(seeds, "dynamics", ReadDynamics, 45, "DynamicsProperties: \"Linen\"4 0.1 2 3 4 5 6 0.9 0.8 0.7 0 1 2.5\n");
    Add(seeds, "dynamics", ReadDynamics, 40, "DynamicsProperties: 2 0.1 2 3 4 5 6 0.9 0.8 0.7 0 1 2.5\n");
    // This oldest form has neither a name nor a number ahead of the 0.1.
    Add(seeds, "dynamics", ReadDynamics, 30, "DynamicsProperties: 0.1 2 3 4 500 6 0.9 0.8 0.7 3 1 2.5\n");
    // Going down the list, each version loses something the one before it had: the quoted name,
    // the sixteen closing numbers, the line of names, and the Draped and MeshResolution lines.
    for (const std::uint32_t version : {45u, 40u, 39u, 37u, 36u})
        Add(seeds, "pattern", ReadPatternRecord, version, Pattern(version));
    Add(seeds, "patterns", ReadPatterns, 45, "PatternCount: 1\nPattern[0]\n" + Pattern(45));
    // The two sides name patterns 0 and 1 of the seed garment.
    Add(seeds, "seam-pairs", ReadSeamPairs, 35,
        "SeamLinePairCount: 1\nSeamLinePair[0]\n1 " + Seam(0) + Seam(1)
            + "\n0 1 0 4 2.5 0.5 1 2 0 2 0.5 0.25 \nDistanceCount: 2\n1.5 2.5 \n");
    // Version 23 is the one with the InteractiveMesh block but neither of the short number groups
    // after the triangle; 24 has the later group and 22 the earlier.
    for (const std::uint32_t version : {49u, 24u, 23u, 22u, 21u})
        Add(seeds, "solver", ReadSolver, version, Solver(version));
    Add(seeds, "material", ReadMaterialRecord, 49, MaterialText);
    Add(seeds, "texture", ReadTextureRecord, 49, "\"seed.png\" 0 10497 10497 9729 9729 0 0 0 1 0 0 1 1 0\n");
}

} // namespace

TANDREL_FUZZ_TARGET(text_records, Run, Seeds)
