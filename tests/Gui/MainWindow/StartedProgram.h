// The program as a user starts it, in this test process: fresh settings
// (the default start-up project beside the program), no command line, the
// whole start-up, then the view timer's first tick, which opens the
// start-up project. The user's part in the dialogs is played by a script;
// the file dialogs pick what a test names. A test may quit and start the
// program again.
#pragma once

#include "AvatarDialogs/DialogAvatarEditor.h"
#include "Cloth/ClothController.h"
#include "Cloth/ClothMeasures.h"
#include "Common/Paths.h"
#include "Common/SettingsStore.h"
#include "Dialogs/Files/DialogImportOBJ.h"
#include "Dialogs/Files/DialogPacFileSave.h"
#include "Gui/Shell/ScriptedDialogs.h"
#include "MainWindow/SceneTakes.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Scene/Library.h"
#include "MainWindow/TandrelKeldar.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "Shell/SingleInstancePeer.h"
#include "Shell/Startup.h"
#include "Shell/TitleFrame.h"
#include "Support/TimerTicks.h"
#include "Views/View2D.h"
#include "Views/View2DWidget.h"
#include "Views/View3D.h"
#include "Views/View3DWidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace TandrelTest {

class StartedProgram : public ::testing::Test {
protected:
    // The first tick opens the project; a loaded machine takes its time.
    static constexpr int kStartupWaitMs = 300000;
    // What the view timer's next ticks do, awaited.
    static constexpr int kTickWaitMs = TimerTicks::kWaitMs;
    // Settled: the fastest vertex under this speed (mm/s) at this many
    // checks in a row, each after the view timer has stepped the cloth again.
    static constexpr float kSettleSpeed = 25.0f;
    static constexpr int kSettleChecks = 5;

    void SetUp() override
    {
        ClearSettings();
        ASSERT_TRUE(m_Runtime.isValid());
        StartProgram();
    }
    void TearDown() override
    {
        QuitProgram();
        ClearSettings();
        Tandrel::g_Library.Clear();
        Tandrel::g_Library.InitDefaults();
    }

