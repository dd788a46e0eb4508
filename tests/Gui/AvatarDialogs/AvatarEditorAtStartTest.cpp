// The avatar editor at the program's own start: shown on its style page
// beside the main window (never modal, so the window keeps working) with
// fresh settings, and kept hidden at the next start once the user ticked
// "Don't show again" and pressed OK.
#include "MainWindow/StartedProgram.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

namespace {

using TandrelTest::StartedProgram;

class AvatarEditorAtStart : public StartedProgram { };

} // namespace

TEST_F(AvatarEditorAtStart, AFirstStartShowsItAndDontShowAgainWithOkHidesItFromTheNextStart)
{
    DialogAvatarEditor& editor = *Window().GetAvatarEditor();
    EXPECT_TRUE(m_AvatarEditorShownAtStart);
    EXPECT_FALSE(m_ModalAtStart) << "the main window stays usable";
    EXPECT_FALSE(editor.isModal());
    EXPECT_EQ(editor.avatarEditor->currentIndex(), DialogAvatarEditor::kStylePage);
    EXPECT_FALSE(editor.DialogOpenCheckBox->isChecked());
    EXPECT_FALSE(Tandrel::SettingsArea("AvatarEditor").contains(QStringLiteral("dialogOpenCheckBox")));

    // Escape stores nothing: the next start shows it again.
    Window().action_AvatarStyle->setChecked(false);
    Window().action_AvatarStyle->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    QTest::mouseClick(
        editor.DialogOpenCheckBox, Qt::LeftButton, {}, QPoint(8, editor.DialogOpenCheckBox->height() / 2));
    ASSERT_TRUE(editor.DialogOpenCheckBox->isChecked());
    QTest::keyClick(&editor, Qt::Key_Escape);
    ASSERT_FALSE(editor.isVisible());
    QuitProgram();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    EXPECT_TRUE(m_AvatarEditorShownAtStart);

    // The box ticked, then OK.
    DialogAvatarEditor& again = *Window().GetAvatarEditor();
    Window().action_AvatarStyle->setChecked(false);
    Window().action_AvatarStyle->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    EXPECT_FALSE(again.DialogOpenCheckBox->isChecked()) << "Escape kept nothing";
    QTest::mouseClick(again.DialogOpenCheckBox, Qt::LeftButton, {}, QPoint(8, again.DialogOpenCheckBox->height() / 2));
    ASSERT_TRUE(again.DialogOpenCheckBox->isChecked());
    QTest::mouseClick(again.okButton, Qt::LeftButton);
    EXPECT_FALSE(again.isVisible());
    QuitProgram();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    EXPECT_FALSE(m_AvatarEditorShownAtStart);
    EXPECT_TRUE(Window().GetAvatarEditor()->DialogOpenCheckBox->isChecked());
}
