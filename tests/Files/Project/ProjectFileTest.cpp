// Projects written by the main frame's save and read into the scene: the
// companion names, the archive and its description, the items found in the
// archive or on disk, items that are not loaded twice, and descriptions
// refused before any item is touched.
#include "Files/Project/ProjectFile.h"

#include "Common/ZipArchive.h"
#include "Files/Garment/GarmentFixture.h"
#include "Files/Project/ProjectDescription.h"
#include "Ingredient/Content/MatMesh.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Content/Material.h"
#include "Ingredient/Scene/ModelParameters.h"
#include "Ingredient/Scene/Transformer3D.h"
#include "Support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>

using namespace Tandrel;
using namespace TandrelTest;

namespace {

// Adds project saving and opening to the garment fixture. Saves go through the main frame and
// opens through the view, so the tests take the same calls as the program and judge them by the
// files left on disk, the message boxes and the library's records.
class ProjectFiles : public GarmentFixture {
protected:
    // The load also writes the cloth's id into ClothId: the round trip sets it to "other" first
    // and finds "skirt-id" afterwards.
    bool LoadProject(const QString& path) { return View().LoadProject(path, &Editor(), ClothId); }
    // Lists plain files and no subfolders, sorted by name, so a companion file left behind by a
    // save shows up in an exact comparison.
    QStringList FilesInFolder() const { return QDir(m_Folder.path()).entryList(QDir::Files, QDir::Name); }
    // Unpacks the whole archive, reads the entry at the index and deletes the unpacked files
    // again. An index past the last entry gives an empty text, so callers that build on the text
    // check it for emptiness first.
    static QByteArray EntryText(const QString& archive, int index)
    {
        QStringList entries;
        EXPECT_TRUE(UnzipArchive(archive, entries, true));
        const QByteArray text = entries.size() > index ? QByteArray::fromStdString(FileBytes(entries[index])) : QByteArray();
        for (const QString& entry : entries)
            QFile::remove(entry);
        return text;
    }
    // The skirt with its cloth, saved as a project.
    void SaveSkirtProject(const char* name)
    {
        // The cloth has to exist before the save, which otherwise has no garment to pack. A failed
        // ASSERT here ends this helper and not the calling test, which runs on with the failure
        // recorded.
        BuildCloth();
        ASSERT_TRUE(m_Frame->SaveProject(Temp(name)));
    }
    // The path the library holds for the scene's garment. The word "NULL" stands for no file, so
    // it is compared as text and not as an empty string.
    QString GarmentRecord() const { return g_Library.GetFileRecord(SceneFileGarment).FilePath(); }
    // An old project at walk.ZPrj, and the flags of every item embedded.
    std::map<QString, int> OldProjectAndAllEmbedded()
    {
        // The content need not be a project: the tests compare these bytes after a refused save to
        // see that the file was not touched.
        WriteFileBytes(Temp("walk.ZPrj"), "old project");
        return {{QStringLiteral("Avatar"), 1}, {QStringLiteral("Cloth"), 1}, {QStringLiteral("SceneProp"), 1},
            {QStringLiteral("Animation"), 1}};
    }
};

} // namespace

