#include "MainWindow/OctaneExport.h"

#include "Common/TransformMatrices.h"
#include "Ingredient/Content/Camera.h"

#include <QFileInfo>
#include <QProcess>

#include <cmath>
#include <numbers>

namespace Tandrel {

namespace {

constexpr float kMetresPerMillimetre = 0.001f;
constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadiansToDegrees = 180.0f / std::numbers::pi_v<float>;
constexpr float kShortest = 1e-5f;

// Normalised, or (1, 0, 0) when shorter than 1e-5.
vec3 HorizontalUnit(float x, float z)
{
    vec3 v(x, 0.0f, z);
    const float length = std::sqrt(v.x * v.x + v.z * v.z);
    if (length < kShortest)
        return vec3(1.0f, 0.0f, 0.0f);
    return vec3(v.x / length, 0.0f, v.z / length);
}

} // namespace

float HorizontalFieldOfView(float verticalDegrees, float width, float height)
{
    const float halfAngle = verticalDegrees * kDegreesToRadians / 2.0f;
    return 2.0f * std::atan((width / height) * std::tan(halfAngle)) * kRadiansToDegrees;
}

OctaneCamera OctaneCameraOf(const Camera& camera, float filmWidth, float filmHeight)
{
    OctaneCamera result;
    result.eye = camera.GetEyePosition() * kMetresPerMillimetre;
    const vec3 direction = camera.GetViewDirection();
    result.target = result.eye + direction;
    const mat4 pose = camera.GetLocalMatrix().Inverse();
    result.up = vec3(pose[4], pose[5], pose[6]);
    result.fieldOfView = HorizontalFieldOfView(camera.GetFieldOfView(), filmWidth, filmHeight);
    return result;
}

mat4 BackdropPlacement(const vec3& eye, const vec3& viewDirection, const vec3& reference)
{
    const vec3 n = HorizontalUnit(viewDirection.x, viewDirection.z);
    float angle = std::acos(-n.z);
    if (n.x > 0.0f)
        angle = -angle;
    const vec3 h = HorizontalUnit(eye.x - reference.x, eye.z - reference.z);
    const vec3 position(eye.x + h.x, 0.0f, eye.z + h.z);
    return TranslationMatrix(position) * RotationMatrix(angle, vec3(0.0f, 1.0f, 0.0f));
}

QString OctaneNumber(float value)
{
    return QString::number(static_cast<double>(value), 'g', 6);
}

QStringList OctaneArguments(const OctaneCommand& command)
{
    QStringList arguments;
    if (command.exitAfterRender)
        arguments << QStringLiteral("-e");
    const OctaneCamera& camera = command.camera;
    arguments << QStringLiteral("-q ") << QStringLiteral("-r ") << command.exportedMesh << QStringLiteral("-m ")
              << command.meshName << QStringLiteral("-s ") << command.samples << QStringLiteral("--cam-fov")
              << OctaneNumber(camera.fieldOfView) << QStringLiteral("--cam-up-z") << OctaneNumber(camera.up.z)
              << QStringLiteral("--cam-up-y") << OctaneNumber(camera.up.y) << QStringLiteral("--cam-up-x")
              << OctaneNumber(camera.up.x) << QStringLiteral("--cam-target-z") << OctaneNumber(camera.target.z)
              << QStringLiteral("--cam-target-y") << OctaneNumber(camera.target.y) << QStringLiteral("--cam-target-x")
              << OctaneNumber(camera.target.x) << QStringLiteral("--cam-pos-z") << OctaneNumber(camera.eye.z)
              << QStringLiteral("--cam-pos-y") << OctaneNumber(camera.eye.y) << QStringLiteral("--cam-pos-x")
              << OctaneNumber(camera.eye.x) << QStringLiteral("-o ") << command.outputImage << QStringLiteral(" ")
              << QStringLiteral("--film-height ") << command.filmHeight << QStringLiteral("--film-width ")
              << command.filmWidth << command.sceneCopy;
    return arguments;
}

bool IsRunnableProgram(const QString& path)
{
    const QFileInfo program(path);
    return !path.isEmpty() && program.isFile() && program.isExecutable();
}

// By its absolute path: a bare name would be looked up on the search path
// and could start another program than the one checked.
bool StartRenderer(const QString& program, const QStringList& arguments, QString* reason)
{
    if (!IsRunnableProgram(program))
        return false;
    QProcess process;
    process.setProgram(QFileInfo(program).absoluteFilePath());
    process.setArguments(arguments);
    if (process.startDetached())
        return true;
    if (reason != nullptr)
        *reason = process.errorString();
    return false;
}

} // namespace Tandrel
