/*
 * Writes a pattern to an XML document, reads it back into records and checks two uses of them:
 * building a new pattern and updating the existing one in place. The fixture sets up one pattern
 * with shapes, a placement and a seam. WrittenRecords turns it into records, which a test may edit
 * before applying them, for instance to drop a shape or add a link mark. The arrangement point
 * sits in a global library, so setup and teardown must stay paired.
 */
#include "PatternEditor/Patterns/Pattern.h"

#include "Files/Pacx/PacxFile.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Seams/SeamLinePair.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"

#include <QBuffer>
#include <QXmlStreamWriter>

#include <gtest/gtest.h>

namespace {

using Tandrel::Arrangement;
using Tandrel::DummyShape2D;
using Tandrel::Line;
using Tandrel::PacxPattern;
using Tandrel::Pattern;
using Tandrel::PatternList;
using Tandrel::SeamLine;
using Tandrel::SeamLinePair;
using Tandrel::Shape2D;
using TandrelTest::BuildOutline;

// Floats pass through decimal text in the document, so they are compared with this tolerance and
// not for equality.
constexpr float WRITTEN_PRECISION = 1e-4f;

// A pattern with a hole and an inner line, notches, a rotated placement, an
// arrangement at the scene's point "Front" (at the board origin), fabric,
// and one seam of the editor from outline line 0 to line 2.
class PatternXmlRead : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Point = new Arrangement();
        m_Point->SetName("Front");
        m_Point->SetBoardName("Torso");
        Tandrel::g_Library.AddArrangement(m_Point);

        BuildOutline(m_Pattern, {{0, 0}, {100, 0}, {100, 50}, {0, 50}}, true);
        m_Pattern.SetName("Sleeve");
        // Read by columns, the x axis turns to (0, 1), the y axis to (-1, 0), and the shift is
        // (30, 40), so the point (100, 0) lands on (30, 140). A matrix without rotation would not
        // reveal a transposed read.
        m_Pattern.SetLocalMatrix(mat3 {{0, 1, 0, -1, 0, 0, 30, 40, 1}});
        // Shape 0 is the hole and shape 1 the open inner line. The tests index shapes and their
        // records in this order.
        AddShape({{10, 10}, {20, 10}, {20, 20}}, true, true);
        AddShape({{60, 5}, {60, 45}}, false, false);
        m_Pattern.GetInternalShapeOwners().SetOwns(true);
        m_Pattern.GetNotchPoints() = {{5, 0}, {5, 3}, {50, 50}, {50, 47}};
        Arrangement placement;
        placement.SetName("Front");
        placement.SetBoardName("Torso");
        // These values are set on the placement and not on the library's point, so a test can tell
        // a kept placement from one taken from the point.
        placement.SetPositionX(0.25f);
        placement.SetPositionY(-0.125f);
        placement.SetOrientation(30.0f);
        placement.SetOffset(12.0f);
        placement.SetUpDownReverse(true);
        m_Pattern.SetArrangement(placement);
        m_Pattern.SetDensity(0.75f, nullptr);
        m_List.PushBack(&m_Pattern);

        const Tandrel::LineList& lines = m_Pattern.GetLineList();
        SeamLine first;
        // The seam refers to its lines by pointer. When an update rebuilds the outline, these
        // pointers have to be moved to the new lines.
        first.Setup(&m_Pattern, SeamLine::DefaultColour(), lines[0], lines[0], 0.0f, 1.0f, true);
        SeamLine second;
        second.Setup(&m_Pattern, SeamLine::DefaultColour(), lines[2], lines[2], 0.0f, 1.0f, true);
        m_Pair = std::make_unique<SeamLinePair>(first, second);
        m_Editor.GetSeamLinePairList().PushBack(m_Pair.get());
    }
    void TearDown() override
    {
        // Members are destroyed in reverse order, so m_Pair goes before m_Editor. The editor's
        // list holds a raw pointer to it and must let go first.
        m_Editor.GetSeamLinePairList().Clear();
        Tandrel::g_Library.GetArrangements().Erase(m_Point);
    }

    // Enters the shape in three places: as a child of the pattern, in the list the pattern works
    // with, and in the owner list. The owner list deletes its shapes once SetOwns(true) has been
    // called on it.
    void AddShape(const std::vector<vec2>& outline, bool closed, bool hole)
    {
        auto* shape = new Shape2D;
        shape->SetHole(hole);
        BuildOutline(*shape, outline, closed);
        m_Pattern.AddChild(shape);
        m_Pattern.GetInternalShapes().PushBack(shape);
        m_Pattern.GetInternalShapeOwners().PushBack(shape);
    }

    // The list written as a document and read back by the garment reader;
    // new patterns are built from lines without their shared end points.
    std::vector<PacxPattern> WrittenRecords(bool forNewPatterns)
    {
        std::uint32_t counter = 100;
        QByteArray bytes;
        QXmlStreamWriter writer(&bytes);
        writer.writeStartDocument();
        writer.writeStartElement("Pacx");
        writer.writeAttribute("Version", "1.2");
        std::vector<std::int32_t> gids;
        m_List.WritePacX(writer, gids, counter);
        writer.writeEndElement();
        writer.writeEndDocument();
        Tandrel::PacxFile file(nullptr, !forNewPatterns);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        // ASSERT_TRUE would need a function that returns void, so a failed read is noted here and
        // the function still returns.
        EXPECT_TRUE(file.ReadDevice(buffer));
        return file.patterns;
    }

    Arrangement* m_Point = nullptr;
    Tandrel::PatternEditor m_Editor;
    Pattern m_Pattern;
    PatternList m_List;
    std::unique_ptr<SeamLinePair> m_Pair;
};

