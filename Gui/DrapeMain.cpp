#include "Common/TDGL.h"

#include "Cloth/ClothController.h"
#include "Cloth/SampleDrape.h"
#include "Common/NumericLocale.h"
#include "Ingredient/Scene/Library.h"

#include "ApplicationIdentity.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

// The headless drape: the sample garment draped without a window, its
// progress and timings printed, the draped cloth written to the path given
// (or to "sample-skirt.obj" in the current folder). The program starts it
// when there is no display.
namespace {

const char* const DefaultOutput = "sample-skirt.obj";

void Print(const QString& line)
{
    std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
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
    return 0;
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
