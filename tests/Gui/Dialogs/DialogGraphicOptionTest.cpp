// The start-up graphic options: what the first start shows, what a stored
// version-1 block gives (an out-of-range samples value reading as off), a
// newer block left unread, and what OK stores.
#include "Dialogs/DialogGraphicOption.h"

#include "Common/SettingsStore.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

class GraphicOptions : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }

    static void Clear()
    {
        Tandrel::SettingsArea settings("Graphic Option");
        settings.clear();
    }
    static QStringList StoredKeys() { return Tandrel::SettingsArea("Graphic Option").allKeys(); }
    static QVariant Stored(const char* key) { return Tandrel::SettingsArea("Graphic Option").value(QLatin1String(key)); }

    static void WriteBlock(int version, bool shadow, bool shader, int samples, bool turnOff)
    {
        Tandrel::SettingsArea settings("Graphic Option");
        settings.setValue(QStringLiteral("registryVersion"), version);
        settings.setValue(QStringLiteral("viewShadow"), shadow);
        settings.setValue(QStringLiteral("useShader"), shader);
        settings.setValue(QStringLiteral("samples"), samples);
        settings.setValue(QStringLiteral("turnOffOption"), turnOff);
    }

    DialogGraphicOption m_Dialog;
};

TEST_F(GraphicOptions, TheFormIsFramelessWithSixChoicesAndStartsOnOff)
{
    EXPECT_EQ(m_Dialog.objectName(), QStringLiteral("DialogGraphicOption"));
    EXPECT_EQ(m_Dialog.windowTitle(), QStringLiteral("Graphic Option"));
    EXPECT_TRUE(m_Dialog.windowFlags() & Qt::FramelessWindowHint);
    const char* names[] = {"OffButton", "XTwoButton", "XFourButton", "XEightButton", "XSixTeenButton",
        "XThirtyTwoButton"};
    for (int id = 0; id < DialogGraphicOption::kSampleChoices; ++id)
        EXPECT_EQ(m_Dialog.GetButtonGroup()->button(id)->objectName(), QLatin1String(names[id]));
    EXPECT_EQ(m_Dialog.GetButtonGroup()->checkedId(), 0);
    EXPECT_FALSE(m_Dialog.m_ViewShadow);
    EXPECT_FALSE(m_Dialog.m_UseShader);
    EXPECT_EQ(m_Dialog.m_Samples, 0);
}

TEST_F(GraphicOptions, TheFirstStartShowsShadowShaderAndX4AndStoresNothing)
{
    ReadGraphicOptionSettings(m_Dialog);
    EXPECT_TRUE(m_Dialog.m_ViewShadow);
    EXPECT_TRUE(m_Dialog.m_UseShader);
    EXPECT_FALSE(m_Dialog.m_TurnOffOption);
    EXPECT_EQ(m_Dialog.m_Samples, 2);
    EXPECT_TRUE(m_Dialog.ViewShadow->isChecked());
    EXPECT_TRUE(m_Dialog.UseShader->isChecked());
    EXPECT_FALSE(m_Dialog.TurnOffOption->isChecked());
    EXPECT_TRUE(m_Dialog.XFourButton->isChecked());
    EXPECT_TRUE(StoredKeys().isEmpty());
}

TEST_F(GraphicOptions, AStoredBlockIsReadAndASamplesValueOutOfRangeReadsAsOff)
{
    WriteBlock(1, false, true, 4, true);
    ReadGraphicOptionSettings(m_Dialog);
    EXPECT_FALSE(m_Dialog.m_ViewShadow);
    EXPECT_TRUE(m_Dialog.m_UseShader);
    EXPECT_TRUE(m_Dialog.TurnOffOption->isChecked());
    EXPECT_EQ(m_Dialog.m_Samples, 4);
    EXPECT_TRUE(m_Dialog.XSixTeenButton->isChecked());

    DialogGraphicOption handEdited;
    WriteBlock(1, true, true, 9, false);
    ReadGraphicOptionSettings(handEdited);
    EXPECT_EQ(handEdited.m_Samples, 0);
    EXPECT_TRUE(handEdited.OffButton->isChecked());
}

TEST_F(GraphicOptions, ANewerBlockIsNotRead)
{
    WriteBlock(2, true, true, 3, true);
    ReadGraphicOptionSettings(m_Dialog);
    EXPECT_FALSE(m_Dialog.m_ViewShadow);
    EXPECT_FALSE(m_Dialog.m_UseShader);
    EXPECT_EQ(m_Dialog.m_Samples, 0);
    EXPECT_FALSE(m_Dialog.TurnOffOption->isChecked());
}

TEST_F(GraphicOptions, OkStoresVersionOneAndTheChosenValues)
{
    ReadGraphicOptionSettings(m_Dialog);
    m_Dialog.ViewShadow->setChecked(false);
    m_Dialog.XEightButton->setChecked(true);
    m_Dialog.TurnOffOption->setChecked(true);
    m_Dialog.buttonBox->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(m_Dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(m_Dialog.m_ViewShadow);
    EXPECT_EQ(m_Dialog.m_Samples, 3);
    EXPECT_EQ(Stored("registryVersion").toInt(), 1);
    EXPECT_FALSE(Stored("viewShadow").toBool());
    EXPECT_TRUE(Stored("useShader").toBool());
    EXPECT_EQ(Stored("samples").toInt(), 3);
    EXPECT_TRUE(Stored("turnOffOption").toBool());
}

TEST_F(GraphicOptions, CancelStoresNothing)
{
    ReadGraphicOptionSettings(m_Dialog);
    m_Dialog.buttonBox->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(m_Dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(StoredKeys().isEmpty());
}

} // namespace
