// The seam line record of garment files: binary from version 50, the text
// form before it. It names its shape by an index path (path length, then the
// internal-shape index when there is one, then the pattern index) and its
// lines by their positions in the shape's line list.
#include "PatternEditor/Seams/SeamLine.h"

#include "Common/BinaryIO.h"
#include "Common/ErrorReport.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Geometry/TextRecordReader.h"

#include <utility>
#include <vector>

namespace Tandrel {

namespace {

constexpr std::uint32_t FIRST_BINARY_VERSION = 50;
// Text records of older versions have no colour and no mesh points.
constexpr std::uint32_t FIRST_TEXT_COLOUR_VERSION = 13;
constexpr std::uint32_t FIRST_TEXT_MESH_POINT_VERSION = 32;
constexpr int PATTERN_DEPTH = 1;
constexpr int INTERNAL_SHAPE_DEPTH = 2;
constexpr std::int64_t INDEX_SIZE = 4;
// The shortest text form of one number: a digit and its separator.
constexpr std::int64_t MIN_TEXT_NUMBER_SIZE = 2;

// The record's fields before they are resolved against the patterns.
struct StoredSeamLine {
    std::vector<std::int32_t> path;
    bool hasColour = false;
    vec3 colour;
    std::int32_t startLine = 0;
    std::int32_t endLine = 0;
    float startParameter = 0.0f;
    float endParameter = 0.0f;
    bool forward = true;
    std::vector<std::int32_t> meshPoints;
};

bool ReadBinaryRecord(FILE* file, StoredSeamLine& stored)
{
    std::uint32_t depth = 0;
    if (!ReadUInt32(file, depth) || depth == 0 || !HasBytesFor(file, depth, INDEX_SIZE))
        return false;
    stored.path.resize(depth);
    for (std::int32_t& step : stored.path) {
        if (!ReadInt32(file, step))
            return false;
    }
    stored.hasColour = true;
    std::int32_t count = 0;
    if (!ReadFloat(file, stored.colour.x) || !ReadFloat(file, stored.colour.y) || !ReadFloat(file, stored.colour.z)
        || !ReadInt32(file, stored.startLine) || !ReadInt32(file, stored.endLine)
        || !ReadFloat(file, stored.startParameter) || !ReadFloat(file, stored.endParameter)
        || !ReadBool(file, stored.forward) || !ReadInt32(file, count) || !HasBytesFor(file, count, INDEX_SIZE))
        return false;
    stored.meshPoints.resize(static_cast<std::size_t>(count));
    for (std::int32_t& index : stored.meshPoints) {
        if (!ReadInt32(file, index))
            return false;
    }
    return true;
}

bool ReadTextRecord(FILE* file, std::uint32_t version, StoredSeamLine& stored)
{
    TextRecordReader text(file);
    std::int32_t depth = 0;
    if (!text.ReadInt(depth) || depth <= 0 || !HasBytesFor(file, depth, MIN_TEXT_NUMBER_SIZE))
        return false;
    stored.path.resize(static_cast<std::size_t>(depth));
    for (std::int32_t& step : stored.path) {
        if (!text.ReadInt(step))
            return false;
    }
    if (version >= FIRST_TEXT_COLOUR_VERSION) {
        stored.hasColour = true;
        if (!text.ReadFloat(stored.colour.x) || !text.ReadFloat(stored.colour.y) || !text.ReadFloat(stored.colour.z))
            return false;
    }
    std::int32_t forward = 0;
    if (!text.ReadInt(stored.startLine) || !text.ReadInt(stored.endLine) || !text.ReadFloat(stored.startParameter)
        || !text.ReadFloat(stored.endParameter) || !text.ReadInt(forward))
        return false;
    stored.forward = forward != 0;
    if (version < FIRST_TEXT_MESH_POINT_VERSION)
        return true;
    std::int32_t count = 0;
    if (!text.Expect("MeshPointCount:") || !text.ReadInt(count) || !HasBytesFor(file, count, MIN_TEXT_NUMBER_SIZE))
        return false;
    stored.meshPoints.resize(static_cast<std::size_t>(count));
    for (std::int32_t& index : stored.meshPoints) {
        if (!text.ReadInt(index))
            return false;
    }
    return true;
}

// The pattern at child baseIndex + the last path value, then for each
// further step the pattern's internal shape at the path value before it.
Shape2D* ResolvePath(const std::vector<std::int32_t>& path, Transformer* parent, int baseIndex, Pattern*& pattern)
{
    pattern = nullptr;
    if (parent == nullptr || path.empty())
        return nullptr;
    const std::int64_t child = static_cast<std::int64_t>(baseIndex) + path.back();
    const auto& children = parent->GetChildren();
    if (child < 0 || child >= static_cast<std::int64_t>(children.Size()))
        return nullptr;
    pattern = dynamic_cast<Pattern*>(children[static_cast<std::size_t>(child)]);
    if (pattern == nullptr)
        return nullptr;
    Shape2D* shape = pattern;
    const Shape2DList& internalShapes = pattern->GetInternalShapes();
    for (std::size_t i = 1; i < path.size(); ++i) {
        const std::int32_t index = path[path.size() - 1 - i];
        if (index < 0 || static_cast<std::size_t>(index) >= internalShapes.Size())
            return nullptr;
        shape = internalShapes[static_cast<std::size_t>(index)];
    }
    return shape;
}

Line* LineAt(const Shape2D& shape, std::int32_t index)
{
    const LineList& lines = shape.GetLineList();
    if (index < 0 || static_cast<std::size_t>(index) >= lines.Size())
        return nullptr;
    return lines[static_cast<std::size_t>(index)];
}

} // namespace

void SeamLine::WriteBinary(FILE* file) const
{
    TD_CHECK(m_Shape != nullptr && m_Pattern != nullptr);
    const int depth = m_Shape->GetNodeDepth();
    TD_CHECK(depth == PATTERN_DEPTH || depth == INTERNAL_SHAPE_DEPTH);
    WriteInt32(file, depth);
    if (depth != PATTERN_DEPTH)
        WriteInt32(file, m_Pattern->GetInternalShapes().IndexOf(m_Shape));
    WriteInt32(file, m_Pattern->GetIndex());
    WriteFloat(file, m_Colour.x);
    WriteFloat(file, m_Colour.y);
    WriteFloat(file, m_Colour.z);
    WriteInt32(file, m_StartLine != nullptr ? m_StartLine->GetIndex() : -1);
    WriteInt32(file, m_EndLine != nullptr ? m_EndLine->GetIndex() : -1);
    WriteFloat(file, m_StartParameter);
    WriteFloat(file, m_EndParameter);
    WriteBool(file, m_Forward);
    WriteInt32(file, static_cast<std::int32_t>(m_MeshPointIndices.size()));
    for (const std::int32_t index : m_MeshPointIndices)
        WriteInt32(file, index);
}

bool SeamLine::Read(FILE* file, std::uint32_t version, Transformer* parent, int baseIndex)
{
    Init();
    const bool binary = version >= FIRST_BINARY_VERSION;
    StoredSeamLine stored;
    if (!(binary ? ReadBinaryRecord(file, stored) : ReadTextRecord(file, version, stored)))
        return false;

    Pattern* pattern = nullptr;
    Shape2D* shape = ResolvePath(stored.path, parent, baseIndex, pattern);
    if (shape == nullptr)
        return false;
    // Line positions are read, not index fields; the renumbering makes the
    // index fields agree with them for the next write.
    if (binary)
        parent->UpdateChildIndices();
    Line* startLine = LineAt(*shape, stored.startLine);
    Line* endLine = LineAt(*shape, stored.endLine);
    if (startLine == nullptr || endLine == nullptr)
        return false;
    for (const std::int32_t index : stored.meshPoints) {
        // Particle indices: their upper bound is the solver's, read later.
        if (index < 0)
            return false;
    }

    m_Pattern = pattern;
    m_Shape = shape;
    m_StartLine = startLine;
    m_EndLine = endLine;
    m_StartParameter = stored.startParameter;
    m_EndParameter = stored.endParameter;
    m_Forward = stored.forward;
    if (stored.hasColour)
        m_Colour = stored.colour;
    m_MeshPointIndices = std::move(stored.meshPoints);
    if (!CheckParameters(true)) {
        Init();
        return false;
    }
    return true;
}

} // namespace Tandrel
