// The accessory map maker run from the Avatar menu against the project's
// own avatar: its offset controls, its refusals, and a map of the project's
// hair that the avatar's reader takes back vertex by vertex.
#include "Gui/AvatarDialogs/AvatarDialogsWindow.h"

#include "AvatarDialogs/DialogAccFileMaker.h"
#include "Common/Collada/ColladaLoader.h"
#include "Ingredient/Scene/Transformer3D.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>

using TandrelTest::AvatarDialogsWindow;

namespace {

const char* const kHair = "Model/Avatar/Accessory/Hair/Woman_hair/woman_west_base_hair/woman_west_base_hair.dae";

class MapMakerWindow : public AvatarDialogsWindow {
protected:
    void SetUp() override
    {
        AvatarDialogsWindow::SetUp();
        ASSERT_TRUE(m_Folder.isValid());
    }

    // Runs the maker from its menu action; act plays the user's part.
    void RunMaker(const std::function<void(DialogAccFileMaker&)>& act)
    {
        m_Dialogs.Act("DialogAccFileMaker", [act](QDialog& dialog) {
            auto& maker = static_cast<DialogAccFileMaker&>(dialog);
            maker.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&maker));
            act(maker);
            return static_cast<int>(QDialog::Accepted);
        });
        Window().action_AccFileMaker->trigger();
    }
    // Picks the accessory in the maker and presses Make.
    void Make(DialogAccFileMaker& maker, const QString& accessory)
    {
        PickFile(accessory);
        QTest::mouseClick(maker.toolButtonFileOpen, Qt::LeftButton);
        QTest::mouseClick(maker.makeButton, Qt::LeftButton);
    }
    QString Copy(const char* from, const char* name)
    {
        const QString to = m_Folder.filePath(QLatin1String(name));
        EXPECT_TRUE(QFile::copy(AppFile(from), to));
        return to;
    }

    QTemporaryDir m_Folder;
};

const Tandrel::SkinController* BodySkin()
{
    std::vector<Tandrel::SkinController*> skins;
    Tandrel::g_Library.GetAvatar().CollectSkinControllers(skins);
    for (const Tandrel::SkinController* skin : skins) {
        if (skin->GetParent()->GetName() == QStringLiteral("bodyShape_skin"))
            return skin;
    }
    return nullptr;
}

} // namespace

TEST_F(MapMakerWindow, TheProjectsHairMapsEveryVertexAndReadsBackOntoItsPlace)
{
    ASSERT_NO_FATAL_FAILURE(LoadWomanWest());
    const QString hair = Copy(kHair, "hair.dae");
    TandrelTest::MessageBoxes().Clear();
    RunMaker([&](DialogAccFileMaker& maker) {
        EXPECT_EQ(maker.avatarPath->text(), QStringLiteral("woman_west"));
        EXPECT_EQ(maker.spinBox->value(), 35);
        TandrelTest::SaveScreenshot(maker, QStringLiteral("DialogAccFileMaker-0"));
        QTest::mouseClick(maker.makeButton, Qt::LeftButton);
        EXPECT_EQ(TandrelTest::MessageTexts(), std::vector<QString> {QStringLiteral("Invalid COLLADA file path")});
        maker.horizontalSlider->setValue(120);
        EXPECT_EQ(maker.spinBox->value(), 120);
        maker.spinBox->setValue(600);
        EXPECT_EQ(maker.horizontalSlider->value(), 500) << "neither goes past 500";
        maker.spinBox->setValue(35);
        TandrelTest::MessageBoxes().Clear();
        Make(maker, hair);
        EXPECT_EQ(maker.accessoryPath->text(), hair);
    });
    EXPECT_EQ(TandrelTest::MessageTexts(), std::vector<QString> {QStringLiteral("Completed.")});
    EXPECT_EQ(Tandrel::SettingsArea("AccFileMaker").value(QStringLiteral("LastAccessoryFilePath")).toString(),
        m_Folder.path() + QLatin1Char('/'));

    // The hair as the maker saw it.
    ColladaLoader loader;
    Tandrel::Transformer3D* copy = loader.LoadFile(hair, true, 1.0f, false);
    ASSERT_NE(copy, nullptr);
    std::vector<Tandrel::SkinController*> skins;
    copy->CollectSkinControllers(skins);
    ASSERT_EQ(skins.size(), 1u);
    const std::vector<vec3> positions = skins[0]->m_Positions;
    Tandrel::DeleteTransformerChildren(copy);
    Tandrel::g_Library.DeleteUnreferencedAssets();

    QFile map(m_Folder.filePath(QStringLiteral("hair.acc")));
    ASSERT_TRUE(map.open(QIODevice::ReadOnly));
    const QByteArray text = map.readAll();
    EXPECT_TRUE(text.startsWith("VertexCount: " + QByteArray::number(qsizetype(positions.size())) + '\n'));
    EXPECT_EQ(text.count("|^^|"), qsizetype(positions.size()));
    EXPECT_EQ(text.count("bodyShape_skin "), qsizetype(positions.size()));

    Tandrel::SkinController reader;
    ASSERT_TRUE(reader.LoadAccMap(hair));
    const Tandrel::SkinController* body = BodySkin();
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(reader.GetAccessoryTriangles().size(), positions.size());
    float worst = 0.0f;
    for (size_t k = 0; k < positions.size(); ++k) {
        const uint32_t t = reader.GetAccessoryTriangles()[k];
        const vec3& c = reader.GetAccessoryCoordinates()[k];
        const vec3& p0 = body->GetCorner(t, 0);
        const vec3 rebuilt = p0 + (body->GetCorner(t, 1) - p0) * c.x + (body->GetCorner(t, 2) - p0) * c.y
            + body->m_TriangleNormals[t] * c.z;
        worst = std::max(worst, (rebuilt - positions[k]).Length());
    }
    EXPECT_LT(worst, 0.01f) << "mm";
}

