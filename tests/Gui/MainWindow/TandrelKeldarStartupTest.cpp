// The window a new user opens: the start-up project of "projectFilePath"
// and nothing else, File New and a garment open after it, a project saved
// from it, quit, the program started again and the project opened, and
// edits of the start-up garment in 3D (an edge dragged, whole pieces moved)
// with their undo and redo. Everything through the user's doors:
// the program's start, its menu actions, its file dialogs and the mouse on
// the 3D view.
#include "Common/TDGL.h"

#include "MainWindow/StartupProjectWindow.h"

#include "Avatar/Avatar.h"
#include "Avatar/SkinController.h"
#include "Common/Paths.h"
#include "Ingredient/Content/Pan.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Undo/UnReMovePatternsIn3D.h"
#include "Shell/TDTitleBar.h"
#include "Support/Screenshots.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QKeySequence>
#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using Tandrel::g_Library;
using TandrelTest::PatternNames;
using TandrelTest::StartupProjectWindow;

const QString kStartupTitle = QStringLiteral("Tandrel.ZPrj");

QString AvatarName()
{
    const Tandrel::Transformer3D* root = g_Library.GetAvatar().GetSkinRoot();
    return root != nullptr && !root->GetChildren().IsEmpty() ? root->GetChildren()[0]->GetName() : QString();
}

// An avatar file shipped beside the program, whatever its version suffix.
QString ShippedAvatarFile(const char* name)
{
    const QDir folder(Tandrel::GetApplicationDirPath() + QStringLiteral("Model/Avatar/AVT"));
    const QStringList files = folder.entryList({QLatin1String(name) + QStringLiteral("*.avt")}, QDir::Files);
    return files.isEmpty() ? QString() : folder.filePath(files.first());
}

// What a saved and reopened project must give back.
struct SceneSnapshot {
    QString avatar;
    std::size_t skinVertices = 0;
    std::vector<float> measurements;
    QStringList patterns;
    std::vector<vec3> cloth;

    static SceneSnapshot Take(Tandrel::PatternEditor& editor)
    {
        SceneSnapshot snapshot;
        Tandrel::Avatar& avatar = g_Library.GetAvatar();
        snapshot.avatar = AvatarName();
        if (const Tandrel::SkinController* skin = avatar.GetMainSkinController())
            snapshot.skinVertices = skin->GetVertexCount();
        if (avatar.HasSizePresets()) {
            avatar.CollectMeasurements(3);
            snapshot.measurements = avatar.GetCollectedMeasurements();
        }
        snapshot.patterns = PatternNames(editor);
        if (const Tandrel::ClothController* cloth = g_Library.GetClothController())
            snapshot.cloth = cloth->m_Positions;
        return snapshot;
    }
};

float LargestDistance(const std::vector<vec3>& a, const std::vector<vec3>& b)
{
    float largest = 0.0f;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        largest = std::max(largest, (a[i] - b[i]).Length());
    return largest;
}

void ExpectSameScene(const SceneSnapshot& saved, const SceneSnapshot& opened)
{
    EXPECT_EQ(opened.avatar, saved.avatar);
    EXPECT_EQ(opened.skinVertices, saved.skinVertices);
    ASSERT_EQ(opened.measurements.size(), saved.measurements.size());
    for (std::size_t i = 0; i < saved.measurements.size(); ++i)
        EXPECT_NEAR(opened.measurements[i], saved.measurements[i], 0.01f) << "measurement " << i;
    EXPECT_EQ(opened.patterns, saved.patterns);
    ASSERT_EQ(opened.cloth.size(), saved.cloth.size());
    EXPECT_LE(LargestDistance(opened.cloth, saved.cloth), 0.001f) << "mm";
}

