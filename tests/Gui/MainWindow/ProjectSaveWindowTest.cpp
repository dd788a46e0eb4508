// The project save through File › Save As › Project, on the program as it
// starts, into a folder that holds a person's own files named like the
// files the save makes: they stay as they were whether the save fails or
// succeeds, nothing else is left beside the project, and the project opens
// as saved. And the opens and the save when this copy's temporary folder
// cannot be made: each says so and changes nothing.
#include "MainWindow/SceneTakes.h"
#include "MainWindow/StartedProgram.h"

#include "Common/Paths.h"
#include "Common/ZipArchive.h"
#include "Ingredient/Content/MatMesh.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Content/Material.h"
#include "Ingredient/Scene/Transformer3D.h"
#include "PatternEditor/Patterns/Pattern.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <iterator>
#include <map>

#include <unistd.h>

using Tandrel::g_Library;
using TandrelTest::Distance;
using TandrelTest::Joints;
using TandrelTest::LargestDistance;
using TandrelTest::TakeJoints;

namespace {

const char* const kSaveQuestion = "File not saved. Do you want to save?";

// Texts one a line, as a failed check shows them.
std::string Lines(const std::vector<QString>& texts)
{
    QStringList lines(texts.begin(), texts.end());
    return lines.join(QLatin1Char('\n')).toStdString();
}

class ProjectSaveWindow : public TandrelTest::StartedProgram {
protected:
    void SetUp() override
    {
        StartedProgram::SetUp();
        ASSERT_TRUE(m_Folder.isValid());
    }
    QString InFolder(const QString& name) const { return m_Folder.filePath(name); }

    static QByteArray Bytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void Write(const QString& path, const QByteArray& bytes)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) << path.toStdString();
    }
    // Every file and folder under the folder, by its path there, with its
    // bytes (none for a folder).
    static std::map<QString, QByteArray> Entries(const QString& folder)
    {
        std::map<QString, QByteArray> entries;
        QDirIterator all(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
            QDirIterator::Subdirectories);
        while (all.hasNext()) {
            const QFileInfo entry(all.next());
            entries[QDir(folder).relativeFilePath(entry.filePath())]
                = entry.isDir() ? QByteArray() : Bytes(entry.filePath());
        }
        return entries;
    }
    static QStringList Names(const std::map<QString, QByteArray>& entries)
    {
        QStringList names;
        for (const auto& [name, bytes] : entries)
            names.append(name);
        return names;
    }
    // The archive's member names, unpacked into a folder of their own.
    QStringList MemberNames(const QString& archive)
    {
        const QString folder = m_Runtime.filePath(QStringLiteral("members-%1").arg(++m_Unpacks)) + QLatin1Char('/');
        QStringList members;
        EXPECT_TRUE(QDir().mkpath(folder) && Tandrel::UnzipArchiveInto(archive, folder, members));
        QStringList names;
        for (const QString& member : members)
            names.append(QFileInfo(member).fileName());
        return names;
    }
    static QString AvatarName()
    {
        const Tandrel::Transformer3D* root = g_Library.GetAvatar().GetSkinRoot();
        return root != nullptr && !root->GetChildren().IsEmpty() ? root->GetChildren()[0]->GetName() : QString();
    }
    QStringList PatternNames()
    {
        QStringList names;
        for (const Tandrel::Pattern* pattern : Editor().GetPatternList())
            names.append(pattern->GetName());
        return names;
    }
    static std::vector<vec3> ClothPositions()
    {
        const Tandrel::ClothController* cloth = g_Library.GetClothController();
        return cloth != nullptr ? cloth->m_Positions : std::vector<vec3>();
    }

    // The next file chooser, once up as the modal window, gets the name
    // typed into its name box in the folder, and its Save button pressed.
    void TypeName(const QString& folder, const QString& name)
    {
        m_Dialogs.Act("QFileDialog", [folder, name](QDialog& dialog) {
            auto& chooser = static_cast<QFileDialog&>(dialog);
            chooser.setDirectory(folder);
            QTimer::singleShot(0, &chooser, [&chooser, name] {
                auto* nameBox = chooser.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                auto* buttons = chooser.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
                if (nameBox == nullptr || buttons == nullptr || buttons->button(QDialogButtonBox::Save) == nullptr) {
                    ADD_FAILURE() << "the chooser has no name box or Save button";
                    chooser.reject();
                    return;
                }
                nameBox->setFocus();
                QTest::keyClicks(nameBox, name);
                buttons->button(QDialogButtonBox::Save)->click();
            });
            return chooser.exec();
        });
    }

    QTemporaryDir m_Folder;
    int m_Unpacks = 0;
};