// One suffix is taken off the end of the file name and nothing else: "walk.zprj.ZPrj" becomes
// "walk.zprj", whose description is "/w/walk.zprj.osw". "walk.ZPrj.bak" ends in something else and
// stays whole, and a suffix in the folder's name does not count.
TEST(ProjectCompanions, OnlyAFinalProjectSuffixIsReplacedInAnyCase)
{
    // The base is what the four companion names share: the working folder and the project's name
    // without its suffix.
    struct Case {
        const char* project;
        const char* base;
    };
    // Made in the save's own folder, whatever the project's folder is called.
    const Case cases[] = {
        {"/p/walk.ZPrj", "/w/walk"},
        {"/p/walk.zprj", "/w/walk"},
        {"/p/walk.ZPRJ", "/w/walk"},
        {"/p/walk.zprj.ZPrj", "/w/walk.zprj"},
        {"/p/walk.ZPrj.bak", "/w/walk.ZPrj.bak"},
        {"/p.zprj/walk", "/w/walk"},
        {"/p/walk", "/w/walk"},
    };
    for (const Case& c : cases) {
        const ProjectCompanions companions
            = ProjectCompanionPaths(QString::fromLatin1(c.project), QStringLiteral("/w/"));
        const QString base = QString::fromLatin1(c.base);
        // The description takes its suffix directly, while the other three companions have two
        // underscores before theirs: "/p/walk.ZPrj" gives "/w/walk.osw" but "/w/walk__.avt".
        EXPECT_EQ(companions.description, base + QStringLiteral(".osw")) << c.project;
        EXPECT_EQ(companions.avatarSet, base + QStringLiteral("__.avt")) << c.project;
        EXPECT_EQ(companions.package, base + QStringLiteral("__.zpac")) << c.project;
        EXPECT_EQ(companions.animation, base + QStringLiteral("__.anm")) << c.project;
    }
    // Missing files are one file only under one path.
    EXPECT_TRUE(NamesSameFile(QStringLiteral("/p/./walk.osw"), QStringLiteral("/p/walk.osw")));
    EXPECT_TRUE(NamesSameFile(QStringLiteral("/p/q/../walk.osw"), QStringLiteral("/p/walk.osw")));
    // Names that differ in the suffix alone are different files, so a description beside its
    // project is not taken for the project.
    EXPECT_FALSE(NamesSameFile(QStringLiteral("/p/walk.osw"), QStringLiteral("/p/walk.ZPrj")));
}

// With neither avatar nor motion loaded, the archive holds just the description and the garment
// package; items without a file get no entry, only the word NULL in the description.
TEST_F(ProjectFiles, SavingLeavesTheArchiveAloneWithItsDescriptionFirst)
{
    SaveSkirtProject("walk.ZPrj");
    EXPECT_EQ(MessageTexts(), std::vector<QString> {});
    EXPECT_EQ(FilesInFolder(), QStringList {QStringLiteral("walk.ZPrj")});
    EXPECT_EQ(EntryNames(Temp("walk.ZPrj")), (QStringList {QStringLiteral("walk.osw"), QStringLiteral("walk__.zpac")}));
    // Index 0 relies on the description being the first entry, which the comparison of the entry
    // names has just established.
    const QByteArray description = EntryText(Temp("walk.ZPrj"), 0);
    // Fields end in "|^^|" instead of a line break. ClothModel holds the bare entry name without a
    // folder, and a link can be 1 while its model is NULL, as for the scene prop here. Beginning
    // and end are compared and the fields between them are left open.
    EXPECT_TRUE(description.startsWith("OSW File Version: 6|^^|Avatar link: 1|^^|AvatarModel: NULL|^^|Cloth link: 1|^^|"
                                       "ClothModel: walk__.zpac|^^|SceneProp link: 1|^^|ScenePropModel: NULL|^^|"
                                       "ScenePropModelParameter: 1.000000 0 0 1 2 0 0 0|^^|"))
        << description.constData();
    // The last field is closed by the separator too, so a text cut off in its final value would
    // not pass.
    EXPECT_TRUE(description.endsWith("|^^|Animation: NULL|^^|AnimationParameter: 1.000000 0 1 2 0 0 0 0 30.000000 "
                                     "1.000000|^^|PointCacheShapeName: NULL|^^|"))
        << description.constData();
    // The package written beside the project is gone again: no record names
    // it.
    EXPECT_EQ(GarmentRecord(), QStringLiteral("NULL"));
    EXPECT_EQ(g_Library.GetFileRecord(SceneFileMotion).FilePath(), QStringLiteral("NULL"));
}

// A dot in the name must not be read as the start of a suffix: "client.2026" has to give
// "client.2026__.avt", where cutting at the last dot would give "client__.avt". Each project is
// opened again too, which shows that the names in the description and in the archive agree, also
// for a project without the usual suffix.
TEST_F(ProjectFiles, ANameWithDotsOrWithoutTheSuffixSavesItsAvatarSetUnderItsCompanionName)
{
    // Without a loaded avatar the save would write no avatar set, and the name under test would
    // not occur in the archive.
    ASSERT_TRUE(LoadAvatar(QStringLiteral("woman_west")));
    const struct {
        const char* project;
        const char* base;
    } cases[] = {
        {"job.v2.ZPrj", "job.v2"}, {"J.Smith.zprj", "J.Smith"}, {"job.v2", "job.v2"}, {"client.2026", "client.2026"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.project);
        // The texts add up over the rounds, so they are emptied before each save that expects
        // none.
        MessageBoxes().Clear();
        SaveSkirtProject(c.project);
        EXPECT_EQ(MessageTexts(), std::vector<QString> {});
        const QString base = QLatin1String(c.base);
        EXPECT_EQ(EntryNames(Temp(c.project)),
            (QStringList {
                base + QStringLiteral(".osw"), base + QStringLiteral("__.avt"), base + QStringLiteral("__.zpac")}));
        EXPECT_TRUE(LoadProject(Temp(c.project)));
    }
}

