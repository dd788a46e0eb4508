// The option dialogs of the file commands as their callers read them.
#include "Dialogs/DialogTitle.h"
#include "Avatar/AvatarFixture.h"
#include "Common/Paths.h"
#include "Common/TDFileInfo.h"
#include "Dialogs/Files/DialogExportDxf.h"
#include "Dialogs/Files/DialogImportDXF.h"
#include "Dialogs/Files/DialogImportOBJ.h"
#include "Dialogs/Files/DialogPosFileLoad.h"
#include "Dialogs/Files/DialogPacFileSave.h"
#include "Dialogs/Files/DialogProjectSaveUi.h"
#include "Dialogs/Files/SaveOption.h"
#include "Support/Screenshots.h"
#include "Ingredient/Scene/Library.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(DialogImportOBJ, ChoosingAnAxisTakenByAnotherSwapsThem)
{
    DialogImportOBJ dialog(nullptr, DialogImportOBJ::LoadObj, nullptr);
    dialog.comboBoxFromXTo->setCurrentIndex(1);
    EXPECT_EQ(dialog.comboBoxFromYTo->currentIndex(), 0);
    dialog.comboBoxFromZTo->setCurrentIndex(1);
    EXPECT_EQ(dialog.comboBoxFromXTo->currentIndex(), 2);
    EXPECT_EQ(std::vector<int>({dialog.m_AxisX, dialog.m_AxisY, dialog.m_AxisZ}), std::vector<int>({2, 0, 1}));
}

TEST(DialogImportOBJ, TheModeDecidesTheTitleAndTheDirection)
{
    struct Case {
        int mode;
        const char* title;
        bool import;
    };
    const Case cases[] = {
        {DialogImportOBJ::ImportMddCache, "Import MDD Cache(.mdd)", true},
        {DialogImportOBJ::LoadStl, "Load STL", true},
        {DialogImportOBJ::ExportObj, "Export OBJ", false},
        {4, "OBJ Import", false},
    };
    for (const Case& c : cases) {
        DialogImportOBJ dialog(nullptr, c.mode, nullptr);
        EXPECT_EQ(dialog.GetModeTitle(), QLatin1String(c.title)) << c.mode;
        EXPECT_EQ(dialog.m_IsImport, c.import) << c.mode;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("OBJ Import"));
    }
}

TEST(DialogImportDXF, TheScaleFieldIsTheOneSourceOfTheFactor)
{
    {
        DialogImportDXF dialog(QStringLiteral("a.dxf"), nullptr);
        dialog.buttonBox->button(QDialogButtonBox::Ok)->click();
        EXPECT_FLOAT_EQ(dialog.m_ScaleFactor, 1.0f);
        EXPECT_DOUBLE_EQ(dialog.doubleSpinBoxPointCountControl->value(), 5.0);
        EXPECT_FALSE(dialog.m_SwapLines);
        EXPECT_EQ(dialog.m_FilePath, QStringLiteral("a.dxf"));
    }
    DialogImportDXF dialog(QStringLiteral("a.dxf"), nullptr);
    dialog.ui_InchSelection->click();
    EXPECT_DOUBLE_EQ(dialog.ui_ScaleValue->value(), 2540.0);
    EXPECT_FLOAT_EQ(dialog.m_ScaleFactor, 25.4f);
    dialog.ui_ScaleValue->setValue(50.0);
    dialog.ui_changeLine->click();
    dialog.buttonBox->button(QDialogButtonBox::Ok)->click();
    EXPECT_FLOAT_EQ(dialog.m_ScaleFactor, 0.5f) << "a typed value wins over the unit";
    EXPECT_TRUE(dialog.m_SwapLines);
}

TEST(DialogPosFileLoad, YesAlwaysGivesTheDifferentSizeMode)
{
    DialogPosFileLoad dialog(nullptr, 0);
    EXPECT_TRUE(dialog.groupBox->isHidden());
    EXPECT_EQ(dialog.m_ButtonGroup->checkedId(), 1);
}

