#include "Dialogs/DialogCreateCircle.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

TEST(DialogCreateCircle, EachBoxHandsItsValueOverWhenEditingFinishes)
{
    DialogCreateCircle dialog(nullptr, 20.0f, 12.5f, -4.0f);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("CircleDialog"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Circle Creation"));
    EXPECT_EQ(dialog.GetRadiusBox()->value(), 20.0);
    EXPECT_EQ(dialog.GetXBox()->value(), 12.5);
    EXPECT_EQ(dialog.GetYBox()->value(), -4.0);
    // The radius stays at 1 or more; the centre takes any value.
    dialog.GetRadiusBox()->setValue(0.2);
    EXPECT_EQ(dialog.GetRadiusBox()->value(), 1.0);
    dialog.GetXBox()->setValue(-1e30);
    EXPECT_EQ(dialog.GetXBox()->value(), -1e30);

    dialog.GetRadiusBox()->setValue(35.0);
    EXPECT_EQ(dialog.GetRadius(), 20.0f);
    emit dialog.GetRadiusBox()->editingFinished();
    emit dialog.GetXBox()->editingFinished();
    EXPECT_EQ(dialog.GetRadius(), 35.0f);
    EXPECT_EQ(dialog.GetCenterX(), -1e30f);
    EXPECT_EQ(dialog.GetCenterY(), -4.0f);
}

TEST(DialogCreateCircle, ARadiusTextThatIsNoNumberKeepsThePreviousRadius)
{
    DialogCreateCircle dialog(nullptr, 5.0f, 0.0f, 0.0f);
    QLineEdit* text = dialog.GetRadiusBox()->findChild<QLineEdit*>();
    ASSERT_NE(text, nullptr);
    text->setText(QStringLiteral("abc"));
    ASSERT_FALSE(dialog.GetRadiusBox()->hasAcceptableInput());
    emit dialog.GetRadiusBox()->editingFinished();
    EXPECT_EQ(dialog.GetRadius(), 5.0f);
}