// Two opens of one project: the first has to rebuild the garment from the package, the second has
// to recognise it and leave the existing objects in place.
TEST_F(ProjectFiles, TheGarmentComesBackAndIsNotLoadedAgainWhileUnchanged)
{
    SaveSkirtProject("walk.ZPrj");
    // Taken before the scene is emptied, as the reference for what the open brings back.
    const GarmentPicture saved = Picture();
    // What the open has to restore is emptied or given another value first, so that a load that
    // did nothing would fail the comparisons below.
    View().ClearCloth();
    Editor().Clear();
    g_Library.GetFileRecord(SceneFileGarment).SetFile(QStringLiteral("NULL"));
    ClothId = QStringLiteral("other");

    ASSERT_TRUE(LoadProject(Temp("walk.ZPrj")));
    EXPECT_TRUE(MessageTexts().empty());
    ExpectSame(Picture(), saved, "project");
    EXPECT_EQ(ClothId, QStringLiteral("skirt-id"));
    // The package stays where the open unpacked the project, a folder of
    // its own in the working folder.
    EXPECT_TRUE(IsInTempFolder(GarmentRecord()) && GarmentRecord().endsWith(QLatin1String("/walk__.zpac")))
        << GarmentRecord().toStdString();
    // The four links of the description; no avatar set gave the others.
    EXPECT_EQ(g_Library.GetProjectFlags(), (std::array<bool, 7> {true, false, true, true, true, false, false}));

    // Unpacked again, the package has its old date and size: the garment
    // stays as it is.
    const std::vector<Pattern*> patterns(Editor().GetPatternList().begin(), Editor().GetPatternList().end());
    // Pointers are kept rather than contents: a garment loaded a second time would look the same,
    // and only the identity of its objects tells that it was not rebuilt.
    ClothController* cloth = Cloth();
    ASSERT_TRUE(LoadProject(Temp("walk.ZPrj")));
    EXPECT_EQ(std::vector<Pattern*>(Editor().GetPatternList().begin(), Editor().GetPatternList().end()), patterns);
    EXPECT_EQ(Cloth(), cloth);
}

