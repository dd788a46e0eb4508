// The accessory map maker run from the Avatar menu against the project's
// own avatar: its offset controls, its refusals, and a map of the project's
// hair that the avatar's reader takes back vertex by vertex.
#include "Gui/AvatarDialogs/AvatarDialogsWindow.h"

#include "AvatarDialogs/DialogAccFileMaker.h"
#include "Avatar/AccessoryMapMaker.h"
#include "GuiBase/View3DBase.h"
#include "Support/TestFiles.h"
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

#include <algorithm>
#include <string>

using TandrelTest::AvatarDialogsWindow;

namespace {

const char* const kHair = "Model/Avatar/Accessory/Hair/Woman_hair/woman_west_base_hair/woman_west_base_hair.dae";

// The maker writes its map beside the accessory, so the tests give it copies or small made-up
// models in a temporary folder and leave the project's files alone. RunMaker() supplies the dialog
// and Make() presses its buttons; a test combines the two in the callback it passes.
class MapMakerWindow : public AvatarDialogsWindow {
protected:
    void SetUp() override
    {
        // The base class sets up the window first. A fatal failure in SetUp() keeps the test body
        // from running, so the tests need not check the folder again.
        AvatarDialogsWindow::SetUp();
        ASSERT_TRUE(m_Folder.isValid());
    }

    // Runs the maker from its menu action; act plays the user's part.
    void RunMaker(const std::function<void(DialogAccFileMaker&)>& act)
    {
        // The callback is copied into the handler. The tests' callbacks capture their locals by
        // reference, which holds because the dialog is worked through inside trigger() below,
        // before RunMaker() returns.
        m_Dialogs.Act("DialogAccFileMaker", [act](QDialog& dialog) {
            auto& maker = static_cast<DialogAccFileMaker&>(dialog);
            maker.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&maker));
            act(maker);
            // The dialog ends as accepted whatever the callback did; the outcome of a map is
            // judged by messages and files, not by this result.
            return static_cast<int>(QDialog::Accepted);
        });
        Window().action_AccFileMaker->trigger();
    }
    // Picks the accessory in the maker and presses Make.
    void Make(DialogAccFileMaker& maker, const QString& accessory)
    {
        // The file has to be picked in advance, since the chooser opens within the click that
        // follows.
        PickFile(accessory);
        QTest::mouseClick(maker.toolButtonFileOpen, Qt::LeftButton);
        QTest::mouseClick(maker.makeButton, Qt::LeftButton);
    }
    QString Copy(const char* from, const char* name)
    {
        const QString to = m_Folder.filePath(QLatin1String(name));
        // QFile::copy() does not overwrite, so each name can be used once per test. This is EXPECT
        // and not ASSERT because a fatal assertion cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(QFile::copy(AppFile(from), to));
        return to;
    }

    // Removed with its contents when the fixture is destroyed.
    QTemporaryDir m_Folder;
};