TEST_F(StartupProjectWindow, TheFirstPictureIsTheProjectsSkirtOnItsAvatarAndNothingElse)
{
    EXPECT_TRUE(m_Dialogs.MessageTexts().empty()) << m_Dialogs.MessageTexts().front().toStdString();
    EXPECT_EQ(AvatarName(), QStringLiteral("woman_west"));
    EXPECT_TRUE(g_Library.GetAvatar().HasSizePresets());
    EXPECT_EQ(PatternNames(Editor()), QStringList({QStringLiteral("Front"), QStringLiteral("Back")}));
    Tandrel::ClothController* cloth = g_Library.GetClothController();
    ASSERT_NE(cloth, nullptr);
    EXPECT_FALSE(cloth->IsActive()) << "the simulation is stopped at start";
    ExpectOnlyAvatarColliders();
    // The avatar's boards, no other.
    EXPECT_NE(g_Library.FindPanByName(QStringLiteral("Lower Body")), nullptr);
    EXPECT_EQ(g_Library.FindPanByName(QStringLiteral("Skirt Board")), nullptr);
    EXPECT_FALSE(SceneTreeNames().contains(QStringLiteral("Stand-in Body")));
    EXPECT_EQ(Window().GetTitleText(), kStartupTitle);
    EXPECT_EQ(Frame().GetTitleBar()->GetTitleText(), kStartupTitle);

    // The skirt hangs round the avatar's hips, draped, and stays there: the
    // timer runs, the simulation does not.
    float lowest = 1e9f;
    float highest = -1e9f;
    for (const vec3& p : cloth->m_Positions) {
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
    }
    EXPECT_GT(lowest, 300.0f);
    EXPECT_LT(highest, 1200.0f);
    const std::vector<vec3> draped = cloth->m_Positions;
    Ticks(20);
    EXPECT_EQ(LargestDistance(cloth->m_Positions, draped), 0.0f);

    TandrelTest::SaveScreenshot(Frame().grab().toImage(), QStringLiteral("startup-front"));
    Window().action_CamRight->trigger();
    Ticks(5);
    TandrelTest::SaveScreenshot(Frame().grab().toImage(), QStringLiteral("startup-side"));
}

TEST_F(StartupProjectWindow, FileNewAndAGarmentOpenLeaveNothingOfTheStartupGarment)
{
    Window().action_NewFile->trigger();
    EXPECT_TRUE(Editor().GetPatternList().IsEmpty());
    EXPECT_EQ(g_Library.GetClothController(), nullptr);
    EXPECT_EQ(Window().GetTitleText(), QString()) << "a garment without file names nothing";
    EXPECT_EQ(AvatarName(), QStringLiteral("woman_west")) << "the avatar stays";
    const QStringList afterNew = SceneTreeNames();
    for (const char* gone : {"Front", "Back", "Stand-in Body"})
        EXPECT_FALSE(afterNew.contains(QLatin1String(gone))) << gone;
    EXPECT_EQ(g_Library.FindPanByName(QStringLiteral("Skirt Board")), nullptr);

    PickFile(Tandrel::GetApplicationDirPath() + QStringLiteral("Samples/SampleSkirt.zpac"));
    Window().action_FileLoadCloth->trigger();
    EXPECT_EQ(PatternNames(Editor()), QStringList({QStringLiteral("Front"), QStringLiteral("Back")}));
    ExpectOnlyAvatarColliders();
    EXPECT_EQ(Window().GetTitleText(), QStringLiteral("SampleSkirt.zpac"));
    EXPECT_FALSE(SceneTreeNames().contains(QStringLiteral("Stand-in Body")));
}

