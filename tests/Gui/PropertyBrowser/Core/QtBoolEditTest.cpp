#include "PropertyBrowser/Core/QtBoolEdit.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(QtBoolEdit, ReadsOnUntilSetAndToggledOnlyByTheLeftButton)
{
    QtBoolEdit edit;
    edit.resize(120, 24);
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    EXPECT_EQ(edit.checkBox()->text(), QStringLiteral("On"));
    edit.setChecked(false);
    EXPECT_EQ(edit.checkBox()->text(), QStringLiteral("Off"));

    QSignalSpy toggled(&edit, &QtBoolEdit::toggled);
    // In the editor's own margin, beside the check box.
    const QPoint beside(1, edit.height() / 2);
    QTest::mouseClick(&edit, Qt::RightButton, Qt::NoModifier, beside);
    EXPECT_EQ(toggled.count(), 0);
    QTest::mousePress(&edit, Qt::LeftButton, Qt::NoModifier, beside);
    ASSERT_EQ(toggled.count(), 1);
    EXPECT_TRUE(toggled[0][0].toBool());
    EXPECT_TRUE(edit.isChecked());
}

} // namespace
