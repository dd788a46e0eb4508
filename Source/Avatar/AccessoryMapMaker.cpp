#include "Avatar/AccessoryMapMaker.h"

#include "Avatar/Avatar.h"
#include "Avatar/SkinController.h"
#include "Common/AtomicSave.h"
#include "Common/CNumericLocaleScope.h"
#include "Common/Collada/ColladaLoader.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <limits>

namespace Tandrel {

namespace {

constexpr uint32_t kProgressSteps = 15;
constexpr int kMakeFileProgress = 95;
const char* const kBodySkinNode = "bodyShape_skin";

const QLatin1String kColladaSuffix(".dae");
const QLatin1String kMapSuffix(".acc");

} // namespace

float AccessoryMapMaker::ComputeTriangleBoxes(const std::vector<vec3>& positions, const std::vector<uint32_t>& indices,
    float offset, std::vector<TriangleBox>& boxes)
{
    const size_t triangles = indices.size() / 3;
    boxes.resize(triangles);
    double edgeSum = 0.0;
    for (size_t i = 0; i < triangles; ++i) {
        TriangleBox& box = boxes[i];
        for (int c = 0; c < 3; ++c)
            box.vertices[c] = indices[3 * i + static_cast<size_t>(c)];
        const vec3& a = positions[box.vertices[0]];
        const vec3& b = positions[box.vertices[1]];
        const vec3& c = positions[box.vertices[2]];
        const float corner[3][3] = {{a.x, a.y, a.z}, {b.x, b.y, b.z}, {c.x, c.y, c.z}};
        for (int axis = 0; axis < 3; ++axis) {
            float low = std::min(corner[0][axis], corner[1][axis]);
            float high = std::max(corner[0][axis], corner[1][axis]);
            low = std::min(low, corner[2][axis]) - offset;
            high = std::max(high, corner[2][axis]) + offset;
            box.box[axis] = low;
            box.box[3 + axis] = high;
            edgeSum += static_cast<double>(high - low);
        }
    }
    return triangles == 0 ? 0.0f : static_cast<float>(edgeSum / (3.0 * static_cast<double>(triangles)));
}

bool AccessoryMapMaker::Prepare(const SkinController& body, float offset)
{
    const uint32_t triangles = body.GetTriangleCount();
    if (body.GetVertexCount() == 0 || triangles == 0)
        return false;
    m_Positions = body.m_Positions;
    m_Offset = offset;
    const float cellSize = ComputeTriangleBoxes(m_Positions, body.m_Indices, offset, m_Boxes);
    m_Grid.Release();
    m_Grid.Initialize(static_cast<int32_t>(std::min<uint64_t>(
                          uint64_t {kSlotsPerTriangle} * triangles, std::numeric_limits<int32_t>::max())),
        kSlotCapacity);
    m_Grid.SetCellSize(cellSize);
    if (m_Grid.GetTableSize() == 0 || !(cellSize > 0.0f))
        return false;
    m_Grid.Build3D(m_Boxes, [](const TriangleBox& box) { return box.box; });
    for (int axis = 0; axis < 3; ++axis) {
        m_FirstCell[axis] = std::numeric_limits<int32_t>::max();
        m_LastCell[axis] = std::numeric_limits<int32_t>::min();
    }
    for (const TriangleBox& box : m_Boxes) {
        int32_t low[3], high[3];
        m_Grid.GetCell3D(vec3(box.box[0], box.box[1], box.box[2]), low[0], low[1], low[2]);
        m_Grid.GetCell3D(vec3(box.box[3], box.box[4], box.box[5]), high[0], high[1], high[2]);
        for (int axis = 0; axis < 3; ++axis) {
            m_FirstCell[axis] = std::min(m_FirstCell[axis], low[axis]);
            m_LastCell[axis] = std::max(m_LastCell[axis], high[axis]);
        }
    }
    return true;
}

namespace {

// How far the computed distance of a triangle may fall below its box's
// (rounding, mm): a triangle is passed over only when its box is farther
// than the best distance by more than this.
constexpr float kBoundMargin = 1e-3f;

// The squared distance from the point to the triangle's own box (the grown
// box less the offset): no point of the triangle is nearer.
float BoxDistanceSquared(const AccessoryMapMaker::TriangleBox& box, float offset, const vec3& p)
{
    const float v[3] = {p.x, p.y, p.z};
    float squared = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float low = box.box[axis] + offset;
        const float high = box.box[3 + axis] - offset;
        const float outside = v[axis] < low ? low - v[axis] : (v[axis] > high ? v[axis] - high : 0.0f);
        squared += outside * outside;
    }
    return squared;
}

} // namespace

