// The scene graph's avatar, avatar-file, accessory, scene-prop and morph
// loaders: the five shipped avatar files, a save and reload, and the inputs
// they refuse without changing the scene.
#include "GuiBase/SceneGraph.h"

#include "Avatar/Avatar.h"
#include "Avatar/AvatarSet.h"
#include "Avatar/SkinController.h"
#include "Common/Paths.h"
#include "Common/Units.h"
#include "Common/ZipArchive.h"
#include "Files/AvatarSetFile.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Content/MatMesh.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Content/Material.h"
#include "Ingredient/Content/Texture.h"
#include "Ingredient/Content/RenderFixtures.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"
#include "Support/TestEnvironment.h"
#include "Support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace Tandrel;
using namespace TandrelTest;

namespace {

// The text a file record gives as its path while nothing is recorded for it. Descriptors write the
// same word for an entry with no file, so a cleared record is compared with this and not with an
// empty string.
const QString kNone = QStringLiteral("NULL");
// One vertex count for all the shipped bodies: the parameterised test checks each of them against
// it, so a shipped model with another mesh would need a count of its own in ShippedCase.
constexpr uint32_t kShippedSkinVertices = 13380;
constexpr int kShippedBoards = 6;
constexpr int kShippedPoints = 16;

QString Fixture(const char* name)
{
    return DataFolder() + QStringLiteral("/avatar/") + QLatin1String(name);
}

// The shipped models lie two levels above the test data. cleanPath folds the ".." parts as text,
// without looking at the disk, and the folded string is the one later compared with the path in
// the avatar's file record.
QString ShippedData(const QString& relative)
{
    return QDir::cleanPath(DataFolder() + QStringLiteral("/../../Data/Model/Avatar/") + relative);
}

Avatar& TheAvatar()
{
    return g_Library.GetAvatar();
}

QString Record(SceneFile file)
{
    return g_Library.GetFileRecord(file).FilePath();
}

// Copies the texts of the boxes raised since the last Clear(), oldest first. Tests compare the
// whole list, so one box too many, or two in the wrong order, fails as surely as a wrong text.
std::vector<QString> Texts()
{
    std::vector<QString> texts;
    for (const HeadlessMessageBackend::Message& message : MessageBoxes().Messages())
        texts.push_back(message.text);
    return texts;
}

// The first node under the avatar's skin root with the name.
Transformer3D* AvatarNode(const QString& name)
{
    // With no skin root the list stays empty and the result is nullptr, so a test can ask for a
    // node after a load that was refused. Names are not unique by rule; the first in collection
    // order wins.
    std::vector<Transformer3D*> nodes;
    if (TheAvatar().GetSkinRoot())
        CollectTransformers(TheAvatar().GetSkinRoot(), nodes);
    for (Transformer3D* node : nodes) {
        if (node->GetName() == name)
            return node;
    }
    return nullptr;
}

// A null node gives an empty list, so a failed AvatarNode() lookup passed straight in shows up as
// a list mismatch instead of a crash.
std::vector<QString> ChildNames(Transformer3D* node)
{
    std::vector<QString> names;
    if (node) {
        for (Transformer* child : node->GetChildren())
            names.push_back(child->GetName());
    }
    return names;
}

// The colour of the diffuse picture of the first mesh under the node;
// invalid when it has none.
QColor PictureColour(Transformer3D* node)
{
    // Walks the node and everything below it, since the mesh may hang on a child of the named
    // node. A null node leaves the list empty and ends in the invalid colour.
    std::vector<Transformer3D*> nodes;
    if (node)
        CollectTransformers(node, nodes);
    for (Transformer3D* below : nodes) {
        // Only the first mesh of each shape is asked. A shape without meshes, or whose first mesh
        // has no diffuse texture, is passed over and the search goes on with the next object.
        for (SceneObject* object : below->GetSceneObjects()) {
            const auto* shape = dynamic_cast<const MatShape*>(object);
            const Texture* texture = shape && !shape->Meshes().IsEmpty()
                ? shape->Meshes()[0]->GetMaterial()->FindTexture(TextureKindDiffuse)
                : nullptr;
            // The colour comes from the file at the texture's path, so it proves that the picture
            // exists on disk as well as that it is the right one. One pixel is enough because the
            // tests fill each picture with a single colour.
            if (texture)
                return QImage(texture->GetImagePath()).pixelColor(0, 0);
        }
    }
    return QColor();
}

size_t SkinCount()
{
    std::vector<SkinController*> skins;
    TheAvatar().CollectSkinControllers(skins);
    return skins.size();
}

// The avatar keeps the measurements of its last collection, so they have to be collected before
// they are read. Reading alone would return the values from before a change of size. The result is
// a copy and outlives Clear().
std::vector<float> Measurements()
{
    TheAvatar().CollectMeasurements(UnitCentimetre);
    return TheAvatar().GetCollectedMeasurements();
}

// Gives each test an empty scene, an empty message list and a folder of its own. Files a
// descriptor names go to the program's temporary folder instead, which is shared between tests, so
// the helpers for it replace what an earlier test left.
class AvatarFilesTest : public SceneTest {
protected:
    void SetUp() override
    {
        // The base class goes first because the scene graph is built on the library it prepares. A
        // fatal failure of the folder check keeps the test body from running, but TearDown() still
        // runs, then with an empty m_Scene.
        SceneTest::SetUp();
        ASSERT_TRUE(m_Folder.isValid());
        m_Scene = std::make_unique<SceneGraph>();
        // Cleared last, so boxes raised while the fixture was being set up do not count in a test
        // that expects none.
        MessageBoxes().Clear();
    }
    void TearDown() override
    {
        // The scene's nodes refer to the scene root's lists: they go first.
        m_Scene.reset();
        SceneTest::TearDown();
    }

    // Only the path and the add flag vary here. With add set, the new model joins those already
    // loaded; without it, it takes their place. The fixed values are the same, in the same order,
    // as the ModelParameter entry that Descriptor() writes: 1.0, 0, 0 1 2, 0 0 0.
    void Load(const QString& path, bool add = false)
    {
        m_Scene->LoadAvatar(path, 1.0f, false, 0, 1, 2, false, false, false, add);
    }
    // Builds the path only; nothing is created. Tests use this both for files they write first and
    // for files that must not exist.
    QString Temp(const char* name) const { return m_Folder.filePath(QLatin1String(name)); }
    // A descriptor in the program's temporary folder, where the names it
    // gives are looked up.
    static QString WriteDescriptor(const char* name, const std::string& text)
    {
        // The name is appended without a separator, so this relies on the folder path ending in
        // one.
        const QString path = GetTempFolderPath() + QLatin1String(name);
        WriteFileBytes(path, text);
        return path;
    }
    static QString CopyToTemp(const char* fixture)
    {
        const QString path = GetTempFolderPath() + QLatin1String(fixture);
        // QFile::copy refuses to overwrite, so a copy left by an earlier test or run has to go
        // first. The result of remove is ignored because usually there is nothing to remove.
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(Fixture(fixture), path));
        return path;
    }
    // Text of a descriptor whose entries end in "|^^|" and which has only a model. The model name
    // is put in unchecked, which lets tests pass a path, "NULL" or a name thousands of characters
    // long. The first Property number, 2.0, is the skin offset that a successful load is checked
    // for.
    static std::string Descriptor(const std::string& model)
    {
        return "Version: 1|^^|Model: " + model
            + "|^^|ModelParameter: 1.000000 0 0 1 2 0 0 0|^^|"
              "Property: 2.000000 0.300000 0.100000|^^|Size: NULL|^^|Pose: NULL|^^|ArrangementBV: NULL|^^|"
              "ArrangementPoint: NULL|^^|Accessory: 0 NULL|^^|Accessory: 1 NULL|^^|Accessory: 2 NULL|^^|";
    }

