/*
 * Drives the 2D view's command slots in a real view window and checks the editor's tool, the
 * global run mode, the undo records, the repaints and the pictures that result. Slots are called
 * through member pointers held in tables, or through a triggered QAction where the check state
 * matters. The tool and display slots read that state from an action found by its object name in
 * the window, so the fixture creates the action first. PatternAt puts patterns into the shared
 * editor and takes them out again, and DocumentState compares the document around a command and
 * its undo.
 */
#include "Views/View2D.h"

#include "Cloth/ClothController.h"
#include "Common/InputState.h"
#include "Common/Paths.h"
#include "Common/SettingsStore.h"
#include "Dialogs/DialogSetLineLength.h"
#include "Dialogs/ModalDialog.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Content/Camera.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/EditorFixtures.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Seams/SeamLinePair.h"
#include "Support/Screenshots.h"
#include "Support/TestEnvironment.h"
#include "Views/View2DWidget.h"
#include "Views/View3D.h"
#include "Views/ViewWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMetaObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using Tandrel::PatternEditor;
using TandrelTest::ViewWindow;
using TandrelTest::WorldPoints;

namespace {

using Slot = void (View2D::*)();

// A rectangle pattern of the view's editor between the widget pixels given;
// the editor lets it go at the end.
class PatternAt {
public:
    // The pixels go through the camera as it stands, so a test that counts on whole coordinates
    // calls UseUnitPixels first. After that, 120, 280, 150, 330 gives x from -200 to -40 and y
    // from -90 to 90.
    PatternAt(View2D& scene, int left, int right, int top, int bottom)
        : m_Editor(*scene.GetPatternEditor())
    {
        const std::vector<vec2> outline
            = {scene.ToPatternSpace(QPointF(left, bottom)), scene.ToPatternSpace(QPointF(right, bottom)),
                scene.ToPatternSpace(QPointF(right, top)), scene.ToPatternSpace(QPointF(left, top))};
        // This object owns the pattern. The editor's child list and pattern list are handed only
        // the raw pointer, which is why the destructor has to clear the editor before the pattern
        // goes.
        m_Pattern = std::make_unique<Tandrel::Pattern>(outline, &m_Editor);
        m_Editor.AddChild(m_Pattern.get());
        m_Editor.GetPatternList().PushBack(m_Pattern.get());
        m_Editor.SetSnapping(false);
    }
    // The order matters: first the cloth and the segments built from the pattern, then the
    // editor's pointers to it, and the pattern itself last. Where a test holds two patterns, the
    // one declared second is destroyed first, so its clearing of the shared editor runs while the
    // first pattern still exists.
    ~PatternAt()
    {
        // A synchronisation leaves a cloth of the patterns, a seam check
        // their segments.
        if (Tandrel::ClothController* cloth = Tandrel::g_Library.GetClothController())
            Tandrel::g_Library.RemoveClothController(cloth);
        m_Pattern->ClearSegments();
        m_Editor.Clear();
        m_Pattern.reset();
    }
    // The destructor clears the shared editor and so has to run once for each pattern. With the
    // copies deleted and a destructor declared, there is no implicit move either.
    PatternAt(const PatternAt&) = delete;
    PatternAt& operator=(const PatternAt&) = delete;

    Tandrel::Pattern& Get() { return *m_Pattern; }

    // A closed inner shape, owned by the pattern.
    Tandrel::Shape2D& AddInnerShape(const std::vector<vec2>& outline)
    {
        // The shape is entered in two lists: the one the editor's shapes are read from, and the
        // owners' list, which is set to own its entries. The caller must not delete it, and the
        // reference returned is good only as long as the pattern keeps the shape.
        auto* shape = new Tandrel::Shape2D(outline, m_Pattern.get(), &m_Editor, true, false);
        m_Pattern->AddChild(shape);
        m_Pattern->GetInternalShapes().PushBack(shape);
        m_Pattern->GetInternalShapeOwners().PushBack(shape);
        m_Pattern->GetInternalShapeOwners().SetOwns(true);
        return *shape;
    }

private:
    PatternEditor& m_Editor;
    std::unique_ptr<Tandrel::Pattern> m_Pattern;
};

// What an editing command can change in the document, for comparison
// before, after and after its undo.
struct DocumentState {
    // Each pattern's outline is followed directly by those of its inner shapes, so a deleted
    // pattern shows as a shorter list and not only as other points.
    std::vector<std::vector<vec2>> outlines;
    // One entry for each inner shape, in the order of the outlines.
    std::vector<bool> holes;
    std::vector<bool> textured;
    // Three entries for each seam pair: visible, active, and whether its first seam line runs
    // forward.
    std::vector<bool> pairFlags;

    // Compares member by member without any tolerance, so an undo has to bring back the very same
    // coordinates, not merely close ones.
    bool operator==(const DocumentState&) const = default;
};

class View2DCommands : public TandrelTest::ViewWindowTest {
protected:
    void SetUp() override
    {
        TandrelTest::ViewWindowTest::SetUp();
        // The run mode is a global that outlives the fixture. It is saved once the base class has
        // set up and put back before the base class tears down, so a tool slot that sets it to 1
        // does not affect later tests.
        m_SavedRunMode = Tandrel::g_RunMode;
        Tandrel::g_RunMode = 0;
    }
    void TearDown() override
    {
        Tandrel::g_RunMode = m_SavedRunMode;
        TandrelTest::ViewWindowTest::TearDown();
    }

