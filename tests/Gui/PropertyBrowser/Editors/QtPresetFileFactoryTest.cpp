// The preset buttons: the dialog starts in the program's folder, then in the
// folder last chosen; the same file chosen twice is sent twice, the second
// time after the empty text.
#include "PropertyBrowser/Editors/QtPresetFileFactory.h"

#include "ApplicationIdentity.h"
#include "Dialogs/ModalDialog.h"
#include "Gui/PropertyBrowser/Factories/EditorWindow.h"
#include "Gui/PropertyBrowser/ModalScript.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A preset button of the factory for a new row of the manager, open in the
// window.
QtPresetFileWidget* OpenButton(QtPresetFileFactory& factory, QtFilePropertyManager& manager, const char* key,
    TandrelTest::EditorWindow& window, QtProperty*& property)
{
    factory.addPropertyManager(&manager);
    property = manager.addProperty(QString::fromLatin1(key));
    return window.Hold<QtPresetFileWidget>(factory.createEditor(property, &window));
}

TEST(PresetFileButton, TheSameFileChosenTwiceIsSentTwice)
{
    QSettings(g_ProductName, QStringLiteral("Path")).remove(QStringLiteral("CurrentSMPFilePath"));
    QTemporaryDir folder;
    const QString preset = folder.filePath(QStringLiteral("Fast.smp"));
    QFile file(preset);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    QtSimulationPropertyFactory factory(nullptr, false);
    QtFilePropertyManager manager;
    TandrelTest::EditorWindow window;
    QtProperty* property = nullptr;
    QtPresetFileWidget* editor = OpenButton(factory, manager, "LoadSimulationProperty", window, property);
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->IsSaveMode());
    EXPECT_EQ(editor->button()->text(), QStringLiteral("Click"));

    QSignalSpy changed(&manager, &QtFilePropertyManager::valueChanged);
    QStringList startFolders;
    for (int run = 0; run < 2; ++run) {
        TandrelTest::OnNextModal([&startFolders, preset](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            startFolders << QDir(dialog->directory()).absolutePath();
            dialog->selectFile(preset);
            static_cast<QDialog*>(dialog)->accept();
        });
        editor->button()->click();
    }
    QStringList sent;
    for (const QList<QVariant>& arguments : changed)
        sent << arguments[1].toString();
    // The first choice finds the hidden text empty already.
    EXPECT_EQ(sent, (QStringList {preset, QString(), preset}));
    ASSERT_EQ(startFolders.size(), 2);
    EXPECT_EQ(startFolders[0], QDir(QCoreApplication::applicationDirPath()).absolutePath());
    EXPECT_EQ(startFolders[1], QDir(folder.path()).absolutePath());
}

TEST(PresetFileButton, ACancelledDialogChangesNothing)
{
    QtPhysicalPropertyFactory factory(nullptr, true);
    QtFilePropertyManager manager;
    TandrelTest::EditorWindow window;
    QtProperty* property = nullptr;
    QtPresetFileWidget* editor = OpenButton(factory, manager, "savePhysical", window, property);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->IsSaveMode());
    QSignalSpy changed(&manager, &QtFilePropertyManager::valueChanged);
    TandrelTest::OnNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    editor->button()->click();
    EXPECT_EQ(changed.count(), 0);
}

// The chooser is the program's own, run through its modal-dialog hook as
// every other file chooser is (the platform's dialog would bypass the hook
// and block a scripted run), for the open and the save side alike.
TEST(PresetFileButton, TheChooserRunsThroughTheProgramsModalHook)
{
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "open");
        QtPhysicalPropertyFactory factory(nullptr, save);
        QtFilePropertyManager manager;
        TandrelTest::EditorWindow window;
        QtProperty* property = nullptr;
        QtPresetFileWidget* editor = OpenButton(factory, manager, save ? "savePhysical" : "loadPhysical", window, property);
        ASSERT_NE(editor, nullptr);
        QTemporaryDir folder;
        const QString chosen = folder.filePath(QStringLiteral("Denim.psp"));
        QFile file(chosen);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        QStringList seen;
        const Tandrel::ModalDialogHookScope hook([&](QDialog& dialog) {
            auto* chooser = qobject_cast<QFileDialog*>(&dialog);
            seen << (chooser != nullptr && chooser->testOption(QFileDialog::DontUseNativeDialog)
                    ? (chooser->acceptMode() == QFileDialog::AcceptSave ? QStringLiteral("save") : QStringLiteral("open"))
                    : QStringLiteral("other"));
            if (chooser == nullptr)
                return static_cast<int>(QDialog::Rejected);
            chooser->selectFile(chosen);
            return static_cast<int>(QDialog::Accepted);
        });
        editor->button()->click();
        EXPECT_EQ(seen, QStringList {save ? QStringLiteral("save") : QStringLiteral("open")});
        EXPECT_EQ(manager.value(property), chosen);
    }
}

// A path written to the row from outside reaches the open button's hidden
// text without coming back as a second choice (which would load again).
TEST(PresetFileButton, AWrittenPathIsNotEchoedBackByTheOpenButton)
{
    QtSimulationPropertyFactory factory(nullptr, false);
    QtFilePropertyManager manager;
    TandrelTest::EditorWindow window;
    QtProperty* property = nullptr;
    QtPresetFileWidget* editor = OpenButton(factory, manager, "LoadSimulationProperty", window, property);
    ASSERT_NE(editor, nullptr);
    QSignalSpy changed(&manager, &QtFilePropertyManager::valueChanged);
    manager.setValue(property, QStringLiteral("/presets/Best.smp"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(editor->lineEdit()->text(), QStringLiteral("/presets/Best.smp"));
}

} // namespace
