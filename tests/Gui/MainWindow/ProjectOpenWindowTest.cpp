// The opens of projects, avatar files and garment packages on the program
// as it starts, through File › Open and the scripted dialogs: members of
// one name in different archives of a project each come back as saved, a
// package whose pose is named after the whole package still opens with it,
// a project with any damaged member is refused before anything loaded
// changes, a damaged file says what is damaged in one box, and an open
// leaves none of the archives it unpacked in the working folder.
#include "MainWindow/SceneTakes.h"
#include "MainWindow/StartedFiles.h"

#include "Avatar/SkinController.h"
#include "Cloth/ClothController.h"
#include "Common/Paths.h"
#include "Common/TDFileInfo.h"
#include "Common/ZipArchive.h"
#include "Ingredient/Content/MatMesh.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Content/Material.h"
#include "Ingredient/Content/Texture.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Patterns/PatternList.h"
#include "PatternEditor/Undo/UnReFunction.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include <map>
#include <vector>

using TandrelTest::Distance;
using TandrelTest::kSaveQuestion;
using TandrelTest::StartedFiles;
using TandrelTest::TakeJoints;

namespace {

using Tandrel::g_Library;

// The picture of every textured material of the avatar's shapes.
QStringList AvatarPictures()
{
    std::map<int, Tandrel::MatShape*> shapes;
    g_Library.GetAvatar().VisitSkinRoot(shapes);
    QStringList pictures;
    for (const auto& [id, shape] : shapes) {
        for (Tandrel::MatMesh* mesh : shape->Meshes()) {
            const Tandrel::Material* material = mesh->GetMaterial();
            const Tandrel::Texture* texture
                = material != nullptr ? material->FindTexture(Tandrel::TextureKindDiffuse) : nullptr;
            if (texture != nullptr && !texture->GetImagePath().isEmpty())
                pictures.append(texture->GetImagePath());
        }
    }
    return pictures;
}

QString RecordPath(Tandrel::SceneFile file)
{
    return g_Library.GetFileRecord(file).FilePath();
}

class ProjectOpens : public StartedFiles {
protected:
    // The scene props' records outlive a program's scene in this process;
    // a start of its own has none, so the tests count only their own props.
    void SetUp() override
    {
        g_Library.ClearKeyedRecords();
        StartedFiles::SetUp();
    }
    // The new scene, the save question answered No, then File › Open ›
    // Project with the path; the boxes of the open alone are kept.
    void Reopen(const QString& project)
    {
        m_Dialogs.Answer(QString::fromLatin1(kSaveQuestion), QDialogButtonBox::No);
        Window().action_NewFile->trigger();
        m_Dialogs.Clear();
        OpenProject(project);
    }
    // The file through a menu command whose import options are accepted.
    void OpenWithOptions(const QString& path, QAction* action)
    {
        PickFile(path);
        m_Dialogs.Act("DialogImportOBJ", [](QDialog& dialog) {
            static_cast<DialogImportOBJ&>(dialog).buttonBox->button(QDialogButtonBox::Ok)->click();
            return dialog.result();
        });
        action->trigger();
    }
    static bool WriteText(const QString& path, const char* text)
    {
        return QDir().mkpath(QFileInfo(path).path()) && Write(path, QByteArray(text));
    }
    // What the loaded scene is, for telling that a refused open changed
    // none of it.
    struct Loaded {
        QString avatar;
        std::size_t skinVertices = 0;
        std::size_t patterns = 0;
        const Tandrel::ClothController* cloth = nullptr;
        std::size_t clothVertices = 0;
        std::size_t props = 0;
        std::size_t motions = 0;
        std::size_t pans = 0;
        std::size_t points = 0;
        QString title;
        std::map<QString, QByteArray> working;
    };
    Loaded TakeLoaded()
    {
        const Tandrel::SkinController* skin = g_Library.GetAvatar().GetMainSkinController();
        return {AvatarName(), skin != nullptr ? skin->m_Positions.size() : 0, Editor().GetPatternList().Size(), Cloth(),
            Cloth() != nullptr ? Cloth()->m_Positions.size() : 0, g_Library.GetKeyedFileRecords().size(),
            g_Library.GetMotion().GetInstanceCount(), static_cast<std::size_t>(g_Library.GetPans().Count()),
            static_cast<std::size_t>(g_Library.GetArrangements().Count()), Window().GetTitleText(), WorkingFiles()};
    }
    void ExpectLoaded(const Loaded& loaded)
    {
        const Loaded now = TakeLoaded();
        EXPECT_EQ(now.avatar, loaded.avatar);
        EXPECT_EQ(now.skinVertices, loaded.skinVertices);
        EXPECT_EQ(now.patterns, loaded.patterns);
        EXPECT_EQ(now.cloth, loaded.cloth) << "the garment's cloth stays";
        EXPECT_EQ(now.clothVertices, loaded.clothVertices);
        EXPECT_EQ(now.props, loaded.props);
        EXPECT_EQ(now.motions, loaded.motions);
        EXPECT_EQ(now.pans, loaded.pans);
        EXPECT_EQ(now.points, loaded.points);
        EXPECT_EQ(now.title, loaded.title);
        // The files the loaded scene names where they were, as they were,
        // and nothing of the refused open left.
        for (const auto& [name, bytes] : loaded.working)
            EXPECT_TRUE(now.working.count(name) == 1 && now.working.at(name) == bytes) << name.toStdString();
        EXPECT_EQ(now.working.size(), loaded.working.size());
    }
    // The saved project's members with the description's record of that
    // key given the value, and added are packed as a new project.
    QString Repacked(const QString& saved, const QString& name, const QByteArray& key, const QString& value,
        const QStringList& added = {})
    {
        QStringList members = Unpack(saved, name);
        QByteArray description = Bytes(members.value(0));
        const qsizetype at = description.indexOf(key);
        const qsizetype end = at < 0 ? -1 : description.indexOf("|^^|", at);
        EXPECT_GE(end, 0) << key.toStdString();
        if (end >= 0)
            description.replace(at, end - at, key + value.toLocal8Bit());
        EXPECT_TRUE(Write(members.value(0), description));
        members += added;
        const QString project = InFolder(name + QStringLiteral(".ZPrj"));
        EXPECT_TRUE(Pack(project, members));
        return project;
    }
};

// An OBJ avatar with a picture, an OBJ scene prop named like it (with its
// own MTL file) and a pattern picture named like the avatar's: the avatar
// set, the project and the garment package each hold a member of one name.
// Saved, opened on a new scene and saved and opened again, each file the
// scene names is the one that was saved; the package's pose is named after
// its stem.
TEST_F(ProjectOpens, MembersOfOneNameInTheAvatarSetThePackageAndTheProjectEachComeBackAsSaved)
{
    const QString avatar = InFolder(QStringLiteral("avatar/body.obj"));
    const QString prop = InFolder(QStringLiteral("prop/body.obj"));
    ASSERT_TRUE(WriteText(avatar,
        "mtllib body.mtl\nv 0 0 0\nv 100 0 0\nv 0 100 0\nv 0 0 100\nvt 0 0\nvt 1 0\nvt 0 1\nusemtl skin\n"
        "f 1/1 2/2 3/3\nf 1/1 3/3 4/2\nf 1/1 4/2 2/2\nf 2/2 4/2 3/3\n"));
    ASSERT_TRUE(
        WriteText(Tandrel::ReplaceSuffix(avatar, QStringLiteral("mtl")), "newmtl skin\nKd 1 1 1\nmap_Kd look.png\n"));
    ASSERT_TRUE(WriteText(prop,
        "mtllib body.mtl\nv 0 0 0\nv 200 0 0\nv 0 200 0\nv 0 0 200\nv 200 200 200\nusemtl plain\n"
        "f 1 2 3\nf 1 3 4\nf 1 4 2\nf 2 4 3\nf 2 3 5\n"));
    ASSERT_TRUE(WriteText(Tandrel::ReplaceSuffix(prop, QStringLiteral("mtl")), "newmtl plain\nKd 0.5 0.5 0.5\n"));
    const QString textures = QStringLiteral(TANDREL_TEST_DATA_DIR "/textures/");
    const QString avatarPicture = InFolder(QStringLiteral("avatar/look.png"));
    const QString patternPicture = InFolder(QStringLiteral("garment/look.png"));
    ASSERT_TRUE(QFile::copy(textures + QStringLiteral("fabric.png"), avatarPicture));
    ASSERT_TRUE(QDir().mkpath(InFolder(QStringLiteral("garment"))));
    ASSERT_TRUE(QFile::copy(textures + QStringLiteral("print.png"), patternPicture));
    ASSERT_NE(Bytes(avatarPicture), Bytes(patternPicture));

    OpenWithOptions(avatar, Window().action_LoadAvatar);
    ASSERT_EQ(RecordPath(Tandrel::SceneFileAvatarModel), avatar);
    ASSERT_EQ(AvatarPictures(), QStringList {avatarPicture});
    OpenWithOptions(prop, Window().actionEnvironment);
    ASSERT_EQ(g_Library.GetKeyedFileRecords().size(), 1u);
    Tandrel::PatternList& patterns = Editor().GetPatternList();
    ASSERT_FALSE(patterns.IsEmpty());
    ASSERT_TRUE(Editor().LoadTexture({patterns[0]}, patternPicture, false));
    ASSERT_TRUE(m_Dialogs.MessageTexts().empty()) << m_Dialogs.MessageTexts().front().toStdString();

    // What each file the scene names must hold.
    const std::map<QString, QByteArray> saved {{QStringLiteral("avatar model"), Bytes(avatar)},
        {QStringLiteral("avatar material"), Bytes(Tandrel::ReplaceSuffix(avatar, QStringLiteral("mtl")))},
        {QStringLiteral("avatar picture"), Bytes(avatarPicture)}, {QStringLiteral("prop"), Bytes(prop)},
        {QStringLiteral("prop material"), Bytes(Tandrel::ReplaceSuffix(prop, QStringLiteral("mtl")))},
        {QStringLiteral("pattern picture"), Bytes(patternPicture)}};
    const auto named = [this] {
        const QString model = RecordPath(Tandrel::SceneFileAvatarModel);
        const QString propFile = g_Library.GetKeyedFileRecords().empty()
            ? QString()
            : g_Library.GetKeyedFileRecords().begin()->second.FilePath();
        const QStringList pictures = AvatarPictures();
        Tandrel::PatternList& reopened = Editor().GetPatternList();
        const Tandrel::Texture* texture = reopened.IsEmpty() ? nullptr : reopened[0]->GetTexture();
        return std::map<QString, QString> {{QStringLiteral("avatar model"), model},
            {QStringLiteral("avatar material"), Tandrel::ReplaceSuffix(model, QStringLiteral("mtl"))},
            {QStringLiteral("avatar picture"), pictures.size() == 1 ? pictures.front() : QString()},
            {QStringLiteral("prop"), propFile},
            {QStringLiteral("prop material"), Tandrel::ReplaceSuffix(propFile, QStringLiteral("mtl"))},
            {QStringLiteral("pattern picture"), texture != nullptr ? texture->GetImagePath() : QString()}};
    };

    const QString project = InFolder(QStringLiteral("p.ZPrj"));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        m_Dialogs.Clear();
        SaveProject(project);
        ASSERT_TRUE(m_Dialogs.MessageTexts().empty()) << m_Dialogs.MessageTexts().front().toStdString();
        const QStringList members = Unpack(project, QStringLiteral("round-%1").arg(round));
        const QStringList package
            = Unpack(Member(members, QStringLiteral("/p__.zpac")), QStringLiteral("round-%1-package").arg(round));
        EXPECT_TRUE(Names(package).contains(QStringLiteral("p__.pos")))
            << Names(package).join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(Names(package).contains(QStringLiteral("p__.zpac.pos")));

        Reopen(project);
        EXPECT_TRUE(m_Dialogs.MessageTexts().empty()) << m_Dialogs.MessageTexts().front().toStdString();
        for (const auto& [what, path] : named()) {
            EXPECT_FALSE(path.isEmpty()) << what.toStdString();
            EXPECT_TRUE(Bytes(path) == saved.at(what)) << what.toStdString() << " " << path.toStdString();
        }
    }

