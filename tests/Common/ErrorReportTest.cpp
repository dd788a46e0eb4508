/*
 * Covers failed checks and message boxes when nothing is shown on a screen. A failed check
 * surfaces as a FatalCheckFailure exception, and a box lands in the record of the backend behind
 * TandrelTest::MessageBoxes(), which also supplies the answer. Record and answer are shared
 * between tests, so the fixture empties the one before each test and resets the other after it.
 */
#include "Common/ErrorReport.h"

#include "Common/MessageBoxBackend.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace Tandrel;

namespace {

class ErrorReportTest : public ::testing::Test {
protected:
    void SetUp() override { TandrelTest::MessageBoxes().Clear(); }
    void TearDown() override { TandrelTest::MessageBoxes().SetAnswer(HeadlessMessageBackend::kAnswerClosed); }
};

} // namespace

TEST_F(ErrorReportTest, PassedCheckShowsNothing)
{
    CheckUnexpectedError(true, "x", 94);
    TD_CHECK(1 + 1 == 2);
    EXPECT_TRUE(TandrelTest::MessageBoxes().Messages().empty());
}

TEST_F(ErrorReportTest, FailedCheckReportsFileAndLineThroughTheHook)
{
    const QString expected = QStringLiteral(" Unexpected Error in (File: x Line: 94). Please capture this screen and "
                                            "send it to %1 or post it at Bug Report Forum")
                                 .arg(SupportEmailAddress());
    EXPECT_EQ(FatalErrorReport("x", 94), expected);
    // The hook has to throw: if the check came back to its caller, the next line would fail the
    // test.
    try {
        CheckUnexpectedError(false, "x", 94);
        FAIL() << "a failed check returned";
    } catch (const TandrelTest::FatalCheckFailure& failure) {
        EXPECT_EQ(QString::fromStdString(failure.what()), expected);
    }
    EXPECT_FATAL_CHECK(TD_CHECK(nullptr != nullptr));
}

TEST_F(ErrorReportTest, SupportAddressIsASetting)
{
    EXPECT_FALSE(SupportEmailAddress().isEmpty());
}

TEST_F(ErrorReportTest, HeadlessBoxIsRecordedNotShown)
{
    EXPECT_EQ(ShowMessage(QStringLiteral("Saved.")), 0);
    // ASSERT rather than EXPECT, because front() on an empty record would be undefined.
    ASSERT_EQ(TandrelTest::MessageBoxes().Messages().size(), 1u);
    const auto& message = TandrelTest::MessageBoxes().Messages().front();
    EXPECT_EQ(message.text, QStringLiteral("Saved."));
    EXPECT_EQ(message.type, MessageBoxInformation);
}

TEST_F(ErrorReportTest, ButtonCodesPerKindAndAnswer)
{
    struct Case {
        int type;
        int answer;
        int expected;
    };
    // A kind with one button gives 0 whatever the answer. Closing a yes/no box gives 1, the same
    // as No, and closing a yes/no/cancel box gives 2, the same as Cancel.
    const Case cases[] = {
        {MessageBoxInformation, HeadlessMessageBackend::kAnswerClosed, 0},
        {MessageBoxInformation, MessageBoxNo, 0},
        {MessageBoxWarning, MessageBoxCancel, 0},
        {MessageBoxYesNo, HeadlessMessageBackend::kAnswerClosed, 1},
        {MessageBoxYesNo, MessageBoxYes, 0},
        {MessageBoxYesNo, MessageBoxNo, 1},
        {MessageBoxYesNo, MessageBoxCancel, 1},
        {MessageBoxYesNoCancel, HeadlessMessageBackend::kAnswerClosed, 2},
        {MessageBoxYesNoCancel, MessageBoxYes, 0},
        {MessageBoxYesNoCancel, MessageBoxNo, 1},
        {MessageBoxYesNoCancel, MessageBoxCancel, 2},
    };
    for (const Case& c : cases) {
        TandrelTest::MessageBoxes().SetAnswer(c.answer);
        EXPECT_EQ(ShowMessageBox(QStringLiteral("Save changes?"), c.type), c.expected)
            << "type " << c.type << " answer " << c.answer;
    }
    // The record is not cleared between the cases, so it holds one entry for each.
    EXPECT_EQ(TandrelTest::MessageBoxes().Messages().size(), std::size(cases));
}

TEST_F(ErrorReportTest, WithoutBackendBoxesCountAsClosed)
{
    // The backend is global to the process and must be put back, or later tests would get closed
    // boxes and an empty record.
    MessageBoxBackend* previous = SetMessageBoxBackend(nullptr);
    EXPECT_EQ(ShowMessageBox(QStringLiteral("headless"), MessageBoxYesNo), 1);
    EXPECT_EQ(ShowMessageBox(QStringLiteral("headless"), MessageBoxYesNoCancel), 2);
    SetMessageBoxBackend(previous);
    EXPECT_TRUE(TandrelTest::MessageBoxes().Messages().empty());
}
