// The whole job in the window, as a new user does it after the program's
// first start with fresh settings: an avatar chosen and sized in the avatar
// editor, a coarse particle distance set in the preferences, two patterns
// drawn with the rectangle tool, two pairs of edges sewn with the seam tool,
// the garment synchronised, its pieces put on the avatar's arrangement
// points, simulated until it settles, a pattern's fabric changed in the
// Fabric panel (undone and redone), a BVH motion imported and scrubbed on
// the time line, simulated again with the motion held there until it
// settles, the garment and the project saved, then twice File New and an
// open (the garment alone, then the project), each giving back the saved
// body pose and the cloth resting on it (the project also the time line),
// and the cloth exported as OBJ. Every step
// goes through a menu action, a tool button, a dialog's widgets or mouse
// events on the views; the file dialogs are answered by the program's own
// modal-dialog hook. State is read only to aim the clicks and to check the
// results, and every step leaves a picture "whole-job-NN-<step>.png".
#include "MainWindow/SceneTakes.h"
#include "MainWindow/StartedProgram.h"

#include "AnimationEditor/AnimationEditor.h"
#include "AnimationEditor/TimeLineCell.h"
#include "Avatar/Avatar.h"
#include "Avatar/SkinController.h"
#include "Cloth/ClothMeasures.h"
#include "Common/Paths.h"
#include "Common/TDFileInfo.h"
#include "Dialogs/Files/DialogImportOBJ.h"
#include "Dialogs/Files/DialogPacFileSave.h"
#include "Dialogs/Files/DialogPosFileLoad.h"
#include "Dialogs/Program/DialogPreference.h"
#include "Files/Mesh/ObjLoader.h"
#include "Gui/Panels/PanelDoors.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Content/Arrangement.h"
#include "Ingredient/Content/Camera.h"
#include "Ingredient/Content/Pan.h"
#include "Ingredient/Scene/Transformer3D.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Seams/SeamLinePair.h"
#include "PropertyBrowser/Editors/QtPresetFileWidget.h"
#include "Support/Screenshots.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using Tandrel::g_Library;
using TandrelTest::Distance;
using TandrelTest::JointDistance;
using TandrelTest::Joints;
using TandrelTest::LargestDistance;
using TandrelTest::StartedProgram;
using TandrelTest::TakeJoints;

// The pattern pieces (mm): two panels of a straight skirt, each a little
// more than half round the hips, the seams pulling them close to the body.
constexpr double kPanelWidth = 460.0;
constexpr double kPanelHeight = 420.0;
// A coarse particle distance (mm) keeps the sanitized run short.
constexpr double kParticleDistance = 30.0;
// A loaded machine takes its time; the wait ends as soon as the cloth rests.
constexpr int kSimulationWaitMs = 240000;
// Sewn points this close (mm) count as closed, as the draping test has it.
constexpr float kSeamTolerance = 5.0f;
// The depth (mm) behind the skin that counts a cloth vertex as deep inside.
constexpr float kMovedBodyDepth = 1.0f;
// Reopened seams close as they were saved, to this many mm.
constexpr float kSeamGapTolerance = 0.01f;

QString AvatarName()
{
    const Tandrel::Transformer3D* root = g_Library.GetAvatar().GetSkinRoot();
    return root != nullptr && !root->GetChildren().IsEmpty() ? root->GetChildren()[0]->GetName() : QString();
}

// The main skin's lowest and highest points (mm).
std::pair<float, float> SkinExtent()
{
    float bottom = 1e9f;
    float top = -1e9f;
    if (const Tandrel::SkinController* skin = g_Library.GetAvatar().GetMainSkinController()) {
        for (const vec3& p : skin->m_Positions) {
            bottom = std::min(bottom, p.y);
            top = std::max(top, p.y);
        }
    }
    return {bottom, top};
}

// Where an arrangement point sits in the scene (its disk's centre).
bool PointPosition(const Tandrel::Arrangement& point, vec3& position)
{
    for (const Tandrel::Pan* board : g_Library.GetPans()) {
        if (board && board->GetName().compare(point.GetBoardName(), Qt::CaseInsensitive) == 0) {
            const vec2 surface = board->ToSurfaceCoords(point.GetPositionX(), point.GetPositionY());
            position = Tandrel::TransformPoint(board->SurfaceMatrix(surface.x, surface.y), vec3(0, 0, point.GetOffset()));
            return true;
        }
    }
    return false;
}

