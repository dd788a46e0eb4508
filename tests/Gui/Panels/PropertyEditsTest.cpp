// Rows edited as their editors commit them (the manager's setValue with its
// change announced) on what the user picked: each edit reaches every shown
// object through the object's own setter as one undo step, which Ctrl+Z
// undoes object by object and Ctrl+Y redoes; the settings without undo
// reach the simulation and the pattern editor.
#include "Gui/Panels/PanelWindow.h"

#include "Cloth/ClothController.h"
#include "Cloth/SimulationProperties.h"
#include "Common/ErrorReport.h"
#include "Ingredient/Content/Arrangement.h"
#include "Ingredient/Content/IndexedMesh.h"
#include "Ingredient/Content/Material.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Content/Pan.h"
#include "Ingredient/Content/MeshFixtures.h"
#include "Ingredient/Content/Texture.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Patterns/PatternList.h"
#include "PatternEditor/Shapes/TextureShape2D.h"
#include "PatternEditor/Undo/UnReSetParameter.h"
#include "PropertyBrowser/Managers/QtBoolPropertyManager.h"
#include "PropertyBrowser/Managers/QtDoublePropertyManager.h"
#include "PropertyBrowser/Managers/QtEnumPropertyManager.h"
#include "PropertyBrowser/Managers/QtFilePropertyManager.h"
#include "PropertyBrowser/Managers/QtIntPropertyManager.h"
#include "PropertyBrowser/Managers/QtStringPropertyManager.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

using Tandrel::g_Library;
using TandrelTest::MessageBoxes;
using TandrelTest::PanelWindow;

namespace {

// The skirt from PanelWindow stays on, so Front() and Back() exist in each test. Tests take
// Records() after their preparation and compare it after the edit, so steps left by picks and
// setup don't count.
class PanelEdits : public PanelWindow {
protected:
    // Both patterns picked, the front first.
    void PickBoth()
    {
        // The plain click starts a new selection and the Shift click adds to it. Swapping the two
        // would put the back first, and the ordered comparison below would fail.
        Pick(Front());
        Pick(Back(), Qt::ShiftModifier);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments, as the preprocessor does not group by braces.
        ASSERT_EQ(Shown(), (std::vector<Tandrel::Element*> {&Front(), &Back()}));
    }
};

} // namespace

// Follows one slider edit through both patterns, the value row beside it and the cloth's
// triangles, then back and forth through undo.
TEST_F(PanelEdits, AStretchSliderOverTwoPatternsIsOneStepForBothAndTheSolver)
{
    PickBoth();
    const float frontBefore = Front().GetSuK();
    // The back starts at twice the front's value, so an undo that gave both patterns one common
    // value would be caught.
    Back().OnSuKChanged(frontBefore * 2.0f);
    const std::size_t records = Records();
    // Only the slider's manager is set. The patterns, the SuK row and the solver must all follow
    // from its change signal.
    Panels().m_SliderDoubleManager->setValue(Key("SuKSlider"), 50.0);

    const float stiffness = Tandrel::PropertyPanels::SliderPositionToValue(QStringLiteral("SuKSlider"), 50);
    // Pins the number itself: position 50 stands for 330000. Without it the checks below would
    // only compare the conversion with its own result.
    EXPECT_EQ(stiffness, 330000.0f);
    EXPECT_EQ(Front().GetSuK(), stiffness);
    EXPECT_EQ(Back().GetSuK(), stiffness);
    EXPECT_EQ(Panels().m_DoubleManager->value(Key("SuK")), stiffness);
    const Tandrel::ClothController* cloth = g_Library.GetClothController();
    ASSERT_NE(cloth, nullptr);
    // The edit must reach the running cloth as well as the patterns, so each triangle is checked,
    // whichever pattern it came from.
    for (const auto& triangle : cloth->m_Triangles)
        ASSERT_EQ(triangle.m_StretchWeft, stiffness);
    ASSERT_EQ(Records(), records + 1);
    // Both patterns now hold 330000, so the row no longer counts as differing.
    EXPECT_FALSE(Key("SuK")->m_bHighlight);

    Undo();
    EXPECT_EQ(Front().GetSuK(), frontBefore);
    EXPECT_EQ(Back().GetSuK(), frontBefore * 2.0f);
    // The panels show the values again, the two patterns differing.
    EXPECT_TRUE(Key("SuK")->m_bHighlight);
    // Redo must set both patterns again from the one record, although they held different values
    // before it.
    Redo();
    EXPECT_EQ(Front().GetSuK(), stiffness);
    EXPECT_EQ(Back().GetSuK(), stiffness);
}