// Finds the skin that maps are made onto, or gives null when the avatar has none. The avatar keeps
// ownership, so the pointer must not be used after another avatar is loaded.
const Tandrel::SkinController* BodySkin()
{
    std::vector<Tandrel::SkinController*> skins;
    Tandrel::g_Library.GetAvatar().CollectSkinControllers(skins);
    for (const Tandrel::SkinController* skin : skins) {
        // The name is that of the node holding the controller, not of the controller itself.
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
        // No accessory has been picked yet, so the empty path must be refused with a message.
        QTest::mouseClick(maker.makeButton, Qt::LeftButton);
        EXPECT_EQ(TandrelTest::MessageTexts(), std::vector<QString> {QStringLiteral("Invalid COLLADA file path")});
        // The slider and the spin box drive each other: 120 set on the slider reaches the box, and
        // 600 typed in the box is held at 500, which the slider then shows.
        maker.horizontalSlider->setValue(120);
        EXPECT_EQ(maker.spinBox->value(), 120);
        maker.spinBox->setValue(600);
        EXPECT_EQ(maker.horizontalSlider->value(), 500) << "neither goes past 500";
        // Puts the offset back to its starting value, so the map below is not made with 500.
        maker.spinBox->setValue(35);
        // Clears the refusal above, so that the check after RunMaker() sees the messages of the
        // real run alone.
        TandrelTest::MessageBoxes().Clear();
        Make(maker, hair);
        EXPECT_EQ(maker.accessoryPath->text(), hair);
    });
    EXPECT_EQ(TandrelTest::MessageTexts(), std::vector<QString> {QStringLiteral("Completed.")});
    // The folder is stored, with a closing slash, and not the file.
    EXPECT_EQ(Tandrel::SettingsArea("AccFileMaker").value(QStringLiteral("LastAccessoryFilePath")).toString(),
        m_Folder.path() + QLatin1Char('/'));

    // The hair as the maker saw it.
    ColladaLoader loader;
    Tandrel::Transformer3D* copy = loader.LoadFile(hair, true, 1.0f, false);
    ASSERT_NE(copy, nullptr);
    std::vector<Tandrel::SkinController*> skins;
    copy->CollectSkinControllers(skins);
    ASSERT_EQ(skins.size(), 1u);
    // Copied by value, because the next two lines delete the loaded model and its controllers.
    const std::vector<vec3> positions = skins[0]->m_Positions;
    Tandrel::DeleteTransformerChildren(copy);
    Tandrel::g_Library.DeleteUnreferencedAssets();

    QFile map(m_Folder.filePath(QStringLiteral("hair.acc")));
    ASSERT_TRUE(map.open(QIODevice::ReadOnly));
    const QByteArray text = map.readAll();
    EXPECT_TRUE(text.startsWith("VertexCount: " + QByteArray::number(qsizetype(positions.size())) + '\n'));
    // A separator closes each record, the last one included, so there are as many separators as
    // vertices. The next check counts the body skin's name, which each record carries once.
    EXPECT_EQ(text.count("|^^|"), qsizetype(positions.size()));
    EXPECT_EQ(text.count("bodyShape_skin "), qsizetype(positions.size()));

    Tandrel::SkinController reader;
    QString reason;
    // The reader gets the accessory's path, not the map's; it finds the .acc beside it. It is a
    // bare controller, so the map is read without loading the accessory into the scene.
    ASSERT_TRUE(reader.LoadAccMap(hair, 0, positions.size(), positions.size(), reason));
    const Tandrel::SkinController* body = BodySkin();
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(reader.GetAccessoryTriangles().size(), positions.size());
    float worst = 0.0f;
    for (size_t k = 0; k < positions.size(); ++k) {
        const uint32_t t = reader.GetAccessoryTriangles()[k];
        const vec3& c = reader.GetAccessoryCoordinates()[k];
        const vec3& p0 = body->GetCorner(t, 0);
        // Rebuilds a vertex from its record: x and y weigh the two triangle edges leaving corner
        // 0, and z goes along the triangle's normal. With (0.5, 0.5, 1.0) the point is the middle
        // of the edge opposite corner 0, moved out by one normal.
        const vec3 rebuilt = p0 + (body->GetCorner(t, 1) - p0) * c.x + (body->GetCorner(t, 2) - p0) * c.y
            + body->m_TriangleNormals[t] * c.z;
        // Keeps the largest error and checks it once after the loop, so a bad map gives one
        // failure and not one per vertex.
        worst = std::max(worst, (rebuilt - positions[k]).Length());
    }
    EXPECT_LT(worst, 0.01f) << "mm";
}