TEST_F(ProjectSaveWindow, APersonsFilesNamedLikeWhatTheSaveMakesStayWhetherItFailsOrSucceeds)
{
    // What the save makes (the description, the avatar set, the package,
    // the animation, and the files made to build them), and a few others.
    const char* const own[] = {"job.osw", "job__.avt", "job__.zpac", "job__.anm", "job.acs", "job__.pos", "job__.pac",
        "job__.zpac.pos", "job.png", "notes.txt"};
    const struct {
        const char* name;
        // A folder stands where the project is to be written.
        bool blocked;
    } cases[] = {{"a folder named like the project", true}, {"a save that succeeds", false}};
    ASSERT_FALSE(PatternNames().isEmpty());
    ASSERT_FALSE(AvatarName().isEmpty());
    // The scene as the project was saved.
    std::vector<vec3> positions;
    Joints joints;
    const QStringList working = Names(Entries(Tandrel::GetTempFolderPath()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = InFolder(QLatin1String(c.name));
        for (const char* name : own)
            Write(folder + QLatin1Char('/') + QLatin1String(name), QByteArray("the person's own ") + name);
        const QString project = folder + QStringLiteral("/job.ZPrj");
        if (c.blocked)
            Write(project + QStringLiteral("/inside.txt"), "kept");
        const std::map<QString, QByteArray> before = Entries(folder);
        positions = ClothPositions();
        joints = TakeJoints();
        ASSERT_FALSE(positions.empty());
        m_Dialogs.Clear();
        SaveProject(project);

        std::map<QString, QByteArray> after = Entries(folder);
        if (c.blocked) {
            ASSERT_EQ(m_Dialogs.MessageTexts().size(), 1u);
            EXPECT_TRUE(
                m_Dialogs.MessageTexts().front().startsWith(QStringLiteral("Failed to save ZPrj file - ") + project))
                << m_Dialogs.MessageTexts().front().toStdString();
        } else {
            EXPECT_EQ(Lines(m_Dialogs.MessageTexts()), "");
            EXPECT_TRUE(QFileInfo(project).isFile());
            after.erase(QStringLiteral("job.ZPrj"));
        }
        EXPECT_EQ(Names(after).join(QLatin1Char(' ')).toStdString(), Names(before).join(QLatin1Char(' ')).toStdString())
            << "nothing else is left beside the project";
        for (const auto& [name, bytes] : before)
            EXPECT_TRUE(after[name] == bytes) << name.toStdString() << " is as the person left it";
        // The save's own folder went with it.
        EXPECT_EQ(Names(Entries(Tandrel::GetTempFolderPath())).join(QLatin1Char(' ')).toStdString(),
            working.join(QLatin1Char(' ')).toStdString());
    }

    // The saved project opens as it was saved, its members its own.
    const QString project = InFolder(QStringLiteral("a save that succeeds/job.ZPrj"));
    EXPECT_EQ(MemberNames(project),
        (QStringList {QStringLiteral("job.osw"), QStringLiteral("job__.avt"), QStringLiteral("job__.zpac"),
            QStringLiteral("job__.anm")}));
    const QStringList patterns = PatternNames();
    const QString avatar = AvatarName();
    m_Dialogs.Answer(QString::fromLatin1(kSaveQuestion), QDialogButtonBox::No);
    Window().action_NewFile->trigger();
    ASSERT_TRUE(Editor().GetPatternList().IsEmpty());
    m_Dialogs.Clear();
    OpenProject(project);
    EXPECT_EQ(Lines(m_Dialogs.MessageTexts()), "");
    EXPECT_EQ(PatternNames(), patterns);
    EXPECT_EQ(AvatarName(), avatar);
    EXPECT_EQ(LargestDistance(ClothPositions(), positions), 0.0f);
    EXPECT_EQ(Distance(TakeJoints(), joints).moved, 0);
    EXPECT_EQ(Window().GetTitleText(), QStringLiteral("job.ZPrj"));
}

TEST_F(ProjectSaveWindow, ANameTypedWithoutASuffixOfItsKindDotsOrNotSavesWithItAndReopensAsSaved)
{
    ChooseZippedGarment();
    const struct {
        const char* name;
        QAction* save;
        QAction* open;
        const char* typed;
        const char* saved;
        // What the folder holds after the save.
        const char* entries;
    } cases[] = {
        {"File > Save As > Project", Window().actionSave_Project, Window().actionOpen_Project, "job", "job.ZPrj",
            "job.ZPrj"},
        // A dot in the name is no suffix of the kind; one of the kind in
        // another case is.
        {"File > Save As > Project", Window().actionSave_Project, Window().actionOpen_Project, "job.v2", "job.v2.ZPrj",
            "job.v2.ZPrj"},
        {"File > Save As > Project", Window().actionSave_Project, Window().actionOpen_Project, "J.Smith",
            "J.Smith.ZPrj", "J.Smith.ZPrj"},
        {"File > Save As > Project", Window().actionSave_Project, Window().actionOpen_Project, "client.2026",
            "client.2026.ZPrj", "client.2026.ZPrj"},
        {"File > Save As > Project", Window().actionSave_Project, Window().actionOpen_Project, "job.zprj", "job.zprj",
            "job.zprj"},
        // Its filter names the package and then its thumbnail.
        {"File > Save As > Garment, zipped", Window().action_FileSaveCloth, Window().action_FileLoadCloth, "look",
            "look.zpac", "look.png look.zpac"},
        {"File > Save As > Garment, zipped", Window().action_FileSaveCloth, Window().action_FileLoadCloth, "look.v2",
            "look.v2.zpac", "look.v2.png look.v2.zpac"},
    };
    const QStringList patterns = PatternNames();
    ASSERT_FALSE(patterns.isEmpty());
    const QString avatar = AvatarName();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ": " + c.typed);
        const QString folder = InFolder(QLatin1String(c.typed));
        ASSERT_TRUE(QDir().mkpath(folder));
        m_Dialogs.Clear();
        TypeName(folder, QLatin1String(c.typed));
        c.save->trigger();
        EXPECT_EQ(Lines(m_Dialogs.MessageTexts()), "");
        const QString saved = folder + QLatin1Char('/') + QLatin1String(c.saved);
        EXPECT_EQ(Names(Entries(folder)).join(QLatin1Char(' ')).toStdString(), c.entries);

        m_Dialogs.Answer(QString::fromLatin1(kSaveQuestion), QDialogButtonBox::No);
        Window().action_NewFile->trigger();
        ASSERT_TRUE(Editor().GetPatternList().IsEmpty());
        m_Dialogs.Clear();
        PickFile(saved);
        c.open->trigger();
        EXPECT_EQ(Lines(m_Dialogs.MessageTexts()), "");
        EXPECT_EQ(PatternNames(), patterns);
        EXPECT_EQ(AvatarName(), avatar);
    }
}