// The ASSERT lines leave this helper, not the calling test. They guard the loops below, which
// index both shapes with the same number.
void ExpectSameOutline(const Shape2D& read, const Shape2D& written)
{
    ASSERT_EQ(read.GetPointList().Size(), written.GetPointList().Size());
    ASSERT_EQ(read.GetLineList().Size(), written.GetLineList().Size());
    EXPECT_EQ(read.GetLineList().IsClosed(), written.GetLineList().IsClosed());
    EXPECT_EQ(read.IsHole(), written.IsHole());
    for (std::size_t i = 0; i < read.GetPointList().Size(); ++i) {
        const vec2 a = read.GetPointList()[i]->GetPosition();
        const vec2 b = written.GetPointList()[i]->GetPosition();
        EXPECT_NEAR(a.x, b.x, WRITTEN_PRECISION);
        EXPECT_NEAR(a.y, b.y, WRITTEN_PRECISION);
    }
    for (std::size_t i = 0; i < read.GetLineList().Size(); ++i)
        EXPECT_EQ(read.GetLineList()[i]->GetGid(), written.GetLineList()[i]->GetGid());
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(read.GetLocalMatrix()[i], written.GetLocalMatrix()[i], WRITTEN_PRECISION);
}

TEST_F(PatternXmlRead, WrittenPatternBuildsAnEqualNewPattern)
{
    const std::vector<PacxPattern> records = WrittenRecords(true);
    ASSERT_EQ(records.size(), 1u);
    ASSERT_EQ(records[0].instances.size(), 1u);
    Pattern read;
    ASSERT_TRUE(read.BuildFromRecords(records[0], records[0].instances[0], &m_Editor, 1.2f));

    EXPECT_EQ(read.GetName(), QStringLiteral("Sleeve"));
    EXPECT_EQ(read.GetFileId(), m_Pattern.GetFileId());
    ExpectSameOutline(read, m_Pattern);
    ASSERT_EQ(read.GetInternalShapes().Size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        Shape2D* shape = read.GetInternalShapes()[i];
        // The shape is a new object that equals the written one in outline and file id, but it is
        // a child of the new pattern and belongs to its owner list.
        ExpectSameOutline(*shape, *m_Pattern.GetInternalShapes()[i]);
        EXPECT_EQ(shape->GetFileId(), m_Pattern.GetInternalShapes()[i]->GetFileId());
        EXPECT_EQ(shape->GetParent(), &read);
        EXPECT_TRUE(read.GetInternalShapeOwners().Contains(shape));
    }
    EXPECT_TRUE(read.GetInternalShapeOwners().Owns());
    EXPECT_EQ(read.GetNotchPoints(), m_Pattern.GetNotchPoints());

    const Arrangement& a = read.GetArrangement();
    EXPECT_EQ(a.GetName(), QStringLiteral("Front"));
    EXPECT_EQ(a.GetBoardName(), QStringLiteral("Torso"));
    EXPECT_NEAR(a.GetPositionX(), 0.25f, WRITTEN_PRECISION);
    EXPECT_NEAR(a.GetPositionY(), -0.125f, WRITTEN_PRECISION);
    EXPECT_NEAR(a.GetOrientation(), 30.0f, WRITTEN_PRECISION);
    EXPECT_NEAR(a.GetOffset(), 12.0f, WRITTEN_PRECISION);
    // Up-down was set before writing and left-right was not, so a reader that swapped the two
    // flags would fail here.
    EXPECT_TRUE(a.IsUpDownReverse());
    EXPECT_FALSE(a.IsLeftRightReverse());
}