TEST_F(PanelEdits, AValueRowMovesItsSliderAndSkipsWhatIsNoPattern)
{
    // The opposite direction to the slider test: a value typed in the SuK row has to move the
    // slider row.
    Pick(Front());
    // A pattern and an element of another kind shown: only the pattern
    // changes.
    auto* board = new Tandrel::Pan();
    g_Library.AddPan(board);
    // Fills the panel directly, since a pan cannot be picked together with a pattern by clicking
    // in the pattern window.
    Window().UpdatePropertyPanel({&Front(), board});
    Panels().m_DoubleManager->setValue(Key("SuK"), 330000.0);
    EXPECT_EQ(Front().GetSuK(), 330000.0f);
    // 330000 is the value of position 50, so the slider row lands there exactly.
    EXPECT_EQ(Panels().m_SliderDoubleManager->value(Key("SuKSlider")), 50.0);
}

// The flags run from front on, back off to both off, then to both on. The first undo returns to
// both off, the second to the mixed start.
TEST_F(PanelEdits, SimulationActiveIsOneStepThatGivesEachPatternItsOwnFlagBack)
{
    // Set before the pick, so the panel loads two patterns that disagree.
    Back().OnSimulationActiveChanged(false);
    PickBoth();
    const std::size_t records = Records();
    // Off comes first so that the following On is surely a change: a manager announces nothing
    // when it is given the value it already holds. Each of the two edits leaves its own record.
    Panels().m_BoolManager->setValue(Key("Simulation Active"), false);
    Panels().m_BoolManager->setValue(Key("Simulation Active"), true);
    EXPECT_TRUE(Front().IsSimulationActive());
    EXPECT_TRUE(Back().IsSimulationActive());
    ASSERT_EQ(Records(), records + 2);
    Undo();
    EXPECT_FALSE(Front().IsSimulationActive());
    EXPECT_FALSE(Back().IsSimulationActive());
    Undo();
    EXPECT_TRUE(Front().IsSimulationActive());
    // Only a record that keeps one flag per pattern can bring the back's off state back while the
    // front returns to on.
    EXPECT_FALSE(Back().IsSimulationActive());
    Redo();
    Redo();
    EXPECT_TRUE(Back().IsSimulationActive());
}

TEST_F(PanelEdits, SimulationSettingsReachTheSettingsWithoutUndo)
{
    // Rows act on the elements the panel shows, so the settings have to be shown before their rows
    // are set.
    Window().actionSet_Simulation_Property->trigger();
    const std::size_t records = Records();
    Tandrel::SimulationProperties& settings = g_Library.GetSimulationProperties();
    // An intermediate value, so that -9800 afterwards is a change even if the row was loaded with
    // it.
    Panels().m_DoubleManager->setValue(Key("Gravity"), -4900.0);
    Panels().m_DoubleManager->setValue(Key("Gravity"), -9800.0);
    // The row holds only the y component; x and z stay zero.
    EXPECT_EQ(settings.GetSolverProperties().m_Gravity, vec3(0.0f, -9800.0f, 0.0f));
    // 0.0005 lies below the smallest frame time, so the setting takes kMinFrameTime instead of the
    // typed value.
    Panels().m_DoubleManager->setValue(Key("TimeStep"), 0.0005);
    EXPECT_EQ(settings.GetFrameTime(), Tandrel::SimulationProperties::kMinFrameTime);
    Panels().m_IntManager->setValue(Key("SubStepCount"), 7);
    EXPECT_EQ(settings.GetSubStepCount(), 7u);
    // The enum row hands over an index; index 1 selects CGStopAtResidual.
    Panels().m_EnumManager->setValue(Key("CGFinishingCondition"), 1);
    EXPECT_EQ(settings.GetSolverProperties().m_CGFinishingCondition, Tandrel::DeforZelmProperties::CGStopAtResidual);
    Panels().m_BoolManager->setValue(Key("Proximity Detection (Edge-Edge)"), false);
    EXPECT_FALSE(settings.GetSolverProperties().m_ProximityEdgeEdge);
    // Covers all the edits above: none of them may add a step to the pattern editor's undo stack.
    EXPECT_EQ(Records(), records);

    // The same rows with a pattern shown first do nothing.
    Pick(Front());
    // The row's property still exists while its group is hidden, so its manager can still announce
    // a change. The handler has to look at what is shown and ignore it, leaving -9800.
    Panels().m_DoubleManager->setValue(Key("Gravity"), -100.0);
    EXPECT_EQ(settings.GetSolverProperties().m_Gravity.y, -9800.0f);
}

