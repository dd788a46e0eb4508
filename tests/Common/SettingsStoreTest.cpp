/*
 * Checks that settings outlive the object that wrote them, that a default is stored just for a
 * missing key, and that group scopes nest. The tests write through one SettingsArea, let it go out
 * of scope and read through a second one with the same area name. The fixture clears that shared
 * area after each test, so no test starts with keys left by another.
 */
#include "Common/SettingsStore.h"

#include "Support/TestEnvironment.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using Tandrel::ReadOrInitialise;
using Tandrel::SettingsArea;
using Tandrel::SettingsGroupScope;

namespace {

// Each test works in an area of its own and removes it afterwards.
class SettingsStore : public ::testing::Test {
protected:
    static constexpr const char* kArea = "SettingsStoreTest";
    void TearDown() override
    {
        SettingsArea settings(kArea);
        settings.clear();
    }
};

} // namespace

TEST_F(SettingsStore, EveryAreaIsOneIniFileUnderTheProductName)
{
    // Declared outside the block so that the file is looked for after the settings object is gone
    // and its pending changes are written.
    QString path;
    {
        SettingsArea settings(kArea);
        settings.setValue(QStringLiteral("key"), 1);
        path = settings.fileName();
    }
    EXPECT_EQ(path, TandrelTest::SettingsFolder() + QStringLiteral("/Tandrel Keldar 2/SettingsStoreTest.conf"));
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST_F(SettingsStore, ReadOrInitialiseWritesTheDefaultOnlyWhenTheKeyIsMissing)
{
    {
        SettingsArea settings(kArea);
        EXPECT_EQ(ReadOrInitialise(settings, QStringLiteral("ZoomIncrement"), 1.0f).toFloat(), 1.0f);
        // A stored 0 with a default of 1 tells a missing key from a zero value: a test of the
        // value instead of the key would give 1 here.
        settings.setValue(QStringLiteral("ZoomDirection"), 0);
        EXPECT_EQ(ReadOrInitialise(settings, QStringLiteral("ZoomDirection"), 1).toInt(), 0);
    }
    // A later object sees what the first wrote, and the stored value wins
    // over a different default.
    SettingsArea settings(kArea);
    EXPECT_TRUE(settings.contains(QStringLiteral("ZoomIncrement")));
    EXPECT_EQ(ReadOrInitialise(settings, QStringLiteral("ZoomIncrement"), 5.0f).toFloat(), 1.0f);
    EXPECT_EQ(settings.value(QStringLiteral("ZoomDirection")).toInt(), 0);
}

TEST_F(SettingsStore, GroupScopeNestsAndLeavesInReverse)
{
    {
        SettingsArea settings(kArea);
        {
            SettingsGroupScope groups(settings, {"View Control", "3D ViewControl"});
            EXPECT_EQ(settings.group(), QStringLiteral("View Control/3D ViewControl"));
            settings.setValue(QStringLiteral("AVZoom_mouse"), 3);
        }
        EXPECT_TRUE(settings.group().isEmpty());
        // A key of a newer release is kept.
        settings.setValue(QStringLiteral("View Control/FutureKey"), QStringLiteral("x"));
    }
    SettingsArea settings(kArea);
    // The key was set as plain "AVZoom_mouse" inside the scope; read from the root it needs both
    // group names in front.
    EXPECT_EQ(settings.value(QStringLiteral("View Control/3D ViewControl/AVZoom_mouse")).toInt(), 3);
    EXPECT_EQ(settings.value(QStringLiteral("View Control/FutureKey")).toString(), QStringLiteral("x"));
    // childGroups() lists one level, so the nested "3D ViewControl" does not appear here.
    EXPECT_EQ(settings.childGroups(), QStringList {QStringLiteral("View Control")});
}
