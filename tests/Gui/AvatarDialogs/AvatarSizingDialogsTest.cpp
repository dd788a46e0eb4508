// Authoring a size grid in the avatar size loader (with the selector) on an
// avatar opened without sizing data, the measurement page on that grid with
// the program's initial definitions, and the avatar size editor window.
#include "Gui/AvatarDialogs/AvatarDialogsWindow.h"

#include "AvatarDialogs/DialogAvatarSizingController.h"
#include "AvatarDialogs/DialogAvatarSizingLoader.h"
#include "Dialogs/Files/DialogImportOBJ.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include "Common/Units.h"

using TandrelTest::AvatarDialogsWindow;

namespace {

// Relative to the program's folder; AppFile() makes it a full path. The same file serves as the
// avatar and as the body model of a grid cell, which is why a loaded cell is later expected to be
// called "woman_west.dae".
const char* const kWomanWestModel = "Model/Avatar/Body/woman_west/woman_west.dae";
const char* const kBodySkin = "bodyShape_skin";

// Helpers for a loader and a size editor that the main window owns and that are looked up by type.
// The answers to a dialog are set up before the action or button that opens it, since the checks
// that follow expect the dialog to be over when the trigger or click returns.
class SizingWindow : public AvatarDialogsWindow {
protected:
    DialogAvatarSizingLoader& Loader() { return *Window().findChild<DialogAvatarSizingLoader*>(); }
    DialogAvatarSizingController& SizeEditor() { return *Window().findChild<DialogAvatarSizingController*>(); }