    // The reopened garment came from the package unpacked in the working
    // folder, which the open removed: File › Save asks for a form and a
    // place instead of writing there.
    const QString package = RecordPath(Tandrel::SceneFileGarment);
    ASSERT_TRUE(Tandrel::IsInTempFolder(package)) << package.toStdString();
    ASSERT_FALSE(QFileInfo::exists(package));
    Editor().PushUndo(new Tandrel::UnReFunction());
    m_Dialogs.Clear();
    Window().actionSave_Over->trigger();
    ASSERT_EQ(m_Dialogs.Runs().size(), 1u);
    EXPECT_EQ(m_Dialogs.Runs().front().className, "DialogPacFileSave");
    EXPECT_FALSE(QFileInfo::exists(package));
}

// The start-up scene with a pattern picture, saved as a project and opened
// twice, the second time from the project saved from the first open:
// after each open the working folder holds none of the archives the open
// unpacked (the avatar set, the package), while the files the scene names
// (the avatar's model and pictures, the pattern's picture) are there as
// saved, and the scene draws and saves again.
TEST_F(ProjectOpens, AnOpenLeavesNoArchiveItUnpackedAndTheSceneStillDrawsAndSaves)
{
    Tandrel::PatternList& patterns = Editor().GetPatternList();
    ASSERT_FALSE(patterns.IsEmpty());
    const QString picture = InFolder(QStringLiteral("look.png"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TANDREL_TEST_DATA_DIR "/textures/print.png"), picture));
    ASSERT_TRUE(Editor().LoadTexture({patterns[0]}, picture, false));
    // The files the scene names, by what each is, with their bytes.
    const auto named = [this] {
        std::map<QString, QByteArray> files {
            {QStringLiteral("avatar model"), Bytes(RecordPath(Tandrel::SceneFileAvatarModel))}};
        const QStringList pictures = AvatarPictures();
        for (int i = 0; i < pictures.size(); ++i)
            files[QStringLiteral("avatar picture %1").arg(i)] = Bytes(pictures[i]);
        Tandrel::PatternList& opened = Editor().GetPatternList();
        const Tandrel::Texture* texture = opened.IsEmpty() ? nullptr : opened[0]->GetTexture();
        files[QStringLiteral("pattern picture")] = texture != nullptr ? Bytes(texture->GetImagePath()) : QByteArray();
        return files;
    };
    const std::map<QString, QByteArray> saved = named();
    ASSERT_FALSE(saved.at(QStringLiteral("avatar model")).isEmpty());
    ASSERT_FALSE(saved.at(QStringLiteral("pattern picture")).isEmpty());
    const QString avatar = AvatarName();

    for (const char* name : {"first.ZPrj", "second.ZPrj"}) {
        SCOPED_TRACE(name);
        const QString project = InFolder(QLatin1String(name));
        m_Dialogs.Clear();
        SaveProject(project);
        ASSERT_TRUE(m_Dialogs.MessageTexts().empty()) << m_Dialogs.MessageTexts().front().toStdString();
        Reopen(project);
        ASSERT_TRUE(m_Dialogs.MessageTexts().empty()) << m_Dialogs.MessageTexts().front().toStdString();
        ASSERT_EQ(Window().GetTitleText(), QLatin1String(name));

        QStringList archives;
        for (const auto& [file, bytes] : WorkingFiles()) {
            if (bytes.startsWith("PK"))
                archives.append(file);
        }
        EXPECT_EQ(archives.join(QLatin1Char(' ')).toStdString(), "");
        EXPECT_EQ(AvatarName(), avatar);
        for (const auto& [what, bytes] : named())
            EXPECT_TRUE(saved.count(what) == 1 && saved.at(what) == bytes) << what.toStdString();
        EXPECT_EQ(named().size(), saved.size());
        Ticks(3);
        EXPECT_TRUE(m_Dialogs.MessageTexts().empty()) << m_Dialogs.MessageTexts().front().toStdString();
    }
}