    // Held by pointer so that TearDown() can destroy it before the base class takes down the
    // library; as a plain member it would live until the fixture's destructor, which runs after
    // TearDown().
    std::unique_ptr<SceneGraph> m_Scene;
    // Deleted with all its contents when the fixture object goes, which is after TearDown(), so
    // the pictures and models stay readable while the scene is still alive.
    QTemporaryDir m_Folder;
};

// The name serves three times: as the folder under Body, as the stem of the .dae file and as the
// name of the model's node. The file is the avatar file under AVT.
struct ShippedCase {
    const char* name;
    const char* file;
};

// GoogleTest finds this by argument-dependent lookup and shows the name with a failed case.
// Without it the struct would be printed as raw bytes, which are just two pointers.
void PrintTo(const ShippedCase& c, std::ostream* out)
{
    *out << c.name;
}

class ShippedAvatarFile : public AvatarFilesTest, public ::testing::WithParamInterface<ShippedCase> { };

// Loads the same body twice: first straight from its model folder to get reference measurements,
// then from the avatar file. Equal measurements show that the size stored in the file gives the
// same body as the plain model.
TEST_P(ShippedAvatarFile, LoadsItsModelSkinBoardsPointsAndMeasurements)
{
    const QString name = QLatin1String(GetParam().name);
    ASSERT_TRUE(LoadAvatarFromFolder(ShippedData(QStringLiteral("Body/") + name), name));
    const std::vector<float> expected = Measurements();
    // Emptied so that the nodes, boards and measurements checked below can only have come from the
    // avatar file. The expected values are a copy and are not affected.
    TheAvatar().Clear();

    const QString path = ShippedData(QStringLiteral("AVT/") + QLatin1String(GetParam().file));
    Load(path);
    EXPECT_EQ(Texts(), std::vector<QString>());
    ASSERT_NE(TheAvatar().GetSkinRoot(), nullptr);
    EXPECT_EQ(TheAvatar().GetSkinRoot()->GetParent(), m_Scene->GetRoot());
    // Comparing the whole child list also shows that exactly one model hangs under the skin root.
    EXPECT_EQ(ChildNames(TheAvatar().GetSkinRoot()), std::vector<QString>({name}));
    ASSERT_NE(TheAvatar().GetMainSkinController(), nullptr);
    EXPECT_EQ(TheAvatar().GetMainSkinController()->GetVertexCount(), kShippedSkinVertices);
    EXPECT_TRUE(TheAvatar().GetMainSkinController()->IsBound());
    EXPECT_TRUE(TheAvatar().HasSizePresets());
    EXPECT_EQ(TheAvatar().GetRootJoint()->GetName(), QStringLiteral("j_c_hips"));
    EXPECT_EQ(g_Library.GetPans().Count(), kShippedBoards);
    EXPECT_EQ(g_Library.GetArrangements().Count(), kShippedPoints);
    const std::vector<float> loaded = Measurements();
    // The sizes must agree before the loop, because it indexes both vectors with one counter. The
    // tolerance is a hundredth of a centimetre, the unit Measurements() asks for.
    ASSERT_EQ(loaded.size(), expected.size());
    for (size_t i = 0; i < loaded.size(); ++i)
        EXPECT_NEAR(loaded[i], expected[i], 0.01f) << "measurement " << i;

    EXPECT_EQ(Record(SceneFileAvatar), path);
    EXPECT_EQ(g_Library.GetFileRecord(SceneFileAvatarModel).FileName(), name + QStringLiteral(".dae"));
    // completeBaseName() cuts only at the last dot, so woman_west_V0_2_2.avt has the stem
    // woman_west_V0_2_2 and its size file is woman_west_V0_2_2__.avs. The model alone keeps its
    // own name, woman_west.dae.
    const QString stem = QFileInfo(path).completeBaseName();
    EXPECT_EQ(g_Library.GetFileRecord(SceneFileAvatarSize).FileName(), stem + QStringLiteral("__.avs"));
    EXPECT_EQ(g_Library.GetFileRecord(SceneFilePose).FileName(), stem + QStringLiteral("__.pos"));
    EXPECT_EQ(g_Library.GetFileRecord(SceneFilePan).FileName(), stem + QStringLiteral("__.pan"));
    EXPECT_EQ(g_Library.GetFileRecord(SceneFileArrangement).FileName(), stem + QStringLiteral("__.arr"));
    // The shipped avatars wear nothing, so each accessory slot must read as empty and not keep an
    // entry from an earlier load.
    for (SceneFile accessory : {SceneFileAccessory0, SceneFileAccessory1, SceneFileAccessory2})
        EXPECT_EQ(Record(accessory), kNone);
}

// No name generator is given, so the cases are numbered from 0 in this order in the test names,
// and the printed parameter tells which avatar it was.
INSTANTIATE_TEST_SUITE_P(Shipped, ShippedAvatarFile,
    ::testing::Values(ShippedCase {"woman_west", "woman_west_V0_2_2.avt"},
        ShippedCase {"woman_east", "woman_east_V0_1_7.avt"}, ShippedCase {"man_west", "man_west_V0_1_2.avt"},
        ShippedCase {"man_east", "man_east_V0_1_4.avt"}, ShippedCase {"kid", "kid_V0_1_2.avt"}));

