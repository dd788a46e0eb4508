#include "PropertyBrowser/Managers/QtStringPropertyManager.h"

#include "Gui/PropertyBrowser/Managers/SignalLog.h"

#include <gtest/gtest.h>

namespace {

using TandrelTest::SignalLog;

TEST(StringManager, TheDefaultPatternAcceptsEveryText)
{
    QtStringPropertyManager manager;
    QtProperty* property = manager.addProperty(QStringLiteral("s"));
    EXPECT_TRUE(manager.regExp(property).isValid());
    for (const QString& text : {QStringLiteral("C:/path/with/slashes.png"), QStringLiteral("line\nbreak"),
             QStringLiteral(""), QStringLiteral("*?[]")}) {
        manager.setValue(property, text + QLatin1Char('x'));
        EXPECT_EQ(manager.value(property), text + QLatin1Char('x'));
    }
}

TEST(StringManager, APatternMustMatchTheWholeText)
{
    QtStringPropertyManager manager;
    QtProperty* property = manager.addProperty(QStringLiteral("s"));
    SignalLog log(manager);
    log.Follow(manager, &QtStringPropertyManager::valueChanged, "value");
    manager.setValue(property, QStringLiteral("12"));
    log.Take();
    manager.setRegExp(property, QRegularExpression(QStringLiteral("[0-9]+")));
    EXPECT_EQ(manager.value(property), QStringLiteral("12"));
    manager.setValue(property, QStringLiteral("12a"));
    manager.setValue(property, QStringLiteral("a"));
    EXPECT_EQ(manager.value(property), QStringLiteral("12"));
    EXPECT_TRUE(log.Take().isEmpty());
    manager.setValue(property, QStringLiteral("345"), true);
    EXPECT_EQ(log.Take(), QStringList {"changed"});

    // A pattern that refuses the stored text leaves it; an invalid one
    // accepts everything.
    manager.setRegExp(property, QRegularExpression(QStringLiteral("[a-z]+")));
    EXPECT_EQ(manager.value(property), QStringLiteral("345"));
    manager.setRegExp(property, QRegularExpression(QStringLiteral("(")));
    manager.setValue(property, QStringLiteral("any 1"));
    EXPECT_EQ(manager.value(property), QStringLiteral("any 1"));
    EXPECT_TRUE(manager.regExp(nullptr).pattern().isEmpty());
}

} // namespace
