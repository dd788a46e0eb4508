/*
 * Opens settings areas under the one organisation name, fills in missing keys on first reading,
 * and pairs group entry with group exit.
 */
#include "Common/SettingsStore.h"

namespace Tandrel {

SettingsArea::SettingsArea(const QString& area)
    : QSettings(QString::fromLatin1(kSettingsOrganisation), area)
{
}

SettingsArea::SettingsArea(const char* area)
    : SettingsArea(QString::fromLatin1(area))
{
}

QVariant ReadOrInitialise(QSettings& settings, const QString& key, const QVariant& defaultValue)
{
    // Presence alone decides: a stored value is returned whatever it holds, even when empty.
    if (settings.contains(key))
        return settings.value(key);
    settings.setValue(key, defaultValue);
    return defaultValue;
}

SettingsGroupScope::SettingsGroupScope(QSettings& settings, std::initializer_list<const char*> groups)
    : m_Settings(settings)
{
    for (const char* group : groups) {
        m_Settings.beginGroup(QString::fromLatin1(group));
        ++m_Depth;
    }
}

SettingsGroupScope::~SettingsGroupScope()
{
    // QSettings nests groups, so every beginGroup counted needs its own endGroup.
    for (; m_Depth > 0; --m_Depth)
        m_Settings.endGroup();
}

} // namespace Tandrel
