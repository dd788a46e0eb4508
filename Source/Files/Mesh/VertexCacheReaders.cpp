/*
 * Reads three vertex cache formats into lists of converted positions with their times. Each reader
 * opens a CacheFile, checks the header, compares the vertex count with the target through
 * FitsTarget and then decodes frame by frame with ReadFrame. m_Opened is set as soon as the file
 * opens, m_Read only at the very end. Some early returns leave data in the frames, so a caller
 * must go by m_Read and not by what the lists hold.
 */
#include "Files/Mesh/VertexCacheReaders.h"

#include "Common/BinaryIO.h"
#include "Common/ErrorReport.h"
#include "Files/Mesh/CacheBytes.h"
#include "Files/Mesh/MeshFileNames.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Tandrel {

namespace {

// Ends with the second time read from the header, at bytes 44 to 47.
constexpr size_t kMayaHeaderBytes = 48;
constexpr size_t kPointCacheHeaderBytes = 32;
// Three floats of 4 bytes. The 64-bit type keeps products with a vertex count from overflowing.
constexpr int64_t kVertexBytes = 12;
// Below this frame rate a ".pc2" import takes 30 frames per second.
constexpr float kSmallestFrameRate = 0.00001f;
constexpr float kDefaultFrameDuration = 0.03333333f;

QString Translated(const char* text)
{
    return QCoreApplication::translate("MeshFiles", text);
}

void ReportDamaged()
{
    ShowMessage(Translated("Failed to load the cache file because it is damaged."));
}

// One cache file, closed when it goes.
class CacheFile {
public:
    // A failed open leaves a null file, so Opened has to be called and return true before anything
    // is read.
    explicit CacheFile(const QString& path)
        : m_File(std::fopen(QFile::encodeName(path).constData(), "rb"))
    {
    }
    ~CacheFile()
    {
        if (m_File)
            std::fclose(m_File);
    }
    CacheFile(const CacheFile&) = delete;
    CacheFile& operator=(const CacheFile&) = delete;