    View2D& Scene() { return *m_Window.Scene2D(); }
    PatternEditor& Editor() { return *Scene().GetPatternEditor(); }

    // A checkable action of the main window, as the form makes it.
    QAction& Action(const char* name, bool checked)
    {
        // The slots look the action up by this name, so it must match letter for letter. An action
        // already in the window is used again; a new one becomes the window's child and is deleted
        // with it.
        const QString objectName = QString::fromLatin1(name);
        auto* action = m_Window.findChild<QAction*>(objectName);
        if (!action) {
            action = new QAction(&m_Window);
            action->setObjectName(objectName);
            action->setCheckable(true);
        }
        // setChecked emits toggled but not triggered, so a slot connected to triggered does not
        // run here.
        action->setChecked(checked);
        return *action;
    }

    // One pattern unit per pixel, the window's centre at (0, 0): widget
    // pixel (x, y) is the point (x - 320, 240 - y).
    void UseUnitPixels()
    {
        m_Window.Widget2D()->makeCurrent();
        Tandrel::Camera& camera = *Editor().GetCamera();
        const vec3 eye = camera.GetEyePosition();
        // Only x and y go to zero; the eye keeps its distance from the pattern plane.
        camera.SetEyePosition(vec3(0.0f, 0.0f, eye.z));
        camera.SetViewport(
            true, 0, 0, ViewWindow::kPaneWidth, ViewWindow::kPaneHeight, ViewWindow::kPaneWidth / 2.0f, false, false);
        m_Window.Widget2D()->doneCurrent();
        // Checks the mapping on a point off the centre, where a wrong scale or a flipped y would
        // show: 322 - 320 = 2 and 240 - 237 = 3. An ASSERT returns from the function it stands in,
        // so this helper has to return void.
        ASSERT_EQ(Scene().ToPatternSpace(QPointF(322, 237)), vec2(2.0f, 3.0f));
    }

    // Lists are walked in the editor's own order, so two states are equal only if patterns, inner
    // shapes and seam pairs also stand in the same order as before.
    DocumentState State()
    {
        DocumentState state;
        for (Tandrel::Pattern* pattern : Editor().GetPatternList()) {
            state.outlines.push_back(WorldPoints(*pattern));
            state.textured.push_back(pattern->GetTexture() != nullptr);
            for (Tandrel::Shape2D* inner : pattern->GetInternalShapes()) {
                state.outlines.push_back(WorldPoints(*inner));
                state.holes.push_back(inner->IsHole());
            }
        }
        for (Tandrel::SeamLinePair* pair : Editor().GetSeamLinePairList())
            state.pairFlags.insert(
                state.pairFlags.end(), {pair->IsVisible(), pair->IsActive(), pair->GetFirst().IsForward()});
        return state;
    }

    // The scene asked for a repaint since the spy began.
    static bool Repainted(QSignalSpy& spy)
    {
        // QGraphicsScene emits changed from the event loop and not from within the call that asks
        // for the repaint. Without this turn of the loop the spy would still be empty. The spy
        // must be made before the command runs.
        QCoreApplication::processEvents();
        return spy.count() > 0;
    }

    // The 3D view's timer, which the main window creates.
    void StartViewTimer() { m_Window.Scene3D()->CreateTimer(); }
    bool TimerRuns()
    {
        // No timer at all also counts as not running. A test that wants to see the timer stopped
        // by a dialog must therefore call StartViewTimer first, or the check would hold for
        // nothing.
        const QTimer* timer = m_Window.Scene3D()->GetTimer();
        return timer && timer->isActive();
    }

