/*
 * Drapes a sample skirt on an avatar, records it through a motion, writes the result in the
 * program's file formats and compares what each file gives back. LoadAvatar, DrapeSkirt and
 * RecordMotion have to succeed in that order before WriteAndReopen: the skirt needs the avatar's
 * board and the recording needs the built cloth. RecordMotion leaves positions and times in
 * m_Frames and m_FrameTimes, which the sequence, cache and animation checks compare with. The
 * garment and project checks clear the scene and compare SceneState captures instead, so they run
 * last. Messages of the program collect in m_Messages until TakeMessages moves them into a step's
 * failure text or a file's differences.
 */
#include "DrapeSceneFiles.h"

#include "Avatar/Avatar.h"
#include "Avatar/SkinController.h"
#include "Cloth/ClothController.h"
#include "Common/MessageBoxBackend.h"
#include "Common/Paths.h"
#include "Common/Units.h"
#include "Files/ExchangeRoundTrip.h"
#include "Files/Garment/GarmentFile.h"
#include "Files/Mesh/MeshExportOptions.h"
#include "Files/Mesh/ObjLoader.h"
#include "Files/Mesh/VertexCacheReaders.h"
#include "Files/SceneComparison.h"
#include "GuiBase/SceneGraph.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Animation/DeformableBodyAnimation.h"
#include "Ingredient/Animation/JointNameMap.h"
#include "Ingredient/Content/Pan.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Shapes/PrintTexture.h"

#include <QDir>
#include <QFileInfo>