    FILE* Get() const { return m_File; }
    // Marks the result opened, or says that the file could not be.
    bool Opened(VertexCacheResult& result) const
    {
        if (!m_File) {
            ShowMessage(Translated("Failed to load file"));
            return false;
        }
        result.m_Opened = true;
        return true;
    }
    bool Read(void* data, size_t size) const { return ReadBytes(m_File, data, size); }
    // Seeking past the end of a file can succeed, so the remaining bytes are checked first;
    // otherwise a short file would go unnoticed here.
    bool Skip(int64_t size) const { return HasBytesFor(m_File, size, 1) && fseeko(m_File, size, SEEK_CUR) == 0; }
    // Leaves value untouched when fewer than four bytes can be read.
    bool ReadBig(uint32_t& value) const
    {
        unsigned char bytes[4];
        if (!Read(bytes, sizeof bytes))
            return false;
        value = GetBigUInt32(bytes);
        return true;
    }

private:
    FILE* m_File;
};

// The import's conversion of one stored vertex; negateZ for ".mdd".
vec3 Converted(const vec3& stored, const VertexCacheImport& settings, bool negateZ)
{
    const vec3 p = settings.m_Axes.Apply(stored);
    const float z = p.z * settings.m_Scale;
    // The converted z is negated, not the stored one. Subtracting from 0 turns a z of 0 into 0,
    // where a plain minus would give -0.
    return vec3(p.x * settings.m_Scale, p.y * settings.m_Scale, negateZ ? 0.0f - z : z);
}

bool IsFinite(const vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// count vertices of three floats in the byte order into a new frame; false
// for a short file or a position that is not finite.
bool ReadFrame(const CacheFile& file, int64_t count, bool bigEndian, bool negateZ, const VertexCacheImport& settings,
    std::vector<unsigned char>& bytes, std::vector<vec3>& frame)
{
    // 100 vertices take 1200 bytes. The caller has already compared count with the file size,
    // which bounds this allocation, and it passes the same buffer for each frame to reuse its
    // memory.
    bytes.resize(static_cast<size_t>(count * kVertexBytes));
    if (!file.Read(bytes.data(), bytes.size()))
        return false;
    frame.resize(static_cast<size_t>(count));
    const unsigned char* at = bytes.data();
    for (vec3& vertex : frame) {
        float v[3];
        for (float& value : v) {
            // Values are put together from single bytes, so the result does not depend on the
            // machine's byte order.
            value = BitsFloat(bigEndian ? GetBigUInt32(at) : GetLittleUInt32(at));
            at += 4;
        }
        vertex = Converted(vec3(v[0], v[1], v[2]), settings, negateZ);
        // Tested after the conversion, so a finite stored value that the scale pushes to infinity
        // is refused as well.
        if (!IsFinite(vertex))
            return false;
    }
    return true;
}

bool FitsTarget(const VertexCacheImport& settings, int64_t count)
{
    return settings.m_VertexCount < 0 || settings.m_VertexCount == count;
}

// The frame range of a Maya description: "time" Range "a-b" over
// "cacheTimePerFrame" TimePerFrame. False when the text does not parse or
// either value is missing or unusable.
bool ReadMayaDescription(const QString& path, int32_t& startFrame, int32_t& endFrame)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ShowMessage(Translated("XML file not found. Animation data could not be loaded properly."));
        return false;
    }
    QDomDocument document;
    // Fails without a message; the caller then takes the range from the chunk file's header.
    if (!document.setContent(&file, true))
        return false;
    bool hasRange = false;
    bool hasTimePerFrame = false;
    int64_t rangeStart = 0;
    int64_t rangeEnd = 0;
    int64_t timePerFrame = 0;
    // Looks only at direct children of the root element. If a tag occurs twice, the later one
    // counts.
    for (QDomElement child = document.documentElement().firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("time")) {
            const QStringList parts = child.attribute(QStringLiteral("Range")).split(QLatin1Char('-'));
            bool first = false;
            bool second = false;
            // "250-6000" gives two parts. A range with a negative start, such as "-10-20", splits
            // into three and is not used, so the header decides.
            if (parts.size() == 2) {
                rangeStart = parts[0].toInt(&first);
                rangeEnd = parts[1].toInt(&second);
            }
            hasRange = first && second;
        } else if (child.tagName() == QLatin1String("cacheTimePerFrame")) {
            timePerFrame = child.attribute(QStringLiteral("TimePerFrame")).toInt(&hasTimePerFrame);
        }
    }
    // A time per frame of 0 or less gives no frames: the header is used.
    if (!hasRange || !hasTimePerFrame || timePerFrame <= 0)
        return false;
    // Range "250-6000" with a TimePerFrame of 250 gives frames 1 to 24. The division drops any
    // remainder.
    startFrame = static_cast<int32_t>(rangeStart / timePerFrame);
    endFrame = static_cast<int32_t>(rangeEnd / timePerFrame);
    return true;
}

} // namespace

