// The avatar editor at the program's own start: shown on its style page
// beside the main window (never modal, so the window keeps working) with
// fresh settings, and kept hidden at the next start once the user ticked
// "Don't show again" and pressed OK; the picture of the avatar the start-up
// project brought loads her set; over a window in a screen's corner it
// opens inside the screen.
#include "MainWindow/StartedProgram.h"

#include "Avatar/Avatar.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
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

// The start-up project's avatar is a copy of the shipped woman_west model
// with the same name, size and time; her picture still loads her whole set
// (hair and shoes too) in place of the project's avatar.
TEST_F(AvatarEditorAtStart, ThePictureOfTheStartUpAvatarLoadsHerSetWithNoWarning)
{
    const auto record = [](Tandrel::SceneFile file) { return Tandrel::g_Library.GetFileRecord(file).FilePath(); };
    ASSERT_EQ(QFileInfo(record(Tandrel::SceneFileAvatarModel)).fileName(), QStringLiteral("woman_west.dae"));
    ASSERT_EQ(record(Tandrel::SceneFileAccessory0), QStringLiteral("NULL"));
    DialogAvatarEditor& editor = *Window().GetAvatarEditor();
    Window().action_AvatarStyle->setChecked(false);
    Window().action_AvatarStyle->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    QListWidget& avatars = *editor.avatarListWidget;
    const int row = 1;
    ASSERT_EQ(QFileInfo(avatars.item(row)->whatsThis()).fileName(), QStringLiteral("woman_west_V0_2_4.avt"));

    m_Dialogs.Clear();
    avatars.scrollToItem(avatars.item(row));
    const QPoint centre = avatars.visualItemRect(avatars.item(row)).center();
    QTest::mouseClick(avatars.viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(avatars.viewport(), Qt::LeftButton, {}, centre);
    EXPECT_TRUE(m_Dialogs.MessageTexts().empty()) << m_Dialogs.MessageTexts().front().toStdString();
    EXPECT_EQ(record(Tandrel::SceneFileAvatar), Tandrel::GetApplicationDirPath() + avatars.item(row)->whatsThis());
    EXPECT_EQ(QFileInfo(record(Tandrel::SceneFileAvatarModel)).fileName(), QStringLiteral("woman_west.dae"));
    EXPECT_EQ(QFileInfo(record(Tandrel::SceneFileAccessory0)).fileName(), QStringLiteral("woman_west_base_hair.dae"));
    EXPECT_EQ(QFileInfo(record(Tandrel::SceneFileAccessory1)).fileName(), QStringLiteral("shoes_l.dae"));
    EXPECT_EQ(QFileInfo(record(Tandrel::SceneFilePose)).fileName(), QStringLiteral("woman_west_V0_2_4__.pos"));
    const Tandrel::Transformer3D* skinRoot = Tandrel::g_Library.GetAvatar().GetSkinRoot();
    ASSERT_NE(skinRoot, nullptr);
    EXPECT_EQ(skinRoot->GetChildren().Size(), 1u) << "in place of the project's avatar";
    EXPECT_TRUE(avatars.item(row)->isSelected());
}

// The window closed small in the screen's bottom right corner: at the next
// start the editor, placed over the window's 2D view, lies inside the
// screen, and so does its OK button.
TEST_F(AvatarEditorAtStart, OverAWindowClosedInTheScreensCornerItOpensInsideTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    Frame().RestoreNormal();
    // As small as the window goes, its bottom right corner on the screen's.
    Frame().resize(Frame().minimumSizeHint());
    Frame().move(area.bottomRight() - QPoint(Frame().width(), Frame().height()) + QPoint(1, 1));
    ASSERT_TRUE(area.contains(Frame().frameGeometry()))
        << Frame().frameGeometry().width() << "x" << Frame().frameGeometry().height();
    Window().action_AppExit->trigger();
    QuitProgram();
    ASSERT_NO_FATAL_FAILURE(StartProgram());

    ASSERT_TRUE(m_AvatarEditorShownAtStart);
    ASSERT_TRUE(area.contains(Frame().frameGeometry()));
    DialogAvatarEditor& editor = *Window().GetAvatarEditor();
    const QRect placed = editor.frameGeometry();
    EXPECT_TRUE(area.contains(placed)) << placed.x() << " " << placed.y() << " " << placed.width() << "x"
                                       << placed.height();
    const QRect ok(editor.okButton->mapTo(&editor, QPoint(0, 0)) + editor.pos(), editor.okButton->size());
    EXPECT_TRUE(area.contains(ok)) << ok.x() << " " << ok.y();
}
