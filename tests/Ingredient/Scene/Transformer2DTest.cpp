#include "Ingredient/Scene/Transformer2D.h"

#include "Ingredient/Scene/Transformer3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>

using namespace Tandrel;

namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

File TempFile()
{
    return File(std::tmpfile(), &std::fclose);
}

mat3 Translation(float x, float y)
{
    mat3 m = mat3::Identity();
    m[6] = x;
    m[7] = y;
    return m;
}

mat3 Rotation(float degrees)
{
    const float r = degrees * 3.14159265f / 180.0f;
    mat3 m = mat3::Identity();
    m[0] = std::cos(r);
    m[1] = std::sin(r);
    m[3] = -std::sin(r);
    m[4] = std::cos(r);
    return m;
}

vec2 Apply(const mat3& m, const vec2& p)
{
    return {m[0] * p.x + m[3] * p.y + m[6], m[1] * p.x + m[4] * p.y + m[7]};
}

} // namespace

TEST(Transformer2D, WorldMatrixComposesOnlyUnder2DParents)
{
    Transformer3D node3D;
    Transformer2D child;
    child.SetLocalMatrix(Translation(3, 4));
    node3D.AddChild(&child);
    EXPECT_EQ(child.GetWorldMatrix()[6], 3.0f);
    node3D.RemoveChild(&child);
}

TEST(Transformer2D, RotatedChildOfTranslatedParent)
{
    Transformer2D parent, child;
    parent.SetLocalMatrix(Translation(10, 0));
    child.SetLocalMatrix(Rotation(90));
    parent.AddChild(&child);

    const vec2 world = Apply(child.GetWorldMatrix(), {1, 0});
    EXPECT_NEAR(world.x, 10.0f, 1e-5f);
    EXPECT_NEAR(world.y, 1.0f, 1e-5f);
    const vec2 local = Apply(child.GetInverseWorldMatrix(), {10, 1});
    EXPECT_NEAR(local.x, 1.0f, 1e-5f);
    EXPECT_NEAR(local.y, 0.0f, 1e-5f);
    EXPECT_NEAR(child.GetWorldAngle(), 90.0f, 1e-3f);

    // Nothing is cached: a parent's change is seen at once.
    parent.SetLocalMatrix(Translation(20, 0));
    EXPECT_NEAR(Apply(child.GetWorldMatrix(), {1, 0}).x, 20.0f, 1e-5f);
}

TEST(Transformer2D, MirroredXAxisPointsAt180Degrees)
{
    Transformer2D node;
    mat3 m = mat3::Identity();
    m[0] = -1;
    node.SetLocalMatrix(m);
    EXPECT_FLOAT_EQ(node.GetWorldAngle(), 180.0f);
}

TEST(Transformer2D, SingularWorldMatrixHasIdentityInverse)
{
    Transformer2D node;
    mat3 m = Translation(5, 5);
    m[0] = 0;
    m[3] = 0;
    node.SetLocalMatrix(m);
    const mat3 inverse = node.GetInverseWorldMatrix();
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(inverse[i], mat3::Identity()[i]) << i;
}

TEST(Transformer2DRecord, TextFormBeforeVersion50)
{
    File file = TempFile();
    std::fputs("Transformer: 1 0 5 0 1 7\nnext", file.get());
    std::rewind(file.get());
    Transformer2D node;
    ASSERT_TRUE(node.ReadMatrix(file.get(), 49));
    const mat3 expected = Translation(5, 7);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(node.GetLocalMatrix()[i], expected[i]) << i;
    EXPECT_EQ(std::fgetc(file.get()), 'n');
}

TEST(Transformer2DRecord, BinaryFormIs36BytesAndRoundTrips)
{
    File file = TempFile();
    Transformer2D written;
    written.SetLocalMatrix(Rotation(30) * Translation(2, -3));
    written.WriteMatrix(file.get());
    EXPECT_EQ(std::ftell(file.get()), 36);
    std::fputc('x', file.get());
    std::rewind(file.get());
    Transformer2D node;
    ASSERT_TRUE(node.ReadMatrix(file.get(), 50));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(node.GetLocalMatrix()[i], written.GetLocalMatrix()[i]) << i;
    EXPECT_EQ(std::ftell(file.get()), 36);
}

TEST(Transformer2DRecord, CutShortRecordLeavesTheMatrix)
{
    File file = TempFile();
    std::fwrite("\0\0\0\0\0\0\0\0", 1, 8, file.get());
    std::rewind(file.get());
    Transformer2D node;
    node.SetLocalMatrix(Translation(1, 2));
    EXPECT_FALSE(node.ReadMatrix(file.get(), 75));
    EXPECT_EQ(node.GetLocalMatrix()[6], 1.0f);
}

TEST(Transformer2D, ResetLeavesFormerChildrenAliveAndLinked)
{
    Transformer2D node, child;
    node.SetLocalMatrix(Translation(1, 1));
    node.AddChild(&child);
    node.Reset(ElementType2DShape, "Shape2D");
    EXPECT_TRUE(node.GetChildren().IsEmpty());
    EXPECT_FALSE(node.GetChildren().Owns());
    EXPECT_EQ(child.GetParent(), &node);
    EXPECT_EQ(node.GetLocalMatrix()[6], 0.0f);
    EXPECT_EQ(node.GetName(), "Shape2D");
    EXPECT_EQ(node.GetType(), ElementType2DShape);
}

TEST(Transformer2D, AssignmentTakesAFreshIdAndTheMatrix)
{
    Transformer2D source, target;
    source.SetLocalMatrix(Translation(4, 5));
    const int targetId = target.GetId();
    target = source;
    EXPECT_NE(target.GetId(), targetId);
    EXPECT_NE(target.GetId(), source.GetId());
    EXPECT_EQ(target.GetLocalMatrix()[7], 5.0f);
}