bool AccessoryMapMaker::NearestInSlot(
    const SkinController& body, const vec3& position, uint32_t slot, float& best, uint32_t& triangle) const
{
    const uint32_t* listed = m_Grid.GetBucketEntries(slot);
    const uint32_t count = m_Grid.GetBucketCount(slot);
    // In list order, a triangle replaces the best only when strictly nearer,
    // so the first listed of equally near ones wins and a degenerate one
    // (NoDistance) never does; one whose own box lies beyond the best cannot
    // replace it and is passed over unmeasured.
    bool found = false;
    for (uint32_t i = 0; i < count; ++i) {
        const float reach = best + kBoundMargin;
        if (best < Mesh::NoDistance && BoxDistanceSquared(m_Boxes[listed[i]], m_Offset, position) > reach * reach)
            continue;
        float s = 0.0f, t = 0.0f;
        // The skin's own positions, not its collision surface, as the
        // projection uses them.
        const float distance = body.Mesh::DistanceToTriangle(listed[i], position, s, t);
        if (distance < best) {
            best = distance;
            triangle = listed[i];
            found = true;
        }
    }
    return found;
}

bool AccessoryMapMaker::NearestOutward(
    const SkinController& body, const vec3& position, float& best, uint32_t& triangle) const
{
    int32_t cell[3] = {0, 0, 0};
    m_Grid.GetCell3D(position, cell[0], cell[1], cell[2]);
    // Beyond this ring no cell holds a box.
    int64_t reach = 0;
    for (int axis = 0; axis < 3; ++axis) {
        reach = std::max({reach, std::abs(int64_t {cell[axis]} - m_FirstCell[axis]),
            std::abs(int64_t {cell[axis]} - m_LastCell[axis])});
    }
    const double cellSize = m_Grid.GetCellSize();
    uint64_t visited = 1;
    bool found = false;
    for (int64_t r = 1; r <= reach; ++r) {
        // A triangle listed in no cell nearer than ring r lies at least
        // r - 1 whole cells away.
        if (found && best <= static_cast<double>(r - 1) * cellSize)
            return true;
        const uint64_t side = static_cast<uint64_t>(2 * r + 1);
        const uint64_t inner = side - 2;
        const uint64_t ringCells = side * side * side - inner * inner * inner;
        // Measuring every triangle is then cheaper than walking the rings.
        if (visited + ringCells > m_Grid.GetTableSize())
            return NearestOfAll(body, position, best, triangle) || found;
        visited += ringCells;
        for (int64_t dx = -r; dx <= r; ++dx) {
            for (int64_t dy = -r; dy <= r; ++dy) {
                const bool onFace = std::abs(dx) == r || std::abs(dy) == r;
                for (int64_t dz = -r; dz <= r; dz += onFace ? 1 : 2 * r) {
                    const uint32_t slot = m_Grid.GetBucket3D(static_cast<int32_t>(cell[0] + dx),
                        static_cast<int32_t>(cell[1] + dy), static_cast<int32_t>(cell[2] + dz));
                    found = NearestInSlot(body, position, slot, best, triangle) || found;
                }
            }
        }
    }
    // Only degenerate triangles near the grid: any other one of the skin.
    return found || NearestOfAll(body, position, best, triangle);
}

bool AccessoryMapMaker::NearestOfAll(
    const SkinController& body, const vec3& position, float& best, uint32_t& triangle) const
{
    bool found = false;
    for (uint32_t t = 0; t < m_Boxes.size(); ++t) {
        float s = 0.0f, u = 0.0f;
        const float distance = body.Mesh::DistanceToTriangle(t, position, s, u);
        if (distance < best) {
            best = distance;
            triangle = t;
            found = true;
        }
    }
    return found;
}

bool AccessoryMapMaker::MapPosition(const SkinController& body, const vec3& position, AccessoryMapEntry& entry) const
{
    int32_t x = 0, y = 0, z = 0;
    m_Grid.GetCell3D(position, x, y, z);
    float best = Mesh::NoDistance;
    uint32_t triangle = 0;
    // A vertex whose own slot lists no usable triangle takes the nearest
    // one found by searching outward, so that every vertex has its entry.
    if (!NearestInSlot(body, position, m_Grid.GetBucket3D(x, y, z), best, triangle)
        && !NearestOutward(body, position, best, triangle))
        return false;
    entry.triangle = triangle;
    float uv[2] = {0.0f, 0.0f};
    const float h = body.ClosestPointOnTriangle(entry.triangle, position, uv);
    if (h == Mesh::NoDistance)
        return false;
    entry.s = uv[0];
    entry.t = uv[1];
    entry.h = h;
    return true;
}

