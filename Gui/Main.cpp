#include "Common/TDGL.h"

#include "Cloth/ClothController.h"
#include "Cloth/SampleDrape.h"
#include "Common/NumericLocale.h"
#include "Common/Paths.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Animation/DeformableBodyAnimation.h"
#include "Ingredient/Scene/Library.h"

#include "ApplicationIdentity.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

// Until the main window exists the program drapes the sample garment
// headless and writes the draped cloth to the path given (or to
// "sample-skirt.obj" in the current folder), then records a further second
// of the draped garment as an animation file beside it (".anm") and reads
// that back.
const char* const DefaultOutput = "sample-skirt.obj";
constexpr int RecordedTicks = 30;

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

int DrapeSampleGarment(const QString& output)
{
    Tandrel::SampleDrape drape;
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
    const QString animation = QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".anm")
                                                                 : Tandrel::ReplaceSuffix(path, QStringLiteral("anm"));
    return RecordDrape(drape, animation);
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
    return DrapeSampleGarment(arguments.size() > 1 ? arguments[1] : QString::fromLatin1(DefaultOutput));
}