namespace Tandrel {

namespace {

// A reopened garment must put back measurements that were changed (cm).
constexpr float kMeasurementDisturbance = 2.0f;
// The frame rate of the exchange files' frame numbers.
constexpr float kCacheFrameRate = 30.0f;
// g_RunMode of the 3D view while the cloth simulates.
constexpr int kSimulationRunMode = 1;

// Text for the printed line only. What is really compared is chosen by the aspects passed to
// SceneComparison, so a change there needs a change here too.
const char* const kGarmentAspects = "patterns, textures and prints, cloth, measurements, avatar";
const char* const kFrameAspects = "cloth frames";
// Images the program ships, relative to its folder: the front panel's
// texture and the back panel's print.
const char* const kPatternTexture = "Model/Cloth/c0.png";
// The folder name is spelled as UTF-8 bytes, so the path has to go through QString::fromUtf8, as
// in DressSkirt; fromLatin1 would name another folder.
const char* const kPrintImage = "Model/Texture/\xec\xb2\xb4\xed\x81\xac/jrsy28_1.jpg";
// The print's size (mm), centred on the back panel.
constexpr float kPrintWidth = 120.0f;
constexpr float kPrintHeight = 90.0f;

// For printed lines only; the paths handed to loaders and savers keep Qt's forward slashes.
QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The frames one after the other, as one position list.
std::vector<vec3> Concatenated(const std::vector<std::vector<vec3>>& frames)
{
    // The borders between frames are lost: two frames of 3 vertices and one frame of 6 give the
    // same list. The cache and animation checks therefore compare the frame counts apart from the
    // positions.
    std::vector<vec3> all;
    for (const std::vector<vec3>& frame : frames)
        all.insert(all.end(), frame.begin(), frame.end());
    return all;
}

// A data file of the settings: beside the program unless absolute.
QString DataPath(const QString& path)
{
    // The two parts are joined as they are, with no separator put between them.
    return QFileInfo(path).isAbsolute() ? path : GetApplicationDirPath() + path;
}

// Frames count from 0 but files from 1, with seven digits: frame 0 of the stem "skirt" is
// "skirt_0000001.obj". The names must agree with those ExportObjSequence writes, since
// CheckObjSequence finds the files by them.
QString SequenceFileName(const QString& stem, std::size_t frame)
{
    return stem + QStringLiteral("_%1.obj").arg(frame + 1, 7, 10, QLatin1Char('0'));
}

} // namespace

// An empty list of differences is the only sign of success, here and for the caller that works out
// the exit status; the aspects are printed only in that case.
QString DrapeSceneFiles::FileCheck::Line() const
{
    const QString name = QFileInfo(path).fileName();
    // Both values go into one arg call, which fills the places in a single pass: a "%2" within a
    // file name is not taken for a place to fill.
    if (differences.isEmpty())
        return QStringLiteral("%1: identical (%2)").arg(name, aspects);
    return QStringLiteral("%1: %2").arg(name, SceneComparison::Describe(differences));
}

// The message backend is exchanged first, so that messages raised while the drape is being made
// are collected as well. The editor is then tied to the 2D view, in both directions, and to the
// scene root; the destructor has to undo each of these ties.
DrapeSceneFiles::DrapeSceneFiles(const Settings& settings, Output print)
    : m_Settings(settings)
    , m_Print(std::move(print))
{
    m_PreviousMessages = SetMessageBoxBackend(&m_Messages);
    // Reads the member, not the parameter, as the rest of the class does; the drape must exist
    // before its view and its garment's editor can be connected below.
    m_Drape = std::make_unique<SampleDrape>(m_Settings.particleDistance, true);
    m_Drape->GetView().SetMainFrame(this);
    m_View2D.SetMainFrame(this);
    PatternEditor& editor = m_Drape->GetGarment().GetEditor();
    editor.SetView(&m_View2D);
    m_View2D.SetPatternEditor(&editor);
    // The loaders find the pattern window's editor under the scene root.
    g_Library.GetRoot().AddChild(&editor);
}

// Takes the scene apart while the message backend is still this object's own, and gives the
// previous one back as the last step, so messages from the clearing do not reach it.
DrapeSceneFiles::~DrapeSceneFiles()
{
    PatternEditor& editor = m_Drape->GetGarment().GetEditor();
    m_Drape->GetView().ClearCloth();
    g_Library.GetMotion().DeleteAllInstances();
    // The editor is reached through m_Drape, so it leaves the scene root and the 2D view before
    // m_Drape is reset; afterwards the reference must not be used.
    g_Library.GetRoot().RemoveChild(&editor);
    editor.SetView(nullptr);
    m_View2D.SetPatternEditor(nullptr);
    m_Drape.reset();
    // The avatar's nodes hold its skin controllers: they go before the
    // scene root releases its lists.
    g_Library.GetAvatar().Clear();
    SetMessageBoxBackend(m_PreviousMessages);
}

// Valid only while m_Drape exists, that is from its creation in the constructor until the reset in
// the destructor.
View3DBase* DrapeSceneFiles::GetView3D()
{
    return &m_Drape->GetView();
}

// Judges the load by what it leaves behind: a main skin controller must be there and no message
// may have come. Messages still waiting from the constructor count against it too.
bool DrapeSceneFiles::LoadAvatar()
{
    const QString path = DataPath(m_Settings.avatarFile);
    m_Drape->GetView().LoadAvatar(path, 1.0f, false, 0, 1, 2, false, false, false, false);
    QStringList messages;
    TakeMessages(messages);
    const Avatar& avatar = g_Library.GetAvatar();
    const SkinController* skin = avatar.GetMainSkinController();
    if (skin == nullptr || !messages.isEmpty()) {
        m_Print(QStringLiteral("The avatar file %1 could not be loaded%2")
                    .arg(Native(path),
                        messages.isEmpty() ? QString() : QStringLiteral(": ") + messages.join(QStringLiteral("; "))));
        return false;
    }
    // No editor is passed because only the avatar's name is wanted from this capture.
    const SceneState state = SceneState::Capture(nullptr);
    m_Print(QStringLiteral("Avatar %1 from %2: %3 skin vertices, %4 joints, %5 boards")
                .arg(state.avatarName, QFileInfo(path).fileName())
                .arg(skin->GetVertexCount())
                .arg(skin->GetJointCount())
                .arg(g_Library.GetPans().Count()));
    return true;
}

// Places the skirt's patterns on the avatar's board, dresses them, builds the cloth and lets it
// fall. It fails when the board is missing, an image does not load or the mesh cannot be built,
// but not when the cloth is still moving at the end.
bool DrapeSceneFiles::DrapeSkirt()
{
    const Pan* board = g_Library.FindPanByName(QLatin1String(kSkirtBoard));
    // The height is a divisor further down, so a board without height is refused like a missing
    // one.
    if (board == nullptr || board->GetHeight() <= 0.0f) {
        m_Print(QStringLiteral("The avatar has no board \"%1\" for the skirt").arg(QLatin1String(kSkirtBoard)));
        return false;
    }
    // Board heights count from the band's middle: the skirt's waist edge
    // sits just below the band's top.
    const float height = board->GetHeight();
    // Half the height goes from the middle up to the top, then down to the waist and on to the
    // panel's middle. For example, with a board 1000 high, a waist 20 below its top and a panel
    // 600 high: 500 - 20 - 300 = 180 above the middle.
    const float centre = 0.5f * height - kWaistBelowBoardTop - 0.5f * SampleGarment::PanelHeight;
    // Front and back get the same board and height. The position is a fraction of the board's
    // height, 180 / 1000 = 0.18 in the example above; the arrangement is changed as a copy, so it
    // has to be set back on the pattern.
    for (Pattern* pattern : m_Drape->GetGarment().GetEditor().GetPatternList()) {
        Arrangement arrangement = pattern->GetArrangement();
        arrangement.SetBoardName(QLatin1String(kSkirtBoard));
        arrangement.SetPositionY(centre / height);
        pattern->SetArrangement(arrangement);
    }
    // The skirt is on the avatar's board: the sample garment's own board
    // leaves the scene, so no file of it names that board.
    m_Drape->GetGarment().RemoveBoard();
    if (!DressSkirt())
        return false;
    if (!m_Drape->Build()) {
        m_Print(QStringLiteral("The sample skirt could not be meshed."));
        return false;
    }
    const ClothController* cloth = m_Drape->GetCloth();
    m_Print(QStringLiteral("Sample skirt on the board \"%1\": %2 vertices, %3 triangles, built in %4 s")
                .arg(QLatin1String(kSkirtBoard))
                .arg(cloth->GetVertexCount())
                .arg(cloth->GetTriangleCount())
                .arg(m_Drape->GetBuildSeconds(), 0, 'f', 3));
    // Running out of ticks only changes the printed word to "Not settled"; the cloth is used as it
    // hangs then. The empty callback drops the lines Run reports.
    const bool settled = m_Drape->Run(m_Settings.maxDrapeTicks, [](const QString&) {});
    const float frameTime = g_Library.GetSimulationProperties().GetFrameTime();
    // The cloth is asked for again instead of using the pointer from before the run, because
    // welding the seams changes the vertex count. The simulated time is ticks times frame time: 90
    // ticks of 1/30 s print as 3.00 s.
    m_Print(QStringLiteral("%1 after %2 ticks (%3 s simulated) in %4 s; %5 vertices after the seams were welded")
                .arg(settled ? QStringLiteral("Settled") : QStringLiteral("Not settled"))
                .arg(m_Drape->GetSettleTicks())
                .arg(static_cast<double>(m_Drape->GetSettleTicks() * frameTime), 0, 'f', 2)
                .arg(m_Drape->GetSettleSeconds(), 0, 'f', 2)
                .arg(m_Drape->GetCloth()->GetVertexCount()));
    return true;
}

// Puts the texture on the front and the print on the back. Both images are looked up beside the
// program, whatever folder the settings name for other data.
bool DrapeSceneFiles::DressSkirt()
{
    PatternEditor& editor = m_Drape->GetGarment().GetEditor();
    Pattern& front = m_Drape->GetGarment().GetFront();
    Pattern& back = m_Drape->GetGarment().GetBack();
    const QString texture = GetApplicationDirPath() + QString::fromUtf8(kPatternTexture);
    const QString image = GetApplicationDirPath() + QString::fromUtf8(kPrintImage);
    if (!editor.LoadTexture({&front}, texture, false)) {
        m_Print(QStringLiteral("The texture %1 could not be loaded").arg(Native(texture)));
        return false;
    }
    // The print is placed from the centre of this box, so the box is brought up to date first.
    back.UpdateBoundingBox(true);
    const vec2 centre = back.GetBoundingBoxCenter();
    // The position given is a corner, half a width to the left of the centre and half a height
    // above it in y: a centre at (0, 0) gives (-60, 45) for the 120 x 90 mm print. The new object
    // is handed to the editor in the next call; it is used further here but not deleted.
    auto* print = new PrintTexture(
        &editor, &back, kPrintWidth, kPrintHeight, centre.x - 0.5f * kPrintWidth, centre.y + 0.5f * kPrintHeight);
    editor.AddPrintTextureWithUndo(&back, print);
    editor.LoadPrintTextureImage(print, image, false);
    QStringList messages;
    TakeMessages(messages);
    // Loading the image returns nothing that is looked at here, so a missing texture on the print
    // or any message is what shows a failure.
    if (print->GetTexture() == nullptr || !messages.isEmpty()) {
        m_Print(QStringLiteral("The print %1 could not be placed%2")
                    .arg(Native(image),
                        messages.isEmpty() ? QString() : QStringLiteral(": ") + messages.join(QStringLiteral("; "))));
        return false;
    }
    m_Print(QStringLiteral("Front textured with %1, a %2 x %3 mm print of %4 on the back")
                .arg(QFileInfo(texture).fileName())
                .arg(kPrintWidth)
                .arg(kPrintHeight)
                .arg(QFileInfo(image).fileName()));
    return true;
}

// Gives the first cloth animation of the scene's motion, or null when there is none. It is looked
// up for each use and not kept in a member, as ClearScene can delete the motion's instances.
DeformableBodyAnimation* DrapeSceneFiles::Recording() const
{
    std::vector<DeformableBodyAnimation*> recorded;
    g_Library.GetMotion().CollectClothAnimations(recorded);
    return recorded.empty() ? nullptr : recorded.front();
}

// Plays the motion with the cloth simulating, then copies the recording into m_Frames and
// m_FrameTimes. The copies are what the later checks rely on, so they stay usable after the
// scene's own recording is gone.
bool DrapeSceneFiles::RecordMotion()
{
    const QString path = DataPath(m_Settings.motionFile);
    View3DBase& view = m_Drape->GetView();
    AnimationController& motion = g_Library.GetMotion();
    view.LoadAnimation(path, QString(), 1.0f, 0, 1, 2, false, false, false, false, false, kCacheFrameRate, 1.0f);
    QStringList messages;
    TakeMessages(messages);
    if (motion.GetInstanceCount() == 0 || !messages.isEmpty()) {
        m_Print(QStringLiteral("The motion %1 could not be loaded%2")
                    .arg(Native(path),
                        messages.isEmpty() ? QString() : QStringLiteral(": ") + messages.join(QStringLiteral("; "))));
        return false;
    }
    g_RunMode = kSimulationRunMode;
    view.SetSimulating(true);
    // Recording starts before the first tick, so that the beginning of the motion is in it, and
    // stops before the frames are read back below.
    ToggleClothRecording(view, true);
    int ticks = 0;
    // Ends when the motion is switched off, when it reaches its end time, or after maxRecordTicks;
    // the last bound ends the loop even if the motion's time does not advance.
    while (motion.IsAnyMotionEnabled() && motion.GetCurrentTime() < motion.GetEndTime()
        && ticks < m_Settings.maxRecordTicks) {
        // The timer's handler is called directly: the loop does not wait for Qt's events, and each
        // pass is one tick.
        view.OnTimer();
        ++ticks;
    }
    ToggleClothRecording(view, false);
    view.SetSimulating(false);

    const DeformableBodyAnimation* recording = Recording();
    // Emptied before the recording is examined, so a failed attempt does not leave the frames of
    // an earlier one; WriteAndReopen refuses to work with an empty list.
    m_Frames.clear();
    m_FrameTimes.clear();
    if (recording == nullptr || recording->GetStoredFrameCount() == 0) {
        m_Print(QStringLiteral("Nothing was recorded during the motion %1").arg(QFileInfo(path).fileName()));
        return false;
    }
    for (std::uint32_t k = 0; k < recording->GetStoredFrameCount(); ++k) {
        // ReadFrame writes through a bare pointer, so the buffer needs its full size beforehand.
        // It is made anew in each pass because it is moved into m_Frames.
        std::vector<vec3> frame(recording->GetVertexCount());
        if (!recording->ReadFrame(k, frame.data())) {
            m_Print(QStringLiteral("Recorded frame %1 could not be read back").arg(k));
            return false;
        }
        m_Frames.push_back(std::move(frame));
    }
    m_FrameTimes = recording->GetFrameTimes();
    m_Print(QStringLiteral("Motion %1 played for %2 ticks: %3 frames of %4 vertices recorded")
                .arg(QFileInfo(path).fileName())
                .arg(ticks)
                .arg(m_Frames.size())
                .arg(recording->GetVertexCount()));
    return true;
}

// Makes the folder if needed and saves the scene as it stands, without clearing or reopening
// anything. A message during the save counts as a failure even when SaveProject returns true.
bool DrapeSceneFiles::WriteProject(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const bool written = SaveProject(path);
    QStringList messages;
    TakeMessages(messages);
    if (!written || !messages.isEmpty()) {
        m_Print(QStringLiteral("The project %1 was not written%2")
                    .arg(Native(path),
                        messages.isEmpty() ? QString() : QStringLiteral(": ") + messages.join(QStringLiteral("; "))));
        return false;
    }
    m_Print(QStringLiteral("Project %1 written").arg(Native(path)));
    return true;
}

// Writes every form first, captures the scene, then reads the files back. An empty result means
// there was nothing to write, and DrapeAndCheckFiles counts that as a failure.
std::vector<DrapeSceneFiles::FileCheck> DrapeSceneFiles::WriteAndReopen(const QString& stem)
{
    std::vector<FileCheck> checks;
    ClothController* cloth = g_Library.GetClothController();
    const DeformableBodyAnimation* recording = Recording();
    if (cloth == nullptr || cloth->GetRenderShape() == nullptr || recording == nullptr || m_Frames.empty()) {
        m_Print(QStringLiteral("There is no draped and recorded cloth to write."));
        return checks;
    }
    QDir().mkpath(QFileInfo(stem).absolutePath());
    // The exchange forms first: the project's save below names the avatar
    // by its own avatar file, and the PacX document names a shipped avatar
    // by its preset only.
    std::vector<FileCheck> exchanges;
    // These two are written and read back at once, but their results wait in a list of their own,
    // so that they are reported after the animation file.
    CheckExchange(stem + QStringLiteral(".dxf"), false, exchanges);
    CheckExchange(stem + QStringLiteral(".pacx"), true, exchanges);
    const std::vector<MatShape*> shapes {cloth->GetRenderShape()};
    const MeshExportOptions options;
    // The index of the last frame, itself included in the export: 90 frames give 0 to 89. The test
    // for empty m_Frames above keeps the unsigned subtraction from wrapping around.
    const std::uint64_t last = m_Frames.size() - 1;
    // Collects the paths whose save returned false, so it is empty when every save reported
    // success.
    QStringList written;
    const auto wrote = [&written](bool ok, const QString& path) {
        if (!ok)
            written << path;
    };
    wrote(ExportObjSequence(stem + QStringLiteral(".obj"), shapes, recording, options), stem + QStringLiteral(".obj"));
    wrote(ExportMayaCache(stem + QStringLiteral(".mc"), shapes, recording, 0, last, options),
        stem + QStringLiteral(".mc"));
    wrote(ExportPointCache2(stem + QStringLiteral(".pc2"), shapes, recording, 0, last, options),
        stem + QStringLiteral(".pc2"));
    wrote(ExportMdd(stem + QStringLiteral(".mdd"), shapes, recording, 0, last, options), stem + QStringLiteral(".mdd"));
    // The garment file with its images copied beside it: the form that
    // carries its textures wherever they came from.
    wrote(SavePacFile(stem + QStringLiteral(".pac"), true), stem + QStringLiteral(".pac"));
    wrote(SaveZpacFile(stem + QStringLiteral(".zpac")), stem + QStringLiteral(".zpac"));
    wrote(SaveProject(stem + QStringLiteral(".ZPrj")), stem + QStringLiteral(".ZPrj"));
    // After the project: the saved animation becomes the scene's motion file.
    wrote(m_Drape->GetView().SaveAnimationFile(stem + QStringLiteral(".anm"), true), stem + QStringLiteral(".anm"));
    QStringList messages;
    TakeMessages(messages);
    if (!written.isEmpty() || !messages.isEmpty()) {
        m_Print(QStringLiteral("Not written: %1%2")
                    .arg(written.join(QStringLiteral(", ")),
                        messages.isEmpty()
                            ? QString()
                            : QStringLiteral(" (") + messages.join(QStringLiteral("; ")) + QLatin1Char(')')));
    }
    // What every reopened file must give back: the scene as saved.
    const SceneState saved = SceneState::Capture(&m_Drape->GetGarment().GetEditor());

    // The order matters: these first checks leave the scene alone, and CheckAnimation needs the
    // avatar's joints. CheckGarment then removes the cloth and patterns, and CheckProject the
    // motion as well, which is why the saved state is captured before any of them.
    CheckObjSequence(stem, checks);
    CheckCaches(stem, checks);
    CheckAnimation(stem + QStringLiteral(".anm"), checks);
    checks.insert(checks.end(), exchanges.begin(), exchanges.end());
    CheckGarment(stem + QStringLiteral(".pac"), false, saved, checks);
    CheckGarment(stem + QStringLiteral(".zpac"), true, saved, checks);
    CheckProject(stem + QStringLiteral(".ZPrj"), saved, checks);
    return checks;
}

// Treats the whole sequence as one entry, listed under its first file's name. The positions of all
// files are joined in order and compared with the recorded frames joined in the same way.
void DrapeSceneFiles::CheckObjSequence(const QString& stem, std::vector<FileCheck>& checks)
{
    SceneState expected;
    expected.cloth = Concatenated(m_Frames);
    SceneState found;
    FileCheck check {SequenceFileName(stem, 0), QString::fromLatin1(kFrameAspects), {}};
    for (std::size_t i = 0; i < m_Frames.size(); ++i) {
        const QString path = SequenceFileName(stem, i);
        const ObjLoader loader(path, 1.0f, false, false, 0, 1, 2, false, false, false, nullptr);
        if (!loader.IsLoaded()) {
            // The first file that cannot be read ends the reading, and the positions are then not
            // compared.
            check.differences << QStringLiteral("%1 could not be read").arg(QFileInfo(path).fileName());
            break;
        }
        found.cloth.insert(found.cloth.end(), loader.Positions().begin(), loader.Positions().end());
    }
    // With 90 frames the files end at number 90, so index 90, file number 91, must not exist. A
    // longer sequence left under the same stem is noticed here.
    if (QFileInfo::exists(SequenceFileName(stem, m_Frames.size())))
        check.differences << QStringLiteral("more files than frames");
    // OBJ holds its numbers as decimal text, so this check allows a tolerance where the cache and
    // animation checks ask for 0. Only the cloth is compared, the one part filled in both states.
    if (check.differences.isEmpty())
        check.differences = SceneComparison(SceneComparison::kDefaultClothTolerance, SceneComparison::AspectCloth)
                                .Compare(expected, found);
    // Comes after the comparison because its result replaces the list; messages added earlier
    // would be lost.
    TakeMessages(check.differences);
    check.aspects = QStringLiteral("%1 files, %2").arg(m_Frames.size()).arg(QLatin1String(kFrameAspects));
    checks.push_back(check);
}

// The three readers share one signature, so a table of suffix and function lets a single loop
// check them all. Another cache format with such a reader needs only a row in the table.
void DrapeSceneFiles::CheckCaches(const QString& stem, std::vector<FileCheck>& checks)
{
    using Reader = VertexCacheResult (*)(const QString&, const VertexCacheImport&, VertexCacheFrames&);
    const struct {
        const char* suffix;
        Reader read;
    } caches[] = {{".mc", ReadMayaCache}, {".pc2", ReadPointCache2}, {".mdd", ReadMdd}};
    SceneState expected;
    expected.cloth = Concatenated(m_Frames);
    VertexCacheImport settings;
    settings.m_FrameRate = kCacheFrameRate;
    // The readers are told how many vertices to expect, taken from the first recorded frame; this
    // needs m_Frames not to be empty, which WriteAndReopen has made sure of.
    settings.m_VertexCount = static_cast<std::int64_t>(m_Frames.front().size());
    for (const auto& cache : caches) {
        FileCheck check {stem + QLatin1String(cache.suffix), QString::fromLatin1(kFrameAspects), {}};
        VertexCacheFrames frames;
        const VertexCacheResult result = cache.read(check.path, settings, frames);
        if (!result.m_Read) {
            check.differences << QStringLiteral("could not be read");
        } else {
            SceneState found;
            found.cloth = Concatenated(frames.m_Frames);
            // A wrong number of frames is reported by its counts, and the positions are compared
            // only when the counts agree.
            if (frames.m_Frames.size() != m_Frames.size())
                check.differences
                    << QStringLiteral("%1 frames, expected %2").arg(frames.m_Frames.size()).arg(m_Frames.size());
            else
                check.differences = SceneComparison(0.0f, SceneComparison::AspectCloth).Compare(expected, found);
        }
        TakeMessages(check.differences);
        check.aspects = QStringLiteral("%1 %2").arg(m_Frames.size()).arg(QLatin1String(kFrameAspects));
        checks.push_back(check);
    }
}

// Reads the animation into a controller of its own and expects exactly one cloth animation with
// the recorded frames, times and positions. Without a skin root the joint map stays empty.
void DrapeSceneFiles::CheckAnimation(const QString& path, std::vector<FileCheck>& checks)
{
    FileCheck check {path, QString::fromLatin1(kFrameAspects), {}};
    JointNameMap joints;
    if (Transformer3D* skinRoot = g_Library.GetAvatar().GetSkinRoot())
        CollectTransformersByName(skinRoot, joints);
    // Read beside the scene's own controller, which keeps the recording.
    AnimationController read;
    // The animations listed here come from the local controller, so they are used only within this
    // function.
    std::vector<DeformableBodyAnimation*> recorded;
    const bool loaded = read.LoadAnimFile(path, joints);
    if (loaded)
        read.CollectClothAnimations(recorded);
    if (!loaded) {
        check.differences << QStringLiteral("could not be read");
    } else if (recorded.size() != 1) {
        check.differences << QStringLiteral("%1 cloth animations, expected 1").arg(recorded.size());
    } else {
        const DeformableBodyAnimation& animation = *recorded.front();
        SceneState expected;
        expected.cloth = Concatenated(m_Frames);
        SceneState found;
        std::vector<vec3> frame(animation.GetVertexCount());
        for (std::uint32_t k = 0; k < animation.GetStoredFrameCount(); ++k) {
            if (!animation.ReadFrame(k, frame.data())) {
                check.differences << QStringLiteral("frame %1 could not be read back").arg(k);
                break;
            }
            found.cloth.insert(found.cloth.end(), frame.begin(), frame.end());
        }
        // The frame count is tested before the times and both before the positions, so a short
        // file is reported as such and not as moved cloth. Any difference found so far, an
        // unreadable frame included, skips the comparison of positions.
        if (animation.GetStoredFrameCount() != m_Frames.size())
            check.differences
                << QStringLiteral("%1 frames, expected %2").arg(animation.GetStoredFrameCount()).arg(m_Frames.size());
        else if (animation.GetFrameTimes() != m_FrameTimes)
            check.differences << QStringLiteral("other frame times");
        if (check.differences.isEmpty())
            check.differences = SceneComparison(0.0f, SceneComparison::AspectCloth).Compare(expected, found);
    }
    TakeMessages(check.differences);
    check.aspects = QStringLiteral("%1 %2 and their times").arg(m_Frames.size()).arg(QLatin1String(kFrameAspects));
    checks.push_back(check);
}

// Writes and reads one pattern file through the round-trip functions, which return counts and the
// largest deviation in place of a scene to compare.
void DrapeSceneFiles::CheckExchange(const QString& path, bool pacx, std::vector<FileCheck>& checks)
{
    PatternEditor& editor = m_Drape->GetGarment().GetEditor();
    const ExchangeRoundTrip result = pacx ? RoundTripPacx(editor, path) : RoundTripDxf(editor, path);
    FileCheck check {path, QStringLiteral("%1 patterns' outlines").arg(result.patternsWritten), {}};
    // Only the first reason that applies is reported, as the later values mean little after an
    // earlier failure. The deviation is tested as "not within the tolerance" so that a value that
    // is not a number also counts as a difference.
    if (!result.written)
        check.differences << QStringLiteral("could not be written");
    else if (!result.read)
        check.differences << QStringLiteral("could not be read");
    else if (result.patternsRead != result.patternsWritten)
        check.differences
            << QStringLiteral("%1 patterns, expected %2").arg(result.patternsRead).arg(result.patternsWritten);
    else if (!result.samePointCounts)
        check.differences << QStringLiteral("outlines of other point counts");
    else if (!(result.maxDeviation <= ExchangeRoundTrip::TOLERANCE))
        check.differences
            << QStringLiteral("outline moved %1 mm").arg(static_cast<double>(result.maxDeviation), 0, 'g', 6);
    TakeMessages(check.differences);
    checks.push_back(check);
}

// Loads the garment into a scene without cloth and patterns, while the avatar and the motion stay.
// The load's result is not looked at: what it failed to bring back appears in the comparison with
// the saved state.
void DrapeSceneFiles::CheckGarment(
    const QString& path, bool package, const SceneState& saved, std::vector<FileCheck>& checks)
{
    ClearScene(false);
    Avatar& avatar = g_Library.GetAvatar();
    // The avatar still has the saved measurements, so a file that restored none would pass
    // unnoticed. Each is raised by 2 cm, say from 84 to 86, and the comparison finds the 86 if the
    // file does not put the 84 back.
    if (avatar.HasSizePresets()) {
        avatar.CollectMeasurements(UnitCentimetre);
        std::vector<float> changed = avatar.GetCollectedMeasurements();
        for (float& value : changed)
            value += kMeasurementDisturbance;
        avatar.SetMeasurements(changed, UnitCentimetre);
    }
    PatternEditor& editor = m_Drape->GetGarment().GetEditor();
    m_Drape->GetView().LoadGarment(path, &editor, false, ClothId, package, 0);
    FileCheck check {path, QString::fromLatin1(kGarmentAspects), {}};
    check.differences = SceneComparison().Compare(saved, SceneState::Capture(&editor));
    TakeMessages(check.differences);
    checks.push_back(check);
}

// Removes the motion and the scene's recording too before loading, so it has to be the last check.
// The comparison is made only when the project could be read.
void DrapeSceneFiles::CheckProject(const QString& path, const SceneState& saved, std::vector<FileCheck>& checks)
{
    ClearScene(true);
    PatternEditor& editor = m_Drape->GetGarment().GetEditor();
    // The project's animation comes back at the time it was saved at and
    // moves nothing: the cloth is the one saved, not a recorded frame.
    FileCheck check {path, QStringLiteral("%1, cloth as saved").arg(QLatin1String(kGarmentAspects)), {}};
    if (!m_Drape->GetView().LoadProject(path, &editor, ClothId))
        check.differences << QStringLiteral("could not be read");
    else
        check.differences = SceneComparison().Compare(saved, SceneState::Capture(&editor));
    TakeMessages(check.differences);
    checks.push_back(check);
}

// Appends to the list and then empties the backend, so each message is counted once, for the step
// that took it. For a file check this means that a single message keeps it from being "identical",
// even if all the data agree.
void DrapeSceneFiles::TakeMessages(QStringList& differences)
{
    for (const HeadlessMessageBackend::Message& message : m_Messages.Messages())
        differences << QStringLiteral("said \"%1\"").arg(message.text);
    m_Messages.Clear();
}

// Removes the cloth before the patterns; with wholeScene also the motion, its data and the records
// of the loaded garment and motion files. The avatar stays in both cases.
void DrapeSceneFiles::ClearScene(bool wholeScene)
{
    m_Drape->GetView().ClearCloth();
    m_Drape->GetGarment().GetEditor().Clear();
    if (!wholeScene)
        return;
    g_Library.GetMotion().DeleteAllInstances();
    g_Library.ClearAnimationData();
    // Every item of the project is loaded again, none skipped as unchanged.
    for (const SceneFile record : {SceneFileGarment, SceneFileMotion})
        g_Library.GetFileRecord(record).SetFile(QStringLiteral("NULL"));
}

} // namespace Tandrel