VertexCacheResult ReadMayaCache(const QString& path, const VertexCacheImport& settings, VertexCacheFrames& frames)
{
    VertexCacheResult result;
    int32_t startFrame = 0;
    int32_t endFrame = 0;
    // Runs before the chunk file is opened, so the message about a missing XML file can appear
    // ahead of one about the cache itself.
    const bool described = ReadMayaDescription(CompanionPath(path, QStringLiteral("xml")), startFrame, endFrame);
    const CacheFile file(path);
    if (!file.Opened(result))
        return result;
    unsigned char header[kMayaHeaderBytes];
    if (!file.Read(header, sizeof header)) {
        ReportDamaged();
        return result;
    }
    if (!described) {
        // The header gives the times in ticks, stored big-endian and read as signed, so a range
        // may start below zero.
        startFrame = static_cast<int32_t>(GetBigUInt32(header + 32)) / kMayaTicksPerFrame;
        endFrame = static_cast<int32_t>(GetBigUInt32(header + 44)) / kMayaTicksPerFrame;
    }
    // Both ends are included, so an equal start and end would mean a single frame, which is
    // refused with its own message.
    if (startFrame == endFrame) {
        ShowMessage(Translated("Failed to load cache data because it has the same start and end frame."));
        return result;
    }
    if (endFrame < startFrame) {
        ReportDamaged();
        return result;
    }

    // Asked before the loop consumes the file. It separates a file that ends after its header,
    // which passes without a message, from one whose groups give no whole frame.
    const bool hasGroups = BytesRemaining(file.Get()) > 0;
    std::vector<unsigned char> bytes;
    // The counter only limits how many groups are read; the time of a frame comes from its group.
    // Being 64-bit, it can step past the largest 32-bit end frame.
    for (int64_t frame = startFrame; frame <= endFrame; ++frame) {
        // A group cut short ends the frames like the end of the file. Tags
        // and sizes are passed over: "FOR4", size, "MYCH", "TIME", 4, the
        // time, "CHNM", the name's length, the name padded to 4 bytes,
        // "SIZE", 4, the vertex count, "FVCA", its byte count.
        unsigned char tag[4];
        uint32_t ticks = 0;
        uint32_t nameBytes = 0;
        // The 16 bytes are the size, "MYCH", "TIME" and the 4 before the time; the next 4 are
        // "CHNM".
        if (!file.Read(tag, sizeof tag) || !file.Skip(16) || !file.ReadBig(ticks) || !file.Skip(4)
            || !file.ReadBig(nameBytes))
            break;
        // Rounds up to a multiple of 4: 13 becomes 16 and 12 stays 12. In 64 bits the addition
        // cannot wrap for a huge length.
        const int64_t padded = (int64_t(nameBytes) + 3) / 4 * 4;
        uint32_t count = 0;
        if (!file.Skip(padded) || !file.Skip(8) || !file.ReadBig(count) || !file.Skip(8))
            break;
        // Checked before ReadFrame allocates. Leaving the loop keeps the frames read so far.
        if (!HasBytesFor(file.Get(), count, kVertexBytes))
            break;
        // Frames read earlier stay in the list, but m_Read is still false.
        if (!FitsTarget(settings, count))
            return result;
        frames.m_Frames.emplace_back();
        if (!ReadFrame(file, count, true, false, settings, bytes, frames.m_Frames.back())) {
            ReportDamaged();
            // One bad frame discards all of them, including the good ones before it.
            frames = VertexCacheFrames();
            return result;
        }
        // Ticks over ticks per frame gives frames, and over frames per second gives seconds. The
        // cast to signed keeps times before zero negative.
        const float seconds = static_cast<float>(static_cast<int32_t>(ticks))
            / (static_cast<float>(kMayaTicksPerFrame) * kCacheFramesPerSecond) * settings.m_TimeScale;
        if (!std::isfinite(seconds)) {
            ReportDamaged();
            frames = VertexCacheFrames();
            return result;
        }
        // Added only once its frame is complete, so both lists keep the same length.
        frames.m_Times.push_back(seconds);
    }
    // Groups whose counts reach past the file: not one frame is whole.
    if (frames.m_Frames.empty() && hasGroups)
        ReportDamaged();
    result.m_Read = !frames.m_Frames.empty();
    return result;
}