// Changes the size and the skin properties, saves, looks into the archive, then clears the avatar
// and loads the saved file. What is compared afterwards must therefore have travelled through the
// file.
TEST_F(AvatarFilesTest, ASavedAvatarFileReloadsWithItsSizeSkinPropertiesAndBoards)
{
    Load(ShippedData(QStringLiteral("AVT/kid_V0_1_2.avt")));
    ASSERT_NE(TheAvatar().GetMainSkinController(), nullptr);
    // Moves the waist away from the value in the shipped file. Without a change, a reload that
    // ignored the stored size could still give matching measurements.
    TheAvatar().SetWaistWidth(TheAvatar().GetBody().GetWaistWidth() + 40.0f);
    TheAvatar().SetSkinOffset(4.0f);
    TheAvatar().SetStaticFriction(0.5f);
    TheAvatar().SetKineticFriction(0.25f);
    // Taken after the change and before the save: these are the measurements that the reloaded
    // avatar has to reproduce.
    const std::vector<float> sized = Measurements();

    const QString path = Temp("tall.avt");
    ASSERT_EQ(SaveAvatarSetFile(path), path);
    // The saved archive must be alone in the folder, so the files packed into it may not be left
    // lying beside it.
    EXPECT_EQ(QDir(m_Folder.path()).entryList(QDir::Files), QStringList({QStringLiteral("tall.avt")}));
    QStringList members;
    // Unpacking writes the members to disk and lists their paths. They are deleted one by one
    // below, so that the later Load() has to take them out of the archive itself.
    ASSERT_TRUE(UnzipArchive(path, members, false));
    ASSERT_GE(members.size(), 6);
    QStringList names;
    for (const QString& member : members) {
        names << QFileInfo(member).fileName();
        QFile::remove(member);
    }
    // The list is compared unsorted, so the order of the members counts too: the descriptor first,
    // then the model. The descriptor, size, pose, board and point files take their stem from the
    // archive, "tall", while the model stays kid.dae.
    EXPECT_EQ(names,
        QStringList({QStringLiteral("tall.acs"), QStringLiteral("kid.dae"), QStringLiteral("tall__.arr"),
            QStringLiteral("tall__.pan"), QStringLiteral("tall__.avs"), QStringLiteral("tall__.pos")}));

    TheAvatar().Clear();
    Load(path);
    EXPECT_EQ(Texts(), std::vector<QString>());
    ASSERT_NE(TheAvatar().GetMainSkinController(), nullptr);
    EXPECT_FLOAT_EQ(TheAvatar().GetSkinOffset(), 4.0f);
    EXPECT_FLOAT_EQ(TheAvatar().GetStaticFriction(), 0.5f);
    EXPECT_FLOAT_EQ(TheAvatar().GetKineticFriction(), 0.25f);
    const std::vector<float> reloaded = Measurements();
    ASSERT_EQ(reloaded.size(), sized.size());
    // A waist that had fallen back to the shipped size would show here, as it was moved by far
    // more than the tolerance of 0.01.
    for (size_t i = 0; i < sized.size(); ++i)
        EXPECT_NEAR(reloaded[i], sized[i], 0.01f) << "measurement " << i;
    EXPECT_EQ(g_Library.GetPans().Count(), kShippedBoards);
    EXPECT_EQ(g_Library.GetArrangements().Count(), kShippedPoints);
    EXPECT_EQ(Record(SceneFileAvatar), path);
}

// The set's skin offset and frictions reach the hair's and the shoes' skins
// too, not only the body's.
TEST_F(AvatarFilesTest, ASavedSetGivesEverySkinItsOffsetAndFrictions)
{
    Load(Fixture("tiny_avatar.dae"));
    const ModelParameters defaults;
    for (const char* accessory : {"hair.dae", "shoe_left.dae", "shoe_right.dae"})
        m_Scene->LoadAccessory(Fixture(accessory), defaults);
    // The body, the hair and the two shoes have one skin each. Checked before the save, so that an
    // accessory that failed to attach is not mistaken for a fault in the saved set.
    ASSERT_EQ(SkinCount(), 4u);
    TheAvatar().SetSkinOffset(3.5f);
    TheAvatar().SetStaticFriction(0.45f);
    TheAvatar().SetKineticFriction(0.2f);
    const QString path = Temp("dressed.avt");
    ASSERT_EQ(SaveAvatarSetFile(path), path);

    TheAvatar().Clear();
    // Boxes from the loads above are dropped, so the check after the reload speaks for the reload
    // alone.
    MessageBoxes().Clear();
    Load(path);
    EXPECT_EQ(Texts(), std::vector<QString>());
    std::vector<SkinController*> skins;
    TheAvatar().CollectSkinControllers(skins);
    ASSERT_EQ(skins.size(), 4u);
    for (const SkinController* skin : skins) {
        // The name of the node that holds the skin labels each failure, telling whether it was the
        // body, the hair or a shoe that missed its value.
        const std::string node = skin->GetParent()->GetName().toStdString();
        EXPECT_FLOAT_EQ(skin->GetSkinOffset(), 3.5f) << node;
        EXPECT_FLOAT_EQ(skin->m_StaticFriction, 0.45f) << node;
        EXPECT_FLOAT_EQ(skin->m_KineticFriction, 0.2f) << node;
    }
}