// A package written when its pose was named after the whole package
// ("skirt.zpac.pos") opens as one with the Part's name ("skirt.pos") does:
// the garment, and the pose applied when asked for.
TEST_F(ProjectOpens, APackageWhosePoseIsNamedAfterTheWholePackageOpensWithItsPose)
{
    const QString older = InFolder(QStringLiteral("older.zpac"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TANDREL_TEST_DATA_DIR "/zpac/pose-named-after-package.zpac"), older));
    QStringList members = Unpack(older, QStringLiteral("members"));
    const QString pose = Member(members, QStringLiteral("/skirt.zpac.pos"));
    ASSERT_FALSE(pose.isEmpty());
    const QString renamed = QFileInfo(pose).path() + QStringLiteral("/skirt.pos");
    ASSERT_TRUE(QFile::rename(pose, renamed));
    members[members.indexOf(pose)] = renamed;
    const QString current = InFolder(QStringLiteral("current.zpac"));
    ASSERT_TRUE(Pack(current, members));

    const TandrelTest::Joints before = TakeJoints();
    std::vector<TandrelTest::Joints> posed;
    for (const QString& package : {current, older}) {
        SCOPED_TRACE(package.toStdString());
        QuitProgram();
        StartProgram();
        m_Dialogs.Clear();
        m_Dialogs.Answer(QString::fromLatin1(kSaveQuestion), QDialogButtonBox::No);
        m_Dialogs.Act("DialogPosFileLoad", [](QDialog&) { return static_cast<int>(QDialog::Accepted); });
        PickFile(package);
        Window().action_FileLoadCloth->trigger();
        EXPECT_TRUE(m_Dialogs.MessageTexts().empty()) << m_Dialogs.MessageTexts().front().toStdString();
        EXPECT_EQ(RecordPath(Tandrel::SceneFileGarment), package);
        EXPECT_FALSE(Editor().GetPatternList().IsEmpty());
        posed.push_back(TakeJoints());
        EXPECT_GT(Distance(posed.back(), before).farthest, 50.0f) << "the pose's raised arm";
    }
    ASSERT_EQ(posed.size(), 2u);
    EXPECT_EQ(Distance(posed[0], posed[1]).moved, 0);
}

