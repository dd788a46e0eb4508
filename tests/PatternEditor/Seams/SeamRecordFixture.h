// Square patterns under one parent node, each with square internal shapes,
// for the seam line and seam line pair records; every outline has four
// lines.
#pragma once

#include "Ingredient/Scene/Transformer2D.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Geometry/RecordFile.h"
#include "PatternEditor/Seams/SeamLine.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace TandrelTest {

class SeamRecordFixture : public ::testing::Test {
protected:
    static constexpr int PATTERN_COUNT = 6;
    static constexpr int SHAPE_COUNT = 3;

    void SetUp() override
    {
        for (auto& pattern : m_Patterns) {
            pattern = std::make_unique<Tandrel::Pattern>();
            BuildOutline(*pattern, SQUARE, true);
            for (int i = 0; i < SHAPE_COUNT; ++i) {
                auto* shape = new Tandrel::Shape2D();
                BuildOutline(*shape, SQUARE, true);
                pattern->AddChild(shape);
                pattern->GetInternalShapes().PushBack(shape);
                pattern->GetInternalShapeOwners().PushBack(shape);
            }
            pattern->GetInternalShapeOwners().SetOwns(true);
            m_Root.AddChild(pattern.get());
        }
        m_Root.UpdateChildIndices();
    }

    // shape -1 is the pattern's outline.
    Tandrel::Shape2D* ShapeOf(int pattern, int shape) const
    {
        Tandrel::Pattern* p = m_Patterns[static_cast<std::size_t>(pattern)].get();
        return shape < 0 ? p : p->GetInternalShapes()[static_cast<std::size_t>(shape)];
    }

    // From line 1 at 0.25 to line 3 at 0.75, backward, with n mesh points.
    Tandrel::SeamLine Seam(int pattern, int shape, int meshPoints) const
    {
        Tandrel::Shape2D* s = ShapeOf(pattern, shape);
        Tandrel::SeamLine seam;
        seam.Setup(s, vec3(0.1f, 0.2f, 0.3f), s->GetLineList()[1], s->GetLineList()[3], 0.25f, 0.75f, false);
        for (int i = 0; i < meshPoints; ++i)
            seam.GetMeshPointIndices().push_back(10 * i + 7);
        return seam;
    }

    // Every byte the writer puts out.
    template <typename Record> static std::vector<std::uint8_t> BytesOf(const Record& record)
    {
        RecordFile file;
        record.WriteBinary(file.Get());
        return file.Bytes();
    }

    Tandrel::Transformer2D m_Root;
    std::array<std::unique_ptr<Tandrel::Pattern>, PATTERN_COUNT> m_Patterns;
};

// The seam line read back names the same shape, lines and run.
inline void ExpectSameRun(const Tandrel::SeamLine& read, const Tandrel::SeamLine& written)
{
    EXPECT_EQ(read.GetPattern(), written.GetPattern());
    EXPECT_EQ(read.GetShape(), written.GetShape());
    EXPECT_EQ(read.GetStartLine(), written.GetStartLine());
    EXPECT_EQ(read.GetEndLine(), written.GetEndLine());
    EXPECT_EQ(read.GetStartParameter(), written.GetStartParameter());
    EXPECT_EQ(read.GetEndParameter(), written.GetEndParameter());
    EXPECT_EQ(read.IsForward(), written.IsForward());
    EXPECT_EQ(read.GetColour().x, written.GetColour().x);
    EXPECT_EQ(read.GetColour().z, written.GetColour().z);
    EXPECT_EQ(read.GetMeshPointIndices(), written.GetMeshPointIndices());
}

} // namespace TandrelTest