TEST_F(PanelEdits, TheEditorsGridAndArrowStepComeFromTheirRows)
{
    // The pattern editor is itself an element, so the panel can show it like a pattern.
    Window().UpdatePropertyPanel({&Editor()});
    EXPECT_EQ(ShownGroups().size(), 4u);
    Panels().m_DoubleManager->setValue(Key("GridSize"), 2.0);
    EXPECT_EQ(Editor().GetGridSize(), 2.0f);
    // Grid size and arrow step both stop at 0.1: 0.0 and, below, 0.05 each end there.
    Panels().m_DoubleManager->setValue(Key("GridSize"), 0.0);
    EXPECT_EQ(Editor().GetGridSize(), 0.1f);
    Panels().m_DoubleManager->setValue(Key("KeyMoveUnitDistance"), 0.05);
    EXPECT_EQ(Editor().GetKeyMoveUnitDistance(), 0.1f);
    // Both sizes are read before the edit, because changing the width changes the height too. With
    // 1000 by 600, a width of 500 gives 500 * 600 / 1000 = 300; multiplying first keeps the
    // integer division from dropping the ratio.
    const std::uint32_t height = Editor().GetBackgroundTextureHeight();
    const std::uint32_t width = Editor().GetBackgroundTextureWidth();
    Panels().m_IntManager->setValue(Key("BackgroundTextureWidth"), static_cast<int>(width / 2));
    EXPECT_EQ(Editor().GetBackgroundTextureWidth(), width / 2);
    // The height follows, and the rows show it at once.
    EXPECT_EQ(Text("BackGroundTextureHeight"), QString::number(width / 2 * height / width));
    // The opposite of the current state is set, so the row changes whichever way the grid starts.
    const bool grid = Editor().GetViewGrid();
    Panels().m_BoolManager->setValue(Key("ShowGrid"), !grid);
    EXPECT_EQ(Editor().GetViewGrid(), !grid);
    Panels().m_BoolManager->setValue(Key("ActivateGrid"), true);
    EXPECT_TRUE(Editor().IsGridActive());
    Panels().m_BoolManager->setValue(Key("ShowBackgroundTexture"), false);
    EXPECT_FALSE(Editor().GetShowBackgroundTexture());
    // The panel shows the editor again.
    EXPECT_EQ(Shown(), std::vector<Tandrel::Element*> {&Editor()});
}

