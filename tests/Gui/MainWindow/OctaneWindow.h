// A main window for the render tests: the options dialog opened by its
// menu action, the scene's camera built, and the renderer's settings area
// cleared after each test.
#pragma once

#include "MainWindow/BuiltWindow.h"

#include "Dialogs/Program/DialogOctane.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QTest>

namespace TandrelTest {

class OctaneWindow : public BuiltWindow {
protected:
    void SetUp() override
    {
        ClearSettings();
        BuiltWindow::SetUp();
    }
    void TearDown() override
    {
        BuiltWindow::TearDown();
        ClearSettings();
    }

    // The scene the start-up builds, with its camera.
    void ShowWindow()
    {
        if (Window().GetView3D()->GetCamera() == nullptr)
            Scene()->BuildDefaultScene();
        ASSERT_NE(Window().GetView3D()->GetCamera(), nullptr);
    }

    DialogOctane& OpenOptions()
    {
        Window().actionRender_with_Octane->trigger();
        DialogOctane* dialog = Window().GetOctaneDialog();
        EXPECT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        return *dialog;
    }

    // The field emptied and the text typed, then Return, as a person does.
    static void Type(QLineEdit& edit, const QString& text)
    {
        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key_Delete);
        QTest::keyClicks(&edit, text);
        QTest::keyClick(&edit, Qt::Key_Return);
    }

    static void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray ReadFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    static void ClearSettings()
    {
        Tandrel::SettingsArea settings(DialogOctane::kSettingsArea);
        settings.clear();
    }
};

} // namespace TandrelTest
