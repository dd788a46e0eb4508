/*
 * Moves the shared element counter to a fixed start, then runs one scene through avatar, skirt and
 * project file, stopping at the first step that fails.
 */
#include "StartupProject.h"

#include "DrapeSceneFiles.h"
#include "Ingredient/Scene/Element.h"

#include <QStringList>

namespace TandrelTools {

bool MakeStartupProject(const QString& avatarFile, const QString& projectPath, const StartupProjectSettings& settings,
    QString& error, void (*print)(const QString&))
{
    using namespace Tandrel;
    int next = Element::TakeNextId();
    if (next >= kStartupFirstId) {
        error = QStringLiteral("the element counter is past %1 already").arg(kStartupFirstId);
        return false;
    }
    // Uses up ids through 599999, so that the scene's first element can get 600000; a first id of
    // 599999 skips the loop.
    while (next < kStartupFirstId - 1)
        next = Element::TakeNextId();
    DrapeSceneFiles::Settings drape;
    drape.avatarFile = avatarFile;
    drape.particleDistance = settings.particleDistance;
    drape.maxDrapeTicks = settings.maxDrapeTicks;
    QStringList report;
    DrapeSceneFiles scene(drape, [&report, print](const QString& line) {
        report << line;
        if (print != nullptr)
            print(line);
    });
    if (!scene.LoadAvatar() || !scene.DrapeSkirt() || !scene.WriteProject(projectPath)) {
        // The last reported line doubles as the reason.
        error = report.isEmpty() ? QStringLiteral("the project could not be made") : report.last();
        return false;
    }
    return true;
}

} // namespace TandrelTools