// The file is named like a project but holds the description as text, not an archive. Its items
// are then taken from the paths it names, and the garment's record points at that file on disk
// instead of an unpacked copy.
TEST_F(ProjectFiles, APlainDescriptionLoadsItsItemsFromDisk)
{
    BuildCloth();
    // The garment is written to disk and then cleared from the view and the editor, so the file is
    // the one place it can come back from.
    ASSERT_TRUE(m_Frame->WriteClothFile(Temp("skirt.pac")));
    View().ClearCloth();
    Editor().Clear();
    // The path is joined to the other bytes of the description, so it is needed in the encoding
    // used for file names and not as a QString.
    const QByteArray skirt = QFile::encodeName(Temp("skirt.pac"));
    struct Case {
        const char* name;
        QByteArray text;
        std::vector<QString> messages;
        const char* shapeName; // the import settings reach the scene root
        float scenePropScale;
    };
    // Both texts end their fields with line breaks. In the version 4 text the arrangement point
    // with link 1 and no path gives the one message expected, while the missing Pan file with link
    // 0 gives none; the load succeeds all the same. The oldest form carries no import settings, so
    // "NULL" and 1.0 are expected for them.
    const Case cases[] = {
        {"version 4", "OSW File Version: 4\nAvatar link: 0\nAvatarModel: NULL\n"
                      "AvatarModelParameter: 1.000000 0 0 1 2 0 0 0\nAvatarSize link: 0\nAvatarSize: NULL\n"
                      "Cloth link: 0\nClothModel: " + skirt + "\nSceneProp link: 0\nScenePropModel: NULL\n"
                      "ScenePropModelParameter: 2.000000 1 0 1 2 0 0 0\nAnimation link: 0\nAnimation: NULL\n"
                      "AnimationParameter: 1.000000 0 1 2 0 0 0 0 30.000000 1.000000\nPointCacheShapeName: Shirt\n"
                      "Pan link: 0\nPan: /missing/body.pan\nArrangement point link: 1\nArrangement point: NULL\n",
            {QStringLiteral("Invalid Arrangement Bounding Volume file path.")}, "Shirt", 2.0f},
        // The oldest form names its files plainly.
        {"oldest form", "body: NULL\nmotion: NULL\npose: NULL\nskn: NULL\ncloth: " + skirt + "\n", {}, "NULL", 1.0f},
    };
    for (const Case& c : cases) {
        View().ClearCloth();
        Editor().Clear();
        // The first round leaves the record at skirt.pac, the file the second round names too. An
        // unchanged garment is not loaded again, so without this reset the second round could
        // leave the cleared editor empty.
        g_Library.GetFileRecord(SceneFileGarment).SetFile(QStringLiteral("NULL"));
        MessageBoxes().Clear();
        WriteFileBytes(Temp("plain.ZPrj"), c.text.toStdString());
        ASSERT_TRUE(LoadProject(Temp("plain.ZPrj"))) << c.name;
        EXPECT_EQ(MessageTexts(), c.messages) << c.name;
        EXPECT_EQ(Editor().GetPatternList().Size(), 2u) << c.name;
        EXPECT_NE(Cloth(), nullptr) << c.name;
        EXPECT_EQ(GarmentRecord(), Temp("skirt.pac")) << c.name;
        // The order of the cases matters here: the first sets "Shirt" and a scale of 2, and the
        // second expects "NULL" and 1, so settings of an earlier project must not linger.
        EXPECT_EQ(g_Library.GetPointCacheShapeName(), QString::fromLatin1(c.shapeName)) << c.name;
        EXPECT_EQ(g_Library.GetScenePropImport().scale, c.scenePropScale) << c.name;
    }
}

