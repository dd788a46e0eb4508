/*
 * Builds one garment in memory and keeps the bytes the program's writers make of it, whole and
 * part by part, for use as seeds. BuildRecords adds a hand-made panel to the sample drape's
 * patterns, WriteRecords serialises the result, and the garment is torn down before the bytes are
 * returned. Records does this once per process and shares the constant result. StartProgram must
 * have run, since the solver settings come from the scene library it initialises.
 */
#include "SeedGarment.h"

#include "FuzzTarget.h"

#include "Cloth/ClothController.h"
#include "Cloth/SampleDrape.h"
#include "Common/BinaryIO.h"
#include "Common/StringIO.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Geometry/DummyShape2D.h"
#include "PatternEditor/Geometry/Memo.h"
#include "PatternEditor/Lines/Line.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Seams/SeamLinePair.h"
#include "PatternEditor/Shapes/PrintTexture.h"

#include <memory>

namespace TandrelFuzz {

namespace {

using Tandrel::Line;
using Tandrel::Pattern;

// A 600 x 560 panel well away from the skirt: corners (kind 0) and the
// control points of a quadratic curve, a spline, a Bezier piece and an arc.
const std::vector<vec2> EverythingOutline = {{2000, 0}, {2300, -60}, {2600, 0}, {2650, 150}, {2620, 300},
    {2600, 500}, {2400, 560}, {2200, 560}, {2000, 500}, {1940, 250}};
// Runs parallel to the outline, one kind for each of the 10 points. Entry 1 makes (2300, -60) the
// control point between the corners (2000, 0) and (2600, 0); the last entry bends the side that
// closes the outline from (2000, 500) back to the first corner.
const std::vector<std::int32_t> EverythingKinds
    = {0, Line::QUADRATIC_CURVE, 0, Line::CUBIC_CURVE, Line::CUBIC_CURVE, 0, Line::CUBIC_BEZIER, Line::CUBIC_BEZIER,
        0, Line::CIRCULAR_ARC};

// Enters the shape as a child, in the list that WriteRecords serialises, and in the owner list.
// The shape comes from a plain new and nothing here deletes it, so the owner list must be set to
// own it.
void AddInternalShape(Pattern& pattern, Tandrel::Shape2D* shape)
{
    pattern.AddChild(shape);
    pattern.GetInternalShapes().PushBack(shape);
    pattern.GetInternalShapeOwners().PushBack(shape);
    pattern.GetInternalShapeOwners().SetOwns(true);
}

// Gives the panel at least one internal shape, base line, print, memo, pin and notch point, so
// that the records written from these lists have content. The caller owns the result and must
// still add it to the editor.
std::unique_ptr<Pattern> BuildEverything(Tandrel::PatternEditor& editor)
{
    auto pattern = std::make_unique<Pattern>(EverythingOutline, EverythingKinds, &editor);
    pattern->SetName(QStringLiteral("Everything"));
    pattern->SetFileId(77);
    pattern->SetMeshResolution(SeedRecords::ParticleDistance);

    AddInternalShape(*pattern,
        new Tandrel::Shape2D({{2150, 150}, {2250, 150}, {2250, 250}, {2150, 250}}, pattern.get(), &editor, true, true));
    auto* fold = new Tandrel::Shape2D({{2400, 100}, {2400, 400}}, pattern.get(), &editor, false, false);
    AddInternalShape(*pattern, fold);
    fold->SetFoldValue(90.0f);

    auto* baseLine = new Tandrel::DummyShape2D(
        {{2050, 450}, {2550, 450}}, pattern.get(), &editor, Tandrel::DummyShape2D::DUMMY_TYPE_REFERENCE, false, false);
    pattern->AddChild(baseLine);
    pattern->GetBaseLines().PushBack(baseLine);
    pattern->GetBaseLineOwners().PushBack(baseLine);
    pattern->GetBaseLineOwners().SetOwns(true);

    auto* print = new Tandrel::PrintTexture(&editor, pattern.get(), 120.0f, 80.0f, 2300.0f, 480.0f);
    pattern->AddChild(print);
    pattern->GetPrintTextures().PushBack(print);
    pattern->GetPrintTextureOwners().PushBack(print);
    pattern->GetPrintTextureOwners().SetOwns(true);

    pattern->GetMemos().PushBack(
        new Tandrel::Memo(&editor, pattern.get(), pattern.get(), QStringLiteral("Pocket here"), vec2(2100, 350)));
    for (const vec2& at : {vec2(2050, 50), vec2(2550, 50)}) {
        auto* pin = new Tandrel::Pin(at, 0);
        pattern->GetPins().PushBack(pin);
        pattern->GetPinOwners().PushBack(pin);
    }
    pattern->GetPinOwners().SetOwns(true);
    pattern->GetNotchPoints() = {{2300, 0}, {2300, 20}, {2000, 300}, {2020, 300}};
    return pattern;
}

// The opening of both garment seeds; the pattern list has to follow it directly.
std::string GarmentHeader()
{
    return WrittenBytes([](FILE* file) {
        Tandrel::WriteUInt32(file, SeedRecords::Version);
        Tandrel::WriteInt32(file, 0);
        Tandrel::WriteString(file, QStringLiteral("seed-garment"));
    });
}

void WriteRecords(Tandrel::SampleDrape& drape, Pattern& everything, SeedRecords& records)
{
    Tandrel::PatternEditor& editor = drape.GetGarment().GetEditor();
    Tandrel::ClothController* cloth = drape.GetCloth();

    records.points = WrittenBytes([&](FILE* file) { everything.GetPointList().WriteBinary(file); });
    // Each line seed carries the complete point list in front of its line, the same order as the
    // line list seed below.
    for (const Line* line : everything.GetLineList())
        records.lines.push_back(records.points + WrittenBytes([&](FILE* file) { line->WriteBinary(file); }));
    records.lineList
        = records.points + WrittenBytes([&](FILE* file) { everything.GetLineList().WriteBinary(file); });
    records.pins = WrittenBytes([&](FILE* file) { everything.GetPins().WriteBinary(file); });
    records.memos = WrittenBytes([&](FILE* file) {
        // The count is written here, ahead of the memos, as a separate step; the lists around it
        // are written by one WriteBinary call.
        Tandrel::WriteInt32(file, everything.GetMemos().Count());
        everything.GetMemos().Write(file);
    });
    // The qualified name picks the Shape2D part alone; a plain call would write the whole pattern.
    // The dynamics record below is cut out the same way.
    records.shape = WrittenBytes([&](FILE* file) { everything.Tandrel::Shape2D::WriteBinary(file); });
    records.internalShapes = WrittenBytes([&](FILE* file) { everything.GetInternalShapes().WriteBinary(file); });
    records.baseLines = WrittenBytes([&](FILE* file) { everything.GetBaseLines().WriteBinary(file); });
    records.prints = WrittenBytes([&](FILE* file) { everything.GetPrintTextures().WriteBinary(file); });
    records.dynamics = WrittenBytes([&](FILE* file) { everything.Tandrel::PatternDynamicsProperties::WriteBinary(file); });

    // Comes before the pattern and seam records, because BuildRecords has added a panel to the
    // editor's children.
    editor.UpdateChildIndices();
    for (Pattern* pattern : editor.GetPatternList())
        records.patterns.push_back(WrittenBytes([&](FILE* file) { pattern->WriteBinary(file); }));
    // The list is its count followed by the pattern records in editor order. With three patterns
    // it holds the number 3 and then patterns[0] to patterns[2], reusing the bytes written above.
    records.patternList = WrittenBytes([&](FILE* file) {
        Tandrel::WriteInt32(file, static_cast<std::int32_t>(editor.GetPatternList().Size()));
    });
    for (const std::string& pattern : records.patterns)
        records.patternList += pattern;

    // Pair i leaves its two sides at seamLines[2 * i] and seamLines[2 * i + 1] and itself at
    // seamPairs[i], so pair 1 has its sides at 2 and 3.
    for (Tandrel::SeamLinePair* pair : editor.GetSeamLinePairList()) {
        records.seamLines.push_back(WrittenBytes([&](FILE* file) { pair->GetFirst().WriteBinary(file); }));
        records.seamLines.push_back(WrittenBytes([&](FILE* file) { pair->GetSecond().WriteBinary(file); }));
        records.seamPairs.push_back(WrittenBytes([&](FILE* file) { pair->WriteBinary(file); }));
    }
    records.seamPairList = WrittenBytes([&](FILE* file) { editor.GetSeamLinePairList().WriteBinary(file); });

    // Without a cloth the solver state stays empty, and the cloth record below comes from the same
    // call as the empty one.
    if (cloth != nullptr)
        records.solverState = WrittenBytes([&](FILE* file) { cloth->Write(file); });
    records.solverSettings
        = WrittenBytes([](FILE* file) { Tandrel::g_Library.GetSimulationProperties().GetSolverProperties().Print(file); });
    records.clothRecord
        = WrittenBytes([&](FILE* file) { Tandrel::ClothController::WriteRecord(file, cloth, nullptr); });
    records.emptyClothRecord
        = WrittenBytes([](FILE* file) { Tandrel::ClothController::WriteRecord(file, nullptr, nullptr); });

    // Header, patterns, pairs, then cloth: the two garments share all bytes up to the cloth record
    // and differ only there.
    const std::string garment = GarmentHeader() + records.patternList + records.seamPairList;
    records.garment = garment + records.clothRecord;
    records.garmentWithoutCloth = garment + records.emptyClothRecord;
}

SeedRecords BuildRecords()
{
    SeedRecords records;
    // Declared first so that it outlives the cloth, which counts it.
    std::unique_ptr<Pattern> everything;
    auto drape = std::make_unique<Tandrel::SampleDrape>(SeedRecords::ParticleDistance);
    Tandrel::PatternEditor& editor = drape->GetGarment().GetEditor();
    everything = BuildEverything(editor);
    // The editor and its list get a plain pointer while the unique_ptr keeps ownership. Both
    // entries are made before Build, so the panel is already in the garment when the cloth is
    // made.
    editor.AddChild(everything.get());
    editor.GetPatternList().PushBack(everything.get());
    // A failed build is not fatal: the pattern and seam records are still written.
    if (!drape->Build())
        std::fprintf(stderr, "tandrel-fuzz: the seed garment did not build; its seeds have no cloth\n");
    WriteRecords(*drape, *everything, records);
    // The cloth goes first: it counts the patterns. The skirt frees the
    // segments of its own panels.
    drape.reset();
    // The panel is not one of the skirt's own, so its segments and vertices are cleared here, once
    // the cloth is gone.
    everything->ClearSegments();
    everything->ClearPatternVertices();
    return records;
}

} // namespace

const SeedRecords& Records()
{
    // Built by the first call; later calls return the same object, so references to it stay valid
    // until the process exits.
    static const SeedRecords records = BuildRecords();
    return records;
}

} // namespace TandrelFuzz
