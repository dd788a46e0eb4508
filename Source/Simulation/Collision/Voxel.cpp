#include "Simulation/Collision/Voxel.h"

#include "Common/ErrorReport.h"
#include "Simulation/Meshes/InteractiveEdge.h"
#include "Simulation/Meshes/InteractiveTriangle.h"
#include "Simulation/Meshes/InteractiveVertex.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Tandrel {

namespace {

constexpr int64_t LargestSearched = 2147483647;
// Keeps cell coordinates of far-off or non-finite values inside the int
// range, so that the cell arithmetic never overflows.
constexpr double CellLimit = 1073741823.0;

} // namespace

bool IsPrimeCandidate(uint32_t x)
{
    if (x % 3 == 0 || x % 2 == 0)
        return false;
    const uint32_t limit = static_cast<uint32_t>(std::sqrt(static_cast<double>(x)));
    uint32_t step = 2;
    for (uint32_t divisor = 5; divisor <= limit; divisor += step, step = 6 - step) {
        if (x % divisor == 0)
            return false;
    }
    return true;
}

uint32_t NearestPrime(int32_t n)
{
    const int64_t request = n < 0 ? 0 : n;
    int64_t lower = request % 2 != 0 ? request : request - 1;
    while (lower > 1 && !IsPrimeCandidate(static_cast<uint32_t>(lower)))
        lower -= 2;
    int64_t upper = request % 2 != 0 ? request : request + 1;
    while (upper < LargestSearched && !IsPrimeCandidate(static_cast<uint32_t>(upper)))
        upper += 2;
    return static_cast<uint32_t>(request - lower < upper - request ? lower : upper);
}

Voxel::~Voxel()
{
    Release();
}

void Voxel::ResetFields()
{
    m_Lists.clear();
    m_Counts.clear();
    m_TableSize = 0;
    m_CapacityStep = 0;
}

void Voxel::Release()
{
    std::vector<std::vector<uint32_t>>().swap(m_Lists);
    std::vector<uint32_t>().swap(m_Counts);
    m_TableSize = 0;
    m_CapacityStep = 0;
}

void Voxel::Initialize(int32_t requestedBuckets, uint32_t capacityStep)
{
    m_TableSize = NearestPrime(requestedBuckets);
    m_CapacityStep = capacityStep;
    m_Lists.assign(m_TableSize, std::vector<uint32_t>(capacityStep));
    m_Counts.assign(m_TableSize, 0);
}

int32_t Voxel::CellOf(float value) const
{
    double cell = std::trunc(static_cast<double>(value) / static_cast<double>(m_CellSize));
    if (!(cell > -CellLimit))
        cell = std::isnan(cell) ? 0.0 : -CellLimit;
    if (cell > CellLimit)
        cell = CellLimit;
    return static_cast<int32_t>(cell);
}

void Voxel::GetCell2D(const vec2& point, int32_t& x, int32_t& y) const
{
    x = CellOf(point.x) - m_OriginX;
    y = CellOf(point.y) - m_OriginY;
}

void Voxel::GetCell3D(const vec3& point, int32_t& x, int32_t& y, int32_t& z) const
{
    x = CellOf(point.x) - m_OriginX;
    y = CellOf(point.y) - m_OriginY;
    z = CellOf(point.z) - m_OriginZ;
}

uint32_t Voxel::GetBucket2D(int32_t x, int32_t y) const
{
    const uint32_t hash = 33u * static_cast<uint32_t>(x) + static_cast<uint32_t>(y) + 5859909u;
    return hash % m_TableSize;
}

uint32_t Voxel::GetBucket3D(int32_t x, int32_t y, int32_t z) const
{
    const uint32_t hash = 0x8DA6B343u * static_cast<uint32_t>(x) + 0xD8163841u * static_cast<uint32_t>(y)
        + 0xCB1AB31Fu * static_cast<uint32_t>(z);
    return hash % m_TableSize;
}

void Voxel::GrowMinimum(float* minimum, const float* box, int axes)
{
    for (int axis = 0; axis < axes; ++axis) {
        if (box[axis] < minimum[axis])
            minimum[axis] = box[axis];
    }
}

void Voxel::CheckInitialized() const
{
    TD_CHECK(m_TableSize > 0 && m_CapacityStep > 0);
}

