// Makes the accessory map (".acc") that binds an accessory's vertices to the
// avatar's body skin: for every accessory vertex the nearest body triangle
// among those a hash grid lists in the vertex's own cell (or, for a cell
// that lists none, in the nearest cells around it), and the vertex's
// coordinates (s, t) in the triangle's edge basis with its height h along
// the triangle's normal. The map maker dialog drives it; the skin
// controller's LoadAccMap reads what WriteAccessoryMap writes. The maker
// owns its grid and boxes; it reads, but does not keep, the body skin.
#pragma once

#include "Common/Vector.h"
#include "Simulation/Collision/Voxel.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace Tandrel {

class SkinController;
class Transformer3D;

// One mapped accessory vertex: p = P0 + s (P1 - P0) + t (P2 - P0) + h n.
struct AccessoryMapEntry {
    uint32_t triangle = 0;
    float s = 0.0f;
    float t = 0.0f;
    float h = 0.0f; // mm
};

// The entries of one map, in accessory vertex order; every entry names the
// same body node.
struct AccessoryMap {
    QString bodyName;
    std::vector<AccessoryMapEntry> entries;
};

class AccessoryMapMaker {
public:
    // Slots per body triangle and the room a slot list starts with (and
    // grows by).
    static constexpr int kSlotsPerTriangle = 2;
    static constexpr uint32_t kSlotCapacity = 20;
    // The offset range and default of the maker dialog (mm).
    static constexpr int kMinOffset = 1;
    static constexpr int kMaxOffset = 500;
    static constexpr int kDefaultOffset = 35;
    // The "Calculate" progress of each accessory skin climbs over this range
    // by one per fifteenth of its vertices.
    static constexpr int kCalculateProgressStart = 80;
    static constexpr int kCalculateProgressEnd = 95;

    // A body triangle's corners and its box grown by the offset.
    struct TriangleBox {
        uint32_t vertices[3] = {0, 0, 0};
        float box[6] = {0, 0, 0, 0, 0, 0}; // min x, y, z, max x, y, z
    };

    // Reports the "Calculate" progress (80 to 95) whenever its value changes.
    using Progress = std::function<void(int percent)>;

    // Grows every triangle box by offset (mm) and returns the mean edge of
    // the grown boxes, S / (3 T); 0 for no triangle.
    static float ComputeTriangleBoxes(const std::vector<vec3>& positions, const std::vector<uint32_t>& indices,
        float offset, std::vector<TriangleBox>& boxes);

    // Builds the grid over the body skin's triangles in their present
    // positions; false (nothing to map against) when the skin has no vertex
    // or no triangle.
    bool Prepare(const SkinController& body, float offset);
    // Appends one entry per accessory position: the nearest triangle its
    // grid slot lists or, when the slot lists none, the nearest found by
    // searching outward. Only a body of degenerate triangles leaves a
    // position without its entry.
    void MapPositions(const SkinController& body, const std::vector<vec3>& positions,
        std::vector<AccessoryMapEntry>& entries, const Progress& progress) const;
    // The nearest listed triangle of the position's slot, the first listed
    // of equally near ones; for a slot without one, the nearest of the
    // rings of cells around it; false when the body has no usable triangle.
    bool MapPosition(const SkinController& body, const vec3& position, AccessoryMapEntry& entry) const;

    float GetCellSize() const { return m_Grid.GetCellSize(); }
    const Voxel& GetGrid() const { return m_Grid; }

private:
    // Lowers best (mm) and sets triangle to a nearer one the slot lists;
    // true when it did.
    bool NearestInSlot(
        const SkinController& body, const vec3& position, uint32_t slot, float& best, uint32_t& triangle) const;
    // The rings of cells around the position's own, nearest first, until no
    // unseen triangle can be nearer; every triangle once the rings would
    // hold more cells than the table has slots.
    bool NearestOutward(const SkinController& body, const vec3& position, float& best, uint32_t& triangle) const;
    bool NearestOfAll(const SkinController& body, const vec3& position, float& best, uint32_t& triangle) const;

    Voxel m_Grid;
    // The cells the boxes cover, per axis.
    int32_t m_FirstCell[3] = {0, 0, 0};
    int32_t m_LastCell[3] = {0, 0, 0};
    std::vector<TriangleBox> m_Boxes;
    std::vector<vec3> m_Positions;
    float m_Offset = 0.0f; // mm
};

// What making a map file came to.
enum class AccessoryMapResult {
    Written,
    // No accessory loaded, or no body skin "bodyShape_skin" with vertices
    // and usable triangles: no file.
    NothingToMap,
    // The map file could not be written.
    NotWritten,
};

// The map maker's stages, as its progress reports them.
enum class AccessoryMapStage { Calculate, MakeFile };
using AccessoryMapProgress = std::function<void(AccessoryMapStage stage, int percent)>;

// Loads a copy of the accessory (skins built, unit scale, no map), maps the
// vertices of its skins, in collection order, onto the avatar's first skin
// whose node is "bodyShape_skin" as it stands, and writes the map beside the
// accessory (AccessoryMapPath, which must not be empty). The copy goes to
// remove (which deletes it and what it brought) whatever the result.
AccessoryMapResult MakeAccessoryMapFile(const QString& accessoryPath, float offset,
    const AccessoryMapProgress& progress, const std::function<void(Transformer3D* copy)>& remove,
    AccessoryMap* made = nullptr);

// The map beside an accessory: its path with the final ".dae" (any letter
// case) replaced by ".acc"; empty for a path without that suffix, which has
// no map of its own.
QString AccessoryMapPath(const QString& accessoryPath);

// "VertexCount: N" and a line break, then the entries "%s %d %f %f %f|^^|"
// without line breaks, in the C locale; written beside the target and
// renamed over it. False, with any old file kept, when it was not written.
bool WriteAccessoryMap(const QString& path, const AccessoryMap& map);

} // namespace Tandrel
