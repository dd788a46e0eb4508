#include "Common/TDGL.h"

#include "Avatar/AvatarSet.h"
#include "Avatar/MeasurementVector.h"
#include "Avatar/SkinController.h"
#include "Cloth/ClothController.h"
#include "Cloth/SampleDrape.h"
#include "Common/NumericLocale.h"
#include "Common/Paths.h"
#include "Common/Units.h"
#include "Files/ExchangeRoundTrip.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Animation/DeformableBodyAnimation.h"
#include "Ingredient/Scene/Library.h"

#include "ApplicationIdentity.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// The headless drape, which the program starts when there is no display:
// it loads the avatar woman_west, sizes it, drapes the sample garment on it and writes
// the draped cloth to the path given (or to "sample-skirt.obj" in the
// current folder), records a further second of the draped garment as an
// animation file beside it (".anm") and reads that back, then plays a
// motion made for the avatar's joints while the cloth simulates. The skirt's
// patterns also go out as DXF and PacX beside the cloth and are read back.
const char* const DefaultOutput = "sample-skirt.obj";
const char* const AvatarName = "woman_west";
const char* const MotionFile = "Model/Avatar/Motion/woman_west_sway.bvh";
constexpr int RecordedTicks = 30;
// The sizing: the waist and the hips this much larger (cm).
constexpr float WaistGrowth = 6.0f;
constexpr float HipGrowth = 4.0f;
constexpr int WaistPosition = 13;
constexpr int HipPosition = 14;
constexpr int MotionReportEvery = 15;
constexpr int MaxMotionTicks = 400;

