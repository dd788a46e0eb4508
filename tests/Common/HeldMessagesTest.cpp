#include "Common/HeldMessages.h"

#include "Common/ErrorReport.h"
#include "Common/MessageBoxBackend.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace Tandrel;

namespace {

class HeldMessagesTest : public ::testing::Test {
protected:
    void SetUp() override { TandrelTest::MessageBoxes().Clear(); }
    void TearDown() override { TandrelTest::MessageBoxes().SetAnswer(HeadlessMessageBackend::kAnswerClosed); }
};

} // namespace

// Boxes are held while a question still reaches the backend and is
// answered there; dropped, the held boxes never show, and the backend is
// the one before.
TEST_F(HeldMessagesTest, HoldsBoxesPassesQuestionsAndPutsTheBackendBack)
{
    MessageBoxBackend* before = GetMessageBoxBackend();
    TandrelTest::MessageBoxes().SetAnswer(MessageBoxYes);
    {
        const HeldMessages held;
        ShowMessage(QStringLiteral("first"));
        ShowMessageBox(QStringLiteral("second"), MessageBoxWarning);
        EXPECT_EQ(ShowMessageBox(QStringLiteral("asked"), MessageBoxYesNo), MessageBoxYes);
        EXPECT_EQ(held.Text(), QStringLiteral("first\nsecond"));
        EXPECT_EQ(TandrelTest::MessageTexts(), std::vector<QString> {QStringLiteral("asked")});
    }
    EXPECT_EQ(GetMessageBoxBackend(), before);
    EXPECT_EQ(TandrelTest::MessageTexts(), std::vector<QString> {QStringLiteral("asked")});
}

// Released, the held boxes show in order with their kinds, and what comes
// afterwards is no longer held.
TEST_F(HeldMessagesTest, ReleasedBoxesShowInOrderAndLaterOnesAreNotHeld)
{
    MessageBoxBackend* before = GetMessageBoxBackend();
    HeldMessages held;
    ShowMessage(QStringLiteral("first"));
    ShowMessageBox(QStringLiteral("second"), MessageBoxWarning);
    held.Release();
    EXPECT_EQ(GetMessageBoxBackend(), before);
    ShowMessage(QStringLiteral("third"));
    const auto& shown = TandrelTest::MessageBoxes().Messages();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, QStringLiteral("first"));
    EXPECT_EQ(shown[0].type, MessageBoxInformation);
    EXPECT_EQ(shown[1].text, QStringLiteral("second"));
    EXPECT_EQ(shown[1].type, MessageBoxWarning);
    EXPECT_EQ(shown[2].text, QStringLiteral("third"));
    EXPECT_TRUE(held.Text().isEmpty());
}
