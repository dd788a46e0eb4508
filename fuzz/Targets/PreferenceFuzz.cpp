// The settings readers of the view controls: the input is the "preference"
// settings file (Qt's INI form), read by the pattern window's wheel zoom in
// both directions; its orthographic camera must keep a finite half width
// within its bounds. Seeds: the file the program writes with its defaults
// and files holding the zoom settings at their range's ends.
#include "FuzzTarget.h"

#include "Common/SettingsStore.h"
#include "Ingredient/Content/Camera.h"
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
}

} // namespace

TANDREL_FUZZ_TARGET(preference, Run, Seeds)