TEST_F(PanelEdits, AnUnreadableFabricFileIsReportedAndChangesNothing)
{
    PickBoth();
    const float stiffness = Front().GetSuK();
    const QString fabric = Front().GetPhysicalProperty().GetName();
    const std::size_t records = Records();
    // The preset button sends the empty text, then the chosen file.
    Panels().m_FabricLoadManager->setValue(Key("loadPhysical"), QString());
    Panels().m_FabricLoadManager->setValue(Key("loadPhysical"), m_Folder.filePath(QStringLiteral("missing.psp")));
    EXPECT_EQ(Front().GetSuK(), stiffness);
    EXPECT_EQ(Front().GetPhysicalProperty().GetName(), fabric);
    EXPECT_EQ(Records(), records);
    // One message for two announcements: the empty text is passed over silently and only the
    // missing file is reported.
    ASSERT_EQ(MessageBoxes().Messages().size(), 1u);
    EXPECT_TRUE(MessageBoxes().Messages().front().text.contains(QStringLiteral("missing.psp")));

    // A readable one goes to both patterns as one step.
    Tandrel::PatternPhysicalProperty written;
    // A value unlike the loaded one, so the patterns can only have got it from the file.
    written.m_StretchWeft = 12345.0f;
    const QString path = m_Folder.filePath(QStringLiteral("Stiff.psp"));
    written.WriteFile(path);
    Panels().m_FabricLoadManager->setValue(Key("loadPhysical"), path);
    EXPECT_EQ(Front().GetSuK(), 12345.0f);
    // The fabric's name follows the file name without its extension: Stiff.psp gives "Stiff".
    EXPECT_EQ(Back().GetPhysicalProperty().GetName(), QStringLiteral("Stiff"));
    EXPECT_EQ(Records(), records + 1);
    Undo();
    EXPECT_EQ(Front().GetSuK(), stiffness);
}

TEST_F(PanelEdits, TheSaveRowsWriteThePresetFilesWhole)
{
    Pick(Front());
    Front().OnSuKChanged(4321.0f);
    const QString fabric = m_Folder.filePath(QStringLiteral("Mine.psp"));
    Panels().m_FabricSaveManager->setValue(Key("savePhysical"), QString());
    Panels().m_FabricSaveManager->setValue(Key("savePhysical"), fabric);
    Tandrel::PatternPhysicalProperty read;
    // Reading the file back with the same class shows that it is complete enough to load and
    // carries the pattern's current value.
    ASSERT_TRUE(read.ReadFile(fabric));
    EXPECT_EQ(read.m_StretchWeft, 4321.0f);

    Window().actionSet_Simulation_Property->trigger();
    // Saved into the same temporary folder as the fabric, so the count at the end takes in both
    // files and would reveal a leftover temporary one.
    const QString settings = m_Folder.filePath(QStringLiteral("Mine.smp"));
    Panels().m_SimulationSaveManager->setValue(Key("SaveSimulationProperty"), settings);
    EXPECT_TRUE(QFileInfo::exists(settings));
    // Nothing but the two files is left beside them.
    EXPECT_EQ(QDir(m_Folder.path()).entryList(QDir::Files).size(), 2);
}

// Position 50 stands for 0 and each step for 0.01, so 70 gives 0.2 and 30 gives -0.2. The two
// edits are on different patterns, and each record must undo only its own.
TEST_F(PanelEdits, AnArrangementEditOverPatternsKeepsItsOwnPatterns)
{
    Pick(Front());
    const float frontX = Front().GetArrangement().GetPositionX();
    Panels().m_SliderIntManager->setValue(Key("ArrangementArcLength"), 70);
    EXPECT_FLOAT_EQ(Front().GetArrangement().GetPositionX(), 0.2f);
    // The next edit refills the window's working list with the back.
    Pick(Back());
    const float backX = Back().GetArrangement().GetPositionX();
    Panels().m_SliderIntManager->setValue(Key("ArrangementArcLength"), 30);
    EXPECT_FLOAT_EQ(Back().GetArrangement().GetPositionX(), -0.2f);
    // The stack holds, from the top: the back's edit, the pick of the back, the front's edit.
    // Three undos are needed to reach the front.
    Undo();
    EXPECT_FLOAT_EQ(Back().GetArrangement().GetPositionX(), backX);
    Undo(); // the pick of the back
    Undo();
    EXPECT_FLOAT_EQ(Front().GetArrangement().GetPositionX(), frontX);
    // The front's undo must leave the back alone, even though the back was the last pattern the
    // window worked on.
    EXPECT_FLOAT_EQ(Back().GetArrangement().GetPositionX(), backX);
}

