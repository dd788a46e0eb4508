// Picking, selecting, dropping, texture placement and the gizmos of the 3D
// view through its real widget: mouse events on the sample skirt, the
// undo records they leave, what the selection pass reports and what the
// frame shows.
#include "Views/View3D.h"

#include "Cloth/ClothController.h"
#include "Common/InputState.h"
#include "GuiBase/RunModeScope.h"
#include "Ingredient/Content/Arrangement.h"
#include "Ingredient/Content/Camera.h"
#include "Ingredient/Content/MatMesh.h"
#include "Ingredient/Content/Material.h"
#include "Ingredient/Content/Pan.h"
#include "Ingredient/Content/Texture.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/SceneObject.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Undo/Properties/UnReSetArrangementPoint.h"
#include "PatternEditor/Undo/Properties/UnReTransformTexture.h"
#include "PatternEditor/Undo/UnReSelection.h"
#include "Views/DressedScene.h"
#include "Views/View3DWidget.h"
#include "Views/ViewWindow.h"

#include "Common/TDGL.h"

#include <QAction>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

using Tandrel::g_Library;
using TandrelTest::RunModeScope;

namespace {

// Quads facing the camera, one under each name, the later ones nearer; for
// names that no element owns and for more hits than the buffer first holds.
class NamedQuads : public Tandrel::SceneObject {
public:
    // Takes the names by value and moves them into the member, so a caller can pass a braced list
    // or keep its own vector for later checks, as the overflow test does with names.back().
    NamedQuads(const vec3& centre, float halfSize, std::vector<GLuint> names)
        : m_Centre(centre)
        , m_HalfSize(halfSize)
        , m_Names(std::move(names))
    {
    }
    // Runs inside the selection pass. glLoadName replaces the top of the name stack, so the caller
    // must have pushed a name already.
    void DrawForPicking() override
    {
        for (std::size_t i = 0; i < m_Names.size(); ++i) {
            // Each quad stands one unit in front of the one before: 300 names from z 1000 reach z
            // 1299.
            const float z = m_Centre.z + static_cast<float>(i);
            // The name has to change outside glBegin and glEnd. Changing it also closes the hit
            // record of the quad before, so each quad reports a hit of its own.
            glLoadName(m_Names[i]);
            glBegin(GL_QUADS);
            glVertex3f(m_Centre.x - m_HalfSize, m_Centre.y - m_HalfSize, z);
            glVertex3f(m_Centre.x + m_HalfSize, m_Centre.y - m_HalfSize, z);
            glVertex3f(m_Centre.x + m_HalfSize, m_Centre.y + m_HalfSize, z);
            glVertex3f(m_Centre.x - m_HalfSize, m_Centre.y + m_HalfSize, z);
            glEnd();
        }
    }

private:
    // The middle of the first quad; the others share its x and y and differ in z only.
    vec3 m_Centre;
    float m_HalfSize;
    std::vector<GLuint> m_Names;
};

// Fixture with the sample garment, but not its body, in a real window. Tests turn world points
// into widget pixels, send mouse events there, and then read the selection, the undo records and
// the select buffer.
class View3DInteraction : public TandrelTest::ViewWindowTest {
protected:
    void SetUp() override
    {
        // The base comes first because the dressed scene is built on its window.
        ViewWindowTest::SetUp();
        m_Dressed = std::make_unique<TandrelTest::DressedScene>(m_Window);
        // A fatal failure here makes the test framework skip the test body, while TearDown still
        // runs.
        ASSERT_TRUE(m_Dressed->BuildCloth());
        // The garment before draping lies on the body's surface; without the
        // body in the scene the pieces are what a click finds.
        m_Dressed->Body().DetachFromParent();
        // The library is global, so the selection is cleared here; otherwise a first click on
        // empty space could find something to deselect and leave a record.
        g_Library.DeselectAll();
        Scene().SetGizmoMode(0);
        // One frame sets the camera's viewport.
        m_Window.Grab3D();
    }
    void TearDown() override
    {
        // The garment is released while its window still exists; left to the member's destructor
        // it would go after the base's TearDown.
        m_Dressed.reset();
        ViewWindowTest::TearDown();
    }