// Each load must return false and leave both the garment's record and the editor's two patterns as
// they were, which shows that the description is checked before the current scene is given up.
TEST_F(ProjectFiles, RefusedDescriptionsTouchNoItem)
{
    SaveSkirtProject("walk.ZPrj");
    const QByteArray good = EntryText(Temp("walk.ZPrj"), 0);
    // On an empty text the replacements below would change nothing, and the cases would no longer
    // test what they are named for.
    ASSERT_FALSE(good.isEmpty());
    // A marker that belongs to none of the projects below: a load that reached the garment would
    // replace it.
    g_Library.GetFileRecord(SceneFileGarment).SetFile(QStringLiteral("/garments/current.pac"));
    // Packs a description alone, without the package or avatar set it may name. The entry is
    // walk.osw in each archive, whatever the archive is called, and each gets its own folder so
    // that the descriptions do not overwrite one another.
    const auto packed = [this](const char* name, const QByteArray& description) {
        const QString folder = Temp(name);
        QDir().mkpath(folder);
        const QString osw = folder + QStringLiteral("/walk.osw");
        WriteFileBytes(osw, description.toStdString());
        EXPECT_TRUE(ZipFiles(Temp(name) + QStringLiteral(".ZPrj"), {osw}));
        return Temp(name) + QStringLiteral(".ZPrj");
    };
    QByteArray escaping = good;
    // The changed path leads one folder up from where the project is unpacked. The searched text
    // has to match what the save writes, since a replacement that finds nothing leaves the good
    // description as it is.
    escaping.replace("ClothModel: walk__.zpac", "ClothModel: ../walk__.zpac");
    QByteArray newer = good;
    // The save writes version 6, so 7 is the nearest version that has to be refused.
    newer.replace("Version: 6", "Version: 7");
    QByteArray withSet = good;
    // Names an avatar set in a well-formed description, while the archive will hold no such entry.
    withSet.replace("AvatarModel: NULL", "AvatarModel: walk__.avt");
    struct Case {
        const char* name;
        QString path;
        std::vector<QString> messages;
    };
    // The archives are written while this table is built, before the first load. The expected text
    // for the missing version line stops before the path, because the folder of the unpacked
    // description is not known in advance.
    const Case cases[] = {
        {"version 7", packed("newer", newer),
            {QStringLiteral("Failed to load the Project file because this file was created by higher version.")}},
        {"name outside the archive", packed("escaping", escaping),
            {QStringLiteral("Failed to load the Project(.ZPrj) file because Invalid format File")}},
        {"no version line", packed("noversion", "ClothModel: walk__.zpac|^^|"),
            {QStringLiteral("Failed to read ZPrj File Version - ")}},
        {"avatar set missing", packed("noset", withSet),
            {QStringLiteral("Failed to load AVT file")}},
        {"missing file", Temp("missing.ZPrj"), {QStringLiteral("Failed to open ZPrj file - ") + Temp("missing.ZPrj")}},
    };
    for (const Case& c : cases) {
        MessageBoxes().Clear();
        EXPECT_FALSE(LoadProject(c.path)) << c.name;
        std::vector<QString> texts = MessageTexts();
        // The description is named where it was unpacked: in a folder of
        // the open's own inside the working folder.
        const QString unpacked = texts.size() == 1 && texts[0].startsWith(QLatin1String("Failed to read ZPrj"))
            ? texts[0].mid(texts[0].indexOf(QLatin1String(" - ")) + 3)
            : QString();
        // The path is checked by its beginning and end and then cut off. "Failed to read ZPrj File
        // Version - " followed by the path is reduced to the part before the path, which the table
        // can hold. Other messages are compared whole.
        if (!unpacked.isEmpty()) {
            EXPECT_TRUE(unpacked.startsWith(GetTempFolderPath()) && unpacked.endsWith(QLatin1String("/walk.osw")))
                << unpacked.toStdString();
            texts[0].chop(unpacked.size());
        }
        EXPECT_EQ(texts, c.messages) << c.name;
        EXPECT_EQ(GarmentRecord(), QStringLiteral("/garments/current.pac")) << c.name;
        // The two patterns are those of the skirt built for the save at the start.
        EXPECT_EQ(Editor().GetPatternList().Size(), 2u) << c.name;
    }
    // An archive without entries says nothing.
    MessageBoxes().Clear();
    // The closing record of a ZIP file and nothing before it: a signature of 4 bytes and 18 zero
    // bytes, 22 in all, with its entry counts at zero.
    WriteFileBytes(Temp("none.ZPrj"), std::string("PK\x05\x06", 4) + std::string(18, '\0'));
    EXPECT_FALSE(LoadProject(Temp("none.ZPrj")));
    EXPECT_TRUE(MessageTexts().empty());
}

// Calls the save function directly, with items the main frame would not easily produce. A refused
// save has to give one message, keep the old project byte for byte and leave neither a description
// nor a partly written archive beside it.
TEST_F(ProjectFiles, AProjectThatCannotBeWrittenWholeKeepsTheOldOne)
{
    const std::map<QString, int> flags = OldProjectAndAllEmbedded();
    const QString description = Temp("walk.osw");
    const QString failure = QStringLiteral("Failed to save ZPrj file - ") + Temp("walk.ZPrj");
    struct Case {
        const char* name;
        std::map<QString, QString> items;
    };
    // The first two values contain characters of the field separator "|^^|". The third description
    // cannot be created, as its folder does not exist. In the fourth, the description has the
    // project's own path, so writing it would destroy the old project before the new archive was
    // made.
    const Case cases[] = {
        // The reader would cut these values short.
        {"bar in a scene prop", {{QStringLiteral("LinkFile"), description}, {QStringLiteral("SceneProp"), QStringLiteral("a|b.obj")}}},
        {"caret in the shape name", {{QStringLiteral("LinkFile"), description}, {QStringLiteral("PointCache"), QStringLiteral("a^b")}}},
        {"description in a missing folder", {{QStringLiteral("LinkFile"), Temp("missing/walk.osw")}}},
        {"description over the project", {{QStringLiteral("LinkFile"), Temp("walk.ZPrj")}}},
    };
    for (const Case& c : cases) {
        MessageBoxes().Clear();
        EXPECT_FALSE(SaveProjectFile(Temp("walk.ZPrj"), c.items, flags, {description})) << c.name;
        EXPECT_EQ(MessageTexts(), std::vector<QString> {failure}) << c.name;
        EXPECT_EQ(FileBytes(Temp("walk.ZPrj")), "old project") << c.name;
        EXPECT_EQ(FilesInFolder(), QStringList {QStringLiteral("walk.ZPrj")}) << c.name;
    }
    // With everything storable the project is replaced and the description
    // removed.
    MessageBoxes().Clear();
    // The last argument lists the files to pack, here the description alone. The flags still mark
    // four items as embedded, and flags without an item do not make the save fail.
    EXPECT_TRUE(SaveProjectFile(Temp("walk.ZPrj"), {{QStringLiteral("LinkFile"), description}}, flags, {description}));
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(FilesInFolder(), QStringList {QStringLiteral("walk.ZPrj")});
    EXPECT_EQ(EntryNames(Temp("walk.ZPrj")), QStringList {QStringLiteral("walk.osw")});
}

