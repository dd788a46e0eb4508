/*
 * Loads an OBJ file into lists of positions, normals and texture coordinates and into meshes that
 * index them. The constructor runs a Reading over the file, which fills the loader's own lists,
 * and then checks and reshapes the result: faces pointing past the lists go, materials are matched
 * by name, mirrored faces are turned round, and positions are scaled and transformed. Indices are
 * checked in two stages, because a positive one may name an element further down the file: ToIndex
 * refuses what cannot be an index, DropFacesPastTheLists the rest. The loaded flag is set near the
 * end.
 */
#include "Files/Mesh/ObjLoader.h"

#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Common/StringIO.h"
#include "Files/Mesh/MeshAxes.h"
#include "Files/Mesh/ObjText.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace Tandrel {

namespace {

constexpr int kOpenedProgress = 1;
constexpr int kReadProgress = 80;
constexpr int kDoneProgress = 85;

QString Translated(const char* text)
{
    return QCoreApplication::translate("MeshFiles", text);
}

// The refusal of the file: handed to the caller that asked for it, or shown.
void Refuse(const QString& message, QString* refusal)
{
    if (refusal)
        *refusal = message;
    else
        ShowMessageBox(message, MessageBoxWarning);
}

QString WithAddress(const char* text)
{
    return Translated(text) + QLatin1Char(' ') + SupportEmailAddress();
}

// How the corners of one face named an attribute: none, all, or some
// (their count kept aside).
enum AttributeUse : uint8_t { UsedByNone = 0, UsedByAll = 1, UsedBySome = 2 };

struct AttributeCounts {
    uint32_t texCoords = 0;
    uint32_t normals = 0;
};

// What the reader keeps per mesh beside its lists while reading, so that a
// face may still be taken out once the whole file is known.
struct FaceUses {
    std::vector<uint8_t> uses; // texture use | normal use << 2, per face
    std::unordered_map<size_t, AttributeCounts> someCounts; // faces with a UsedBySome
};

AttributeUse UseOf(size_t count, size_t corners)
{
    // Zero is tested first. For a face of 4 corners, 4 references mean all and 2 mean some.
    return count == 0 ? UsedByNone : (count == corners ? UsedByAll : UsedBySome);
}

// One corner token in the forms "%d/%d/%d", "%d//%d", "%d/%d" and "%d",
// tried in that order as sscanf would. The values are 0 where the form has
// no such index; hasTexCoord and hasNormal tell the form.
struct Corner {
    int64_t position = 0;
    int64_t texCoord = 0;
    int64_t normal = 0;
    bool hasTexCoord = false;
    bool hasNormal = false;
};

// "%d" at text: a sign and at least one digit; values beyond 32 bits are
// kept as read so that the index check refuses them.
bool ParseInteger(const char*& text, int64_t& value)
{
    // Works on a copy of the pointer, so a failed parse leaves text where it was.
    const char* at = text;
    bool negative = false;
    if (*at == '+' || *at == '-')
        negative = *at++ == '-';
    if (*at < '0' || *at > '9')
        return false;
    int64_t magnitude = 0;
    constexpr int64_t kLimit = int64_t(1) << 40;
    while (*at >= '0' && *at <= '9') {
        // Holding the value at 2 to the power 40 keeps a long run of digits from overflowing, and
        // is still far beyond what ToIndex accepts.
        magnitude = std::min(kLimit, magnitude * 10 + (*at - '0'));
        ++at;
    }
    value = negative ? -magnitude : magnitude;
    text = at;
    return true;
}

// A corner counts as soon as its position parses; what follows decides the form. "7/2/5" gives
// position 7, texture 2 and normal 5; "7//5" has no texture index; "7/" or "7/x" is taken as "7"
// alone.
bool ParseCorner(const char* text, Corner& corner)
{
    if (!ParseInteger(text, corner.position))
        return false;
    if (*text != '/')
        return true;
    const char* after = text + 1;
    if (*after == '/') {
        ++after;
        if (ParseInteger(after, corner.normal))
            corner.hasNormal = true;
        return true;
    }
    if (!ParseInteger(after, corner.texCoord))
        return true;
    corner.hasTexCoord = true;
    if (*after == '/') {
        ++after;
        if (ParseInteger(after, corner.normal))
            corner.hasNormal = true;
    }
    return true;
}

// An index as the file writes it (1-based, or negative from the end of what
// was read so far) to 0-based; false for 0 and for anything before the
// first element or beyond 32 bits.
bool ToIndex(int64_t written, size_t countSoFar, uint32_t& index)
{
    // With 10 elements read, 1 becomes 0 and -1 becomes 9, while -11 gives -1 and is refused. A
    // positive index is not held against the count here, as its element may still follow.
    int64_t value = 0;
    if (written > 0)
        value = written - 1;
    else if (written < 0)
        value = static_cast<int64_t>(countSoFar) + written;
    else
        return false;
    if (value < 0 || value > std::numeric_limits<uint32_t>::max())
        return false;
    index = static_cast<uint32_t>(value);
    return true;
}

template <typename T> bool AllFinite(const std::vector<T>& values, int components)
{
    for (const T& v : values) {
        for (int i = 0; i < components; ++i) {
            if (!std::isfinite((&v.x)[i]))
                return false;
        }
    }
    return true;
}

bool IndicesBelow(const std::vector<uint32_t>& indices, size_t size)
{
    return std::all_of(indices.begin(), indices.end(), [size](uint32_t i) { return i < size; });
}

} // namespace

