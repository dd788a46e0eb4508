#include "PropertyBrowser/Managers/QtFilePropertyManager.h"

#include "Gui/PropertyBrowser/Managers/SignalLog.h"

#include <gtest/gtest.h>

namespace {

TEST(FileManager, TheSamePathIsAnnouncedAgain)
{
    QtFilePropertyManager manager;
    QtProperty* property = manager.addProperty(QStringLiteral("f"));
    TandrelTest::SignalLog log(manager);
    log.Follow(manager, &QtFilePropertyManager::valueChanged, "value");
    manager.setValue(property, QStringLiteral("a.smp"));
    manager.setValue(property, QStringLiteral("a.smp"));
    EXPECT_EQ(log.Take(), (QStringList {"changed", "value \"a.smp\"", "changed", "value \"a.smp\""}));
    EXPECT_EQ(property->valueText(), QStringLiteral("a.smp"));
}

} // namespace
