#include "Simulation/Solver/DeforZelmProperties.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

using Tandrel::DeforZelmProperties;

namespace {

const char* const DefaultLine = "0.033333 500000.000000 1.000000 0.000000 500.000000 0.000000 300.000000 0.000000 "
                                "-9800.000000 0.000000 50 1 0 0.000100 1 1 1 0 1 1 1 0 1 1 0.000000 0.000176\n";

std::string PrintToString(const DeforZelmProperties& properties)
{
    FILE* file = std::tmpfile();
    properties.Print(file);
    std::rewind(file);
    char buffer[512] = {};
    const size_t length = std::fread(buffer, 1, sizeof(buffer) - 1, file);
    std::fclose(file);
    return std::string(buffer, length);
}

FILE* FileWithText(const std::string& text)
{
    FILE* file = std::tmpfile();
    std::fputs(text.c_str(), file);
    std::rewind(file);
    return file;
}

// Switches LC_NUMERIC to a locale with a decimal comma for one test.
class CommaLocale {
public:
    CommaLocale()
        : m_Active(std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr)
    {
    }
    ~CommaLocale() { std::setlocale(LC_NUMERIC, "C"); }
    bool Active() const { return m_Active; }

private:
    bool m_Active;
};

} // namespace

TEST(DeforZelmProperties, DefaultLineHasTwentySixValues)
{
    EXPECT_EQ(PrintToString(DeforZelmProperties()), DefaultLine);
}

TEST(DeforZelmProperties, LineUsesPointUnderCommaLocale)
{
    const CommaLocale comma;
    if (!comma.Active())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    EXPECT_EQ(PrintToString(DeforZelmProperties()), DefaultLine);

    FILE* file = FileWithText("0.5 1.5 2.5 0 1 2 3 4 5 6 7 2 1 0.25 0 0 0 0 0 0 0 1 0 0 12.5 0.125\n");
    DeforZelmProperties read;
    EXPECT_TRUE(read.Read(file, 5));
    std::fclose(file);
    EXPECT_FLOAT_EQ(read.m_TimeStep, 0.5f);
    EXPECT_FLOAT_EQ(read.m_CGResidual, 0.25f);
    EXPECT_FLOAT_EQ(read.m_GroundHeight, 12.5f);
    EXPECT_FLOAT_EQ(read.m_AvoidanceStiffness, 0.125f);
}

TEST(DeforZelmProperties, ReadBackRestoresPrintedFieldsAndKeepsWind)
{
    DeforZelmProperties written;
    written.m_TimeStep = 0.25f;
    written.m_SeamStiffness = 1234.5f;
    written.m_AirDamping = 2.0f;
    written.m_ReservedScalar = 3.0f;
    written.m_ReservedVector = vec3(1, 2, 3);
    written.m_Gravity = vec3(4, 5, 6);
    written.m_CGIterationCount = 70;
    written.m_SelfCollisionIterationCount = 3;
    written.m_CGFinishingCondition = DeforZelmProperties::CGStopAtResidual;
    written.m_CGResidual = 0.5f;
    written.m_ProximityVertexTriangle = false;
    written.m_ExtraIntersectionPass = true;
    written.m_SelfCollisionEdgeEdge = false;
    written.m_AvatarVertexTriangle = true;
    written.m_LayerBasedCollision = false;
    written.m_GroundCollision = false;
    written.m_GroundHeight = -20.0f;
    written.m_AvoidanceStiffness = 0.5f;
    written.m_Wind.m_Strength = 1.0f;

    FILE* file = FileWithText(PrintToString(written));
    DeforZelmProperties read;
    read.m_Wind.m_Strength = 77.0f;
    EXPECT_TRUE(read.Read(file, 5));
    std::fclose(file);

    EXPECT_EQ(PrintToString(read), PrintToString(written));
    EXPECT_FLOAT_EQ(read.m_Wind.m_Strength, 77.0f);
}

TEST(DeforZelmProperties, OlderVersionsFillWhatTheyDoNotCarry)
{
    struct Case {
        int version;
        const char* line;
        bool avatarVertexTriangle;
        float groundHeight;
        float avoidance;
    };
    const Case cases[] = {
        // Version 1: 8 flag integers, no ground fields.
        {1, "0.1 1 1 0 0 0 0 0 -1 0 10 1 0 0.1 1 1 1 1 1 1 1 0\n", false, 0.0f, 0.5f},
        // Version 2: 9 flag integers.
        {2, "0.1 1 1 0 0 0 0 0 -1 0 10 1 0 0.1 1 1 1 1 1 1 1 1 0\n", true, 0.0f, 0.5f},
        // Version 3: ground collision and height, avoidance kept.
        {3, "0.1 1 1 0 0 0 0 0 -1 0 10 1 0 0.1 1 1 1 1 1 1 1 1 0 0 7.5\n", true, 7.5f, 0.5f},
        {4, "0.1 1 1 0 0 0 0 0 -1 0 10 1 0 0.1 1 1 1 1 1 1 1 1 0 0 7.5 0.25\n", true, 7.5f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        FILE* file = FileWithText(c.line);
        DeforZelmProperties read;
        read.m_AvatarVertexTriangle = true;
        read.m_GroundCollision = false;
        read.m_GroundHeight = 99.0f;
        read.m_AvoidanceStiffness = 0.5f;
        EXPECT_TRUE(read.Read(file, c.version));
        std::fclose(file);
        EXPECT_EQ(read.m_AvatarVertexTriangle, c.avatarVertexTriangle);
        EXPECT_FALSE(read.m_LayerBasedCollision);
        EXPECT_EQ(read.m_GroundCollision, c.version <= 2);
        EXPECT_FLOAT_EQ(read.m_GroundHeight, c.groundHeight);
        EXPECT_FLOAT_EQ(read.m_AvoidanceStiffness, c.avoidance);
        EXPECT_EQ(read.m_CGIterationCount, 10);
    }
}

TEST(DeforZelmProperties, ShortLineKeepsTheRestAndFails)
{
    FILE* file = FileWithText("0.5 2 3");
    DeforZelmProperties read;
    read.m_GroundHeight = 5.0f;
    EXPECT_FALSE(read.Read(file, 5));
    std::fclose(file);
    EXPECT_FLOAT_EQ(read.m_TimeStep, 0.5f);
    EXPECT_FLOAT_EQ(read.m_AirDamping, 3.0f);
    EXPECT_FLOAT_EQ(read.m_ReservedScalar, 0.0f);
    EXPECT_EQ(read.m_CGIterationCount, 50);
    EXPECT_FLOAT_EQ(read.m_GroundHeight, 5.0f);
}
