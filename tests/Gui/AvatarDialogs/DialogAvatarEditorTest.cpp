// The avatar editor in the main window: its style page (the first start,
// choosing avatars, hair and shoes by their pictures, OK, Escape and
// Return, avatar sets saved and opened) and its size page (targets, table,
// measurements, units, keystrokes and the size file).
#include "Gui/AvatarDialogs/AvatarDialogsWindow.h"

#include "Avatar/Body.h"
#include "Common/Units.h"

#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

using TandrelTest::AvatarDialogsWindow;

namespace {

using Tandrel::SceneFileAccessory0;
using Tandrel::SceneFileAccessory1;
using Tandrel::SceneFileAccessory2;
using Tandrel::SceneFileAvatar;
using Tandrel::SceneFileAvatarModel;

// The set behind row 1 of the avatar list.
const char* const kWomanWestSet = "Model/Avatar/AVT/woman_west_V0_2_4.avt";
// Row 3 of the hair list, and not the hair the set above brings, so the two can be told apart in
// the records.
const char* const kBobbedHair
    = "Model/Avatar/Accessory/Hair/Woman_hair/woman_east_bobbed_hair/woman_east_bobbed_hair.dae";

// Shortcuts to the size page's controls, the height of the skin, and a folder for files saved by
// the tests. The style tests compare three things that must agree: the selected rows, the stored
// settings and the scene's file records.
class AvatarEditorWindow : public AvatarDialogsWindow {
protected:
    QDoubleSpinBox& Spin(const char* key)
    {
        // The controls are found by object name, so "ToNeck" gives doubleSpinBoxToNeck, and
        // Slider() gives horizontalSliderToNeck for the same key. A key that names no control
        // leads to a null pointer here.
        return *AvatarEditor().findChild<QDoubleSpinBox*>(QStringLiteral("doubleSpinBox") + QLatin1String(key));
    }
    QSlider& Slider(const char* key)
    {
        return *AvatarEditor().findChild<QSlider*>(QStringLiteral("horizontalSlider") + QLatin1String(key));
    }
    // The highest point of the main skin as it stands now, which makes a change of size visible in
    // the mesh itself. It needs a loaded avatar with a main skin controller.
    float SkinTop() const
    {
        float top = -1e9f;
        for (const vec3& p : TheAvatar().GetMainSkinController()->m_Positions)
            top = std::max(top, p.y);
        return top;
    }
    // Types into a spin box as a person does: everything selected, then the
    // keys, then Return.
    static void Type(QDoubleSpinBox& spin, const QString& text)
    {
        spin.setFocus();
        // Selecting everything makes the first key replace the old value; otherwise the digits
        // would be put into it.
        spin.selectAll();
        QTest::keyClicks(&spin, text);
        QTest::keyClick(&spin, Qt::Key_Return);
    }

    QTemporaryDir m_Folder;
};

} // namespace

TEST_F(AvatarEditorWindow, AFirstStartShowsTheStylePageWithNothingChosenAndNoAccessoryRows)
{
    // These three calls play the program's start: project, menu settings, then the editor. The
    // editor is not opened by a menu action here, because its state at the start is what is
    // tested.
    Window().LoadStartupProject();
    Window().RestoreMenuSettings();
    Window().ShowAvatarEditorAtStart();
    DialogAvatarEditor& editor = AvatarEditor();
    ASSERT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.avatarEditor->currentIndex(), DialogAvatarEditor::kStylePage);
    EXPECT_EQ(editor.AccessoryTabWidget->currentIndex(), 0);
    EXPECT_TRUE(editor.avatarListWidget->selectedItems().isEmpty());
    EXPECT_EQ(VisibleRows(*editor.avatarListWidget).size(), 6u);
    EXPECT_TRUE(VisibleRows(*editor.hairListWidget).empty());
    EXPECT_TRUE(VisibleRows(*editor.shoesListWidget).empty());
    // -1 stands for no row and the text "NULL" for no path; the settings hold these values rather
    // than lacking the keys.
    EXPECT_EQ(StyleSetting("TD_Avatar_Index").toInt(), -1);
    EXPECT_EQ(StyleSetting("TD_Current_Avatar_Path").toString(), QStringLiteral("NULL"));
    EXPECT_FALSE(editor.DefaultSettingCheckBox->isVisible());
    EXPECT_FALSE(editor.DialogOpenCheckBox->isChecked());
}

