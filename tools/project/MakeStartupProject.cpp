// Makes the start-up project the program ships (Data/Tandrel.ZPrj) from the
// avatar file it ships and the sample skirt draped on it, the way the
// program saves a project.
//
//   TandrelStartupProject [--avatar FILE] [--output FILE]
//                         [--particle-distance MM] [--drape-ticks N]
//
// The defaults are the files of this source tree and the shipped skirt. The
// archive's entries are dated kStartupEpoch (or SOURCE_DATE_EPOCH when set).
#include "StartupProject.h"

#include "Common/HeadlessMessageBackend.h"
#include "Common/MessageBoxBackend.h"
#include "Common/NumericLocale.h"
#include "Ingredient/Scene/Library.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

namespace {

void Print(const QString& line)
{
    std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SOURCE_DATE_EPOCH"))
        qputenv("SOURCE_DATE_EPOCH", QByteArray::number(TandrelTools::kStartupEpoch));
    QApplication application(argc, argv);
    Tandrel::SetupNumericLocale();
    Tandrel::HeadlessMessageBackend messages;
    Tandrel::SetMessageBoxBackend(&messages);
    Tandrel::g_Library.InitScene();

    QString avatar = QStringLiteral(TANDREL_SOURCE_DIR "/Data/") + QLatin1String(TandrelTools::kStartupAvatarFile);
    QString output = QStringLiteral(TANDREL_SOURCE_DIR "/Data/") + QLatin1String(TandrelTools::kStartupProjectName);
    TandrelTools::StartupProjectSettings settings;
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        const QString& value = arguments[i + 1];
        if (arguments[i] == QLatin1String("--avatar"))
            avatar = value;
        else if (arguments[i] == QLatin1String("--output"))
            output = value;
        else if (arguments[i] == QLatin1String("--particle-distance"))
            settings.particleDistance = value.toFloat();
        else if (arguments[i] == QLatin1String("--drape-ticks"))
            settings.maxDrapeTicks = value.toInt();
    }
    QDir().mkpath(QFileInfo(output).absolutePath());
    QString error;
    int result = 0;
    if (TandrelTools::MakeStartupProject(QFileInfo(avatar).absoluteFilePath(), output, settings, error, Print)) {
        std::printf("%s\n", output.toLocal8Bit().constData());
    } else {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        result = 1;
    }
    for (const Tandrel::HeadlessMessageBackend::Message& message : messages.Messages())
        std::fprintf(stderr, "%s\n", message.text.toLocal8Bit().constData());
    if (!messages.Messages().empty())
        result = 1;
    Tandrel::SetMessageBoxBackend(nullptr);
    return result;
}