// The avatar set and the garment are required once they are listed, so a missing one refuses the
// save and its path is added to the message on a second line. A missing scene prop is tolerated.
TEST_F(ProjectFiles, AListedAvatarSetOrGarmentThatIsMissingFailsTheSaveNamingIt)
{
    const std::map<QString, int> flags = OldProjectAndAllEmbedded();
    const QString description = Temp("walk.osw");
    const QString failure = QStringLiteral("Failed to save ZPrj file - ") + Temp("walk.ZPrj");
    for (const char* key : {"Avatar", "Cloth"}) {
        SCOPED_TRACE(key);
        // This file is never written. The key is turned into a std::string so that its characters
        // are compared and not its address.
        const QString gone = Temp(std::string(key) == "Avatar" ? "walk__.avt" : "walk__.zpac");
        MessageBoxes().Clear();
        EXPECT_FALSE(SaveProjectFile(Temp("walk.ZPrj"),
            {{QStringLiteral("LinkFile"), description}, {QLatin1String(key), gone}}, flags, {description, gone}));
        EXPECT_EQ(MessageTexts(), std::vector<QString> {failure + QStringLiteral("\nThis file is missing - ") + gone});
        EXPECT_EQ(FileBytes(Temp("walk.ZPrj")), "old project");
        EXPECT_EQ(FilesInFolder(), QStringList {QStringLiteral("walk.ZPrj")});
    }
    // A listed scene prop that is missing is left out.
    MessageBoxes().Clear();
    // table.obj does not exist and is only listed for packing; no item names it, and the save
    // succeeds without a message.
    EXPECT_TRUE(SaveProjectFile(
        Temp("walk.ZPrj"), {{QStringLiteral("LinkFile"), description}}, flags, {description, Temp("table.obj")}));
    EXPECT_TRUE(MessageTexts().empty());
}