TEST_F(PanelEdits, ALockedTextureScaleKeepsItsProportionInOneStep)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString path = m_Folder.filePath(QStringLiteral("cotton.png"));
    ASSERT_TRUE(picture.save(path));
    Pick(Front());
    // The scale rows need a texture to act on, so one is loaded through its own row first.
    Panels().m_ImagePathManager->setValue(Key("GlobalMap"), path);
    ASSERT_NE(Front().GetTexture(), nullptr);
    Front().SetTextureScale(vec2(1.0f, 0.5f));
    Front().SetConstrainProportions(true);
    // The scale and the lock were set on the pattern directly; the rows must be loaded again
    // before one of them is edited.
    Window().UpdatePropertyPanel(Shown());
    const std::size_t records = Records();
    Panels().m_DoubleManager->setValue(Key("TextureScaleX"), 2.0);
    // X goes from 1 to 2, so Y is doubled along with it, from 0.5 to 1.
    EXPECT_EQ(Front().GetTextureScale(), vec2(2.0f, 1.0f));
    EXPECT_EQ(Panels().m_DoubleManager->value(Key("TextureScaleY")), 1.0);
    EXPECT_EQ(Records(), records + 1);
    Undo();
    // One undo brings back both scales, as the followed Y belongs to the same record.
    EXPECT_EQ(Front().GetTextureScale(), vec2(1.0f, 0.5f));

    // Unlocked, only the one scale changes.
    Panels().m_BoolManager->setValue(Key("ConstrainProportions"), false);
    Panels().m_DoubleManager->setValue(Key("TextureScaleX"), 3.0);
    EXPECT_EQ(Front().GetTextureScale(), vec2(3.0f, 0.5f));
}

TEST_F(PanelEdits, ThePressureSliderIsOneStepOutsideADrag)
{
    PickBoth();
    const float before = Front().GetClothPressure();
    const std::size_t records = Records();
    // No mouse button is involved, so the single setValue has to make a complete step by itself.
    // Position 40 stands for a pressure of 10, which the value row shows too.
    Panels().m_SliderIntManager->setValue(Key("ClothPressureSlider"), 40);
    EXPECT_EQ(Front().GetClothPressure(), 10.0f);
    EXPECT_EQ(Back().GetClothPressure(), 10.0f);
    EXPECT_EQ(Panels().m_DoubleManager->value(Key("ClothPressure")), 10.0);
    ASSERT_EQ(Records(), records + 1);
    Undo();
    EXPECT_EQ(Front().GetClothPressure(), before);
}

TEST_F(PanelEdits, AMapOnAMeshWithoutTextureCoordinatesLeavesTheMesh)
{
    // Declared before the render shape built on it, so it is destroyed after it.
    Tandrel::Shape shape;
    TandrelTest::AddPositionsAndNormals(shape, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    TandrelTest::AddMesh(shape, Tandrel::PrimitiveTriangles, {0, 1, 2});
    Tandrel::MatShape render(false, &shape, nullptr);
    Tandrel::MatMesh& mesh = *render.Meshes()[0];
    // Confirms the precondition: the mesh has positions and normals but no texture coordinates to
    // place a picture with.
    ASSERT_EQ(mesh.GetMesh()->GetTexCoordSetCount(), 0u);
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const QString path = m_Folder.filePath(QStringLiteral("shine.png"));
    // The picture is a valid file, so a missing texture below comes from the mesh and not from a
    // failed load.
    ASSERT_TRUE(picture.save(path));
    Window().UpdatePropertyPanel({&mesh});
    EXPECT_TRUE(GroupShown("patternMaterial"));
    Panels().m_ImagePathManager->setValue(Key("SpecularMap"), path);
    EXPECT_EQ(mesh.GetMaterial()->FindTexture(Tandrel::TextureKindSpecular), nullptr);
    // The mesh lives in this test's local render shape while the window lives until teardown.
    // Emptying the panel keeps it from holding a pointer to a destroyed mesh.
    Window().UpdatePropertyPanel({});
}

TEST_F(PanelEdits, ANameGoesToEveryShownElementAndTheTreesFollow)
{
    PickBoth();
    Panels().m_StringManager->setValue(Key("Name"), QStringLiteral("Panel"));
    EXPECT_EQ(Front().GetName(), QStringLiteral("Panel"));
    EXPECT_EQ(Back().GetName(), QStringLiteral("Panel"));
    // No tree is rebuilt here: the name edit itself must update the item's text.
    EXPECT_EQ(Window().GetSceneTree()->FindItem(&Back())->text(0), QStringLiteral("Panel"));
}