namespace {

// Writes the points as the space-separated numbers of a float_array, six decimals each. The
// trailing space does no harm in such a list.
std::string PointList(const std::vector<vec3>& points)
{
    std::string text;
    for (const vec3& p : points)
        text += std::to_string(p.x) + ' ' + std::to_string(p.y) + ' ' + std::to_string(p.z) + ' ';
    return text;
}

// One triangle as a COLLADA mesh. The counts 9 and 3 and the indices 0 1 2 are fixed, so exactly
// three points must be passed. The inner ids are built from id, as in "first-p" and "first-v", so
// two meshes in one document need different ids.
std::string Geometry(const char* id, const std::vector<vec3>& points)
{
    const std::string name(id);
    return "<geometry id=\"" + name + "\"><mesh><source id=\"" + name + "-p\"><float_array id=\"" + name
        + "-a\" count=\"9\">" + PointList(points) + "</float_array><technique_common><accessor source=\"#" + name
        + "-a\" count=\"3\" stride=\"3\"><param name=\"X\" type=\"float\"/><param name=\"Y\" "
          "type=\"float\"/><param name=\"Z\" type=\"float\"/></accessor></technique_common></source><vertices "
          "id=\""
        + name + "-v\"><input semantic=\"POSITION\" source=\"#" + name
        + "-p\"/></vertices><triangles count=\"1\"><input semantic=\"VERTEX\" source=\"#" + name
        + "-v\" offset=\"0\"/><p>0 1 2</p></triangles></mesh></geometry>";
}

// A left shoe of two meshes, the second on a child node: its map holds the
// first mesh's records, then the second's.
std::string TwoMeshAccessory(const std::vector<vec3>& first, const std::vector<vec3>& second)
{
    // The unit is declared as a millimetre and Y as up, so points taken from the body skin can be
    // written as they are, without scaling or turning.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><COLLADA "
           "xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\"><asset><unit "
           "name=\"millimetre\" meter=\"0.001\"/><up_axis>Y_UP</up_axis></asset><library_geometries>"
        + Geometry("first", first) + Geometry("second", second)
        + "</library_geometries><library_visual_scenes><visual_scene id=\"Scene\"><node id=\"shoes_l\" "
          "name=\"shoes_l\" type=\"NODE\"><instance_geometry url=\"#first\"/><node id=\"chain\" "
          "name=\"chain\" type=\"NODE\"><instance_geometry url=\"#second\"/></node></node></visual_scene>"
          "</library_visual_scenes><scene><instance_visual_scene url=\"#Scene\"/></scene></COLLADA>";
}

} // namespace

