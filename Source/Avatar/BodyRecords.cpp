// The binary records of the avatar size file: bodies, length and girth
// definitions and body segments. Every read checks its counts against the
// bytes left and reads into a fresh record, which replaces the caller's only
// when it was read whole.
#include "Avatar/Body.h"
#include "Avatar/BodySegment.h"
#include "Avatar/Measurement.h"

#include "Common/BinaryIO.h"
#include "Common/StringIO.h"


namespace Tandrel {

namespace {

// Sixteen 4-byte floats.
constexpr int64_t kMatrixBytes = 64;
constexpr int64_t kPointBytes = 12;
// A landmark holds at least its name's count and its matrix.
constexpr int64_t kLandmarkBytes = 4 + kMatrixBytes;

// Matrices and points travel as raw memory, so padding or a changed element type would alter the
// file layout; this stops the build instead.
static_assert(sizeof(mat4) == kMatrixBytes && sizeof(vec3) == kPointBytes);

// A count-prefixed list of 4-byte values, read in one block (the file is
// little-endian, as the program's platforms are).
template <typename T> bool ReadList(FILE* file, std::vector<T>& values)
{
    static_assert(sizeof(T) == 4);
    int32_t count = 0;
    // The count is tested before the resize, because it comes from the file and sets the size of
    // the allocation. Eleven floats, for example, need 44 bytes after the count.
    if (!ReadInt32(file, count) || !HasBytesFor(file, count, 4))
        return false;
    values.resize(static_cast<size_t>(count));
    // An empty list consists of its count alone; data() of an empty vector may be null, so no
    // block is read.
    return count == 0 || ReadBytes(file, values.data(), values.size() * 4);
}

template <typename T> bool WriteList(FILE* file, const std::vector<T>& values)
{
    return WriteInt32(file, static_cast<int32_t>(values.size()))
        && (values.empty() || WriteBytes(file, values.data(), values.size() * sizeof(T)));
}

} // namespace

// Record order: name, landmark count, a name and matrix per landmark, lengths, girths, point
// count, points. Read takes the fields in the same order, so a change here needs the same change
// there.
bool Body::Write(FILE* file) const
{
    bool ok = true;
    WriteString(file, m_Name);
    ok = ok && WriteInt32(file, static_cast<int32_t>(m_Landmarks.size()));
    for (const BodyLandmark& landmark : m_Landmarks) {
        WriteString(file, landmark.m_Name);
        ok = ok && WriteBytes(file, landmark.m_Matrix.m, kMatrixBytes);
    }
    ok = ok && WriteList(file, m_Lengths) && WriteList(file, m_Girths);
    ok = ok && WriteInt32(file, static_cast<int32_t>(m_Points.size()));
    ok = ok && (m_Points.empty() || WriteBytes(file, m_Points.data(), m_Points.size() * kPointBytes));
    // The results of the string writes do not enter ok, so the stream's error flag is asked last.
    // That flag is sticky: an error from before this call also gives false.
    return ok && !std::ferror(file);
}

// Fills a local body and assigns it at the very end, so each early return leaves this one as it
// was. The file position is not restored on failure, so the next record cannot simply be read from
// there.
bool Body::Read(FILE* file)
{
    Body read;
    int32_t count = 0;
    // The size test is a lower bound, as names add their own bytes: 10 landmarks need at least 680
    // bytes left.
    if (!ReadString(file, read.m_Name) || !ReadInt32(file, count) || !HasBytesFor(file, count, kLandmarkBytes))
        return false;
    read.m_Landmarks.resize(static_cast<size_t>(count));
    for (BodyLandmark& landmark : read.m_Landmarks) {
        if (!ReadString(file, landmark.m_Name) || !ReadBytes(file, landmark.m_Matrix.m, kMatrixBytes))
            return false;
    }
    // The landmark count is no longer needed here, so the variable is reused for the points.
    if (!ReadList(file, read.m_Lengths) || !ReadList(file, read.m_Girths) || !ReadInt32(file, count)
        || !HasBytesFor(file, count, kPointBytes))
        return false;
    read.m_Points.resize(static_cast<size_t>(count));
    if (count > 0 && !ReadBytes(file, read.m_Points.data(), read.m_Points.size() * kPointBytes))
        return false;
    *this = std::move(read);
    return true;
}

// Record order: name, joint list, one byte for the flag, minimum, maximum.
bool LengthMeasurement::Write(FILE* file) const
{
    WriteString(file, m_Name);
    return WriteList(file, m_JointIndices) && WriteByte(file, m_FixFirstJoint ? 1 : 0) && WriteFloat(file, m_Min)
        && WriteFloat(file, m_Max);
}

bool LengthMeasurement::Read(FILE* file)
{
    LengthMeasurement read;
    uint8_t fixFirst = 0;
    if (!ReadString(file, read.m_Name) || !ReadList(file, read.m_JointIndices) || !ReadByte(file, fixFirst)
        || !ReadFloat(file, read.m_Min) || !ReadFloat(file, read.m_Max))
        return false;
    // Write stores 0 or 1, but any nonzero byte reads as true.
    read.m_FixFirstJoint = fixFirst != 0;
    *this = std::move(read);
    return true;
}

bool GirthMeasurement::Write(FILE* file) const
{
    WriteString(file, m_Name);
    return WriteFloat(file, m_Min) && WriteFloat(file, m_Max);
}

bool GirthMeasurement::Read(FILE* file)
{
    GirthMeasurement read;
    if (!ReadString(file, read.m_Name) || !ReadFloat(file, read.m_Min) || !ReadFloat(file, read.m_Max))
        return false;
    *this = std::move(read);
    return true;
}

// Vertex indices and weights are two lists with their own counts, paired by position. The joint
// indices are stored signed, so a negative end joint keeps its meaning after reading.
bool BodySegment::Write(FILE* file) const
{
    WriteString(file, m_Name);
    return WriteList(file, m_VertexIndices) && WriteList(file, m_Weights) && WriteInt32(file, m_JointIndex0)
        && WriteInt32(file, m_JointIndex1) && WriteInt32(file, m_FatnessIndex);
}

bool BodySegment::Read(FILE* file)
{
    BodySegment read;
    if (!ReadString(file, read.m_Name) || !ReadList(file, read.m_VertexIndices) || !ReadList(file, read.m_Weights)
        || !ReadInt32(file, read.m_JointIndex0) || !ReadInt32(file, read.m_JointIndex1)
        || !ReadInt32(file, read.m_FatnessIndex))
        return false;
    *this = std::move(read);
    return true;
}

} // namespace Tandrel