// The statements of one file and what they leave behind.
class ObjLoader::Reading {
public:
    // The file stays the caller's: it is opened before and closed after the reading, which moves
    // its position. The loader's lists are filled directly through the reference.
    Reading(ObjLoader& loader, FILE* file, const QString& folder, float scale, bool readMaterials, bool autoScale,
        const MeshAxes& axes)
        : m_Loader(loader)
        , m_File(file)
        , m_Folder(folder)
        , m_Scale(scale)
        , m_ReadMaterials(readMaterials)
        , m_AutoScale(autoScale)
        , m_Axes(axes)
    {
    }

    void ReadStatements()
    {
        for (;;) {
            // ReadKeyword also answers unknown at the end of the file, so the end has to be
            // noticed here for the loop to stop.
            const int c = ReadObjChar(m_File);
            if (c == EOF)
                return;
            std::ungetc(c, m_File);
            ReadStatement(ObjLoader::ReadKeyword(m_File));
        }
    }

    // The references of kept faces that name nothing (each takes its face's
    // whole list of that kind with it); the shape builder reads no normal,
    // so such a face keeps its positions.
    size_t DroppedNormals() const { return m_DroppedNormals; }
    size_t DroppedTexCoords() const { return m_DroppedTexCoords; }

    // The libraries the file names that were found nowhere, then the maps
    // of the libraries' materials found nowhere, each as stored.
    QStringList MissingFiles() const
    {
        QStringList missing = m_Missing;
        for (const MtlMaterial& material : m_Loader.m_Materials.Materials()) {
            for (const QString* map : {&material.m_AmbientMapPath, &material.m_DiffuseMapPath,
                     &material.m_SpecularMapPath, &material.m_AlphaMapPath}) {
                if (!map->isEmpty() && material.FindMap(*map).isEmpty())
                    missing.append(*map);
            }
        }
        missing.removeDuplicates();
        return missing;
    }

