#include "PatternEditor/Geometry/Pin.h"

#include "Common/BinaryIO.h"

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

void Pin::Write(FILE* file) const
{
    WriteFloat(file, m_parameter);
    WriteFloat(file, m_position.x);
    WriteFloat(file, m_position.y);
    WriteInt32(file, m_vertex);
    WriteByte(file, m_attached ? 1 : 0);
    WriteInt32(file, m_collider);
    WriteInt32(file, m_triangle);
    WriteFloat(file, m_barycentric.x);
    WriteFloat(file, m_barycentric.y);
    WriteFloat(file, m_barycentric.z);
    WriteInt32(file, m_colliderTriangleCount);
    WriteInt32(file, m_colliderVertexCount);
}

bool Pin::Read(FILE* file)
{
    ZeroFields();
    std::uint8_t attached = 0;
    const bool ok = ReadFloat(file, m_parameter) && ReadFloat(file, m_position.x) && ReadFloat(file, m_position.y)
        && ReadInt32(file, m_vertex) && ReadByte(file, attached) && ReadInt32(file, m_collider)
        && ReadInt32(file, m_triangle) && ReadFloat(file, m_barycentric.x) && ReadFloat(file, m_barycentric.y)
        && ReadFloat(file, m_barycentric.z) && ReadInt32(file, m_colliderTriangleCount)
        && ReadInt32(file, m_colliderVertexCount);
    if (!ok) {
        ZeroFields();
        return false;
    }
    m_attached = attached != 0;
    return true;
}

} // namespace Tandrel
