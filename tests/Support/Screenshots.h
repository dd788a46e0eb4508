// Screenshots of the windows that the GUI tests open, for a reviewer: PNG
// files in build/test/screenshots/ (the build folder's "screenshots").
#pragma once

#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace TandrelTest {

inline QString ScreenshotFolder()
{
    return QStringLiteral(TANDREL_SCREENSHOT_DIR);
}

// Saves the image as <name>.png; a failed save fails the test.
inline void SaveScreenshot(const QImage& image, const QString& name)
{
    ASSERT_FALSE(image.isNull()) << name.toStdString();
    ASSERT_TRUE(QDir().mkpath(ScreenshotFolder()));
    const QString path = ScreenshotFolder() + QLatin1Char('/') + name + QStringLiteral(".png");
    EXPECT_TRUE(image.save(path, "PNG")) << path.toStdString();
}

inline void SaveScreenshot(QWidget& widget, const QString& name)
{
    SaveScreenshot(widget.grab().toImage(), name);
}

} // namespace TandrelTest