    int m_SavedRunMode = 0;
};

// One tool command: its slot, the object name of the action it reads, the editor mode it enters,
// and whether it leaves the global run mode as it found it.
struct ToolSlot {
    const char* name;
    Slot slot;
    const char* action;
    int tool;
    bool keepsRunMode;
};

// The modes are written as numbers and not as MODE_ names, so renumbering the editor's modes fails
// here. The action names follow no single pattern of underscores and have to be copied exactly.
const ToolSlot kToolSlots[] = {
    {"OnPatternEdit", &View2D::OnPatternEdit, "action_PatternEdit", 7, false},
    {"OnTransformShape", &View2D::OnTransformShape, "action_TransformShape", 19, false},
    {"OnPatternCreate", &View2D::OnPatternCreate, "action_PatternCreate", 0, false},
    {"OnPointAdd", &View2D::OnPointAdd, "action_PointAdd", 8, false},
    {"OnSeamAdd", &View2D::OnSeamAdd, "action_SeamAdd", 5, false},
    {"OnSeamModify", &View2D::OnSeamModify, "action_SeamModify", 9, false},
    {"OnChangeToCurve", &View2D::OnChangeToCurve, "action_ChangeToCurve", 10, false},
    {"OnAddSeamline", &View2D::OnAddSeamline, "action_SeamLineAdd", 6, false},
    {"OnEditTexture", &View2D::OnEditTexture, "action_EditTexture", 11, false},
    {"OnCreateRectanglePattern", &View2D::OnCreateRectanglePattern, "action_CreateRectanglePattern", 1, false},
    {"OnCreateCirclePattern", &View2D::OnCreateCirclePattern, "actionCreate_Circle_Pattern", 15, false},
    {"OnCreateInnerCircle", &View2D::OnCreateInnerCircle, "actionCreate_Inner_Circle", 16, false},
    {"OnCreateDart", &View2D::OnCreateDart, "action_CreateDart", 2, false},
    {"OnCreateInnerPolygon", &View2D::OnCreateInnerPolygon, "action_CreateInnerPolygon", 3, false},
    {"OnCreateInnerRectangle", &View2D::OnCreateInnerRectangle, "action_CreateInnerRectangle", 4, false},
    {"OnInsertMemo", &View2D::OnInsertMemo, "action_Insert_Memo", 18, true},
    {"OnEditCurvePoint", &View2D::OnEditCurvePoint, "action_Edit_Curve_Point", 14, false},
    {"OnTraceShape", &View2D::OnTraceShape, "action_Trace_Shape", 20, true},
};

bool HasPointNear(const std::vector<vec2>& points, vec2 wanted)
{
    // The order of the points and any further points do not matter, and an empty list gives false.
    // The small tolerance takes up the rounding of turns and of the pixel mapping.
    return std::any_of(points.begin(), points.end(), [&](vec2 p) { return (p - wanted).Length() < 1e-3f; });
}

// A tool other than the row's, to start from.
int OtherTool(int tool)
{
    // Starting from a different tool makes the result tell: if the row's own tool were already
    // set, a slot that did nothing would look as if it had entered it.
    return tool == PatternEditor::MODE_EDIT_PATTERN ? PatternEditor::MODE_POLYGON : PatternEditor::MODE_EDIT_PATTERN;
}

} // namespace

// Looked up by text in the meta-object, as a connection by signature does it. A method that is
// renamed or no longer declared a slot still compiles there and fails only at run time;
// indexOfSlot then gives -1.
TEST_F(View2DCommands, EveryActionOfTheWindowFindsItsSlot)
{
    const char* const signatures[] = {"OnPatternEdit()", "OnTransformShape()", "OnEditCurvePoint()",
        "OnPatternCreate()", "OnCreateRectanglePattern()", "OnCreateCirclePattern()", "OnCreateInnerCircle()",
        "OnCreateDart()", "OnPointAdd()", "OnSeamAdd()", "OnSeamModify()", "OnChangeToCurve()", "OnAddSeamline()",
        "OnEditTexture()", "OnCreateInnerPolygon()", "OnCreateInnerRectangle()", "OnInsertMemo()", "OnTraceShape()",
        "OnReflectLr()", "OnReflectUd()", "OnShowLineLength()", "OnShowSeamLineLength()", "OnShowMesh()",
        "OnShowPickedPoint()", "OnShowPatternTexture()", "OnShow2dSeamline()", "OnInsertPrintTexture()", "OnViewGrid()",
        "OnActivateGrid()", "OnActivateSnapping()", "OnTurnLeftIn90()", "OnTurnRightIn90()", "OnDeleteTexture()",
        "OnDeletePattern()", "OnShowSeamLine()", "OnHideSeamLine()", "OnShowSeamLineConnectedToPattern()",
        "OnHideSeamLineConnectedToPattern()", "OnShowAllSeamLines()", "OnDeActivateSeamLine()", "OnActivateSeamLine()",
        "OnDeActivateAllConnectedSeamLine()", "OnActivateAllConnectedSeamLine()", "OnActivateAllSeamLinePairList()",
        "OnSelectedPatternFitScreen()", "OnPatternFitScreen()", "OnShowPatternName()", "OnViewDummyShape()",
        "OnPatterneditorProperty()", "OnShowMemo()", "OnReverseSeamLine()", "OnUnfold()", "OnSplitLineByPopupMenu()",
        "OnCopyAsPatternFromShapeAndPattern()", "OnCopyAsInnerShapeFromShapeAndPattern()", "OnConvertToHole()"};
    // Guards the list itself, so that a row lost in an edit is noticed.
    EXPECT_EQ(std::size(signatures), 56u);
    for (const char* signature : signatures)
        EXPECT_GE(View2D::staticMetaObject.indexOfSlot(signature), 0) << signature;
}

