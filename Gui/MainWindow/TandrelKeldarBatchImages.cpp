// Images of the 3D view written to files: the batch of the command line
// (one image, or eight around the avatar) with its status file, and the
// garment thumbnail.
#include "Common/TDGL.h"

#include "MainWindow/TandrelKeldar.h"

#include "Common/SettingsStore.h"
#include "Ingredient/Content/Camera.h"
#include "Views/View3D.h"
#include "Views/View3DWidget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QResizeEvent>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <numbers>

namespace {

constexpr int kDirectionCount = 8;
constexpr float kDirectionStep = 45.0f;
// The batch camera: eye height and distance (mm) before the offsets.
constexpr float kBatchEyeHeight = 920.0f;
constexpr float kBatchEyeDistance = 3000.0f;
constexpr int kAngleDigits = 6;

// An image into a file beside the target, renamed over it when whole; the
// format from the suffix.
bool SaveImageAtomically(const QImage& image, const QString& path)
{
    if (image.isNull())
        return false;
    const QByteArray format = QFileInfo(path).suffix().toLatin1();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!image.save(&file, format.isEmpty() ? nullptr : format.constData())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

QString TandrelKeldar::BatchStatusFilePath()
{
    const QString fallback = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/')
        + QLatin1String(Tandrel::kSettingsOrganisation) + QStringLiteral("/workingstatus.txt");
    Tandrel::SettingsArea settings("Path");
    const QString path = Tandrel::ReadOrInitialise(settings, QStringLiteral("batchStatusFile"), fallback).toString();
    return path.isEmpty() ? fallback : path;
}

bool TandrelKeldar::WriteBatchStatus(const char* word)
{
    const QString path = BatchStatusFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    file.write(word);
    return file.commit();
}

void TandrelKeldar::SaveBatchImages(const QString& path, int width, int height, float angle, bool eightDirections,
    const QString& baseName, int distanceOffset, int heightOffset)
{
    WriteBatchImages(path, width, height, angle, eightDirections, baseName, distanceOffset, heightOffset);
    // The stored job was what the command line still waited for.
    EndCommandLine();
}

void TandrelKeldar::WriteBatchImages(const QString& path, int width, int height, float angle, bool eightDirections,
    const QString& baseName, int distanceOffset, int heightOffset)
{
    View3D* scene = m_View3DWidget->GetScene();
    m_View3DWidget->makeCurrent();
    GLint largest[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, largest);
    const QSize size(std::clamp(width, 1, std::max(1, static_cast<int>(largest[0]))),
        std::clamp(height, 1, std::max(1, static_cast<int>(largest[1]))));

    const int count = eightDirections ? kDirectionCount : 1;
    const float firstAngle = eightDirections ? 0.0f : angle;
    QStringList targets;
    for (int i = 0; i < count; ++i) {
        const float imageAngle = firstAngle + kDirectionStep * static_cast<float>(i);
        targets.append(eightDirections ? path + QLatin1Char('/') + baseName + QLatin1Char('_')
                    + QString::number(imageAngle, 'g', kAngleDigits) + QStringLiteral(".png")
                                       : path);
    }
    // Nothing from an earlier batch may stand for this one's result.
    const QString statusPath = BatchStatusFilePath();
    QFile::remove(statusPath);
    for (const QString& target : targets)
        QFile::remove(target);
    QDir().mkpath(eightDirections ? path : QFileInfo(path).absolutePath());

    bool allSaved = true;
    for (int i = 0; i < count; ++i) {
        const float imageAngle = firstAngle + kDirectionStep * static_cast<float>(i);
        const QImage image = RenderBatchImage(size.width(), size.height(), imageAngle, distanceOffset, heightOffset);
        allSaved = SaveImageAtomically(image, targets[i]) && allSaved;
    }
    // Images of a scene without what the batch asked to load are no result.
    const bool failed = !allSaved || (m_RunningLine && m_RunningLine->failed);
    if (m_RunningLine)
        m_RunningLine->failed = failed;
    // A line that quits says its word once its save question is answered.
    if (!m_RunningLine || !m_RunningLine->quitsAfter)
        WriteCommandLineStatus(!failed);
    scene->ResetImageSaveRequest();
}

QImage TandrelKeldar::RenderBatchImage(int width, int height, float angle, int distanceOffset, int heightOffset)
{
    View3D* scene = m_View3DWidget->GetScene();
    scene->SetSavingImage(true);
    const QSize remembered = m_View3DWidget->size();
    ResizeView3DFrame(QSize(width, height));
    if (Tandrel::Camera* camera = scene->GetCamera()) {
        camera->SetEyePosition(vec3(0.0f, kBatchEyeHeight - static_cast<float>(heightOffset),
            kBatchEyeDistance - static_cast<float>(distanceOffset)));
        camera->SetRotation(vec3(0.0f, 1.0f, 0.0f), 0.0f);
        camera->RotateAbout(angle * std::numbers::pi_v<float> / 180.0f, vec3(0.0f, 0.0f, 0.0f), vec3(0.0f, 1.0f, 0.0f));
    }
    scene->Redraw(false);
    // The grab draws the frame at the widget's present size (paintGL).
    const QImage image = m_View3DWidget->grabFramebuffer();
    ResizeView3DFrame(remembered);
    m_View3DWidget->update();
    scene->SetSavingImage(false);
    return image;
}

void TandrelKeldar::ResizeView3DFrame(const QSize& size)
{
    const QSize old = m_View3DWidget->size();
    if (old == size)
        return;
    m_View3DWidget->resize(size);
    // A widget that is not shown gets its resize event only when it shows;
    // the frame buffer follows that event.
    if (!m_View3DWidget->isVisible()) {
        QResizeEvent event(size, old);
        QCoreApplication::sendEvent(m_View3DWidget, &event);
    }
}

void TandrelKeldar::Save3DScreenImage(const QString& path)
{
    View3D* scene = m_View3DWidget->GetScene();
    scene->SetSavingImage(true);
    const QImage image = m_View3DWidget->grabFramebuffer();
    scene->SetSavingImage(false);
    SaveImageAtomically(image, path);
}
