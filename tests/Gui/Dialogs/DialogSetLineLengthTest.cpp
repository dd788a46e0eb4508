#include "Dialogs/DialogSetLineLength.h"

#include "PatternEditor/Editor/EditorFixtures.h"
#include "Support/Screenshots.h"
#include "Support/TestEnvironment.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A 100 x 50 rectangle whose bottom line (length 100) is picked at 30.
struct PickedLine : TandrelTest::EditorInHeadlessWindow {
    PickedLine()
        : m_Pattern(AddPattern(TandrelTest::Rectangle(vec2(0, 0), vec2(100, 50))))
    {
        TandrelTest::MessageBoxes().Clear();
        m_Editor.SetPickedShape(&m_Pattern);
        EXPECT_TRUE(m_Pattern.PickLine(vec2(30, 0), 1.0f));
    }
    std::vector<float> SplitXs() const { return TandrelTest::SplitXs(m_Pattern); }

    Tandrel::Pattern& m_Pattern;
};

void ExpectNear(const std::vector<float>& actual, const std::vector<float>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-3f) << i;
}

void ClickGroupTitle(QGroupBox& group)
{
    // The group's check box: the click toggles it and emits clicked().
    group.setChecked(!group.isChecked());
    emit group.clicked(group.isChecked());
}

} // namespace

TEST(DialogSetLineLength, ShowsThePickedSplitAndKeepsThePartsAtLeastATenthLong)
{
    PickedLine f;
    DialogSetLineLength dialog(nullptr, &f.m_Editor, 30.0f, 70.0f);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("SetLineLengthDialog"));
    EXPECT_EQ(dialog.GetLengthBox(0)->value(), 30.0);
    EXPECT_EQ(dialog.GetRatioBox(0)->value(), 30.0);
    EXPECT_EQ(dialog.GetLengthBox(1)->value(), 70.0);
    EXPECT_EQ(dialog.GetRatioBox(1)->value(), 70.0);
    EXPECT_EQ(dialog.GetSegmentLengthBox()->value(), 30.0);
    EXPECT_EQ(dialog.GetLineCountBox()->value(), 2);
    EXPECT_EQ(dialog.GetTotalLengthBox()->value(), 100.0);
    EXPECT_FALSE(dialog.GetTotalLengthBox()->isEnabled());
    EXPECT_EQ(dialog.GetLengthBox(0)->minimum(), 0.1);
    EXPECT_EQ(dialog.GetLengthBox(0)->maximum(), 100.0);
    EXPECT_NEAR(dialog.GetRatioBox(1)->minimum(), 0.1, 1e-6);
    EXPECT_NEAR(dialog.GetRatioBox(1)->maximum(), 99.9, 1e-6);
    EXPECT_TRUE(dialog.GetGroup(0)->isChecked());
    EXPECT_FALSE(dialog.GetGroup(1)->isChecked());
    EXPECT_FALSE(dialog.GetGroup(2)->isChecked());
    // Building the dialog prepared nothing.
    EXPECT_TRUE(f.m_Pattern.GetSplitPositions().empty());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    TandrelTest::SaveScreenshot(dialog, QStringLiteral("dialog-split-line"));
}

TEST(DialogSetLineLength, TheTwoPartBoxesFollowEachOtherAndMoveThePreview)
{
    PickedLine f;
    DialogSetLineLength dialog(nullptr, &f.m_Editor, 30.0f, 70.0f);
    dialog.GetLengthBox(0)->setValue(40.0);
    EXPECT_EQ(dialog.GetLengthBox(1)->value(), 60.0);
    EXPECT_EQ(dialog.GetRatioBox(0)->value(), 40.0);
    EXPECT_EQ(dialog.GetRatioBox(1)->value(), 60.0);
    EXPECT_NEAR(f.m_Pattern.GetSplitParameter(), 0.4f, 1e-5f);
    dialog.GetRatioBox(1)->setValue(25.0);
    EXPECT_EQ(dialog.GetLengthBox(0)->value(), 75.0);
    EXPECT_EQ(dialog.GetLengthBox(1)->value(), 25.0);
    EXPECT_EQ(dialog.GetRatioBox(0)->value(), 75.0);
    EXPECT_NEAR(f.m_Pattern.GetSplitParameter(), 0.75f, 1e-5f);
}

TEST(DialogSetLineLength, TheGroupsActLikeRadioButtonsAndApplyTheirPreview)
{
    PickedLine f;
    DialogSetLineLength dialog(nullptr, &f.m_Editor, 30.0f, 70.0f);
    ClickGroupTitle(*dialog.GetGroup(1));
    EXPECT_FALSE(dialog.GetGroup(0)->isChecked());
    EXPECT_TRUE(dialog.GetGroup(1)->isChecked());
    ExpectNear(f.SplitXs(), {30, 60, 90});
    dialog.GetReverseBox()->setChecked(true);
    ExpectNear(f.SplitXs(), {10, 40, 70});
    // A segment as long as the line is refused and the preview stays.
    dialog.GetSegmentLengthBox()->setValue(100.0);
    EXPECT_EQ(TandrelTest::MessageTexts(),
        std::vector<QString>({QStringLiteral("A too short line can be generated. Please reset the length.")}));
    ExpectNear(f.SplitXs(), {10, 40, 70});

    ClickGroupTitle(*dialog.GetGroup(2));
    dialog.GetLineCountBox()->setValue(4);
    ExpectNear(f.SplitXs(), {25, 50, 75});
    EXPECT_EQ(dialog.GetSegmentLengthBox()->value(), 25.0);
    dialog.GetLineCountBox()->setValue(1);
    EXPECT_EQ(dialog.GetLineCountBox()->value(), 2);
    ExpectNear(f.SplitXs(), {50});
    // The title of the checked group leaves it checked.
    ClickGroupTitle(*dialog.GetGroup(2));
    EXPECT_TRUE(dialog.GetGroup(2)->isChecked());

    // Back to two parts: OK splits once at "Length #1".
    ClickGroupTitle(*dialog.GetGroup(0));
    EXPECT_TRUE(f.m_Pattern.GetSplitPositions().empty());
    EXPECT_FALSE(f.m_Editor.SplitLine());
    EXPECT_EQ(f.m_Pattern.GetLineList().Size(), 5u);
}