TEST_F(View2DCommands, ACheckedToolActionEntersItsToolAndTheSimulationRunModeUnlessMemoOrTrace)
{
    // For example, OnPatternEdit takes the run mode from 0 to 1 and later from 2 to 1, while
    // OnInsertMemo leaves it at 0 and at 2. At the second call the tool is already entered, so the
    // run mode has to change even when the tool does not.
    for (const ToolSlot& row : kToolSlots) {
        Editor().SetMode(OtherTool(row.tool));
        Tandrel::g_RunMode = 0;
        Action(row.action, true);
        QSignalSpy repaint(&Scene(), &QGraphicsScene::changed);
        (Scene().*row.slot)();
        EXPECT_EQ(Editor().GetMode(), row.tool) << row.name;
        EXPECT_EQ(Tandrel::g_RunMode, row.keepsRunMode ? 0 : 1) << row.name;
        EXPECT_TRUE(Repainted(repaint)) << row.name;
        // From the 3D pattern-edit run mode too.
        Tandrel::g_RunMode = 2;
        (Scene().*row.slot)();
        EXPECT_EQ(Tandrel::g_RunMode, row.keepsRunMode ? 2 : 1) << row.name;
    }
}

TEST_F(View2DCommands, AToolActionTriggeredOffOrMissingChangesNeitherToolNorRunMode)
{
    for (const ToolSlot& row : kToolSlots) {
        // Both the tool and the run mode start at values the slot would change, so staying at them
        // shows that the slot did nothing.
        const int start = OtherTool(row.tool);
        Editor().SetMode(start);
        Tandrel::g_RunMode = 0;
        // Connected as the main window connects it: a click on the checked
        // action unchecks it before the slot runs.
        QAction& action = Action(row.action, true);
        const QMetaObject::Connection connection = QObject::connect(&action, &QAction::triggered, &Scene(), row.slot);
        // trigger flips a checkable action before it emits triggered. The slot therefore finds the
        // action unchecked here, and checked again at the second trigger below.
        action.trigger();
        // Taken off before the action is connected again; with both connections in place the
        // second trigger would run the slot twice.
        QObject::disconnect(connection);
        EXPECT_FALSE(action.isChecked()) << row.name;
        EXPECT_EQ(Editor().GetMode(), start) << row.name;
        EXPECT_EQ(Tandrel::g_RunMode, 0) << row.name;
        // Checked again by the same click: the tool is entered.
        QObject::connect(&action, &QAction::triggered, &Scene(), row.slot);
        action.trigger();
        QObject::disconnect(&action, nullptr, &Scene(), nullptr);
        EXPECT_EQ(Editor().GetMode(), row.tool) << row.name;
        // Deleting a child also takes it out of its parent, so the window does not delete it
        // again. The reference is dead from here on, and the slot's search by name finds nothing.
        delete &action;
        // No such action in the window: nothing.
        Editor().SetMode(start);
        Tandrel::g_RunMode = 0;
        (Scene().*row.slot)();
        EXPECT_EQ(Editor().GetMode(), start) << row.name;
        EXPECT_EQ(Tandrel::g_RunMode, 0) << row.name;
    }
}

TEST_F(View2DCommands, DisplaySwitchesCopyTheActionsCheckState)
{
    struct Switch {
        const char* name;
        Slot slot;
        const char* action;
        // Holds either a getter of the editor or a lambda testing one display bit; std::function
        // calls both in the same way.
        std::function<bool(const PatternEditor&)> shown;
    };
    // The inner lambda outlives this call, so it has to hold the bit by value.
    const auto bit = [](int b) { return [b](const PatternEditor& e) { return (e.GetDisplayFlags() & b) != 0; }; };
    const Switch switches[] = {
        {"OnShowLineLength", &View2D::OnShowLineLength, "action_ShowLineLength", &PatternEditor::GetShowLineLength},
        {"OnShowSeamLineLength", &View2D::OnShowSeamLineLength, "actionShow_Seam_Line_Length",
            &PatternEditor::GetShowSeamLineLength},
        {"OnShowMesh", &View2D::OnShowMesh, "action_ShowMesh", bit(PatternEditor::DISPLAY_MESH)},
        {"OnShowPatternTexture", &View2D::OnShowPatternTexture, "action_ShowPatternTexture",
            bit(PatternEditor::DISPLAY_TEXTURE)},
        {"OnShow2dSeamline", &View2D::OnShow2dSeamline, "action_Show2DSeamLine", &PatternEditor::GetShow2DSeamLine},
        {"OnShowPickedPoint", &View2D::OnShowPickedPoint, "actionShow_PickedPoint",
            bit(PatternEditor::DISPLAY_PICKED_POINTS)},
        {"OnViewGrid", &View2D::OnViewGrid, "action_ViewGrid", &PatternEditor::GetViewGrid},
        {"OnActivateGrid", &View2D::OnActivateGrid, "action_ActivateGrid", &PatternEditor::IsGridActive},
        {"OnActivateSnapping", &View2D::OnActivateSnapping, "action_ActivateSnapping", &PatternEditor::IsSnapping},
        {"OnShowPatternName", &View2D::OnShowPatternName, "actionShow_Pattern_Name",
            &PatternEditor::GetShowPatternName},
        {"OnViewDummyShape", &View2D::OnViewDummyShape, "actionShow_Base_Line", &PatternEditor::GetViewDummyShape},
        {"OnShowMemo", &View2D::OnShowMemo, "action_2D_Show_Memo", &PatternEditor::GetShowMemo},
    };
    for (const Switch& row : switches) {
        // Whatever state the switch starts in, the last two values take it from on to off and back
        // to on. The first may change nothing, and a repaint is expected even then.
        for (const bool checked : {true, false, true}) {
            Action(row.action, checked);
            // The three bits that have a switch in the table are masked out, so what is compared
            // is the rest of the flags, which no row may change.
            const int otherBits = Editor().GetDisplayFlags() & ~PatternEditor::DISPLAY_MESH
                & ~PatternEditor::DISPLAY_TEXTURE & ~PatternEditor::DISPLAY_PICKED_POINTS;
            QSignalSpy repaint(&Scene(), &QGraphicsScene::changed);
            (Scene().*row.slot)();
            EXPECT_EQ(row.shown(Editor()), checked) << row.name;
            EXPECT_TRUE(Repainted(repaint)) << row.name;
            // A display bit leaves the other bits alone.
            EXPECT_EQ(Editor().GetDisplayFlags() & ~PatternEditor::DISPLAY_MESH & ~PatternEditor::DISPLAY_TEXTURE
                    & ~PatternEditor::DISPLAY_PICKED_POINTS,
                otherBits)
                << row.name;
        }
    }
    // The tool is not touched by a switch.
    EXPECT_EQ(Editor().GetMode(), PatternEditor::MODE_EDIT_PATTERN);
    EXPECT_EQ(Tandrel::g_RunMode, 0);
}