    // Takes out the faces whose positions lie past their list and the
    // normal or texture references of a face that lie past theirs, now that
    // the lists are whole, and the meshes left without faces.
    void DropFacesPastTheLists()
    {
        std::vector<ObjMesh>& meshes = m_Loader.m_Meshes;
        const size_t positions = m_Loader.m_Positions.size();
        const size_t texCoords = m_Loader.m_TexCoords.size();
        const size_t normals = m_Loader.m_Normals.size();
        for (size_t m = 0; m < meshes.size(); ++m) {
            ObjMesh& mesh = meshes[m];
            if (IndicesBelow(mesh.PositionIndices(), positions) && IndicesBelow(mesh.TexCoordIndices(), texCoords)
                && IndicesBelow(mesh.NormalIndices(), normals))
                continue;
            KeepFacesInside(mesh, m_Uses[m], positions, texCoords, normals);
        }
        // Closes the gaps by moving kept meshes forward; kept never passes m, and the test keeps a
        // mesh from being moved onto itself. m_Uses is not moved along, so it may no longer match
        // the meshes after this, and the method is to run once.
        size_t kept = 0;
        for (size_t m = 0; m < meshes.size(); ++m) {
            if (meshes[m].FaceSizes().empty())
                continue;
            if (kept != m)
                meshes[kept] = std::move(meshes[m]);
            ++kept;
        }
        meshes.resize(kept);
    }

private:
    void ReadStatement(int keyword)
    {
        char text[kObjBufferSize];
        switch (keyword) {
        case KeywordPosition:
            m_Loader.m_Positions.push_back(m_Axes.Apply(ReadPosition()));
            break;
        case KeywordNormal: {
            vec3 normal(1.0f, 0.0f, 0.0f);
            // The element is added even if some of its numbers do not read, because faces count
            // list entries: leaving one out would shift the numbers after it.
            ReadObjNumbers(m_File, &normal.x, 3);
            m_Loader.m_Normals.push_back(m_Axes.Apply(normal));
            break;
        }
        case KeywordTexCoord: {
            vec2 coordinate(1.0f, 0.0f);
            ReadObjNumbers(m_File, &coordinate.x, 2);
            m_Loader.m_TexCoords.push_back(coordinate);
            break;
        }
        case KeywordFace:
            ReadFace();
            break;
        case KeywordGroup:
            // Closes the current mesh; the next kept face opens a new one, so an empty group
            // leaves none behind. The material name stays in force across groups.
            m_CurrentMesh = -1;
            SkipLineEnd(m_File);
            break;
        case KeywordMaterialUse:
            ReadObjLine(m_File, text);
            m_MaterialName = DecodeStoredText(text, static_cast<qsizetype>(std::strlen(text)));
            m_CurrentMesh = -1;
            break;
        case KeywordMaterialLibrary:
            if (!m_ReadMaterials) {
                SkipLineEnd(m_File);
                break;
            }
            ReadObjLine(m_File, text);
            ReadLibrary(DecodeStoredText(text, static_cast<qsizetype>(std::strlen(text))));
            break;
        // The line end is already read, so skipping to a line end here would swallow the next
        // statement.
        case KeywordNothing:
            break;
        default:
            SkipLineEnd(m_File);
            break;
        }
    }

    vec3 ReadPosition()
    {
        vec3 position(1.0f, 0.0f, 0.0f);
        ReadObjNumbers(m_File, &position.x, 3);
        // With automatic scaling the given scale is left out; the factor needs the full extent and
        // is applied in the constructor once the positions are read.
        if (!m_AutoScale) {
            position.x *= m_Scale;
            position.y *= m_Scale;
            position.z *= m_Scale;
        }
        return position;
    }

    // The library is only read: where the file says (a relative name
    // against the file's folder), else by its name beside the file.
    void ReadLibrary(const QString& name)
    {
        const QString path = FindStoredFile(name, m_Folder, {m_Folder});
        if (path.isEmpty())
            m_Missing.append(name);
        else
            m_Loader.m_Materials.Load(path);
    }

    void ReadFace()
    {
        m_Corners.clear();
        m_TexCoordIndices.clear();
        m_NormalIndices.clear();
        bool positionsSound = true;
        // The references of this face that name nothing.
        size_t badTexCoords = 0;
        size_t badNormals = 0;
        bool endedLine = false;
        char token[kObjBufferSize];
        while (!endedLine) {
            // ReadObjToken tells whether the token reached the line's end. A token that is no
            // corner ends the face, and what is left of the line is skipped below, unless it has
            // been read already.
            endedLine = ReadObjToken(m_File, token);
            Corner corner;
            if (!ParseCorner(token, corner))
                break;
            uint32_t index = 0;
            // ToIndex stands first so that index is set even after an earlier bad corner. On
            // failure index keeps its old value; that value is pushed all the same and goes when
            // the face or its list is dropped.
            positionsSound = ToIndex(corner.position, m_Loader.m_Positions.size(), index) && positionsSound;
            m_Corners.push_back(index);
            if (corner.hasTexCoord) {
                badTexCoords += ToIndex(corner.texCoord, m_Loader.m_TexCoords.size(), index) ? 0 : 1;
                m_TexCoordIndices.push_back(index);
            }
            if (corner.hasNormal) {
                badNormals += ToIndex(corner.normal, m_Loader.m_Normals.size(), index) ? 0 : 1;
                m_NormalIndices.push_back(index);
            }
        }
        if (!endedLine)
            SkipLineEnd(m_File);
        // A face needs three corners and sound positions. It is left before its bad references are
        // counted, so the totals tell of kept faces.
        if (!positionsSound || m_Corners.size() < 3)
            return;
        // One reference that names nothing takes the face's whole list.
        if (badTexCoords != 0) {
            m_DroppedTexCoords += badTexCoords;
            m_TexCoordIndices.clear();
        }
        if (badNormals != 0) {
            m_DroppedNormals += badNormals;
            m_NormalIndices.clear();
        }
        AppendFace();
    }

