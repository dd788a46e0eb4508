// What the test main sets up before any test runs.
#pragma once

#include <QString>

namespace TandrelTest {

// The private folder that stands in for the user's settings area
// (XDG_CONFIG_HOME) for the whole test run.
QString SettingsFolder();

// Folder of the committed test fixtures (tests/data).
QString DataFolder();

} // namespace TandrelTest
