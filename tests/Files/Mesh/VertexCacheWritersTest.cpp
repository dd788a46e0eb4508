#include "Files/Mesh/VertexCacheWriters.h"

#include "Files/Mesh/CacheBytes.h"

#include "Files/Mesh/RecordedGarmentFixture.h"

namespace {

using namespace Tandrel;
using namespace TandrelTest;

uint32_t BigAt(const std::string& bytes, size_t at)
{
    return GetBigUInt32(reinterpret_cast<const unsigned char*>(bytes.data() + at));
}

uint32_t LittleAt(const std::string& bytes, size_t at)
{
    return GetLittleUInt32(reinterpret_cast<const unsigned char*>(bytes.data() + at));
}

std::string Tag(const std::string& bytes, size_t at)
{
    return bytes.substr(at, 4);
}

class CacheExport : public RecordedGarmentTest {
protected:
    void SetUp() override
    {
        RecordedGarmentTest::SetUp();
        Record(30);
        m_N = m_Cloth->GetVertexCount();
        // 15 bytes with its zero: one byte of padding in the Maya groups.
        m_Render->SetName(QStringLiteral("ClothMesh"));
    }
    // Byte offset of frame group k of a plain Maya cache.
    size_t GroupAt(size_t k, size_t nameAndPadding) const { return 48 + k * (8 + 44 + nameAndPadding + 12 * m_N); }