    View3D& Scene() { return *m_Window.Scene3D(); }
    Tandrel::PatternEditor& Editor() { return m_Dressed->Garment().GetEditor(); }
    Tandrel::ClothController& Cloth() { return *g_Library.GetClothController(); }
    Tandrel::Pattern& Front() { return m_Dressed->Garment().GetFront(); }
    Tandrel::Pattern& Back() { return m_Dressed->Garment().GetBack(); }
    const Tandrel::Camera& Camera() { return *Scene().GetCamera(); }

    // The widget pixel (y down) of a world point.
    QPoint WidgetPoint(const vec3& world)
    {
        // WorldToScreen counts rows from the bottom, the widget from the top. In a view 480 high,
        // row 100 becomes widget row 380. The result is valid only once a frame has set the
        // viewport.
        const vec2 s = Camera().WorldToScreen(world);
        return {qRound(s.x), Scene().GetViewHeight() - qRound(s.y)};
    }
    // A point on the front piece 30 pixels down and to the left of its
    // middle, where the gizmo of a selected piece has no handle.
    QPoint OnFront()
    {
        // The piece's mesh vertices are indices into the particle positions that all pieces share,
        // so the points follow the cloth as it lies now.
        const std::uint32_t* particles = Front().GetParticleIndices();
        const std::uint32_t count = Front().GetMeshVertexCount();
        vec3 middle(0, 0, 0);
        for (std::uint32_t i = 0; i < count; ++i)
            middle += Cloth().m_Positions[particles[i]];
        // The middle is the plain average of the vertices, so the mesh must have been built: a
        // count of zero would divide by zero.
        middle = middle * (1.0f / static_cast<float>(count));
        // Widget rows grow downwards, so (-30, 30) is to the left and down.
        const QPoint target = WidgetPoint(middle) + QPoint(-30, 30);
        QPoint best;
        // Larger than a distance on the screen can be, so the first vertex always replaces it.
        int bestDistance = 1 << 30;
        for (std::uint32_t i = 0; i < count; ++i) {
            const QPoint p = WidgetPoint(Cloth().m_Positions[particles[i]]);
            // Manhattan distance is enough to rank the vertices: an offset of (3, -4) counts as 7.
            const int distance = (p - target).manhattanLength();
            // The strict comparison keeps the first of equally near vertices. With cloth and
            // camera unchanged, repeated calls therefore give the same pixel, which the tests that
            // click twice rely on.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = p;
            }
        }
        // A projected vertex, not the target itself, so the pixel belongs to the piece even where
        // the target would fall beside it.
        return best;
    }
    // Sky, above the body and the garment.
    static QPoint Empty() { return {5, 5}; }

    // The button is the one that changed, and buttons are those held after the event, so a move
    // passes NoButton as the first and a release leaves its own button out of the second.
    void Send(QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons buttons,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        TandrelTest::SendMouse(*m_Window.Widget3D(), type, at, button, buttons, modifiers);
    }
    void Click(
        const QPoint& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton)
    {
        Send(QEvent::MouseButtonPress, at, button, button, modifiers);
        Send(QEvent::MouseButtonRelease, at, button, Qt::NoButton, modifiers);
    }
    // A press, a single move and a release at the end point. The whole distance arrives in one
    // step, so even an offset of one pixel counts as movement.
    void DragBy(const QPoint& from, const QPoint& by, Qt::MouseButton button = Qt::LeftButton)
    {
        Send(QEvent::MouseButtonPress, from, button, button);
        Send(QEvent::MouseMove, from + by, Qt::NoButton, button);
        Send(QEvent::MouseButtonRelease, from + by, button, Qt::NoButton);
    }
    // The records pushed since the given count, of one kind.
    template <typename Record> int RecordsSince(std::size_t count)
    {
        int records = 0;
        // The count taken earlier is the index of the first new record: with 3 before and 5 now,
        // records 3 and 4 are looked at. Records of another kind cast to null and add nothing.
        for (std::size_t i = count; i < Editor().GetUndoCount(); ++i)
            records += dynamic_cast<Record*>(Editor().GetUndoRecord(i)) != nullptr ? 1 : 0;
        return records;
    }
    // Every name the gizmo pass reports around its centre (pixels, y up).
    std::set<int> GizmoNamesAround(const vec2& centre)
    {
        // Picking draws with OpenGL outside the widget's own painting, so its context has to be
        // made current first.
        m_Window.Widget3D()->makeCurrent();
        std::set<int> names;
        // 53 by 53 picks, 4 pixels apart. The pick region reaches 4 pixels to either side, so
        // neighbouring picks overlap and even a thin handle is not stepped over.
        for (int dy = -104; dy <= 104; dy += 4) {
            for (int dx = -104; dx <= 104; dx += 4) {
                // Passing 0 instead of PickScene leaves the scene's elements out, so the names
                // collected are those of the handles.
                const int count = Scene().PickAt(static_cast<int>(centre.x) + dx, static_cast<int>(centre.y) + dy, 0);
                const auto buffer = Scene().GetSelectBuffer();
                // A hit record with one name takes four values: the number of names, the nearest
                // depth, the farthest depth and the name. The name of hit 2 is therefore at index
                // 11.
                for (int k = 0; k < count; ++k)
                    names.insert(static_cast<int>(buffer[4 * static_cast<std::size_t>(k) + 3]));
            }
        }
        return names;
    }
    // Turns handle constants into the names the pass reports, so that expected and found sets can
    // be compared directly.
    std::set<int> GizmoNames(std::initializer_list<int> handles)
    {
        std::set<int> names;
        for (int handle : handles)
            names.insert(Scene().GetGizmoName(handle));
        return names;
    }

