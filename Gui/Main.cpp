#include "Common/TDGL.h"

#include "Cloth/ClothController.h"
#include "Cloth/SampleDrape.h"
#include "Common/NumericLocale.h"
#include "Files/ExchangeRoundTrip.h"
#include "Ingredient/Scene/Library.h"

#include "ApplicationIdentity.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

// Until the main window exists the program drapes the sample garment
// headless and writes the draped cloth to the path given (or to
// "sample-skirt.obj" in the current folder).
const char* const DefaultOutput = "sample-skirt.obj";

void Print(const QString& line)
{
    std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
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
    RoundTripSamplePatterns(drape.GetGarment().GetEditor(), path);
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
