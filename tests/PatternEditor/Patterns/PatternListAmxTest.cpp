#include "PatternEditor/Patterns/PatternList.h"

#include "Files/Amx/AmxReader.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Patterns/ListedPatterns.h"
#include "Support/TestEnvironment.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <numbers>

namespace {

using namespace Tandrel;

class PatternListAmx : public ::testing::Test {
protected:
    void SetUp() override { TandrelTest::MessageBoxes().Clear(); }
    void TearDown() override
    {
        TandrelTest::ReleaseListedPatterns(Patterns(), m_Editor);
        TandrelTest::MessageBoxes().Clear();
    }
    void Import(const AmxReader& reader)
    {
        std::vector<const AmxPart*> parts;
        for (const AmxPart& part : reader.parts)
            parts.push_back(&part);
        Patterns().ImportAmxParts(&m_Editor, parts, Patterns().Size());
    }
    void ImportText(const QString& xml)
    {
        AmxReader reader;
        QByteArray bytes = xml.toUtf8();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        ASSERT_TRUE(reader.Parse(buffer));
        Import(reader);
    }
    PatternList& Patterns() { return m_Editor.GetPatternList(); }
    BoundingRectangle Box(Pattern& pattern)
    {
        pattern.UpdateBoundingBox(true);
        return pattern.GetBoundingRectangle();
    }