// The map of [near, far, near] and a second mesh, made by the maker and read
// back by loading the accessory: every vertex follows the body to its own
// place, the far one (whose cell lists no body triangle) included.
TEST_F(MapMakerWindow, EveryVertexOfEveryMeshHasItsRecordAndFollowsTheBodyToItsOwnPlace)
{
    ASSERT_NO_FATAL_FAILURE(LoadWomanWest());
    const Tandrel::SkinController* body = BodySkin();
    ASSERT_NE(body, nullptr);
    const std::vector<vec3>& skin = body->m_Positions;
    float top = -1e30f;
    for (const vec3& p : skin)
        top = std::max(top, p.y);
    // A position above the head whose grid slot is empty for the maker.
    Tandrel::AccessoryMapMaker probe;
    // Prepared with the maker's default offset on the same body, so the probe's grid is the one
    // the maker will search.
    ASSERT_TRUE(probe.Prepare(*body, Tandrel::AccessoryMapMaker::kDefaultOffset));
    vec3 far;
    bool empty = false;
    // Walks along x in steps of 37 and goes up 41 after each 50 steps: step 53 is x = 111, y = top
    // + 341. It stops at the first empty place. A search is needed because the question is put to
    // the bucket a cell maps to, and being far from the body does not by itself prove that bucket
    // empty.
    for (int step = 1; step < 10000 && !empty; ++step) {
        far = vec3(37.0f * static_cast<float>(step % 50), top + 300.0f + 41.0f * static_cast<float>(step / 50), 0.0f);
        int32_t x = 0, y = 0, z = 0;
        probe.GetGrid().GetCell3D(far, x, y, z);
        empty = probe.GetGrid().GetBucketCount(probe.GetGrid().GetBucket3D(x, y, z)) == 0;
    }
    ASSERT_TRUE(empty);
    const vec3 lift(0.0f, 0.0f, 3.0f);
    // The far point stands between two near ones: if its record were left out, the third vertex
    // would take the wrong record and the positions checked below would be off. The indices need a
    // body skin of more than 9000 vertices.
    const std::vector<vec3> first = {skin[100] + lift, far, skin[2000] + lift};
    const std::vector<vec3> second = {skin[5000] + lift, skin[7000] + lift, skin[9000] + lift};
    const QString shoe = m_Folder.filePath(QStringLiteral("shoe.dae"));
    TandrelTest::WriteFileBytes(shoe, TwoMeshAccessory(first, second));

    TandrelTest::MessageBoxes().Clear();
    RunMaker([&](DialogAccFileMaker& maker) { Make(maker, shoe); });
    EXPECT_EQ(TandrelTest::MessageTexts(), std::vector<QString> {QStringLiteral("Completed.")});
    // Three vertices in each of the two meshes, so one map file counts 6.
    EXPECT_TRUE(TandrelTest::FileBytes(m_Folder.filePath(QStringLiteral("shoe.acc"))).rfind("VertexCount: 6\n", 0)
        == 0);

    TandrelTest::MessageBoxes().Clear();
    Window().GetView3D()->LoadAccessory(shoe, Tandrel::ModelParameters());
    EXPECT_EQ(TandrelTest::MessageTexts(), std::vector<QString>());
    std::vector<Tandrel::SkinController*> skins;
    TheAvatar().CollectSkinControllers(skins);
    std::vector<const Tandrel::SkinController*> meshes;
    // The list also holds the avatar's own skins, so the two meshes are picked out by the names of
    // their nodes.
    for (const Tandrel::SkinController* controller : skins) {
        const QString node = controller->GetParent()->GetName();
        if (node == QStringLiteral("shoes_l") || node == QStringLiteral("chain"))
            meshes.push_back(controller);
    }
    ASSERT_EQ(meshes.size(), 2u);
    for (const Tandrel::SkinController* mesh : meshes) {
        const bool isFirst = mesh->GetParent()->GetName() == QStringLiteral("shoes_l");
        const std::vector<vec3>& expected = isFirst ? first : second;
        // Each mesh takes its own three records out of the six: the second must start where the
        // first ended.
        ASSERT_EQ(mesh->GetAccessoryTriangles().size(), 3u);
        // Skinned through the map, then compared with where it was made.
        const_cast<Tandrel::SkinController*>(mesh)->UpdateSkinning(true);
        // The body has not moved since the map was made, so following it must bring each vertex
        // back to the place it was written with.
        for (size_t k = 0; k < 3; ++k)
            EXPECT_LT((mesh->m_Positions[k] - expected[k]).Length(), 0.05f) << (isFirst ? "first " : "second ") << k;
    }
}

// A map made for another accessory is refused when the accessory loads.
TEST_F(MapMakerWindow, AMapOfAnotherVertexCountIsRefusedWithItsReason)
{
    ASSERT_NO_FATAL_FAILURE(LoadWomanWest());
    const Tandrel::SkinController* body = BodySkin();
    ASSERT_NE(body, nullptr);
    const std::vector<vec3>& skin = body->m_Positions;
    const QString shoe = m_Folder.filePath(QStringLiteral("shoe.dae"));
    // Two meshes of three vertices make six, while the map written next holds three well-formed
    // records. The count is therefore the one thing that does not fit.
    TandrelTest::WriteFileBytes(shoe, TwoMeshAccessory({skin[1], skin[2], skin[3]}, {skin[4], skin[5], skin[6]}));
    TandrelTest::WriteFileBytes(m_Folder.filePath(QStringLiteral("shoe.acc")),
        "VertexCount: 3\nbodyShape_skin 0 0.1 0.1 1.0|^^|bodyShape_skin 0 0.1 0.1 1.0|^^|bodyShape_skin 0 0.1 0.1 "
        "1.0|^^|");
    // Counted before the attempt, so the last check can tell whether the refused accessory left
    // controllers in the library.
    const size_t controllers = Tandrel::g_Library.GetControllers().Size();
    TandrelTest::MessageBoxes().Clear();
    Window().GetView3D()->LoadAccessory(shoe, Tandrel::ModelParameters());
    const std::vector<QString> texts = TandrelTest::MessageTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Failed to Load Accessory."))) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(QStringLiteral("The accessory map holds 3 vertices and the accessory 6")))
        << texts[0].toStdString();
    // Whatever the failed load left without an owner goes here. A controller still referenced
    // would survive and raise the count.
    Tandrel::g_Library.DeleteUnreferencedAssets();
    EXPECT_EQ(Tandrel::g_Library.GetControllers().Size(), controllers);
}