// Each command gets a fresh document, a selection of its own and a call. It must then have added
// one record and changed the state, and a single undo must restore that state exactly.
TEST_F(View2DCommands, EachEditingCommandIsOneUndoRecordThatUndoesExactly)
{
    UseUnitPixels();
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("fabric.png"));
    {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(QColor(40, 120, 200));
        ASSERT_TRUE(image.save(picture));
    }
    struct Command {
        const char* name;
        Slot slot;
        // Prepares the selection the command works on.
        std::function<void(PatternAt& left, PatternAt& right, Tandrel::Shape2D& inner)> prepare;
    };
    PatternEditor& editor = Editor();
    const auto selectLeft = [](PatternAt& left, PatternAt&, Tandrel::Shape2D&) { left.Get().Select(); };
    const Command commands[] = {
        {"OnReflectLr", &View2D::OnReflectLr, selectLeft},
        {"OnReflectUd", &View2D::OnReflectUd, selectLeft},
        {"OnTurnLeftIn90", &View2D::OnTurnLeftIn90, selectLeft},
        {"OnTurnRightIn90", &View2D::OnTurnRightIn90, selectLeft},
        {"OnDeletePattern", &View2D::OnDeletePattern, selectLeft},
        {"OnConvertToHole", &View2D::OnConvertToHole,
            [](PatternAt&, PatternAt&, Tandrel::Shape2D& inner) { inner.Select(); }},
        {"OnDeleteTexture", &View2D::OnDeleteTexture,
            [&](PatternAt&, PatternAt& right, Tandrel::Shape2D&) {
                // The right pattern covers x from 40 to 120 and y from -90 to 90, so (80, 0) is
                // its middle. The drop belongs to the preparation: it happens before the records
                // are counted and the state is taken.
                editor.DropTextureAt(picture, vec2(80, 0));
                ASSERT_NE(right.Get().GetTexture(), nullptr);
                right.Get().Select();
            }},
        {"OnUnfold", &View2D::OnUnfold,
            [](PatternAt&, PatternAt& right, Tandrel::Shape2D&) {
                // About its right side.
                right.Get().Select();
                right.Get().SetPickedLine(right.Get().GetLineList()[1]);
            }},
        {"OnDeActivateSeamLine", &View2D::OnDeActivateSeamLine,
            [&](PatternAt&, PatternAt&, Tandrel::Shape2D&) {
                // The pair has to be active beforehand, or deactivating it would change nothing
                // and there would be no undo to check.
                ASSERT_TRUE(editor.GetSeamLinePairList()[0]->IsActive());
                editor.GetSeamLinePairList()[0]->Select();
            }},
        {"OnHideSeamLine", &View2D::OnHideSeamLine,
            [&](PatternAt&, PatternAt&, Tandrel::Shape2D&) { editor.GetSeamLinePairList()[0]->Select(); }},
        {"OnReverseSeamLine", &View2D::OnReverseSeamLine,
            [&](PatternAt&, PatternAt&, Tandrel::Shape2D&) {
                Tandrel::SeamLinePair& pair = *editor.GetSeamLinePairList()[0];
                pair.Select();
                // This command needs more than the selected pair: the seam line to reverse is the
                // one picked in the list.
                editor.GetSeamLinePairList().SetPickedSeamLine(&pair.GetFirst());
            }},
    };
    for (const Command& command : commands) {
        // An L-shaped left pattern (so that turns and mirrors show), a
        // rectangle on the right and one seam between their facing sides.
        PatternAt left(Scene(), 120, 280, 150, 330);
        PatternAt right(Scene(), 360, 440, 150, 330);
        // Point 2 is the upper right corner and goes from (-40, 90) to (-40, 30). A plain
        // rectangle would be mirrored onto itself.
        left.Get().GetPointList()[2]->SetPosition(left.Get().GetPointList()[2]->GetPosition() + vec2(0, -60));
        left.Get().UpdateAll();
        // Lies inside the left pattern but off its centre: its middle is (-140, -20), that of the
        // pattern's box (-120, 0). A mirror or a turn therefore has to move it too.
        Tandrel::Shape2D& inner = left.AddInnerShape(TandrelTest::Rectangle(vec2(-160, -40), vec2(-120, 0)));
        TandrelTest::EditorMouse mouse(editor);
        editor.SetMode(PatternEditor::MODE_SEGMENT_SEWING);
        // The first point lies on the left pattern's right side, x = -40, below the lowered corner
        // at y = 30; the second lies on the right pattern's left side, x = 40. Clicking one after
        // the other sews the two sides together.
        for (const vec2 p : {vec2(-40, -50), vec2(40, -50)}) {
            mouse.Move(p);
            mouse.Click(p);
        }
        // The preparations below take pair 0 without asking, so the row must not go on without it.
        ASSERT_EQ(editor.GetSeamLinePairList().Size(), 1u) << command.name;
        editor.SetMode(PatternEditor::MODE_EDIT_PATTERN);
        // Clears whatever the sewing left selected, so the command works on the selection its row
        // prepares and on nothing else.
        Tandrel::g_Library.DeselectAll();
        command.prepare(left, right, inner);
        TandrelTest::MessageBoxes().Clear();
        const DocumentState before = State();
        // Counted after the sewing and the preparation, whose own records must not be taken for
        // the command's.
        const std::size_t records = editor.GetUndoCount();
        (Scene().*command.slot)();
        // The streamed text is evaluated only when the check fails, that is, when there is a
        // message; front on an empty list would be undefined.
        EXPECT_TRUE(TandrelTest::MessageTexts().empty())
            << command.name << ": " << TandrelTest::MessageTexts().front().toStdString();
        // Ends the test if there is no new record, because the undo below would then take back an
        // earlier step, such as the sewing.
        ASSERT_EQ(editor.GetUndoCount(), records + 1) << command.name;
        // Without a visible change, the comparison after the undo would hold for a command that
        // did nothing.
        EXPECT_FALSE(State() == before) << command.name;
        editor.Undo();
        EXPECT_TRUE(State() == before) << command.name;
        EXPECT_EQ(Tandrel::g_RunMode, 0) << command.name;
    }
}

