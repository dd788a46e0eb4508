// One key of the "3D ViewControl" settings for a test (an invalid value
// removes it); the old value returns when the scope ends.
#pragma once

#include "Common/SettingsStore.h"

#include <QString>
#include <QVariant>

namespace TandrelTest {

class ViewControlSettingScope {
public:
    ViewControlSettingScope(const char* key, const QVariant& value)
        : m_Key(QStringLiteral("View Control/3D ViewControl/") + QString::fromLatin1(key))
    {
        Tandrel::SettingsArea settings("preference");
        m_Old = settings.value(m_Key);
        if (value.isValid())
            settings.setValue(m_Key, value);
        else
            settings.remove(m_Key);
    }
    ~ViewControlSettingScope()
    {
        Tandrel::SettingsArea settings("preference");
        if (m_Old.isValid())
            settings.setValue(m_Key, m_Old);
        else
            settings.remove(m_Key);
    }
    ViewControlSettingScope(const ViewControlSettingScope&) = delete;
    ViewControlSettingScope& operator=(const ViewControlSettingScope&) = delete;

private:
    QString m_Key;
    QVariant m_Old;
};

} // namespace TandrelTest