TEST_F(StartupProjectWindow, EditPatternIn3DDragsAPatternsEdgeOnItsPieceAndUndoPutsItBack)
{
    const auto [before, moved] = DragFrontHemIn3D();
    EXPECT_GT((moved - before).Length(), 5.0f) << "the pattern's hem follows the drag";
    ASSERT_FALSE(Editor().GetPatternList().IsEmpty());
    Tandrel::Pattern& front = *Editor().GetPatternList()[0];

    // Edit > Undo, the action of Ctrl+Z. (A key press would need the window
    // to stay active, which the test display shared with other test
    // programs does not promise.)
    ASSERT_EQ(Window().action_EditUndo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    Window().action_EditUndo->trigger();
    const vec2 undone = front.GetBoundingBoxCenter();
    EXPECT_NEAR(undone.x, before.x, 0.01f);
    EXPECT_NEAR(undone.y, before.y, 0.01f);
}

// How whole pieces are moved in the 3D window.
enum class PieceDrag { EditPatternTool, EditPatternToolOnArrangedPieces, TransformToolGizmo, TransformToolBothPieces };

class PieceIn3D : public StartupProjectWindow {
protected:
    // What the two windows show of a piece: its place in the pattern window,
    // its placement and particles in the 3D window.
    struct Place {
        mat4 local;
        vec2 centre;
        mat4 placement;
        std::vector<vec3> positions;
    };

    Tandrel::Pattern& Front() { return *Editor().GetPatternList()[0]; }
    Tandrel::Pattern& Back() { return *Editor().GetPatternList()[1]; }
    static Place PlaceOf(Tandrel::Pattern& pattern)
    {
        return {mat4::FromMat3(pattern.GetLocalMatrix()), pattern.GetBoundingBoxCenter(), pattern.GetPlacementMatrix(),
            PiecePositions(pattern)};
    }
    // Front, then back.
    std::vector<Place> Places() { return {PlaceOf(Front()), PlaceOf(Back())}; }
    static void ExpectPlaces(const std::vector<Place>& now, const std::vector<Place>& expected)
    {
        ASSERT_EQ(now.size(), expected.size());
        for (std::size_t i = 0; i < now.size(); ++i) {
            SCOPED_TRACE(i == 0 ? "front" : "back");
            EXPECT_EQ(now[i].local, expected[i].local);
            EXPECT_EQ(now[i].centre, expected[i].centre);
            EXPECT_EQ(now[i].placement, expected[i].placement);
            ASSERT_EQ(now[i].positions.size(), expected[i].positions.size());
            EXPECT_EQ(LargestDistance(now[i].positions, expected[i].positions), 0.0f) << "mm";
        }
    }
    void Click(const QPoint& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, modifiers);
        Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton, modifiers);
    }
    void Drag(const QPoint& from, const QPoint& by)
    {
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (int step = 1; step <= 4; ++step)
            Mouse(QEvent::MouseMove, from + by * step / 4, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, from + by, Qt::NoButton);
    }
    // The case's garment, tool and selection, chosen through the window's
    // doors; the pixel the drag starts at.
    QPoint ChooseTool(PieceDrag how)
    {
        if (how == PieceDrag::EditPatternToolOnArrangedPieces) {
            m_Dialogs.Answer(
                QStringLiteral("Pattern arrangement will be reset to initial state. Do you want to proceed?"),
                QDialogButtonBox::Yes);
            Window().actionInitialize_to_Arrange->trigger();
            EXPECT_FALSE(Front().IsDraped()) << "the pieces lie on their arrangement";
        }
        if (how == PieceDrag::EditPatternTool || how == PieceDrag::EditPatternToolOnArrangedPieces) {
            Window().actionEdit_Pattern_in_3D->trigger();
            EXPECT_EQ(Tandrel::g_RunMode, 2);
            EXPECT_TRUE(Editor().IsReadyFor3DEdit());
            return OnPiece(Front());
        }
        Window().action_transformPattern_3D->trigger();
        EXPECT_EQ(Tandrel::g_RunMode, 1);
        Click(OnPiece(Front()));
        if (how == PieceDrag::TransformToolBothPieces) {
            // The back piece seen from behind, added with Shift.
            Window().action_CamBack->trigger();
            Click(OnPiece(Back()), Qt::ShiftModifier);
            EXPECT_TRUE(Back().IsSelected());
        }
        EXPECT_TRUE(Front().IsSelected());
        // Inside the gizmo's plane handle, right of and above its centre.
        return WidgetPoint(Scene().GetPickedPosition()) + QPoint(20, -20);
    }
    // The view timer's next ticks move the simulating cloth's front piece
    // away from where it is now.
    bool SimulationMovesFrontFrom(const std::vector<vec3>& positions)
    {
        return QTest::qWaitFor(
            [&] { return LargestDistance(PiecePositions(Front()), positions) > 0.0f; }, kSimulationWaitMs);
    }

    static constexpr int kSimulationWaitMs = 60000;
    static constexpr QPoint kDragBy {40, -30};
};

class PieceMovedIn3D : public PieceIn3D, public ::testing::WithParamInterface<PieceDrag> { };

TEST_P(PieceMovedIn3D, IsOneUndoStepThatPutsItBackAndRedoMovesItAgain)
{
    const QPoint start = ChooseTool(GetParam());
    const std::vector<Place> before = Places();
    Drag(start, kDragBy);
    if (GetParam() == PieceDrag::TransformToolGizmo || GetParam() == PieceDrag::TransformToolBothPieces) {
        ASSERT_EQ(Scene().GetPickedName(), Scene().GetGizmoName(Tandrel::GizmoXYPlane));
    } else {
        ASSERT_TRUE(Front().IsFullySelected(true)) << "the press took the whole piece";
    }
    const std::vector<Place> moved = Places();
    const bool both = GetParam() == PieceDrag::TransformToolBothPieces;
    for (std::size_t i = 0; i < moved.size(); ++i) {
        SCOPED_TRACE(i == 0 ? "front" : "back");
        // The pieces are sewn: the front's seam takes the back's edge along.
        const float largest = LargestDistance(moved[i].positions, before[i].positions);
        if (i == 0 || both) {
            EXPECT_GT(largest, 20.0f) << "the piece followed the mouse";
        }
        EXPECT_EQ(moved[i].local, before[i].local) << "the pattern window's piece stays";
    }
    EXPECT_EQ(moved[0].placement != before[0].placement, !Front().IsDraped())
        << "the placement of a piece still on its arrangement moves with it";

    Window().action_EditUndo->trigger();
    ExpectPlaces(Places(), before);
    Window().action_EditRedo->trigger();
    ExpectPlaces(Places(), moved);
}