// Accessories of one file name, or with pictures of one file name, from
// different folders: saved as a set, each is stored under a name of its
// own (the same picture once) and, opened again, comes back from its own
// file with its own picture, each shoe with its own map.
TEST_F(AvatarFilesTest, FilesOfOneNameFromDifferentFoldersReopenEachAsSaved)
{
    // An accessory made of textured_hair.dae: its node, where it is, how it
    // names its picture and where that is, of which colour; a shoe's map
    // with the offset its records carry.
    struct Accessory {
        const char* node;
        const char* file;
        const char* reference;
        const char* picture;
        QColor colour;
        // Null marks an accessory without a map, here the hair. The shoes give the number that is
        // written into their .acc file, so two maps can be told apart by their content.
        const char* offset = nullptr;
    };
    struct Case {
        const char* what;
        std::vector<Accessory> accessories;
        // The members but the descriptor, the model and the pose.
        QStringList members;
    };
    // The colours identify the pictures, since the files share a name. They are saved as PNG,
    // which loses nothing, so they can be compared exactly after reading.
    const QColor red(200, 20, 20);
    const QColor green(20, 200, 20);
    const QColor blue(20, 20, 200);
    const Case cases[] = {
        {"pictures of one name beside the hair and each shoe",
            {{"hair", "a/hair.dae", "texture.png", "a/texture.png", red},
                {"shoes_l", "b/shoe_left.dae", "texture.png", "b/texture.png", green, "5.0"},
                {"shoes_r", "c/shoe_right.dae", "pics\\texture.png", "c/pics/texture.png", blue, "5.0"}},
            {"hair.dae", "shoe_left.acc", "shoe_left.dae", "shoe_right.acc", "shoe_right.dae", "texture-2.png",
                "texture-3.png", "texture.png"}},
        {"two shoes of one name with their maps",
            {{"shoes_l", "a/shoe.dae", "texture.png", "a/texture.png", red, "5.0"},
                {"shoes_r", "b/shoe.dae", "file:texture.png", "b/texture.png", blue, "7.0"}},
            {"shoe-2.acc", "shoe-2.dae", "shoe.acc", "shoe.dae", "texture-2.png", "texture.png"}},
        {"one picture beside the hair and a shoe",
            {{"hair", "a/hair.dae", "texture.png", "a/texture.png", red},
                {"shoes_l", "a/shoe_left.dae", "./texture.png", "a/texture.png", red, "5.0"}},
            {"hair.dae", "shoe_left.acc", "shoe_left.dae", "texture.png"}},
    };
    const QByteArray textured = QByteArray::fromStdString(FileBytes(Fixture("textured_hair.dae")));
    const std::string map = FileBytes(Fixture("shoe_left.acc"));
    const ModelParameters defaults;
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A numbered folder for each case, so that files written for one case cannot stand in for
        // a file that is missing in the next.
        const QDir folder(Temp("") + QStringLiteral("case-%1").arg(++round));
        TheAvatar().Clear();
        MessageBoxes().Clear();
        Load(Fixture("tiny_avatar.dae"));
        for (const Accessory& accessory : c.accessories) {
            const QString path = folder.filePath(QLatin1String(accessory.file));
            ASSERT_TRUE(folder.mkpath(QFileInfo(path).path()));
            // replace() edits in place, hence the copy of the template. Each "hair" in the
            // document becomes the node name, which keeps ids and the references to them in step;
            // for the hair itself nothing changes.
            QByteArray text = QByteArray(textured).replace("hair", accessory.node);
            // The whole tag is matched, so only the picture reference changes. The cases write it
            // in different ways on purpose: a plain name, a backslash path, "file:" and "./" must
            // all lead to the right picture.
            text.replace(
                "<init_from>texture.png</init_from>", QByteArray("<init_from>") + accessory.reference + "</init_from>");
            WriteFileBytes(path, text.toStdString());
            const QString picture = folder.filePath(QLatin1String(accessory.picture));
            // The picture may lie in a deeper folder than the model, such as c/pics beside
            // c/shoe_right.dae, so its folder needs creating as well.
            ASSERT_TRUE(folder.mkpath(QFileInfo(picture).path()));
            QImage image(4, 4, QImage::Format_RGB32);
            image.fill(accessory.colour);
            ASSERT_TRUE(image.save(picture, "PNG"));
            // The map has to be there before LoadAccessory(), which looks for it beside the model
            // under the same stem. In the second case b/shoe.acc carries 7.0 where a/shoe.acc
            // carries 5.0, so swapped maps would differ in their bytes.
            if (accessory.offset != nullptr) {
                WriteFileBytes(QString(path).replace(QLatin1String(".dae"), QLatin1String(".acc")),
                    QString::fromStdString(map)
                        .replace(QLatin1String("5.0"), QLatin1String(accessory.offset))
                        .toStdString());
            }
            m_Scene->LoadAccessory(path, defaults);
        }
        // The hair is attached under the name TD_Hair, whatever its node is called in the file,
        // while the shoes keep their node names.
        const auto node = [](const Accessory& accessory) {
            return AvatarNode(
                std::string(accessory.node) == "hair" ? QStringLiteral("TD_Hair") : QLatin1String(accessory.node));
        };
        // Shows that the loose files load correctly before anything is saved, so a wrong colour
        // after the reload must come from saving or reopening.
        for (const Accessory& accessory : c.accessories)
            ASSERT_EQ(PictureColour(node(accessory)), accessory.colour) << accessory.file;
        ASSERT_EQ(Texts(), std::vector<QString>());

        const QString set = folder.filePath(QStringLiteral("dressed.avt"));
        ASSERT_EQ(SaveAvatarSetFile(set), set);
        EXPECT_EQ(Texts(), std::vector<QString>());
        QStringList unpacked;
        ASSERT_TRUE(UnzipArchive(set, unpacked, true));
        QStringList members;
        for (const QString& member : unpacked) {
            const QString name = QFileInfo(member).fileName();
            // These three members are in the set of each case and are left out of the expected
            // lists. The removal below still applies to them, since it stands outside the
            // condition.
            if (name != QLatin1String("dressed.acs") && name != QLatin1String("tiny_avatar.dae")
                && name != QLatin1String("dressed__.pos"))
                members.append(name);
            QFile::remove(member);
        }
        // The expected lists are in sorted order, in which '-' comes before '.': texture-2.png
        // stands ahead of texture.png and shoe-2.acc ahead of shoe.acc.
        members.sort();
        EXPECT_EQ(members, c.members);

        TheAvatar().Clear();
        Load(set);
        EXPECT_EQ(Texts(), std::vector<QString>());
        for (const Accessory& accessory : c.accessories) {
            SCOPED_TRACE(accessory.file);
            // Fatal, because a missing node would make the colour check below compare with an
            // invalid colour and say nothing of the cause.
            ASSERT_NE(node(accessory), nullptr);
            EXPECT_EQ(PictureColour(node(accessory)), accessory.colour);
            if (accessory.offset == nullptr)
                continue;
            // The left shoe is recorded in slot 1 and the right one in slot 2. The record gives
            // the path of the reloaded model, and its map lies beside it with .acc in place of
            // .dae.
            const QString shoe
                = Record(std::string(accessory.node) == "shoes_l" ? SceneFileAccessory1 : SceneFileAccessory2);
            // Compares the reopened map with the source map byte for byte. A set that stored one
            // shoe.acc for both shoes would fail in the case with 5.0 and 7.0.
            EXPECT_EQ(FileBytes(QString(shoe).replace(QLatin1String(".dae"), QLatin1String(".acc"))),
                FileBytes(QString(folder.filePath(QLatin1String(accessory.file)))
                              .replace(QLatin1String(".dae"), QLatin1String(".acc"))));
        }
    }
}

// An OBJ model whose name the descriptor would cut short ('|', '^'), whose
// MTL file maps pictures of one name from two folders: the set stores it
// under a name it can carry, its MTL file beside it under that name and
// the pictures apart, and opened again each of the model's materials has
// its own picture.
TEST_F(AvatarFilesTest, AnObjModelNamedWithABarReopensWithItsMaterialsAndTheirPictures)
{
    const QDir folder(Temp("bar"));
    for (const char* sub : {"pics", "other"})
        ASSERT_TRUE(folder.mkpath(QLatin1String(sub)));
    // A small tetrahedron whose four faces are split between two materials, so that each material
    // has something to draw and gets a mesh of its own.
    WriteFileBytes(folder.filePath(QStringLiteral("body|tall^.obj")),
        "mtllib body|tall^.mtl\nv 0 0 0\nv 100 0 0\nv 0 100 0\nv 0 0 100\nvt 0 0\nvt 1 0\nvt 0 1\n"
        "usemtl skin\nf 1/1 3/3 2/2\nf 1/1 2/2 4/3\nusemtl cap\nf 1/1 4/3 3/3\nf 2/2 3/3 4/3\n");
    // The second map line has a doubled space, a backslash and a trailing blank, all of which must
    // be accepted as naming other/texture.png.
    WriteFileBytes(folder.filePath(QStringLiteral("body|tall^.mtl")),
        "newmtl skin\nKd 1 1 1\nmap_Kd pics/texture.png\nnewmtl cap\nKd 1 1 1\nmap_Kd  other\\texture.png \n");
    // A multiset orders by value and keeps duplicates. Blue is the smaller number, so begin()
    // gives pics/texture.png the blue and rbegin() gives other/texture.png the red. If both meshes
    // showed one picture, the set would hold that colour twice and not match.
    const std::multiset<QRgb> colours {qRgb(200, 20, 20), qRgb(20, 20, 200)};
    for (const auto& [picture, colour] :
        {std::pair {"pics/texture.png", *colours.begin()}, std::pair {"other/texture.png", *colours.rbegin()}}) {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(folder.filePath(QLatin1String(picture)), "PNG"));
    }
    // The picture colours of the model's meshes.
    const auto shown = [] {
        std::multiset<QRgb> pictures;
        std::vector<Transformer3D*> nodes;
        if (TheAvatar().GetSkinRoot())
            CollectTransformers(TheAvatar().GetSkinRoot(), nodes);
        for (Transformer3D* node : nodes) {
            for (SceneObject* object : node->GetSceneObjects()) {
                auto* shape = dynamic_cast<MatShape*>(object);
                // Objects that are not mesh shapes give an empty list. Unlike PictureColour(),
                // this looks at each mesh of a shape, since here the materials of one shape are
                // what is being compared.
                for (MatMesh* mesh : shape ? shape->Meshes() : SuperVector<MatMesh*>()) {
                    if (const Texture* texture = mesh->GetMaterial()->FindTexture(TextureKindDiffuse))
                        pictures.insert(QImage(texture->GetImagePath()).pixel(0, 0));
                }
            }
        }
        return pictures;
    };
    Load(folder.filePath(QStringLiteral("body|tall^.obj")));
    ASSERT_EQ(Texts(), std::vector<QString>());
    // The loose model must already show both pictures; otherwise the comparison after the reload
    // would say nothing about the saved set.
    ASSERT_EQ(shown(), colours);
    const QString set = folder.filePath(QStringLiteral("mine.avt"));
    ASSERT_EQ(SaveAvatarSetFile(set), set);

    TheAvatar().Clear();
    MessageBoxes().Clear();
    Load(set);
    EXPECT_EQ(Texts(), std::vector<QString>());
    // Each of the two characters the descriptor cannot carry has become an underscore:
    // body|tall^.obj is stored as body_tall_.obj.
    EXPECT_EQ(g_Library.GetFileRecord(SceneFileAvatarModel).FileName(), QStringLiteral("body_tall_.obj"));
    EXPECT_EQ(shown(), colours);
}