// The system's temporary folder set to a folder of the test's own for as
// long as the object lives. Once a session has taken it, Replace puts a
// file in its place, so that no folder can be made in it, whoever runs the
// test.
class OwnSystemTemporaryFolder {
public:
    explicit OwnSystemTemporaryFolder(const QString& path)
        : m_Path(path)
        , m_Old(qgetenv("TMPDIR"))
    {
        m_Made = QDir().mkpath(path);
        qputenv("TMPDIR", QFile::encodeName(path));
    }
    OwnSystemTemporaryFolder(const OwnSystemTemporaryFolder&) = delete;
    OwnSystemTemporaryFolder& operator=(const OwnSystemTemporaryFolder&) = delete;
    ~OwnSystemTemporaryFolder()
    {
        if (m_Replaced && QFile::remove(m_Path))
            QDir().rename(Aside(), m_Path);
        if (m_Old.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_Old);
    }
    bool IsMade() const { return m_Made; }
    // The folder moved aside, with the files of the scene in it.
    bool Replace()
    {
        if (!QDir().rename(m_Path, Aside()))
            return false;
        m_Replaced = true;
        QFile file(m_Path);
        return file.open(QIODevice::WriteOnly);
    }

private:
    QString Aside() const { return m_Path + QStringLiteral("-aside"); }

    QString m_Path;
    QByteArray m_Old;
    bool m_Made = false;
    bool m_Replaced = false;
};

