#include "PatternEditor/Patterns/PatternDynamicsProperties.h"

#include "PatternEditor/Geometry/RecordFile.h"

#include <gtest/gtest.h>

using Tandrel::PatternDynamicsProperties;
using TandrelTest::RecordFile;

namespace {

PatternDynamicsProperties DistinctValues()
{
    PatternDynamicsProperties p;
    p.m_Name = QStringLiteral("Wool blend");
    p.m_PresetIndex = 3;
    p.m_Density = 0.0005f;
    p.m_StretchWeft = 1111.0f;
    p.m_StretchWarp = 2222.0f;
    p.m_Shear = 333.0f;
    p.m_BendingWeft = 44.0f;
    p.m_BendingWarp = 55.0f;
    p.m_InternalDamping = 0.006f;
    p.m_ShrinkageWeft = 0.9f;
    p.m_ShrinkageWarp = 1.1f;
    p.m_BucklingRatio = 0.7f;
    p.m_Layer = 2;
    p.m_SimulationActive = false;
    p.m_Thickness = 1.5f;
    p.m_Friction = 0.2f;
    p.m_BucklingStiffness = 0.4f;
    p.m_Frozen = true;
    p.m_Pressure = 2.5f;
    return p;
}

// Writes the newest record, then reads it back as a file of that version
// would hold it: newer fields are cut out of the bytes.
std::vector<std::uint8_t> RecordAsVersion(const PatternDynamicsProperties& p, int version)
{
    RecordFile file;
    p.WriteBinary(file.Get());
    std::vector<std::uint8_t> bytes = file.Bytes();
    const size_t nameEnd = 4 + static_cast<size_t>(p.m_Name.toLocal8Bit().size());
    const size_t bendingWarp = nameEnd + 4 * 6;
    // Tail from the end: pressure 4, frozen 1, buckling stiffness 4, friction 4.
    if (version < 73)
        bytes.resize(bytes.size() - 4);
    if (version < 71)
        bytes.resize(bytes.size() - 1);
    if (version < 67)
        bytes.resize(bytes.size() - 4);
    if (version < 66)
        bytes.resize(bytes.size() - 4);
    if (version < 68)
        bytes.erase(bytes.begin() + static_cast<long>(bendingWarp), bytes.begin() + static_cast<long>(bendingWarp) + 4);
    return bytes;
}

} // namespace

TEST(PatternDynamicsProperties, DefaultsAndAssignmentCopyEveryField)
{
    const PatternDynamicsProperties defaults;
    EXPECT_EQ(defaults.m_Name, QStringLiteral("Default"));
    EXPECT_FLOAT_EQ(defaults.m_ShrinkageWeft, 1.0f);
    EXPECT_TRUE(defaults.m_SimulationActive);
    EXPECT_FALSE(defaults.m_Frozen);
    EXPECT_FLOAT_EQ(defaults.m_Thickness, 3.0f);

    PatternDynamicsProperties copy;
    copy = DistinctValues();
    RecordFile a, b;
    copy.WriteBinary(a.Get());
    DistinctValues().WriteBinary(b.Get());
    EXPECT_EQ(a.Bytes(), b.Bytes());
}

TEST(PatternDynamicsProperties, BinaryRoundTripKeepsEveryField)
{
    const PatternDynamicsProperties written = DistinctValues();
    RecordFile file;
    written.WriteBinary(file.Get());
    const std::vector<std::uint8_t> bytes = file.Bytes();
    EXPECT_EQ(bytes.size(), 4u + 10u + 4u + 15u * 4u + 2u);
    PatternDynamicsProperties read;
    ASSERT_TRUE(read.Read(file.Get(), 73));
    RecordFile again;
    read.WriteBinary(again.Get());
    EXPECT_EQ(again.Bytes(), bytes);
}

