// The main window shown in animation mode with its animation editor
// docked, on the small code-built avatar (Hips, Spine, Chest), and the
// two-second sway motion (tests/data/bvh/sway_2s.bvh: 60 frames of 1/30 s,
// the hips rising 20 mm at frame 15) imported through File > Import > BVH
// with the file dialog and the import options played by the script. The
// view timer does not run: a test ticks it.
#pragma once

#include "MainWindow/BuiltWindow.h"

#include "AnimationEditor/AnimationEditor.h"
#include "AnimationEditor/TimeLineCell.h"
#include "Avatar/AvatarFixture.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Support/ActiveWindow.h"
#include "Support/TestEnvironment.h"

#include <QApplication>
#include <QFileDialog>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QWheelEvent>

#include <memory>

namespace TandrelTest {

inline QString SwayMotionPath()
{
    return DataFolder() + QStringLiteral("/bvh/sway_2s.bvh");
}

class AnimationEditorWindow : public BuiltWindow {
protected:
    static constexpr float kMotionEnd = 60 * 0.033333f; // s
    static constexpr int kRulerY = 5; // a ruler row away from the play-region band
    static constexpr int kBandY = 15; // the play-region band

    void SetUp() override
    {
        BuiltWindow::SetUp();
        // The deferred start-up has run: a tick here only plays.
        Tandrel::g_StartupPending = false;
        m_Avatar = std::make_unique<TestAvatar>();
    }
    void TearDown() override
    {
        m_Avatar.reset();
        BuiltWindow::TearDown();
    }

    // Through File > Import > BVH; the transition question is answered No.
    void ImportMotion(const QString& path = SwayMotionPath())
    {
        m_Dialogs.Act("QFileDialog", [path](QDialog& dialog) {
            static_cast<QFileDialog&>(dialog).selectFile(path);
            return static_cast<int>(QDialog::Accepted);
        });
        m_Dialogs.Act("DialogImportOBJ", [](QDialog&) { return static_cast<int>(QDialog::Accepted); });
        Window().action_ImportBVH->trigger();
    }

    // Shown, switched to animation mode (which docks and shows the editor)
    // and laid out.
    void ShowInAnimationMode(int width = 1200)
    {
        Window().resize(width, 800);
        Window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
        Window().actionChange_to_Animation_Mode->trigger();
        ASSERT_EQ(Tandrel::g_RunMode, 0);
        ASSERT_TRUE(Editor()->isVisible());
        QApplication::processEvents();
        // As the running program does within 15 ms: the tool bars take the
        // new mode's state (the play button its motion's).
        Tick();
    }

    void ImportAndShow(int width = 1200)
    {
        ImportMotion();
        ASSERT_EQ(Motion().GetInstanceCount(), 1u);
        // The running program ticks before the user can switch modes: the
        // motion-start action takes the motion's state, which the switch
        // then keeps.
        Tick();
        ShowInAnimationMode(width);
        ASSERT_TRUE(Motion().IsAllMotionEnabled());
    }

    // One tick of the 3D view's timer, as the running program has every 15 ms.
    void Tick() { Scene()->OnTimer(); }

    AnimationEditor* Editor() { return Window().GetAnimationEditor(); }
    TimeLineCell* Track() { return Editor()->findChild<TimeLineCell*>(QStringLiteral("track")); }
    TimeLineCell* Layer() { return Editor()->findChild<TimeLineCell*>(QStringLiteral("layer")); }
    QSlider* ZoomSlider() { return Editor()->findChild<QSlider*>(); }
    static Tandrel::AnimationController& Motion() { return Tandrel::g_Library.GetMotion(); }
    float HipsHeight() const { return m_Avatar->m_Hips->GetLocalMatrix()[13]; }

    void Zoom(int value) { ZoomSlider()->setValue(value); }
    // A wheel turn over the time line reaches the dock, the cells ignoring
    // it; a test's event is not spontaneous and so would not travel up from
    // a cell: it goes to the dock directly.
    void Wheel(int delta)
    {
        const QPointF at = Track()->mapTo(Editor(), QPointF(50, 50));
        QWheelEvent event(at, Editor()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(Editor(), &event);
    }
    void Press(QWidget* cell, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(cell, button, Qt::NoModifier, at);
    }
    void Move(QWidget* cell, QPoint at)
    {
        // A move with no button: the cells track the mouse and go by their
        // drag mode.
        QMouseEvent event(QEvent::MouseMove, at, cell->mapToGlobal(at), Qt::NoButton, QApplication::mouseButtons(),
            Qt::NoModifier);
        QApplication::sendEvent(cell, &event);
    }
    void Release(QWidget* cell, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(cell, button, Qt::NoModifier, at);
    }
    void Drag(QWidget* cell, QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton)
    {
        Press(cell, from, button);
        Move(cell, to);
        Release(cell, to, button);
    }
    void Key(Qt::Key key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&Window(), &press);
    }

    std::unique_ptr<TestAvatar> m_Avatar;
};

} // namespace TandrelTest