VertexCacheResult ReadPointCache2(const QString& path, const VertexCacheImport& settings, VertexCacheFrames& frames)
{
    VertexCacheResult result;
    const CacheFile file(path);
    if (!file.Opened(result))
        return result;
    unsigned char header[kPointCacheHeaderBytes];
    if (!file.Read(header, sizeof header)) {
        ReportDamaged();
        return result;
    }
    const int32_t count = static_cast<int32_t>(GetLittleUInt32(header + 16));
    const float startFrame = BitsFloat(GetLittleUInt32(header + 20));
    const float sampleRate = BitsFloat(GetLittleUInt32(header + 24));
    const int32_t samples = static_cast<int32_t>(GetLittleUInt32(header + 28));
    // The lower limit also catches zero and negative rates, so the division cannot be by zero.
    const float duration
        = settings.m_FrameRate < kSmallestFrameRate ? kDefaultFrameDuration : 1.0f / settings.m_FrameRate;
    // At 25 frames per second a frame lasts 0.04 s; a sample rate of 2 then gives a step of 0.08
    // s, and a start frame of 10 gives 0.4 s.
    frames.m_TimeStep = duration * sampleRate;
    frames.m_StartTime = startFrame * duration;
    // A count of 0 has to be refused before the division below, which uses it as a divisor.
    if (count <= 0 || samples < 0 || !std::isfinite(frames.m_TimeStep) || !std::isfinite(frames.m_StartTime)) {
        ReportDamaged();
        return result;
    }
    if (!FitsTarget(settings, count))
        return result;
    // A last sample cut short is left out.
    const int64_t complete = std::min<int64_t>(samples, BytesRemaining(file.Get()) / (kVertexBytes * count));
    // With 100 vertices a sample takes 1200 bytes, so 3000 remaining bytes hold 2 whole samples.
    // None at all is damage, unless the header asks for none.
    if (complete == 0 && samples > 0) {
        ReportDamaged();
        return result;
    }
    std::vector<unsigned char> bytes;
    frames.m_Frames.resize(static_cast<size_t>(complete));
    for (std::vector<vec3>& frame : frames.m_Frames) {
        // The samples counted here are whole, so what is mainly left to fail is a position that is
        // not finite.
        if (!ReadFrame(file, count, false, false, settings, bytes, frame)) {
            ReportDamaged();
            frames = VertexCacheFrames();
            return result;
        }
    }
    result.m_Read = !frames.m_Frames.empty();
    return result;
}

VertexCacheResult ReadMdd(const QString& path, const VertexCacheImport& settings, VertexCacheFrames& frames)
{
    VertexCacheResult result;
    const CacheFile file(path);
    if (!file.Opened(result))
        return result;
    uint32_t frameCount = 0;
    uint32_t count = 0;
    if (!file.ReadBig(frameCount) || !file.ReadBig(count)) {
        ReportDamaged();
        return result;
    }
    // Read as signed, so 0xFFFFFFFF becomes -1 and is refused below.
    const int64_t f = static_cast<int32_t>(frameCount);
    const int64_t n = static_cast<int32_t>(count);
    // The times and the frames must both be in the file.
    if (f < 0 || n < 0 || (n > 0 && f > BytesRemaining(file.Get()) / (4 + kVertexBytes * n))
        || !HasBytesFor(file.Get(), f, 4)) {
        // A frame needs 4 bytes for its time plus 12 per vertex: 5 frames of 10 vertices need 620
        // bytes. Dividing avoids an overflowing product. With no vertices only the times are
        // checked. A short file is refused whole, not trimmed to its complete frames.
        ReportDamaged();
        return result;
    }
    if (!FitsTarget(settings, n))
        return result;
    // All times are stored ahead of the first frame, so they are read in a pass of their own.
    frames.m_Times.resize(static_cast<size_t>(f));
    for (float& time : frames.m_Times) {
        uint32_t bits = 0;
        // The result is not tested because the size check above has already found these bytes in
        // the file.
        file.ReadBig(bits);
        time = BitsFloat(bits) * settings.m_TimeScale;
        if (!std::isfinite(time)) {
            ReportDamaged();
            frames = VertexCacheFrames();
            return result;
        }
    }
    std::vector<unsigned char> bytes;
    frames.m_Frames.resize(static_cast<size_t>(f));
    for (std::vector<vec3>& frame : frames.m_Frames) {
        if (!ReadFrame(file, n, true, true, settings, bytes, frame)) {
            ReportDamaged();
            frames = VertexCacheFrames();
            return result;
        }
    }
    // A file that gives zero frames ends here unread and without a message.
    result.m_Read = !frames.m_Frames.empty();
    return result;
}

} // namespace Tandrel