    void AppendFace()
    {
        // A mesh is made here, not at the group or material statement, so it has a face from the
        // start. m_Uses grows in step, as both are reached by the same index.
        if (m_CurrentMesh < 0) {
            m_Loader.m_Meshes.emplace_back();
            m_Loader.m_Meshes.back().SetMaterialName(m_MaterialName);
            m_Uses.emplace_back();
            m_CurrentMesh = static_cast<int64_t>(m_Loader.m_Meshes.size()) - 1;
        }
        ObjMesh& mesh = m_Loader.m_Meshes[static_cast<size_t>(m_CurrentMesh)];
        FaceUses& uses = m_Uses[static_cast<size_t>(m_CurrentMesh)];
        const size_t corners = m_Corners.size();
        const AttributeUse texCoordUse = UseOf(m_TexCoordIndices.size(), corners);
        const AttributeUse normalUse = UseOf(m_NormalIndices.size(), corners);
        if (texCoordUse == UsedBySome || normalUse == UsedBySome) {
            // The key is the number of the face about to be added, so this has to come before its
            // size is pushed. The record holds both counts, even when one attribute is complete.
            uses.someCounts[mesh.FaceSizes().size()]
                = {static_cast<uint32_t>(m_TexCoordIndices.size()), static_cast<uint32_t>(m_NormalIndices.size())};
        }
        // Texture use sits in the lower two bits, normal use above them: both complete gives 1 + 4
        // = 5, some texture coordinates with complete normals 2 + 4 = 6.
        uses.uses.push_back(static_cast<uint8_t>(texCoordUse | (normalUse << 2)));
        mesh.FaceSizes().push_back(static_cast<uint32_t>(corners));
        mesh.PositionIndices().insert(mesh.PositionIndices().end(), m_Corners.begin(), m_Corners.end());
        mesh.TexCoordIndices().insert(mesh.TexCoordIndices().end(), m_TexCoordIndices.begin(), m_TexCoordIndices.end());
        mesh.NormalIndices().insert(mesh.NormalIndices().end(), m_NormalIndices.begin(), m_NormalIndices.end());
    }

    void KeepFacesInside(ObjMesh& mesh, const FaceUses& uses, size_t positions, size_t texCoords, size_t normals)
    {
        ObjMesh kept;
        kept.SetMaterialName(mesh.GetMaterialName());
        // Places of the current face in the position, texture and normal lists. They advance
        // separately, since a face may have fewer references than corners.
        size_t p = 0;
        size_t t = 0;
        size_t n = 0;
        // How many of the face's references lie past their list.
        const auto outside = [](const std::vector<uint32_t>& indices, size_t first, size_t count, size_t size) {
            return static_cast<size_t>(std::count_if(indices.begin() + static_cast<std::ptrdiff_t>(first),
                indices.begin() + static_cast<std::ptrdiff_t>(first + count),
                [size](uint32_t i) { return i >= size; }));
        };
        const auto append
            = [](std::vector<uint32_t>& to, const std::vector<uint32_t>& from, size_t first, size_t count) {
                  to.insert(to.end(), from.begin() + static_cast<std::ptrdiff_t>(first),
                      from.begin() + static_cast<std::ptrdiff_t>(first + count));
              };
        for (size_t f = 0; f < mesh.FaceSizes().size(); ++f) {
            const size_t corners = mesh.FaceSizes()[f];
            const uint8_t use = uses.uses[f];
            size_t texCount = (use & 3) == UsedByAll ? corners : 0;
            size_t normalCount = (use >> 2) == UsedByAll ? corners : 0;
            if ((use & 3) == UsedBySome || (use >> 2) == UsedBySome) {
                const AttributeCounts& some = uses.someCounts.at(f);
                texCount = some.texCoords;
                normalCount = some.normals;
            }
            if (outside(mesh.PositionIndices(), p, corners, positions) == 0) {
                kept.FaceSizes().push_back(static_cast<uint32_t>(corners));
                append(kept.PositionIndices(), mesh.PositionIndices(), p, corners);
                // One reference past the list costs the face that whole list: of 4 texture
                // coordinates with 1 bad, none is copied and the total grows by 1.
                const size_t badTexCoords = outside(mesh.TexCoordIndices(), t, texCount, texCoords);
                if (badTexCoords == 0)
                    append(kept.TexCoordIndices(), mesh.TexCoordIndices(), t, texCount);
                m_DroppedTexCoords += badTexCoords;
                const size_t badNormals = outside(mesh.NormalIndices(), n, normalCount, normals);
                if (badNormals == 0)
                    append(kept.NormalIndices(), mesh.NormalIndices(), n, normalCount);
                m_DroppedNormals += badNormals;
            }
            // The places move on for dropped faces too, or the next face would read its
            // neighbour's references.
            p += corners;
            t += texCount;
            n += normalCount;
        }
        mesh = std::move(kept);
    }

