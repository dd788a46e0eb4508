#include "Dialogs/DialogTranslate.h"

#include "Dialogs/DialogTitle.h"

#include <QDoubleSpinBox>

#include <gtest/gtest.h>

using TandrelTest::TitleOf;

TEST(DialogTranslate, TheToolChoosesTheRowsAndTheTitle)
{
    struct Case {
        int tool;
        bool distanceShown;
        bool lengthShown;
        const char* title;
        double distance;
        double length;
    };
    // Constructed with length -30 and distance -12.5.
    const Case cases[] = {
        {7, true, false, "Translation", -12.5, 0.0},
        {14, true, false, "Translation", -12.5, 0.0},
        {5, false, true, "Translation", 0.0, -30.0},
        {6, false, true, "Create Seam Line", 0.0, -30.0},
        {9, true, true, "Translation", 12.5, 30.0},
    };
    for (const Case& c : cases) {
        DialogTranslate dialog(nullptr, -30.0f, -12.5f, c.tool);
        EXPECT_EQ(!dialog.GetDistanceBox()->isHidden(), c.distanceShown) << c.tool;
        EXPECT_EQ(!dialog.GetLengthBox()->isHidden(), c.lengthShown) << c.tool;
        EXPECT_EQ(TitleOf(dialog), QString::fromLatin1(c.title)) << c.tool;
        EXPECT_EQ(dialog.GetDistanceBox()->value(), c.distance) << c.tool;
        EXPECT_EQ(dialog.GetLengthBox()->value(), c.length) << c.tool;
        // Only the seam edit mirrors the two boxes.
        if (c.tool != 9) {
            dialog.GetDistanceBox()->setValue(3.0);
            EXPECT_EQ(dialog.GetLengthBox()->value(), c.length) << c.tool;
        }
    }
    DialogTranslate range(nullptr, 0.0f, 0.0f, 9);
    EXPECT_EQ(range.GetDistanceBox()->minimum(), -10000.0);
    EXPECT_EQ(range.GetDistanceBox()->maximum(), 10000.0);
    EXPECT_EQ(range.GetLengthBox()->minimum(), -100000.0);
    EXPECT_EQ(range.GetLengthBox()->maximum(), 100000.0);
}

TEST(DialogTranslate, TheSeamEditMirrorsDistanceAndLengthAroundThePickedSeamLine)
{
    struct Case {
        float picked;
        float edited;
        double typedDistance;
        double lengthAfterDistance;
        double typedLength;
        double distanceAfterLength;
    };
    const Case cases[] = {
        {100.0f, 112.0f, 15.0, 115.0, 90.0, -10.0}, // lengthened
        {100.0f, 92.0f, 10.0, 90.0, 95.0, -5.0}, // shortened
    };
    for (const Case& c : cases) {
        DialogTranslate dialog(nullptr, c.edited, c.edited - c.picked, 9);
        EXPECT_EQ(dialog.GetDistanceBox()->value(), std::abs(c.edited - c.picked));
        EXPECT_EQ(dialog.GetLengthBox()->value(), c.edited);
        dialog.GetDistanceBox()->setValue(c.typedDistance);
        EXPECT_DOUBLE_EQ(dialog.GetLengthBox()->value(), c.lengthAfterDistance) << c.edited;
        dialog.GetLengthBox()->setValue(c.typedLength);
        EXPECT_DOUBLE_EQ(dialog.GetDistanceBox()->value(), c.distanceAfterLength) << c.edited;
        // Nothing is taken before OK; then the length is the result.
        EXPECT_EQ(dialog.GetLength(), c.edited);
        dialog.accept();
        EXPECT_EQ(dialog.GetLength(), static_cast<float>(c.typedLength));
        EXPECT_EQ(dialog.GetDistance(), static_cast<float>(c.distanceAfterLength));
    }
}