    // Held by pointer because it can be made only after the base's SetUp and must go before the
    // base's TearDown.
    std::unique_ptr<TandrelTest::DressedScene> m_Dressed;
};

} // namespace

TEST_F(View3DInteraction, AClickOnEmptySpaceRecordsOneDeselectionOnlyWhenSomethingWasSelected)
{
    // Counts are compared with this start, so records left by building the garment do not matter.
    const std::size_t start = Editor().GetUndoCount();
    Click(Empty());
    EXPECT_EQ(Editor().GetUndoCount(), start);

    Click(OnFront());
    EXPECT_TRUE(Front().IsSelected());
    EXPECT_EQ(Scene().GetPickedId(), Front().GetMatMesh()->GetId());
    EXPECT_EQ(RecordsSince<Tandrel::UnReSelection>(start), 1);

    const std::size_t selected = Editor().GetUndoCount();
    Click(Empty());
    EXPECT_FALSE(Front().IsSelected());
    EXPECT_EQ(Scene().GetPickedId(), 0);
    // The total and the kind are both checked: exactly one record was added, and it is a selection
    // record.
    EXPECT_EQ(Editor().GetUndoCount(), selected + 1);
    EXPECT_EQ(RecordsSince<Tandrel::UnReSelection>(selected), 1);
    // The record puts the selection back.
    Editor().Undo();
    EXPECT_TRUE(Front().IsSelected());
}

TEST_F(View3DInteraction, ShiftOrControlTogglesAPieceAndKeepsTheOthers)
{
    // Selected directly and before the count is taken, so the two records expected below come from
    // the two clicks alone.
    Back().Select();
    const std::size_t start = Editor().GetUndoCount();
    Click(OnFront(), Qt::ShiftModifier);
    EXPECT_TRUE(Front().IsSelected());
    EXPECT_TRUE(Back().IsSelected());
    // The second click hits the piece that the first one added, so the same toggle now takes it
    // out again.
    Click(OnFront(), Qt::ControlModifier);
    EXPECT_FALSE(Front().IsSelected());
    EXPECT_TRUE(Back().IsSelected());
    EXPECT_EQ(RecordsSince<Tandrel::UnReSelection>(start), 2);
    // A plain click on it keeps it alone.
    Click(OnFront());
    EXPECT_TRUE(Front().IsSelected());
    EXPECT_FALSE(Back().IsSelected());
}

