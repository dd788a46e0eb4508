// The start-up project the program ships (Data/Tandrel.ZPrj): the program's
// avatar woman_west from its avatar file, with its boards, wearing the
// sample skirt draped on her lower-body board; the garment keeps its draped
// cloth and opens with the simulation stopped. Saved the way the program
// saves a project. Used by the making tool and its test.
#pragma once

#include <QString>

namespace TandrelTools {

// The project's name beside the program, which the start-up loads.
constexpr const char* kStartupProjectName = "Tandrel.ZPrj";
// The avatar file under the program's data folder.
constexpr const char* kStartupAvatarFile = "Model/Avatar/AVT/woman_west_V0_2_2.avt";
// The avatar's pose file records node ids: the element counter starts here,
// so the ids do not depend on what the process made before.
constexpr int kStartupFirstId = 600000;
// The zip entries' date (seconds since 1970, UTC) unless SOURCE_DATE_EPOCH
// says otherwise.
constexpr long long kStartupEpoch = 946684800; // 2000-01-01

// How the skirt is made: the particle distance (mm) and the most ticks of
// the drape; the defaults make the shipped project, coarser ones a quick
// one of the same form.
struct StartupProjectSettings {
    float particleDistance = 30.0f;
    int maxDrapeTicks = 300;
};

// Loads the avatar file into a scene of its own, drapes the sample skirt on
// it, writes the project at projectPath through the program's project
// writer and clears the scene again; false with the reason in error (also
// when the element counter has already passed kStartupFirstId). Each step's
// report goes to print.
bool MakeStartupProject(const QString& avatarFile, const QString& projectPath, const StartupProjectSettings& settings,
    QString& error, void (*print)(const QString&));

} // namespace TandrelTools
