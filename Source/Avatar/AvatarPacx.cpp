// The avatar's share of the XML garment document: its "Avatar" element and
// the measurements a read document applies.
#include "Avatar/Avatar.h"

#include "Common/StringIO.h"
#include "Common/Units.h"
#include "PatternEditor/Patterns/PacxRecords.h"

#include <QXmlStreamWriter>

namespace Tandrel {

const QStringList& Avatar::MeasurementKeys()
{
    static const QStringList keys {"HeightToNeck", "HeightToWaist", "HeightToHip", "KneeToHeight", "NeckLength",
        "ShoulderLength", "ArmLength", "UpperArmLength", "HeadWidth", "NeckWidth", "UpperChestWidth", "UpperBackWidth",
        "ChestWidth", "WaistWidth", "HipWidth", "BicepWidth", "ElbowWidth", "ForearmWidth", "WristWidth", "HandWidth",
        "ThighWidth", "KneeWidth", "CalfWidth", "AnkleWidth", "FootWidth"};
    return keys;
}

void Avatar::WritePacxAvatarElement(QXmlStreamWriter& writer, const QString& presetType) const
{
    writer.writeStartElement(QStringLiteral("Avatar"));
    writer.writeAttribute(QStringLiteral("AvatarName"), presetType);
    writer.writeAttribute(QStringLiteral("Path"), QString());
    const QStringList& keys = MeasurementKeys();
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const float centimetres = ConvertLength(m_Body[static_cast<std::size_t>(i)], UnitMillimetre, UnitCentimetre);
        writer.writeAttribute(keys[i], XmlNumberText(centimetres));
    }
    writer.writeEndElement();
}

void Avatar::ApplyMeasurementMap(const PacxAvatar& avatar)
{
    const QStringList& keys = MeasurementKeys();
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const auto found = avatar.measurements.find(keys[i]);
        if (found == avatar.measurements.end() || found->second == 0.0f)
            continue;
        m_Body[static_cast<std::size_t>(i)] = ConvertLength(found->second, UnitCentimetre, UnitMillimetre);
    }
}

} // namespace Tandrel