// A saved project with a scene prop, each of whose members the open
// reads only once the scene is cleared made damaged in turn: a motion in a
// form other than the animation file, the scene prop, and the avatar set's
// arrangement files. Each is refused as a whole in one box naming the
// member, before anything loaded or anything in the working folder
// changes.
TEST_F(ProjectOpens, AProjectWithADamagedMotionScenePropOrArrangementFileIsRefusedBeforeAnythingChanges)
{
    ImportBoxProp();
    ASSERT_EQ(g_Library.GetKeyedFileRecords().size(), 1u);
    const QString saved = InFolder(QStringLiteral("p.ZPrj"));
    SaveProject(saved);
    ASSERT_TRUE(m_Dialogs.MessageTexts().empty()) << m_Dialogs.MessageTexts().front().toStdString();
    const QStringList members = Unpack(saved, QStringLiteral("saved"));
    ASSERT_EQ(Names(members).mid(0, 4),
        (QStringList {QStringLiteral("p.osw"), QStringLiteral("p__.avt"), QStringLiteral("p__.zpac"),
            QStringLiteral("box.dae")}));

    const QString parts = InFolder(QStringLiteral("parts"));
    ASSERT_TRUE(QDir().mkpath(parts));
    const auto part = [&](const QString& name, const QByteArray& bytes) {
        const QString path = parts + QLatin1Char('/') + name;
        EXPECT_TRUE(Write(path, bytes));
        return path;
    };
    // The avatar set with an arrangement file its descriptor names added.
    const auto withSetMember = [&](const QString& name, const QByteArray& bytes) {
        QStringList project = Unpack(saved, name);
        const QString set = Member(project, QStringLiteral("/p__.avt"));
        QStringList setMembers = Unpack(set, name + QStringLiteral("-set"));
        setMembers.append(part(name, bytes));
        EXPECT_TRUE(Pack(set, setMembers));
        const QString path = InFolder(name + QStringLiteral(".ZPrj"));
        EXPECT_TRUE(Pack(path, project));
        return path;
    };
    const QByteArray cutCache = QByteArray("POINTCACHE2\0\1\0\0\0", 16);
    const QByteArray cutMdd = QByteArray("\0\0\0\2", 4);
    const QByteArray badMotion = QByteArray("Tandrel Motion File Format 2|^^|not a motion");
    const QByteArray animation = "Animation: ";
    const QString damaged = QStringLiteral("Failed to load the Project(.ZPrj) file because its %1 \"%2\" is damaged.");
    const QString cache = QStringLiteral("Failed to load the cache file because it is damaged.");
    const struct {
        const char* name;
        QString project;
        QString message;
    } cases[] = {
        {"a point cache cut short",
            Repacked(saved, QStringLiteral("pc2"), animation, QStringLiteral("walk.pc2"),
                {part(QStringLiteral("walk.pc2"), cutCache)}),
            damaged.arg(QStringLiteral("motion"), QStringLiteral("walk.pc2")) + QLatin1Char('\n') + cache},
        {"an MDD cache cut short",
            Repacked(saved, QStringLiteral("mdd"), animation, QStringLiteral("walk.mdd"),
                {part(QStringLiteral("walk.mdd"), cutMdd)}),
            damaged.arg(QStringLiteral("motion"), QStringLiteral("walk.mdd")) + QLatin1Char('\n') + cache},
        {"a motion file of no motion",
            Repacked(saved, QStringLiteral("mtn"), animation, QStringLiteral("walk.mtn"),
                {part(QStringLiteral("walk.mtn"), badMotion)}),
            damaged.arg(QStringLiteral("motion"), QStringLiteral("walk.mtn"))
                + QStringLiteral("\nFailed to load the Motion file because this file is damaged.")},
        {"a scene prop of random bytes",
            [&] {
                QStringList project = Unpack(saved, QStringLiteral("prop"));
                EXPECT_TRUE(Write(Member(project, QStringLiteral("/box.dae")), Noise(61)));
                const QString path = InFolder(QStringLiteral("prop.ZPrj"));
                EXPECT_TRUE(Pack(path, project));
                return path;
            }(),
            damaged.arg(QStringLiteral("scene prop"), QStringLiteral("box.dae"))},
        {"arrangement surfaces of random bytes", withSetMember(QStringLiteral("p__.pan"), Noise(62)),
            damaged.arg(QStringLiteral("arrangement bounding volumes"), QStringLiteral("p__.pan"))},
        {"arrangement points of random bytes", withSetMember(QStringLiteral("p__.arr"), Noise(63)),
            damaged.arg(QStringLiteral("arrangement points"), QStringLiteral("p__.arr"))},
    };
    const Loaded loaded = TakeLoaded();
    ASSERT_NE(loaded.cloth, nullptr);
    ASSERT_FALSE(loaded.avatar.isEmpty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_Dialogs.Clear();
        m_Dialogs.Answer(QString::fromLatin1(kSaveQuestion), QDialogButtonBox::No);
        OpenProject(c.project);
        ASSERT_EQ(m_Dialogs.MessageTexts().size(), 1u);
        EXPECT_TRUE(m_Dialogs.MessageTexts().front().startsWith(c.message))
            << m_Dialogs.MessageTexts().front().toStdString();
        ExpectLoaded(loaded);
    }

    // The project as saved opens.
    Reopen(saved);
    EXPECT_TRUE(m_Dialogs.MessageTexts().empty()) << m_Dialogs.MessageTexts().front().toStdString();
    EXPECT_EQ(g_Library.GetKeyedFileRecords().size(), 1u);
    EXPECT_EQ(Window().GetTitleText(), QStringLiteral("p.ZPrj"));
}

