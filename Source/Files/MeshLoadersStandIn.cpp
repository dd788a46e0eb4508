// STAND-IN, to be replaced on merge by the OBJ and STL readers of their own
// branch: the least reading the avatar and scene-prop loaders need ("v" and
// "f" lines of an OBJ file, "vertex" and "endloop" of an ASCII STL file,
// welded exactly), with the scale, the axis mapping and the winding reversal
// of a mirroring mapping. No materials, normals or texture coordinates.
#include "Files/ObjLoader.h"
#include "Files/StlLoader.h"

#include "Common/Units.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>

namespace Tandrel {

namespace {

// Reads the three numbers after the keyword and ignores anything behind them. False on a missing,
// malformed or non-finite number, in which case point may be partly overwritten; both loaders then
// give up the file.
bool ReadPoint(std::istringstream& line, vec3& point)
{
    // Must precede the extraction: the classic locale reads "." as the decimal point whatever the
    // global locale is.
    line.imbue(std::locale::classic());
    return static_cast<bool>(line >> point.x >> point.y >> point.z) && std::isfinite(point.x) && std::isfinite(point.y)
        && std::isfinite(point.z);
}

vec3 Convert(const vec3& p, float scale, int fromX, int fromY, int fromZ, bool invertX, bool invertY, bool invertZ)
{
    const vec3 scaled = p * scale;
    return {PickAxisComponent(fromX, scaled, invertX), PickAxisComponent(fromY, scaled, invertY),
        PickAxisComponent(fromZ, scaled, invertZ)};
}

bool AxesValid(int fromX, int fromY, int fromZ)
{
    // Checks the range alone, not that the three indices differ.
    return fromX >= 0 && fromX <= 2 && fromY >= 0 && fromY <= 2 && fromZ >= 0 && fromZ <= 2;
}

// Reverses the corners within each face and keeps the faces in place. Sizes 3 and 4 with indices 0
// 1 2, 2 1 3 4 become 2 1 0, 4 3 1 2. The sizes must not add up to more than the index count, or
// the iterators run past the end.
void ReverseFaces(const std::vector<uint32_t>& sizes, std::vector<uint32_t>& indices)
{
    size_t first = 0;
    for (uint32_t size : sizes) {
        std::reverse(indices.begin() + static_cast<std::ptrdiff_t>(first),
            indices.begin() + static_cast<std::ptrdiff_t>(first + size));
        first += size;
    }
}

} // namespace

// The two unnamed parameters have no effect. Every early return leaves m_Loaded false and m_Meshes
// empty, though m_Positions may already hold points, so callers must ask IsLoaded first. All faces
// go into one mesh, and lines with other keywords are skipped.
ObjLoader::ObjLoader(const QString& path, float scale, bool, bool autoScale, int fromX, int fromY, int fromZ,
    bool invertX, bool invertY, bool invertZ, const mat4*)
{
    std::ifstream file(QFile::encodeName(path).toStdString());
    if (!file || !AxesValid(fromX, fromY, fromZ))
        return;
    const float factor = autoScale ? 1.0f : scale;
    ObjMesh mesh;
    std::string text;
    while (std::getline(file, text)) {
        std::istringstream line(text);
        std::string keyword;
        line >> keyword;
        if (keyword == "v") {
            vec3 point;
            if (!ReadPoint(line, point))
                return;
            m_Positions.push_back(Convert(point, factor, fromX, fromY, fromZ, invertX, invertY, invertZ));
        } else if (keyword == "f") {
            std::vector<uint32_t> corners;
            std::string corner;
            while (line >> corner) {
                // Stops at the first character that is not part of the number, so "7/2/5" gives 7;
                // a corner without a leading number gives 0, which is refused below.
                const long index = std::strtol(corner.c_str(), nullptr, 10);
                const long count = static_cast<long>(m_Positions.size());
                // Positive indices count from 1 and negative ones back from the latest position.
                // With 8 positions read, "1" becomes 0, "-1" becomes 7 and "9" is refused. Only
                // positions above the face line count, so a face cannot name a later one.
                const long resolved = index < 0 ? count + index : index - 1;
                if (index == 0 || resolved < 0 || resolved >= count)
                    return;
                corners.push_back(static_cast<uint32_t>(resolved));
            }
            if (corners.size() < 3)
                return;
            mesh.FaceSizes().push_back(static_cast<uint32_t>(corners.size()));
            mesh.PositionIndices().insert(mesh.PositionIndices().end(), corners.begin(), corners.end());
        }
    }
    if (m_Positions.empty() || mesh.FaceSizes().empty())
        return;
    if (IsHandednessFlipped(fromX, fromY, fromZ, invertX, invertY, invertZ))
        ReverseFaces(mesh.FaceSizes(), mesh.PositionIndices());
    // The mesh is handed over only once the whole file has been read and any reversal done.
    m_Meshes.push_back(std::move(mesh));
    m_Loaded = true;
}

StlLoader::StlLoader(const QString& path, float scale, bool autoScale, int fromX, int fromY, int fromZ, bool invertX,
    bool invertY, bool invertZ)
{
    std::ifstream file(QFile::encodeName(path).toStdString());
    if (!file || !AxesValid(fromX, fromY, fromZ))
        return;
    const float factor = autoScale ? 1.0f : scale;
    StlMesh mesh;
    // Keyed by converted coordinates, compared exactly. Two triangles sharing an edge give six
    // vertex lines but four positions, with indices such as 0 1 2 2 1 3. NaN would break the map's
    // ordering; ReadPoint refuses it in the file.
    std::map<std::tuple<float, float, float>, uint32_t> weld;
    uint32_t corners = 0;
    std::string text;
    while (std::getline(file, text)) {
        std::istringstream line(text);
        std::string keyword;
        line >> keyword;
        if (keyword == "vertex") {
            vec3 point;
            if (!ReadPoint(line, point))
                return;
            const vec3 p = Convert(point, factor, fromX, fromY, fromZ, invertX, invertY, invertZ);
            // The candidate index is the size before the push, the slot a new point will take. For
            // a known point emplace changes nothing and entry gives the earlier index.
            const auto [entry, added]
                = weld.emplace(std::tuple(p.x, p.y, p.z), static_cast<uint32_t>(m_Positions.size()));
            if (added)
                m_Positions.push_back(p);
            mesh.PositionIndices().push_back(entry->second);
            ++corners;
        } else if (keyword == "endloop") {
            // A face has as many corners as vertex lines came since the previous "endloop".
            // Resetting the counter keeps the sizes in step with the index list, which
            // ReverseFaces relies on.
            mesh.FaceSizes().push_back(corners);
            corners = 0;
        }
    }
    if (m_Positions.empty() || mesh.FaceSizes().empty())
        return;
    if (IsHandednessFlipped(fromX, fromY, fromZ, invertX, invertY, invertZ))
        ReverseFaces(mesh.FaceSizes(), mesh.PositionIndices());
    m_Meshes.push_back(std::move(mesh));
    m_Loaded = true;
}

} // namespace Tandrel