    // A start as the user's, after the settings of any earlier start.
    void StartProgram()
    {
        Tandrel::g_StartupPending = true;
        m_Peer.emplace(QLatin1String(Tandrel::kSingleInstanceId), PeerFolder());
        m_Program.emplace(*qApp, &*m_Peer, qApp, QStringList {QStringLiteral("prog")});
        ASSERT_TRUE(m_Program->Start());
        m_Ticks.emplace(Scene().GetTimer());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_Program->GetTitleFrame()));
        ASSERT_TRUE(QTest::qWaitFor([] { return !Tandrel::g_StartupPending; }, kStartupWaitMs));
        // The avatar editor opens at start beside the window, not modal; it
        // is not what most tests look at.
        m_AvatarEditorShownAtStart = false;
        m_ModalAtStart = QApplication::activeModalWidget() != nullptr;
        if (DialogAvatarEditor* editor = Window().GetAvatarEditor()) {
            m_AvatarEditorShownAtStart = editor->isVisible();
            editor->hide();
        }
    }
    // The window closes as the program's end closes it; the scene root
    // keeps nothing of the run.
    void QuitProgram()
    {
        m_Ticks.reset();
        m_Program.reset();
        m_Peer.reset();
        Tandrel::g_Library.Clear();
        Tandrel::g_Library.InitDefaults();
    }

    // Where a later start of the program finds this one's peer when its
    // session runtime folder is m_Runtime.
    QString PeerFolder() const { return m_Runtime.path() + QStringLiteral("/tandrel-keldar-2"); }

    TandrelKeldar& Window() { return *m_Program->GetMainWindow(); }
    TitleFrame& Frame() { return *m_Program->GetTitleFrame(); }
    View3D& Scene() { return *Window().GetView3DWidget()->GetScene(); }
    Tandrel::PatternEditor& Editor() { return *Window().GetView2DWidget()->GetScene()->GetPatternEditor(); }

    // The next file dialog picks this path.
    void PickFile(const QString& path)
    {
        m_Dialogs.Act("QFileDialog", [path](QDialog& dialog) {
            static_cast<QFileDialog&>(dialog).selectFile(path);
            return static_cast<int>(QDialog::Accepted);
        });
    }
    // The next garment save's form question answers the zipped package,
    // and with a path its file dialog picks that path.
    void ChooseZippedGarment(const QString& path = QString())
    {
        m_Dialogs.Act("DialogPacFileSave", [](QDialog& dialog) {
            static_cast<DialogPacFileSave&>(dialog).ui_Save_Pac_Texture_For_Zip->setChecked(true);
            return static_cast<int>(QDialog::Accepted);
        });
        if (!path.isEmpty())
            PickFile(path);
    }
    // File > Import > BVH with woman_west's shipped motion, its import
    // options accepted; a question the import asks takes the script's
    // answer.
    void ImportShippedMotion()
    {
        PickFile(Tandrel::GetApplicationDirPath() + QStringLiteral("Model/Avatar/Motion/woman_west_sway.bvh"));
        m_Dialogs.Act("DialogImportOBJ", [](QDialog& dialog) {
            static_cast<DialogImportOBJ&>(dialog).buttonBox->button(QDialogButtonBox::Ok)->click();
            return dialog.result();
        });
        Window().action_ImportBVH->trigger();
    }
    // A short recording of the skirt with the shipped motion, through
    // Record pressed twice (the motion's questions take the script's
    // answers).
    void Record()
    {
        ImportShippedMotion();
        Tandrel::AnimationController& motion = Tandrel::g_Library.GetMotion();
        ASSERT_TRUE(motion.HasMotion());
        Window().action_RecordAnimation->trigger();
        ASSERT_TRUE(motion.IsRecording());
        ASSERT_TRUE(QTest::qWaitFor([&] { return motion.GetCurrentTime() > 0.3f; }, kStartupWaitMs));
        Window().action_RecordAnimation->trigger();
        ASSERT_FALSE(motion.IsRecording());
        ASSERT_TRUE(motion.HasClothAnimation());
    }
    // File > Save As > Project and File > Open Project, the file dialog
    // picking the path.
    void SaveProject(const QString& path)
    {
        PickFile(path);
        Window().actionSave_Project->trigger();
    }
    void OpenProject(const QString& path)
    {
        PickFile(path);
        Window().actionOpen_Project->trigger();
    }
    // Some ticks of the running view timer, each run to its end: counted,
    // not timed, so a loaded machine waits for as many.
    void Ticks(int count) { EXPECT_TRUE(m_Ticks->Wait(count)) << "fewer than " << count << " ticks of the view timer ran"; }
    // The simulation switched on by its tool button, the cloth watched at
    // each new step of the view timer until it rests (its fastest vertex
    // under 25 mm/s at five steps in a row), and switched off.
    void SimulateUntilSettled(int boundMs = kStartupWaitMs)
    {
        Window().action_SimStop->trigger();
        ASSERT_TRUE(Window().GetView3DWidget()->GetScene()->IsSimulating());
        int calm = 0;
        ASSERT_NE(Tandrel::g_Library.GetClothController(), nullptr);
        std::vector<vec3> last = Tandrel::g_Library.GetClothController()->m_Positions;
        const bool settled = QTest::qWaitFor(
            [&] {
                const Tandrel::ClothController* cloth = Tandrel::g_Library.GetClothController();
                if (cloth == nullptr || Scene().IsDraping() || LargestDistance(cloth->m_Positions, last) == 0.0f)
                    return false;
                last = cloth->m_Positions;
                calm = Tandrel::MaxClothSpeed(*cloth) < kSettleSpeed ? calm + 1 : 0;
                return calm >= kSettleChecks;
            },
            boundMs);
        Window().action_SimStop->trigger();
        ASSERT_FALSE(Scene().IsSimulating());
        ASSERT_TRUE(settled) << "the cloth still moves at "
                             << Tandrel::MaxClothSpeed(*Tandrel::g_Library.GetClothController()) << " mm/s";
    }

    QTemporaryDir m_Runtime;
    ScriptedDialogs m_Dialogs;
    std::optional<Tandrel::SingleInstancePeer> m_Peer;
    std::optional<Tandrel::Program> m_Program;
    std::optional<TimerTicks> m_Ticks;
    // What the last start left on the screen before the fixture hid it.
    bool m_AvatarEditorShownAtStart = false;
    bool m_ModalAtStart = false;

private:
    static void ClearSettings()
    {
        for (const char* area : {"Status", "Graphic Option", "Path", "Language", "AvatarEditor", "preference"}) {
            Tandrel::SettingsArea settings(area);
            settings.clear();
        }
    }
};

} // namespace TandrelTest