// The reopened joints where they were saved.
void ExpectSameJoints(const Joints& saved)
{
    const JointDistance distance = Distance(TakeJoints(), saved);
    EXPECT_EQ(distance.moved, 0) << "of " << saved.world.size() << " joints; farthest "
                                 << distance.farthestName.toStdString() << " by " << distance.farthest << " mm";
}

class WholeJob : public StartedProgram {
protected:
    void SetUp() override
    {
        StartedProgram::SetUp();
        ASSERT_TRUE(m_Folder.isValid());
    }

    void Shot(const char* step)
    {
        ++m_Step;
        Ticks(3);
        QApplication::processEvents();
        TandrelTest::SaveScreenshot(Frame().grab().toImage(),
            QStringLiteral("whole-job-%1-%2").arg(m_Step, 2, 10, QLatin1Char('0')).arg(QLatin1String(step)));
    }
    QString InFolder(const char* name) const { return m_Folder.filePath(QLatin1String(name)); }
    static QString AppFile(const char* relative) { return Tandrel::GetApplicationDirPath() + QLatin1String(relative); }
    DialogAvatarEditor& AvatarEditor() { return *Window().GetAvatarEditor(); }
    Tandrel::Pattern& PatternAt(std::size_t i) { return *Editor().GetPatternList()[i]; }
    static Tandrel::ClothController* Cloth() { return g_Library.GetClothController(); }

    // --- The pattern window ---

    QPoint PixelOf2D(const vec2& point) { return TandrelTest::PixelOfPatternPoint(Scene2D(), point); }
    View2D& Scene2D() { return *Window().GetView2DWidget()->GetScene(); }
    QWidget& Widget2D() { return *Window().GetView2DWidget(); }
    bool Shows2D(const vec2& point)
    {
        return Widget2D().rect().adjusted(5, 5, -5, -5).contains(PixelOf2D(point));
    }
    void Click2D(const vec2& point) { TandrelTest::ClickPatternPoint(Window(), point); }
    // The wheel turned over the pattern window until both points show.
    void ZoomOut2DUntilShown(const vec2& a, const vec2& b)
    {
        int delta = -120;
        for (int turn = 0; turn < 40 && !(Shows2D(a) && Shows2D(b)); ++turn) {
            const float before = (Scene2D().ToPatternSpace(QPointF(100, 0)) - Scene2D().ToPatternSpace(QPointF(0, 0))).Length();
            const QPointF at(Widget2D().width() / 2.0, Widget2D().height() / 2.0);
            QWheelEvent event(at, Widget2D().mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&Widget2D(), &event);
            QApplication::processEvents();
            const float after = (Scene2D().ToPatternSpace(QPointF(100, 0)) - Scene2D().ToPatternSpace(QPointF(0, 0))).Length();
            if (after < before)
                delta = -delta;
        }
        ASSERT_TRUE(Shows2D(a) && Shows2D(b)) << "the pattern window does not zoom out by the wheel";
    }

    // --- The 3D window ---

