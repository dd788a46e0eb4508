#include "PropertyBrowser/Managers/QtColorPropertyManager.h"

#include "Gui/PropertyBrowser/Managers/SignalLog.h"
#include "PropertyBrowser/Managers/QtGroupPropertyManager.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorManager, StoresColoursAndShowsThemAsSwatchAndText)
{
    QtColorPropertyManager manager;
    QtProperty* property = manager.addProperty(QStringLiteral("c"));
    TandrelTest::SignalLog log(manager);
    log.Follow(manager, &QtColorPropertyManager::valueChanged, "value");
    EXPECT_FALSE(manager.value(property).isValid());
    manager.setValue(property, QColor());
    EXPECT_TRUE(log.Take().isEmpty());
    manager.setValue(property, QColor(255, 0, 0), true);
    EXPECT_EQ(log.Take(), QStringList {"changed"});
    EXPECT_EQ(property->valueText(), QStringLiteral("[255, 0, 0] (255)"));
    manager.setValue(property, QColor(0, 0, 255, 128));
    EXPECT_EQ(log.Take(), (QStringList {"changed", "value ..."}));
    const QImage swatch = property->valueIcon().pixmap(16).toImage();
    EXPECT_EQ(swatch.pixelColor(8, 8).alpha(), 255);
    EXPECT_EQ(swatch.pixelColor(1, 1).alpha(), 128);
    EXPECT_TRUE(property->subProperties().isEmpty());
}

TEST(GroupManager, AGroupHasNoValue)
{
    QtGroupPropertyManager manager;
    QtProperty* group = manager.addProperty(QStringLiteral("g"));
    EXPECT_FALSE(group->hasValue());
    EXPECT_TRUE(group->valueText().isEmpty());
    EXPECT_TRUE(group->valueIcon().isNull());
}

} // namespace
