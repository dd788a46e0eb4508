// A fabric preset: the physical values of a pattern's cloth with the preset
// name the property panels show. Held by value in the scene root's fabric
// presets and in every pattern.
#pragma once

#include "Simulation/PhysicalProperty.h"

#include <QString>

namespace Tandrel {

class PatternPhysicalProperty : public PhysicalProperty {
public:
    PatternPhysicalProperty() = default;
    PatternPhysicalProperty(const PatternPhysicalProperty&) = default;
    PatternPhysicalProperty& operator=(const PatternPhysicalProperty&) = default;
    ~PatternPhysicalProperty() override = default;

    // Reads a ".psp" file; the file's name, not the stored text, names the
    // preset. A file that cannot be opened changes nothing.
    void ReadFile(const QString& path);

    const QString& GetName() const { return m_Name; }
    void SetName(const QString& name) { m_Name = name; }

private:
    QString m_Name = QStringLiteral("Default");
};

} // namespace Tandrel
