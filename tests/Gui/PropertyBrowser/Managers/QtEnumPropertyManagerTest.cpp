#include "PropertyBrowser/Managers/QtEnumPropertyManager.h"

#include "Gui/PropertyBrowser/Managers/SignalLog.h"

#include <QPixmap>

#include <gtest/gtest.h>

namespace {

using TandrelTest::SignalLog;

class EnumManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Log.Follow(m_Manager, &QtEnumPropertyManager::valueChanged, "value");
        m_Log.Follow(m_Manager, &QtEnumPropertyManager::enumNamesChanged, "names");
        m_Log.Follow(m_Manager, &QtEnumPropertyManager::enumIconsChanged, "icons");
    }

    QtEnumPropertyManager m_Manager;
    QtProperty* m_Property = m_Manager.addProperty(QStringLiteral("e"));
    SignalLog m_Log {m_Manager};
};

TEST_F(EnumManager, IndicesOutsideTheNamesAreRefusedOrCleared)
{
    EXPECT_EQ(m_Manager.value(m_Property), -1);
    m_Manager.setValue(m_Property, 0);
    EXPECT_EQ(m_Manager.value(m_Property), -1);
    m_Manager.setEnumNames(m_Property, {"a", "b", "c"});
    m_Manager.setValue(m_Property, 1);
    m_Log.Take();
    m_Manager.setValue(m_Property, 3);
    EXPECT_EQ(m_Manager.value(m_Property), 1);
    EXPECT_TRUE(m_Log.Take().isEmpty());
    m_Manager.setValue(m_Property, -7);
    EXPECT_EQ(m_Manager.value(m_Property), -1);
    EXPECT_TRUE(m_Property->valueText().isEmpty());
    EXPECT_EQ(m_Log.Take(), (QStringList {"changed", "value -1"}));
}

TEST_F(EnumManager, NewNamesChooseTheFirstAndAlwaysAnnounceTheValue)
{
    m_Manager.setEnumNames(m_Property, {"a", "b", "c"});
    EXPECT_EQ(m_Property->valueText(), QStringLiteral("a"));
    m_Log.Take();
    m_Manager.setEnumNames(m_Property, {"a", "b", "c"});
    EXPECT_TRUE(m_Log.Take().isEmpty());
    m_Manager.setEnumNames(m_Property, {"x", "y"});
    EXPECT_EQ(m_Log.Take(), (QStringList {"names ...", "changed", "value 0"}));
    m_Manager.setEnumNames(m_Property, {});
    EXPECT_EQ(m_Manager.value(m_Property), -1);
}

TEST_F(EnumManager, IconsAreAnnouncedEvenWhenUnchanged)
{
    m_Manager.setEnumNames(m_Property, {"a", "b"});
    QPixmap red(8, 8);
    red.fill(Qt::red);
    const QMap<int, QIcon> icons {{0, QIcon(red)}};
    m_Manager.setEnumIcons(m_Property, icons);
    m_Log.Take();
    m_Manager.setEnumIcons(m_Property, icons);
    EXPECT_EQ(m_Log.Take(), (QStringList {"icons ...", "changed"}));
    EXPECT_FALSE(m_Property->valueIcon().isNull());
    m_Manager.setValue(m_Property, 1);
    EXPECT_TRUE(m_Property->valueIcon().isNull());
}

} // namespace