    uint32_t m_N = 0;
};

TEST_F(CacheExport, AMayaCacheOfThirtyFramesCountsTwoHundredTicksAFrame)
{
    m_Options.m_TimeScale = 2.0f;
    ASSERT_TRUE(ExportMayaCache(PathOf(QStringLiteral("skirt.mc")), {m_Render}, m_Recording.get(), 0, 29, m_Options));
    EXPECT_EQ(Files(),
        (QStringList {QStringLiteral("skirt.mc"), QStringLiteral("skirt.mtl"), QStringLiteral("skirt.obj"),
            QStringLiteral("skirt.xml")}));

    const std::string description = Bytes(QStringLiteral("skirt.xml"));
    EXPECT_NE(description.find("  <time Range=\"0-5800\"/>\n"), std::string::npos);
    EXPECT_NE(description.find("  <cacheTimePerFrame TimePerFrame=\"200\"/>\n"), std::string::npos);
    EXPECT_NE(description.find("<channel0 ChannelName=\"ClothMeshShape\" ChannelType=\"FloatVectorArray\" "
                               "ChannelInterpretation=\"positions\" SamplingType=\"Regular\" SamplingRate=\"200\" "
                               "StartTime=\"0\" EndTime=\"5800\"/>"),
        std::string::npos);

    const std::string chunk = Bytes(QStringLiteral("skirt.mc"));
    const std::string header = std::string("FOR4") + std::string("\0\0\0\x28", 4) + "CACHVRSN"
        + std::string("\0\0\0\4", 4) + std::string("0.1\0", 4) + "STIM" + std::string("\0\0\0\4", 4)
        + std::string("\0\0\0\0", 4) + "ETIM" + std::string("\0\0\0\4", 4);
    EXPECT_EQ(chunk.substr(0, 44), header);
    EXPECT_EQ(BigAt(chunk, 44), 5800u);
    // "ClothMeshShape" and its zero: L = 15, one padding byte.
    ASSERT_EQ(chunk.size(), GroupAt(30, 16));
    for (size_t k : {size_t(0), size_t(1), size_t(29)}) {
        const size_t at = GroupAt(k, 16);
        EXPECT_EQ(Tag(chunk, at), "FOR4");
        EXPECT_EQ(BigAt(chunk, at + 4), 44 + 16 + 12 * m_N);
        EXPECT_EQ(chunk.substr(at + 8, 8), "MYCHTIME");
        // The time scale doubles the frame times, not the range.
        EXPECT_EQ(BigAt(chunk, at + 20), 400 * k);
        EXPECT_EQ(BigAt(chunk, at + 28), 15u);
        EXPECT_EQ(chunk.substr(at + 32, 16), std::string("ClothMeshShape\0\0", 16));
        EXPECT_EQ(BigAt(chunk, at + 56), m_N);
        EXPECT_EQ(BigAt(chunk, at + 64), 12 * m_N);
        EXPECT_FLOAT_EQ(BitsFloat(BigAt(chunk, at + 68 + 8)), m_Rest[0].z + static_cast<float>(k));
    }
    EXPECT_EQ(Bytes(QStringLiteral("skirt.obj"))
                  .rfind("# OBJ Exporter v1.1 by Halvard at Trevik - Fenwold Inc.\nmtllib skirt.mtl\n", 0),
        0u);
}

TEST_F(CacheExport, AFaceOrderCacheWithTheWeldWritesEachWeldedVertexOnce)
{
    m_Options.m_FaceOrder = true;
    ASSERT_TRUE(ExportMayaCache(PathOf(QStringLiteral("f.mc")), {m_Render}, m_Recording.get(), 0, 1, m_Options));
    const std::string plain = Bytes(QStringLiteral("f.mc"));
    EXPECT_EQ(BigAt(plain, 48 + 56), m_N);

    m_Options.m_Weld = true;
    ASSERT_TRUE(ExportMayaCache(PathOf(QStringLiteral("w.mc")), {m_Render}, m_Recording.get(), 0, 1, m_Options));
    const std::string welded = Bytes(QStringLiteral("w.mc"));
    const uint32_t m = BigAt(welded, 48 + 56);
    EXPECT_LT(m, m_N);
    EXPECT_EQ(BigAt(welded, 48 + 4), 44 + 16 + 12 * m);
    EXPECT_EQ(BigAt(welded, 48 + 64), 12 * m);
    EXPECT_EQ(welded.size(), 48 + 2 * (8 + 44 + 16 + 12 * size_t(m)));
}

TEST_F(CacheExport, APointCacheHoldsEverySampleAfterItsHeader)
{
    m_Options.m_Scale = 0.5f;
    ASSERT_TRUE(
        ExportPointCache2(PathOf(QStringLiteral("skirt.pc2")), {m_Render}, m_Recording.get(), 0, 29, m_Options));
    const std::string bytes = Bytes(QStringLiteral("skirt.pc2"));
    ASSERT_EQ(bytes.size(), 32 + 360 * size_t(m_N));
    EXPECT_EQ(bytes.substr(0, 12), std::string("POINTCACHE2\0", 12));
    EXPECT_EQ(LittleAt(bytes, 12), 1u);
    EXPECT_EQ(LittleAt(bytes, 16), m_N);
    EXPECT_EQ(BitsFloat(LittleAt(bytes, 20)), 0.0f);
    EXPECT_EQ(BitsFloat(LittleAt(bytes, 24)), 1.0f);
    EXPECT_EQ(LittleAt(bytes, 28), 30u);
    const size_t last = 32 + 29 * 12 * size_t(m_N);
    EXPECT_FLOAT_EQ(BitsFloat(LittleAt(bytes, last + 8)), 0.5f * (m_Rest[0].z + 29.0f));

    // A later range starts at its own frame number.
    ASSERT_TRUE(
        ExportPointCache2(PathOf(QStringLiteral("late.pc2")), {m_Render}, m_Recording.get(), 12, 14, m_Options));
    EXPECT_EQ(BitsFloat(LittleAt(Bytes(QStringLiteral("late.pc2")), 20)), 12.0f);
    EXPECT_EQ(LittleAt(Bytes(QStringLiteral("late.pc2")), 28), 3u);
}

TEST_F(CacheExport, AnMddHoldsItsFrameTimesThenNegatedZ)
{
    ASSERT_TRUE(ExportMdd(PathOf(QStringLiteral("skirt.mdd")), {m_Render}, m_Recording.get(), 0, 29, m_Options));
    const std::string bytes = Bytes(QStringLiteral("skirt.mdd"));
    ASSERT_EQ(bytes.size(), 8 + 30 * 4 + 360 * size_t(m_N));
    EXPECT_EQ(BigAt(bytes, 0), 30u);
    EXPECT_EQ(BigAt(bytes, 4), m_N);
    for (uint32_t k = 0; k < 30; ++k)
        EXPECT_EQ(BitsFloat(BigAt(bytes, 8 + 4 * k)), static_cast<float>(k) * kFrameTime);
    EXPECT_EQ(BitsFloat(BigAt(bytes, 8 + 120 + 8)), 0.0f - m_Rest[0].z);
}

TEST_F(CacheExport, RangesPastTheRecordingAndMissingFramesAreRefused)
{
    EXPECT_FALSE(ExportPointCache2(PathOf(QStringLiteral("a.pc2")), {m_Render}, m_Recording.get(), 0, 30, m_Options));
    EXPECT_FALSE(ExportMdd(PathOf(QStringLiteral("a.mdd")), {m_Render}, m_Recording.get(), 5, 4, m_Options));
    EXPECT_EQ(TakeMessages(),
        (std::vector<QString>(2, QStringLiteral("Invalid Play Region! Please reset the start and end time."))));
    // No shape or no recording: nothing at all, for the caller to report.
    EXPECT_FALSE(ExportMayaCache(PathOf(QStringLiteral("a.mc")), {}, m_Recording.get(), 0, 1, m_Options));
    EXPECT_FALSE(ExportMayaCache(PathOf(QStringLiteral("a.mc")), {m_Render}, nullptr, 0, 1, m_Options));
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_TRUE(Files().isEmpty());

    // A cache that cannot be written is reported.
    EXPECT_FALSE(ExportMdd(PathOf(QStringLiteral("no/a.mdd")), {m_Render}, m_Recording.get(), 0, 1, m_Options));
    EXPECT_EQ(TakeMessages().size(), 1u);
}

} // namespace
