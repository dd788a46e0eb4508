/*
 * Checks the readers for Maya, PC2 and MDD caches without a scene or a library. A reader takes a
 * path and import settings, fills a VertexCacheFrames and returns whether the file was opened and
 * whether frames were read from it. Good input comes from fixtures with three points that rise by
 * one in z per frame; damaged input is put together from bytes by the helpers and written to the
 * test folder. Maya and MDD frames are checked by a list of times, point caches by a start time
 * and a step.
 */
#include "Files/Mesh/VertexCacheReaders.h"

#include "Files/Mesh/CacheBytes.h"

#include "Files/Mesh/MeshFileTest.h"

#include <QFile>

#include <algorithm>
#include <limits>

namespace {

using namespace Tandrel;
using TandrelTest::MeshFileTest;

const QString kDamaged = QStringLiteral("Failed to load the cache file because it is damaged.");

// The length is given explicitly because the bytes may hold zeros: Big(4) is 00 00 00 04, which
// would be an empty string if read up to the first zero.
std::string Big(uint32_t value)
{
    unsigned char bytes[4];
    PutBigUInt32(bytes, value);
    return std::string(reinterpret_cast<const char*>(bytes), 4);
}

std::string Little(uint32_t value)
{
    unsigned char bytes[4];
    PutLittleUInt32(bytes, value);
    return std::string(reinterpret_cast<const char*>(bytes), 4);
}

// The 40 is the size of what follows it: 4 bytes for CACH and 12 each for VRSN, STIM and ETIM with
// their size and value. The whole header is 48 bytes long. The times are in ticks.
std::string MayaHeader(int32_t start, int32_t end)
{
    return "FOR4" + Big(40) + "CACHVRSN" + Big(4) + std::string("0.1\0", 4) + "STIM" + Big(4)
        + Big(static_cast<uint32_t>(start)) + "ETIM" + Big(4) + Big(static_cast<uint32_t>(end));
}

// A frame group of count vertices whose coordinates are all value; the
// name's length as given. At most 16 vertices are written.
std::string MayaGroup(int32_t ticks, uint32_t count, float value, uint32_t nameLength = 4)
{
    std::string data;
    // The limit keeps a case with a huge count small: 0x40000000 vertices would take 12 GiB, but
    // 48 floats are written.
    for (uint32_t i = 0; i < 3 * std::min<uint32_t>(count, 16); ++i)
        data += Big(FloatBits(value));
    // A group with three vertices has 56 bytes before its data and 92 in all. The product 12 *
    // count is taken in 32 bits, so for a count of 0x40000000 it wraps to 0 and the size field no
    // longer agrees with the count.
    return "FOR4" + Big(0) + "MYCHTIME" + Big(4) + Big(static_cast<uint32_t>(ticks)) + "CHNM" + Big(nameLength)
        + std::string("abc\0", 4) + "SIZE" + Big(4) + Big(count) + "FVCA" + Big(12 * count) + data;
}

// Expects the fixture triangle at height z. The size is asserted first because points 1 and 2 are
// indexed after it.
void ExpectFrame(const std::vector<vec3>& frame, float z)
{
    ASSERT_EQ(frame.size(), 3u);
    EXPECT_EQ(frame[1].x, 1.0f);
    EXPECT_EQ(frame[2].y, 1.0f);
    for (const vec3& p : frame)
        EXPECT_EQ(p.z, z);
}

class VertexCacheReadersTest : public MeshFileTest {
protected:
    // The fixture chunk file alone in the folder, without its description.
    QString ChunkWithoutDescription()
    {
        // The reader looks for an XML file of the same base name beside the chunk file, so copying
        // the .mc by itself leaves none to find. QFile::copy does not overwrite, so this works
        // once per test folder.
        const QString path = PathOf(QStringLiteral("alone.mc"));
        EXPECT_TRUE(QFile::copy(Fixture("three-points.mc"), path));
        return path;
    }
};

TEST_F(VertexCacheReadersTest, AMayaCacheReadsEveryFrameOfItsRangeTheLastIncluded)
{
    VertexCacheFrames frames;
    const VertexCacheResult result = ReadMayaCache(Fixture("three-points.mc"), {}, frames);
    EXPECT_TRUE(result.m_Opened);
    ASSERT_TRUE(result.m_Read);
    ASSERT_EQ(frames.m_Frames.size(), 3u);
    for (int k = 0; k < 3; ++k)
        ExpectFrame(frames.m_Frames[k], static_cast<float>(k));
    // 250 ticks a frame at 6000 ticks per second.
    ASSERT_EQ(frames.m_Times.size(), 3u);
    // 250 / 6000 is 1/24 s, so the first frame lies at tick 250 and the last at tick 750.
    EXPECT_NEAR(frames.m_Times[0], 1.0 / 24, 1e-6);
    EXPECT_NEAR(frames.m_Times[2], 3.0 / 24, 1e-6);
    EXPECT_TRUE(TakeMessages().empty());

    // Without the description the header's times give the range (frames
    // 1 to 3 of 200 ticks), after a message.
    VertexCacheFrames alone;
    VertexCacheImport settings;
    settings.m_TimeScale = 2.0f;
    ASSERT_TRUE(ReadMayaCache(ChunkWithoutDescription(), settings, alone).m_Read);
    EXPECT_EQ(alone.m_Frames.size(), 3u);
    // The time comes from the ticks stored with the frame, not from the assumed 200 ticks a frame:
    // 250 ticks are 1/24 s, doubled by the time scale. Frame 1 of 200 ticks would give 2/30.
    EXPECT_NEAR(alone.m_Times[0], 2.0 / 24, 1e-6);
    EXPECT_EQ(TakeMessages(),
        std::vector<QString> {QStringLiteral("XML file not found. Animation data could not be loaded properly.")});
}

TEST_F(VertexCacheReadersTest, DamagedMayaCachesAreRefusedOrReadUpToTheDamage)
{
    struct Case {
        std::string chunk;
        const char* description;
        size_t frames;
        QString message;
    };
    const QString sameFrames = QStringLiteral("Failed to load cache data because it has the same start and end frame.");
    // At 200 ticks a frame, 0 to 400 asks for three frames, but two groups are there and both are
    // kept. Cut to 50 bytes, the second group ends inside its FVCA tag and is dropped. Equal start
    // and end times have their own message, whether they come from the header or from the
    // description, while a start after the end counts as damage. The header cut to 30 bytes ends
    // inside the size of STIM.
    const Case cases[] = {
        {MayaHeader(0, 400) + MayaGroup(0, 3, 1) + MayaGroup(200, 3, 2), nullptr, 2, {}},
        {MayaHeader(0, 400) + MayaGroup(0, 3, 1) + MayaGroup(200, 3, 2).substr(0, 50), nullptr, 1, {}},
        {MayaHeader(200, 200) + MayaGroup(200, 3, 1), nullptr, 0, sameFrames},
        {MayaHeader(0, 400) + MayaGroup(0, 3, 1),
            "<a><time Range=\"0-0\"/><cacheTimePerFrame TimePerFrame=\"200\"/></a>", 0, sameFrames},
        // A time per frame of 0 leaves the header's range.
        {MayaHeader(0, 200) + MayaGroup(0, 3, 1),
            "<a><time Range=\"0-400\"/><cacheTimePerFrame TimePerFrame=\"0\"/></a>", 1, {}},
        {MayaHeader(0, 400) + MayaGroup(0, 0x40000000, 1).substr(0, 120), nullptr, 0, kDamaged},
        {MayaHeader(0, 400) + MayaGroup(0, 3, 1, 0xFFFFFFF0u), nullptr, 0, kDamaged},
        {MayaHeader(0, 400) + MayaGroup(0, 3, std::numeric_limits<float>::infinity()), nullptr, 0, kDamaged},
        {MayaHeader(400, 0), nullptr, 0, kDamaged},
        {MayaHeader(0, 400).substr(0, 30), nullptr, 0, kDamaged},
    };
    for (const Case& c : cases) {
        const QString path = Write(QStringLiteral("cache.mc"), c.chunk);
        // A description left by the case before would be taken for this one, since the base name
        // stays the same.
        QFile::remove(PathOf(QStringLiteral("cache.xml")));
        if (c.description)
            Write(QStringLiteral("cache.xml"), c.description);
        VertexCacheFrames frames;
        const VertexCacheResult result = ReadMayaCache(path, {}, frames);
        EXPECT_TRUE(result.m_Opened);
        // One whole frame is enough for a successful read; damage behind it does not undo it.
        EXPECT_EQ(result.m_Read, c.frames > 0) << c.frames;
        EXPECT_EQ(frames.m_Frames.size(), c.frames);
        std::vector<QString> messages = TakeMessages();
        // Without a description the first message is the one about the missing XML file. It is
        // taken out so that the table names just what the chunk itself causes.
        if (!c.description)
            messages.erase(messages.begin());
        EXPECT_EQ(messages, c.message.isEmpty() ? std::vector<QString> {} : std::vector<QString> {c.message});
    }
}

TEST_F(VertexCacheReadersTest, APointCacheGivesItsSamplesAtItsFrameRate)
{
    VertexCacheImport settings;
    settings.m_FrameRate = 24.0f;
    VertexCacheFrames frames;
    ASSERT_TRUE(ReadPointCache2(Fixture("three-points.pc2"), settings, frames).m_Read);
    ASSERT_EQ(frames.m_Frames.size(), 3u);
    ExpectFrame(frames.m_Frames[2], 2.0f);
    // Times follow from frame numbers and the rate: the samples start at frame 48, and 48 / 24 is
    // 2 s. A step of 2 / 24 means one sample for every two frames.
    EXPECT_FLOAT_EQ(frames.m_StartTime, 2.0f);
    EXPECT_FLOAT_EQ(frames.m_TimeStep, 2.0f / 24.0f);

    // A rate too small to divide by counts as 30 frames per second.
    settings.m_FrameRate = 0.0f;
    // Assigning {} inside the call empties frames and passes the same object on, so results of the
    // read before cannot satisfy the checks.
    ASSERT_TRUE(ReadPointCache2(Fixture("three-points.pc2"), settings, frames = {}).m_Read);
    EXPECT_FLOAT_EQ(frames.m_StartTime, 48 * 0.03333333f);

    // The conversion: axes, then the scale.
    settings.m_Scale = 10.0f;
    settings.m_Axes = MeshAxes(2, 0, 1, true, false, false);
    ASSERT_TRUE(ReadPointCache2(Fixture("three-points.pc2"), settings, frames = {}).m_Read);
    // Point 1 of the last sample has x = 1 and z = 2. The new x is the negated z, the new y is the
    // old x, and both are then multiplied by 10.
    EXPECT_EQ(frames.m_Frames[2][1].x, -20.0f);
    EXPECT_EQ(frames.m_Frames[2][1].y, 10.0f);
    EXPECT_EQ(TakeMessages().size(), 0u);

    // Another vertex count than the target's reads nothing, silently.
    settings.m_VertexCount = 4;
    const VertexCacheResult other = ReadPointCache2(Fixture("three-points.pc2"), settings, frames = {});
    EXPECT_TRUE(other.m_Opened);
    EXPECT_FALSE(other.m_Read);
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(VertexCacheReadersTest, DamagedPointCachesAreRefusedAndCutSamplesDropped)
{
    const std::string point(12, '\0');
    // Builds the 32-byte header with n points and s samples, a start frame of 0 and a sample rate
    // of 1. Both counts are signed so that negative ones can be written.
    const auto pc2 = [](int32_t n, int32_t s) {
        return std::string("POINTCACHE2\0", 12) + Little(1) + Little(static_cast<uint32_t>(n)) + Little(0)
            + Little(FloatBits(1.0f)) + Little(static_cast<uint32_t>(s));
    };
    struct Case {
        std::string bytes;
        size_t samples;
        bool damaged;
    };
    // Three samples of two points need six points; with five, two samples are whole and the third
    // is dropped. Points beyond the announced samples are ignored. A count of 0x7FFFFFFF would
    // need about 25.8 GB for one sample, far more than the file holds. Cut to 20 bytes, the header
    // ends right after the point count.
    const Case cases[] = {
        {pc2(2, 3) + point + point + point + point + point, 2, false},
        {pc2(2, 1) + point + point + point + point, 1, false},
        {pc2(0x7FFFFFFF, 1) + point, 0, true},
        {pc2(-2, 1) + point + point, 0, true},
        {pc2(2, -1) + point + point, 0, true},
        {pc2(2, 1).substr(0, 20), 0, true},
    };
    for (const Case& c : cases) {
        VertexCacheFrames frames;
        const VertexCacheResult result = ReadPointCache2(Write(QStringLiteral("cache.pc2"), c.bytes), {}, frames);
        EXPECT_EQ(frames.m_Frames.size(), c.samples);
        EXPECT_EQ(result.m_Read, c.samples > 0);
        EXPECT_EQ(TakeMessages(), c.damaged ? std::vector<QString> {kDamaged} : std::vector<QString> {});
    }
    VertexCacheFrames frames;
    // A missing file differs from a damaged one in both ways: m_Opened is false and the message is
    // another.
    EXPECT_FALSE(ReadPointCache2(PathOf(QStringLiteral("absent.pc2")), {}, frames).m_Opened);
    EXPECT_EQ(TakeMessages(), std::vector<QString> {QStringLiteral("Failed to load file")});
}

TEST_F(VertexCacheReadersTest, AnMddGivesBackItsNegatedZAndScaledTimes)
{
    VertexCacheImport settings;
    settings.m_TimeScale = 3.0f;
    VertexCacheFrames frames;
    ASSERT_TRUE(ReadMdd(Fixture("three-points.mdd"), settings, frames).m_Read);
    ASSERT_EQ(frames.m_Frames.size(), 2u);
    ExpectFrame(frames.m_Frames[1], 1.0f);
    ASSERT_EQ(frames.m_Times.size(), 2u);
    // A scale of 3 gives 0.1 s, so the file holds 1/30 s for the second frame.
    EXPECT_FLOAT_EQ(frames.m_Times[1], 0.1f);

    const std::string point(12, '\0');
    struct Case {
        std::string bytes;
        size_t frames;
        bool damaged;
    };
    // The bytes are the frame count, the point count, one time per frame and then the points. One
    // frame of two points needs 24 bytes after its time, so 12 are refused. For 0x7FFFFFFF frames
    // the times alone would take 8 GiB. A file with no points is refused, as is a time that is not
    // a number, even though its point is good.
    const Case cases[] = {
        {Big(1) + Big(2) + Big(0) + point + point, 1, false},
        {Big(1) + Big(2) + Big(0) + point, 0, true},
        {Big(0x7FFFFFFF) + Big(2) + point, 0, true},
        {Big(1) + Big(0xFFFFFFFF) + Big(0) + point, 0, true},
        {Big(3) + Big(0) + Big(0), 0, true},
        {Big(1) + Big(1) + Big(FloatBits(std::numeric_limits<float>::quiet_NaN())) + point, 0, true},
        {Big(1), 0, true},
    };
    for (const Case& c : cases) {
        VertexCacheFrames read;
        const VertexCacheResult result = ReadMdd(Write(QStringLiteral("cache.mdd"), c.bytes), {}, read);
        EXPECT_TRUE(result.m_Opened);
        EXPECT_EQ(read.m_Frames.size(), c.frames);
        EXPECT_EQ(TakeMessages(), c.damaged ? std::vector<QString> {kDamaged} : std::vector<QString> {});
    }
}

} // namespace
