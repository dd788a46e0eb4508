// The line record of garment files: binary (version 50 on), the older text
// form, and the "Line" element of the XML garment format.
#include "PatternEditor/Lines/Line.h"

#include "Common/BinaryIO.h"
#include "Common/ErrorReport.h"
#include "Common/StoredValues.h"
#include "PatternEditor/Geometry/TextRecordReader.h"

#include <QString>
#include <QXmlStreamWriter>

#include <memory>
#include <string>

namespace Tandrel {

namespace {

constexpr unsigned FIRST_BINARY_VERSION = 50;
constexpr unsigned FIRST_GID_VERSION = 64;
constexpr unsigned FIRST_PIN_VERSION = 70;
constexpr unsigned FIRST_PARTICLE_FLAG_VERSION = 72;
// Text records before this version end after the particle path.
constexpr unsigned FIRST_TEXT_SPRING_VERSION = 35;
constexpr std::size_t MAX_KIND_TOKEN_LENGTH = 15;
constexpr std::int64_t CONTROL_POINT_SIZE = 8;
constexpr std::int64_t SPRING_INDEX_SIZE = 4;
// Every number of a text record takes at least one character.
constexpr std::int64_t TEXT_NUMBER_MIN_SIZE = 1;
constexpr int XML_COORDINATE_DIGITS = 6;

// Everything one record holds, collected before the line is touched so that
// a corrupt record changes nothing.
struct LineRecordFields {
    std::int32_t kind = Line::STRAIGHT;
    std::int32_t gid = 0;
    std::int32_t startIndex = 0;
    std::int32_t endIndex = 0;
    std::vector<vec2> controls;
    std::int64_t controlTag = 0;
    std::vector<std::uint32_t> particlePath;
    std::vector<bool> particleFlags;
    std::vector<std::int32_t> springIndices;
    bool elastic = false;
    float stiffness = Line::DEFAULT_ELASTIC_STIFFNESS;
    float ratio = Line::DEFAULT_ELASTIC_RATIO;
    std::vector<std::unique_ptr<Pin>> pins;
};

bool IsPointIndex(std::int32_t index, const PointList& points)
{
    return index >= 0 && static_cast<std::size_t>(index) < points.Size();
}

std::int64_t BinaryControlTag(std::int32_t kind)
{
    if (kind == Line::QUADRATIC_CURVE)
        return 1;
    return kind == Line::CIRCULAR_ARC ? 4 : 2;
}

bool ReadBinaryFields(FILE* file, unsigned version, LineRecordFields& f)
{
    if (!ReadInt32(file, f.kind) || f.kind < Line::STRAIGHT || f.kind > Line::CIRCULAR_ARC)
        return false;
    if (version >= FIRST_GID_VERSION && !ReadInt32(file, f.gid))
        return false;
    f.controlTag = BinaryControlTag(f.kind);
    std::int32_t controlCount = 0;
    if (f.kind == Line::QUADRATIC_CURVE)
        controlCount = 1;
    else if (f.kind != Line::STRAIGHT && !ReadInt32(file, controlCount))
        return false;
    if (!ReadInt32(file, f.startIndex) || !ReadInt32(file, f.endIndex))
        return false;
    if (!HasBytesFor(file, controlCount, CONTROL_POINT_SIZE))
        return false;
    f.controls.resize(static_cast<std::size_t>(controlCount));
    for (vec2& control : f.controls) {
        if (!ReadFloat(file, control.x) || !ReadFloat(file, control.y) || !IsStoredPosition(control))
            return false;
    }

    const bool withFlags = version >= FIRST_PARTICLE_FLAG_VERSION;
    std::int32_t particleCount = 0;
    if (!ReadInt32(file, particleCount) || !HasBytesFor(file, particleCount, withFlags ? 5 : 4))
        return false;
    for (std::int32_t i = 0; i < particleCount; ++i) {
        std::uint32_t particle = 0;
        std::uint8_t flag = 1;
        if (!ReadUInt32(file, particle) || (withFlags && !ReadByte(file, flag)))
            return false;
        f.particlePath.push_back(particle);
        f.particleFlags.push_back(flag != 0);
    }

    std::int32_t springCount = 0;
    if (!ReadInt32(file, springCount) || !HasBytesFor(file, springCount, SPRING_INDEX_SIZE))
        return false;
    f.springIndices.resize(static_cast<std::size_t>(springCount));
    for (std::int32_t& spring : f.springIndices) {
        if (!ReadInt32(file, spring))
            return false;
    }

    std::uint8_t elastic = 0;
    if (!ReadByte(file, elastic) || !ReadFloat(file, f.stiffness) || !ReadFloat(file, f.ratio))
        return false;
    f.elastic = elastic != 0;

    if (version >= FIRST_PIN_VERSION) {
        PinList pins(true);
        if (!pins.Read(file))
            return false;
        for (Pin*& pin : pins) {
            f.pins.emplace_back(pin);
            pin = nullptr;
        }
    }
    return true;
}

bool ReadTextFields(FILE* file, unsigned version, LineRecordFields& f)
{
    TextRecordReader text(file);
    std::string token;
    if (!text.ReadToken(token, MAX_KIND_TOKEN_LENGTH))
        return false;
    std::int32_t controlCount = 0;
    if (token == "CURVE" || token == "QUADRATIC_CURVE") {
        f.kind = Line::QUADRATIC_CURVE;
        f.controlTag = 1;
        controlCount = 1;
    } else if (token == "LINE" || token == "STRAIGHT") {
        f.kind = Line::STRAIGHT;
    } else if (token == "CUBIC_CURVE" || token == "CUBIC_BEZIER") {
        f.kind = token == "CUBIC_CURVE" ? Line::CUBIC_CURVE : Line::CUBIC_BEZIER;
        f.controlTag = 2;
        if (!text.ReadInt(controlCount))
            return false;
    } else {
        return false; // no geometry follows an unknown kind
    }
    if (!text.ReadInt(f.startIndex) || !text.ReadInt(f.endIndex))
        return false;
    if (!HasBytesFor(file, controlCount, 2 * TEXT_NUMBER_MIN_SIZE))
        return false;
    f.controls.resize(static_cast<std::size_t>(controlCount));
    for (vec2& control : f.controls) {
        if (!text.ReadFloat(control.x) || !text.ReadFloat(control.y) || !IsStoredPosition(control))
            return false;
    }

    std::int32_t particleCount = 0;
    if (!text.ReadInt(particleCount) || !HasBytesFor(file, particleCount, TEXT_NUMBER_MIN_SIZE))
        return false;
    for (std::int32_t i = 0; i < particleCount; ++i) {
        std::int32_t particle = 0;
        if (!text.ReadInt(particle) || particle < 0)
            return false;
        f.particlePath.push_back(static_cast<std::uint32_t>(particle));
        f.particleFlags.push_back(true);
    }
    if (version < FIRST_TEXT_SPRING_VERSION)
        return true;

    std::int32_t springCount = 0;
    if (!text.ReadInt(springCount) || !HasBytesFor(file, springCount, TEXT_NUMBER_MIN_SIZE))
        return false;
    f.springIndices.resize(static_cast<std::size_t>(springCount));
    for (std::int32_t& spring : f.springIndices) {
        if (!text.ReadInt(spring))
            return false;
    }
    std::int32_t elastic = 0;
    if (!text.ReadInt(elastic) || !text.ReadFloat(f.stiffness) || !text.ReadFloat(f.ratio))
        return false;
    f.elastic = elastic != 0;
    text.SkipWhitespace();
    return true;
}

void WriteXmlPoint(QXmlStreamWriter& writer, const vec2& p)
{
    writer.writeStartElement("Point");
    writer.writeAttribute("X", QString::number(p.x, 'g', XML_COORDINATE_DIGITS));
    writer.writeAttribute("Y", QString::number(p.y, 'g', XML_COORDINATE_DIGITS));
    writer.writeEndElement();
}

} // namespace

void Line::WriteBinary(FILE* file) const
{
    WriteInt32(file, m_kind);
    WriteInt32(file, m_gid);
    switch (m_kind) {
    case STRAIGHT:
        WriteInt32(file, m_start->GetIndex());
        WriteInt32(file, m_end->GetIndex());
        break;
    case QUADRATIC_CURVE:
        TD_CHECK(!m_controlPoints.IsEmpty());
        WriteInt32(file, m_start->GetIndex());
        WriteInt32(file, m_end->GetIndex());
        WriteFloat(file, m_controlPoints[0]->GetPosition().x);
        WriteFloat(file, m_controlPoints[0]->GetPosition().y);
        break;
    case CUBIC_CURVE:
    case CUBIC_BEZIER:
    case CIRCULAR_ARC:
        WriteInt32(file, m_controlPoints.Count());
        WriteInt32(file, m_start->GetIndex());
        WriteInt32(file, m_end->GetIndex());
        for (const Point* control : m_controlPoints) {
            WriteFloat(file, control->GetPosition().x);
            WriteFloat(file, control->GetPosition().y);
        }
        break;
    default:
        break;
    }

    TD_CHECK(m_particlePath.size() == m_particleFlags.size());
    WriteInt32(file, static_cast<std::int32_t>(m_particlePath.size()));
    for (std::size_t i = 0; i < m_particlePath.size(); ++i) {
        WriteUInt32(file, m_particlePath[i]);
        WriteByte(file, m_particleFlags[i] ? 1 : 0);
    }
    WriteInt32(file, static_cast<std::int32_t>(m_springIndices.size()));
    for (const std::int32_t spring : m_springIndices)
        WriteInt32(file, spring);
    WriteByte(file, m_elastic ? 1 : 0);
    WriteFloat(file, m_elasticStiffness);
    WriteFloat(file, m_elasticRatio);
    m_pins.WriteBinary(file);
}

bool Line::Read(FILE* file, unsigned version, const PointList& points)
{
    Reset();
    LineRecordFields f;
    const bool ok
        = version >= FIRST_BINARY_VERSION ? ReadBinaryFields(file, version, f) : ReadTextFields(file, version, f);
    if (!ok || !IsPointIndex(f.startIndex, points) || !IsPointIndex(f.endIndex, points))
        return false;

    m_kind = f.kind;
    m_gid = f.gid;
    m_start = points[static_cast<std::size_t>(f.startIndex)];
    m_end = points[static_cast<std::size_t>(f.endIndex)];
    if (m_kind != STRAIGHT) {
        for (const vec2& control : f.controls)
            m_controlPoints.PushBack(new Point(control, false, f.controlTag));
        m_controlPoints.Renumber();
        AdoptControlPoints();
    }
    m_particlePath = std::move(f.particlePath);
    m_particleFlags = std::move(f.particleFlags);
    m_springIndices = std::move(f.springIndices);
    m_elastic = f.elastic;
    m_elasticStiffness = f.stiffness;
    m_elasticRatio = f.ratio;
    m_ownedPins.SetOwns(true);
    for (auto& pin : f.pins) {
        m_pins.PushBack(pin.get());
        m_ownedPins.PushBack(pin.release());
    }
    return true;
}

void Line::WriteXml(QXmlStreamWriter& writer, std::vector<std::int32_t>& usedGids, std::uint32_t& gidCounter)
{
    writer.writeStartElement("Line");
    if (m_gid == 0)
        m_gid = static_cast<std::int32_t>(++gidCounter);
    writer.writeAttribute("GID", QString::number(m_gid));
    usedGids.push_back(m_gid);
    writer.writeAttribute("Type", QString::number(m_kind));
    if (m_kind >= STRAIGHT && m_kind <= CIRCULAR_ARC) {
        WriteXmlPoint(writer, m_start->GetPosition());
        if (m_kind != STRAIGHT) {
            for (const Point* control : m_controlPoints)
                WriteXmlPoint(writer, control->GetPosition());
        }
        WriteXmlPoint(writer, m_end->GetPosition());
    }
    writer.writeEndElement();
}

} // namespace Tandrel