    QWidget& Widget3D() { return *Window().GetView3DWidget(); }
    QPoint PixelOf3D(const vec3& world)
    {
        const vec2 s = Scene().GetCamera()->WorldToScreen(world);
        return {qRound(s.x), Scene().GetViewHeight() - qRound(s.y)};
    }
    void Click3D(const QPoint& at)
    {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const bool press = type == QEvent::MouseButtonPress;
            QMouseEvent event(type, QPointF(at), QPointF(Widget3D().mapToGlobal(at)), Qt::LeftButton,
                press ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&Widget3D(), &event);
        }
        QApplication::processEvents();
    }

    // --- Dialogs ---

    void PickFile(const QString& path)
    {
        m_Dialogs.Act("QFileDialog", [path](QDialog& dialog) {
            static_cast<QFileDialog&>(dialog).selectFile(path);
            return static_cast<int>(QDialog::Accepted);
        });
    }
    std::vector<QString> Messages() const { return m_Dialogs.MessageTexts(); }
    std::string MessagesText() const
    {
        QStringList texts;
        for (const QString& text : m_Dialogs.MessageTexts())
            texts << text;
        return texts.join(QStringLiteral(" | ")).toStdString();
    }

    // --- The garment's measures ---

    struct ClothState {
        std::size_t patterns = 0;
        std::size_t seams = 0;
        std::vector<vec3> positions;
        QString fabric;
    };
    ClothState Take()
    {
        ClothState state;
        state.patterns = Editor().GetPatternList().Size();
        state.seams = Editor().GetSeamLinePairList().Size();
        if (Cloth() != nullptr)
            state.positions = Cloth()->m_Positions;
        if (state.patterns > 0)
            state.fabric = PatternAt(0).GetPhysicalProperty().GetName();
        return state;
    }
    // What a garment read back must give again: its pieces, seams, fabric
    // and the cloth where it was saved.
    void ExpectSameGarment(const ClothState& saved)
    {
        const ClothState opened = Take();
        EXPECT_EQ(opened.patterns, saved.patterns);
        EXPECT_EQ(opened.seams, saved.seams);
        EXPECT_EQ(opened.fabric, saved.fabric);
        ASSERT_EQ(opened.positions.size(), saved.positions.size());
        EXPECT_LE(LargestDistance(opened.positions, saved.positions), 0.01f) << "mm";
    }
    // The cloth rests on the avatar: nothing inside its skins, the seams
    // closed, and hanging round the body's middle, not on the ground.
    void ExpectOnTheBody(const char* when)
    {
        SCOPED_TRACE(when);
        const Tandrel::ClothController* cloth = Cloth();
        ASSERT_NE(cloth, nullptr);
        EXPECT_EQ(Tandrel::CountVerticesInsideSkins(*cloth, 0.0f), 0) << "cloth vertices inside the body";
        const std::vector<Tandrel::SewnPoint> sewn = Tandrel::CollectSewnPoints(Editor());
        EXPECT_FALSE(sewn.empty());
        EXPECT_LE(Tandrel::MaxSeamGap(*cloth, sewn), kSeamTolerance) << "mm between sewn points";
        const auto [bottom, top] = SkinExtent();
        float lowest = 1e9f;
        for (const vec3& p : cloth->m_Positions)
            lowest = std::min(lowest, p.y);
        EXPECT_GT(lowest, bottom + 0.2f * (top - bottom)) << "the skirt slid down the legs";
    }

    QTemporaryDir m_Folder;
    int m_Step = 0;
};

