#include "PatternEditor/Lines/LineList.h"
#include "PatternEditor/Geometry/PointList.h"

#include <gtest/gtest.h>

#include <cmath>

using Tandrel::Line;
using Tandrel::LineList;
using Tandrel::PointList;

namespace {

// A square of side 100 whose right side bulges out as a quadratic curve.
class OutlineFixture : public ::testing::Test {
protected:
    void Build(bool closed, const mat3& world = mat3::Identity())
    {
        m_points.AddPoints({vec2(0, 0), vec2(100, 0), vec2(100, 100), vec2(0, 100)});
        m_lines.PushBack(new Line(m_points[0], m_points[1], false, 0));
        m_lines.PushBack(new Line(m_points[1], m_points[2], {vec2(150, 50)}, Line::QUADRATIC_CURVE, false, 0));
        m_lines.PushBack(new Line(m_points[2], m_points[3], false, 0));
        if (closed)
            m_lines.PushBack(new Line(m_points[3], m_points[0], false, 0));
        m_lines.UpdateAllSamples();
        m_lines.UpdateParameters(world);
    }

    PointList m_points {true};
    LineList m_lines {true};
};

float SampledLength(const Line& line)
{
    float length = 0.0f;
    const auto& samples = line.GetSamples();
    for (std::size_t k = 0; k + 1 < samples.size(); ++k)
        length += (samples[k + 1].GetPosition() - samples[k].GetPosition()).Length();
    return length;
}

} // namespace

TEST_F(OutlineFixture, SpansRunFromZeroToOneInOrder)
{
    Build(true);
    EXPECT_EQ(m_lines[0]->GetSpanStart(), 0.0f);
    EXPECT_EQ(m_lines[3]->ToOutlineParameter(1.0f), 1.0f);
    for (std::size_t i = 0; i + 1 < m_lines.Size(); ++i) {
        EXPECT_LT(m_lines[i]->GetSpanStart(), m_lines[i]->GetSpanEnd());
        EXPECT_EQ(m_lines[i]->GetSpanEnd(), m_lines[i + 1]->GetSpanStart());
    }
    const auto& parameters = m_lines[1]->GetSampleParameters();
    ASSERT_EQ(parameters.size(), m_lines[1]->GetSamples().size());
    EXPECT_EQ(parameters.front(), 0.0f);
    EXPECT_EQ(parameters.back(), 1.0f);
    for (std::size_t k = 0; k + 1 < parameters.size(); ++k)
        EXPECT_LT(parameters[k], parameters[k + 1]);
}

TEST_F(OutlineFixture, ArcLengthsAreSumsOfSampledSegments)
{
    Build(true);
    const float curve = SampledLength(*m_lines[1]);
    EXPECT_GT(curve, 100.0f);
    EXPECT_FLOAT_EQ(m_lines[1]->LengthTransformed(mat3::Identity()), curve);
    EXPECT_FLOAT_EQ(m_lines.GetTotalLength(), 300.0f + curve);
    EXPECT_NEAR(m_lines.SpanLength(0.0f, m_lines[2]->GetSpanStart(), false), 100.0f + curve, 1e-3f);
    EXPECT_NEAR(m_lines.ArcLengthBetween(*m_lines[0], 0.5f, *m_lines[1], 0.0f), 50.0f, 1e-3f);
    // Along the curve the line parameter follows the sampled length.
    const auto& samples = m_lines[1]->GetSamples();
    const std::size_t k = samples.size() / 2;
    float partial = 0.0f;
    for (std::size_t i = 0; i < k; ++i)
        partial += (samples[i + 1].GetPosition() - samples[i].GetPosition()).Length();
    EXPECT_NEAR(m_lines[1]->GetSampleParameters()[k], partial / curve, 1e-5f);
    const vec2 atK = m_lines[1]->PointAtParameter(m_lines[1]->GetSampleParameters()[k]);
    EXPECT_NEAR((atK - samples[k].GetPosition()).Length(), 0.0f, 1e-3f);
}

TEST_F(OutlineFixture, WorldScaleScalesLengthsNotParameters)
{
    mat3 scale = mat3::Identity();
    scale[0] = 2.0f;
    scale[4] = 2.0f;
    scale[6] = 30.0f;
    Build(true, scale);
    EXPECT_NEAR(m_lines.GetTotalLength(), 2.0f * m_lines.LengthTransformed(mat3::Identity()), 1e-2f);
    EXPECT_NEAR(m_lines[0]->GetSpanEnd(), 100.0f / m_lines.LengthTransformed(mat3::Identity()), 1e-6f);
}