    ObjLoader& m_Loader;
    FILE* m_File;
    const QString m_Folder;
    const float m_Scale;
    const bool m_ReadMaterials;
    const bool m_AutoScale;
    const MeshAxes m_Axes;
    QString m_MaterialName;
    // -1 means that the next face opens a mesh. It is an index rather than a pointer, as the list
    // of meshes grows and may move.
    int64_t m_CurrentMesh = -1;
    std::vector<FaceUses> m_Uses; // parallel to the loader's meshes
    std::vector<uint32_t> m_Corners;
    std::vector<uint32_t> m_TexCoordIndices;
    std::vector<uint32_t> m_NormalIndices;
    // Raised in two places: by ReadFace for references that cannot be an index, and by
    // KeepFacesInside for those past the full lists.
    size_t m_DroppedNormals = 0;
    size_t m_DroppedTexCoords = 0;
    QStringList m_Missing; // libraries, as named
};

// The order of the steps matters: the lists are brought to matching lengths before the work that
// relies on it, and the check for finite numbers follows the arithmetic. An early return comes
// before m_Loaded is set to true.
ObjLoader::ObjLoader(const QString& path, float scale, bool readMaterials, bool autoScale, int fromX, int fromY,
    int fromZ, bool invertX, bool invertY, bool invertZ, const mat4* transform, QString* refusal)
{
    const MeshAxes axes(fromX, fromY, fromZ, invertX, invertY, invertZ);
    if (!axes.IsValid()) {
        Refuse(InvalidAxesMessage(), refusal);
        return;
    }
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        return;
    SetProgress(Translated("Loading OBJ"), kOpenedProgress);
    QString folder;
    GetDirectoryPath(path, folder);
    Reading reading(*this, file, folder, scale, readMaterials, autoScale, axes);
    reading.ReadStatements();
    std::fclose(file);
    reading.DropFacesPastTheLists();

    if (m_Meshes.empty()) {
        Refuse(WithAddress("Failed to load the OBJ file: Empty object data. Please check out the OBJ file. Or send "
                           "us the file at"),
            refusal);
        return;
    }
    bool mismatchShown = false;
    for (ObjMesh& mesh : m_Meshes) {
        if (mesh.PositionIndices().empty()) {
            Refuse(WithAddress("Failed to load the OBJ file: No position data. Please check out the OBJ file. Or "
                               "send us the file at"),
                refusal);
            return;
        }
        // The list carries no face borders, so it can be read beside the positions only at equal
        // length. A quad with 4 texture coordinates and a triangle without give 4 against 7, and
        // the whole mesh loses them. Past this loop a list is empty or of full length, which the
        // reversal below relies on.
        if (!mesh.TexCoordIndices().empty() && mesh.TexCoordIndices().size() != mesh.PositionIndices().size()) {
            if (!mismatchShown) {
                ShowMessageBox(Translated("Warning: Mismatched position and texcoord indices. Some texture "
                                          "images will not be properly loaded."),
                    MessageBoxWarning);
                mismatchShown = true;
            }
            mesh.TexCoordIndices().clear();
        }
    }
    // The flag speaks of the library read last. Among materials of the same name the first wins,
    // and a mesh without a match keeps the index it was made with.
    if (m_Materials.IsLoaded()) {
        const std::vector<MtlMaterial>& materials = m_Materials.Materials();
        for (ObjMesh& mesh : m_Meshes) {
            for (size_t i = 0; i < materials.size(); ++i) {
                if (materials[i].m_Name == mesh.GetMaterialName()) {
                    mesh.SetMaterialIndex(static_cast<int32_t>(i));
                    break;
                }
            }
        }
    }
    SetProgressValue(kReadProgress);
    // Mirroring turns faces inside out, so their corners are reversed: 1 2 3 4 becomes 4 3 2 1.
    // Texture coordinates are turned the same way to stay with their corners.
    if (axes.IsMirrored()) {
        for (ObjMesh& mesh : m_Meshes) {
            ReverseFaceCorners(mesh.FaceSizes(), mesh.PositionIndices());
            if (!mesh.TexCoordIndices().empty())
                ReverseFaceCorners(mesh.FaceSizes(), mesh.TexCoordIndices());
        }
    }
    if (autoScale && !m_Positions.empty()) {
        // The longest side of the box round the positions decides, counting those no face uses.
        vec3 low = m_Positions.front();
        vec3 high = low;
        for (const vec3& p : m_Positions) {
            for (int i = 0; i < 3; ++i) {
                low[i] = std::min(low[i], p[i]);
                high[i] = std::max(high[i], p[i]);
            }
        }
        const float extent = std::max({high.x - low.x, high.y - low.y, high.z - low.z});
        const float factor = AutoScaleFactor(extent);
        if (factor != 1.0f) {
            for (vec3& p : m_Positions) {
                p.x *= factor;
                p.y *= factor;
                p.z *= factor;
            }
        }
    }
    // Follows the automatic scaling, so the matrix does not affect the measured extent.
    if (transform) {
        for (vec3& p : m_Positions)
            p = TransformPoint(*transform, p);
    }
    // Checked after the scaling and the transform, so a value that overflowed there is refused as
    // well as one read from the file.
    if (!AllFinite(m_Positions, 3) || !AllFinite(m_Normals, 3) || !AllFinite(m_TexCoords, 2)) {
        Refuse(WithAddress("Failed to load the OBJ file: It holds a number that is not finite. Please check out the "
                           "OBJ file. Or send us the file at"),
            refusal);
        return;
    }
    if (reading.DroppedNormals() != 0 || reading.DroppedTexCoords() != 0) {
        ShowMessageBox(Translated("Warning: %1 normal and %2 texture coordinate references of the OBJ file name "
                                  "nothing in it and were dropped; their faces are kept.")
                           .arg(reading.DroppedNormals())
                           .arg(reading.DroppedTexCoords()),
            MessageBoxWarning);
    }
    m_Loaded = true;
    SetProgressValue(kDoneProgress);
    // Missing libraries or maps do not undo the load; they are named once it has succeeded.
    if (const QStringList missing = reading.MissingFiles(); !missing.isEmpty())
        ShowMessage(NamedFilesNotFoundMessage(path, missing));
}