TEST_F(View2DCommands, MirrorsAndQuarterTurnsMoveTheSelectionAboutTheCentreOfItsBox)
{
    UseUnitPixels();
    // Corners (-200, -90), (-40, -90), (-40, 30), (-200, 90); box centre
    // (-120, 0).
    struct Case {
        const char* name;
        Slot slot;
        std::vector<vec2> corners;
    };
    // With the box centre at (-120, 0), left to right takes x to -240 - x, and upside down takes y
    // to -y. The left turn takes (x, y) to (-120 - y, x + 120), so the lowered corner (-40, 30)
    // lands on (-150, 80); the right turn takes it to (-90, -80).
    const Case cases[] = {
        {"OnReflectLr", &View2D::OnReflectLr, {vec2(-40, -90), vec2(-200, -90), vec2(-200, 30), vec2(-40, 90)}},
        {"OnReflectUd", &View2D::OnReflectUd, {vec2(-200, 90), vec2(-40, 90), vec2(-40, -30), vec2(-200, -90)}},
        // Counter-clockwise in the window.
        {"OnTurnLeftIn90", &View2D::OnTurnLeftIn90, {vec2(-30, -80), vec2(-30, 80), vec2(-150, 80), vec2(-210, -80)}},
        {"OnTurnRightIn90", &View2D::OnTurnRightIn90, {vec2(-210, 80), vec2(-210, -80), vec2(-90, -80), vec2(-30, 80)}},
    };
    for (const Case& c : cases) {
        // Made anew for each row, so every command starts from the same corners and the moves do
        // not add up.
        PatternAt left(Scene(), 120, 280, 150, 330);
        left.Get().GetPointList()[2]->SetPosition(left.Get().GetPointList()[2]->GetPosition() + vec2(0, -60));
        left.Get().UpdateAll();
        Tandrel::g_Library.DeselectAll();
        left.Get().Select();
        (Scene().*c.slot)();
        const std::vector<vec2> points = WorldPoints(left.Get());
        for (const vec2 corner : c.corners)
            EXPECT_TRUE(HasPointNear(points, corner)) << c.name << " " << corner.x << ", " << corner.y;
    }
}