void AccessoryMapMaker::MapPositions(const SkinController& body, const std::vector<vec3>& positions,
    std::vector<AccessoryMapEntry>& entries, const Progress& progress) const
{
    // A skin of fewer vertices than steps still advances by one per vertex.
    const uint32_t step = std::max<uint32_t>(1, static_cast<uint32_t>(positions.size()) / kProgressSteps);
    int shown = -1;
    for (uint32_t k = 0; k < positions.size(); ++k) {
        if (k % step == 0) {
            const int percent = std::min(kCalculateProgressEnd, kCalculateProgressStart + static_cast<int>(k / step));
            if (progress && percent != shown)
                progress(percent);
            shown = percent;
        }
        AccessoryMapEntry entry;
        if (MapPosition(body, positions[k], entry))
            entries.push_back(entry);
    }
}

namespace {

const SkinController* FindBodySkin()
{
    std::vector<SkinController*> skins;
    g_Library.GetAvatar().CollectSkinControllers(skins);
    for (const SkinController* skin : skins) {
        if (skin->GetParent() && skin->GetParent()->GetName() == QLatin1String(kBodySkinNode))
            return skin;
    }
    return nullptr;
}

} // namespace

AccessoryMapResult MakeAccessoryMapFile(const QString& accessoryPath, float offset,
    const AccessoryMapProgress& progress, const std::function<void(Transformer3D* copy)>& remove, AccessoryMap* made)
{
    ColladaLoader loader;
    Transformer3D* accessory = loader.LoadFile(accessoryPath, true, 1.0f, false);
    const SkinController* body = FindBodySkin();
    AccessoryMapMaker maker;
    if (!accessory || !body || !maker.Prepare(*body, offset)) {
        if (accessory)
            remove(accessory);
        return AccessoryMapResult::NothingToMap;
    }
    progress(AccessoryMapStage::Calculate, AccessoryMapMaker::kCalculateProgressStart);
    std::vector<SkinController*> skins;
    accessory->CollectSkinControllers(skins);
    AccessoryMap map;
    map.bodyName = body->GetParent()->GetName();
    size_t vertices = 0;
    for (const SkinController* skin : skins) {
        maker.MapPositions(*body, skin->m_Positions, map.entries,
            [&progress](int percent) { progress(AccessoryMapStage::Calculate, percent); });
        vertices += skin->m_Positions.size();
    }
    // A body of degenerate triangles leaves vertices without an entry: the
    // map would not fit the accessory.
    if (map.entries.size() != vertices) {
        remove(accessory);
        return AccessoryMapResult::NothingToMap;
    }
    progress(AccessoryMapStage::MakeFile, kMakeFileProgress);
    const bool written = WriteAccessoryMap(AccessoryMapPath(accessoryPath), map);
    remove(accessory);
    if (made)
        *made = std::move(map);
    return written ? AccessoryMapResult::Written : AccessoryMapResult::NotWritten;
}

QString AccessoryMapPath(const QString& accessoryPath)
{
    if (!accessoryPath.endsWith(kColladaSuffix, Qt::CaseInsensitive))
        return QString();
    return accessoryPath.left(accessoryPath.size() - kColladaSuffix.size()) + kMapSuffix;
}

bool WriteAccessoryMap(const QString& path, const AccessoryMap& map)
{
    const QByteArray name = map.bodyName.toLocal8Bit();
    return SaveAtomically(path, true, [&](FILE* file) {
        const CNumericLocaleScope numbers;
        bool ok = std::fprintf(file, "VertexCount: %d\n", static_cast<int>(map.entries.size())) > 0;
        for (size_t i = 0; ok && i < map.entries.size(); ++i) {
            const AccessoryMapEntry& e = map.entries[i];
            ok = std::fprintf(file, "%s %d %f %f %f|^^|", name.constData(), static_cast<int>(e.triangle),
                     static_cast<double>(e.s), static_cast<double>(e.t), static_cast<double>(e.h))
                > 0;
        }
        return ok;
    });
}

} // namespace Tandrel