TEST(PatternDynamicsProperties, OlderBinaryVersionsKeepNewerFields)
{
    const PatternDynamicsProperties written = DistinctValues();
    struct Case {
        int version;
        bool friction, stiffness, frozen, pressure, bendingWarp;
    };
    const Case cases[] = {
        {50, false, false, false, false, false},
        {65, false, false, false, false, false},
        {66, true, false, false, false, false},
        {67, true, true, false, false, false},
        {68, true, true, false, false, true},
        {70, true, true, false, false, true},
        {72, true, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        RecordFile file(RecordAsVersion(written, c.version));
        PatternDynamicsProperties read;
        const PatternDynamicsProperties defaults;
        ASSERT_TRUE(read.Read(file.Get(), c.version));
        EXPECT_EQ(file.Position(), static_cast<long>(RecordAsVersion(written, c.version).size()));
        EXPECT_FLOAT_EQ(read.m_Thickness, written.m_Thickness);
        EXPECT_FLOAT_EQ(read.m_Friction, c.friction ? written.m_Friction : defaults.m_Friction);
        EXPECT_FLOAT_EQ(
            read.m_BucklingStiffness, c.stiffness ? written.m_BucklingStiffness : defaults.m_BucklingStiffness);
        EXPECT_EQ(read.m_Frozen, c.frozen ? written.m_Frozen : defaults.m_Frozen);
        EXPECT_FLOAT_EQ(read.m_Pressure, c.pressure ? written.m_Pressure : defaults.m_Pressure);
        EXPECT_FLOAT_EQ(read.m_BendingWarp, c.bendingWarp ? written.m_BendingWarp : written.m_BendingWeft);
    }
}

TEST(PatternDynamicsProperties, CutRecordFails)
{
    RecordFile file;
    DistinctValues().WriteBinary(file.Get());
    std::vector<std::uint8_t> bytes = file.Bytes();
    bytes.resize(bytes.size() - 3);
    RecordFile cut(bytes);
    PatternDynamicsProperties read;
    EXPECT_FALSE(read.Read(cut.Get(), 73));
}

TEST(PatternDynamicsProperties, TextFormsOfOldVersions)
{
    struct Case {
        int version;
        const char* line;
        const char* name;
        int presetIndex;
        float bendingWeft;
        int layer;
    };
    const Case cases[] = {
        {45, "DynamicsProperties: \"Linen\"4 0.1 2 3 4 5 6 0.9 0.8 0.7 0 1 2.5\n", "Linen", 4, 5.0f, 0},
        {40, "DynamicsProperties: 2 0.1 2 3 4 5 6 0.9 0.8 0.7 3 1 2.5\n", "Cotton", 2, 5.0f, 1},
        {40, "DynamicsProperties: 9 0.1 2 3 4 5 6 0.9 0.8 0.7 0 1 2.5\n", "Default", 9, 5.0f, 0},
        {36, "DynamicsProperties: 1 0.1 2 3 4 500 6 0.9 0.8 0.7 0 1 2.5\n", "Silk", 1, 50000.0f, 0},
        {30, "DynamicsProperties: 0.1 2 3 4 500 6 0.9 0.8 0.7 0 1 2.5\n", "Default", 0, 50000.0f, 0},
        {30, "DynamicsProperties: 0.1 2 3 4 2000 6 0.9 0.8 0.7 0 1 2.5\n", "Default", 0, 100000.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        RecordFile file {std::string(c.line)};
        PatternDynamicsProperties read;
        read.m_PresetIndex = 5;
        ASSERT_TRUE(read.Read(file.Get(), c.version));
        EXPECT_EQ(read.m_Name, QString::fromLatin1(c.name));
        EXPECT_EQ(read.m_PresetIndex, c.presetIndex);
        EXPECT_FLOAT_EQ(read.m_Density, 0.1f);
        EXPECT_FLOAT_EQ(read.m_BendingWeft, c.bendingWeft);
        EXPECT_FLOAT_EQ(read.m_BendingWarp, c.bendingWeft);
        EXPECT_FLOAT_EQ(read.m_InternalDamping, 6.0f);
        EXPECT_FLOAT_EQ(read.m_ShrinkageWarp, 0.8f);
        EXPECT_FLOAT_EQ(read.m_BucklingRatio, 0.7f);
        EXPECT_EQ(read.m_Layer, c.layer);
        EXPECT_TRUE(read.m_SimulationActive);
        EXPECT_FLOAT_EQ(read.m_Thickness, 2.5f);
    }
}