TEST_F(MapMakerWindow, AMapThatCannotBeWrittenOrAPathWithoutColladaIsReportedAndTheAccessoryStays)
{
    ASSERT_NO_FATAL_FAILURE(LoadWomanWest());
    // Upper case DAE: the map beside it as ".acc".
    const QString shouting = Copy(kHair, "HAT.DAE");
    const QString blocked = Copy(kHair, "blocked.dae");
    // A folder with the map's name stands where the file should go, so it cannot be opened for
    // writing, whatever rights the test runs with.
    ASSERT_TRUE(QDir(m_Folder.path()).mkdir(QStringLiteral("blocked.acc")));
    // The content is still COLLADA and just the suffix differs, so this refusal rests on the file
    // name.
    const QString other = Copy(kHair, "hat.obj");
    std::vector<QString> messages[3];
    // All three are tried in one run of the dialog, which shows that a failed map does not spoil
    // the next. The messages are cleared before each and kept apart for the checks outside.
    RunMaker([&](DialogAccFileMaker& maker) {
        const QString paths[] = {shouting, blocked, other};
        for (int i = 0; i < 3; ++i) {
            TandrelTest::MessageBoxes().Clear();
            Make(maker, paths[i]);
            messages[i] = TandrelTest::MessageTexts();
        }
    });
    EXPECT_EQ(messages[0], std::vector<QString> {QStringLiteral("Completed.")});
    // The base name keeps its capitals; the suffix alone is replaced, by a lower case one.
    EXPECT_TRUE(QFileInfo(m_Folder.filePath(QStringLiteral("HAT.acc"))).isFile());
    ASSERT_EQ(messages[1].size(), 1u);
    EXPECT_TRUE(messages[1][0].startsWith(QStringLiteral("Failed to write the accessory map file")))
        << "not Completed.";
    EXPECT_EQ(messages[2], std::vector<QString> {QStringLiteral("Invalid COLLADA file path")});
    // If a path without the COLLADA suffix were used for the map unchanged, the map would be
    // written over the accessory; an equal size shows that it was not.
    EXPECT_EQ(QFileInfo(other).size(), QFileInfo(AppFile(kHair)).size()) << "the accessory is not overwritten";
    // The copies the maker loaded are gone again.
    EXPECT_EQ(QFileInfo(Record(Tandrel::SceneFileAccessory0)).fileName(), QStringLiteral("woman_west_base_hair.dae"));
}

// The table and box stand in for the avatar: no body skin to map onto.
TEST_F(MapMakerWindow, WithoutABodySkinNoMapIsMadeAndNothingIsSaid)
{
    ASSERT_NO_FATAL_FAILURE(OpenStylePage());
    // Row 5 of the avatar list is the table and box, an .obj model.
    DoubleClick(*AvatarEditor().avatarListWidget, 5);
    ASSERT_TRUE(Record(Tandrel::SceneFileAvatarModel).endsWith(QStringLiteral(".obj")));
    const QString hair = Copy(kHair, "hair.dae");
    TandrelTest::MessageBoxes().Clear();
    RunMaker([&](DialogAccFileMaker& maker) { Make(maker, hair); });
    EXPECT_TRUE(TandrelTest::MessageTexts().empty());
    // With no message to go by, the absence of the file is what shows that no map was made.
    EXPECT_FALSE(QFileInfo::exists(m_Folder.filePath(QStringLiteral("hair.acc"))));
}