float ObjLoader::AutoScaleFactor(float largestExtent)
{
    // A small extent gets a large factor: 1.8 gives 1000 and so 1800, 70 gives 25.4 and so 1778.
    // An upper bound belongs to its range, above 200 nothing changes, and an extent that is not a
    // number fails the comparisons and gets 1 too.
    const double e = largestExtent;
    if (e >= 0.0 && e <= 1.0)
        return 2438.4f;
    if (e > 1.0 && e <= 2.0)
        return 1000.0f;
    if (e > 2.0 && e <= 6.5616)
        return 304.8f;
    if (e > 6.5616 && e <= 78.7401)
        return 25.4f;
    if (e > 78.7401 && e <= 200.0)
        return 10.0f;
    return 1.0f;
}

int ObjLoader::ReadKeyword(FILE* file)
{
    int c = ReadObjChar(file);
    while (IsObjSpace(c))
        c = ReadObjChar(file);
    for (;; c = ReadObjChar(file)) {
        switch (c) {
        case EOF:
            return KeywordUnknown;
        case '#':
            return KeywordComment;
        case '\n':
        case '\r':
            return KeywordNothing;
        case 'v': {
            const int next = ReadObjChar(file);
            if (next == 'n')
                return KeywordNormal;
            if (next == 't')
                return KeywordTexCoord;
            // Parameter-space vertices ("vp") number a list of their own.
            if (next == 'p')
                return KeywordUnknown;
            // A bare "v" leaves its line end for the number read to find.
            if (IsObjLineEnd(next))
                std::ungetc(next, file);
            return KeywordPosition;
        }
        case 'f':
            return KeywordFace;
        case 'g':
            return KeywordGroup;
        case 'm':
            return MatchObjWord(file, "tllib") ? KeywordMaterialLibrary : KeywordUnknown;
        case 'u':
            return MatchObjWord(file, "semtl") ? KeywordMaterialUse : KeywordUnknown;
        // "o" and "s" statements land here too, so an object name does not start a new mesh.
        default:
            // Letters and "[\]^_`" name statements this reader does not
            // know; anything else is passed over.
            if (c >= 'A' && c <= 'z')
                return KeywordUnknown;
            break;
        }
    }
}

} // namespace Tandrel
