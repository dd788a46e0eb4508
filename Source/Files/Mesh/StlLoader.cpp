/*
 * Scans an ASCII STL file character by character into one welded position list and one face list.
 * The constructor checks the axes, opens the file and hands it to Read, which first inspects the
 * leading bytes and then loops over ReadKeyword. Complete vertices go through PositionWeld to an
 * index, and the number of corners gathered since the last "endloop" decides whether they become a
 * face. A refusal inside Read empties the lists before its message goes out, so callers find no
 * partial data.
 */
#include "Files/Mesh/StlLoader.h"

#include "Common/ErrorReport.h"
#include "Files/Mesh/MeshAxes.h"
#include "Files/Mesh/ObjText.h"

#include <QCoreApplication>
#include <QFile>

#include <cmath>
#include <cstring>

namespace Tandrel {

namespace {

constexpr int kOpenedProgress = 1;
constexpr int kScannedProgress = 40;
constexpr int kDoneProgress = 60;
// A binary file: 80 header bytes, a facet count, 50 bytes per facet.
constexpr size_t kBinaryHeaderBytes = 84;
// 64-bit, because 50 times a large 32-bit facet count does not fit in 32 bits.
constexpr int64_t kBinaryFacetBytes = 50;
// Bytes looked at for a zero byte, which no text file holds.
constexpr size_t kHeadBytes = 512;
// Marks a free slot, so no position may get this index.
constexpr uint32_t kEmptySlot = 0xFFFFFFFFu;

QString Translated(const char* text)
{
    return QCoreApplication::translate("MeshFiles", text);
}

// Comparing bits instead of floats lets a NaN match itself; with == every NaN corner would be
// added as a new position.
uint32_t WeldBits(float value)
{
    // 0 and -0 are one position.
    if (value == 0.0f)
        return 0;
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The positions met so far by their exact bits: an open-addressing table of
// indices into the position list, which holds the keys.
class PositionWeld {
public:
    // The list must be empty here, since the table starts without entries and would miss positions
    // already in it. It must also outlive this object.
    explicit PositionWeld(std::vector<vec3>& positions)
        : m_Positions(positions)
        , m_Slots(kInitialSlots, kEmptySlot)
    {
    }

    // The index of the position, appended to the list when it is new.
    uint32_t IndexOf(const vec3& p)
    {
        const uint32_t x = WeldBits(p.x);
        const uint32_t y = WeldBits(p.y);
        const uint32_t z = WeldBits(p.z);
        // The slot count is a power of two (1024, then doubled), so the mask works as a modulo.
        const size_t mask = m_Slots.size() - 1;
        // A collision moves on to the next slot and wraps at the end. The search ends because at
        // least half of the slots are free.
        for (size_t slot = Hash(x, y, z) & mask;; slot = (slot + 1) & mask) {
            const uint32_t index = m_Slots[slot];
            if (index == kEmptySlot) {
                const uint32_t added = static_cast<uint32_t>(m_Positions.size());
                m_Positions.push_back(p);
                m_Slots[slot] = added;
                // With 1024 slots the 513th position doubles the table. Growing moves slots, not
                // positions, so the returned index still holds.
                if (2 * m_Positions.size() > m_Slots.size())
                    Grow();
                return added;
            }
            const vec3& q = m_Positions[index];
            // The stored position may hold a -0, so it needs the same conversion as the key.
            if (WeldBits(q.x) == x && WeldBits(q.y) == y && WeldBits(q.z) == z)
                return index;
        }
    }

private:
    static constexpr size_t kInitialSlots = 1024;

    static size_t Hash(uint32_t x, uint32_t y, uint32_t z)
    {
        uint64_t h = (uint64_t(x) * 0x9E3779B97F4A7C15ull) ^ (uint64_t(y) * 0xC2B2AE3D27D4EB4Full)
            ^ (uint64_t(z) * 0x165667B19E3779F9ull);
        h ^= h >> 29;
        // The shift brings higher bits of the product down to where the mask picks the slot.
        return static_cast<size_t>(h * 0xBF58476D1CE4E5B9ull >> 16);
    }

    void Grow()
    {
        std::vector<uint32_t> grown(2 * m_Slots.size(), kEmptySlot);
        const size_t mask = grown.size() - 1;
        // Refills from the position list, not from the old slots. Its entries are distinct, so the
        // first free slot will do and no keys are compared.
        for (uint32_t i = 0; i < m_Positions.size(); ++i) {
            const vec3& p = m_Positions[i];
            size_t slot = Hash(WeldBits(p.x), WeldBits(p.y), WeldBits(p.z)) & mask;
            while (grown[slot] != kEmptySlot)
                slot = (slot + 1) & mask;
            grown[slot] = i;
        }
        m_Slots.swap(grown);
    }

    std::vector<vec3>& m_Positions;
    std::vector<uint32_t> m_Slots;
};

bool IsFinite(const vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// After an "f" that does not begin "facet": reads on to the next "acet".
// False at the end of the file.
bool FindFacetRest(FILE* file)
{
    static const char kRest[] = "acet";
    size_t matched = 0;
    for (;;) {
        const int c = ReadObjChar(file);
        if (c == EOF)
            return false;
        if (c == kRest[matched]) {
            if (++matched == 4)
                return true;
        } else {
            // The mismatched character may itself start the word: in "acacet" the second "a"
            // breaks the first try and counts as the first match of the next.
            matched = c == kRest[0] ? 1 : 0;
        }
    }
}

} // namespace

StlLoader::StlLoader(const QString& path, float scale, bool autoScale, int fromX, int fromY, int fromZ, bool invertX,
    bool invertY, bool invertZ, QString* refusal)
    : m_Refusal(refusal)
{
    const MeshAxes axes(fromX, fromY, fromZ, invertX, invertY, invertZ);
    if (!axes.IsValid()) {
        Report(InvalidAxesMessage());
        return;
    }
    // Binary mode keeps the bytes and the size as stored, which the size test in LooksBinary
    // relies on.
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file) {
        if (m_Refusal)
            *m_Refusal = QStringLiteral("Faild file open");
        else
            ShowMessage(QStringLiteral("Faild file open"));
        return;
    }
    SetProgress(Translated("Loading STL"), kOpenedProgress);
    m_Loaded = Read(file, scale, autoScale, axes);
    // Read leaves the file open whether it succeeds or refuses, so this close serves both.
    std::fclose(file);
    if (m_Loaded)
        SetProgress(Translated("Loading STL"), kDoneProgress);
}

bool StlLoader::LooksBinary(const unsigned char* head, size_t headSize, int64_t fileSize)
{
    if (std::memchr(head, 0, headSize) != nullptr)
        return true;
    if (headSize < kBinaryHeaderBytes)
        return false;
    // The count is little-endian. Getting here means its four bytes are all nonzero, so it is at
    // least 0x01010101 = 16843009 facets, a file of 842150534 bytes; smaller counts were already
    // caught by the zero-byte test.
    const uint32_t facets
        = uint32_t(head[80]) | uint32_t(head[81]) << 8 | uint32_t(head[82]) << 16 | uint32_t(head[83]) << 24;
    return fileSize == static_cast<int64_t>(kBinaryHeaderBytes) + kBinaryFacetBytes * int64_t(facets);
}

bool StlLoader::Read(FILE* file, float scale, bool autoScale, const MeshAxes& axes)
{
    unsigned char head[kHeadBytes];
    const size_t headSize = std::fread(head, 1, sizeof head, file);
    std::fseek(file, 0, SEEK_END);
    const int64_t fileSize = ftello(file);
    // The scan starts over from the first byte. This also clears the end-of-file mark, which the
    // loop below uses to stop.
    std::rewind(file);
    if (LooksBinary(head, headSize, fileSize)) {
        Refuse("Failed to load the STL file: it is a binary STL file. Only ASCII STL files are read.");
        return false;
    }

    m_Meshes.emplace_back();
    StlMesh& mesh = m_Meshes.back();
    std::vector<uint32_t>& indices = mesh.PositionIndices();
    PositionWeld weld(m_Positions);
    bool finite = true;
    // Corners since the last "endloop". The index list is always as long as the sum of the face
    // sizes plus this count.
    uint32_t corners = 0;
    for (;;) {
        const StlKeyword keyword = ReadKeyword(file);
        if (keyword == StlKeywordVertex) {
            vec3 p;
            // Fills x, y and z as three consecutive floats. A vertex with fewer numbers adds no
            // corner, which may leave its facet too small to keep.
            if (ReadObjNumbers(file, &p.x, 3) != 3)
                continue;
            if (!autoScale) {
                p.x *= scale;
                p.y *= scale;
                p.z *= scale;
            }
            p = axes.Apply(p);
            // Checked after scaling, so a product that overflows counts too. The scan still runs
            // to the end; the refusal comes after the loop.
            finite = finite && IsFinite(p);
            indices.push_back(weld.IndexOf(p));
            ++corners;
        } else if (keyword == StlKeywordFacetNormal) {
            vec3 n;
            if (ReadObjNumbers(file, &n.x, 3) != 3)
                continue;
            n = axes.Apply(n);
            finite = finite && IsFinite(n);
            // Stored even if the facet is dropped later, so normal i need not belong to face i.
            m_FacetNormals.push_back(n);
        } else if (keyword == StlKeywordEndLoop) {
            // A facet needs three corners to be one.
            if (corners >= 3)
                mesh.FaceSizes().push_back(corners);
            else
                indices.resize(indices.size() - corners);
            // A dropped facet of two corners takes its two indices back, but positions it added
            // stay in the list unreferenced.
            corners = 0;
        } else if (keyword == StlKeywordLineEnd && std::feof(file)) {
            // ReadKeyword gives the same value for a line break and the end of the file; only feof
            // tells them apart.
            break;
        }
    }
    // Corners of a facet the file does not close belong to no facet.
    indices.resize(indices.size() - corners);

    if (!finite) {
        Refuse("Failed to load the STL file: it holds a number that is not finite.");
        return false;
    }
    if (mesh.FaceSizes().empty()) {
        Refuse("Failed to load the STL file: it holds no facet.");
        return false;
    }
    SetProgress(Translated("Loading STL"), kScannedProgress);
    // Has to follow the cut above: only now do the face sizes add up to the length of the index
    // list.
    if (axes.IsMirrored())
        ReverseFaceCorners(mesh.FaceSizes(), indices);
    return true;
}

// Takes the untranslated text. Clearing the meshes invalidates references into them, so Read
// returns right after calling this.
void StlLoader::Refuse(const char* message)
{
    m_Positions.clear();
    m_FacetNormals.clear();
    m_Meshes.clear();
    Report(Translated(message));
}

void StlLoader::Report(const QString& message)
{
    if (m_Refusal)
        *m_Refusal = message;
    else
        ShowMessageBox(message, MessageBoxWarning);
}

// Decides on the first letter and then matches the rest of the word. Only lower-case first letters
// begin a keyword; "V" falls to the default case.
StlKeyword StlLoader::ReadKeyword(FILE* file)
{
    int c = ReadObjChar(file);
    while (IsObjSpace(c))
        c = ReadObjChar(file);
    for (;;) {
        switch (c) {
        case EOF:
        case '\n':
        case '\r':
            return StlKeywordLineEnd;
        case 'n':
            return MatchObjWord(file, "ormal") ? StlKeywordFacetNormal : StlKeywordOther;
        case 'v':
            return MatchObjWord(file, "ertex") ? StlKeywordVertex : StlKeywordOther;
        case 'e':
            return MatchObjWord(file, "ndloop") ? StlKeywordEndLoop : StlKeywordOther;
        // In "facet normal" one call reads both words and returns StlKeywordFacetNormal. Another
        // word in "f", as in "solid foo", skips everything up to the next "acet", usually that of
        // the first facet.
        case 'f':
            // "facet" is read past to the word after it (normally "normal").
            if (!MatchObjWord(file, "acet") && !FindFacetRest(file))
                return StlKeywordLineEnd;
            c = ReadObjChar(file);
            while (IsObjSpace(c))
                c = ReadObjChar(file);
            continue;
        default:
            // Digits, signs and points lie outside this range and are passed over without
            // returning, so leftover numbers yield no keyword.
            if (c >= 'A' && c <= 'z')
                return StlKeywordOther;
            c = ReadObjChar(file);
            continue;
        }
    }
}

} // namespace Tandrel
