// Makes Data/Samples/SampleSkirt.zpac: the program's sample skirt draped on
// the woman_west avatar (the start-up project's avatar), written by the
// program's own zipped-garment writer with fixed file times, so that the
// same build gives the same package. Usage: TandrelMakeSamples [output]
#include "Avatar/AvatarSet.h"
#include "Cloth/SampleDrape.h"
#include "Common/NumericLocale.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View2DBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Scene/Library.h"
#include "Simulation/Solver/ThreadWaits.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

const char* const kAvatarName = "woman_west";
const char* const kDefaultOutput = TANDREL_SOURCE_DIR "/Data/Samples/SampleSkirt.zpac";
// 2026-01-01 00:00 UTC: the packed members' time.
const char* const kFixedFileTime = "1767225600";

void Print(const QString& line)
{
    std::printf("%s\n", line.toLocal8Bit().constData());
    // Flushed per line so that progress shows at once even when the output is piped.
    std::fflush(stdout);
}

// The drape's views as the garment writer reaches them.
class SampleFrame : public Tandrel::MainFrameBase {
public:
    // Keeps only a reference to the drape and hands its pattern editor to the 2D view, so the
    // drape must outlive the frame.
    SampleFrame(Tandrel::SampleDrape& drape)
        : m_Drape(drape)
    {
        m_View2D.SetPatternEditor(&drape.GetGarment().GetEditor());
    }
    Tandrel::View3DBase* GetView3D() override { return &m_Drape.GetView(); }
    Tandrel::View2DBase* GetView2D() override { return &m_View2D; }

private:
    Tandrel::SampleDrape& m_Drape;
    Tandrel::View2DBase m_View2D;
};

// Returns the process exit code: 1 when the avatar, the mesh or the package fails, else 0. The
// avatar has to be loaded first, since the skirt is draped on it.
int MakeSampleSkirt(const QString& output)
{
    const QString folder = QStringLiteral(TANDREL_SOURCE_DIR "/Data/Model/Avatar/Body/") + QLatin1String(kAvatarName);
    if (!Tandrel::LoadAvatarFromFolder(folder, QLatin1String(kAvatarName))) {
        Print(QStringLiteral("The avatar could not be loaded from %1").arg(QDir::toNativeSeparators(folder)));
        return 1;
    }
    Tandrel::SampleDrape drape(Tandrel::SampleGarment::DefaultParticleDistance, true);
    if (!drape.Build()) {
        Print(QStringLiteral("The sample garment could not be meshed."));
        return 1;
    }
    // Running out of ticks is not an error: the result only picks the printed word, and the
    // garment is written as it then hangs.
    const bool settled = drape.Run(Tandrel::SampleDrape::DefaultMaxTicks, [](const QString&) {});
    Print(QStringLiteral("%1 after %2 ticks").arg(settled ? "Settled" : "Not settled").arg(drape.GetSettleTicks()));
    // Stopped before the frame saves, as the writer reaches this same view through GetView3D.
    drape.GetView().SetSimulating(false);
    SampleFrame frame(drape);
    QDir().mkpath(QFileInfo(output).absolutePath());
    if (!frame.SaveZpacFile(output)) {
        Print(QStringLiteral("Could not write %1").arg(QDir::toNativeSeparators(output)));
        return 1;
    }
    Print(QStringLiteral("Written %1").arg(QDir::toNativeSeparators(output)));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Tandrel::ApplyThreadWaitPolicy(argv);
    // Falls back to offscreen only when neither a platform nor a display is set. It must come
    // before the QApplication, whose constructor picks the platform plugin.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A date set by the caller wins over the fixed one.
    if (qEnvironmentVariableIsEmpty("SOURCE_DATE_EPOCH"))
        qputenv("SOURCE_DATE_EPOCH", kFixedFileTime);
    QApplication application(argc, argv);
    // Follows the QApplication because on Unix its constructor adopts the user's locale, which
    // could bring back a decimal comma.
    Tandrel::SetupNumericLocale();
    Tandrel::g_Library.InitScene();
    const QStringList arguments = QCoreApplication::arguments();
    const int result = MakeSampleSkirt(arguments.size() > 1 ? arguments[1] : QString::fromLatin1(kDefaultOutput));
    // By now the drape and its frame, locals of MakeSampleSkirt, are gone, while the QApplication
    // still exists.
    Tandrel::g_Library.GetAvatar().Clear();
    return result;
}
