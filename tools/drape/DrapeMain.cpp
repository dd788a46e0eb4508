// The headless drape, which ./run starts when there is no display: loads
// the program's avatar woman_west from its avatar file, textures the sample
// skirt's front and puts a print on its back, drapes it on the avatar's
// lower-body board, records the drape while the avatar plays its BVH
// motion, writes the recording and the scene in every form the program
// saves (an OBJ sequence at the path given, or at "sample-skirt.obj" in the
// current folder, and beside it the Maya, ".pc2" and ".mdd" caches, the
// animation file, the patterns as DXF-AAMA and PacX, the garment file, the
// garment package and the project), then clears the scene and opens each
// file again: one line per file says "identical" or what came back
// different (textures and prints with their placement included). Exits
// with 1 when a step failed or a file differed. The temporary folder the
// files passed through is removed at the end.
#include "Common/TDGL.h"

#include "Common/NumericLocale.h"
#include "Common/Paths.h"
#include "Ingredient/Scene/Library.h"
#include "Simulation/Solver/ThreadWaits.h"

#include "ApplicationIdentity.h"
#include "DrapeSceneFiles.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <chrono>
#include <cstdio>

namespace {

const char* const DefaultOutput = "sample-skirt.obj";

void Print(const QString& line)
{
    std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

// The output path without its ".obj" suffix.
QString OutputStem(const QString& output)
{
    const QFileInfo info(output);
    const QString path = info.absoluteFilePath();
    return info.suffix().compare(QLatin1String("obj"), Qt::CaseInsensitive) == 0 ? path.left(path.size() - 4) : path;
}

int DrapeAndCheckFiles(const QString& output)
{
    const auto start = std::chrono::steady_clock::now();
    Tandrel::DrapeSceneFiles scene(Tandrel::DrapeSceneFiles::Settings(), Print);
    if (!scene.LoadAvatar() || !scene.DrapeSkirt() || !scene.RecordMotion())
        return 1;
    const QString stem = OutputStem(output);
    Print(QStringLiteral("Writing the files beside %1").arg(QDir::toNativeSeparators(stem)));
    const std::vector<Tandrel::DrapeSceneFiles::FileCheck> checks = scene.WriteAndReopen(stem);
    bool identical = !checks.empty();
    for (const Tandrel::DrapeSceneFiles::FileCheck& check : checks) {
        Print(check.Line());
        identical = identical && check.differences.isEmpty();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Print(QStringLiteral("%1 files of %2 read back identical; %3 s in all")
              .arg(identical ? QStringLiteral("All") : QStringLiteral("Not all"))
              .arg(checks.size())
              .arg(seconds, 0, 'f', 1));
    return identical ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    Tandrel::ApplyThreadWaitPolicy(argv);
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
    const int status = DrapeAndCheckFiles(arguments.size() > 1 ? arguments[1] : QString::fromLatin1(DefaultOutput));
    Tandrel::RemoveTempFolder();
    return status;
}
