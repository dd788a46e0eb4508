// The settings readers of the preference file: the input is the
// "preference" settings file (Qt's INI form), read by the arrangement
// preferences (point radius and particle distance must come out finite; the
// dialog shows one outside its range at its limit) and by the pattern window's wheel zoom in both
// directions (its orthographic camera must keep a finite half width above
// 0). Seeds: files holding the numbers at their defaults and their ranges'
// ends.
#include "FuzzTarget.h"

#include "Common/SettingsStore.h"
#include "GuiBase/MainFrameBase.h"
#include "Ingredient/Content/Camera.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kWheelStep = 120;

QString PreferenceFile()
{
    return Tandrel::SettingsArea("preference").fileName();
}

void CheckCamera(const Tandrel::Camera* camera, const char* after)
{
    const float width = camera->GetHalfWidth();
    if (!std::isfinite(width) || width <= 0.0f) {
        std::fprintf(stderr, "PREFERENCE-CHECK: the 2D camera's half width is %g after %s\n",
            static_cast<double>(width), after);
        std::abort();
    }
}

void CheckNumber(float value, const char* name)
{
    if (!std::isfinite(value)) {
        std::fprintf(stderr, "PREFERENCE-CHECK: %s read as %g\n", name, static_cast<double>(value));
        std::abort();
    }
}

void Run(const std::uint8_t* data, std::size_t size)
{
    const QString path = PreferenceFile();
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    const float radius = Tandrel::g_Library.GetArrangementPointRadius();
    const float distance = Tandrel::g_Library.GetParticleDistance();
    Tandrel::MainFrameBase::LoadArrangementPreferences();
    CheckNumber(Tandrel::g_Library.GetArrangementPointRadius(), "the arrangement point radius");
    CheckNumber(Tandrel::g_Library.GetParticleDistance(), "the particle distance");
    Tandrel::g_Library.SetArrangementPointRadius(radius);
    Tandrel::g_Library.SetParticleDistance(distance);

    Tandrel::PatternEditor editor;
    const Tandrel::Camera* camera = editor.GetCamera();
    if (camera == nullptr)
        return;
    for (int step = 0; step < 3; ++step) {
        editor.WheelZoom(kWheelStep);
        CheckCamera(camera, "a wheel zoom in");
    }
    for (int step = 0; step < 3; ++step) {
        editor.WheelZoom(-kWheelStep);
        CheckCamera(camera, "a wheel zoom out");
    }
    QFile::remove(path);
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    const char* const group = "[View%20Control]\n3D%20ViewControl\\";
    seeds.Add("defaults.conf", std::string(group) + "ZoomIncrement=1\n3D%20ViewControl\\ZoomDirection=0\n");
    seeds.Add("backward.conf", std::string(group) + "ZoomIncrement=99.99\n3D%20ViewControl\\ZoomDirection=1\n");
    seeds.Add("none.conf", std::string(group) + "ZoomIncrement=0\n");
    seeds.Add("etc.conf", "[Etc]\nArrangementPointRadius=18\nParticleDistance=20\n");
    seeds.Add("etc-ends.conf", "[Etc]\nArrangementPointRadius=99.99\nParticleDistance=3\n");
}

} // namespace

TANDREL_FUZZ_TARGET(preference, Run, Seeds)
