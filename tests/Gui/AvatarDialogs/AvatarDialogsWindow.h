// The main window shown under Xvfb for the avatar dialogs' tests: its
// avatar editor, size editor, size loader and accessory map maker reached
// through the window's actions, the user's clicks and keys sent to their
// widgets, file choosers and selectors played by the script, and the
// settings areas of the avatar dialogs cleared around each test.
#pragma once

#include "MainWindow/BuiltWindow.h"

#include "Avatar/Avatar.h"
#include "Avatar/SkinController.h"
#include "AvatarDialogs/DialogAvatarEditor.h"
#include "AvatarDialogs/DialogSelector.h"
#include "Common/Paths.h"
#include "Common/SettingsStore.h"
#include "Common/TDFileInfo.h"
#include "Ingredient/Scene/Library.h"
#include "Support/Screenshots.h"

#include <QFileDialog>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>

#include <functional>

namespace TandrelTest {

class AvatarDialogsWindow : public BuiltWindow {
protected:
    void SetUp() override
    {
        ClearAvatarAreas();
        BuiltWindow::SetUp();
        Window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    }
    void TearDown() override
    {
        AvatarEditor().hide();
        BuiltWindow::TearDown();
        ClearAvatarAreas();
    }

    static void ClearAvatarAreas()
    {
        for (const char* area : {"AvatarEditor", "AccFileMaker"}) {
            Tandrel::SettingsArea settings(area);
            settings.clear();
        }
    }

    DialogAvatarEditor& AvatarEditor() { return *Window().GetAvatarEditor(); }
    static Tandrel::Avatar& TheAvatar() { return Tandrel::g_Library.GetAvatar(); }
    static QString Record(Tandrel::SceneFile file) { return Tandrel::g_Library.GetFileRecord(file).FilePath(); }
    static QString AppFile(const char* relative) { return Tandrel::GetApplicationDirPath() + QLatin1String(relative); }
    static QVariant StyleSetting(const char* key)
    {
        Tandrel::SettingsArea settings("AvatarEditor");
        settings.beginGroup(QStringLiteral("AvatarStyle"));
        return settings.value(QLatin1String(key));
    }

    // The editor on its style page, as the Avatar menu's command shows it.
    void OpenStylePage()
    {
        Window().action_AvatarStyle->setChecked(false);
        Window().action_AvatarStyle->trigger();
        ASSERT_TRUE(AvatarEditor().isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&AvatarEditor()));
    }
    // ... and on its size page, through "Avatar Size Editor".
    void OpenSizePage()
    {
        Window().actionAvatar_Sizing_Controller->setChecked(false);
        Window().actionAvatar_Sizing_Controller->trigger();
        ASSERT_TRUE(AvatarEditor().isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&AvatarEditor()));
    }

    static QPoint RowCentre(QListWidget& list, int row)
    {
        list.scrollToItem(list.item(row));
        return list.visualItemRect(list.item(row)).center();
    }
    static void Click(QListWidget& list, int row)
    {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, RowCentre(list, row));
    }
    static void DoubleClick(QListWidget& list, int row)
    {
        const QPoint centre = RowCentre(list, row);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, centre);
    }
    static std::vector<int> VisibleRows(const QListWidget& list)
    {
        std::vector<int> rows;
        for (int row = 0; row < list.count(); ++row) {
            if (!list.item(row)->isHidden())
                rows.push_back(row);
        }
        return rows;
    }

    // The next file chooser picks the path; a null path cancels it.
    void PickFile(const QString& path)
    {
        m_Dialogs.Act("QFileDialog", [path](QDialog& dialog) {
            if (path.isNull())
                return static_cast<int>(QDialog::Rejected);
            static_cast<QFileDialog&>(dialog).selectFile(path);
            return static_cast<int>(QDialog::Accepted);
        });
    }
    // Selectors pick the entry of that text; screenshot names the first
    // one's picture.
    void Choose(const QString& text, const QString& screenshot = QString())
    {
        m_Dialogs.Act("DialogSelector", [text, screenshot](QDialog& dialog) {
            auto& selector = static_cast<DialogSelector&>(dialog);
            const QList<QListWidgetItem*> found = selector.listWidget->findItems(text, Qt::MatchExactly);
            if (found.isEmpty())
                return static_cast<int>(QDialog::Rejected);
            selector.listWidget->setCurrentItem(found.first());
            if (!screenshot.isEmpty()) {
                selector.show();
                EXPECT_TRUE(QTest::qWaitForWindowExposed(&selector));
                SaveScreenshot(selector, screenshot);
            }
            QTest::mouseClick(selector.okButton, Qt::LeftButton);
            return selector.result();
        });
    }

    // woman_west's avatar set (hair and shoes included), by a double click
    // on its picture.
    void LoadWomanWest()
    {
        ASSERT_NO_FATAL_FAILURE(OpenStylePage());
        DoubleClick(*AvatarEditor().avatarListWidget, 1);
        ASSERT_EQ(QFileInfo(Record(Tandrel::SceneFileAvatarModel)).fileName(), QStringLiteral("woman_west.dae"));
        ASSERT_NE(TheAvatar().GetMainSkinController(), nullptr);
    }
};

} // namespace TandrelTest