// The simulation goes on from the piece put back, and a redo puts back what
// the undo replaced.
TEST_F(PieceIn3D, AMoveUndoneWhileTheClothSimulatesPutsThePieceBackAndTheSimulationGoesOn)
{
    const QPoint start = ChooseTool(PieceDrag::EditPatternTool);
    const std::vector<Place> before = Places();
    Drag(start, kDragBy);
    const std::vector<vec3> moved = PiecePositions(Front());
    ASSERT_GT(LargestDistance(moved, before[0].positions), 20.0f);
    Window().action_SimStop->trigger();
    ASSERT_TRUE(g_Library.GetClothController()->IsActive());
    ASSERT_TRUE(SimulationMovesFrontFrom(moved));

    const std::vector<Place> simulated = Places();
    Window().action_EditUndo->trigger();
    // The back piece stays as the simulation left it, but for the seam it
    // shares with the front.
    EXPECT_EQ(LargestDistance(PiecePositions(Front()), before[0].positions), 0.0f) << "mm";
    EXPECT_TRUE(g_Library.GetClothController()->IsActive());
    EXPECT_TRUE(SimulationMovesFrontFrom(before[0].positions));
    for (const vec3& p : g_Library.GetClothController()->m_Positions)
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));

    Window().action_EditRedo->trigger();
    EXPECT_EQ(LargestDistance(PiecePositions(Front()), simulated[0].positions), 0.0f) << "mm";
}

// While the cloth simulates a drag pulls the vertex under the mouse; what
// the cloth does then is the simulation's, no step to undo.
TEST_F(PieceIn3D, APullOfTheSimulatingClothIsNoUndoStep)
{
    Window().action_transformPattern_3D->trigger();
    Window().action_SimStop->trigger();
    ASSERT_TRUE(g_Library.GetClothController()->IsActive());
    const std::size_t records = Editor().GetUndoCount();
    const std::vector<vec3> before = PiecePositions(Front());
    Drag(OnPiece(Front()), kDragBy);
    ASSERT_GT(LargestDistance(PiecePositions(Front()), before), 20.0f) << "the vertex followed the mouse";
    for (std::size_t i = records; i < Editor().GetUndoCount(); ++i)
        EXPECT_EQ(dynamic_cast<Tandrel::UnReMovePatternsIn3D*>(Editor().GetUndoRecord(i)), nullptr) << i;
}

INSTANTIATE_TEST_SUITE_P(Drags, PieceMovedIn3D,
    ::testing::Values(PieceDrag::EditPatternTool, PieceDrag::EditPatternToolOnArrangedPieces,
        PieceDrag::TransformToolGizmo, PieceDrag::TransformToolBothPieces),
    [](const ::testing::TestParamInfo<PieceDrag>& info) {
        switch (info.param) {
        case PieceDrag::EditPatternTool:
            return std::string("EditPatternTool");
        case PieceDrag::EditPatternToolOnArrangedPieces:
            return std::string("EditPatternToolOnArrangedPieces");
        case PieceDrag::TransformToolGizmo:
            return std::string("TransformToolGizmo");
        case PieceDrag::TransformToolBothPieces:
            return std::string("TransformToolBothPieces");
        }
        return std::string();
    });

TEST_F(StartupProjectWindow, TheClothShowsLineLengthsAndPatternNamesWhileTheirMenuTogglesAreOn)
{
    View3DWidget& widget = *Window().GetView3DWidget();
    const QImage plain = widget.grabFramebuffer();
    for (QAction* toggle : {Window().actionShow_Line_Length, Window().action_3D_Show_Pattern_Name}) {
        SCOPED_TRACE(toggle->objectName().toStdString());
        ASSERT_FALSE(toggle->isChecked());
        toggle->trigger();
        EXPECT_NE(widget.grabFramebuffer(), plain) << "drawn on the cloth";
        toggle->trigger();
        EXPECT_EQ(widget.grabFramebuffer(), plain) << "gone again";
    }
    Window().actionShow_Line_Length->trigger();
    Window().action_3D_Show_Pattern_Name->trigger();
    TandrelTest::SaveScreenshot(widget.grabFramebuffer(), QStringLiteral("startup-lengths-and-names"));
}

