#include "PatternEditor/Geometry/Pin.h"
#include "PatternEditor/Geometry/PinList.h"

#include "PatternEditor/Geometry/RecordFile.h"

#include <gtest/gtest.h>

using Tandrel::Pin;
using Tandrel::PinList;
using TandrelTest::FloatAt;
using TandrelTest::Int32At;
using TandrelTest::RecordFile;

namespace {

Pin AttachedLinePin()
{
    Pin pin(0.25f, 17);
    pin.Activate(3, 42, vec3(0.2f, 0.3f, 0.5f), 900, 451);
    return pin;
}

} // namespace

TEST(PinRecord, Is45BytesWithFieldsAtTheirOffsets)
{
    Pin pin(vec2(1.5f, -2.0f), 17);
    pin.SetParameter(0.25f);
    pin.Activate(3, 42, vec3(0.2f, 0.3f, 0.5f), 900, 451);
    RecordFile file;
    pin.Write(file.Get());
    const auto bytes = file.Bytes();
    ASSERT_EQ(bytes.size(), 45u);
    EXPECT_EQ(FloatAt(bytes, 0), 0.25f);
    EXPECT_EQ(FloatAt(bytes, 4), 1.5f);
    EXPECT_EQ(FloatAt(bytes, 8), -2.0f);
    EXPECT_EQ(Int32At(bytes, 12), 17);
    EXPECT_EQ(bytes[16], 1);
    EXPECT_EQ(Int32At(bytes, 17), 3);
    EXPECT_EQ(Int32At(bytes, 21), 42);
    EXPECT_EQ(FloatAt(bytes, 25), 0.2f);
    EXPECT_EQ(FloatAt(bytes, 29), 0.3f);
    EXPECT_EQ(FloatAt(bytes, 33), 0.5f);
    EXPECT_EQ(Int32At(bytes, 37), 900);
    EXPECT_EQ(Int32At(bytes, 41), 451);
}

TEST(PinRecord, RoundTripKeepsStoredFieldsAndZeroesRunTimeOnes)
{
    Pin pin = AttachedLinePin();
    pin.Deactivate();
    RecordFile file;
    pin.Write(file.Get());
    file.Rewind();

    Pin read(vec2(9.0f, 9.0f), 5);
    read.SetStoredPosition(vec3(1.0f, 2.0f, 3.0f));
    ASSERT_TRUE(read.Read(file.Get()));
    EXPECT_EQ(read.GetParameter(), 0.25f);
    EXPECT_EQ(read.GetPosition(), vec2(0.0f, 0.0f));
    EXPECT_EQ(read.GetVertex(), 17);
    EXPECT_FALSE(read.IsAttached());
    EXPECT_EQ(read.GetCollider(), 3);
    EXPECT_EQ(read.GetTriangle(), 42);
    EXPECT_EQ(read.GetBarycentric(), vec3(0.2f, 0.3f, 0.5f));
    EXPECT_EQ(read.GetColliderTriangleCount(), 900);
    EXPECT_EQ(read.GetColliderVertexCount(), 451);
    EXPECT_FALSE(read.HasStoredPosition());
    EXPECT_EQ(read.GetStoredPosition(), vec3(0.0f, 0.0f, 0.0f));
}

TEST(PinRecord, TruncatedRecordFailsWithZeroFields)
{
    RecordFile file;
    AttachedLinePin().Write(file.Get());
    auto bytes = file.Bytes();
    bytes.pop_back();
    RecordFile shortFile(bytes);
    Pin read(0.5f, 8);
    EXPECT_FALSE(read.Read(shortFile.Get()));
    EXPECT_EQ(read.GetParameter(), 0.0f);
    EXPECT_EQ(read.GetVertex(), 0);
    EXPECT_FALSE(read.IsAttached());
}

TEST(PinListRecord, EmptyListIsFourZeroBytes)
{
    PinList pins;
    RecordFile file;
    pins.WriteBinary(file.Get());
    EXPECT_EQ(file.Bytes(), (std::vector<std::uint8_t> {0, 0, 0, 0}));
}

TEST(PinListRecord, RoundTripAppendsOwnedPins)
{
    PinList pins(true);
    pins.PushBack(new Pin(0.5f, 1));
    pins.PushBack(new Pin(vec2(3.0f, 4.0f), 2));
    RecordFile file;
    pins.WriteBinary(file.Get());
    EXPECT_EQ(file.Bytes().size(), 4u + 2u * 45u);

    PinList read(true);
    ASSERT_TRUE(read.Read(file.Get()));
    ASSERT_EQ(read.Size(), 2u);
    EXPECT_EQ(read[0]->GetParameter(), 0.5f);
    EXPECT_EQ(read[0]->GetPosition(), vec2(0.0f, 0.0f));
    EXPECT_EQ(read[1]->GetParameter(), 0.0f);
    EXPECT_EQ(read[1]->GetPosition(), vec2(3.0f, 4.0f));
}

TEST(PinListRecord, RejectsCountsTheFileCannotHold)
{
    const std::vector<std::vector<std::uint8_t>> records = {
        {0xff, 0xff, 0xff, 0xff}, // negative
        {2, 0, 0, 0}, // two pins announced, none present
        {0xff, 0xff, 0xff, 0x7f}, // huge
    };
    for (const auto& record : records) {
        RecordFile file(record);
        PinList read(true);
        EXPECT_FALSE(read.Read(file.Get()));
        EXPECT_TRUE(read.IsEmpty());
    }
}