void Voxel::BeginBuild(const float* minimum, int axes)
{
    CheckInitialized();
    // The origin sits one cell below the lowest box, so every registered
    // element lies in cells 1 and up.
    int32_t* const origin[3] = {&m_OriginX, &m_OriginY, &m_OriginZ};
    for (int axis = 0; axis < axes; ++axis)
        *origin[axis] = CellOf(minimum[axis]) - 1;
    std::fill(m_Counts.begin(), m_Counts.end(), 0u);
}

void Voxel::Append(uint32_t bucket, uint32_t element)
{
    std::vector<uint32_t>& list = m_Lists[bucket];
    uint32_t& count = m_Counts[bucket];
    if (count > 0 && count % m_CapacityStep == 0 && count >= list.size())
        list.resize(count + m_CapacityStep);
    list[count++] = element;
}

void Voxel::Register2D(uint32_t element, const float* box)
{
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    GetCell2D(vec2(box[0], box[1]), x0, y0);
    GetCell2D(vec2(box[2], box[3]), x1, y1);
    for (int32_t x = x0; x <= x1; ++x)
        for (int32_t y = y0; y <= y1; ++y)
            Append(GetBucket2D(x, y), element);
}

void Voxel::Register3D(uint32_t element, const float* box)
{
    int32_t x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    GetCell3D(vec3(box[0], box[1], box[2]), x0, y0, z0);
    GetCell3D(vec3(box[3], box[4], box[5]), x1, y1, z1);
    for (int32_t x = x0; x <= x1; ++x)
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t z = z0; z <= z1; ++z)
                Append(GetBucket3D(x, y, z), element);
}

void Voxel::BuildTriangles(uint32_t count, const InteractiveTriangle* triangles, const int32_t* flags)
{
    m_ContentKind = TriangleContent;
    if (m_TableSize == 0 || count == 0)
        return;
    float minimum[3] = {MaxFloat, MaxFloat, MaxFloat};
    for (uint32_t i = 0; i < count; ++i) {
        if (!flags || flags[i] > 0)
            GrowMinimum(minimum, triangles[i].m_Box, 3);
    }
    BeginBuild(minimum, 3);
    for (uint32_t i = 0; i < count; ++i) {
        if (!flags || flags[i] > 0)
            Register3D(i, triangles[i].m_Box);
    }
}

void Voxel::BuildMovingTriangles(uint32_t count, const InteractiveTriangle* triangles)
{
    m_ContentKind = TriangleContent;
    if (m_TableSize == 0 || count == 0)
        return;
    float minimum[3] = {MaxFloat, MaxFloat, MaxFloat};
    for (uint32_t i = 0; i < count; ++i) {
        if (triangles[i].IsPresent())
            GrowMinimum(minimum, triangles[i].m_Box, 3);
    }
    BeginBuild(minimum, 3);
    for (uint32_t i = 0; i < count; ++i) {
        if (triangles[i].IsPresent())
            Register3D(i, triangles[i].m_Box);
    }
}

void Voxel::BuildEdges(uint32_t count, const InteractiveEdge* edges, const uint8_t* flags)
{
    m_ContentKind = EdgeContent;
    if (m_TableSize == 0 || count == 0)
        return;
    float minimum[3] = {MaxFloat, MaxFloat, MaxFloat};
    for (uint32_t j = 0; j < count; ++j) {
        if (!flags || flags[j] != 0)
            GrowMinimum(minimum, edges[j].m_Box, 3);
    }
    BeginBuild(minimum, 3);
    for (uint32_t j = 0; j < count; ++j) {
        if (!flags || flags[j] != 0)
            Register3D(j, edges[j].m_Box);
    }
}

void Voxel::BuildVertices(uint32_t count, const InteractiveVertex* vertices)
{
    m_ContentKind = VertexContent;
    if (m_TableSize == 0 || count == 0)
        return;
    float minimum[3] = {MaxFloat, MaxFloat, MaxFloat};
    for (uint32_t i = 0; i < count; ++i) {
        if (vertices[i].IsPresent())
            GrowMinimum(minimum, vertices[i].m_Box, 3);
    }
    BeginBuild(minimum, 3);
    for (uint32_t i = 0; i < count; ++i) {
        if (vertices[i].IsPresent())
            Register3D(i, vertices[i].m_Box);
    }
}

} // namespace Tandrel