TEST_F(AvatarFilesTest, AModelThatCannotBeLoadedLeavesThePresentAvatar)
{
    Load(Fixture("tiny_avatar.dae"));
    // Kept as a pointer, not only a name. The check in the loop then proves that the very same
    // node is still there, and not a copy loaded again after the failure.
    Transformer3D* model = AvatarNode(QStringLiteral("tiny_avatar"));
    ASSERT_NE(model, nullptr);
    MessageBoxes().Clear();
    const QString truncated = DataFolder() + QStringLiteral("/Collada/truncated.dae");
    // None of the files under Temp() has been written. The list covers an extension with no
    // reader, a COLLADA file that breaks off, and an OBJ and an STL file that do not exist.
    for (const QString& path : {Temp("body.fbx"), truncated, Temp("missing.obj"), Temp("missing.stl")}) {
        SCOPED_TRACE(path.toStdString());
        Load(path);
        ASSERT_FALSE(Texts().empty());
        // Only the last box is examined, since a load that fails may raise others before it.
        EXPECT_TRUE(Texts().back().startsWith(QStringLiteral("Failed to Load Avatar.")));
        EXPECT_EQ(AvatarNode(QStringLiteral("tiny_avatar")), model);
        EXPECT_EQ(Record(SceneFileAvatarModel), Fixture("tiny_avatar.dae"));
        MessageBoxes().Clear();
    }
}

// A file a model reader refuses, and the start of the reason it gives.
struct RefusedFile {
    const char* name;
    // A std::string and not a C string, because the packed files contain zero bytes, at which a C
    // string would end.
    std::string bytes;
    const char* reason;
};

// The documents the COLLADA reader refuses, each with its reason.
std::vector<RefusedFile> RefusedColladaFiles()
{
    // Shared by the documents below, so that each of them differs from a readable one in the
    // single point it is meant to test.
    const std::string header = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    const std::string asset = "<asset><created>2020-01-01T00:00:00</created><modified>2020-01-01T00:00:00</modified>"
                              "</asset>";
    // The packed file is listed under .dae and .zae with the same bytes, the ZIP signature and 60
    // zeros, and the same reason: the content decides, not the extension. The scene id "a b" is
    // matched letter for letter by its reference and is still refused.
    return {
        {"packed.dae", std::string("PK\x03\x04", 4) + std::string(60, '\0'),
            "The file is a packed COLLADA archive (.zae), which is not read; unpack it and open its .dae document."},
        {"packed.zae", std::string("PK\x03\x04", 4) + std::string(60, '\0'),
            "The file is a packed COLLADA archive (.zae), which is not read; unpack it and open its .dae document."},
        {"spaced_scene_id.dae",
            header + "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">" + asset
                + "<library_visual_scenes><visual_scene id=\"a b\"><node id=\"n\"/></visual_scene>"
                  "</library_visual_scenes><scene><instance_visual_scene url=\"#a b\"/></scene></COLLADA>",
            "The visual scene the file names cannot be found in it."},
        {"newer.dae",
            header + "<COLLADA xmlns=\"http://www.collada.org/2008/03/COLLADASchema\" version=\"1.5.0\">" + asset
                + "</COLLADA>",
            "The file is a COLLADA 1.5.0 document; only COLLADA 1.4.1 is read."},
        {"no_scene.dae",
            header + "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">" + asset
                + "</COLLADA>",
            "The file has no visual scene."},
        {"cut.dae", header + "<COLLADA version=\"1.4.1\"><asset>", "The file is not well-formed XML."},
        {"drawing.dae", header + "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"1\"/></svg>",
            "The file could not be read as a COLLADA 1.4.1 document."},
    };
}

// One box: the load's line, then the reader's reason.
TEST_F(AvatarFilesTest, ARefusedModelSaysWhyInTheSameBox)
{
    std::vector<RefusedFile> cases = RefusedColladaFiles();
    // Positions and no face: the reader finds no object data.
    cases.push_back({"faceless.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\n", "Failed to load the OBJ file: Empty object data."});
    // A complete STL text that opens and closes its solid without a facet, so the syntax is in
    // order and only the lack of geometry is left to report.
    cases.push_back(
        {"faceless.stl", "solid empty\nendsolid empty\n", "Failed to load the STL file: it holds no facet."});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(Temp(c.name), c.bytes);
        MessageBoxes().Clear();
        Load(Temp(c.name));
        ASSERT_EQ(Texts().size(), 1u);
        // The text must split into exactly two lines, the load's own and the reader's. A second
        // box or a further line would break one of the two size checks.
        const QStringList lines = Texts()[0].split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 2) << Texts()[0].toStdString();
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Failed to Load Avatar.")));
        // Only the start is compared, which allows a reader to add details after the reason given
        // here.
        EXPECT_TRUE(lines[1].startsWith(QLatin1String(c.reason))) << lines[1].toStdString();
        EXPECT_EQ(TheAvatar().GetSkinRoot(), nullptr);
    }

    // An accessory gets the same reason.
    Load(Fixture("Female.obj"));
    MessageBoxes().Clear();
    m_Scene->LoadAccessory(Temp("packed.zae"), ModelParameters());
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_TRUE(Texts()[0].startsWith(QStringLiteral("Failed to Load Accessory.")));
    EXPECT_TRUE(Texts()[0].endsWith(QStringLiteral("\nThe file is a packed COLLADA archive (.zae), which is not read; "
                                                   "unpack it and open its .dae document.")))
        << Texts()[0].toStdString();
}

