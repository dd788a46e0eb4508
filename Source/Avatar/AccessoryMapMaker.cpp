#include "Avatar/AccessoryMapMaker.h"

#include "Avatar/Avatar.h"
#include "Avatar/SkinController.h"
#include "Common/AtomicSave.h"
#include "Common/CNumericLocaleScope.h"
#include "Common/Collada/ColladaLoader.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"

#include <algorithm>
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

bool AccessoryMapMaker::MapPosition(const SkinController& body, const vec3& position, AccessoryMapEntry& entry) const
{
    int32_t x = 0, y = 0, z = 0;
    m_Grid.GetCell3D(position, x, y, z);
    const uint32_t slot = m_Grid.GetBucket3D(x, y, z);
    const uint32_t* listed = m_Grid.GetBucketEntries(slot);
    const uint32_t count = m_Grid.GetBucketCount(slot);
    if (count == 0)
        return false;
    // In list order, a triangle replaces the best only when strictly nearer,
    // so the first listed of equally near ones wins and a degenerate one
    // (NoDistance) never does; one whose own box lies beyond the best cannot
    // replace it and is passed over unmeasured.
    float best = Mesh::NoDistance;
    uint32_t chosen = count;
    for (uint32_t i = 0; i < count; ++i) {
        const float reach = best + kBoundMargin;
        if (chosen < count && BoxDistanceSquared(m_Boxes[listed[i]], m_Offset, position) > reach * reach)
            continue;
        float s = 0.0f, t = 0.0f;
        // The skin's own positions, not its collision surface, as the
        // projection below uses them.
        const float distance = body.Mesh::DistanceToTriangle(listed[i], position, s, t);
        if (distance < best) {
            best = distance;
            chosen = i;
        }
    }
    if (chosen == count)
        return false;
    entry.triangle = listed[chosen];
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
    for (const SkinController* skin : skins)
        maker.MapPositions(*body, skin->m_Positions, map.entries,
            [&progress](int percent) { progress(AccessoryMapStage::Calculate, percent); });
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