TEST_F(ProjectSaveWindow, WithoutATemporaryFolderEachOpenAndTheSaveSaysSoAndChangesNothing)
{
    // A session that starts in a system temporary folder of the test's own
    // (File › Exit ends the one before), which goes while it runs.
    OwnSystemTemporaryFolder temporary(m_Runtime.filePath(QStringLiteral("system")));
    ASSERT_TRUE(temporary.IsMade());
    Window().action_AppExit->trigger();
    QuitProgram();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const QString folder = QDir::tempPath() + QStringLiteral("/trevik3d-") + QString::number(getpid());
    ASSERT_EQ(Tandrel::GetTempFolderPath(), folder + QLatin1Char('/'));

    const QString project = InFolder(QStringLiteral("sound.ZPrj"));
    SaveProject(project);
    ASSERT_TRUE(QFileInfo(project).isFile());
    const QByteArray saved = Bytes(project);
    const QString target = InFolder(QStringLiteral("other.ZPrj"));
    const QString package = InFolder(QStringLiteral("other.zpac"));
    ChooseZippedGarment();
    const QStringList patterns = PatternNames();
    ASSERT_FALSE(patterns.isEmpty());
    const QString avatar = AvatarName();
    ASSERT_FALSE(avatar.isEmpty());
    const Tandrel::ClothController* cloth = g_Library.GetClothController();
    const QString title = Window().GetTitleText();

    ASSERT_TRUE(temporary.Replace());
    ASSERT_FALSE(QFileInfo::exists(Tandrel::GetTempFolderPath()));
    const QString unmade = QStringLiteral("The temporary folder %1 cannot be made.").arg(folder);
    const struct {
        const char* name;
        QAction* action;
        QString file;
        QString message;
    } cases[] = {
        {"File > Open Project", Window().actionOpen_Project, project, unmade},
        {"File > Load Cloth", Window().action_FileLoadCloth,
            Tandrel::GetApplicationDirPath() + QStringLiteral("Samples/SampleSkirt.zpac"), unmade},
        {"File > Load Avatar", Window().action_LoadAvatar,
            Tandrel::GetApplicationDirPath() + QStringLiteral("Model/Avatar/AVT/woman_east_V0_1_9.avt"), unmade},
        {"File > Save As > Project", Window().actionSave_Project, target,
            QStringLiteral("Failed to save ZPrj file - ") + target + QLatin1Char('\n') + unmade},
        {"File > Save As > Garment, zipped", Window().action_FileSaveCloth, package, unmade},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QFileInfo::exists(c.file) || c.file == target || c.file == package) << c.file.toStdString();
        m_Dialogs.Clear();
        PickFile(c.file);
        c.action->trigger();
        EXPECT_EQ(Lines(m_Dialogs.MessageTexts()), c.message.toStdString());
        EXPECT_EQ(PatternNames(), patterns);
        EXPECT_EQ(AvatarName(), avatar);
        EXPECT_EQ(g_Library.GetClothController(), cloth);
        EXPECT_EQ(Window().GetTitleText(), title);
    }
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_FALSE(QFileInfo::exists(package));
    EXPECT_TRUE(Bytes(project) == saved);
    // The session ends, so that the next takes the temporary folder anew.
    Window().action_AppExit->trigger();
}

} // namespace

