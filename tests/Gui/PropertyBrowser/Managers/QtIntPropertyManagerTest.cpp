#include "PropertyBrowser/Managers/QtIntPropertyManager.h"

#include "Gui/PropertyBrowser/Managers/SignalLog.h"

#include <gtest/gtest.h>

namespace {

using TandrelTest::SignalLog;

class IntManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Log.Follow(m_Manager, &QtIntPropertyManager::valueChanged, "value");
        m_Log.Follow(m_Manager, &QtIntPropertyManager::rangeChanged, "range");
        m_Log.Follow(m_Manager, &QtIntPropertyManager::singleStepChanged, "step");
        m_Log.Take();
    }

    QtIntPropertyManager m_Manager;
    QtProperty* m_Property = m_Manager.addProperty(QStringLiteral("n"));
    SignalLog m_Log {m_Manager};
};

TEST_F(IntManager, NewPropertiesHoldTheDefaultRecord)
{
    EXPECT_EQ(m_Manager.value(m_Property), 0);
    EXPECT_EQ(m_Manager.minimum(m_Property), -2147483647);
    EXPECT_EQ(m_Manager.maximum(m_Property), 2147483647);
    EXPECT_EQ(m_Manager.singleStep(m_Property), 1);
    EXPECT_EQ(m_Property->valueText(), QStringLiteral("0"));
    EXPECT_TRUE(m_Property->hasValue());
}

TEST_F(IntManager, ValuesAreClampedAndOnlyChangesAnnounced)
{
    m_Manager.setRange(m_Property, 0, 10);
    m_Manager.setValue(m_Property, 10);
    m_Log.Take();
    m_Manager.setValue(m_Property, 12);
    EXPECT_EQ(m_Manager.value(m_Property), 10);
    EXPECT_TRUE(m_Log.Take().isEmpty());
    m_Manager.setValue(m_Property, -3);
    EXPECT_EQ(m_Manager.value(m_Property), 0);
    EXPECT_EQ(m_Log.Take(), (QStringList {"changed", "value 0"}));
    m_Manager.setValue(m_Property, 0);
    EXPECT_TRUE(m_Log.Take().isEmpty());
    // Blocked: the row repaints, the handlers hear nothing.
    m_Manager.setValue(m_Property, 7, true);
    EXPECT_EQ(m_Log.Take(), QStringList {"changed"});
    EXPECT_EQ(m_Property->valueText(), QStringLiteral("7"));
}

TEST_F(IntManager, RangeChangesMoveTheValueAndAreNeverBlocked)
{
    m_Manager.setRange(m_Property, 10, 5);
    EXPECT_EQ(m_Manager.minimum(m_Property), 5);
    EXPECT_EQ(m_Manager.maximum(m_Property), 10);
    EXPECT_EQ(m_Log.Take(), (QStringList {"range 5 10", "changed", "value 5"}));

    m_Manager.setRange(m_Property, 0, 10);
    m_Manager.setValue(m_Property, 4);
    m_Log.Take();
    m_Manager.setMinimum(m_Property, 20);
    EXPECT_EQ(m_Manager.maximum(m_Property), 20);
    EXPECT_EQ(m_Manager.value(m_Property), 20);
    EXPECT_EQ(m_Log.Take(), (QStringList {"range 20 20", "changed", "value 20"}));
    m_Manager.setMaximum(m_Property, 20);
    m_Manager.setRange(m_Property, 20, 20);
    EXPECT_TRUE(m_Log.Take().isEmpty());

    // A value written blocked comes out when a range change moves it.
    m_Manager.setRange(m_Property, 0, 100);
    m_Manager.setValue(m_Property, 50, true);
    m_Log.Take();
    m_Manager.setMaximum(m_Property, 30);
    EXPECT_EQ(m_Log.Take(), (QStringList {"range 0 30", "changed", "value 30"}));
}

TEST_F(IntManager, StepsAreNeverNegativeAndPropertiesOfOthersAreIgnored)
{
    m_Manager.setSingleStep(m_Property, -5);
    EXPECT_EQ(m_Manager.singleStep(m_Property), 0);
    EXPECT_EQ(m_Log.Take(), QStringList {"step 0"});

    QtIntPropertyManager other;
    QtProperty* foreign = other.addProperty(QStringLiteral("f"));
    other.setValue(foreign, 9);
    m_Manager.setValue(foreign, 3);
    m_Manager.setRange(foreign, 1, 2);
    m_Manager.setSingleStep(foreign, 4);
    m_Manager.setValue(nullptr, 3);
    EXPECT_TRUE(m_Log.Take().isEmpty());
    EXPECT_EQ(m_Manager.value(foreign), 0);
    EXPECT_EQ(m_Manager.maximum(foreign), 0);
    EXPECT_EQ(other.value(foreign), 9);
}

} // namespace