TEST_F(AvatarFilesTest, DescriptorsThatNameNoModelFileLoadNothing)
{
    // The model is really there under its plain name, as is other.avt. The refusals of the
    // absolute path and of the other avatar file are therefore not about a missing file.
    CopyToTemp("tiny_avatar.dae");
    WriteDescriptor("other.avt", Descriptor("tiny_avatar.dae"));
    struct Case {
        const char* what;
        std::string text;
        std::vector<QString> messages;
    };
    const QString invalid = QStringLiteral("Invalid Avatar file path.");
    const QString none = QStringLiteral("No Avatar!!!");
    // A name that is refused gives two boxes, one for the path and one for the model that is then
    // missing, while "NULL" gives only the second. A missing parameter entry or an over-long name
    // stops the reading earlier, with a single box of its own.
    const std::vector<Case> cases = {
        {"a folder up", Descriptor("../tiny_avatar.dae"), {invalid, none}},
        {"a sub-folder", Descriptor("sub/tiny_avatar.dae"), {invalid, none}},
        {"an absolute path", Descriptor((GetTempFolderPath() + QStringLiteral("tiny_avatar.dae")).toStdString()),
            {invalid, none}},
        {"another avatar file", Descriptor("other.avt"), {invalid, none}},
        {"a missing file", Descriptor("nobody.dae"), {invalid, none}},
        {"no model", Descriptor("NULL"), {none}},
        {"no model parameters", "Version: 1|^^|Model: tiny_avatar.dae|^^|",
            {QStringLiteral("Failed to read ModelParameter")}},
        {"an over-long name", Descriptor(std::string(3000, 'x')),
            {QStringLiteral("Failed to read the avatar set because a file name in it is too long.")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageBoxes().Clear();
        // Each round writes its text under the same file name, set.acs, so the cases differ in
        // content only.
        EXPECT_FALSE(m_Scene->LoadAvatarFile(WriteDescriptor("set.acs", c.text), false));
        EXPECT_EQ(Texts(), c.messages);
        EXPECT_EQ(TheAvatar().GetSkinRoot(), nullptr);
        // A descriptor that loaded nothing must not be recorded as the current avatar file either.
        EXPECT_EQ(Record(SceneFileAvatar), kNone);
    }
}

TEST_F(AvatarFilesTest, APlainDescriptorLoadsItsModelOnceAndThenReportsItUnchanged)
{
    const QString model = CopyToTemp("tiny_avatar.dae");
    const QString set = WriteDescriptor("tiny.acs", Descriptor("tiny_avatar.dae"));
    // True means that a model was loaded. The descriptor names it without a folder, and it is
    // found in the temporary folder where CopyToTemp() put it.
    ASSERT_TRUE(m_Scene->LoadAvatarFile(set, false));
    EXPECT_EQ(Texts(), std::vector<QString>());
    EXPECT_EQ(ChildNames(TheAvatar().GetSkinRoot()), std::vector<QString>({QStringLiteral("tiny_avatar")}));
    EXPECT_FLOAT_EQ(TheAvatar().GetSkinOffset(), 2.0f);
    EXPECT_EQ(Record(SceneFileAvatarModel), model);
    EXPECT_EQ(Record(SceneFileAvatar), set);
    Transformer3D* skinRoot = TheAvatar().GetSkinRoot();

    // Opening the same set again loads nothing and returns false, with the same message as a set
    // without a model. The result therefore does not tell that the scene is empty: the skin root
    // is still the same object.
    EXPECT_FALSE(m_Scene->LoadAvatarFile(set, false));
    EXPECT_EQ(Texts(), std::vector<QString>({QStringLiteral("No Avatar!!!")}));
    EXPECT_EQ(TheAvatar().GetSkinRoot(), skinRoot);
}

TEST_F(AvatarFilesTest, ObjAndStlAvatarsAreRigidNodesNamedAfterTheirFiles)
{
    // Added to an empty avatar, which must work like a first load and create the skin root itself.
    Load(Fixture("Female.obj"), true);
    Transformer3D* female = AvatarNode(QStringLiteral("Female"));
    ASSERT_NE(female, nullptr);
    EXPECT_EQ(female->GetParent(), TheAvatar().GetSkinRoot());
    ASSERT_EQ(female->GetSceneObjects().Size(), 1u);
    EXPECT_EQ(female->GetSceneObjects()[0]->GetName(), QStringLiteral("Obj_Avatar_Shape"));
    // A model without joints still gets one skin controller, and its own node takes the part of
    // the root joint.
    EXPECT_EQ(SkinCount(), 1u);
    EXPECT_EQ(TheAvatar().GetRootJoint(), female);

    Load(Fixture("Male.obj"), true);
    // The second model is added behind the first, and both keep their own skin and root id. The
    // model record has room for one path and holds that of the last file loaded.
    EXPECT_EQ(ChildNames(TheAvatar().GetSkinRoot()),
        std::vector<QString>({QStringLiteral("Female"), QStringLiteral("Male")}));
    EXPECT_EQ(TheAvatar().GetModelRootIds().size(), 2u);
    EXPECT_EQ(SkinCount(), 2u);
    EXPECT_EQ(Record(SceneFileAvatarModel), Fixture("Male.obj"));

    // Loaded without the add flag, so both earlier models go, and the counts of roots and skins
    // fall from 2 to 1.
    Load(Fixture("Body.stl"));
    EXPECT_EQ(ChildNames(TheAvatar().GetSkinRoot()), std::vector<QString>({QStringLiteral("Body")}));
    EXPECT_EQ(AvatarNode(QStringLiteral("Body"))->GetSceneObjects()[0]->GetName(), QStringLiteral("Stl_Avatar_Shape"));
    EXPECT_EQ(TheAvatar().GetModelRootIds().size(), 1u);
    EXPECT_EQ(SkinCount(), 1u);
    // The skin counted above is not taken as the main one, so code that asks for the main
    // controller must be ready for nullptr even while a model is shown.
    EXPECT_EQ(TheAvatar().GetMainSkinController(), nullptr);
}

TEST_F(AvatarFilesTest, GlassesReplaceTheHairAndForgetItsFile)
{
    Load(Fixture("tiny_avatar.dae"));
    const ModelParameters defaults;
    m_Scene->LoadAccessory(Fixture("hair.dae"), defaults);
    // The joint that carries head accessories. It belongs to the body, which is not reloaded here,
    // so the pointer stays usable through the loads that follow.
    Transformer3D* headTip = AvatarNode(QStringLiteral("j_c_headTip"));
    ASSERT_NE(headTip, nullptr);
    EXPECT_EQ(ChildNames(headTip), std::vector<QString>({QStringLiteral("TD_Hair")}));
    Transformer3D* hair = AvatarNode(QStringLiteral("TD_Hair"));
    ASSERT_NE(hair, nullptr);
    EXPECT_TRUE(hair->IsSkipped());
    EXPECT_EQ(Record(SceneFileAccessory0), Fixture("hair.dae"));
    EXPECT_EQ(SkinCount(), 2u);

    m_Scene->LoadAccessory(Fixture("glasses.dae"), defaults);
    EXPECT_EQ(Texts(), std::vector<QString>());
    EXPECT_EQ(ChildNames(headTip), std::vector<QString>({QStringLiteral("TD_Glasses")}));
    // The glasses leave this slot empty instead of entering their own path. Had the hair's path
    // stayed, the record would name a file that is no longer shown.
    EXPECT_EQ(Record(SceneFileAccessory0), kNone);
    // Still two skins, the body's and the glasses': the hair's controller has gone together with
    // its node.
    EXPECT_EQ(SkinCount(), 2u);

    // A scene without an accessory node (bound to the body by its map)
    // attaches nothing.
    m_Scene->LoadAccessory(Fixture("box.dae"), defaults);
    EXPECT_EQ(Texts(), std::vector<QString>());
    EXPECT_EQ(ChildNames(headTip), std::vector<QString>({QStringLiteral("TD_Glasses")}));
    EXPECT_EQ(SkinCount(), 2u);
    EXPECT_EQ(AvatarNode(QStringLiteral("Box")), nullptr);
}

TEST_F(AvatarFilesTest, AShoeReplacesOnlyTheShoeOfItsSide)
{
    Load(Fixture("tiny_avatar.dae"));
    const ModelParameters defaults;
    // The left shoe is loaded twice, with the right one in between, to show that the second left
    // shoe removes the first and leaves the right one alone.
    for (const char* shoe : {"shoe_left.dae", "shoe_right.dae", "shoe_left.dae"})
        m_Scene->LoadAccessory(Fixture(shoe), defaults);
    EXPECT_EQ(Texts(), std::vector<QString>());
    // The order shows the replacement: the first left shoe was taken out and the new one was added
    // at the end, behind the right shoe.
    EXPECT_EQ(ChildNames(AvatarNode(QStringLiteral("tiny_avatar"))),
        std::vector<QString>({QStringLiteral("j_c_hips"), QStringLiteral("Body"), QStringLiteral("shoes_r"),
            QStringLiteral("shoes_l")}));
    EXPECT_EQ(Record(SceneFileAccessory1), Fixture("shoe_left.dae"));
    EXPECT_EQ(Record(SceneFileAccessory2), Fixture("shoe_right.dae"));
    // The body and two shoes. A replaced shoe whose skin had stayed behind would make it four.
    EXPECT_EQ(SkinCount(), 3u);
}

TEST_F(AvatarFilesTest, AccessoriesWithoutTheirJointOrAvatarAttachNothing)
{
    const ModelParameters defaults;
    m_Scene->LoadAccessory(Fixture("hair.dae"), defaults);
    EXPECT_EQ(Texts(), std::vector<QString>({QStringLiteral("Avatar not found.")}));

    Load(Fixture("Female.obj"));
    MessageBoxes().Clear();
    // Counted before the refused load. Once unreferenced assets are deleted the number must be the
    // same again, so nothing in the scene may still hold on to the controller of the refused hair.
    const size_t controllers = g_Library.GetControllers().Size();
    m_Scene->LoadAccessory(Fixture("hair.dae"), defaults);
    ASSERT_EQ(Texts().size(), 1u);
    // The box names the joint that the avatar lacks, which tells the user why this body cannot
    // wear the accessory.
    EXPECT_TRUE(Texts()[0].contains(QStringLiteral("j_c_headTip")));
    EXPECT_EQ(AvatarNode(QStringLiteral("TD_Hair")), nullptr);
    EXPECT_EQ(Record(SceneFileAccessory0), kNone);
    g_Library.DeleteUnreferencedAssets();
    EXPECT_EQ(g_Library.GetControllers().Size(), controllers);

    MessageBoxes().Clear();
    m_Scene->LoadAccessory(Fixture("Male.obj"), defaults);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_TRUE(Texts()[0].startsWith(QStringLiteral("Failed to Load Accessory.")));
}

TEST_F(AvatarFilesTest, ScenePropsAreNamedByTheirIdsAndUnreadableOnesAddNothing)
{
    ModelParameters parameters;
    parameters.scale = 2.0f;
    // The same file twice gives two separate props. Their names are built from their ids, so they
    // differ even though the file does not.
    Transformer3D* first = m_Scene->LoadSceneProp(Fixture("box.dae"), parameters);
    Transformer3D* second = m_Scene->LoadSceneProp(Fixture("box.dae"), parameters);
    Transformer3D* mesh = m_Scene->LoadSceneProp(Fixture("Female.obj"), parameters);
    ASSERT_TRUE(first && second && mesh);
    EXPECT_EQ(first->GetName(), QStringLiteral("Scene Prop %1").arg(first->GetId()));
    EXPECT_NE(first->GetName(), second->GetName());
    EXPECT_EQ(
        ChildNames(m_Scene->GetRoot()), std::vector<QString>({first->GetName(), second->GetName(), mesh->GetName()}));
    // The library keeps props and their file records under the same id, and the id also stands in
    // the node's name, so either can be found from the other.
    EXPECT_EQ(g_Library.GetKeyedObjects()[mesh->GetId()]->m_Root, mesh);
    EXPECT_EQ(g_Library.GetKeyedFileRecords()[first->GetId()].FilePath(), Fixture("box.dae"));
    // The parameters of the import are remembered in the library after the load, here the scale of
    // 2.
    EXPECT_FLOAT_EQ(g_Library.GetScenePropImport().scale, 2.0f);

    EXPECT_EQ(m_Scene->LoadSceneProp(Temp("missing.obj"), parameters), nullptr);
    EXPECT_EQ(m_Scene->LoadSceneProp(Fixture("hair.fbx"), parameters), nullptr);
    // The two refused files return nullptr and leave the three children from before as they are.
    EXPECT_EQ(m_Scene->GetRoot()->GetChildren().Size(), 3u);
}

// A refused COLLADA prop says why in one box, as an avatar or accessory does,
// and adds nothing.
TEST_F(AvatarFilesTest, ARefusedColladaScenePropSaysWhyInOneBox)
{
    // Taken before the loop and compared after each file: a refused prop may not leave a file
    // record behind, even when no node was added.
    const size_t records = g_Library.GetKeyedFileRecords().size();
    for (const RefusedFile& c : RefusedColladaFiles()) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(Temp(c.name), c.bytes);
        MessageBoxes().Clear();
        EXPECT_EQ(m_Scene->LoadSceneProp(Temp(c.name), ModelParameters()), nullptr);
        ASSERT_EQ(Texts().size(), 1u);
        const QStringList lines = Texts()[0].split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 2) << Texts()[0].toStdString();
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Failed to Load Scene Prop.")));
        // The full reason is compared here, not just its start as for the avatars, so the second
        // line may hold nothing more.
        EXPECT_EQ(lines[1], QLatin1String(c.reason));
        EXPECT_TRUE(m_Scene->GetRoot()->GetChildren().IsEmpty());
        EXPECT_EQ(g_Library.GetKeyedFileRecords().size(), records);
    }
}