// Two pairs of OBJ scene props of one file name from different folders,
// each with an MTL file of that name, one pair named only ".obj", imported
// through File › Open › Scene Prop: the project stores each OBJ and its MTL
// apart, a name that is all suffix numbered with its suffix kept, and
// opened again each prop has its own shape with its own material.
TEST_F(ProjectSaveWindow, ScenePropsOfOneNameFromDifferentFoldersReopenEachWithItsOwnMaterial)
{
    const struct {
        const char* obj;
        QByteArray text;
        const char* mtl;
        QByteArray material;
        std::uint32_t faces;
        vec4 colour;
    } props[] = {
        {"a/chair.obj",
            "mtllib chair.mtl\nv 0 0 0\nv 100 0 0\nv 0 100 0\nv 0 0 100\nusemtl paint\n"
            "f 1 2 3\nf 1 3 4\nf 1 4 2\nf 2 4 3\n",
            "a/chair.mtl", "newmtl paint\nKd 1 0 0\n", 4, vec4(1.0f, 0.0f, 0.0f, 1.0f)},
        // Named as a relative path, with CR LF line ends.
        {"b/chair.obj",
            "mtllib ./chair.mtl\r\nv 0 0 0\r\nv 200 0 0\r\nv 0 200 0\r\nv 0 0 200\r\nv 200 200 200\r\n"
            "usemtl paint\r\nf 1 2 3\r\nf 1 3 4\r\nf 1 4 2\r\nf 2 4 3\r\nf 2 3 5\r\n",
            "b/chair.mtl", "newmtl paint\r\nKd 0 0 1\r\n", 5, vec4(0.0f, 0.0f, 1.0f, 1.0f)},
        {"c/.obj",
            "mtllib .mtl\nv 0 0 0\nv 300 0 0\nv 0 300 0\nv 0 0 300\nv 300 300 300\nusemtl paint\n"
            "f 1 3 2\nf 1 2 4\nf 1 4 3\nf 2 3 4\nf 2 5 3\nf 2 4 5\n",
            "c/.mtl", "newmtl paint\nKd 0 1 0\n", 6, vec4(0.0f, 1.0f, 0.0f, 1.0f)},
        {"d/.obj",
            "mtllib .mtl\nv 0 0 0\nv 400 0 0\nv 0 400 0\nv 0 0 400\nv 400 400 400\nusemtl paint\n"
            "f 1 3 2\nf 1 2 4\nf 1 4 3\nf 2 3 4\nf 2 5 3\nf 2 4 5\nf 3 5 4\n",
            "d/.mtl", "newmtl paint\nKd 1 1 0\n", 7, vec4(1.0f, 1.0f, 0.0f, 1.0f)},
        // A name holding the ", " the project save dialog shows the props
        // joined with.
        {"e/chair, red.obj",
            "mtllib chair, red.mtl\nv 0 0 0\nv 500 0 0\nv 0 500 0\nv 0 0 500\nv 500 500 500\nv 500 0 500\n"
            "usemtl paint\nf 1 3 2\nf 1 2 4\nf 1 4 3\nf 2 3 4\nf 2 5 3\nf 2 4 5\nf 3 5 4\nf 2 6 4\n",
            "e/chair, red.mtl", "newmtl paint\nKd 1 0 1\n", 8, vec4(1.0f, 0.0f, 1.0f, 1.0f)},
    };
    // The faces and the colour of every scene prop of the scene.
    const auto shown = [] {
        std::map<std::uint32_t, vec4> colours;
        for (const auto& [id, holder] : g_Library.GetKeyedObjects()) {
            Tandrel::Transformer3D* root = holder != nullptr ? holder->m_Root : nullptr;
            const auto* shape = root != nullptr && !root->GetSceneObjects().IsEmpty()
                ? dynamic_cast<const Tandrel::MatShape*>(root->GetSceneObjects()[0])
                : nullptr;
            if (shape != nullptr && !shape->Meshes().IsEmpty())
                colours[shape->GetPrimitiveCount()] = shape->Meshes()[0]->GetMaterial()->GetDiffuse();
        }
        return colours;
    };
    const std::size_t propsBefore = g_Library.GetKeyedObjects().size();
    for (const auto& prop : props) {
        Write(InFolder(QLatin1String(prop.obj)), prop.text);
        Write(InFolder(QLatin1String(prop.mtl)), prop.material);
        PickFile(InFolder(QLatin1String(prop.obj)));
        m_Dialogs.Act("DialogImportOBJ", [](QDialog& dialog) {
            static_cast<DialogImportOBJ&>(dialog).buttonBox->button(QDialogButtonBox::Ok)->click();
            return dialog.result();
        });
        Window().actionEnvironment->trigger();
    }
    ASSERT_EQ(g_Library.GetKeyedObjects().size(), propsBefore + std::size(props));
    const std::map<std::uint32_t, vec4> imported = shown();
    ASSERT_EQ(imported.size(), std::size(props));
    for (const auto& prop : props)
        ASSERT_EQ(imported.count(prop.faces), 1u) << prop.obj;

    const QString project = InFolder(QStringLiteral("props.ZPrj"));
    m_Dialogs.Clear();
    SaveProject(project);
    ASSERT_TRUE(m_Dialogs.MessageTexts().empty()) << Lines(m_Dialogs.MessageTexts());
    const QStringList members = MemberNames(project);
    for (const char* name :
        {"chair.obj", "chair.mtl", "chair-2.obj", "chair-2.mtl", ".obj", ".mtl", "-2.obj", "-2.mtl", "chair_red.obj",
            "chair_red.mtl"})
        EXPECT_EQ(members.count(QLatin1String(name)), 1)
            << name << ": " << members.join(QLatin1Char(' ')).toStdString();

    m_Dialogs.Answer(QString::fromLatin1(kSaveQuestion), QDialogButtonBox::No);
    Window().action_NewFile->trigger();
    m_Dialogs.Clear();
    OpenProject(project);
    EXPECT_TRUE(m_Dialogs.MessageTexts().empty()) << Lines(m_Dialogs.MessageTexts());
    const std::map<std::uint32_t, vec4> reopened = shown();
    for (const auto& prop : props) {
        SCOPED_TRACE(prop.obj);
        ASSERT_EQ(reopened.count(prop.faces), 1u);
        EXPECT_EQ(reopened.at(prop.faces), prop.colour);
        EXPECT_EQ(imported.at(prop.faces), prop.colour);
    }
}
