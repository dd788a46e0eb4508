// A fabric preset: the physical values of a fabric with the name it is
// offered under. The scene root keeps one per ".psp" file of the preset
// folder; patterns copy the values and the name into their own fabric.
#pragma once

#include "Simulation/Solver/PhysicalProperty.h"

#include <QString>

namespace Tandrel {

class PatternPhysicalProperty : public PhysicalProperty {
public:
    PatternPhysicalProperty() = default;
    PatternPhysicalProperty(const PatternPhysicalProperty&) = default;
    PatternPhysicalProperty& operator=(const PatternPhysicalProperty&) = default;
    ~PatternPhysicalProperty() override = default;

    // Always writes the newest preset form; an unwritable path is ignored.
    void WriteFile(const QString& path) const;
    // Reads any preset form; an unreadable path leaves the values as they
    // were and returns false. The file's name without ".psp" names the
    // preset, whatever name the file holds. The preset index is left alone.
    bool ReadFile(const QString& path);

    const QString& GetName() const { return m_Name; }
    void SetName(const QString& name) { m_Name = name; }

    QString m_Name = QStringLiteral("Default");
};

} // namespace Tandrel
