// The figures of a hand-over to the outside renderer, without the window:
// the camera in the renderer's metres, the backdrop's placement behind it,
// the renderer's command line, and the launch itself: the program started
// detached with one argument per list element, never through a shell.
// TandrelKeldarOctane.cpp does the export.
#pragma once

#include "Common/Vector.h"

#include <QString>
#include <QStringList>

namespace Tandrel {

class Camera;

struct OctaneCamera {
    vec3 eye; // metres
    vec3 target; // one metre in front of the eye
    vec3 up; // the camera's y axis in the world
    float fieldOfView = 0.0f; // horizontal, degrees
};

// The vertical field of view (degrees) turned into the film's horizontal
// one for a film of width x height, all in single precision.
float HorizontalFieldOfView(float verticalDegrees, float width, float height);

OctaneCamera OctaneCameraOf(const Camera& camera, float filmWidth, float filmHeight);

// The backdrop model's placement: on the ground one metre beyond the eye
// as seen from the reference point, turned so that its -z axis points along
// the horizontal view direction. eye and reference in metres.
mat4 BackdropPlacement(const vec3& eye, const vec3& viewDirection, const vec3& reference);

// What the command line carries, each text as the dialog holds it.
struct OctaneCommand {
    bool exitAfterRender = false;
    QString exportedMesh; // the folder's "tmp.obj"
    QString meshName; // bare name of the prepared mesh
    QString samples;
    OctaneCamera camera;
    QString outputImage;
    QString filmWidth;
    QString filmHeight;
    QString sceneCopy; // the folder's copy of the prepared scene
};

// One element per argument: 35, or 36 with "-e" first.
QStringList OctaneArguments(const OctaneCommand& command);

// Six significant digits, the shorter of fixed and exponent form.
QString OctaneNumber(float value);

// A path the renderer may be started from: an existing executable file.
bool IsRunnableProgram(const QString& path);

// Starts the program detached (not waited for, in this process's current
// folder); false, starting nothing, for a path that is not runnable, and
// false with the system's reason in reason when the start failed.
bool StartRenderer(const QString& program, const QStringList& arguments, QString* reason = nullptr);

} // namespace Tandrel
