#include "PropertyBrowser/Managers/QtDoublePropertyManager.h"

#include "Gui/PropertyBrowser/Managers/SignalLog.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using TandrelTest::SignalLog;

class DoubleManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Log.Follow(m_Manager, &QtDoublePropertyManager::valueChanged, "value");
        m_Log.Follow(m_Manager, &QtDoublePropertyManager::decimalsChanged, "decimals");
        m_Log.Follow(m_Manager, &QtDoublePropertyManager::rangeChanged, "range");
        m_Log.Take();
    }

    QtDoublePropertyManager m_Manager;
    QtProperty* m_Property = m_Manager.addProperty(QStringLiteral("x"));
    SignalLog m_Log {m_Manager};
};

TEST_F(DoubleManager, TextHasExactlyTheDecimals)
{
    EXPECT_EQ(m_Manager.decimals(m_Property), 2);
    m_Manager.setValue(m_Property, 0.5);
    EXPECT_EQ(m_Property->valueText(), QStringLiteral("0.50"));
    m_Manager.setValue(m_Property, 1234567.0);
    EXPECT_EQ(m_Property->valueText(), QStringLiteral("1234567.00"));
    m_Log.Take();
    m_Manager.setDecimals(m_Property, 20);
    EXPECT_EQ(m_Manager.decimals(m_Property), 13);
    m_Manager.setDecimals(m_Property, -1);
    EXPECT_EQ(m_Manager.decimals(m_Property), 0);
    EXPECT_EQ(m_Property->valueText(), QStringLiteral("1234567"));
    // Decimals change alone: no propertyChanged.
    EXPECT_EQ(m_Log.Take(), (QStringList {"decimals 13", "decimals 0"}));
}

TEST_F(DoubleManager, ClampsWithExactComparisons)
{
    m_Manager.setRange(m_Property, 0.000001, 100);
    EXPECT_DOUBLE_EQ(m_Manager.value(m_Property), 0.000001);
    m_Log.Take();
    m_Manager.setValue(m_Property, 250.0);
    EXPECT_EQ(m_Manager.value(m_Property), 100.0);
    EXPECT_EQ(m_Log.Take(), (QStringList {"changed", "value 100"}));
    // NaN compares with nothing and ends at the minimum.
    m_Manager.setValue(m_Property, std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(m_Manager.value(m_Property), 0.000001);
    m_Manager.setSingleStep(m_Property, -2.0);
    EXPECT_EQ(m_Manager.singleStep(m_Property), 0.0);
}

} // namespace