    // woman_west's body model alone, through File > Open > Avatar: no size
    // data, the program's initial definitions and targets.
    void OpenBareModel()
    {
        // Both answers, the file and the import dialog's OK, must be waiting before the action is
        // triggered below.
        PickFile(AppFile(kWomanWestModel));
        m_Dialogs.Act("DialogImportOBJ", [](QDialog& dialog) {
            // Pressing the real OK button runs the dialog's own accept path, and result() then
            // hands back what that path decided.
            static_cast<DialogImportOBJ&>(dialog).buttonBox->button(QDialogButtonBox::Ok)->click();
            return dialog.result();
        });
        Window().action_LoadAvatar->trigger();
        // A fatal assertion in a helper leaves just the helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_NE(TheAvatar().GetSkinRoot(), nullptr);
        ASSERT_FALSE(TheAvatar().HasSizePresets());
    }
    void ShowLoader()
    {
        // setChecked() names the state wanted: on an action that is already checked it does
        // nothing, where trigger() would toggle it off and hide the loader.
        Window().actionAvatar_Sizing_Loader->setChecked(true);
        ASSERT_TRUE(Loader().isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Loader()));
    }
    // The avatar editor's "Avatar Size" tab, double-clicked.
    void DoubleClickSizeTab()
    {
        QTabBar* tabs = AvatarEditor().avatarEditor->tabBar();
        // tabRect() answers in the tab bar's coordinates, so the event is sent to the tab bar and
        // not to the tab widget around it.
        QTest::mouseDClick(tabs, Qt::LeftButton, {}, tabs->tabRect(DialogAvatarEditor::kSizePage).center());
    }
    static void ClickCell(QTableWidget& table, int row, int column)
    {
        // Item views take cell clicks on their viewport, and visualItemRect() is in viewport
        // coordinates. The cell needs an item and has to be scrolled into view, or there is no
        // rectangle to hit.
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualItemRect(table.item(row, column)).center());
    }
    // Edits a cell as a double click does: its editor opens, the text is
    // typed over the old one and Return commits it.
    static void EditCell(QTableWidget& table, int row, int column, const QString& text)
    {
        // The click makes the cell current first, as it would be before a person's double click
        // opens the editor.
        ClickCell(table, row, column);
        table.editItem(table.item(row, column));
        // The open editor is a child of the viewport. This takes the first line edit found there,
        // so an editor left from an earlier call would be picked up instead of the new one; the
        // last line of this method prevents that.
        auto* line = table.viewport()->findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
        // The delegate commits, and the editor goes, on the next turns of
        // the event loop.
        QCoreApplication::processEvents();
        // processEvents() does not reliably deliver deferred deletes, so they are sent by hand.
        // Without this the old line edit could still be under the viewport when the next
        // EditCell() searches for one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

// One avatar is carried through the whole test, so the order of the steps matters: main skin,
// grid, cell values, cell model, then the measurement page. The tables show the grid upside down:
// with 3 rows, table row r is grid row 2 - r, so matrix cell (2, 1) is GetSizePreset(0, 1) and
// matrix cell (0, 0) is GetSizePreset(2, 0).
TEST_F(SizingWindow, AGridAuthoredInTheLoaderSizesThroughTheMeasurementPage)
{
    ASSERT_NO_FATAL_FAILURE(OpenBareModel());
    // Without a grid the size page is disabled and says so.
    TandrelTest::MessageBoxes().Clear();
    ASSERT_NO_FATAL_FAILURE(OpenSizePage());
    EXPECT_FALSE(AvatarEditor().groupBoxBodySpace->isEnabled());
    EXPECT_EQ(TandrelTest::MessageTexts(), std::vector<QString> {QStringLiteral("No avatar size data")});
    // Closes the editor; it is opened again further down, when the avatar has a grid to show.
    QTest::keyClick(&AvatarEditor(), Qt::Key_Escape);

    ASSERT_NO_FATAL_FAILURE(ShowLoader());
    DialogAvatarSizingLoader& loader = Loader();
    TandrelTest::MessageBoxes().Clear();
    // No main skin has been chosen yet, so the button must refuse before it asks for a file.
    QTest::mouseClick(loader.pushButtonLoadBody, Qt::LeftButton);
    EXPECT_EQ(TandrelTest::MessageTexts(), std::vector<QString> {QStringLiteral("Select body first.")});
    // Looks at the latest dialog run alone, because opening the model may have left runs of its
    // own in the list.
    EXPECT_TRUE(m_Dialogs.Runs().empty() || m_Dialogs.Runs().back().className != "QFileDialog") << "no file chooser";

    // The selector opens inside the click on the next line, so its answer has to be ready by then.
    Choose(QLatin1String(kBodySkin), QStringLiteral("DialogSelector-0"));
    QTest::mouseClick(loader.toolButtonSkinControllerList, Qt::LeftButton);
    ASSERT_NE(TheAvatar().GetMainSkinController(), nullptr);
    EXPECT_EQ(loader.lineEditBodySkinController->text(), QLatin1String(kBodySkin));
    // Choosing the skin fills the joint list with one row per joint of the new main skin
    // controller.
    EXPECT_EQ(loader.listWidgetAvatarJoint->count(), int(TheAvatar().GetMainSkinController()->GetJointCount()));
    EXPECT_EQ(loader.listWidgetLength->count(), Tandrel::Body::LengthCount);

    loader.spinBoxRow->setValue(3);
    loader.spinBoxColumn->setValue(4);
    // The spin boxes only hold the wanted size; the table is compared after this button has built
    // the grid.
    QTest::mouseClick(loader.pushButtonCreateBodyMatrix, Qt::LeftButton);
    QTableWidget& matrix = *loader.tableWidgetBodyMatrix;
    ASSERT_EQ(matrix.rowCount(), 3);
    ASSERT_EQ(matrix.columnCount(), 4);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(matrix.item(r, c)->text(), QStringLiteral("Unnamed"));
    }
    EXPECT_EQ(matrix.verticalHeaderItem(2)->text(), QStringLiteral("0")) << "grid row 0 at the bottom";
    TandrelTest::SaveScreenshot(loader, QStringLiteral("DialogAvatarSizingLoader-0"));

    // A name typed in a cell names its body; a value that is no number is 0.
    ASSERT_NO_FATAL_FAILURE(EditCell(matrix, 2, 1, QStringLiteral("short slim")));
    // Table row 2 of 3 is grid row 3 - 1 - 2 = 0.
    EXPECT_EQ(TheAvatar().GetSizePreset(0, 1)->m_Name, QStringLiteral("short slim"));
    // Brings the first page forward before the length table is used, since clicking and typing
    // need a visible cell.
    loader.tabWidget_2->setCurrentIndex(0);
    // The clicked matrix cell decides which body the length table shows and writes to.
    ClickCell(matrix, 2, 1);
    ASSERT_EQ(loader.tableWidgetLengthMeasurement->rowCount(), Tandrel::Body::LengthCount);
    ASSERT_NO_FATAL_FAILURE(EditCell(*loader.tableWidgetLengthMeasurement, 2, 1, QStringLiteral("1450")));
    // Row 2 of the length table is the height to the neck, and 1450 arrives in the body without
    // any conversion.
    EXPECT_FLOAT_EQ(TheAvatar().GetSizePreset(0, 1)->GetHeightToNeck(), 1450.0f);
    ASSERT_NO_FATAL_FAILURE(EditCell(*loader.tableWidgetLengthMeasurement, 2, 1, QStringLiteral("abc")));
    // The unreadable text replaces the 1450 with 0; the earlier value is not kept.
    EXPECT_FLOAT_EQ(TheAvatar().GetSizePreset(0, 1)->GetHeightToNeck(), 0.0f);
    TandrelTest::SaveScreenshot(loader, QStringLiteral("DialogAvatarSizingLoader-1"));

    // The body model of a cell: its file's name becomes the cell's.
    ClickCell(matrix, 0, 0);
    // Loading a cell's model asks twice, for the file and then for the skin in it, so both answers
    // are set up before the click.
    PickFile(AppFile(kWomanWestModel));
    Choose(QLatin1String(kBodySkin));
    TandrelTest::MessageBoxes().Clear();
    QTest::mouseClick(loader.pushButtonLoadBody, Qt::LeftButton);
    EXPECT_EQ(TandrelTest::MessageTexts(), std::vector<QString> {QStringLiteral("Completed succesfully")});
    EXPECT_EQ(matrix.item(0, 0)->text(), QStringLiteral("woman_west.dae"));
    // The cell's body gets one landmark for each joint of the avatar's main skin. Table row 0 is
    // grid row 2.
    EXPECT_EQ(
        TheAvatar().GetSizePreset(2, 0)->m_Landmarks.size(), TheAvatar().GetMainSkinController()->GetJointCount());

    // The measurement page on this grid, with the initial definitions and
    // targets (1800 mm by 700 mm).
    ASSERT_NO_FATAL_FAILURE(OpenSizePage());
    DialogAvatarEditor& page = AvatarEditor();
    EXPECT_TRUE(page.groupBoxBodySpace->isEnabled());
    EXPECT_EQ(page.tableWidgetBodySpace->rowCount(), 3);
    // The position is the share of the range times 99, cut to a whole number. For the height,
    // (1800 - 1320) / (2110 - 1320) * 99 = 60.15 gives 60; for the waist, (700 - 550) / (1300 -
    // 550) * 99 = 19.8 gives 19.
    EXPECT_EQ(page.sliderHeight->value(), 60);
    EXPECT_EQ(page.sliderFatness->value(), 19);
    QDoubleSpinBox& toNeck = *page.findChild<QDoubleSpinBox*>(QStringLiteral("doubleSpinBoxToNeck"));
    // The page starts in centimetres, so the range of 1100 to 1800 mm reads 110 to 180.
    EXPECT_DOUBLE_EQ(toNeck.minimum(), 110.0);
    EXPECT_DOUBLE_EQ(toNeck.maximum(), 180.0);
    QTest::mouseClick(page.radioButtonFeet, Qt::LeftButton);
    // With 304.8 mm to the foot, 1800 mm is 5.906, shown as 5.91; the limits 1320 and 2110 mm
    // become 4.33 and 6.92.
    EXPECT_DOUBLE_EQ(page.doubleSpinBoxHeight->value(), 5.91);
    EXPECT_DOUBLE_EQ(page.doubleSpinBoxHeight->minimum(), 4.33);
    EXPECT_DOUBLE_EQ(page.doubleSpinBoxHeight->maximum(), 6.92);
    // Back to centimetres, because the slider check below computes with the range 110 to 180.
    QTest::mouseClick(page.radioButtonCentimeter, Qt::LeftButton);
    // The current body has no values yet: a commit changes nothing, and a
    // grid of bodies without models sizes nothing.
    page.findChild<QSlider*>(QStringLiteral("horizontalSliderToNeck"))->setValue(50);
    // 110 + 70 * 50 / 99 is 145.3535, which the spin box holds as 145.35. The tolerance covers
    // this rounding to two decimals, at most 0.005.
    EXPECT_NEAR(toNeck.value(), 110.0 + 70.0 * 50 / 99, 0.006);
    EXPECT_TRUE(TheAvatar().GetBody().m_Lengths.empty());
    QTest::mouseClick(page.tableWidgetBodySpace->viewport(), Qt::LeftButton, {},
        page.tableWidgetBodySpace->visualItemRect(page.tableWidgetBodySpace->item(0, 2)).center());
    // Table cell (0, 2) is grid cell (2, 2), which was never named or given a model. Clicking it
    // makes that preset the current body, and the default name shows it.
    EXPECT_EQ(TheAvatar().GetBody().m_Name, QStringLiteral("Unnamed"));
    EXPECT_FALSE(TheAvatar().UpdateSize());
}

