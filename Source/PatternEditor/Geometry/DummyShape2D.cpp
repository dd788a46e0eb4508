#include "PatternEditor/Geometry/DummyShape2D.h"

#include "Common/BinaryIO.h"
#include "Common/CNumericLocaleScope.h"
#include "PatternEditor/Geometry/ListRecordReader.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Geometry/TextRecordReader.h"

#include <memory>

namespace Tandrel {

namespace {

constexpr unsigned FIRST_BINARY_VERSION = 50;
constexpr unsigned FIRST_DUMMY_TYPE_VERSION = 49;
constexpr unsigned FIRST_FOLDED_VERSION = 43;
constexpr unsigned FIRST_LAYER_VERSION = 65;
// The shortest records: the fixed binary shape fields, the matrix, two
// empty list counts (no memo count before version 53) and the two dummy
// fields; in text the label lines alone.
constexpr std::int64_t MIN_BINARY_DUMMY_SIZE = 1 + 1 + 4 + 4 + 4 + 36 + 4 + 4 + 4 + 4;
constexpr std::int64_t MIN_TEXT_DUMMY_SIZE = 24;

vec3 s_DummyColour {127.0f / 255.0f, 117.0f / 255.0f, 188.0f / 255.0f};

} // namespace

void DummyShape2D::SetDummyColour(const vec3& colour)
{
    s_DummyColour = colour;
}

const vec3& DummyShape2D::DummyColour()
{
    return s_DummyColour;
}

DummyShape2D::DummyShape2D()
{
    m_IsHole = false;
    m_Folded = false;
    ApplyDummyLook();
}

DummyShape2D::DummyShape2D(const DummyShape2D& other, Shape2D* newParent, bool mirror, const vec2& offset)
    : Shape2D(other, mirror, offset, newParent)
    , m_DummyType(other.m_DummyType)
{
    SetParent(newParent);
    ApplyDummyLook();
}

DummyShape2D::DummyShape2D(const std::vector<vec2>& positions, Pattern* pattern, PatternEditor* editor,
    std::int32_t type, bool closed, bool hole)
    : Shape2D(positions, pattern, editor, closed, hole)
    , m_DummyType(type)
{
    SetParent(pattern);
    ApplyDummyLook();
}

DummyShape2D::DummyShape2D(const std::vector<vec2>& positions, const std::vector<std::int32_t>& curveKinds,
    Pattern* pattern, PatternEditor* editor, std::int32_t type, bool closed, bool hole)
    : Shape2D(positions, curveKinds, pattern, editor, closed, hole)
    , m_DummyType(type)
{
    SetParent(pattern);
    ApplyDummyLook();
}

DummyShape2D::DummyShape2D(const DummyShape2D& other, const vec2& axisA, const vec2& axisB, Pattern* pattern)
    : Shape2D(other, axisA, axisB, pattern)
    , m_DummyType(other.m_DummyType)
{
    SetParent(pattern);
    ApplyDummyLook();
}

void DummyShape2D::ApplyDummyLook()
{
    SetHidePoints(true);
    SetEditState(EDIT_STATE_LOADED);
    SetColor(s_DummyColour);
}

void DummyShape2D::WriteBinary(FILE* file)
{
    Shape2D::WriteBinary(file);
    WriteInt32(file, m_DummyType);
    WriteInt32(file, m_ExchangeLayer);
}

bool DummyShape2D::Read(FILE* file, unsigned version, PatternEditor* editor, Pattern* pattern)
{
    SetParent(pattern);
    if (version < FIRST_BINARY_VERSION)
        return ReadText(file, version, editor);
    if (!Shape2D::Read(file, version, editor, pattern, 0))
        return false;
    // The layer code is written always but stored since version 65 only.
    std::int32_t layer = 0;
    if (!ReadInt32(file, m_DummyType) || !ReadInt32(file, layer))
        return false;
    if (version >= FIRST_LAYER_VERSION)
        m_ExchangeLayer = layer;
    ApplyDummyLook();
    return true;
}

bool DummyShape2D::ReadText(FILE* file, unsigned version, PatternEditor* editor)
{
    const CNumericLocaleScope numbers;
    SetEditor(editor);
    ReleaseLists();
    TextRecordReader text(file);
    std::int32_t value = 0;
    vec3 colour = s_DummyColour;
    if (version < FIRST_DUMMY_TYPE_VERSION) {
        if (!text.Expect("Color:") || !text.ReadFloat(colour.x) || !text.ReadFloat(colour.y)
            || !text.ReadFloat(colour.z))
            return false;
    } else if (!text.Expect("DummyType:") || !text.ReadInt(m_DummyType)) {
        return false;
    }
    if (!text.Expect("IsHole:") || !text.ReadInt(value))
        return false;
    m_IsHole = value != 0;
    // Set directly: a loaded shape's fold setter would rebuild the cloth.
    m_Folded = false;
    if (version >= FIRST_FOLDED_VERSION) {
        if (!text.Expect("Folded:") || !text.ReadInt(value))
            return false;
        m_Folded = value != 0;
    }
    text.SkipWhitespace();
    ApplyDummyLook();
    SetColor(colour);
    const bool ok
        = ReadMatrix(file, version) && m_PointList.Read(file, version) && m_LineList.Read(file, version, m_PointList);
    return AdoptReadOutline(ok);
}

void DummyShape2DList::Draw(unsigned mode)
{
    for (DummyShape2D* shape : *this)
        shape->DrawGL(static_cast<int>(mode), 1);
}

void DummyShape2DList::WriteBinary(FILE* file) const
{
    WriteInt32(file, Count());
    for (DummyShape2D* shape : *this)
        shape->WriteBinary(file);
}

bool DummyShape2DList::Read(FILE* file, unsigned version, PatternEditor* editor, Pattern* pattern)
{
    const bool binary = version >= FIRST_BINARY_VERSION;
    return ReadListRecord(
        file, binary, "DummyShapeCount:", "DummyShape[", binary ? MIN_BINARY_DUMMY_SIZE : MIN_TEXT_DUMMY_SIZE, [&]() {
            auto shape = std::make_unique<DummyShape2D>();
            if (!shape->Read(file, version, editor, pattern))
                return false;
            PushBack(shape.release());
            return true;
        });
}

} // namespace Tandrel