// An accessory bound by a map it does not have: one box that says the map
// is missing and where it was looked for.
TEST_F(AvatarFilesTest, AnAccessoryWithoutItsMapSaysWhereTheMapWasLookedFor)
{
    Load(Fixture("tiny_avatar.dae"));
    const QString shoe = Temp("shoe_left.dae");
    // Only the model is copied, without its .acc file, so the map is missing although the shoe
    // itself can be read.
    ASSERT_TRUE(QFile::copy(Fixture("shoe_left.dae"), shoe));
    MessageBoxes().Clear();
    m_Scene->LoadAccessory(shoe, ModelParameters());
    ASSERT_EQ(Texts().size(), 1u);
    const QStringList lines = Texts()[0].split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2) << Texts()[0].toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Failed to Load Accessory.")));
    // The message gives the full path that was tried: the model's folder and stem with .acc in
    // place of .dae.
    EXPECT_EQ(lines[1],
        QStringLiteral("ACC file not found. The accessory map was looked for at %1.").arg(Temp("shoe_left.acc")));
    EXPECT_EQ(AvatarNode(QStringLiteral("shoes_l")), nullptr);
    EXPECT_EQ(Record(SceneFileAccessory1), kNone);
}

// An OBJ prop takes its MTL materials: the library and the maps are opened
// where the files say, relative ones against the OBJ's and the library's
// folders; those found nowhere are named in one message and the prop loads.
TEST_F(AvatarFilesTest, AnObjPropFindsItsLibraryAndMapsInSubfoldersAndNamesTheMissingOnce)
{
    // The library lies two folders below the OBJ file. Its "../../pictures/diffuse.png" leads from
    // scene/materials/deep to scene/pictures, and "alpha\opacity.png" to a folder beside the
    // library, so a lookup from the OBJ's folder would find neither.
    const QString obj = Temp("scene/prop.obj");
    const QString mtl = Temp("scene/materials/deep/prop.mtl");
    const QString diffuse = Temp("scene/pictures/diffuse.png");
    const QString opacity = Temp("scene/materials/deep/alpha/opacity.png");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(mtl).path()));
    WriteFileBytes(obj,
        "mtllib materials/deep/prop.mtl\nv 0 0 0\nv 100 0 0\nv 0 100 0\nvt 0 0\nvt 1 0\nvt 0 1\n"
        "usemtl painted\nf 1/1 2/2 3/3\n");
    WriteFileBytes(mtl, "newmtl painted\nKd 1 1 1\nmap_Kd ../../pictures/diffuse.png\nmap_d alpha\\opacity.png\n");
    for (const QString& picture : {diffuse, opacity}) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(picture).path()));
        ASSERT_TRUE(QFile::copy(DataFolder() + QStringLiteral("/textures/fabric.png"), picture));
    }
    // The material of the prop's one mesh, whose texture units follow its
    // maps.
    const auto material = [](Transformer3D* prop) -> Material* {
        // Gives nullptr for a prop that did not load, has no object, or has a first object that is
        // not a shape with exactly one mesh. The callers test for that before they use the
        // material.
        auto* shape = prop
            ? dynamic_cast<MatShape*>(prop->GetSceneObjects().IsEmpty() ? nullptr : prop->GetSceneObjects()[0])
            : nullptr;
        if (!shape || shape->Meshes().Size() != 1)
            return nullptr;
        MatMesh& mesh = *shape->Meshes()[0];
        // Checked on each call: the mesh must have one texture unit for each texture of its
        // material, also when a picture was not found and its texture was left out.
        EXPECT_EQ(mesh.GetTextureUnits().size(), mesh.GetMaterial()->GetTextures().size());
        return mesh.GetMaterial();
    };

    Material* painted = material(m_Scene->LoadSceneProp(obj, ModelParameters()));
    EXPECT_EQ(Texts(), std::vector<QString>());
    ASSERT_NE(painted, nullptr);
    EXPECT_EQ(painted->GetName(), QStringLiteral("painted"));
    EXPECT_FALSE(painted->GetTextures().empty());
    ASSERT_NE(painted->FindTexture(TextureKindDiffuse), nullptr);
    // The stored path is the resolved one, with the ".." steps folded away and forward slashes
    // only.
    EXPECT_EQ(painted->FindTexture(TextureKindDiffuse)->GetImagePath(), diffuse);
    ASSERT_NE(painted->FindTexture(TextureKindTransparent), nullptr);
    EXPECT_EQ(painted->FindTexture(TextureKindTransparent)->GetImagePath(), opacity);

    // With this picture gone the prop is loaded again as a new one. The material must lack the
    // diffuse texture but keep the other, so one missing map does not cost the rest.
    ASSERT_TRUE(QFile::remove(diffuse));
    Material* without = material(m_Scene->LoadSceneProp(obj, ModelParameters()));
    // The message names the picture as the library wrote it, not the resolved path, together with
    // the OBJ file that led to it.
    EXPECT_EQ(Texts(),
        std::vector<QString>({NamedFilesNotFoundMessage(obj, {QStringLiteral("../../pictures/diffuse.png")})}));
    ASSERT_NE(without, nullptr);
    EXPECT_EQ(without->FindTexture(TextureKindDiffuse), nullptr);
    EXPECT_NE(without->FindTexture(TextureKindTransparent), nullptr);

    // A library found nowhere is named the same way; the mesh still loads.
    MessageBoxes().Clear();
    ASSERT_TRUE(QFile::remove(mtl));
    EXPECT_NE(m_Scene->LoadSceneProp(obj, ModelParameters()), nullptr);
    // Only the library is named: its maps are known from the library alone, so they cannot be
    // reported once it is missing.
    EXPECT_EQ(
        Texts(), std::vector<QString>({NamedFilesNotFoundMessage(obj, {QStringLiteral("materials/deep/prop.mtl")})}));
}