TEST_F(WholeJob, ANewUserDrawsSewsSimulatesAnimatesSavesAndExportsAGarment)
{
    // 01: the program as it starts.
    EXPECT_TRUE(Messages().empty()) << MessagesText();
    Shot("start");

    // 02: File New: the start-up garment goes, the avatar stays.
    Window().action_NewFile->trigger();
    ASSERT_TRUE(Editor().GetPatternList().IsEmpty());
    ASSERT_EQ(Cloth(), nullptr);
    Shot("file-new");

    // 03: the avatar chosen in the avatar editor: a double click on her
    // picture.
    Window().action_AvatarStyle->setChecked(false);
    Window().action_AvatarStyle->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&AvatarEditor()));
    QListWidget& avatars = *AvatarEditor().avatarListWidget;
    int row = -1;
    for (int r = 0; r < avatars.count(); ++r) {
        if (avatars.item(r)->whatsThis().contains(QStringLiteral("woman_west")))
            row = r;
    }
    ASSERT_GE(row, 0);
    avatars.scrollToItem(avatars.item(row));
    const QPoint picture = avatars.visualItemRect(avatars.item(row)).center();
    QTest::mouseClick(avatars.viewport(), Qt::LeftButton, {}, picture);
    QTest::mouseDClick(avatars.viewport(), Qt::LeftButton, {}, picture);
    ASSERT_EQ(AvatarName(), QStringLiteral("woman_west"));
    Tandrel::Avatar& avatar = g_Library.GetAvatar();
    ASSERT_TRUE(avatar.HasSizePresets());
    Shot("avatar");
    TandrelTest::SaveScreenshot(AvatarEditor(), QStringLiteral("whole-job-03-avatar-editor"));

    // 04: sized on the editor's size page: a taller body of the grid.
    Window().actionAvatar_Sizing_Controller->setChecked(false);
    Window().actionAvatar_Sizing_Controller->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&AvatarEditor()));
    ASSERT_EQ(AvatarEditor().avatarEditor->currentIndex(), DialogAvatarEditor::kSizePage);
    QTableWidget& sizes = *AvatarEditor().tableWidgetBodySpace;
    ASSERT_GE(sizes.rowCount(), 1);
    const float heightBefore = SkinExtent().second - SkinExtent().first;
    QTest::mouseClick(
        sizes.viewport(), Qt::LeftButton, {}, sizes.visualItemRect(sizes.item(0, sizes.columnCount() / 2)).center());
    const float target = avatar.GetTargetHeight();
    ASSERT_FLOAT_EQ(target, avatar.GetSizePreset(sizes.rowCount() - 1, sizes.columnCount() / 2)->GetHeight());
    // The skin takes the new height, stepped by the view timer.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto [bottom, top] = SkinExtent();
            return std::fabs((top - bottom) - target) < 0.03f * target;
        },
        kStartupWaitMs))
        << "skin height " << SkinExtent().second - SkinExtent().first << " mm for a target of " << target << " mm";
    EXPECT_GT(std::fabs(SkinExtent().second - SkinExtent().first - heightBefore), 5.0f) << "the body changed size";
    Shot("avatar-size");
    TandrelTest::SaveScreenshot(AvatarEditor(), QStringLiteral("whole-job-04-avatar-size-editor"));
    QTest::mouseClick(AvatarEditor().okButton, Qt::LeftButton);
    ASSERT_FALSE(AvatarEditor().isVisible());

    // 05: a coarse particle distance on the preferences' Etc page.
    m_Dialogs.Act("DialogPreference", [this](QDialog& dialog) {
        auto& preferences = static_cast<DialogPreference&>(dialog);
        preferences.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&preferences));
        QListWidget& pages = *preferences.SelectListWidget;
        QTest::mouseClick(pages.viewport(), Qt::LeftButton, {}, pages.visualItemRect(pages.item(3)).center());
        EXPECT_EQ(preferences.PreferenceStackedWidget->currentWidget(), preferences.Etcpage);
        QDoubleSpinBox& distance = *preferences.spinBoxParticleDistance;
        distance.setFocus();
        distance.selectAll();
        QTest::keyClicks(&distance, QString::number(kParticleDistance));
        QTest::keyClick(&distance, Qt::Key_Return);
        TandrelTest::SaveScreenshot(preferences, QStringLiteral("whole-job-05-preferences"));
        preferences.CloseButton->click();
        return preferences.result();
    });
    Window().actionPreference->trigger();
    ++m_Step;
    ASSERT_FLOAT_EQ(g_Library.GetParticleDistance(), float(kParticleDistance));

    // 06: two rectangles drawn with the rectangle tool, each click the
    // upper-left corner of the size typed in the dialog. They lie to the
    // sides of the body so that the 3D window shows the arrangement points
    // between them.
    const vec2 frontCorner(-1500.0f, 1150.0f);
    const vec2 backCorner(1000.0f, 1150.0f);
    const vec2 size {float(kPanelWidth), float(kPanelHeight)};
    ASSERT_NO_FATAL_FAILURE(ZoomOut2DUntilShown(frontCorner, backCorner + vec2(size.x, -size.y)));
    ASSERT_NO_FATAL_FAILURE(
        TandrelTest::DrawRectangles(Window(), m_Dialogs, {frontCorner, backCorner}, kPanelWidth, kPanelHeight));
    ASSERT_EQ(Editor().GetPatternList().Size(), 2u) << "the rectangle tool made no pattern";
    // Both shown as large as the window allows, for the seam tool's clicks.
    Window().actionShow_All_Patterns_in_Window->trigger();
    Tandrel::Pattern& front = PatternAt(0);
    Tandrel::Pattern& back = PatternAt(1);
    const float pixel = (Scene2D().ToPatternSpace(QPointF(1, 0)) - Scene2D().ToPatternSpace(QPointF(0, 0))).Length();
    EXPECT_NEAR(front.GetBoundingBoxCenter().x, frontCorner.x + size.x / 2, 2 * pixel + 0.5f);
    EXPECT_NEAR(back.GetBoundingBoxCenter().y, backCorner.y - size.y / 2, 2 * pixel + 0.5f);
    Shot("patterns");

    // 07: the seam tool: the front's right edge to the back's left edge and
    // the back's right edge to the front's left edge, each clicked near its
    // upper end so that both seam lines of a pair run downwards.
    const auto edge = [&](Tandrel::Pattern& pattern, bool right) {
        const vec2 c = pattern.GetBoundingBoxCenter();
        return vec2(c.x + (right ? 0.5f : -0.5f) * size.x, c.y + 0.3f * size.y);
    };
    Window().action_SeamAdd->trigger();
    ASSERT_EQ(Editor().GetMode(), Tandrel::PatternEditor::MODE_SEGMENT_SEWING);
    Click2D(edge(front, true));
    Click2D(edge(back, false));
    Click2D(edge(back, true));
    Click2D(edge(front, false));
    ASSERT_EQ(Editor().GetSeamLinePairList().Size(), 2u) << "the seam tool sewed no pair";
    for (const Tandrel::SeamLinePair* pair : Editor().GetSeamLinePairList()) {
        EXPECT_NE(pair->GetFirst().GetShape(), pair->GetSecond().GetShape());
        EXPECT_NEAR(pair->GetFirst().GetLength(false), size.y, 1.0f) << "a whole edge";
        EXPECT_EQ(pair->GetFirst().IsForward() == pair->GetSecond().IsForward(), false)
            << "a right and a left edge, both from the top";
    }
    Window().action_PatternEdit->trigger();
    Shot("seams");

    // 08: synchronised: the cloth is built from the patterns.
    if (!Window().action_SyncOption->isChecked())
        Window().action_SyncOption->trigger();
    ASSERT_TRUE(Window().action_SyncOption->isChecked());
    ASSERT_NE(Cloth(), nullptr) << MessagesText();
    for (const Tandrel::Pattern* pattern : Editor().GetPatternList()) {
        EXPECT_GT(pattern->GetMeshVertexCount(), 50u);
        EXPECT_LT(pattern->GetMeshVertexCount(), 2000u) << "the coarse particle distance";
    }
    Shot("synchronised");

    // 09: each piece put on an arrangement point of the avatar's lower body:
    // the piece picked in the pattern window, then the point clicked in the
    // 3D window, the back one seen from behind.
    if (!Window().action_ShowArrangement->isChecked())
        Window().action_ShowArrangement->trigger();
    const auto [skinBottom, skinTop] = SkinExtent();
    const float hips = skinBottom + 0.53f * (skinTop - skinBottom);
    float middle = 0.0f;
    if (const Tandrel::SkinController* skin = avatar.GetMainSkinController()) {
        float left = 1e9f;
        float right = -1e9f;
        for (const vec3& p : skin->m_Positions) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
        }
        middle = (left + right) / 2;
    }
    const Tandrel::Arrangement* frontPoint = nullptr;
    const Tandrel::Arrangement* backPoint = nullptr;
    vec3 frontAt;
    vec3 backAt;
    for (const Tandrel::Arrangement* point : g_Library.GetArrangements()) {
        vec3 at;
        if (!PointPosition(*point, at) || std::fabs(at.y - hips) > 150.0f || std::fabs(at.x - middle) > 80.0f)
            continue;
        if (frontPoint == nullptr || at.z > frontAt.z) {
            frontPoint = point;
            frontAt = at;
        }
        if (backPoint == nullptr || at.z < backAt.z) {
            backPoint = point;
            backAt = at;
        }
    }
    ASSERT_NE(frontPoint, nullptr) << "no arrangement point round the hips";
    ASSERT_NE(backPoint, frontPoint);
    const auto arrange = [&](Tandrel::Pattern& pattern, const Tandrel::Arrangement& point, const vec3& at,
                             QAction* camera) {
        Click2D(pattern.GetBoundingBoxCenter());
        ASSERT_TRUE(pattern.IsSelected());
        camera->trigger();
        Ticks(2);
        Click3D(PixelOf3D(at));
        EXPECT_EQ(pattern.GetArrangement().GetBoardName(), point.GetBoardName());
        EXPECT_FLOAT_EQ(pattern.GetArrangement().GetPositionX(), point.GetPositionX());
    };
    ASSERT_NO_FATAL_FAILURE(arrange(back, *backPoint, backAt, Window().action_CamBack));
    ASSERT_NO_FATAL_FAILURE(arrange(front, *frontPoint, frontAt, Window().action_CamFront));
    Shot("arranged");

    // 10: simulated until the cloth rests.
    ASSERT_NO_FATAL_FAILURE(SimulateUntilSettled(kSimulationWaitMs));
    ExpectOnTheBody("draped");
    Shot("simulated");

    // 11: the front's fabric changed in the Fabric panel by its preset
    // button, then Edit > Undo and Edit > Redo.
    Click2D(front.GetBoundingBoxCenter());
    ASSERT_EQ(Window().GetPropertyPanels()->GetPanelElements(), std::vector<Tandrel::Element*> {&front})
        << "the panel shows the picked pattern";
    const QString fabricBefore = front.GetPhysicalProperty().GetName();
    const float stretchBefore = front.GetSuK();
    QtProperty* preset = Window().GetPropertyPanels()->PropertyOfKey(QStringLiteral("loadPhysical"));
    ASSERT_NE(preset, nullptr) << "the Fabric panel has no preset row";
    auto* button = TandrelTest::OpenPanelEditor<QtPresetFileWidget>(Window(), preset);
    ASSERT_NE(button, nullptr) << "the preset row opens no button";
    PickFile(AppFile("Model/Cloth/PSP/Denim.psp"));
    QTest::mouseClick(button->button(), Qt::LeftButton);
    ASSERT_EQ(front.GetPhysicalProperty().GetName(), QStringLiteral("Denim")) << MessagesText();
    const float denim = front.GetSuK();
    EXPECT_NE(denim, stretchBefore);
    Shot("fabric");
    Window().action_EditUndo->trigger();
    EXPECT_EQ(front.GetPhysicalProperty().GetName(), fabricBefore);
    EXPECT_EQ(front.GetSuK(), stretchBefore);
    Window().action_EditRedo->trigger();
    EXPECT_EQ(front.GetPhysicalProperty().GetName(), QStringLiteral("Denim"));
    EXPECT_EQ(front.GetSuK(), denim);

    // 12: a BVH motion imported (no transition) and scrubbed on the time
    // line of the animation editor in animation mode.
    PickFile(AppFile("Model/Avatar/Motion/woman_west_sway.bvh"));
    m_Dialogs.Act("DialogImportOBJ", [](QDialog& dialog) {
        static_cast<DialogImportOBJ&>(dialog).buttonBox->button(QDialogButtonBox::Ok)->click();
        return dialog.result();
    });
    Window().action_ImportBVH->trigger();
    Tandrel::AnimationController& motion = g_Library.GetMotion();
    ASSERT_EQ(motion.GetInstanceCount(), 1u) << MessagesText();
    // The running timer's ticks between the import and the next click: the
    // tool bar takes the new motion's state, which the mode switch keeps.
    Ticks(5);
    Window().actionChange_to_Animation_Mode->trigger();
    ASSERT_EQ(Tandrel::g_RunMode, 0) << MessagesText();
    ASSERT_TRUE(Window().GetAnimationEditor()->isVisible());
    ASSERT_TRUE(motion.IsAllMotionEnabled());
    auto* track = Window().GetAnimationEditor()->findChild<TimeLineCell*>(QStringLiteral("track"));
    ASSERT_NE(track, nullptr);
    const std::vector<vec3> skinAtStart = avatar.GetMainSkinController()->m_Positions;
    QTest::mousePress(track, Qt::LeftButton, {}, QPoint(20, 5));
    float previous = motion.GetCurrentTime();
    for (int x = 30; x <= 50; x += 10) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 5), track->mapToGlobal(QPointF(x, 5)), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(track, &move);
        EXPECT_GT(motion.GetCurrentTime(), previous) << "the time follows the drag at x " << x;
        previous = motion.GetCurrentTime();
    }
    QTest::mouseRelease(track, Qt::LeftButton, {}, QPoint(50, 5));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return LargestDistance(avatar.GetMainSkinController()->m_Positions, skinAtStart) > 1.0f; }, kTickWaitMs))
        << "the avatar takes the motion's pose at " << motion.GetCurrentTime() << " s";
    Shot("motion");
    Window().actionChange_to_Simulation_Mode->trigger();
    ASSERT_EQ(Tandrel::g_RunMode, 1);
    // Play Motion off: the avatar keeps the pose the time line gave it,
    // which is neither the model's own nor the motion's first, so only the
    // pose saved with the avatar brings it back.
    if (motion.IsAllMotionEnabled())
        Window().action_MotionStart->trigger();
    ASSERT_FALSE(motion.IsAllMotionEnabled());

    // 13: simulated again until the cloth rests on the body as the motion
    // left it.
    ASSERT_NO_FATAL_FAILURE(SimulateUntilSettled(kSimulationWaitMs));
    ASSERT_NE(Cloth(), nullptr);
    const float savedTime = motion.GetCurrentTime();
    ASSERT_GT(savedTime, motion.GetStartTime());
    // How far the cloth that followed the moved body is behind its skin is
    // the simulation's; the reopened garment must sit no deeper.
    const int savedDeep = Tandrel::CountVerticesInsideSkins(*Cloth(), kMovedBodyDepth);
    Shot("simulated-after-motion");

    // 14: the garment saved as ".pac".
    const ClothState saved = Take();
    ASSERT_EQ(saved.fabric, QStringLiteral("Denim"));
    const Joints savedJoints = TakeJoints();
    ASSERT_FALSE(savedJoints.world.empty());
    const float savedSeamGap = Tandrel::MaxSeamGap(*Cloth(), Tandrel::CollectSewnPoints(Editor()));
    const int savedInside = Tandrel::CountVerticesInsideSkins(*Cloth(), 0.0f);
    const float heightSaved = SkinExtent().second - SkinExtent().first;
    const std::size_t skinVertices = avatar.GetMainSkinController()->m_Positions.size();
    const QString garment = InFolder("skirt.pac");
    m_Dialogs.Act("DialogPacFileSave", [](QDialog& dialog) {
        static_cast<DialogPacFileSave&>(dialog).m_ButtonGroup->button(0)->setChecked(true);
        return static_cast<int>(QDialog::Accepted);
    });
    PickFile(garment);
    Window().action_FileSaveCloth->trigger();
    ASSERT_TRUE(QFileInfo::exists(garment)) << MessagesText();
    EXPECT_EQ(Window().GetTitleText(), QStringLiteral("skirt.pac"));
    Shot("garment-saved");

    // 15: the project saved.
    const QString project = InFolder("job.ZPrj");
    PickFile(project);
    Window().actionSave_Project->trigger();
    ASSERT_TRUE(QFileInfo::exists(project)) << MessagesText();
    EXPECT_EQ(Window().GetTitleText(), QStringLiteral("job.ZPrj"));
    Shot("project-saved");

    // 16 to 19: File New, then the garment opened alone by the program's
    // reader with the avatar's pose saved beside it ("the same avatar"), and
    // again File New and the project opened: each gives back the avatar as
    // saved, every joint where it was, and the garment resting on it.
    bool poseAsked = false;
    const struct {
        const char* step;
        QString title;
        std::function<void()> open;
    } reopenings[] = {
        {"garment-opened", QStringLiteral("skirt.pac"),
            [&] {
                PickFile(garment);
                m_Dialogs.Act("DialogPosFileLoad", [&poseAsked](QDialog& dialog) {
                    poseAsked = true;
                    QTest::mouseClick(static_cast<DialogPosFileLoad&>(dialog).ui_Load_Pos_same_Avatar, Qt::LeftButton);
                    return static_cast<int>(QDialog::Accepted);
                });
                Window().action_FileLoadCloth->trigger();
                EXPECT_TRUE(poseAsked);
            }},
        {"project-opened", QStringLiteral("job.ZPrj"),
            [&] {
                PickFile(project);
                Window().actionOpen_Project->trigger();
                EXPECT_NEAR(motion.GetCurrentTime(), savedTime, 1e-4f) << "the time line where it was saved";
            }},
    };
    for (const auto& row : reopenings) {
        SCOPED_TRACE(row.step);
        m_Dialogs.Answer(QStringLiteral("File not saved. Do you want to save?"), QDialogButtonBox::No);
        Window().action_NewFile->trigger();
        ASSERT_TRUE(Editor().GetPatternList().IsEmpty());
        ASSERT_EQ(Cloth(), nullptr);
        Shot("new");
        row.open();
        EXPECT_EQ(Window().GetTitleText(), row.title) << MessagesText();
        EXPECT_EQ(AvatarName(), QStringLiteral("woman_west"));
        EXPECT_NEAR(SkinExtent().second - SkinExtent().first, heightSaved, 1.0f) << "the avatar's height";
        EXPECT_EQ(avatar.GetMainSkinController()->m_Positions.size(), skinVertices);
        ASSERT_NO_FATAL_FAILURE(ExpectSameGarment(saved));
        ExpectSameJoints(savedJoints);
        ASSERT_NE(Cloth(), nullptr);
        // The body takes the pose the cloth was saved on: no cloth vertex
        // gets inside it that was not inside when saved.
        EXPECT_LE(Tandrel::CountVerticesInsideSkins(*Cloth(), kMovedBodyDepth), savedDeep)
            << "cloth vertices deeper than 1 mm inside the body";
        EXPECT_LE(Tandrel::CountVerticesInsideSkins(*Cloth(), 0.0f), savedInside) << "cloth vertices inside the body";
        EXPECT_LE(Tandrel::MaxSeamGap(*Cloth(), Tandrel::CollectSewnPoints(Editor())), savedSeamGap + kSeamGapTolerance)
            << "mm between sewn points";
        Shot(row.step);
    }

    // 20: the cloth exported as OBJ, only its own shape ticked, and read
    // back by the program's OBJ reader.
    const QString obj = InFolder("skirt.obj");
    const Tandrel::ClothController* cloth = Cloth();
    ASSERT_NE(cloth, nullptr);
    PickFile(obj);
    m_Dialogs.Act("DialogImportOBJ", [cloth](QDialog& dialog) {
        auto& options = static_cast<DialogImportOBJ&>(dialog);
        const int rows = std::min(options.ui_listWidget->count(), static_cast<int>(options.m_Shapes.size()));
        for (int r = 0; r < rows; ++r) {
            const bool mine = options.m_Shapes[static_cast<std::size_t>(r)] == cloth->GetRenderShape();
            options.ui_listWidget->item(r)->setCheckState(mine ? Qt::Checked : Qt::Unchecked);
        }
        options.buttonBox->button(QDialogButtonBox::Ok)->click();
        return dialog.result();
    });
    Window().action_ExportOBJ->trigger();
    ASSERT_TRUE(QFileInfo::exists(obj)) << MessagesText();
    const Tandrel::ObjLoader exported(obj, 1.0f, false, false, 0, 1, 2, false, false, false, nullptr);
    ASSERT_TRUE(exported.IsLoaded());
    ASSERT_FALSE(exported.Positions().empty());
    // Every vertex written is a vertex of the cloth (or, welded, the middle
    // of a closed seam's two), and the cloth is all there.
    for (const vec3& p : exported.Positions()) {
        float nearest = 1e9f;
        for (const vec3& q : cloth->m_Positions)
            nearest = std::min(nearest, (p - q).Length());
        ASSERT_LE(nearest, kSeamTolerance) << "an exported vertex off the cloth at " << p.x << ", " << p.y << ", " << p.z;
    }
    EXPECT_GT(exported.Positions().size(), cloth->m_Positions.size() / 2);
    std::size_t faces = 0;
    for (const Tandrel::ObjMesh& mesh : exported.Meshes())
        faces += mesh.FaceSizes().size();
    // Collapsed triangles may be left out, no more.
    EXPECT_LE(faces, cloth->GetTriangleCount());
    EXPECT_GT(faces, cloth->GetTriangleCount() * 9 / 10);
    Shot("exported");
}

} // namespace