TEST_F(View3DInteraction, APopupClickOpensTheMenuOfWhatIsUnderTheCursorOnlyWithoutMovement)
{
    Click(OnFront(), Qt::NoModifier, Qt::RightButton);
    ASSERT_EQ(m_Window.m_Popups.size(), 1u);
    EXPECT_EQ(m_Window.m_Popups.back().menu, "3DPattern");
    // The menu position is in screen coordinates, hence the mapping from the widget pixel that was
    // clicked.
    EXPECT_EQ(
        QPoint(m_Window.m_Popups.back().x, m_Window.m_Popups.back().y), m_Window.Widget3D()->mapToGlobal(OnFront()));
    Click(Empty(), Qt::NoModifier, Qt::RightButton);
    ASSERT_EQ(m_Window.m_Popups.size(), 2u);
    EXPECT_EQ(m_Window.m_Popups.back().menu, "Scene");
    // Any movement is an orbit, not a menu.
    DragBy(OnFront(), QPoint(1, 0), Qt::RightButton);
    // The count is still that of the two clicks above: one pixel of movement is enough to suppress
    // the menu.
    EXPECT_EQ(m_Window.m_Popups.size(), 2u);
}

TEST_F(View3DInteraction, DroppingSelectedPatternsOnAnArrangementPointIsOneRecord)
{
    // A board off to the side with one point on its front.
    auto* board = new Tandrel::Pan();
    board->SetName(QStringLiteral("SideBoard"));
    board->SetHeight(400.0f);
    // 700 to the side and 700 up, which keeps the board clear of the garment so that a click there
    // cannot find a piece.
    board->Translate(vec3(700.0f, 700.0f, 0.0f));
    g_Library.AddPan(board);
    auto* point = new Tandrel::Arrangement();
    point->SetName(QStringLiteral("SidePoint"));
    // The point refers to its board by name, so the board must have been named by now.
    point->SetBoardName(board->GetName());
    point->SetPositionX(0.0f);
    point->SetPositionY(0.5f);
    g_Library.AddArrangement(point);
    const vec2 surface = board->ToSurfaceCoords(0.0f, 0.5f);
    // Elements 12 to 14 of the matrix are the position on the surface and 8 to 10 its outward
    // axis. Adding twice that axis aims 2 units in front of the board: an axis of (0, 0, 1) raises
    // z by 2.
    const mat4 frame = board->SurfaceMatrix(surface.x, surface.y);
    const QPoint onPoint
        = WidgetPoint(vec3(frame[12], frame[13], frame[14]) + vec3(frame[8], frame[9], frame[10]) * 2.0f);
    // Outside the view the click would reach nothing, and the checks below would fail for the
    // wrong reason.
    ASSERT_TRUE(QRect(0, 0, Scene().GetViewWidth(), Scene().GetViewHeight()).contains(onPoint));

    const QString frontBefore = Front().GetArrangement().GetName();
    Front().Select();
    Back().Select();
    // Taken after the two selections, so only what the drop pushes is counted.
    const std::size_t start = Editor().GetUndoCount();
    Click(onPoint);
    // Two patterns move but one record is pushed, so a single undo is enough.
    EXPECT_EQ(Editor().GetUndoCount(), start + 1);
    EXPECT_EQ(RecordsSince<Tandrel::UnReSetArrangementPoint>(start), 1);
    EXPECT_EQ(Front().GetArrangement().GetName(), QStringLiteral("SidePoint"));
    EXPECT_EQ(Back().GetArrangement().GetName(), QStringLiteral("SidePoint"));
    Editor().Undo();
    EXPECT_EQ(Front().GetArrangement().GetName(), frontBefore);

    // Without selected patterns the point itself is selected.
    g_Library.DeselectAll();
    // The same pixel as before; only the empty selection changes what the click does.
    Click(onPoint);
    EXPECT_TRUE(point->IsSelected());
}

