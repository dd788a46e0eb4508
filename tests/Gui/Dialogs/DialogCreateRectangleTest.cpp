#include "Dialogs/DialogCreateRectangle.h"

#include "Dialogs/ClickLabel.h"
#include "Dialogs/DialogTitle.h"

#include <QDoubleSpinBox>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

using TandrelTest::TitleOf;

namespace {

void ClickLink(DialogCreateRectangle& dialog)
{
    QTest::mouseClick(dialog.GetLink(), Qt::LeftButton);
}

// The picture the link shows: the linked and the broken chain differ.
QImage LinkPicture(const DialogCreateRectangle& dialog)
{
    return dialog.GetLink()->pixmap().toImage();
}

} // namespace

TEST(DialogCreateRectangle, StartsFromTheGivenSizeUnlinkedAndTakesItsTitle)
{
    DialogCreateRectangle plain(nullptr, QString(), 500.0f, 500.0f, false);
    EXPECT_EQ(plain.objectName(), QStringLiteral("CreateRect"));
    EXPECT_EQ(TitleOf(plain), QStringLiteral("Create Rectangle"));
    EXPECT_EQ(plain.GetWidthBox()->value(), 500.0);
    EXPECT_EQ(plain.GetHeightBox()->value(), 500.0);
    EXPECT_FALSE(plain.IsConstrainProportions());
    EXPECT_EQ(plain.size(), QSize(200, 150));
    EXPECT_EQ(plain.windowFlags() & (Qt::Dialog | Qt::FramelessWindowHint), Qt::Dialog | Qt::FramelessWindowHint);
    EXPECT_EQ(plain.GetLink()->objectName(), QStringLiteral("constrainProportions"));

    DialogCreateRectangle print(nullptr, QStringLiteral("Create Print Texture"), 2048.0f, 1024.0f, true);
    EXPECT_EQ(TitleOf(print), QStringLiteral("Create Print Texture"));
    EXPECT_TRUE(print.IsConstrainProportions());
    EXPECT_NE(LinkPicture(print), LinkPicture(plain));
    // Changing the width keeps the image's 2:1.
    print.GetWidthBox()->setValue(1000.0);
    EXPECT_EQ(print.GetHeightBox()->value(), 500.0);
    print.accept();
    EXPECT_EQ(print.GetWidth(), 1000.0);
    EXPECT_EQ(print.GetHeight(), 500.0);
}

TEST(DialogCreateRectangle, TheLinkKeepsTheRatioShownWhenItWasSwitchedOnAndTheBoxesClamp)
{
    DialogCreateRectangle dialog(nullptr, QString(), 400.0f, 200.0f, true);
    dialog.GetWidthBox()->setValue(1000.0);
    EXPECT_EQ(dialog.GetHeightBox()->value(), 500.0);
    // Twice 6000 lies above the limit: the width stops at 10000, the
    // stored ratio stays.
    dialog.GetHeightBox()->setValue(6000.0);
    EXPECT_EQ(dialog.GetWidthBox()->value(), 10000.0);
    EXPECT_EQ(dialog.GetWidthPerHeight(), 2.0);

    // Off: the sides move alone; on again: the ratio of what is shown now.
    ClickLink(dialog);
    EXPECT_FALSE(dialog.IsConstrainProportions());
    dialog.GetWidthBox()->setValue(300.0);
    EXPECT_EQ(dialog.GetHeightBox()->value(), 6000.0);
    dialog.GetHeightBox()->setValue(100.0);
    ClickLink(dialog);
    EXPECT_TRUE(dialog.IsConstrainProportions());
    dialog.GetWidthBox()->setValue(600.0);
    EXPECT_EQ(dialog.GetHeightBox()->value(), 200.0);
    // The result follows every edit, also without OK.
    EXPECT_EQ(dialog.GetWidth(), 600.0);
    EXPECT_EQ(dialog.GetHeight(), 200.0);
}

TEST(DialogCreateRectangle, ASideOfZeroShowsOneAndTheLinkKeepsTheSidesEqual)
{
    DialogCreateRectangle dialog(nullptr, QString(), 0.0f, 0.0f, true);
    EXPECT_EQ(dialog.GetWidthBox()->value(), 1.0);
    EXPECT_EQ(dialog.GetHeightBox()->value(), 1.0);
    dialog.GetWidthBox()->setValue(40.0);
    EXPECT_EQ(dialog.GetHeightBox()->value(), 40.0);
}
