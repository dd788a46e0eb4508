// The hand-over to the outside renderer: its command line, the camera and
// backdrop figures, the prepared files, and a whole "Render" with a
// stand-in renderer that records the arguments it was started with.
#include "MainWindow/BuiltWindow.h"

#include "Common/Paths.h"
#include "Common/SettingsStore.h"
#include "Dialogs/Program/DialogOctane.h"
#include "Ingredient/Content/Camera.h"
#include "MainWindow/OctaneExport.h"
#include "MainWindow/OctaneWindow.h"
#include "MainWindow/StandInRenderer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <numbers>

using TandrelTest::OctaneWindow;
using TandrelTest::StandInRenderer;

namespace {

// A fixed command whose values can be told apart in the argument list: width 1000 and height 800
// differ, so swapping them would show, and eye and target differ only in z, 3 against 2.
Tandrel::OctaneCommand SampleCommand(bool exitAfterRender)
{
    Tandrel::OctaneCommand command;
    command.exitAfterRender = exitAfterRender;
    command.exportedMesh = QStringLiteral("/w/tmp.obj");
    command.meshName = QStringLiteral("avatar.obj");
    // The trailing space is deliberate: the text has to reach the argument list unchanged, so
    // trimming or a round trip through a number would turn "400 " into "400" and fail the
    // comparison.
    command.samples = QStringLiteral("400 ");
    command.camera.eye = vec3(0.0f, 0.92f, 3.0f);
    command.camera.target = vec3(0.0f, 0.92f, 2.0f);
    command.camera.up = vec3(0.0f, 1.0f, 0.0f);
    command.camera.fieldOfView = 40.0f;
    command.outputImage = QStringLiteral("/out/render.png");
    command.filmWidth = QStringLiteral("1000");
    command.filmHeight = QStringLiteral("800");
    command.sceneCopy = QStringLiteral("/w/avatar.ocs");
    return command;
}

// With w = 1 the point is turned and shifted; with w = 0 the translation column drops out and only
// the turn is left. The result is not divided by its own w, which holds for rotations and
// translations but not for a projection.
vec3 Moved(const mat4& m, const vec3& p, float w)
{
    const vec4 r = m * vec4(p.x, p.y, p.z, w);
    return vec3(r.x, r.y, r.z);
}

// The tolerance is absolute, which suits values of a few units. EXPECT rather than ASSERT lets one
// failing row report all three axes, each labelled with the row's name.
void ExpectNear(const vec3& actual, const vec3& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

} // namespace

TEST(OctaneArguments, ThirtyFiveElementsOrThirtySixWithExitFirstEachTextAsTyped)
{
    const QStringList plain = Tandrel::OctaneArguments(SampleCommand(false));
    ASSERT_EQ(plain.size(), 35);
    // Order matters as much as content, because the render tests below read this list by index:
    // mesh path at 2, field of view at 8, eye z, y, x at 22, 24, 26, output at 28, film height at
    // 31, scene copy last at 34.
    const QStringList expected = {QStringLiteral("-q "), QStringLiteral("-r "), QStringLiteral("/w/tmp.obj"),
        QStringLiteral("-m "), QStringLiteral("avatar.obj"), QStringLiteral("-s "), QStringLiteral("400 "),
        QStringLiteral("--cam-fov"), QStringLiteral("40"), QStringLiteral("--cam-up-z"), QStringLiteral("0"),
        QStringLiteral("--cam-up-y"), QStringLiteral("1"), QStringLiteral("--cam-up-x"), QStringLiteral("0"),
        QStringLiteral("--cam-target-z"), QStringLiteral("2"), QStringLiteral("--cam-target-y"), QStringLiteral("0.92"),
        QStringLiteral("--cam-target-x"), QStringLiteral("0"), QStringLiteral("--cam-pos-z"), QStringLiteral("3"),
        QStringLiteral("--cam-pos-y"), QStringLiteral("0.92"), QStringLiteral("--cam-pos-x"), QStringLiteral("0"),
        QStringLiteral("-o "), QStringLiteral("/out/render.png"), QStringLiteral(" "), QStringLiteral("--film-height "),
        QStringLiteral("800"), QStringLiteral("--film-width "), QStringLiteral("1000"),
        QStringLiteral("/w/avatar.ocs")};
    EXPECT_EQ(plain, expected);
    // The space belongs to the element itself: "-q " is three characters, not a two-character flag
    // followed by a separator.
    EXPECT_EQ(plain[0].size(), 3);
    EXPECT_EQ(plain[29], QStringLiteral(" "));

    const QStringList exiting = Tandrel::OctaneArguments(SampleCommand(true));
    ASSERT_EQ(exiting.size(), 36);
    EXPECT_EQ(exiting[0], QStringLiteral("-e"));
    // The exit flag goes in front and moves everything else up by one, so the lone space at 29 is
    // found at 30. Code that reads arguments by index has to know which form it holds.
    EXPECT_EQ(exiting.mid(1), plain);
    EXPECT_EQ(exiting[30], QStringLiteral(" "));
}

TEST(OctaneArguments, NumbersHaveSixSignificantDigitsInTheShorterForm)
{
    // Fixed notation holds for -0.001, while 1e-7 and 123456789 switch to an exponent of at least
    // two digits. Six digits round 123456789 to 1.23457e+08, and trailing zeros go, so 40 has no
    // decimal point.
    const std::pair<float, const char*> rows[] = {{40.0f, "40"}, {0.92f, "0.92"}, {-0.001f, "-0.001"},
        {1.0e-7f, "1e-07"}, {123456789.0f, "1.23457e+08"}, {1.0f / 3.0f, "0.333333"}, {0.0f, "0"}};
    for (const auto& [value, text] : rows)
        EXPECT_EQ(Tandrel::OctaneNumber(value), QLatin1String(text)) << text;
}

TEST(OctaneCamera, TheHorizontalFieldOfViewFollowsTheFilmsAspect)
{
    EXPECT_EQ(Tandrel::OctaneNumber(Tandrel::HorizontalFieldOfView(40.0f, 1000.0f, 1000.0f)), QStringLiteral("40"));
    const float wide = Tandrel::HorizontalFieldOfView(40.0f, 2000.0f, 1000.0f);
    // Half the vertical angle goes through the tangent, is scaled by width over height, and comes
    // back. For 40 degrees at 2:1: tan 20 is about 0.364, doubled 0.728, whose arctangent is about
    // 36.05 degrees, so the full angle is about 72.1. Scaling the angle itself would wrongly give
    // 80.
    const float expected = 2.0f * std::atan(2.0f * std::tan(20.0f * std::numbers::pi_v<float> / 180.0f)) * 180.0f
        / std::numbers::pi_v<float>;
    EXPECT_NEAR(wide, expected, 1e-4f);
    // A film taller than it is wide narrows the angle: at 1:2 the same steps give about 20.6
    // degrees.
    EXPECT_LT(Tandrel::HorizontalFieldOfView(40.0f, 500.0f, 1000.0f), 40.0f);
}

TEST(OctaneBackdrop, ThePlacementTurnsTheModelsForwardOntoTheViewAndStandsBeyondTheEye)
{
    struct Row {
        const char* what;
        vec3 eye;
        vec3 direction;
        vec3 reference;
        vec3 forward; // where the model's -z axis ends
        vec3 position;
    };
    // The position is the eye's horizontal place pushed one unit further from the reference point,
    // at height 0 in these rows whatever the eye's height. In the oblique row the offset (1, 0, 1)
    // has unit direction 0.707 on both axes, giving 1.707. The view direction loses its y part and
    // is normalised again, so (-0.5, -0.2, -0.5) becomes (-0.707, 0, -0.707).
    const Row rows[] = {
        {"front view", {0.0f, 0.92f, 3.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f},
            {0.0f, 0.0f, 4.0f}},
        {"right view", {3.0f, 1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f},
            {4.0f, 0.0f, 0.0f}},
        {"oblique view", {1.0f, 1.0f, 1.0f}, {-0.5f, -0.2f, -0.5f}, {0.0f, 0.0f, 0.0f},
            {-std::sqrt(0.5f), 0.0f, -std::sqrt(0.5f)}, {1.0f + std::sqrt(0.5f), 0.0f, 1.0f + std::sqrt(0.5f)}},
        // Straight down: no horizontal direction, so (1, 0, 0); the eye
        // above the reference point: no horizontal offset, so (1, 0, 0).
        {"straight down above the reference", {0.2f, 2.0f, 0.5f}, {0.0f, -1.0f, 0.0f}, {0.2f, 0.0f, 0.5f},
            {1.0f, 0.0f, 0.0f}, {1.2f, 0.0f, 0.5f}},
    };
    for (const Row& row : rows) {
        const mat4 m = Tandrel::BackdropPlacement(row.eye, row.direction, row.reference);
        // A direction, hence w = 0: with w = 1 the placement's shift would be added to it.
        ExpectNear(Moved(m, vec3(0.0f, 0.0f, -1.0f), 0.0f), row.forward, row.what);
        ExpectNear(Moved(m, vec3(0.0f, 0.0f, 0.0f), 1.0f), row.position, row.what);
        // A rotation about y: up stays up.
        ExpectNear(Moved(m, vec3(0.0f, 1.0f, 0.0f), 0.0f), vec3(0.0f, 1.0f, 0.0f), row.what);
    }
}

TEST(OctanePreparedFiles, EachChoiceNamesItsSceneMeshAndBackdropAndTheyAreInstalled)
{
    struct Row {
        int avatar;
        int scene;
        const char* files[3];
    };
    // The first index picks the figure and the second the surroundings. Figure 1 has scenes of its
    // own but shares the meshes of figure 0, and the backdrop depends on the second index alone,
    // with an empty name where there is none.
    const Row rows[] = {
        {0, 0, {"bg_light_avatar.ocs", "bg_light_avatar.obj", "background.obj"}},
        {0, 1, {"light_avatar.ocs", "light_avatar.obj", "illumination.obj"}},
        {0, 2, {"avatar.ocs", "avatar.obj", ""}},
        {1, 0, {"bg_light_manikin.ocs", "bg_light_avatar.obj", "background.obj"}},
        {1, 1, {"light_manikin.ocs", "light_avatar.obj", "illumination.obj"}},
        {1, 2, {"manikin.ocs", "avatar.obj", ""}},
        {2, 0, {"bg_light.ocs", "bg_light.obj", "background.obj"}},
        {2, 1, {"light.ocs", "light.obj", "illumination.obj"}},
        {2, 2, {"empty.ocs", "empty.obj", ""}},
    };
    const QString prepared = Tandrel::GetApplicationDirPath() + QLatin1String("Octane/");
    for (const Row& row : rows) {
        const DialogOctane::SceneFiles files = DialogOctane::PreparedFiles(row.avatar, row.scene);
        EXPECT_EQ(files.scene, QLatin1String(row.files[0]));
        EXPECT_EQ(files.mesh, QLatin1String(row.files[1]));
        EXPECT_EQ(files.backdrop, QLatin1String(row.files[2]));
        for (const QString& name : {files.scene, files.mesh, files.backdrop}) {
            // An empty name joined to the folder would only ask whether the folder itself exists,
            // which says nothing about a file.
            if (!name.isEmpty()) {
                EXPECT_TRUE(QFile::exists(prepared + name)) << name.toStdString();
            }
        }
    }
}

// The two working copies are treated differently: the scene is overwritten on a render, while a
// mesh already there is kept. Planting recognisable old contents for both before the click makes
// each rule visible.
TEST_F(OctaneWindow, RenderStartsTheRendererWithFreshCopiesAndNoStaleMesh)
{
    StandInRenderer renderer;
    const QString working = Tandrel::GetTempFolderPath();
    const QString prepared = Tandrel::GetApplicationDirPath() + QLatin1String("Octane/");
    // What an earlier export and an older installation left behind.
    WriteFile(working + QLatin1String("tmp.obj"), "o stale\n");
    WriteFile(working + QLatin1String("tmp.mtl"), "newmtl stale\n");
    WriteFile(working + QLatin1String("empty.ocs"), "old scene");
    WriteFile(working + QLatin1String("empty.obj"), "old mesh");
    ShowWindow();

    DialogOctane& options = OpenOptions();
    options.exePathEdit->setText(renderer.Program());
    options.oupPutPathEdit->setText(renderer.Output());
    Type(*options.WidthLineEdit, QStringLiteral("1000"));
    Type(*options.HeightLineEdit, QStringLiteral("1000"));
    Type(*options.SampleLineEdit, QStringLiteral("16"));
    // Index 2 in both boxes selects empty.ocs and empty.obj with no backdrop, so with no garment
    // either there is nothing to export.
    options.AvatarMetarialCombo->setCurrentIndex(2);
    options.SceneCombo->setCurrentIndex(2);
    options.exitCheckBox->setChecked(false);
    options.okButton->click();
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(TandrelTest::MessageTexts().empty()) << TandrelTest::MessageTexts().front().toStdString();

    const QStringList arguments = renderer.Arguments(10000);
    // Later lines index up to 34, so a shorter list has to end the test here.
    ASSERT_EQ(arguments.size(), 35);
    EXPECT_EQ(arguments[2], working + QLatin1String("tmp.obj"));
    EXPECT_EQ(arguments[4], QStringLiteral("empty.obj"));
    EXPECT_EQ(arguments[6], QStringLiteral("16"));
    EXPECT_EQ(arguments[29], QStringLiteral(" "));
    EXPECT_EQ(arguments[31], QStringLiteral("1000"));
    EXPECT_EQ(arguments[34], working + QLatin1String("empty.ocs"));
    EXPECT_EQ(arguments[28], renderer.Output());

    // The camera as the 3D view holds it, in metres; a square film keeps
    // the vertical angle.
    const Tandrel::Camera& camera = *Window().GetView3D()->GetCamera();
    // The scene works in millimetres, so an eye height of 920 is passed as 0.92. The comparisons
    // are between formatted texts and therefore agree to six significant digits.
    const vec3 eye = camera.GetEyePosition() * 0.001f;
    EXPECT_EQ(arguments[26], Tandrel::OctaneNumber(eye.x));
    EXPECT_EQ(arguments[24], Tandrel::OctaneNumber(eye.y));
    EXPECT_EQ(arguments[22], Tandrel::OctaneNumber(eye.z));
    EXPECT_EQ(arguments[8], Tandrel::OctaneNumber(camera.GetFieldOfView()));

    // No shapes: nothing exported, and the earlier mesh is gone.
    EXPECT_FALSE(QFile::exists(working + QLatin1String("tmp.obj")));
    EXPECT_FALSE(QFile::exists(working + QLatin1String("tmp.mtl")));
    EXPECT_EQ(ReadFile(working + QLatin1String("empty.ocs")), ReadFile(prepared + QLatin1String("empty.ocs")));
    EXPECT_EQ(ReadFile(working + QLatin1String("empty.obj")), QByteArray("old mesh"))
        << "a mesh copy from an earlier export stays as it was";
    EXPECT_FALSE(options.isVisible());

    // Without an earlier copy the prepared mesh is copied.
    ASSERT_TRUE(QFile::remove(working + QLatin1String("empty.obj")));
    // The first render has left its record; unless that is dropped, the 35 arguments counted below
    // could still be the first run's.
    renderer.Forget();
    // Nothing is entered again: this second run relies on the dialog still holding the paths and
    // choices of the first.
    OpenOptions().okButton->click();
    ASSERT_EQ(renderer.Arguments(10000).size(), 35);
    EXPECT_EQ(ReadFile(working + QLatin1String("empty.obj")), ReadFile(prepared + QLatin1String("empty.obj")));
}

TEST_F(OctaneWindow, ARendererThatDoesNotStartIsSaidWithTheSystemsReason)
{
    StandInRenderer renderer;
    // Executable, so it passes the check, but with no interpreter line the
    // system cannot start it.
    const QString script = renderer.Folder() + QStringLiteral("/no-interpreter");
    // If anything did run these lines, a shell for instance, a record would appear, and the empty
    // argument list expected at the end would fail.
    WriteFile(script, "echo rendered > \"$TANDREL_RENDERER_RECORD\"\n");
    ASSERT_TRUE(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ShowWindow();
    DialogOctane& options = OpenOptions();
    options.exePathEdit->setText(script);
    options.oupPutPathEdit->setText(renderer.Output());
    options.okButton->click();
    const std::vector<QString> texts = TandrelTest::MessageTexts();
    ASSERT_EQ(texts.size(), 1u);
    // Splitting yields at least one element even without a line break, so front() can be read
    // before the size is checked. The first line names the program and the second carries the
    // reason.
    const QStringList lines = texts.front().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.front(), QStringLiteral("The renderer did not start: ") + script);
    ASSERT_EQ(lines.size(), 2) << texts.front().toStdString();
    EXPECT_FALSE(lines[1].isEmpty());
    EXPECT_TRUE(renderer.Arguments(500).isEmpty());
}

TEST_F(OctaneWindow, TheFrontCameraWithoutAvatarGivesTheRenderersStandardView)
{
    // A slot still listed as awaited would leave the menu action without effect on the camera, so
    // the figures below would mean nothing; the test is skipped instead of failing.
    if (std::find(Window().GetAwaitedConnections().begin(), Window().GetAwaitedConnections().end(),
            QStringLiteral("View3D::OnCamFront()"))
        != Window().GetAwaitedConnections().end())
        GTEST_SKIP() << "the 3D window's camera slots have not landed";
    StandInRenderer renderer;
    ShowWindow();
    Window().action_CamFront->trigger();
    DialogOctane& options = OpenOptions();
    options.exePathEdit->setText(renderer.Program());
    options.oupPutPathEdit->setText(renderer.Output());
    options.exitCheckBox->setChecked(true);
    options.okButton->click();
    const QStringList arguments = renderer.Arguments(10000);
    ASSERT_EQ(arguments.size(), 36);
    // The exit box is ticked, so every index is one higher than in the plain list: the eye's z
    // flag sits at 22 instead of 21, and the target's z value at 17 instead of 16.
    EXPECT_EQ(arguments.mid(22, 6),
        (QStringList {QStringLiteral("--cam-pos-z"), QStringLiteral("3"), QStringLiteral("--cam-pos-y"),
            QStringLiteral("0.92"), QStringLiteral("--cam-pos-x"), QStringLiteral("0")}));
    EXPECT_EQ(arguments[17], QStringLiteral("2"));
}

TEST_F(OctaneWindow, WithoutAnExecutableRendererNothingStartsAndTheOptionsComeBack)
{
    StandInRenderer renderer;
    const QString notExecutable = renderer.NotExecutableCopy();
    // Three ways to be refused: no path, a file without execute permission, and a folder. The
    // folder matters because folders usually carry the execute bit on Unix, so testing that bit
    // alone would let it through.
    for (const QString& program : {QString(), notExecutable, renderer.Folder()}) {
        // Each round expects exactly one message, so those of the round before must go first.
        TandrelTest::MessageBoxes().Clear();
        DialogOctane& options = OpenOptions();
        options.exePathEdit->setText(program);
        options.oupPutPathEdit->setText(renderer.Output());
        options.okButton->click();
        EXPECT_EQ(
            TandrelTest::MessageTexts(), (std::vector<QString> {QStringLiteral("Invalid Octane Executable path")}))
            << program.toStdString();
        EXPECT_TRUE(options.isVisible());
    }
    // Called directly, the window refuses a program it cannot run as well.
    ShowWindow();
    Window().GetOctaneDialog()->exePathEdit->setText(notExecutable);
    // No OK click happens on this route, so the program path and the scene files are set by hand
    // before the window is asked to render.
    Window().GetOctaneDialog()->SelectSceneFiles();
    Window().RenderWithOctane(true);
    // The record is not cleared anywhere in this test, so an empty list covers the three clicks as
    // well as the direct call.
    EXPECT_TRUE(renderer.Arguments(500).isEmpty());
}

TEST_F(OctaneWindow, TheGarmentAndTheBackdropAreExportedInMetresAndAFailedExportStartsNothing)
{
    Dress(true);
    ShowWindow();
    StandInRenderer renderer;
    const QString working = Tandrel::GetTempFolderPath();
    const QString exported = working + QLatin1String("tmp.obj");
    DialogOctane& options = OpenOptions();
    options.exePathEdit->setText(renderer.Program());
    options.oupPutPathEdit->setText(renderer.Output());
    options.AvatarMetarialCombo->setCurrentIndex(2);
    options.SceneCombo->setCurrentIndex(0);
    options.okButton->click();
    // The exit box is not touched here; 35 elements rely on it being unticked once the settings
    // are cleared.
    ASSERT_EQ(renderer.Arguments(10000).size(), 35);

    QFile mesh(exported);
    ASSERT_TRUE(mesh.open(QIODevice::ReadOnly));
    int vertices = 0;
    float lowest = 1e9f;
    float highest = -1e9f;
    for (const QByteArray& line : mesh.readAll().split('\n')) {
        // The space after the v keeps out normals and texture coordinates, whose lines begin with
        // "vn" and "vt".
        if (!line.startsWith("v "))
            continue;
        ++vertices;
        // Split at spaces, "v 0.1 0.85 0.2" has its height at position 2, giving 0.85. On a line
        // too short for that, value() returns an empty array, which converts to 0.
        const float y = line.split(' ').value(2).toFloat();
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
    }
    // The garment's vertices and the eight of the floor and wall.
    EXPECT_GT(vertices, 8 + 20);
    // In metres: the skirt within two metres of the floor, the backdrop's
    // wall (5000 mm in its file, as the scene) five metres high.
    EXPECT_GT(highest, 2.0f);
    EXPECT_LT(highest, 5.5f);
    EXPECT_GT(lowest, -0.5f);
    EXPECT_TRUE(QFile::exists(working + QLatin1String("tmp.mtl")));

    // A folder where the mesh goes: the export fails, says so, and the
    // renderer is not started.
    mesh.close();
    // The file has to go first, since a folder cannot be created under a name already in use. It
    // was closed above because some systems refuse to remove an open file.
    ASSERT_TRUE(QFile::remove(exported));
    ASSERT_TRUE(QDir().mkdir(exported));
    renderer.Forget();
    TandrelTest::MessageBoxes().Clear();
    OpenOptions().okButton->click();
    EXPECT_FALSE(TandrelTest::MessageTexts().empty());
    EXPECT_TRUE(renderer.Arguments(1000).isEmpty());
    // Frees the name again, so a later export to this path does not run into the folder. rmdir
    // removes the folder only if it is empty.
    QDir().rmdir(exported);
}

TEST_F(OctaneWindow, ARendererNamedWithoutAFolderIsTheFileThatWasCheckedNotOneOnTheSearchPath)
{
    StandInRenderer renderer;
    const QString copy = renderer.Folder() + QStringLiteral("/renderer");
    ASSERT_TRUE(QFile::copy(StandInRenderer::Program(), copy));
    ASSERT_TRUE(QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString previous = QDir::currentPath();
    // The current folder belongs to the whole process, so it is put back as soon as the arguments
    // are read and before the closing expectations.
    ASSERT_TRUE(QDir::setCurrent(renderer.Folder()));
    ShowWindow();
    DialogOctane& options = OpenOptions();
    // QProcess looks up a bare name on the search path, whereas a file check resolves it against
    // the current folder. The copy exists only in that folder, so the render succeeds only if the
    // checked file's full location is what gets started.
    options.exePathEdit->setText(QStringLiteral("renderer"));
    options.oupPutPathEdit->setText(renderer.Output());
    options.okButton->click();
    const QStringList arguments = renderer.Arguments(10000);
    QDir::setCurrent(previous);
    EXPECT_TRUE(TandrelTest::MessageTexts().empty());
    EXPECT_EQ(arguments.size(), 35);
}