TEST_F(View3DInteraction, ATextureDragMovesThePrintWithOneRecordAndAClickMakesNone)
{
    // Starts in run mode 1, so the 2 checked below can come only from the tool.
    const RunModeScope mode(1);
    Tandrel::Texture print(QStringLiteral("missing.png"), QString());
    Front().AssignTexture(&print);
    // The user's door: the "Edit Texture" tool of the 3D window, which
    // synchronises the garment and makes the editor ready.
    auto* tool = new QAction(&m_Window);
    tool->setObjectName(QStringLiteral("actionEdit_Texture_3D"));
    // Triggering a checkable action checks it, so the slot is called with true.
    tool->setCheckable(true);
    QObject::connect(tool, &QAction::triggered, &Scene(), &View3D::OnEditTexture3D);
    // Sender and receiver live in the same thread, so the slot has finished when trigger returns
    // and its results can be checked at once.
    tool->trigger();
    ASSERT_EQ(Tandrel::g_RunMode, 2);
    ASSERT_EQ(Editor().GetMode(), Tandrel::PatternEditor::MODE_EDIT_TEXTURE);
    ASSERT_TRUE(Editor().IsReadyFor3DEdit());
    Front().Select();

    const std::size_t start = Editor().GetUndoCount();
    // A press and release without a move: it gives the texture gizmo its target but leaves the
    // print where it is.
    Click(OnFront());
    EXPECT_EQ(RecordsSince<Tandrel::UnReTransformTexture>(start), 0);
    EXPECT_EQ(Scene().GetTextureGizmo().GetTarget(), Front().GetMatMesh());

    const float x = Front().GetTexturePositionX();
    const float y = Front().GetTexturePositionY();
    const std::size_t beforeDrag = Editor().GetUndoCount();
    DragBy(OnFront(), QPoint(12, 0));
    EXPECT_EQ(RecordsSince<Tandrel::UnReTransformTexture>(beforeDrag), 1);
    // Compared as a pair because a drag to the right on screen may change either texture
    // coordinate; it is enough that one differs.
    EXPECT_NE(std::make_pair(Front().GetTexturePositionX(), Front().GetTexturePositionY()), std::make_pair(x, y));
    Editor().Undo();
    EXPECT_FLOAT_EQ(Front().GetTexturePositionX(), x);
    EXPECT_FLOAT_EQ(Front().GetTexturePositionY(), y);

    // The mode goes back and the textures are cleared while the local print still exists.
    Editor().SetMode(Tandrel::PatternEditor::MODE_EDIT_PATTERN);
    Front().GetMaterial()->ClearTextures();
}

TEST_F(View3DInteraction, EachGizmoModeShowsItsOwnHandlesOnTheSelectedPiece)
{
    // Besides selecting the piece, the click sets the picked position, which the gizmo is centred
    // on.
    Click(OnFront());
    const vec2 centre = Camera().WorldToScreen(Scene().GetPickedPosition());
    using namespace Tandrel;
    // Rings and axes are common to modes 0, 1 and 2; the planes set these modes apart.
    const std::set<int> turning = GizmoNames({GizmoXRing, GizmoYRing, GizmoZRing, GizmoXAxis, GizmoYAxis, GizmoZAxis});
    std::set<int> world = turning;
    // merge moves in the names not yet present, so the result is the union of both sets.
    world.merge(GizmoNames({GizmoXYPlane, GizmoYZPlane, GizmoXZPlane}));
    std::set<int> screen = turning;
    screen.merge(GizmoNames({GizmoXYPlane}));
    const std::set<int> scale = GizmoNames({GizmoXScale, GizmoYScale, GizmoZScale, GizmoXYScale});
    // Mode 2 shows the same handles as mode 0, and mode 3 shares none with the other three.
    const std::pair<int, std::set<int>> modes[] = {{0, world}, {1, screen}, {2, world}, {3, scale}};
    for (const auto& [gizmoMode, expected] : modes) {
        Scene().SetGizmoMode(gizmoMode);
        // Sets are compared whole, so a handle too many fails just as a missing one does.
        EXPECT_EQ(GizmoNamesAround(centre), expected) << "mode " << gizmoMode;
    }

    // The world-mode gizmo as the user sees it.
    Scene().SetGizmoMode(0);
    const QImage frame = m_Window.Grab3D();
    ASSERT_TRUE(frame.save(TandrelTest::ScreenshotPath("view3d-gizmo.png")));
    // The x axis runs red to the right of the centre.
    int red = 0;
    // Five rows are searched because rounding the centre may put the thin line a row or so away.
    for (int row = -2; row <= 2; ++row) {
        // Image rows start at 0 on top, hence the extra 1: in a frame 480 high, GL row 200 is
        // image row 279.
        const QRgb pixel = frame.pixel(qRound(centre.x) + 50, Scene().GetViewHeight() - 1 - qRound(centre.y) + row);
        red += qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80 ? 1 : 0;
    }
    EXPECT_GE(red, 1);
}