TEST_F(AvatarFilesTest, AMorphTargetNeedsASkinOfItsVertexCount)
{
    Load(Fixture("Female.obj"));
    MessageBoxes().Clear();
    // The shape is refused because its vertices do not match those of the loaded skin one for one,
    // and no motion instance may be left behind.
    LoadAvatarShapeAsAnimation(Fixture("Male.obj"), 1.0f, 30, false, 0, 1, 2, false, false, false);
    EXPECT_EQ(Texts(), std::vector<QString>({QStringLiteral("Not compatible with the current Avatar.")}));
    EXPECT_EQ(g_Library.GetMotion().GetInstanceCount(), 0u);

    // The second round replaces the motion of the first, as the count stays at 1. The length is
    // frames / 30 seconds: 30 frames last 1.0 and 0 frames last 0.0, so a target without any
    // duration is accepted too.
    for (const int frames : {30, 0}) {
        LoadAvatarShapeAsAnimation(Fixture("Body.stl"), 2.0f, frames, false, 0, 1, 2, false, false, false);
        ASSERT_EQ(g_Library.GetMotion().GetInstanceCount(), 1u);
        EXPECT_FLOAT_EQ(g_Library.GetMotion().GetEndTime() - g_Library.GetMotion().GetStartTime(), frames / 30.0f);
    }
}

TEST_F(AvatarFilesTest, TheCollidersOfANewClothAreTheSkinsThenTheGround)
{
    // Without an avatar the ground is still there, so a new cloth has something to collide with
    // even in an empty scene.
    EXPECT_EQ(CollectAvatarShapes(), std::vector<Mesh*>({&g_Library.GetGround()}));
    Load(Fixture("tiny_avatar.dae"));
    std::vector<SkinController*> skins;
    TheAvatar().CollectSkinControllers(skins);
    ASSERT_EQ(skins.size(), 1u);
    // Compared by address and in order: the list holds the avatar's own skin and the library's
    // ground, not copies, with the ground last.
    EXPECT_EQ(CollectAvatarShapes(), std::vector<Mesh*>({skins[0], &g_Library.GetGround()}));
}

} // namespace