// OBJ scene props of one file name from two folders, each with an MTL file
// of that name: what holds other bytes is stored apart and what holds the
// same bytes once, an OBJ only with the same MTL, which is stored under the
// OBJ's name with its own suffix; opened, each prop has its own shape and
// material, and what was opened saves under the same names again. A prop
// whose name the description cannot carry in its list (", ", '|', '^') is
// stored under one it can; one named only ".obj" keeps its suffix when
// numbered; one whose MTL file is missing at the save stays without it,
// however its mtllib line names it.
TEST_F(ProjectFiles, ScenePropsOfOneNameAreStoredApartOrOnceByTheirBytesAndReopenAsSaved)
{
    // Shapes whose props name the MTL file of their own name.
    const QByteArray fourFaces
        = "v 0 0 0\nv 100 0 0\nv 0 100 0\nv 0 0 100\nusemtl paint\nf 1 2 3\nf 1 3 4\nf 1 4 2\nf 2 4 3\n";
    // The number of faces, 4 or 5, tells the two props apart once they are opened, whatever names
    // they were stored under.
    const QByteArray fiveFaces = "v 0 0 0\nv 200 0 0\nv 0 200 0\nv 0 0 200\nv 200 200 200\n"
                                 "usemtl paint\nf 1 2 3\nf 1 3 4\nf 1 4 2\nf 2 4 3\nf 2 3 5\n";
    // The mtllib line is made from the prop's own file name, so two props of one name and one
    // shape are byte for byte the same OBJ, and only the MTL files beside them can differ.
    const auto prop = [](const QString& path, const QByteArray& shape) {
        const QString material = QFileInfo(ReplaceSuffix(path, QStringLiteral("mtl"))).fileName();
        WriteFileBytes(path, ("mtllib " + material.toUtf8() + "\n" + shape).toStdString());
    };
    const QByteArray red = "newmtl paint\nKd 1 0 0\n";
    const QByteArray blue = "newmtl paint\nKd 0 0 1\n";
    const vec4 redColour(1.0f, 0.0f, 0.0f, 1.0f);
    const vec4 blueColour(0.0f, 0.0f, 1.0f, 1.0f);
    // The diffuse colour of a fresh Material, which a prop shows when its MTL file was not found.
    const vec4 noMaterial = Material().GetDiffuse();
    // Filled with the OBJ's name and then the MTL's, both as stored: the second chair without a
    // material is reported as chair-2.obj looking for chair-2.mtl.
    const QString missing = QStringLiteral(
        "%1 names files that were found neither where it says nor beside it; the rest of it was loaded:\n%2");
    struct Case {
        const char* what;
        // The first prop's file name, beside its MTL file, red; the second's
        // and its shape, and its MTL file's bytes (none: it has none).
        QString firstName;
        QString secondName;
        QByteArray secondShape;
        QByteArray secondMaterial;
        // Has to be in sorted order, as the names read from the archive are sorted before the
        // comparison. A hyphen sorts before a dot, so chair-2.mtl comes before chair.mtl.
        QStringList members;
        // By the faces of each prop opened, its colour.
        std::multimap<std::uint32_t, vec4> shown;
        // What opening the project says (the prop named as it is stored).
        std::vector<QString> messages;
    };
    const QString chair = QStringLiteral("chair.obj");
    // The first prop keeps its name and a differing second one of that name gets "-2". OBJ and MTL
    // count as a pair: with the same red material but another shape, chair-2.mtl is stored
    // although its bytes equal chair.mtl, and with the same shape but another material the equal
    // OBJ is stored twice. In a name, ", " becomes one underscore and '|' and '^' one each, so
    // "chair|red^" gives "chair_red_".
    const Case cases[] = {
        {"another shape and material", chair, chair, fiveFaces, blue,
            {QStringLiteral("chair-2.mtl"), QStringLiteral("chair-2.obj"), QStringLiteral("chair.mtl"),
                QStringLiteral("chair.obj")},
            {{4, redColour}, {5, blueColour}}, {}},
        {"another shape, the same material", chair, chair, fiveFaces, red,
            {QStringLiteral("chair-2.mtl"), QStringLiteral("chair-2.obj"), QStringLiteral("chair.mtl"),
                QStringLiteral("chair.obj")},
            {{4, redColour}, {5, redColour}}, {}},
        {"the same shape and material", chair, chair, fourFaces, red,
            {QStringLiteral("chair.mtl"), QStringLiteral("chair.obj")}, {{4, redColour}, {4, redColour}}, {}},
        {"the same shape, another material", chair, chair, fourFaces, blue,
            {QStringLiteral("chair-2.mtl"), QStringLiteral("chair-2.obj"), QStringLiteral("chair.mtl"),
                QStringLiteral("chair.obj")},
            {{4, redColour}, {4, blueColour}}, {}},
        {"another shape without its material", chair, chair, fiveFaces, QByteArray(),
            {QStringLiteral("chair-2.obj"), QStringLiteral("chair.mtl"), QStringLiteral("chair.obj")},
            {{4, redColour}, {5, noMaterial}},
            {missing.arg(QStringLiteral("chair-2.obj"), QStringLiteral("chair-2.mtl"))}},
        {"the list's separator in the name", chair, QStringLiteral("chair, red.obj"), fiveFaces, blue,
            {QStringLiteral("chair.mtl"), QStringLiteral("chair.obj"), QStringLiteral("chair_red.mtl"),
                QStringLiteral("chair_red.obj")},
            {{4, redColour}, {5, blueColour}}, {}},
        {"a bar and a caret in the name", chair, QStringLiteral("chair|red^.obj"), fiveFaces, blue,
            {QStringLiteral("chair.mtl"), QStringLiteral("chair.obj"), QStringLiteral("chair_red_.mtl"),
                QStringLiteral("chair_red_.obj")},
            {{4, redColour}, {5, blueColour}}, {}},
        {"a name that is all suffix", QStringLiteral(".obj"), QStringLiteral(".obj"), fiveFaces, blue,
            {QStringLiteral("-2.mtl"), QStringLiteral("-2.obj"), QStringLiteral(".mtl"), QStringLiteral(".obj")},
            {{4, redColour}, {5, blueColour}}, {}},
    };
    // Collects one entry per prop: the face count and the colour of its first mesh. A multimap
    // keeps two equal props as two entries, where a map would merge them. Entries of one key stay
    // in the order they were added and are compared in it, so red before blue for two props of 4
    // faces also checks the order of the props.
    const auto shown = [] {
        std::multimap<std::uint32_t, vec4> colours;
        for (const auto& [id, holder] : g_Library.GetKeyedObjects()) {
            // Holders without a root, and roots without a shape, are passed over, so such a prop
            // shows up as a missing entry in the comparison and not as a crash.
            Transformer3D* root = holder != nullptr ? holder->m_Root : nullptr;
            const auto* shape = root != nullptr && !root->GetSceneObjects().IsEmpty()
                ? dynamic_cast<const MatShape*>(root->GetSceneObjects()[0])
                : nullptr;
            if (shape != nullptr && !shape->Meshes().IsEmpty())
                colours.emplace(shape->GetPrimitiveCount(), shape->Meshes()[0]->GetMaterial()->GetDiffuse());
        }
        return colours;
    };
    // The members but the description and the garment package.
    const auto propMembers = [](const QString& project) {
        QStringList props;
        for (const QString& name : EntryNames(project)) {
            if (!name.endsWith(QLatin1String(".osw")) && !name.endsWith(QLatin1String("__.zpac")))
                props.append(name);
        }
        props.sort();
        return props;
    };
    // One garment serves for all cases. Its package is in each archive, which is why the member
    // list filters it out.
    BuildCloth();
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own folder, so files of an earlier case cannot be found beside a later
        // prop. The trailing slash is needed because names are appended directly.
        const QString folder = Temp("") + QStringLiteral("case-%1/").arg(++round);
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("a")) && QDir().mkpath(folder + QStringLiteral("b")));
        const QString first = folder + QStringLiteral("a/") + c.firstName;
        prop(first, fourFaces);
        WriteFileBytes(ReplaceSuffix(first, QStringLiteral("mtl")), red.toStdString());
        const QString second = folder + QStringLiteral("b/") + c.secondName;
        prop(second, c.secondShape);
        // Null and not merely empty: a default QByteArray means that no MTL file is written at
        // all.
        if (!c.secondMaterial.isNull())
            WriteFileBytes(ReplaceSuffix(second, QStringLiteral("mtl")), c.secondMaterial.toStdString());
        g_Library.ClearKeyedRecords();
        // The order decides the names in the archive: the prop loaded first keeps its plain name.
        for (const QString& path : {first, second})
            ASSERT_NE(View().LoadSceneProp(path, ModelParameters()), nullptr) << path.toStdString();
        // Checked before the save as well, so that a fault in loading the OBJ files is not
        // mistaken for one in storing them.
        ASSERT_EQ(shown(), c.shown);

        const QString project = folder + QStringLiteral("props.ZPrj");
        const QString again = folder + QStringLiteral("again.ZPrj");
        // Loading a prop without its MTL file may already have given a message, which must not
        // count against the save.
        MessageBoxes().Clear();
        ASSERT_TRUE(m_Frame->SaveProject(project));
        EXPECT_TRUE(MessageTexts().empty());
        EXPECT_EQ(propMembers(project), c.members);
        // The second archive does not exist yet when the loop starts. The first round writes it
        // from the props just opened, and the second round opens it.
        for (const QString& path : {project, again}) {
            // Without this the props of the previous state would still be in the library and be
            // counted with the new ones.
            g_Library.ClearKeyedRecords();
            MessageBoxes().Clear();
            ASSERT_TRUE(LoadProject(path));
            EXPECT_EQ(MessageTexts(), c.messages);
            EXPECT_EQ(shown(), c.shown) << path.toStdString();
            if (path == project) {
                // The props now come from files already named like chair-2.obj. Saving them must
                // keep those names and not number them again.
                ASSERT_TRUE(m_Frame->SaveProject(again));
                EXPECT_EQ(propMembers(again), c.members);
            }
        }
    }
}