void Print(const QString& line)
{
    std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

// The frame and vertex counts of the first recorded garment of a controller.
QString DescribeRecording(const Tandrel::AnimationController& controller)
{
    std::vector<Tandrel::DeformableBodyAnimation*> recorded;
    controller.CollectClothAnimations(recorded);
    if (recorded.empty())
        return QStringLiteral("no recorded garment");
    return QStringLiteral("%1 frames of %2 vertices")
        .arg(recorded.front()->GetStoredFrameCount())
        .arg(recorded.front()->GetVertexCount());
}

// Records RecordedTicks more ticks of the draped garment, saves them as an
// animation file and reads it back into a controller of its own.
int RecordDrape(Tandrel::SampleDrape& drape, const QString& path)
{
    using namespace Tandrel;
    View3DBase& view = drape.GetView();
    g_RunMode = 1;
    view.SetSimulating(true);
    ToggleClothRecording(view, true);
    for (int tick = 0; tick < RecordedTicks; ++tick)
        view.OnTimer();
    ToggleClothRecording(view, false);
    AnimationController& motion = g_Library.GetMotion();
    if (!view.SaveAnimationFile(path, true)) {
        Print(QStringLiteral("Could not write %1").arg(QDir::toNativeSeparators(path)));
        return 1;
    }
    Print(QStringLiteral("Drape recorded to %1: %2").arg(QDir::toNativeSeparators(path), DescribeRecording(motion)));
    AnimationController readBack;
    JointNameMap joints;
    if (!readBack.LoadAnimFile(path, joints)) {
        Print(QStringLiteral("Could not read %1 back").arg(QDir::toNativeSeparators(path)));
        return 1;
    }
    Print(QStringLiteral("Read back: %1").arg(DescribeRecording(readBack)));
    motion.DeleteAllInstances();
    return 0;
}

QString DescribeMeasurements(const std::vector<float>& centimetres)
{
    QStringList parts;
    for (size_t i = 0; i < centimetres.size(); ++i)
        parts << QStringLiteral("%1 %2").arg(QLatin1String(Tandrel::MeasurementKey(static_cast<int>(i))))
                     .arg(static_cast<double>(centimetres[i]), 0, 'f', 1);
    return parts.join(QStringLiteral(", "));
}

// Loads the avatar from the data beside the program and sizes it to
// measurements of its own, larger at waist and hips.
bool LoadAndSizeAvatar()
{
    using namespace Tandrel;
    const QString folder = GetApplicationDirPath() + QStringLiteral("/Model/Avatar/Body/") + QLatin1String(AvatarName);
    if (!LoadAvatarFromFolder(folder, QLatin1String(AvatarName))) {
        Print(QStringLiteral("The avatar %1 could not be loaded from %2")
                  .arg(QLatin1String(AvatarName), QDir::toNativeSeparators(folder)));
        return false;
    }
    Avatar& avatar = g_Library.GetAvatar();
    const SkinController* skin = avatar.GetMainSkinController();
    Print(QStringLiteral("Avatar %1: %2 skin vertices, %3 joints, %4 x %5 size presets")
              .arg(avatar.GetSkinRoot()->GetChildren()[0]->GetName())
              .arg(skin->GetVertexCount())
              .arg(skin->GetJointCount())
              .arg(avatar.GetSizePresets().size())
              .arg(avatar.GetSizePresets().front().size()));
    avatar.CollectMeasurements(UnitCentimetre);
    std::vector<float> measurements = avatar.GetCollectedMeasurements();
    measurements[WaistPosition] += WaistGrowth;
    measurements[HipPosition] += HipGrowth;
    if (!avatar.SetMeasurements(measurements, UnitCentimetre)) {
        Print(QStringLiteral("The avatar could not be sized."));
        return false;
    }
    avatar.CollectMeasurements(UnitCentimetre);
    Print(QStringLiteral("Sized to (cm): %1").arg(DescribeMeasurements(avatar.GetCollectedMeasurements())));
    return true;
}

vec3 ClothCentre()
{
    const Tandrel::ClothController* cloth = Tandrel::g_Library.GetClothController();
    vec3 sum {0.0f, 0.0f, 0.0f};
    if (!cloth || cloth->m_Positions.empty())
        return sum;
    for (const vec3& p : cloth->m_Positions)
        sum = sum + p;
    return sum * (1.0f / static_cast<float>(cloth->m_Positions.size()));
}

// Plays the avatar's motion while the cloth simulates, until it ends.
int PlayMotion(Tandrel::SampleDrape& drape)
{
    using namespace Tandrel;
    const QString path = GetApplicationDirPath() + QLatin1Char('/') + QLatin1String(MotionFile);
    Avatar& avatar = g_Library.GetAvatar();
    if (!avatar.LoadBvhFile(path, false, 1.0f, 0, 1, 2, false, false, false)) {
        Print(QStringLiteral("Could not read the motion %1").arg(QDir::toNativeSeparators(path)));
        return 1;
    }
    View3DBase& view = drape.GetView();
    AnimationController& motion = g_Library.GetMotion();
    g_RunMode = 1;
    view.SetSimulating(true);
    const vec3 hipsStart = avatar.GetRootJointPosition();
    const vec3 clothStart = ClothCentre();
    Print(QStringLiteral("Motion %1: %2 s").arg(QFileInfo(path).fileName()).arg(
        static_cast<double>(motion.GetEndTime() - motion.GetStartTime()), 0, 'f', 2));
    float widestHips = 0.0f;
    float widestCloth = 0.0f;
    int tick = 0;
    while (motion.IsAnyMotionEnabled() && motion.GetCurrentTime() < motion.GetEndTime() && tick < MaxMotionTicks) {
        view.OnTimer();
        ++tick;
        const float hips = avatar.GetRootJointPosition().x - hipsStart.x;
        const float cloth = ClothCentre().x - clothStart.x;
        if (std::abs(hips) > std::abs(widestHips)) {
            widestHips = hips;
            widestCloth = cloth;
        }
        if (tick % MotionReportEvery == 0)
            Print(QStringLiteral("t %1 s: hips x %2 mm, cloth centre x %3 mm")
                      .arg(static_cast<double>(motion.GetCurrentTime()), 0, 'f', 2)
                      .arg(static_cast<double>(hips), 0, 'f', 1)
                      .arg(static_cast<double>(cloth), 0, 'f', 1));
    }
    view.SetSimulating(false);
    Print(QStringLiteral("Motion played in %1 ticks: the hips swayed %2 mm, the cloth centre followed %3 mm")
              .arg(tick)
              .arg(static_cast<double>(widestHips), 0, 'f', 1)
              .arg(static_cast<double>(widestCloth), 0, 'f', 1));
    return 0;
}

// Writes the skirt's patterns as DXF and PacX beside the output and reads
// each file back, naming it on a line with "identical" when the pattern
// count and the outline points came back within 0.001 mm.
void RoundTripSamplePatterns(Tandrel::PatternEditor& editor, const QString& output)
{
    const QFileInfo base(output);
    const QString stem = base.absolutePath() + QLatin1Char('/') + base.completeBaseName();
    const auto report = [](const QString& path, const Tandrel::ExchangeRoundTrip& result) {
        const QString name = QDir::toNativeSeparators(path);
        if (result.IsIdentical()) {
            Print(QStringLiteral("%1: %2 patterns written and read back identical").arg(name).arg(result.patternsRead));
        } else {
            Print(QStringLiteral("%1: written %2, read %3, %4 of %5 patterns, largest outline deviation %6 mm")
                      .arg(name)
                      .arg(result.written ? "yes" : "no")
                      .arg(result.read ? "yes" : "no")
                      .arg(result.patternsRead)
                      .arg(result.patternsWritten)
                      .arg(static_cast<double>(result.maxDeviation), 0, 'g', 3));
        }
    };
    const QString dxf = stem + QStringLiteral(".dxf");
    report(dxf, Tandrel::RoundTripDxf(editor, dxf));
    const QString pacx = stem + QStringLiteral(".pacx");
    report(pacx, Tandrel::RoundTripPacx(editor, pacx));
}

int DrapeSampleGarment(const QString& output)
{
    if (!LoadAndSizeAvatar())
        return 1;
    Tandrel::SampleDrape drape(Tandrel::SampleGarment::DefaultParticleDistance, true);
    if (!drape.Build()) {
        Print(QStringLiteral("The sample garment could not be meshed."));
        return 1;
    }
    const Tandrel::ClothController* cloth = drape.GetCloth();
    Print(QStringLiteral("Sample skirt: %1 vertices, %2 triangles, built in %3 s")
              .arg(cloth->GetVertexCount())
              .arg(cloth->GetTriangleCount())
              .arg(drape.GetBuildSeconds(), 0, 'f', 3));
    const bool settled = drape.Run(Tandrel::SampleDrape::DefaultMaxTicks, Print);
    const float frameTime = Tandrel::g_Library.GetSimulationProperties().GetFrameTime();
    Print(drape.GetLastStatusText());
    Print(QStringLiteral("%1 after %2 ticks (%3 s simulated) in %4 s; kinetic energy %5 nJ, fastest vertex %6 mm/s")
              .arg(settled ? QStringLiteral("Settled") : QStringLiteral("Not settled"))
              .arg(drape.GetSettleTicks())
              .arg(drape.GetSettleTicks() * frameTime, 0, 'f', 2)
              .arg(drape.GetSettleSeconds(), 0, 'f', 2)
              .arg(drape.KineticEnergy(), 0, 'g', 3)
              .arg(static_cast<double>(drape.MaxSpeed()), 0, 'f', 1));
    const QString path = QFileInfo(output).absoluteFilePath();
    if (!drape.WriteObj(path)) {
        Print(QStringLiteral("Could not write %1").arg(QDir::toNativeSeparators(path)));
        return 1;
    }
    Print(QStringLiteral("Draped cloth written to %1").arg(QDir::toNativeSeparators(path)));
    RoundTripSamplePatterns(drape.GetGarment().GetEditor(), path);
    const QString animation = QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".anm")
                                                                 : Tandrel::ReplaceSuffix(path, QStringLiteral("anm"));
    if (RecordDrape(drape, animation) != 0)
        return 1;
    return PlayMotion(drape);
}

} // namespace

int main(int argc, char** argv)
{
    // Headless: without a display Qt's widgets still need a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(g_ProductName);
    Tandrel::SetupNumericLocale();
    Tandrel::g_Library.InitScene();
    const QStringList arguments = QCoreApplication::arguments();
    const int result = DrapeSampleGarment(arguments.size() > 1 ? arguments[1] : QString::fromLatin1(DefaultOutput));
    // The avatar's nodes hold its skin controllers: they go before the scene
    // root releases its lists.
    Tandrel::g_Library.GetAvatar().Clear();
    return result;
}
