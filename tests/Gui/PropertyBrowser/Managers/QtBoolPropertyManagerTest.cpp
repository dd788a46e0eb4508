#include "PropertyBrowser/Managers/QtBoolPropertyManager.h"

#include "Gui/PropertyBrowser/Managers/SignalLog.h"

#include <gtest/gtest.h>

namespace {

TEST(BoolManager, ReadsOnOrOffBesideTheStylesCheckBox)
{
    QtBoolPropertyManager manager;
    QtProperty* property = manager.addProperty(QStringLiteral("b"));
    TandrelTest::SignalLog log(manager);
    log.Follow(manager, &QtBoolPropertyManager::valueChanged, "value");
    EXPECT_EQ(property->valueText(), QStringLiteral("Off"));
    const QImage off = property->valueIcon().pixmap(32).toImage();
    manager.setValue(property, true);
    manager.setValue(property, true);
    EXPECT_EQ(log.Take(), (QStringList {"changed", "value true"}));
    EXPECT_EQ(property->valueText(), QStringLiteral("On"));
    const QImage on = property->valueIcon().pixmap(32).toImage();
    EXPECT_FALSE(on.isNull());
    EXPECT_NE(on, off);
}

} // namespace