// What the start-up restores when the style is kept: the stored rows, a
// missing one read as the first, one past its list as none.
TEST_F(AvatarEditorWindow, AKeptStyleSelectsItsStoredRowsAndARowPastTheListSelectsNothing)
{
    // An unset QVariant leaves its key unwritten. The first case therefore reads row 0 for both
    // lists. In the second, 9 lies past the six avatars, so nothing is selected and the stored
    // hair is ignored too. In the third, avatar 1 is valid and hair 7 is not, so the shoes are
    // still narrowed to her row. The last stores -1, which is no avatar.
    struct Case {
        QVariant avatar;
        QVariant hair;
        bool avatarSelected;
        std::vector<int> hairRows;
        std::vector<int> visibleShoes;
    } const cases[] = {
        {QVariant(), QVariant(), true, {0}, {2}},
        {9, 0, false, {}, {}},
        {1, 7, true, {}, {2}},
        {-1, 0, false, {}, {}},
    };
    DialogAvatarEditor& editor = AvatarEditor();
    for (const Case& c : cases) {
        // Without clearing, the values of the case before would still be there and a missing key
        // could not be tried.
        ClearAvatarAreas();
        {
            // The block ends the settings object, with its open group, before the editor reads the
            // settings below.
            Tandrel::SettingsArea settings("AvatarEditor");
            // Marks the style as kept, the condition under which the stored rows are restored.
            settings.setValue(QStringLiteral("defaultSettingCheckBox"), true);
            settings.beginGroup(QStringLiteral("AvatarStyle"));
            if (c.avatar.isValid())
                settings.setValue(QStringLiteral("TD_Avatar_Index"), c.avatar);
            if (c.hair.isValid())
                settings.setValue(QStringLiteral("TD_Hair_Index"), c.hair);
        }
        // Drops the selection of the case before, so a row found selected afterwards was selected
        // by the restore.
        editor.ClearListSelection();
        editor.RestoreOnOpen();
        editor.RestoreStyleSelection();
        const QList<QListWidgetItem*> avatars = editor.avatarListWidget->selectedItems();
        EXPECT_EQ(!avatars.isEmpty(), c.avatarSelected) << c.avatar.toInt();
        std::vector<int> hairRows;
        // Goes through the hidden rows as well, so a row that stayed selected while filtered out
        // of view would be noticed.
        for (int row = 0; row < editor.hairListWidget->count(); ++row) {
            if (editor.hairListWidget->item(row)->isSelected())
                hairRows.push_back(row);
        }
        EXPECT_EQ(hairRows, c.hairRows) << c.avatar.toInt();
        EXPECT_EQ(VisibleRows(*editor.shoesListWidget), c.visibleShoes) << c.avatar.toInt();
    }
}

