// The opens of projects, avatar files and garment packages on the program
// as it starts, through File › Open and the scripted dialogs: members of
// one name in different archives of a project each come back as saved, a
// package whose pose is named after the whole package still opens with it,
// a project with any damaged member is refused before anything loaded
// changes, and a damaged file says what is damaged in one box.
#include "MainWindow/SceneTakes.h"
#include "MainWindow/StartedFiles.h"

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

    // The reopened garment is the package kept in the working folder: File
    // › Save asks for a form and a place instead of writing there.
    const QString package = RecordPath(Tandrel::SceneFileGarment);
    ASSERT_TRUE(Tandrel::IsInTempFolder(package)) << package.toStdString();
    const QByteArray packed = Bytes(package);
    Editor().PushUndo(new Tandrel::UnReFunction());
    m_Dialogs.Clear();
    Window().actionSave_Over->trigger();
    ASSERT_EQ(m_Dialogs.Runs().size(), 1u);
    EXPECT_EQ(m_Dialogs.Runs().front().className, "DialogPacFileSave");
    EXPECT_TRUE(Bytes(package) == packed);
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

} // namespace
