// What the test main sets up before any test runs.
#pragma once

#include "Common/HeadlessMessageBackend.h"

#include <QString>

#include <stdexcept>
#include <string>
#include <vector>

namespace TandrelTest {

// The private folder that stands in for the user's settings area
// (XDG_CONFIG_HOME) for the whole test run.
QString SettingsFolder();

// Folder of the committed test fixtures (tests/data).
QString DataFolder();

// The message boxes of the run: recorded, never shown; questions are
// answered as if closed until a test sets an answer. Tests that look at it
// clear it first.
Tandrel::HeadlessMessageBackend& MessageBoxes();

// The texts of the recorded message boxes, in order.
inline std::vector<QString> MessageTexts()
{
    std::vector<QString> texts;
    for (const auto& message : MessageBoxes().Messages())
        texts.push_back(message.text);
    return texts;
}

// A failed fatal check inside a test throws this (the test main installs the
// hook), so the test fails, or EXPECT_THROW catches it, instead of the run
// ending. what() is the report the Warning box would show.
class FatalCheckFailure : public std::runtime_error {
public:
    explicit FatalCheckFailure(const std::string& report)
        : std::runtime_error(report)
    {
    }
};

} // namespace TandrelTest

#define EXPECT_FATAL_CHECK(statement) EXPECT_THROW(statement, ::TandrelTest::FatalCheckFailure)