// The share of the range times 99, cut and not rounded: 1453.5 in 1100 to 1800 gives 49.995 and so
// 49. A value under the range gives -1 and one over it 100, one step outside 0 to 99. An empty or
// reversed range and a value that is not a number give 0. The huge value shows that the limit is
// applied before the conversion to int, which would otherwise be undefined.
TEST_F(AvatarEditorWindow, SliderPositionsTruncateAndAnEmptyRangeStandsAtZero)
{
    struct Case {
        float value, minimum, maximum;
        int position;
    } const cases[] = {
        {1800, 1320, 2110, 60}, // the initial target height
        {700, 550, 1300, 19}, // the initial target waist
        {1453.5f, 1100, 1800, 49},
        {2200, 1320, 2110, 100},
        {1000, 1320, 2110, -1},
        {5, 10, 10, 0},
        {5, 20, 10, 0},
        {std::nanf(""), 0, 10, 0},
        {3e38f, 0, 10, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AvatarSizePage::SliderPosition(c.value, c.minimum, c.maximum), c.position) << c.value;
}

TEST_F(AvatarEditorWindow, DontShowAgainIsStoredByOkOnlyAndReturnPressesNoButton)
{
    ASSERT_NO_FATAL_FAILURE(OpenStylePage());
    DialogAvatarEditor& editor = AvatarEditor();
    // On the box itself: the check box spans the dialog's width.
    QTest::mouseClick(
        editor.DialogOpenCheckBox, Qt::LeftButton, {}, QPoint(8, editor.DialogOpenCheckBox->height() / 2));
    ASSERT_TRUE(editor.DialogOpenCheckBox->isChecked());
    QTest::keyClick(&editor, Qt::Key_Escape);
    EXPECT_FALSE(editor.isVisible());
    // Asks whether the key exists and not for its value: Escape must not write even a false.
    EXPECT_FALSE(Tandrel::SettingsArea("AvatarEditor").contains(QStringLiteral("dialogOpenCheckBox")));

    // The check box keeps its mark from the first opening, although Escape stored nothing; it is
    // this mark that OK stores below.
    ASSERT_NO_FATAL_FAILURE(OpenStylePage());
    QTest::keyClick(&editor, Qt::Key_Return);
    // Return and the keypad's Enter are different keys in Qt, and either could set off a default
    // button.
    QTest::keyClick(&editor, Qt::Key_Enter);
    EXPECT_TRUE(editor.isVisible()) << "neither OK nor Open was pressed";
    // A press of Open would have run a file chooser, and that would be recorded here.
    EXPECT_TRUE(m_Dialogs.Runs().empty());
    QTest::mouseClick(editor.okButton, Qt::LeftButton);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_TRUE(Tandrel::SettingsArea("AvatarEditor").value(QStringLiteral("dialogOpenCheckBox")).toBool());

    // The next start keeps it hidden, its box checked.
    editor.DialogOpenCheckBox->setChecked(false);
    // Restoring comes first, because the decision to show the editor depends on the stored choice.
    editor.RestoreOnOpen();
    Window().ShowAvatarEditorAtStart();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_TRUE(editor.DialogOpenCheckBox->isChecked());
}

TEST_F(AvatarEditorWindow, AWomansSetBringsHerHairAndShoesAndNarrowsTheListsToHerCategory)
{
    ASSERT_NO_FATAL_FAILURE(LoadWomanWest());
    DialogAvatarEditor& editor = AvatarEditor();
    // The avatar is recorded under the set that was opened, while its hair and shoes are recorded
    // as files of their own.
    EXPECT_EQ(Record(SceneFileAvatar), AppFile(kWomanWestSet));
    EXPECT_EQ(QFileInfo(Record(SceneFileAccessory0)).fileName(), QStringLiteral("woman_west_base_hair.dae"));
    EXPECT_EQ(QFileInfo(Record(SceneFileAccessory1)).fileName(), QStringLiteral("shoes_l.dae"));
    EXPECT_EQ(QFileInfo(Record(SceneFileAccessory2)).fileName(), QStringLiteral("shoes_r.dae"));
    EXPECT_EQ(VisibleRows(*editor.hairListWidget), (std::vector<int> {0, 1, 2, 3}));
    EXPECT_EQ(VisibleRows(*editor.shoesListWidget), (std::vector<int> {2}));
    EXPECT_EQ(StyleSetting("TD_Avatar_Index").toInt(), 1);
    EXPECT_EQ(StyleSetting("TD_Current_Avatar_Path").toString(), QLatin1String(kWomanWestSet));
    // The shoes follow the body skin through their maps, down at the feet.
    std::vector<Tandrel::SkinController*> skins;
    TheAvatar().CollectSkinControllers(skins);
    // Two, though the set brings three accessories: the left and the right shoe count, the hair
    // does not.
    EXPECT_EQ(std::count_if(
                  skins.begin(), skins.end(), [](const Tandrel::SkinController* skin) { return skin->IsAccessory(); }),
        2);
    for (const Tandrel::SkinController* skin : skins) {
        if (skin->IsAccessory()) {
            // Heights are in millimetres from the ground up, so a shoe that did not follow the
            // body to its feet would show here.
            EXPECT_LT(skin->m_Positions.front().y, 150.0f);
        }
    }

    // Another hair in place of the set's: the records and the settings say so.
    editor.AccessoryTabWidget->setCurrentIndex(0);
    DoubleClick(*editor.hairListWidget, 3);
    EXPECT_EQ(Record(SceneFileAccessory0), AppFile(kBobbedHair));
    EXPECT_EQ(StyleSetting("TD_Hair_Index").toInt(), 3);
    // Changing the hair leaves the avatar's own entry alone: it still names the set, although the
    // avatar no longer wears that set's hair.
    EXPECT_EQ(StyleSetting("TD_Current_Avatar_Path").toString(), QLatin1String(kWomanWestSet)) << "not reset";
    TandrelTest::SaveScreenshot(editor, QStringLiteral("DialogAvatarEditor-0"));

    // The table and box stand in for the avatar; no hair or shoes suit it.
    DoubleClick(*editor.avatarListWidget, 5);
    EXPECT_TRUE(Record(SceneFileAvatarModel).endsWith(QStringLiteral("Table_and_Box_for_Making_Bag.obj")));
    // This avatar is a bare model without a set, so both records hold the model's path.
    EXPECT_EQ(Record(SceneFileAvatar), Record(SceneFileAvatarModel));
    EXPECT_TRUE(VisibleRows(*editor.hairListWidget).empty());
    EXPECT_TRUE(VisibleRows(*editor.shoesListWidget).empty());
    // The hair of the woman goes with her, and the record falls back to "NULL".
    EXPECT_EQ(Record(SceneFileAccessory0), QStringLiteral("NULL"));
}

TEST_F(AvatarEditorWindow, AClickedPictureLoadsOnOkAndAKidHasNoAccessoryRows)
{
    ASSERT_NO_FATAL_FAILURE(OpenStylePage());
    DialogAvatarEditor& editor = AvatarEditor();
    Click(*editor.avatarListWidget, 2);
    // Choosing and loading are separate steps: the click marks the row, and OK or a double click
    // loads it.
    EXPECT_EQ(Record(SceneFileAvatarModel), QStringLiteral("NULL")) << "a click only chooses";
    EXPECT_TRUE(VisibleRows(*editor.hairListWidget).empty());
    EXPECT_TRUE(VisibleRows(*editor.shoesListWidget).empty());
    QTest::mouseClick(editor.okButton, Qt::LeftButton);
    EXPECT_EQ(QFileInfo(Record(SceneFileAvatarModel)).fileName(), QStringLiteral("kid.dae"));
    // Remembered to tell the loaded model from a new copy of it, which could not be seen from the
    // file records.
    const int model = TheAvatar().GetSkinRoot()->GetChildren()[0]->GetId();

    // OK again with the same row loads nothing more.
    ASSERT_NO_FATAL_FAILURE(OpenStylePage());
    // The reopened editor still has the row selected, so OK does have a choice to act on and must
    // see that it is already loaded.
    ASSERT_TRUE(editor.avatarListWidget->item(2)->isSelected());
    QTest::mouseClick(editor.okButton, Qt::LeftButton);
    EXPECT_EQ(TheAvatar().GetSkinRoot()->GetChildren()[0]->GetId(), model);
}

TEST_F(AvatarEditorWindow, SetsSaveAndOpenAndASetOfTheLoadedModelLoadsNothing)
{
    ASSERT_TRUE(m_Folder.isValid());
    ASSERT_NO_FATAL_FAILURE(LoadWomanWest());
    DialogAvatarEditor& editor = AvatarEditor();
    // Gives the avatar a hair that differs from the shipped set's, so any part of that set being
    // applied would show in the record.
    DoubleClick(*editor.hairListWidget, 3);
    ASSERT_EQ(Record(SceneFileAccessory0), AppFile(kBobbedHair));

    // The shipped set names the model already in the scene.
    TandrelTest::MessageBoxes().Clear();
    PickFile(AppFile(kWomanWestSet));
    QTest::mouseClick(editor.openButton, Qt::LeftButton);
    EXPECT_EQ(TandrelTest::MessageTexts(), std::vector<QString> {QStringLiteral("No Avatar!!!")});
    // The refusal covers the whole set: since its model is already in the scene, its accessories
    // are not applied either.
    EXPECT_EQ(Record(SceneFileAccessory0), AppFile(kBobbedHair)) << "not even the set's hair";

    const QString saved = m_Folder.filePath(QStringLiteral("mine.avt"));
    PickFile(saved);
    QTest::mouseClick(editor.saveButton, Qt::LeftButton);
    ASSERT_TRUE(QFileInfo::exists(saved));
    EXPECT_EQ(Tandrel::SettingsArea("AvatarEditor").value(QStringLiteral("LastAVTFilePath")).toString(),
        m_Folder.path() + QLatin1Char('/'));

    // The saved set names the loaded model too, so without clearing the avatar it would be refused
    // like the shipped one above.
    Window().actionClear_Avatar->trigger();
    // A cleared avatar may have no skin root or an empty one; both count as cleared.
    ASSERT_TRUE(TheAvatar().GetSkinRoot() == nullptr || TheAvatar().GetSkinRoot()->GetChildren().IsEmpty());
    PickFile(saved);
    QTest::mouseClick(editor.openButton, Qt::LeftButton);
    EXPECT_EQ(QFileInfo(Record(SceneFileAvatarModel)).fileName(), QStringLiteral("woman_west.dae"));
    EXPECT_EQ(QFileInfo(Record(SceneFileAccessory0)).fileName(), QStringLiteral("woman_east_bobbed_hair.dae"));
    EXPECT_EQ(Record(SceneFileAvatar), saved);
    // Opening a set finds the list rows that match its files and selects them, so the pictures and
    // the settings follow the file.
    EXPECT_TRUE(editor.hairListWidget->item(3)->isSelected());
    EXPECT_TRUE(editor.shoesListWidget->item(2)->isSelected());
    EXPECT_EQ(StyleSetting("TD_Hair_Index").toInt(), 3);
}

// On a fresh install the set choosers start in the folder the settings name
// by default, which holds the shipped sets.
TEST_F(AvatarEditorWindow, OpenAndSaveStartAmongTheShippedSetsOnAFreshInstall)
{
    DialogAvatarEditor& editor = AvatarEditor();
    editor.RestoreOnOpen();
    ASSERT_NO_FATAL_FAILURE(LoadWomanWest());
    for (QPushButton* button : {editor.openButton, editor.saveButton}) {
        SCOPED_TRACE(button->text().toStdString());
        QString folder;
        QStringList sets;
        m_Dialogs.Act("QFileDialog", [&](QDialog& dialog) {
            const QDir shown = static_cast<QFileDialog&>(dialog).directory();
            folder = shown.absolutePath();
            sets = shown.entryList({QStringLiteral("*.avt")}, QDir::Files, QDir::Name);
            // The chooser is cancelled once its folder has been read, so nothing is opened or
            // saved and the second button finds the editor as the first did.
            return static_cast<int>(QDialog::Rejected);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        // Compared as std::string, so a failure prints readable paths.
        EXPECT_EQ(folder.toStdString(), QDir(AppFile("Model/Avatar/Accessory/AVT")).absolutePath().toStdString());
        EXPECT_EQ(sets.size(), 9);
        // Compared by file name alone, because kWomanWestSet lies in another folder than the one
        // the chooser starts in.
        EXPECT_TRUE(sets.contains(QFileInfo(AppFile(kWomanWestSet)).fileName()));
    }
}

// A set's names are bare file names in the folder it was unpacked into: a
// path elsewhere is not followed.
TEST_F(AvatarEditorWindow, ASetNamingFilesOutsideItsFolderIsRefusedFieldByField)
{
    ASSERT_TRUE(m_Folder.isValid());
    const QString set = m_Folder.filePath(QStringLiteral("outside.avt"));
    QFile text(set);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // A set is one line of fields, each closed by the separator. The model climbs out of the
    // folder with "..", and the size file is an absolute path. The remaining file fields are
    // "NULL", so the refusals can come from these two alone.
    text.write("Version: 1|^^|Model: ../Model/Avatar/Body/woman_west/woman_west.dae|^^|"
               "ModelParameter: 1.000000 0 0 1 2 0 0 0|^^|Property: 3.000000 0.800000 0.050000|^^|"
               "Size: /etc/passwd|^^|Pose: NULL|^^|ArrangementBV: NULL|^^|ArrangementPoint: NULL|^^|"
               "Accessory: 0 NULL|^^|Accessory: 1 NULL|^^|Accessory: 2 NULL|^^|");
    // Closing writes out the buffered text before the editor reads the file.
    text.close();
    ASSERT_NO_FATAL_FAILURE(OpenStylePage());
    PickFile(set);
    QTest::mouseClick(AvatarEditor().openButton, Qt::LeftButton);
    // The order matters: each bad field is reported as it is met, and only then the missing avatar
    // that results. A bad model path does not stop the size field from being checked.
    EXPECT_EQ(TandrelTest::MessageTexts(),
        (std::vector<QString> {QStringLiteral("Invalid Avatar file path."),
            QStringLiteral("Invalid Avatar Size file path."), QStringLiteral("No Avatar!!!")}));
    EXPECT_EQ(Record(SceneFileAvatarModel), QStringLiteral("NULL"));
}

TEST_F(AvatarEditorWindow, TheSizePageSizesTheAvatarByTableTargetsMeasurementsAndUnits)
{
    ASSERT_TRUE(m_Folder.isValid());
    ASSERT_NO_FATAL_FAILURE(LoadWomanWest());
    ASSERT_NO_FATAL_FAILURE(OpenSizePage());
    DialogAvatarEditor& editor = AvatarEditor();
    Tandrel::Avatar& avatar = TheAvatar();
    ASSERT_EQ(editor.avatarEditor->currentIndex(), DialogAvatarEditor::kSizePage);
    EXPECT_TRUE(editor.groupBoxBodySpace->isEnabled());
    QTableWidget& table = *editor.tableWidgetBodySpace;
    ASSERT_EQ(table.rowCount(), 3);
    ASSERT_EQ(table.columnCount(), 3);
    EXPECT_EQ(table.item(0, 1)->text(), avatar.GetSizePreset(2, 1)->m_Name) << "grid row 0 is the bottom row";
    EXPECT_EQ(table.verticalHeaderItem(2)->text(), QStringLiteral("0"));
    // The target is in millimetres and the page in centimetres. The expected value is rounded to
    // two decimals as the spin box does it, so an exact comparison is possible.
    EXPECT_DOUBLE_EQ(editor.doubleSpinBoxHeight->value(),
        std::round(double(Tandrel::ConvertLength(avatar.GetTargetHeight(), 4, 3)) * 100) / 100);
    TandrelTest::SaveScreenshot(editor, QStringLiteral("DialogAvatarEditor-1"));

    // A cell makes its preset the body, its height the target.
    const float top = SkinTop();
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualItemRect(table.item(0, 1)).center());
    EXPECT_FLOAT_EQ(avatar.GetTargetHeight(), avatar.GetSizePreset(2, 1)->GetHeight());
    EXPECT_GT(SkinTop(), top + 20.0f) << "the taller row";
    EXPECT_EQ(editor.sliderHeight->value(),
        AvatarSizePage::SliderPosition(avatar.GetTargetHeight(), avatar.GetMinHeight(), avatar.GetMaxHeight()));

    // Slider 50 of "To Neck": the spin box's two-decimal value, committed in
    // millimetres, puts the slider back where that value truncates.
    QDoubleSpinBox& toNeck = Spin("ToNeck");
    // Repeats the page's arithmetic. With a range of 110 to 180, slider 50 gives 145.3535 and the
    // box holds 145.35. Committed as 1453.5 mm, that is position 49.995 in the range, so the
    // slider falls back to 49.
    const double expected
        = std::round((toNeck.minimum() + (toNeck.maximum() - toNeck.minimum()) * 50 / 99) * 100) / 100;
    Slider("ToNeck").setValue(50);
    EXPECT_DOUBLE_EQ(toNeck.value(), expected);
    const float millimetres = Tandrel::ConvertLength(float(expected), 3, 4);
    EXPECT_FLOAT_EQ(avatar.GetBody().GetHeightToNeck(), millimetres);
    // A reference into the avatar, so the later uses read the range as it is at that time.
    const Tandrel::LengthMeasurement& range = avatar.GetHeightToNeckRange();
    EXPECT_EQ(Slider("ToNeck").value(), AvatarSizePage::SliderPosition(millimetres, range.m_Min, range.m_Max));
    // Rounding to two decimals may move the value slightly up or down, so the slider ends at 50 or
    // just below it.
    EXPECT_LE(Slider("ToNeck").value(), 50);
    // The back length is derived from the body, so it has to follow the new height to the neck
    // without being edited itself.
    EXPECT_NEAR(editor.doubleSpinBoxBackLength->value(),
        Tandrel::ConvertLength(avatar.GetBody().GetWaistToNeck(), 4, 3), 0.006);

    // Millimetres: every value and range ten times the centimetres; the
    // avatar is not touched.
    const double heightCm = editor.doubleSpinBoxHeight->value();
    const double toNeckMax = toNeck.maximum();
    const float target = avatar.GetTargetHeight();
    QTest::mouseClick(editor.radioButtonMilimeter, Qt::LeftButton);
    EXPECT_EQ(editor.GetUnit(), AvatarSizePage::UnitMillimetre);
    // The centimetre value was already rounded by up to 0.005, which becomes 0.05 when multiplied
    // by ten; the tolerance allows for that.
    EXPECT_NEAR(editor.doubleSpinBoxHeight->value(), heightCm * 10, 0.1);
    EXPECT_NEAR(toNeck.maximum(), toNeckMax * 10, 0.1);
    EXPECT_NEAR(toNeck.value(), millimetres, 0.01);
    // Switching the unit refills the spin boxes, and that must not be taken for an edit and
    // committed to the avatar.
    EXPECT_FLOAT_EQ(avatar.GetTargetHeight(), target);

    // Every keystroke of the width that forms a number commits it.
    Type(*editor.doubleSpinBoxFatness, QStringLiteral("800"));
    EXPECT_FLOAT_EQ(avatar.GetTargetWaist(), 800.0f);

    // The size file keeps the body across a save and an open.
    const QString sizes = m_Folder.filePath(QStringLiteral("body.avs"));
    PickFile(sizes);
    QTest::mouseClick(editor.avatarSizeSaveButton, Qt::LeftButton);
    ASSERT_TRUE(QFileInfo::exists(sizes));
    // The value the file now holds, kept because the next steps overwrite it in the body.
    const float saved = avatar.GetBody().GetHeightToNeck();
    // The middle of the range lies inside the limits, and a whole number of millimetres survives
    // the two decimals of the spin box unchanged. The page is in millimetres here, so the typed
    // text needs no conversion.
    const float typed = std::round((range.m_Min + range.m_Max) / 2);
    Type(toNeck, QString::number(double(typed)));
    // Confirms that the edit reached the body, so opening the file has something to undo.
    ASSERT_FLOAT_EQ(avatar.GetBody().GetHeightToNeck(), typed);
    PickFile(sizes);
    QTest::mouseClick(editor.avatarSizeOpenButton, Qt::LeftButton);
    EXPECT_FLOAT_EQ(avatar.GetBody().GetHeightToNeck(), saved);
    EXPECT_NEAR(toNeck.value(), saved, 0.01) << "the page shows the body read";
    EXPECT_EQ(Tandrel::SettingsArea("Path").value(QStringLiteral("LastAvatarSizingFilePath")).toString(),
        m_Folder.path() + QLatin1Char('/'));
}
