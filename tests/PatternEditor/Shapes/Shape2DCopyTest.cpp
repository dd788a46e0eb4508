#include "PatternEditor/Shapes/Shape2D.h"

#include "PatternEditor/Shapes/ShapeFixtures.h"

#include <gtest/gtest.h>

namespace {

using Tandrel::Shape2D;
using TandrelTest::BuildOutline;

TEST(Shape2DCopy, CopyIsDeepAndIndependent)
{
    Shape2D source;
    BuildOutline(source, TandrelTest::SQUARE, true);
    source.SetName("Front");
    source.SetFileId(8);
    source.SetHole(true);
    source.SetColor(vec3(0.9f, 0.1f, 0.1f));
    source.SetPickedLine(source.GetLineList()[2]);
    source.GetPointList()[1]->SetSelected(true);

    Shape2D copy(source, false, vec2(0, 0), nullptr);
    EXPECT_EQ(copy.GetName(), "Front");
    EXPECT_EQ(copy.GetFileId(), 8);
    EXPECT_TRUE(copy.IsHole());
    EXPECT_EQ(copy.GetColor().z, Shape2D::DisplayColours().hole.z);
    ASSERT_EQ(copy.GetPointList().Size(), 4u);
    ASSERT_EQ(copy.GetLineList().Size(), 4u);
    EXPECT_EQ(copy.GetPickedLine(), copy.GetLineList()[2]);
    EXPECT_TRUE(copy.GetPointList()[1]->IsSelected());
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NE(copy.GetPointList()[i], source.GetPointList()[i]);
        EXPECT_NE(copy.GetLineList()[i], source.GetLineList()[i]);
        EXPECT_EQ(copy.GetLineList()[i]->GetStart(), copy.GetPointList()[i]);
    }
    copy.GetPointList()[0]->SetPosition(vec2(-5, -5));
    EXPECT_EQ(source.GetPointList()[0]->GetPosition(), vec2(0, 0));
    EXPECT_TRUE(copy.GetOwnedLines().Owns());
    EXPECT_EQ(copy.GetEditState(), Shape2D::EDIT_STATE_NEW);
}

TEST(Shape2DCopy, MirroredCopyKeepsTheWorldBox)
{
    Shape2D source;
    BuildOutline(source, {{0, 0}, {10, 0}, {10, 10}}, true);
    Shape2D copy(source, true, vec2(0, 0), nullptr);
    copy.UpdateBoundingBox(true);
    EXPECT_NEAR(copy.GetBoundingRectangle().m_MinX, 0.0f, 1e-5f);
    EXPECT_NEAR(copy.GetBoundingRectangle().m_MaxX, 10.0f, 1e-5f);
    // The corner at (10, 10) is now on the left.
    const mat3 world = copy.GetWorldMatrix();
    const vec2 p = copy.GetPointList()[2]->GetPosition();
    EXPECT_NEAR(world[0] * p.x + world[3] * p.y + world[6], 0.0f, 1e-5f);
}

TEST(Shape2DCopy, CopyUnderANewParentIsCentredOnItsOrigin)
{
    Shape2D parent;
    mat3 placed = mat3::Identity();
    placed[6] = 100.0f;
    parent.SetLocalMatrix(placed);
    Shape2D source;
    BuildOutline(source, {{10, 10}, {30, 10}, {30, 20}}, true);
    Shape2D copy(source, false, vec2(0, 0), &parent);
    EXPECT_EQ(copy.GetPointList()[0]->GetPosition(), vec2(-10, -5));
    EXPECT_NEAR(copy.GetLocalMatrix()[6], 20.0f - 100.0f, 1e-4f);
    EXPECT_NEAR(copy.GetLocalMatrix()[7], 15.0f, 1e-4f);
}

TEST(Shape2DCopy, ResetKeepingTypeAndName)
{
    Shape2D shape;
    shape.SetTypeAndName(Tandrel::ElementType2DPattern, "Back");
    shape.GetBreakPositions() = {0.5f};
    shape.SetPickedLine(reinterpret_cast<Tandrel::Line*>(&shape));
    shape.Reset(true);
    EXPECT_EQ(shape.GetType(), Tandrel::ElementType2DPattern);
    EXPECT_EQ(shape.GetName(), "Back");
    EXPECT_EQ(shape.GetPickedLine(), nullptr);
    EXPECT_TRUE(shape.GetBreakPositions().empty());
    EXPECT_EQ(shape.GetColor().x, Shape2D::DisplayColours().pattern.x);
}

} // namespace