TEST_F(View3DInteraction, AThinHandleIsHitFourPixelsAwayAndShowsItsCursor)
{
    Click(OnFront());
    Scene().SetGizmoMode(3);
    // The x scale axis runs along the row of the centre; the pick region
    // reaches 4 pixels either side of the pixel under the cursor.
    const vec2 centre = Camera().WorldToScreen(Scene().GetPickedPosition());
    const int row = static_cast<int>(centre.y);
    // 55 pixels to the right of the centre, out along the axis and away from what is drawn in the
    // middle.
    const int column = static_cast<int>(centre.x) + 55;
    // Takes a row counted from the bottom and flips it for the widget. The move has no button
    // held, so it only hovers.
    const auto hoverAt = [&](int glRow) {
        Send(QEvent::MouseMove, QPoint(column, Scene().GetViewHeight() - glRow), Qt::NoButton, Qt::NoButton);
    };
    // Offsets above and below the axis, up to the full reach of 4 pixels.
    for (const int off : {4, 1, -3}) {
        hoverAt(row + off);
        EXPECT_EQ(Scene().GetPickedName(), Scene().GetGizmoName(Tandrel::GizmoXScale)) << off;
        EXPECT_EQ(Scene().GetInteractionMode(), Tandrel::InteractionResizeHorizontal) << off;
    }
    // Nine pixels below, more than the reach of 4, so the earlier hit must be dropped along with
    // its cursor.
    hoverAt(row - 9);
    EXPECT_EQ(Scene().GetPickedName(), 0);
    EXPECT_EQ(Scene().GetInteractionMode(), Tandrel::InteractionNone);
}

TEST_F(View3DInteraction, AClothPieceShowsNoGizmoWhileTheSimulationRuns)
{
    Click(OnFront());
    Scene().SetGizmoMode(0);
    const vec2 centre = Camera().WorldToScreen(Scene().GetPickedPosition());
    m_Window.Widget3D()->makeCurrent();
    // Shows first that a handle is hit at this pixel; without that, the zero during simulation
    // would prove nothing.
    EXPECT_GT(Scene().PickAt(static_cast<int>(centre.x) + 60, static_cast<int>(centre.y), 0), 0);
    Scene().SetSimulating(true);
    EXPECT_EQ(Scene().PickAt(static_cast<int>(centre.x) + 60, static_cast<int>(centre.y), 0), 0);
    // Simulation is switched off again before TearDown takes the garment apart.
    Scene().SetSimulating(false);
}

TEST_F(View3DInteraction, APickNameNoElementOwnsDeselectsWithUndo)
{
    // Two ways to have no owner: the name 0, and a fresh id that was taken but given to no
    // element.
    for (const GLuint name : {GLuint(0), static_cast<GLuint>(Tandrel::Element::TakeNextId())}) {
        const vec3 at(-600.0f, 1350.0f, 1500.0f);
        // A local object, so it has to be detached at the end of each pass, before the scene is
        // left with a dead child.
        NamedQuads stray(at, 50.0f, {name});
        Scene().GetRoot()->AddSceneObject(&stray);
        // The click finds that name, nearer than anything else.
        m_Window.Widget3D()->makeCurrent();
        const vec2 pixel = Camera().WorldToScreen(at);
        const int count = Scene().PickAt(static_cast<int>(pixel.x), static_cast<int>(pixel.y), Tandrel::PickScene);
        // Exactly one hit shows that nothing else lies under this pixel, so the click below really
        // meets the stray name.
        ASSERT_EQ(count, 1);
        EXPECT_EQ(Tandrel::View3DBase::NearestPickHit(count, Scene().GetSelectBuffer()), static_cast<int>(name));

        // Selected anew in each pass because the click of the pass before cleared it. The count
        // follows, so this selection is not part of it.
        Front().Select();
        const std::size_t start = Editor().GetUndoCount();
        Click(WidgetPoint(at));
        EXPECT_FALSE(Front().IsSelected()) << name;
        EXPECT_EQ(Scene().GetPickedId(), 0);
        EXPECT_EQ(RecordsSince<Tandrel::UnReSelection>(start), 1) << name;
        stray.DetachFromParent();
    }
}