// A grid being authored over several sittings: saved with cells that have
// values but no body model yet, it opens again as it was saved.
TEST_F(SizingWindow, AGridBeingAuthoredSavesAndOpensAgain)
{
    ASSERT_NO_FATAL_FAILURE(OpenBareModel());
    ASSERT_NO_FATAL_FAILURE(ShowLoader());
    DialogAvatarSizingLoader& loader = Loader();
    Choose(QLatin1String(kBodySkin));
    QTest::mouseClick(loader.toolButtonSkinControllerList, Qt::LeftButton);
    ASSERT_NE(TheAvatar().GetMainSkinController(), nullptr);
    // The counts a cell's body must have after its model is loaded, taken once here and compared
    // again after the file is read back.
    const size_t joints = TheAvatar().GetMainSkinController()->GetJointCount();
    const size_t vertices = TheAvatar().GetMainSkinController()->GetVertexCount();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QTableWidget& matrix = *loader.tableWidgetBodyMatrix;
    struct Case {
        const char* file;
        // Both rounds name one cell; the second also loads a body model, so the file is tried with
        // no model at all and with models in part of the grid.
        bool withModel;
    } const cases[] = {{"untouched.avs", false}, {"one_model.avs", true}};
    for (const Case& c : cases) {
        // Builds a new grid each round, so nothing from the file opened in the round before is
        // left in the cells.
        loader.spinBoxRow->setValue(3);
        loader.spinBoxColumn->setValue(4);
        QTest::mouseClick(loader.pushButtonCreateBodyMatrix, Qt::LeftButton);
        ASSERT_EQ(matrix.rowCount(), 3);
        ASSERT_NO_FATAL_FAILURE(EditCell(matrix, 2, 1, QStringLiteral("short slim")));
        if (c.withModel) {
            ClickCell(matrix, 0, 0);
            PickFile(AppFile(kWomanWestModel));
            Choose(QLatin1String(kBodySkin));
            QTest::mouseClick(loader.pushButtonLoadBody, Qt::LeftButton);
            ASSERT_EQ(TheAvatar().GetSizePreset(2, 0)->m_Landmarks.size(), joints);
        }
        const QString path = folder.filePath(QLatin1String(c.file));
        PickFile(path);
        QTest::mouseClick(loader.pushButtonSave, Qt::LeftButton);
        ASSERT_TRUE(QFileInfo::exists(path)) << c.file;

        // Another grid in the avatar, then the saved one opened over it.
        loader.spinBoxRow->setValue(1);
        loader.spinBoxColumn->setValue(1);
        QTest::mouseClick(loader.pushButtonCreateBodyMatrix, Qt::LeftButton);
        ASSERT_EQ(matrix.rowCount(), 1);
        TandrelTest::MessageBoxes().Clear();
        PickFile(path);
        QTest::mouseClick(loader.pushButtonOpen, Qt::LeftButton);
        // A successful open says nothing, unlike the loading of a cell's model, which reports its
        // completion.
        EXPECT_EQ(TandrelTest::MessageTexts(), std::vector<QString>()) << c.file;
        ASSERT_EQ(matrix.rowCount(), 3) << c.file;
        ASSERT_EQ(matrix.columnCount(), 4) << c.file;
        // The spin boxes stood at 1 and 1, so 3 and 4 can only have come from the opened grid.
        EXPECT_EQ(loader.spinBoxRow->value(), 3);
        EXPECT_EQ(loader.spinBoxColumn->value(), 4);
        for (int r = 0; r < 3; ++r) {
            for (int col = 0; col < 4; ++col) {
                const QString name = r == 2 && col == 1 ? QStringLiteral("short slim")
                    : r == 0 && col == 0 && c.withModel ? QStringLiteral("woman_west.dae")
                                                        : QStringLiteral("Unnamed");
                EXPECT_EQ(matrix.item(r, col)->text(), name) << c.file << " " << r << " " << col;
            }
        }
        const Tandrel::Body* loaded = TheAvatar().GetSizePreset(2, 0);
        ASSERT_NE(loaded, nullptr);
        // Landmarks and points come with the body model. Without one both lists must read back
        // empty, not filled with zeros.
        EXPECT_EQ(loaded->m_Landmarks.size(), c.withModel ? joints : 0u) << c.file;
        EXPECT_EQ(loaded->m_Points.size(), c.withModel ? vertices : 0u) << c.file;
        EXPECT_EQ(TheAvatar().GetSizePreset(0, 1)->m_Landmarks.size(), 0u) << c.file;
        // A cell without a model still carries its full set of lengths, so its values and its
        // model are saved independently of each other.
        EXPECT_EQ(TheAvatar().GetSizePreset(0, 1)->m_Lengths.size(), size_t(Tandrel::Body::LengthCount)) << c.file;
    }
}

