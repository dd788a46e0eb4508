#include "Common/TDGL.h"

#include "Ingredient/Content/Arrangement.h"

#include "Common/CNumericLocaleScope.h"
#include "Common/BinaryIO.h"
#include "Common/GLHelpers.h"
#include "Common/StringIO.h"
#include "Ingredient/Content/Pan.h"

#include <QXmlStreamWriter>

#include <clocale>
#include <cmath>
#include <locale.h>

namespace Tandrel {

namespace {

Arrangement::DefaultTypeSource s_DefaultTypeSource = nullptr;

const QString kDefaultName = QStringLiteral("Arrangement Point");

// Records before this version are text.
constexpr unsigned kFirstBinaryVersion = 50;
// Text records carry the two reverse flags from this version.
constexpr unsigned kFirstVersionWithFlags = 40;

constexpr float kSelectedColor[4] = {0.74f, 1.0f, 0.0f, 1.0f};
constexpr float kColor[4] = {0.9f, 0.2f, 0.35f, 0.7f};
// Keeps the disk clear of the board it lies on.
constexpr float kDiskLift = 1.0f;
constexpr int kDiskSlices = 30;

bool AllFinite(std::initializer_list<float> values)
{
    for (float value : values) {
        if (!std::isfinite(value))
            return false;
    }
    return true;
}

QString BoolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

void Arrangement::SetDefaultTypeSource(DefaultTypeSource source)
{
    s_DefaultTypeSource = source;
}

Arrangement::ArrangementType Arrangement::DefaultType()
{
    return s_DefaultTypeSource ? s_DefaultTypeSource() : ArrangementCurved;
}

Arrangement::Arrangement()
    : m_Type(DefaultType())
{
    SetName(kDefaultName);
}

void Arrangement::Reset()
{
    SetName(kDefaultName);
    m_BoardName.clear();
    m_Type = DefaultType();
    m_PositionX = 0;
    m_PositionY = 0;
    m_Offset = 0;
    m_Orientation = 0;
    m_UpDownReverse = false;
    m_LeftRightReverse = false;
    m_Visible = true;
}

void Arrangement::CopyPlacement(const Arrangement& other)
{
    SetName(other.GetName());
    m_BoardName = other.m_BoardName;
    m_PositionX = other.m_PositionX;
    m_PositionY = other.m_PositionY;
    m_Offset = other.m_Offset;
}

void Arrangement::ApplyRecord(const QString& name, ArrangementType type, bool upDownReverse, bool leftRightReverse,
    float dx, float dy, float orientation, float offset, const SuperVector<Arrangement*>& defaults)
{
    const Arrangement* base = nullptr;
    for (const Arrangement* point : defaults) {
        if (point && point->GetName() == name)
            base = point;
    }
    const float baseX = base ? base->m_PositionX : 0.0f;
    const float baseY = base ? base->m_PositionY : 0.0f;
    const QString boardName = base ? base->m_BoardName : QString();

    SetName(name);
    m_BoardName = boardName;
    m_Type = type;
    m_UpDownReverse = upDownReverse;
    m_LeftRightReverse = leftRightReverse;
    m_Orientation = orientation;
    m_Offset = offset;
    m_PositionX = baseX + dx;
    m_PositionY = baseY + dy;
}

void Arrangement::Draw(float radius, const SuperVector<Pan*>& boards) const
{
    if (!m_Visible)
        return;
    glPushAttrib(GL_LIGHTING_BIT);
    glPushMatrix();
    glDisable(GL_LIGHTING);
    glLoadName(static_cast<GLuint>(GetId()));
    glColor4fv(IsSelected() ? kSelectedColor : kColor);
    const Pan* board = nullptr;
    for (const Pan* candidate : boards) {
        if (candidate && candidate->GetName().compare(m_BoardName, Qt::CaseInsensitive) == 0) {
            board = candidate;
            break;
        }
    }
    if (board) {
        const vec2 surface = board->ToSurfaceCoords(m_PositionX, m_PositionY);
        glMultMatrixf(board->SurfaceMatrix(surface.x, surface.y).Data());
        glTranslatef(0, 0, m_Offset + kDiskLift);
        DrawGluDisk(radius, kDiskSlices, false);
    }
    glPopMatrix();
    glPopAttrib();
}

bool Arrangement::Write(FILE* file) const
{
    WriteString(file, GetName());
    WriteString(file, m_BoardName);
    bool ok = WriteInt32(file, m_Type);
    ok = WriteFloat(file, m_PositionX) && ok;
    ok = WriteFloat(file, m_PositionY) && ok;
    ok = WriteFloat(file, m_Offset) && ok;
    ok = WriteFloat(file, m_Orientation) && ok;
    ok = WriteBool(file, m_UpDownReverse) && ok;
    ok = WriteBool(file, m_LeftRightReverse) && ok;
    return ok && !std::ferror(file);
}

bool Arrangement::Read(FILE* file, unsigned version)
{
    return version >= kFirstBinaryVersion ? ReadBinary(file) : ReadText(file, version);
}

bool Arrangement::ReadBinary(FILE* file)
{
    QString name;
    QString boardName;
    int32_t type = 0;
    float x = 0;
    float y = 0;
    float offset = 0;
    float orientation = 0;
    bool upDownReverse = false;
    bool leftRightReverse = false;
    if (!ReadString(file, name) || !ReadString(file, boardName) || !ReadInt32(file, type) || !ReadFloat(file, x)
        || !ReadFloat(file, y) || !ReadFloat(file, offset) || !ReadFloat(file, orientation)
        || !ReadBool(file, upDownReverse) || !ReadBool(file, leftRightReverse))
        return false;
    if (!AllFinite({x, y, offset, orientation}))
        return false;
    SetName(name);
    m_BoardName = boardName;
    m_Type = static_cast<ArrangementType>(type);
    m_PositionX = x;
    m_PositionY = y;
    m_Offset = offset;
    m_Orientation = orientation;
    m_UpDownReverse = upDownReverse;
    m_LeftRightReverse = leftRightReverse;
    return true;
}

bool Arrangement::ReadText(FILE* file, unsigned version)
{
    const CNumericLocaleScope numbers;
    QString name;
    QString boardName;
    ReadQuotedString(file, name);
    ReadQuotedString(file, boardName);
    int type = 0;
    float x = 0;
    float y = 0;
    float offset = 0;
    float orientation = 0;
    if (std::fscanf(file, "%d %f %f %f %f", &type, &x, &y, &offset, &orientation) != 5)
        return false;
    int upDownReverse = 0;
    int leftRightReverse = 0;
    if (version >= kFirstVersionWithFlags && std::fscanf(file, " %d %d", &upDownReverse, &leftRightReverse) != 2)
        return false;
    [[maybe_unused]] const int skipped = std::fscanf(file, "\n");
    if (!AllFinite({x, y, offset, orientation}))
        return false;
    SetName(name);
    m_BoardName = boardName;
    m_Type = static_cast<ArrangementType>(type);
    m_PositionX = x;
    m_PositionY = y;
    m_Offset = offset;
    m_Orientation = orientation;
    m_UpDownReverse = upDownReverse != 0;
    m_LeftRightReverse = leftRightReverse != 0;
    return true;
}

void Arrangement::WriteXml(QXmlStreamWriter& writer) const
{
    writer.writeStartElement(QStringLiteral("Arrangement"));
    writer.writeAttribute(QStringLiteral("Name"), GetName());
    writer.writeAttribute(QStringLiteral("Type"), QString::number(static_cast<int>(m_Type)));
    writer.writeAttribute(QStringLiteral("UpDownReverse"), BoolText(m_UpDownReverse));
    writer.writeAttribute(QStringLiteral("LeftRightReverse"), BoolText(m_LeftRightReverse));
    writer.writeAttribute(QStringLiteral("PositionX"), XmlNumberText(m_PositionX * 100 + 50));
    writer.writeAttribute(QStringLiteral("PositionY"), XmlNumberText(m_PositionY * 100 + 50));
    writer.writeAttribute(QStringLiteral("Orientation"), XmlNumberText(m_Orientation + 180));
    writer.writeAttribute(QStringLiteral("Offset"), XmlNumberText(m_Offset * 0.5f + 50));
    writer.writeAttribute(QStringLiteral("ForceToUpdate"), QStringLiteral("true"));
    writer.writeEndElement();
}

} // namespace Tandrel
