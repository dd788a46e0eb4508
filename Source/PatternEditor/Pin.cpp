/*
 * Keeps the state of one pin and moves it to and from a binary record. The constructors start from
 * zeroed fields, so a new pin is unattached unless the record it is read from says otherwise;
 * Activate attaches it later. Write and Read must go through the same fields in the same order and
 * widths, because the record carries no tags or version of its own.
 */
#include "PatternEditor/Pin.h"

#include "PatternEditor/RecordIO.h"

namespace Tandrel {

Pin::Pin(float parameter, std::int32_t vertex)
{
    ZeroFields();
    m_parameter = parameter;
    m_vertex = vertex;
}

Pin::Pin(const vec2& position, std::int32_t vertex)
{
    ZeroFields();
    m_position = position;
    m_vertex = vertex;
}

Pin::Pin(FILE* file)
{
    Read(file);
}

void Pin::ZeroFields()
{
    m_parameter = 0.0f;
    m_position = vec2(0.0f, 0.0f);
    m_vertex = 0;
    m_attached = false;
    m_collider = 0;
    m_triangle = 0;
    m_barycentric = vec3(0.0f, 0.0f, 0.0f);
    m_colliderTriangleCount = 0;
    m_colliderVertexCount = 0;
    m_hasStoredPosition = 0;
    m_storedPosition = vec3(0.0f, 0.0f, 0.0f);
}

// Replaces the whole attachment at once. The pin's own vertex, parameter and stored position stay
// as they were.
void Pin::Activate(std::int32_t collider, std::int32_t triangle, const vec3& barycentric,
    std::int32_t colliderTriangleCount, std::int32_t colliderVertexCount)
{
    m_attached = true;
    m_collider = collider;
    m_triangle = triangle;
    m_barycentric = barycentric;
    m_colliderTriangleCount = colliderTriangleCount;
    m_colliderVertexCount = colliderVertexCount;
}

void Pin::SetStoredPosition(const vec3& position)
{
    m_hasStoredPosition = 1;
    m_storedPosition = position;
}

void Pin::ClearStoredPosition()
{
    m_hasStoredPosition = 0;
    m_storedPosition = vec3(0.0f, 0.0f, 0.0f);
}

// A record takes 45 bytes: eleven four-byte values and one byte for the attached flag. The stored
// position is not written, so a pin read back has none.
void Pin::Write(FILE* file) const
{
    RecordIO::WriteFloat(file, m_parameter);
    RecordIO::WriteFloat(file, m_position.x);
    RecordIO::WriteFloat(file, m_position.y);
    RecordIO::WriteInt32(file, m_vertex);
    RecordIO::WriteByte(file, m_attached ? 1 : 0);
    RecordIO::WriteInt32(file, m_collider);
    RecordIO::WriteInt32(file, m_triangle);
    RecordIO::WriteFloat(file, m_barycentric.x);
    RecordIO::WriteFloat(file, m_barycentric.y);
    RecordIO::WriteFloat(file, m_barycentric.z);
    RecordIO::WriteInt32(file, m_colliderTriangleCount);
    RecordIO::WriteInt32(file, m_colliderVertexCount);
}

bool Pin::Read(FILE* file)
{
    ZeroFields();
    std::uint8_t attached = 0;
    // The chain stops at the first field that fails, which leaves the file position somewhere
    // inside the record.
    const bool ok = RecordIO::ReadFloat(file, m_parameter) && RecordIO::ReadFloat(file, m_position.x)
        && RecordIO::ReadFloat(file, m_position.y) && RecordIO::ReadInt32(file, m_vertex)
        && RecordIO::ReadByte(file, attached) && RecordIO::ReadInt32(file, m_collider)
        && RecordIO::ReadInt32(file, m_triangle) && RecordIO::ReadFloat(file, m_barycentric.x)
        && RecordIO::ReadFloat(file, m_barycentric.y) && RecordIO::ReadFloat(file, m_barycentric.z)
        && RecordIO::ReadInt32(file, m_colliderTriangleCount) && RecordIO::ReadInt32(file, m_colliderVertexCount);
    // Fields ahead of the failing one are already filled, so they are zeroed again rather than
    // left half read.
    if (!ok) {
        ZeroFields();
        return false;
    }
    m_attached = attached != 0;
    return true;
}

} // namespace Tandrel