TEST_F(View2DCommands, TheLineMenusSplitAsksTheLengthsAndSplitsOnceWithUndo)
{
    StartViewTimer();
    UseUnitPixels();
    PatternAt pattern(Scene(), 200, 440, 150, 330);
    PatternEditor& editor = Editor();
    editor.SetMode(PatternEditor::MODE_TRANSFORM_SHAPE);
    // The bottom side runs from (-120, -90) to (120, -90), so this point picks it in its middle,
    // with 120 on either side. The menu command works on the line picked here.
    ASSERT_NE(editor.PickLineAtCursor(vec2(0, -90)), nullptr);
    ASSERT_EQ(editor.GetPickedShape(), &pattern.Get());
    ASSERT_NE(pattern.Get().GetPickedLine(), nullptr);
    float before = 0.0f;
    float after = 0.0f;
    bool timerStopped = false;
    int modeInDialog = -1;
    const std::size_t records = editor.GetUndoCount();
    {
        // The hook is handed the dialog in place of a person, and what it returns is the dialog's
        // result. It reads the timer and the tool at once, since both are put back when the
        // command ends. The braces end this hook before the second one is set.
        const Tandrel::ModalDialogHookScope hook([&](QDialog& dialog) {
            timerStopped = !TimerRuns();
            modeInDialog = editor.GetMode();
            auto& split = dynamic_cast<DialogSetLineLength&>(dialog);
            before = split.GetLengthBefore();
            after = split.GetLengthAfter();
            // The line starts at x = -120, so a first length of 60 puts the new point at (-60,
            // -90).
            split.GetLengthBox(0)->setValue(60.0);
            split.accept();
            return split.result();
        });
        Scene().OnSplitLineByPopupMenu();
    }
    EXPECT_NEAR(before, 120.0f, 0.05f);
    EXPECT_NEAR(after, 120.0f, 0.05f);
    EXPECT_TRUE(timerStopped);
    EXPECT_TRUE(TimerRuns());
    EXPECT_EQ(modeInDialog, PatternEditor::MODE_ADD_POINT);
    // The tool comes back, the preview is gone and one point was added.
    EXPECT_EQ(editor.GetMode(), PatternEditor::MODE_TRANSFORM_SHAPE);
    EXPECT_TRUE(pattern.Get().GetSplitPositions().empty());
    ASSERT_EQ(pattern.Get().GetPointList().Size(), 5u);
    EXPECT_TRUE(HasPointNear(WorldPoints(pattern.Get()), vec2(-60, -90)));
    EXPECT_EQ(editor.GetUndoCount(), records + 1);
    editor.Undo();
    EXPECT_EQ(pattern.Get().GetPointList().Size(), 4u);

    // Without a picked line: no dialog, the operation only starts over.
    int opened = 0;
    // Should a dialog open after all, it is counted and rejected instead of waiting for an answer.
    const Tandrel::ModalDialogHookScope hook([&](QDialog&) {
        ++opened;
        return int(QDialog::Rejected);
    });
    editor.SetPickedShape(nullptr);
    QSignalSpy repaint(&Scene(), &QGraphicsScene::changed);
    Scene().OnSplitLineByPopupMenu();
    EXPECT_EQ(opened, 0);
    // The same count as right after the split, although an undo lies between.
    EXPECT_EQ(editor.GetUndoCount(), records + 1);
    EXPECT_TRUE(Repainted(repaint));
}

TEST_F(View2DCommands, ThePrintTextureImageIsChosenFromTheFolderOfTheLastOne)
{
    StartViewTimer();
    // Settings outlast a run, so a folder stored earlier would decide where the first dialog
    // opens. With the key gone, the application folder is used.
    Tandrel::SettingsArea(QStringLiteral("Path")).remove(QStringLiteral("LastImageFilePath"));
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("print.png"));
    {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(picture));
    }
    std::vector<QString> openedIn;
    bool timerStopped = false;
    // The hook works as long as the returned pointer lives, hence the braces around each command
    // below. The file name is captured by value, because the parameter is gone by the time the
    // dialog opens; an empty name stands for cancelling.
    const auto choose = [&](const QString& file) {
        return std::make_unique<Tandrel::ModalDialogHookScope>([&, file](QDialog& dialog) {
            auto& chooser = dynamic_cast<QFileDialog&>(dialog);
            openedIn.push_back(chooser.directory().absolutePath() + QLatin1Char('/'));
            timerStopped = !TimerRuns();
            EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Open File"));
            EXPECT_EQ(chooser.fileMode(), QFileDialog::ExistingFile);
            EXPECT_EQ(chooser.parentWidget(), &m_Window);
            if (file.isEmpty())
                return int(QDialog::Rejected);
            chooser.selectFile(file);
            // QFileDialog declares its accept protected. Called through QDialog, where it is
            // public, the virtual call still reaches the file dialog's own version.
            static_cast<QDialog&>(chooser).accept();
            return chooser.result();
        });
    };

    // Cancelled in the application folder: nothing changes.
    Tandrel::g_RunMode = 0;
    {
        const auto hook = choose(QString());
        Scene().OnInsertPrintTexture();
    }
    ASSERT_EQ(openedIn.size(), 1u);
    EXPECT_EQ(openedIn[0], QDir(Tandrel::GetApplicationDirPath()).absolutePath() + QLatin1Char('/'));
    EXPECT_TRUE(timerStopped);
    EXPECT_TRUE(TimerRuns());
    EXPECT_EQ(Editor().GetMode(), PatternEditor::MODE_EDIT_PATTERN);
    EXPECT_TRUE(Editor().GetPrintTextureFile().isEmpty());
    // Every command flips the editor's toggle, whatever the dialog's outcome.
    EXPECT_TRUE(Editor().IsInsertPrintTextureToggled());

    // Chosen: the tool waits for a click on a pattern, the run mode stays,
    // and the folder is kept for the next time.
    {
        const auto hook = choose(picture);
        Scene().OnInsertPrintTexture();
    }
    // Canonical paths are compared because the temporary folder may be reached through a link,
    // which would give one file two spellings.
    EXPECT_EQ(QFileInfo(Editor().GetPrintTextureFile()).canonicalFilePath(), QFileInfo(picture).canonicalFilePath());
    EXPECT_EQ(Editor().GetMode(), PatternEditor::MODE_PRINT_TEXTURE);
    EXPECT_FALSE(Editor().IsInsertPrintTextureToggled());
    EXPECT_EQ(Tandrel::g_RunMode, 0);
    EXPECT_TRUE(TimerRuns());
    const QString stored
        = Tandrel::SettingsArea(QStringLiteral("Path")).value(QStringLiteral("LastImageFilePath")).toString();
    EXPECT_EQ(QDir(stored).canonicalPath(), QDir(folder.path()).canonicalPath());
    EXPECT_TRUE(stored.endsWith(QLatin1Char('/')));
    {
        // Cancelled once more, now with a folder stored: the dialog opens in that folder, and the
        // tool entered by the earlier choice stays.
        const auto hook = choose(QString());
        Scene().OnInsertPrintTexture();
    }
    ASSERT_EQ(openedIn.size(), 3u);
    EXPECT_EQ(QDir(openedIn[2]).canonicalPath(), QDir(folder.path()).canonicalPath());
    EXPECT_EQ(Editor().GetMode(), PatternEditor::MODE_PRINT_TEXTURE);
}