// Damaged avatar files and projects, each opened through File › Open:
// every one is refused in one box that says what is damaged, and a refused
// project leaves File › Save As › Project proposing the project loaded.
TEST_F(ProjectOpens, EachDamagedFileSaysWhatIsDamagedInOneBoxAndTheSaveProposesTheLoadedProject)
{
    const QString loadedProject = InFolder(QStringLiteral("loaded.ZPrj"));
    SaveProject(loadedProject);
    Reopen(loadedProject);
    ASSERT_TRUE(m_Dialogs.MessageTexts().empty()) << m_Dialogs.MessageTexts().front().toStdString();
    ASSERT_EQ(Window().GetTitleText(), QStringLiteral("loaded.ZPrj"));

    // An avatar file, whole, cut short and with a member whose bytes no
    // longer match its checksum.
    const QString shipped = Tandrel::GetApplicationDirPath() + QStringLiteral("Model/Avatar/AVT/woman_west_V0_2_4.avt");
    const QByteArray avatarFile = Bytes(shipped);
    ASSERT_GT(avatarFile.size(), 1000);
    QByteArray flipped = avatarFile;
    // Inside the model's deflated data, which fills most of the file.
    const qsizetype middle = flipped.size() / 2;
    flipped[middle] = static_cast<char>(flipped[middle] ^ 0x55);
    const QStringList members = Unpack(loadedProject, QStringLiteral("members"));
    const QString package = Member(members, QStringLiteral("/loaded__.zpac"));
    const QByteArray packageBytes = Bytes(package);
    const auto projectWith = [&](const QString& name, const QString& member, const QByteArray& bytes) {
        QStringList project = Unpack(loadedProject, name);
        EXPECT_TRUE(Write(Member(project, member), bytes));
        const QString path = InFolder(name + QStringLiteral(".ZPrj"));
        EXPECT_TRUE(Pack(path, project));
        return path;
    };
    const QByteArray description = Bytes(members.value(0));
    const qsizetype avatarRecord = description.indexOf("AvatarModel: ");
    ASSERT_GT(avatarRecord, 0);

    const QString damagedAvatar = QStringLiteral("Failed to load the avatar file because this file is damaged.");
    const QString damaged = QStringLiteral("Failed to load the Project(.ZPrj) file because its %1 \"%2\" is damaged.");
    const struct {
        const char* name;
        QAction* action;
        QString path;
        QString message;
    } cases[] = {
        {"an avatar file cut short", Window().action_LoadAvatar,
            [&] {
                const QString path = InFolder(QStringLiteral("cut.avt"));
                EXPECT_TRUE(Write(path, avatarFile.left(avatarFile.size() / 2)));
                return path;
            }(),
            damagedAvatar},
        {"an avatar file with a damaged member", Window().action_LoadAvatar,
            [&] {
                const QString path = InFolder(QStringLiteral("flipped.avt"));
                EXPECT_TRUE(Write(path, flipped));
                return path;
            }(),
            damagedAvatar},
        {"a project whose package is cut short", Window().actionOpen_Project,
            projectWith(QStringLiteral("package"), QStringLiteral("/loaded__.zpac"),
                packageBytes.left(packageBytes.size() / 2)),
            damaged.arg(QStringLiteral("garment"), QStringLiteral("loaded__.zpac"))
                + QStringLiteral("\nFailed to load ZPac file")},
        {"a project whose avatar set is cut short", Window().actionOpen_Project,
            [&] {
                const QByteArray set = Bytes(Member(members, QStringLiteral("/loaded__.avt")));
                return projectWith(QStringLiteral("set"), QStringLiteral("/loaded__.avt"), set.left(set.size() / 2));
            }(),
            damaged.arg(QStringLiteral("avatar set"), QStringLiteral("loaded__.avt"))},
        {"a project whose description stops before its avatar record", Window().actionOpen_Project,
            projectWith(QStringLiteral("description"), QStringLiteral("/loaded.osw"), description.left(avatarRecord)),
            damaged.arg(QStringLiteral("description"), QStringLiteral("loaded.osw"))
                + QStringLiteral("\nFailed to read AvatarModel path")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_Dialogs.Clear();
        m_Dialogs.Answer(QString::fromLatin1(kSaveQuestion), QDialogButtonBox::No);
        PickFile(c.path);
        c.action->trigger();
        EXPECT_EQ(m_Dialogs.MessageTexts(), std::vector<QString> {c.message});
        EXPECT_EQ(Window().GetTitleText(), QStringLiteral("loaded.ZPrj"));

        // File › Save As › Project, cancelled: the name it proposes.
        QString proposed;
        m_Dialogs.Act("QFileDialog", [&proposed](QDialog& dialog) {
            const QStringList selected = static_cast<QFileDialog&>(dialog).selectedFiles();
            proposed = selected.isEmpty() ? QString() : selected.front();
            return static_cast<int>(QDialog::Rejected);
        });
        Window().actionSave_Project->trigger();
        EXPECT_EQ(QFileInfo(proposed).fileName(), QStringLiteral("loaded.ZPrj")) << proposed.toStdString();
    }
}

} // namespace
