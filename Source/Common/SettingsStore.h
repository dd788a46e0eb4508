// The program's settings store: Qt's settings in the native format (one INI
// file per area on Linux), addressed by the product name as organisation and
// the area ("preference", "Path", "Status", "Graphic Option" ...) as
// application. Users create a SettingsArea on the spot, read and write, and
// let it go at the end of the operation, which commits the writes.
#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

namespace Tandrel {

// The product name, which is also the organisation of every area.
inline constexpr const char* kSettingsOrganisation = "Tandrel Keldar 2";

class SettingsArea : public QSettings {
public:
    explicit SettingsArea(const QString& area);
    explicit SettingsArea(const char* area);
};

// The stored value of the key in the current group; when the key is
// missing, the default, which is written under the key at once so that the
// store afterwards holds every setting the program has consulted.
QVariant ReadOrInitialise(QSettings& settings, const QString& key, const QVariant& defaultValue);

// Enters the groups in order and leaves them in reverse when it goes.
class SettingsGroupScope {
public:
    SettingsGroupScope(QSettings& settings, std::initializer_list<const char*> groups);
    SettingsGroupScope(const SettingsGroupScope&) = delete;
    SettingsGroupScope& operator=(const SettingsGroupScope&) = delete;
    ~SettingsGroupScope();

private:
    QSettings& m_Settings;
    int m_Depth = 0;
};

} // namespace Tandrel
