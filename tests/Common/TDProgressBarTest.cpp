/*
 * Checks the progress bar and the free functions that drive it through the global g_ProgressBar.
 * The fixture creates a window and a bar and installs the bar, but leaves it without an owner;
 * tests that need it visible call SetOwner first. The last test runs without the fixture, so the
 * same functions meet a null pointer.
 */
#include "Common/TDProgressBar.h"

#include "Common/ErrorReport.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace Tandrel;

namespace {

// A real bar installed as the global one, with a stand-in main window.
class TDProgressBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Window = std::make_unique<QWidget>();
        // The position expected in the centring test follows from this size.
        m_Window->resize(800, 600);
        m_Bar = std::make_unique<TDProgressBar>();
        g_ProgressBar = m_Bar.get();
    }
    void TearDown() override
    {
        // Cleared before the bar is destroyed, so the global does not point to a deleted object
        // and the test without a bar finds it null.
        g_ProgressBar = nullptr;
        m_Bar.reset();
        m_Window.reset();
    }

    std::unique_ptr<QWidget> m_Window;
    std::unique_ptr<TDProgressBar> m_Bar;
};

} // namespace

TEST_F(TDProgressBarTest, ConstructionSettings)
{
    EXPECT_EQ(m_Bar->minimum(), 0);
    EXPECT_EQ(m_Bar->maximum(), 100);
    EXPECT_EQ(m_Bar->size(), QSize(300, 30));
    EXPECT_EQ(m_Bar->windowType(), Qt::Popup);
    EXPECT_EQ(m_Bar->styleSheet(), QStringLiteral("text-align:center;"));
    EXPECT_TRUE(m_Bar->Label().isEmpty());
    EXPECT_FALSE(m_Bar->isVisible());
}

TEST_F(TDProgressBarTest, ShowingWaitsForTheOwnerHidingDoesNot)
{
    SetProgress(QStringLiteral("Loading"), 40);
    ShowProgressBar(true);
    EXPECT_FALSE(m_Bar->isVisible());
    EXPECT_EQ(m_Bar->Label(), QStringLiteral("Loading"));
    ShowProgressBar(false);
    // Hiding clears the label even though the bar never became visible.
    EXPECT_TRUE(m_Bar->Label().isEmpty());
    EXPECT_FALSE(m_Bar->isVisible());
}

TEST_F(TDProgressBarTest, ShownCentredBelowTheMiddleOfTheOwner)
{
    m_Bar->SetOwner(m_Window.get());
    ShowProgressBar(true);
    EXPECT_TRUE(m_Bar->isVisible());
    // This is (250, 315): centred across, but with the top edge half a bar height below the middle
    // of the window.
    EXPECT_EQ(m_Bar->pos(), QPoint(800 / 2 - 300 / 2, 600 / 2 + 30 / 2));
    ShowProgressBar(false);
    EXPECT_FALSE(m_Bar->isVisible());
}

TEST_F(TDProgressBarTest, TextIsLabelHyphenPercent)
{
    m_Bar->SetOwner(m_Window.get());
    SetProgress(QStringLiteral("Loading"), 40);
    EXPECT_EQ(m_Bar->text(), QStringLiteral("Loading - 40%"));
    SetProgressValue(55);
    EXPECT_EQ(m_Bar->text(), QStringLiteral("Loading - 55%"));
    ShowProgressBar(false);
    ShowProgressBar(true);
    SetProgressValue(10);
    // Hiding dropped "Loading" and showing again does not bring it back, so the separator follows
    // an empty label.
    EXPECT_EQ(m_Bar->text(), QStringLiteral(" - 10%"));
    ShowProgressBar(false);
}

TEST(ProgressFunctions, DoNothingWithoutTheBar)
{
    ASSERT_EQ(g_ProgressBar, nullptr);
    ShowProgressBar(true);
    SetProgress(QStringLiteral("Saving"), 40);
    SetProgressValue(40);
    ShowProgressBar(false);
}