TEST_F(View2DCommands, TheEditorPropertyCommandSelectsOnlyTheEditor)
{
    PatternAt pattern(Scene(), 200, 440, 150, 330);
    pattern.Get().Select();
    Scene().OnPatterneditorProperty();
    EXPECT_TRUE(Editor().IsSelected());
    EXPECT_FALSE(pattern.Get().IsSelected());
}

TEST_F(View2DCommands, SeamLineCommandsDoNotRedrawTheWindowByThemselves)
{
    const Slot seamSlots[] = {&View2D::OnShowSeamLine, &View2D::OnHideSeamLine,
        &View2D::OnShowSeamLineConnectedToPattern, &View2D::OnHideSeamLineConnectedToPattern,
        &View2D::OnShowAllSeamLines, &View2D::OnActivateSeamLine, &View2D::OnDeActivateSeamLine,
        &View2D::OnActivateAllConnectedSeamLine, &View2D::OnDeActivateAllConnectedSeamLine,
        &View2D::OnActivateAllSeamLinePairList, &View2D::OnPatterneditorProperty};
    // Repaints still waiting from the opening of the window are delivered here, before the first
    // spy exists, or they would be counted against the first slot.
    QCoreApplication::processEvents();
    for (const Slot slot : seamSlots) {
        QSignalSpy repaint(&Scene(), &QGraphicsScene::changed);
        (Scene().*slot)();
        EXPECT_FALSE(Repainted(repaint));
    }
    // A command that redraws, for comparison.
    QSignalSpy repaint(&Scene(), &QGraphicsScene::changed);
    // Shows that a repaint does reach the spy in this set-up, without which the checks for none
    // above would say little.
    Scene().OnPatternFitScreen();
    EXPECT_TRUE(Repainted(repaint));
}

TEST_F(View2DCommands, CommandsThatChangeTheWindowShowInItsPicture)
{
    UseUnitPixels();
    PatternAt left(Scene(), 120, 280, 150, 330);
    // Lowers the upper right corner to y = 30, so that the mirrored pattern has a different
    // outline and the pictures can differ.
    left.Get().GetPointList()[2]->SetPosition(left.Get().GetPointList()[2]->GetPosition() + vec2(0, -60));
    left.Get().UpdateAll();
    PatternAt right(Scene(), 360, 440, 150, 330);
    const QImage start = m_Window.Grab2D();
    TandrelTest::SaveScreenshot(start, QStringLiteral("view2d-commands-start"));

    // The grid switched off.
    Action("action_ViewGrid", false);
    // The grid stays off for the pictures that follow. Each of them is compared with the one taken
    // just before it, so one command's effect is not hidden behind another's.
    Scene().OnViewGrid();
    const QImage display = m_Window.Grab2D();
    EXPECT_NE(display, start);
    TandrelTest::SaveScreenshot(display, QStringLiteral("view2d-commands-grid-off"));

    // The left pattern mirrored left to right.
    left.Get().Select();
    Scene().OnReflectLr();
    const QImage mirrored = m_Window.Grab2D();
    EXPECT_NE(mirrored, display);
    TandrelTest::SaveScreenshot(mirrored, QStringLiteral("view2d-commands-reflected"));

    // Everything in the window.
    Tandrel::g_Library.DeselectAll();
    // Called with nothing selected, so that the fit takes in both patterns and not a selection.
    Scene().OnPatternFitScreen();
    const QImage fitted = m_Window.Grab2D();
    EXPECT_NE(fitted, mirrored);
    TandrelTest::SaveScreenshot(fitted, QStringLiteral("view2d-commands-fit-screen"));
}