// A file dialog's event loop leaves the window compositor's context
// current, with a small vertex buffer and generic arrays of its own enabled.
// An avatar opened then is outlined for the pattern window in the views'
// context: drawn in the other one, its arrays were read past that buffer.
TEST_F(StartupProjectWindow, AnAvatarOpenedWhileAnotherContextIsCurrentIsOutlinedInTheViewsContext)
{
    QOpenGLContext* views = Window().GetView3DWidget()->context();
    ASSERT_NE(views, nullptr);
    QOffscreenSurface surface;
    surface.setFormat(views->format());
    surface.create();
    QOpenGLContext other;
    other.setFormat(views->format());
    other.setShareContext(views);
    ASSERT_TRUE(other.create());
    ASSERT_TRUE(other.makeCurrent(&surface));
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const float corners[6] = {};
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 0, reinterpret_cast<const void*>(3 * sizeof(float)));

    const QString file = ShippedAvatarFile("man_west");
    ASSERT_FALSE(file.isEmpty());
    PickFile(file);
    Window().action_LoadAvatar->trigger();
    EXPECT_EQ(AvatarName(), QStringLiteral("man_west"));
    EXPECT_EQ(QOpenGLContext::currentContext(), views);

    ASSERT_TRUE(other.makeCurrent(&surface));
    glDeleteBuffers(1, &buffer);
    other.doneCurrent();
}

// The three states a project is saved from.
enum class SavedFrom { StartUp, AnotherAvatar, NewSceneWithAvatar };

class SavedProject : public StartupProjectWindow, public ::testing::WithParamInterface<SavedFrom> {
protected:
    void LoadAvatar(const char* name)
    {
        const QString file = ShippedAvatarFile(name);
        ASSERT_FALSE(file.isEmpty()) << name;
        PickFile(file);
        Window().action_LoadAvatar->trigger();
        ASSERT_EQ(AvatarName(), QLatin1String(name));
    }

    QTemporaryDir m_Folder;
};

TEST_P(SavedProject, ReopensAfterARestartWithTheSameAvatarGarmentAndCloth)
{
    switch (GetParam()) {
    case SavedFrom::StartUp:
        break;
    case SavedFrom::AnotherAvatar:
        LoadAvatar("man_west");
        ExpectOnlyAvatarColliders();
        break;
    case SavedFrom::NewSceneWithAvatar:
        Window().action_NewFile->trigger();
        LoadAvatar("man_west");
        break;
    }
    const SceneSnapshot saved = SceneSnapshot::Take(Editor());
    ASSERT_FALSE(saved.avatar.isEmpty());
    m_Dialogs.Clear();

    const QString project = m_Folder.filePath(QStringLiteral("saved.ZPrj"));
    PickFile(project);
    Window().actionSave_Project->trigger();
    ASSERT_TRUE(QFileInfo::exists(project));
    EXPECT_TRUE(m_Dialogs.MessageTexts().empty()) << m_Dialogs.MessageTexts().front().toStdString();
    EXPECT_EQ(Window().GetTitleText(), QStringLiteral("saved.ZPrj"));
    // Only the project stays beside it, and nothing names what was deleted.
    EXPECT_EQ(QDir(m_Folder.path()).entryList(QDir::Files), QStringList({QStringLiteral("saved.ZPrj")}));
    EXPECT_FALSE(g_Library.GetFileRecord(Tandrel::SceneFileGarment).FilePath().contains(QStringLiteral("saved__")));

    QuitProgram();
    StartProgram();
    EXPECT_EQ(Window().GetTitleText(), kStartupTitle);
    PickFile(project);
    Window().actionOpen_Project->trigger();
    EXPECT_EQ(Window().GetTitleText(), QStringLiteral("saved.ZPrj"));
    ExpectSameScene(saved, SceneSnapshot::Take(Editor()));
    if (!saved.patterns.isEmpty())
        ExpectOnlyAvatarColliders();
    EXPECT_TRUE(m_Dialogs.MessageTexts().empty()) << m_Dialogs.MessageTexts().front().toStdString();
}

INSTANTIATE_TEST_SUITE_P(StartingStates, SavedProject,
    ::testing::Values(SavedFrom::StartUp, SavedFrom::AnotherAvatar, SavedFrom::NewSceneWithAvatar),
    [](const ::testing::TestParamInfo<SavedFrom>& info) {
        switch (info.param) {
        case SavedFrom::StartUp:
            return std::string("RightAfterStartUp");
        case SavedFrom::AnotherAvatar:
            return std::string("AfterOpeningAnotherAvatar");
        case SavedFrom::NewSceneWithAvatar:
            return std::string("AfterFileNewAndAnAvatar");
        }
        return std::string();
    });

} // namespace