TEST_F(MapMakerWindow, AMapThatCannotBeWrittenOrAPathWithoutColladaIsReportedAndTheAccessoryStays)
{
    ASSERT_NO_FATAL_FAILURE(LoadWomanWest());
    // Upper case DAE: the map beside it as ".acc".
    const QString shouting = Copy(kHair, "HAT.DAE");
    const QString blocked = Copy(kHair, "blocked.dae");
    ASSERT_TRUE(QDir(m_Folder.path()).mkdir(QStringLiteral("blocked.acc")));
    const QString other = Copy(kHair, "hat.obj");
    std::vector<QString> messages[3];
    RunMaker([&](DialogAccFileMaker& maker) {
        const QString paths[] = {shouting, blocked, other};
        for (int i = 0; i < 3; ++i) {
            TandrelTest::MessageBoxes().Clear();
            Make(maker, paths[i]);
            messages[i] = TandrelTest::MessageTexts();
        }
    });
    EXPECT_EQ(messages[0], std::vector<QString> {QStringLiteral("Completed.")});
    EXPECT_TRUE(QFileInfo(m_Folder.filePath(QStringLiteral("HAT.acc"))).isFile());
    ASSERT_EQ(messages[1].size(), 1u);
    EXPECT_TRUE(messages[1][0].startsWith(QStringLiteral("Failed to write the accessory map file")))
        << "not Completed.";
    EXPECT_EQ(messages[2], std::vector<QString> {QStringLiteral("Invalid COLLADA file path")});
    EXPECT_EQ(QFileInfo(other).size(), QFileInfo(AppFile(kHair)).size()) << "the accessory is not overwritten";
    // The copies the maker loaded are gone again.
    EXPECT_EQ(QFileInfo(Record(Tandrel::SceneFileAccessory0)).fileName(), QStringLiteral("woman_west_base_hair.dae"));
}

// The table and box stand in for the avatar: no body skin to map onto.
TEST_F(MapMakerWindow, WithoutABodySkinNoMapIsMadeAndNothingIsSaid)
{
    ASSERT_NO_FATAL_FAILURE(OpenStylePage());
    DoubleClick(*AvatarEditor().avatarListWidget, 5);
    ASSERT_TRUE(Record(Tandrel::SceneFileAvatarModel).endsWith(QStringLiteral(".obj")));
    const QString hair = Copy(kHair, "hair.dae");
    TandrelTest::MessageBoxes().Clear();
    RunMaker([&](DialogAccFileMaker& maker) { Make(maker, hair); });
    EXPECT_TRUE(TandrelTest::MessageTexts().empty());
    EXPECT_FALSE(QFileInfo::exists(m_Folder.filePath(QStringLiteral("hair.acc"))));
}