TEST_F(OutlineFixture, LineAtBoundaryIsTheEarlierLineAtItsEnd)
{
    Build(true);
    float t = -1.0f;
    EXPECT_EQ(m_lines.LineAtOutlineParameter(m_lines[0]->GetSpanEnd(), t), m_lines[0]);
    EXPECT_EQ(t, 1.0f);
    EXPECT_EQ(m_lines.PointAtOutlineParameter(0.0f), vec2(0, 0));
    const vec2 mid = m_lines[0]->PointAtOutlineParameter(m_lines[0]->ToOutlineParameter(0.5f));
    EXPECT_NEAR(mid.x, 50.0f, 1e-3f);
}

TEST_F(OutlineFixture, ParameterDeltaWrapsOnClosedOutlines)
{
    Build(true);
    struct Case {
        float a, b, expected;
    };
    const Case closedCases[] = {{0.9f, 0.1f, 0.2f}, {0.1f, 0.9f, -0.2f}, {0.25f, 0.75f, -0.5f}, {0.75f, 0.25f, 0.5f}};
    for (const Case& c : closedCases)
        EXPECT_NEAR(m_lines.ParameterDelta(c.a, c.b), c.expected, 1e-6f) << c.a << " " << c.b;
}

TEST_F(OutlineFixture, ParameterDeltaAndDirectedLengthOnOpenOutlines)
{
    Build(false);
    EXPECT_NEAR(m_lines.ParameterDelta(0.9f, 0.1f), -0.8f, 1e-6f);
    EXPECT_NEAR(m_lines.ParameterDelta(0.1f, 0.9f), 0.8f, 1e-6f);
    EXPECT_EQ(m_lines.DirectedArcLength(0.8f, 0.2f, true, false), -1.0f);
}

TEST_F(OutlineFixture, DirectedArcLengthGoesRoundClosedOutlines)
{
    Build(true);
    m_lines.SetMeshOutlineLength(100.0f);
    EXPECT_NEAR(m_lines.DirectedArcLength(0.8f, 0.2f, true, true), 40.0f, 1e-4f);
    EXPECT_NEAR(m_lines.DirectedArcLength(1.0f, 0.3f, true, true), 30.0f, 1e-4f);
    EXPECT_NEAR(m_lines.DirectedArcLength(0.2f, 0.8f, false, true), 40.0f, 1e-4f);
    EXPECT_NEAR(m_lines.SpanLength(0.2f, 0.8f, true), 60.0f, 1e-4f);
}

TEST_F(OutlineFixture, SnapPrefersEndsWhenAskedAndSnapPositionsOtherwise)
{
    Build(true);
    Line* line = m_lines[0]; // 100 long
    Line* const snapLines[] = {line, m_lines[2]};
    const float snapPositions[] = {0.08f, 0.05f};
    struct Case {
        bool endsFirst;
        float t, tolerance, expected;
    };
    const Case cases[] = {
        {true, 0.06f, 10.0f, 0.0f}, // end within tolerance wins over the nearer snap position
        {false, 0.06f, 10.0f, 0.08f},
        {false, 0.5f, 10.0f, 0.5f}, // nothing within tolerance
        {true, 0.97f, 5.0f, 1.0f},
    };
    for (const Case& c : cases) {
        float t = c.t;
        m_lines.SnapParameter(snapLines, snapPositions, *line, t, c.tolerance, c.endsFirst);
        EXPECT_FLOAT_EQ(t, c.expected) << c.t << " endsFirst " << c.endsFirst;
    }
}

TEST(OutlineParameters, ZeroLengthOutlineStaysFinite)
{
    PointList points(true);
    points.AddPoints({vec2(5, 5), vec2(5, 5)});
    LineList lines(true);
    lines.PushBack(new Line(points[0], points[1], false, 0));
    lines.PushBack(new Line(points[1], points[0], {vec2(5, 5)}, Line::CUBIC_CURVE, false, 0));
    lines.UpdateAllSamples();
    lines.UpdateParameters(mat3::Identity());
    EXPECT_EQ(lines[0]->GetSpanStart(), 0.0f);
    EXPECT_EQ(lines[0]->GetSpanEnd(), 0.5f);
    EXPECT_EQ(lines[1]->GetSpanEnd(), 1.0f);
    float t = -1.0f;
    EXPECT_EQ(lines.LineAtOutlineParameter(0.25f, t), lines[0]);
    EXPECT_EQ(t, 0.5f);
    const vec2 p = lines.PointAtOutlineParameter(0.75f);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}