    PatternEditor m_Editor;
};

// A piece of four corner sew lines (code 1, a corner) around the rectangle,
// one line per corner, each with its gid.
QString RectanglePiece(const QString& name, float x0, float y0, float x1, float y1, const QString& placements,
    const QString& extra = {}, int firstGid = 100)
{
    const float corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    QString lines;
    for (int i = 0; i < 4; ++i) {
        lines += QStringLiteral("<s gid=\"%1\"><p><startpt x=\"%2\" y=\"%3\" type=\"1\"/></p></s>")
                     .arg(firstGid + i)
                     .arg(corners[i][0])
                     .arg(corners[i][1]);
    }
    return QStringLiteral("<parts name=\"%1\">%2<sewlines>%3</sewlines>%4</parts>").arg(name, placements, lines, extra);
}

QString Placement(int gid, float x0, float y0, float x1, float y1, bool mirrored = false)
{
    return QStringLiteral("<pos gid=\"%1\" x0=\"%2\" y0=\"%3\" x1=\"%4\" y1=\"%5\" isMirrored=\"%6\"/>")
        .arg(gid)
        .arg(x0)
        .arg(y0)
        .arg(x1)
        .arg(y1)
        .arg(mirrored ? "true" : "false");
}

TEST_F(PatternListAmx, PartnerDocumentBecomesPlacedPatterns)
{
    AmxReader reader;
    ASSERT_TRUE(reader.Load(TandrelTest::DataFolder() + QStringLiteral("/amx/partner-pattern.amx")));
    TandrelTest::MessageBoxes().Clear();
    Import(reader);
    ASSERT_EQ(Patterns().Size(), 3u);
    Pattern& front = *Patterns()[0];
    EXPECT_EQ(front.GetName(), QStringLiteral("Front"));
    EXPECT_EQ(front.GetFileId(), 11);
    ASSERT_EQ(front.GetLineList().Size(), 4u);
    EXPECT_EQ(front.GetLineList()[2]->GetKind(), Line::CUBIC_BEZIER);
    EXPECT_EQ(front.GetLineList()[3]->GetGid(), 104);
    ASSERT_EQ(front.GetInternalShapes().Size(), 2u);
    EXPECT_EQ(front.GetInternalShapes()[0]->GetFileId(), 201);
    EXPECT_NEAR(front.GetInternalShapes()[0]->GetFoldValue(), std::sin(std::numbers::pi / 4), 1e-6);
    EXPECT_NEAR(front.GetInternalShapes()[1]->GetFoldValue(), 0.0f, 1e-6f);
    EXPECT_EQ(front.GetInternalShapeOwners().Items(), front.GetInternalShapes().Items());
    // The outline line, the button's line and its circle.
    EXPECT_EQ(front.GetBaseLines().Size(), 3u);
    EXPECT_EQ(front.GetNotchPoints().size(), 2u);

    Pattern& sleeve = *Patterns()[1];
    Pattern& mirrored = *Patterns()[2];
    EXPECT_EQ(sleeve.GetFileId(), 21);
    EXPECT_EQ(mirrored.GetFileId(), 22);
    EXPECT_EQ(mirrored.GetName(), QStringLiteral("Sleeve"));
    // Unfolded about the line nearest its link mark; the half circles stay
    // as base lines.
    EXPECT_EQ(sleeve.GetLineList().Size(), 6u);
    EXPECT_EQ(sleeve.GetBaseLines().Size(), 2u);
    const BoundingRectangle a = Box(sleeve);
    const BoundingRectangle b = Box(mirrored);
    EXPECT_NEAR(a.m_MaxX - a.m_MinX, b.m_MaxX - b.m_MinX, 1e-3f);
    EXPECT_LT(mirrored.GetWorldMatrix()[0], 0.0f);

    // The group is centred on the origin.
    vec2 low(FLT_MAX, FLT_MAX);
    vec2 high(-FLT_MAX, -FLT_MAX);
    for (Pattern* pattern : Patterns()) {
        const BoundingRectangle box = Box(*pattern);
        low = vec2(std::min(low.x, box.m_MinX), std::min(low.y, box.m_MinY));
        high = vec2(std::max(high.x, box.m_MaxX), std::max(high.y, box.m_MaxY));
    }
    EXPECT_NEAR(low.x + high.x, 0.0f, 1e-2f);
    EXPECT_NEAR(low.y + high.y, 0.0f, 1e-2f);
}

TEST_F(PatternListAmx, GroupCentringKeepsTheLayout)
{
    ImportText(QStringLiteral("<a>") + RectanglePiece("L", -100, 0, 0, 100, Placement(1, 0, 0, 1, 0))
        + RectanglePiece("R", 50, 0, 150, 100, Placement(2, 0, 0, 1, 0)) + QStringLiteral("</a>"));
    ASSERT_EQ(Patterns().Size(), 2u);
    const BoundingRectangle left = Box(*Patterns()[0]);
    const BoundingRectangle right = Box(*Patterns()[1]);
    EXPECT_NEAR(left.m_MinX, -125.0f, 1e-3f);
    EXPECT_NEAR(right.m_MaxX, 125.0f, 1e-3f);
    EXPECT_NEAR(left.m_MinY, -50.0f, 1e-3f);
    EXPECT_NEAR(right.m_MaxY, 50.0f, 1e-3f);
}

TEST_F(PatternListAmx, UnusablePiecesAndIdsThatDoNotFit)
{
    const QString noIds = QStringLiteral("<parts name=\"No ids\">") + Placement(3, 0, 0, 1, 0)
        + QStringLiteral("<sewlines><s><p><startpt x=\"0\" y=\"0\" type=\"1\"/><pt x=\"10\" y=\"0\" type=\"1\"/>"
                         "<pt x=\"10\" y=\"10\" type=\"1\"/></p></s></sewlines></parts>");
    const QString twoPoints = QStringLiteral("<parts name=\"Segment\">") + Placement(4, 0, 0, 1, 0)
        + QStringLiteral("<sewlines><s gid=\"9\"><p><startpt x=\"0\" y=\"0\" type=\"1\"/><pt x=\"30\" y=\"40\" type=\"1\"/>"
                         "</p></s></sewlines></parts>");
    // Three spans and one id: the outline builder would need three.
    const QString fewIds = QStringLiteral("<parts name=\"Few ids\">") + Placement(5, 0, 0, 1, 0)
        + QStringLiteral("<sewlines><s gid=\"9\"><p><startpt x=\"0\" y=\"0\" type=\"1\"/><pt x=\"10\" y=\"0\" type=\"1\"/>"
                         "<pt x=\"10\" y=\"10\" type=\"1\"/></p></s></sewlines></parts>");
    const QString noPlacement = RectanglePiece("Nowhere", 0, 0, 10, 10, {});
    ImportText(QStringLiteral("<a>") + noIds + twoPoints + fewIds + noPlacement
        + RectanglePiece("Good", 0, 0, 20, 20, Placement(6, 0, 0, 1, 0)) + QStringLiteral("</a>"));
    EXPECT_EQ(TandrelTest::MessageTexts(), std::vector<QString>(2, QStringLiteral("Invalid file format.")));
    ASSERT_EQ(Patterns().Size(), 2u);
    // The segment: a rectangle 15 larger on every side, holding the segment
    // as a base line with its points drawn, and no file id.
    Pattern& substitute = *Patterns()[0];
    EXPECT_EQ(substitute.GetName(), QStringLiteral("Segment"));
    EXPECT_EQ(substitute.GetFileId(), 0);
    const BoundingRectangle box = Box(substitute);
    EXPECT_NEAR(box.m_MaxX - box.m_MinX, 60.0f, 1e-3f);
    EXPECT_NEAR(box.m_MaxY - box.m_MinY, 70.0f, 1e-3f);
    ASSERT_EQ(substitute.GetBaseLines().Size(), 1u);
    EXPECT_FALSE(substitute.GetBaseLines()[0]->GetHidePoints());
    EXPECT_EQ(Patterns()[1]->GetName(), QStringLiteral("Good"));
}

TEST_F(PatternListAmx, InternalShapesNeedOneIdPerLine)
{
    const QString shapes = QStringLiteral("<internallines gid=\"50\"><internalline>"
                                          "<line><startpt x=\"5\" y=\"5\" type=\"1\"/><pt x=\"10\" y=\"10\" type=\"0\"/></line>"
                                          "</internalline></internallines>"
                                          "<internallines gid=\"51\"><internalline gid=\"8\">"
                                          "<line><startpt x=\"5\" y=\"5\" type=\"1\"/><pt x=\"8\" y=\"5\" type=\"1\"/>"
                                          "<pt x=\"10\" y=\"10\" type=\"0\"/></line></internalline></internallines>"
                                          "<internallines gid=\"52\" isHole=\"true\"><internalline gid=\"9\">"
                                          "<line><startpt x=\"5\" y=\"15\" type=\"1\"/><pt x=\"9\" y=\"15\" type=\"0\"/></line>"
                                          "</internalline></internallines>");
    ImportText(QStringLiteral("<a>")
        + RectanglePiece("P", 0, 0, 20, 20, Placement(1, 0, 0, 1, 0) + Placement(2, 100, 0, 101, 0), shapes)
        + QStringLiteral("</a>"));
    ASSERT_EQ(Patterns().Size(), 2u);
    // Shape 50 has no id and shape 51 two spans for one id: both skipped,
    // once per placement.
    EXPECT_EQ(TandrelTest::MessageBoxes().Messages().size(), 4u);
    for (Pattern* pattern : Patterns()) {
        ASSERT_EQ(pattern->GetInternalShapes().Size(), 1u);
        EXPECT_EQ(pattern->GetInternalShapes()[0]->GetFileId(), 52);
        EXPECT_TRUE(pattern->GetInternalShapes()[0]->IsHole());
        EXPECT_EQ(pattern->GetInternalShapes()[0]->GetLineList()[0]->GetGid(), 9);
    }
}

TEST_F(PatternListAmx, APieceUnfoldedAboutItsLinkMarkOwnsTheMirrorsOfItsInnerShapes)
{
    const QString shape
        = QStringLiteral("<internallines gid=\"401\" isHole=\"false\"><internalline gid=\"411\">"
                         "<line><startpt x=\"6\" y=\"10\" type=\"1\"/><pt x=\"14\" y=\"10\" type=\"0\"/>"
                         "</line></internalline></internallines>"
                         "<linkmark center.x=\"10\" center.y=\"0\" radiuses0=\"1\" radiuses1=\"2\" "
                         "mirrorType=\"2\" isMirror=\"true\"/>");
    ImportText(QStringLiteral("<a>") + RectanglePiece("P", 0, 0, 20, 30, Placement(1, 0, 0, 1, 0), shape)
        + QStringLiteral("</a>"));
    ASSERT_EQ(Patterns().Size(), 1u);
    Pattern& pattern = *Patterns()[0];
    // Unfolded: the inner line and its mirror, both the pattern's to delete.
    EXPECT_EQ(pattern.GetLineList().Size(), 6u);
    ASSERT_EQ(pattern.GetInternalShapes().Size(), 2u);
    EXPECT_EQ(pattern.GetInternalShapeOwners().Items(), pattern.GetInternalShapes().Items());
    EXPECT_TRUE(pattern.GetInternalShapeOwners().Owns());
}

TEST_F(PatternListAmx, AMergeAddsToTheFirstPatternWithTheId)
{
    ImportText(QStringLiteral("<a>") + RectanglePiece("Old", 0, 0, 20, 20, Placement(7, 0, 0, 1, 0)) + QStringLiteral("</a>"));
    const QString notch = QStringLiteral("<notch><line><startpt x=\"10\" y=\"0\"/><pt x=\"10\" y=\"3\"/></line></notch>");
    ImportText(QStringLiteral("<a>") + RectanglePiece("New", 0, 0, 30, 30, Placement(7, 0, 0, 1, 0), notch)
        + QStringLiteral("</a>"));
    ASSERT_EQ(Patterns().Size(), 2u);
    EXPECT_EQ(Patterns()[0]->GetNotchPoints().size(), 2u);
    EXPECT_TRUE(Patterns()[1]->GetNotchPoints().empty());
}

} // namespace