TEST_F(PatternXmlRead, UpdateFromItsOwnDocumentKeepsOutlineSeamsFabricAndPlacement)
{
    const std::vector<PacxPattern> records = WrittenRecords(false);
    ASSERT_EQ(records.size(), 1u);
    // A copy of the pointers from before the update. Comparing it later shows that the same shape
    // objects were kept and not rebuilt.
    const std::vector<Shape2D*> shapes = m_Pattern.GetInternalShapes().Items();
    // The update works on m_Pattern itself, so the expected outline, matrix and line ids are put
    // into a separate pattern first.
    Pattern reference;
    BuildOutline(reference, {{0, 0}, {100, 0}, {100, 50}, {0, 50}}, true);
    reference.SetLocalMatrix(m_Pattern.GetLocalMatrix());
    for (std::size_t i = 0; i < 4; ++i)
        reference.GetLineList()[i]->SetGid(m_Pattern.GetLineList()[i]->GetGid());

    bool changed = false;
    m_Pattern.BuildFromPacX(records[0], records[0].instances[0], &m_Editor, changed);
    // Applying a pattern's own record must not count as a change, even though the outline lines
    // are rebuilt.
    EXPECT_FALSE(changed);
    ExpectSameOutline(m_Pattern, reference);
    EXPECT_EQ(m_Pattern.GetInternalShapes().Items(), shapes);
    EXPECT_EQ(m_Pattern.GetNotchPoints().size(), 4u);
    // The seam follows the rebuilt lines; the replaced ones are gone.
    ASSERT_EQ(m_Editor.GetSeamLinePairList().Size(), 1u);
    EXPECT_EQ(m_Pair->GetFirst().GetStartLine(), m_Pattern.GetLineList()[0]);
    EXPECT_EQ(m_Pair->GetSecond().GetEndLine(), m_Pattern.GetLineList()[2]);
    EXPECT_TRUE(m_Pattern.GetPreviousLines().IsEmpty());
    EXPECT_EQ(m_Pattern.GetDensity(), 0.75f);
    EXPECT_NEAR(m_Pattern.GetArrangement().GetPositionX(), 0.25f, WRITTEN_PRECISION);
    EXPECT_EQ(m_Pattern.GetArrangement().GetBoardName(), QStringLiteral("Torso"));
}

TEST_F(PatternXmlRead, UpdateTakesOutBaseLinesAndShapesWithoutRecordsButKeepsThemAlive)
{
    std::vector<PacxPattern> records = WrittenRecords(false);
    // The first record belongs to the hole, so the update finds none for it and must take it out.
    // The base line is added after the records were written and has none either.
    records[0].internalShapes.erase(records[0].internalShapes.begin());
    auto* baseLine
        = new DummyShape2D({{0, 60}, {100, 60}}, &m_Pattern, nullptr, DummyShape2D::DUMMY_TYPE_REFERENCE, false, false);
    m_Pattern.GetBaseLines().PushBack(baseLine);
    m_Pattern.GetBaseLineOwners().PushBack(baseLine);
    m_Pattern.GetBaseLineOwners().SetOwns(true);
    // Remembered now, because the update removes the hole from the shape list.
    Shape2D* hole = m_Pattern.GetInternalShapes()[0];

    bool changed = false;
    m_Pattern.BuildFromPacX(records[0], records[0].instances[0], nullptr, changed);
    EXPECT_TRUE(changed);
    EXPECT_TRUE(m_Pattern.GetBaseLines().IsEmpty());
    EXPECT_TRUE(m_Pattern.GetBaseLineOwners().IsEmpty());
    ASSERT_EQ(m_Pattern.GetInternalShapes().Size(), 1u);
    // The working list and the owner list must shrink together. A hole left in the owner list
    // would be held there as well as among the retired shapes.
    EXPECT_EQ(m_Pattern.GetInternalShapeOwners().Items(), m_Pattern.GetInternalShapes().Items());
    EXPECT_FALSE(m_Pattern.GetChildren().Contains(hole));
    // Deleted with the pattern, not before: an undo record may name them.
    EXPECT_TRUE(m_Pattern.GetRetiredShapes().Contains(baseLine));
    EXPECT_TRUE(m_Pattern.GetRetiredShapes().Contains(hole));
    // Without an editor the replaced lines stay until the next update.
    EXPECT_EQ(m_Pattern.GetPreviousLines().Size(), 4u);
}

