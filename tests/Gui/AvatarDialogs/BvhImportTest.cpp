// File > Import BVH on woman_west: the chooser starts among the program's
// motions, a motion whose joints match none of the avatar's is refused and
// says so, and the shipped sway imports.
#include "Gui/AvatarDialogs/AvatarDialogsWindow.h"

#include "Dialogs/Files/DialogImportOBJ.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Support/TestEnvironment.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>

using TandrelTest::AvatarDialogsWindow;

namespace {

class BvhImportWindow : public AvatarDialogsWindow {
protected:
    // Imports the file through the menu, accepting the placement dialog;
    // gives the folder the chooser started in.
    QString Import(const QString& path)
    {
        QString folder;
        m_Dialogs.Act("QFileDialog", [path, &folder](QDialog& dialog) {
            auto& chooser = static_cast<QFileDialog&>(dialog);
            folder = chooser.directory().absolutePath();
            chooser.selectFile(path);
            return static_cast<int>(QDialog::Accepted);
        });
        m_Dialogs.Act("DialogImportOBJ", [](QDialog& dialog) {
            static_cast<DialogImportOBJ&>(dialog).buttonBox->button(QDialogButtonBox::Ok)->click();
            return dialog.result();
        });
        Window().action_ImportBVH->trigger();
        return folder;
    }
};

} // namespace

TEST_F(BvhImportWindow, AMotionOfOtherJointNamesIsRefusedAndTheShippedSwayImports)
{
    ASSERT_NO_FATAL_FAILURE(LoadWomanWest());
    Tandrel::SettingsArea("Path").remove(QStringLiteral("CurrentBVHFilePath"));
    Tandrel::AnimationController& motion = Tandrel::g_Library.GetMotion();
    const unsigned before = motion.GetInstanceCount();

    TandrelTest::MessageBoxes().Clear();
    const QString started = Import(TandrelTest::DataFolder() + QStringLiteral("/bvh/sway_2s.bvh"));
    EXPECT_EQ(QDir(started), QDir(AppFile("Model/Avatar/Motion"))) << started.toStdString();
    const std::vector<QString> refused = TandrelTest::MessageTexts();
    ASSERT_FALSE(refused.empty());
    EXPECT_EQ(refused.back(),
        QStringLiteral("Failed to load the BVH file: none of its 3 joints has the name of a joint of the avatar."));
    EXPECT_EQ(motion.GetInstanceCount(), before) << "the motion there was stays";
    EXPECT_NE(Record(Tandrel::SceneFileMotion), TandrelTest::DataFolder() + QStringLiteral("/bvh/sway_2s.bvh"));

    TandrelTest::MessageBoxes().Clear();
    Import(AppFile("Model/Avatar/Motion/woman_west_sway.bvh"));
    for (const QString& text : TandrelTest::MessageTexts())
        EXPECT_FALSE(text.startsWith(QStringLiteral("Failed"))) << text.toStdString();
    ASSERT_GE(motion.GetInstanceCount(), 1u);
    EXPECT_EQ(Record(Tandrel::SceneFileMotion), AppFile("Model/Avatar/Motion/woman_west_sway.bvh"));
}