TEST(DialogProjectSaveUi, AnEmptySceneLeavesEveryItemOutAndLinksEveryFlag)
{
    Tandrel::g_Library.Clear();
    Tandrel::g_Library.InitDefaults();
    DialogProjectSaveUi dialog(nullptr, QStringLiteral("/x/p.zprj"));
    EXPECT_FALSE(dialog.AvatarCheck->isChecked());
    EXPECT_FALSE(dialog.AvatarSaveCheck->isChecked());
    EXPECT_EQ(dialog.AvatarPath->text(), QStringLiteral("NULL"));
    for (const char* key : {"Avatar", "Cloth", "SceneProp", "Animation"})
        EXPECT_EQ(dialog.m_FilePathMap[QLatin1String(key)], QStringLiteral("NULL")) << key;
    EXPECT_EQ(dialog.m_FilePathMap[QStringLiteral("LinkFile")], QStringLiteral("/x/p.osw"));
    for (const char* key : {"LinkFile", "Avatar", "Cloth", "SceneProp", "Animation"})
        EXPECT_TRUE(dialog.m_LinkFlagMap[QLatin1String(key)]) << key;
    EXPECT_FALSE(dialog.m_LinkFlagMap[QStringLiteral("PointCache")]);
}

// The avatar of a project or avatar file was unpacked into the temporary
// folder; once that file is gone the loaded avatar is still what the
// project saves.
TEST(DialogProjectSaveUi, ALoadedAvatarIsIncludedWhateverBecameOfItsFile)
{
    Tandrel::g_Library.Clear();
    Tandrel::g_Library.InitDefaults();
    {
        TandrelTest::TestAvatar avatar;
        const QString records[] = {QStringLiteral("NULL"), Tandrel::GetTempFolderPath() + QStringLiteral("gone__.avt")};
        for (const QString& record : records) {
            Tandrel::g_Library.GetFileRecord(Tandrel::SceneFileAvatar).SetFile(record);
            DialogProjectSaveUi dialog(nullptr, QStringLiteral("/x/p.ZPrj"));
            EXPECT_TRUE(dialog.AvatarCheck->isChecked()) << record.toStdString();
            EXPECT_EQ(dialog.AvatarPath->text(), QStringLiteral("/x/p.avt"));
            EXPECT_EQ(dialog.m_FilePathMap[QStringLiteral("Avatar")], QStringLiteral("/x/p.avt"));
        }
    }
    Tandrel::g_Library.Clear();
    Tandrel::g_Library.InitDefaults();
}

TEST(FileOptionDialogs, EachShowsItsTitleOnItsTitleBar)
{
    DialogImportOBJ cache(nullptr, DialogImportOBJ::ImportPointCache, nullptr);
    DialogImportDXF dxf(QStringLiteral("a.dxf"), nullptr);
    DialogExportDxf export_(nullptr);
    DialogPacFileSave form(nullptr);
    DialogPosFileLoad pose(nullptr, 0);
    SaveOption range;
    struct Shown {
        QDialog* dialog;
        const char* title;
        const char* screenshot;
    };
    const Shown shown[] = {
        {&cache, "Import Point Cache(.pc2)", "dialog-import-point-cache"},
        {&dxf, "Import DXF", "dialog-import-dxf"},
        {&export_, "DXF Export", "dialog-export-dxf"},
        {&form, "Save Option", "dialog-garment-save-form"},
        {&pose, "Load Pose", "dialog-load-pose"},
        {&range, "Animation Save", "dialog-animation-save"},
    };
    for (const Shown& entry : shown) {
        entry.dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(entry.dialog)) << entry.title;
        EXPECT_EQ(TandrelTest::TitleOf(*entry.dialog), QLatin1String(entry.title));
        TandrelTest::SaveScreenshot(*entry.dialog, QLatin1String(entry.screenshot));
        entry.dialog->hide();
    }
    EXPECT_FALSE(cache.FpsGroupBox->isHidden()) << "the frame rate of a point cache";
    EXPECT_TRUE(cache.groupBoxOption->isHidden());
}

} // namespace