// The window is opened three times: without an avatar, with a sized one, and again after a change
// of unit. The same dialog object serves throughout, and closing merely hides it.
TEST_F(SizingWindow, TheSizeEditorWindowShowsThePageAndKeepsItsUnitAcrossClose)
{
    DialogAvatarSizingController& sizes = SizeEditor();
    ASSERT_NO_FATAL_FAILURE(OpenStylePage());
    DoubleClickSizeTab();
    ASSERT_TRUE(sizes.isVisible());
    // The avatar editor tells of the missing grid (when the click made its
    // size tab current); this window only disables its page.
    EXPECT_LE(TandrelTest::MessageTexts().size(), 1u);
    EXPECT_FALSE(sizes.groupBoxFatness->isEnabled());
    QTest::mouseClick(sizes.pushButtonClose, Qt::LeftButton);
    EXPECT_FALSE(sizes.isVisible());

    // The avatar is loaded while the window is closed, so the enabled page below shows that
    // opening it reads the avatar afresh.
    ASSERT_NO_FATAL_FAILURE(LoadWomanWest());
    DoubleClickSizeTab();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sizes));
    EXPECT_TRUE(sizes.groupBoxFatness->isEnabled());
    EXPECT_EQ(sizes.tableWidgetBodySpace->rowCount(), 3);
    EXPECT_EQ(sizes.radioButtonMilimeter->text(), QStringLiteral("Milimeter"));
    QTest::mouseClick(sizes.radioButtonInch, Qt::LeftButton);
    // The body keeps millimetres; this converts its waist to the inches the page now shows. The
    // spin box rounds to two decimals, hence the tolerance on the next line.
    const double waist = double(Tandrel::ConvertLength(TheAvatar().GetBody().GetWaistWidth(), 4, 2));
    EXPECT_NEAR(sizes.findChild<QDoubleSpinBox*>(QStringLiteral("doubleSpinBoxWaist"))->value(), waist, 0.006);
    TandrelTest::SaveScreenshot(sizes, QStringLiteral("DialogAvatarSizingController-0"));
    QTest::mouseClick(sizes.pushButtonClose, Qt::LeftButton);
    DoubleClickSizeTab();
    // Both the stored unit and the radio button are checked, as one could be reset without the
    // other.
    EXPECT_EQ(sizes.GetUnit(), AvatarSizePage::UnitInch);
    EXPECT_TRUE(sizes.radioButtonInch->isChecked());
}