TEST_F(View3DInteraction, MoreHitsThanTheSelectionBufferHoldsGrowItAndPickAgain)
{
    constexpr int kHits = 300; // the first buffer holds 128 records
    std::vector<GLuint> names;
    // Fresh ids keep the 300 names distinct from each other and from those of elements in the
    // scene.
    for (int k = 0; k < kHits; ++k)
        names.push_back(static_cast<GLuint>(Tandrel::Element::TakeNextId()));
    const vec3 at(-600.0f, 1350.0f, 1000.0f);
    // Large enough that each quad covers the pixel whatever its depth.
    NamedQuads stack(at, 250.0f, names);
    Scene().GetRoot()->AddSceneObject(&stack);
    m_Window.Widget3D()->makeCurrent();
    const vec2 pixel = Camera().WorldToScreen(at);
    const int count = Scene().PickAt(static_cast<int>(pixel.x), static_cast<int>(pixel.y), Tandrel::PickScene);
    // OpenGL reports an overflowing select buffer as a negative count, not as the hits that did
    // fit. The full 300 therefore means that the pass was run again with enough room.
    EXPECT_EQ(count, kHits);
    // Four values per hit: 300 hits need 1200, while the first 128 records hold 512.
    EXPECT_GE(Scene().GetSelectBuffer().size(), 4u * kHits);
    // The nearest is the last drawn.
    EXPECT_EQ(Tandrel::View3DBase::NearestPickHit(count, Scene().GetSelectBuffer()), static_cast<int>(names.back()));
    stack.DetachFromParent();
}

TEST_F(View3DInteraction, TheStrainMapShowsItsLegend)
{
    // These settings belong to the global library, so they are kept and put back at the end for
    // the tests that follow.
    const float minimum = g_Library.GetStrainMinimum();
    const float maximum = g_Library.GetStrainMaximum();
    const int stress = g_Library.GetStressDisplayMode();
    g_Library.SetStrainRange(0.05f, 0.2f);
    g_Library.SetStressDisplayMode(0);
    Cloth().m_DisplayMode = Tandrel::ClothControllerDisplayState::DisplayStrainMap;
    const QImage frame = m_Window.Grab3D();
    ASSERT_TRUE(frame.save(TandrelTest::ScreenshotPath("view3d-strain-legend.png")));
    const int w = Scene().GetViewWidth();
    // Image rows run downwards: the bar's top is 40 pixels below the top.
    const QRgb top = frame.pixel(w - 95, 45);
    // The same column as above, near the lower end of the bar.
    const QRgb bottom = frame.pixel(w - 95, 235);
    // The limits describe colours, not exact values: nearly pure red at the top, and at the bottom
    // blue with a fair share of red and little green.
    EXPECT_GT(qRed(top), 200);
    EXPECT_LT(qGreen(top), 60);
    EXPECT_LT(qBlue(top), 60);
    EXPECT_GT(qBlue(bottom), 180);
    EXPECT_GT(qRed(bottom), 100);
    EXPECT_LT(qGreen(bottom), 80);
    Cloth().m_DisplayMode = Tandrel::ClothControllerDisplayState::DisplayTexture;
    g_Library.SetStrainRange(minimum, maximum);
    g_Library.SetStressDisplayMode(stress);
}

TEST_F(View3DInteraction, ANewGarmentShowsItsPiecesAndARebuildKeepsAHiddenOneHidden)
{
    // Stops here if no mesh was built, since the checks below dereference it.
    ASSERT_NE(Front().GetMatMesh(), nullptr);
    EXPECT_TRUE(Front().GetMatMesh()->IsVisible());
    EXPECT_TRUE(Back().GetMatMesh()->IsVisible());
    EXPECT_FALSE(Front().IsHidden());

    // Hidden through the mesh, while the pattern reports it: the two must agree before the rebuild
    // can be judged.
    Back().GetMatMesh()->SetVisible(false);
    ASSERT_TRUE(Back().IsHidden());
    ASSERT_TRUE(m_Dressed->BuildCloth());
    // The meshes are asked for again after the rebuild instead of being kept in a pointer from
    // before it.
    EXPECT_TRUE(Front().GetMatMesh()->IsVisible());
    EXPECT_FALSE(Back().GetMatMesh()->IsVisible());
    // The shown piece is what a click finds.
    Click(OnFront());
    EXPECT_EQ(Scene().GetPickedId(), Front().GetMatMesh()->GetId());
}