// The record carries x = 0.5. It takes effect when forceToUpdate is set and the library knows the
// named point; otherwise the pattern keeps its 0.25.
TEST_F(PatternXmlRead, UpdateMovesToTheNamedArrangementPointOnlyWhenAsked)
{
    struct Case {
        const char* point;
        bool asked;
        float expectedX;
    } cases[] = {
        {"Front", true, 0.5f},
        {"Front", false, 0.25f},
        {"Nowhere", true, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point);
        std::vector<PacxPattern> records = WrittenRecords(false);
        Tandrel::PacxArrangement& arrangement = records[0].instances[0].arrangement;
        arrangement.name = c.point;
        arrangement.forceToUpdate = c.asked;
        arrangement.positionX = 0.5f;
        bool changed = false;
        m_Pattern.BuildFromPacX(records[0], records[0].instances[0], &m_Editor, changed);
        EXPECT_NEAR(m_Pattern.GetArrangement().GetPositionX(), c.expectedX, WRITTEN_PRECISION);
        // Puts x back to 0.25. Without this the second case would start from 0.5, the result of
        // the first, and its expected 0.25 would fail.
        Arrangement reset = m_Pattern.GetArrangement();
        reset.SetPositionX(0.25f);
        m_Pattern.SetArrangement(reset);
    }
}

// A link mark names a line by its gid. With the gid of the top line the pattern is unfolded about
// it: 4 points become 6 and 2 shapes become 4. Without marks, or with a gid that no line has, the
// pattern stays as it was built.
TEST_F(PatternXmlRead, LinkMarksUnfoldTheNewPatternAboutTheirLine)
{
    std::vector<PacxPattern> records = WrittenRecords(true);
    const auto topGid = static_cast<std::uint32_t>(m_Pattern.GetLineList()[2]->GetGid());
    struct Case {
        std::vector<std::uint32_t> gids;
        std::size_t points;
        std::size_t shapes;
    } cases[] = {
        {{}, 4, 2},
        {{topGid}, 6, 4},
        {{99999}, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        // The cases share one set of records, so the marks of the previous case are removed first.
        records[0].linkMarks.clear();
        for (const std::uint32_t gid : c.gids)
            records[0].linkMarks.push_back({gid});
        Pattern read;
        ASSERT_TRUE(read.BuildFromRecords(records[0], records[0].instances[0], nullptr, 1.2f));
        EXPECT_EQ(read.GetPointList().Size(), c.points);
        // The owner lists must match the lists in use. A larger count would mean that something
        // replaced was left behind, a smaller one that a mirrored part has no owner.
        EXPECT_EQ(read.GetOwnedPoints().Size(), c.points);
        EXPECT_EQ(read.GetOwnedLines().Items(), read.GetLineList().Items());
        EXPECT_EQ(read.GetInternalShapes().Size(), c.shapes);
        EXPECT_EQ(read.GetInternalShapeOwners().Size(), c.shapes);
    }
}

TEST_F(PatternXmlRead, LinkMarkUnfoldsAPatternWhoseInnerShapeHasNoLines)
{
    // A damaged document: an inner shape without lines, and a link mark.
    // The unfold mirrors it into an empty shape instead of reaching the
    // fatal check of an empty outline; validation refuses such shapes.
    std::vector<PacxPattern> records = WrittenRecords(true);
    // Record 1 is the open inner line. The record itself stays, so a shape is still built from it.
    records[0].internalShapes[1].lines.clear();
    records[0].linkMarks = {{static_cast<std::uint32_t>(m_Pattern.GetLineList()[2]->GetGid())}};
    Pattern read;
    // The returned value is not used; the checks look at the state the call leaves behind.
    read.BuildFromRecords(records[0], records[0].instances[0], nullptr, 1.2f);
    EXPECT_EQ(read.GetPointList().Size(), 6u);
    ASSERT_EQ(read.GetInternalShapes().Size(), 4u);
    // The mirrors follow the two originals, so index 2 + 1 = 3 is the mirror of the shape without
    // lines.
    EXPECT_TRUE(read.GetInternalShapes()[3]->GetLineList().IsEmpty());
    EXPECT_FALSE(read.Validate(false));
}

} // namespace
