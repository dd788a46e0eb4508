// The preferences dialog opened by "Preference" in the main window: its
// frame and pages (one screenshot each), the Etc page (arrangement type and
// point size, particle distance, start-up project) and the graphic options
// of the next start, together with the start-up graphic options dialog.
#include "Dialogs/Program/PreferenceWindow.h"
#include "MainWindow/StartedProgram.h"

#include "Avatar/Avatar.h"
#include "Common/Paths.h"
#include "Dialogs/DialogGraphicOption.h"
#include "Dialogs/DialogTitle.h"
#include "Ingredient/Content/Arrangement.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "Support/Screenshots.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QSurfaceFormat>
#include <QTemporaryDir>

using TandrelTest::PreferenceWindow;

namespace {

class Preferences : public PreferenceWindow {
protected:
    // Typed into the box and finished with Return.
    static void Type(QDoubleSpinBox& box, const QString& text)
    {
        // Everything is selected first so that the typed text replaces the old value instead of
        // being inserted into it. Return then makes the box accept or correct the text.
        box.selectAll();
        QTest::keyClicks(&box, text);
        QTest::keyClick(&box, Qt::Key_Return);
    }

    // The project chooser picks the path (cancels for an empty one) and
    // notes where it opened.
    void ChooseProject(const QString& path)
    {
        // The handler runs later, when the button is clicked and this method has long returned.
        // The path is therefore captured by value; a reference would point to a string that may be
        // gone.
        m_Dialogs.Act("QFileDialog", [path, this](QDialog& dialog) {
            auto& chooser = static_cast<QFileDialog&>(dialog);
            // The slash is added to match the folder paths the tests compare with, which end in
            // one.
            m_ChooserFolder = chooser.directory().absolutePath() + QLatin1Char('/');
            m_ChooserFilters = chooser.nameFilters();
            if (path.isEmpty())
                return static_cast<int>(QDialog::Rejected);
            chooser.selectFile(path);
            return static_cast<int>(QDialog::Accepted);
        });
    }

    // Opens the settings area anew on each call, so it reads what is stored at that moment.
    static QString StoredProject()
    {
        return Tandrel::SettingsArea("Path").value(QStringLiteral("projectFilePath")).toString();
    }

    // Filled when the chooser opens, also when it is then cancelled, and overwritten by the next
    // one. Read them after the click, not after ChooseProject.
    QString m_ChooserFolder;
    QStringList m_ChooserFilters;
};

const QString kRestart = QStringLiteral("You must restart this program for the change to take effect.");

} // namespace

TEST_F(Preferences, ItOpensOnTheShortcutPageWithNoPageChosenAndEachRowShowsItsPage)
{
    Window().show();
    ASSERT_TRUE(WithPreferences([&](DialogPreference& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Preference"));
        EXPECT_EQ(TandrelTest::TitleOf(dialog), QStringLiteral("Preference"));
        EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(dialog.size(), QSize(712, 519));
        EXPECT_EQ(dialog.PreferenceStackedWidget->currentIndex(), 0);
        // The first page is visible although no row is selected in the list, so the page shown at
        // the opening does not come from a selection.
        EXPECT_TRUE(dialog.SelectListWidget->selectedItems().isEmpty());
        EXPECT_EQ(dialog.SelectListWidget->count(), 4);
        TandrelTest::SaveScreenshot(dialog, QStringLiteral("DialogPreference-0"));
        // Starts at 1 because page 0 already has its picture, taken before any row was chosen. The
        // loop also leaves the last page open, which the check after it uses.
        for (int row = 1; row < 4; ++row) {
            ShowPage(dialog, row);
            EXPECT_EQ(dialog.PreferenceStackedWidget->currentIndex(), row);
            QTest::qWait(20);
            TandrelTest::SaveScreenshot(dialog, QStringLiteral("DialogPreference-%1").arg(row));
        }
        EXPECT_EQ(dialog.PreferenceStackedWidget->currentWidget(), dialog.Etcpage);
        // Row 0 is chosen last, to show that the page of the opening can also be reached by its
        // row.
        ShowPage(dialog, 0);
        EXPECT_EQ(dialog.PreferenceStackedWidget->currentWidget(), dialog.shortcutAndMenuPage);
    }));
    // One recorded run means that turning the pages opened no other dialog.
    ASSERT_EQ(m_Dialogs.Runs().size(), 1u);
    EXPECT_EQ(m_Dialogs.Runs().front().className, "DialogPreference");
}

TEST_F(Preferences, TheArrangementTypeIsStoredAndTakenByArrangementPointsMadeAfterwards)
{
    // The arrangement type shares its storage with a checkable menu command, so the key is that
    // command's path and not one under "Etc".
    const QString key = QStringLiteral("menu_3DCloth/menu_Pattern_Arrangement/check/actionArrange_to_Plane");
    ASSERT_TRUE(WithPreferences([&](DialogPreference& dialog) {
        ShowPage(dialog, 3);
        EXPECT_EQ(dialog.ArrangeTypeComboBox->currentText(), QStringLiteral("Curved"));
        dialog.ArrangeTypeComboBox->setCurrentIndex(0);
        EXPECT_EQ(Stored(key).toInt(), 0);
        // A new, temporary object is made for each check, because the type is taken by points
        // created after the change. An older object would not show it.
        EXPECT_EQ(Tandrel::Arrangement().GetArrangementType(), Tandrel::Arrangement::ArrangementFlat);
        dialog.ArrangeTypeComboBox->setCurrentIndex(1);
        EXPECT_EQ(Stored(key).toInt(), 1);
        EXPECT_EQ(Tandrel::Arrangement().GetArrangementType(), Tandrel::Arrangement::ArrangementCurved);
    }));
}

TEST_F(Preferences, TheSizesShowTheirLimitsStoreWhatTheyTakeAndReachNewPatterns)
{
    // Values outside the boxes' ranges, read by the next start.
    {
        Tandrel::SettingsArea preference("preference");
        preference.setValue(QStringLiteral("Etc/ArrangementPointRadius"), 0.0);
        preference.setValue(QStringLiteral("Etc/ParticleDistance"), 0.0);
    }
    m_Window.reset();
    // The window is built again because these settings are read at its start. The dialog of the
    // old window would still work with the old values.
    m_Window = std::make_unique<TandrelKeldar>(nullptr, nullptr, nullptr, Qt::WindowFlags(), QString());
    // The start takes the stored 0 as it is, without raising it to the box's minimum. The checks
    // on the page depend on this gap between the value and its display.
    ASSERT_EQ(Tandrel::g_Library.GetParticleDistance(), 0.0f);
    ASSERT_TRUE(WithPreferences([&](DialogPreference& dialog) {
        ShowPage(dialog, 3);
        EXPECT_EQ(dialog.spinBoxArrangementPointRadius->text(), QStringLiteral("1.0"));
        EXPECT_EQ(dialog.spinBoxParticleDistance->text(), QStringLiteral("3.0"));
        // Shown at the limit, nothing written.
        EXPECT_EQ(Stored(QStringLiteral("Etc/ParticleDistance")).toDouble(), 0.0);
        // Opening the page must not correct the value in the background: the box shows 3.0 while
        // the library still works with 0.
        EXPECT_EQ(Tandrel::g_Library.GetParticleDistance(), 0.0f);

        struct Typed {
            const char* text;
            double stored;
        };
        // The box refuses the keystroke that would pass 700 ("800" gives
        // 80), and a value below 3 left at Return reverts to the last one.
        const Typed typed[] = {{"12.5", 12.5}, {"700", 700.0}, {"2", 700.0}, {"800", 80.0}, {"3", 3.0}, {"25", 25.0}};
        // The entries build on each other. "2" gives 700 only because the entry before it stored
        // 700, and the last entry leaves 25 behind for the pattern made at the end of the test.
        for (const Typed& t : typed) {
            Type(*dialog.spinBoxParticleDistance, QLatin1String(t.text));
            EXPECT_DOUBLE_EQ(Stored(QStringLiteral("Etc/ParticleDistance")).toDouble(), t.stored) << t.text;
            EXPECT_FLOAT_EQ(Tandrel::g_Library.GetParticleDistance(), static_cast<float>(t.stored)) << t.text;
            // True for two entries, the typed 700 and the "2" that fell back to it. The comparison
            // is exact on purpose, as 700 has an exact form in a double.
            if (t.stored == 700.0) {
                // The arrow stops at the limit.
                QTest::keyClick(dialog.spinBoxParticleDistance, Qt::Key_Up);
                EXPECT_DOUBLE_EQ(dialog.spinBoxParticleDistance->value(), 700.0) << t.text;
            }
        }

        Type(*dialog.spinBoxArrangementPointRadius, QStringLiteral("24.5"));
        EXPECT_DOUBLE_EQ(Stored(QStringLiteral("Etc/ArrangementPointRadius")).toDouble(), 24.5);
        EXPECT_FLOAT_EQ(Tandrel::g_Library.GetArrangementPointRadius(), 24.5f);
        // Below the minimum of 1. The check asks only that the box stays within its range, not
        // which value it falls back to.
        Type(*dialog.spinBoxArrangementPointRadius, QStringLiteral("0.5"));
        EXPECT_GE(dialog.spinBoxArrangementPointRadius->value(), 1.0);
    }));
    // A pattern made afterwards meshes at the chosen distance.
    Tandrel::Pattern pattern;
    // 25 is the last distance typed in the loop above, so the pattern must have taken the value
    // from the library when it was created.
    EXPECT_FLOAT_EQ(pattern.GetMeshResolution(), 25.0f);
}

// Return finishes the edit of a field and presses no button: not "Close",
// and not the dialog's default button, "Restore the default shortcut keys"
// (hidden with its page), which would take every shortcut given by hand.
TEST_F(Preferences, ReturnInAFieldFinishesItsEditAndPressesNoButton)
{
    Window().show();
    ASSERT_TRUE(WithPreferences([&](DialogPreference& dialog) {
        // The spies listen to the buttons themselves, so a press is noticed even if it would
        // change nothing visible on the page.
        QSignalSpy restore(dialog.InitBtn, &QPushButton::clicked);
        QSignalSpy close(dialog.CloseButton, &QPushButton::clicked);
        QSignalSpy browse(dialog.ProjectFileOpen, &QPushButton::clicked);
        ShowPage(dialog, 3);
        Type(*dialog.spinBoxParticleDistance, QStringLiteral("12.5"));
        Type(*dialog.spinBoxArrangementPointRadius, QStringLiteral("4.5"));
        // The path is left as it was and only Return is sent, so the key is tested apart from any
        // change of the project.
        QTest::keyClick(dialog.ProjectFilePath, Qt::Key_Return);
        ShowPage(dialog, 2);
        Type(*dialog.ZoomIncrement, QStringLiteral("2.5"));
        EXPECT_EQ(restore.count(), 0);
        EXPECT_EQ(close.count(), 0);
        EXPECT_EQ(browse.count(), 0);
        EXPECT_TRUE(dialog.isVisible());
        // The typed values must have arrived as well. Otherwise a dialog that simply swallowed the
        // Return key would pass this test.
        EXPECT_DOUBLE_EQ(Stored(QStringLiteral("Etc/ParticleDistance")).toDouble(), 12.5);
        EXPECT_DOUBLE_EQ(Stored(QStringLiteral("View Control/3D ViewControl/ZoomIncrement")).toDouble(), 2.5);
    }));
}

// Takes the start-up project through a cancelled chooser, a choice, the same choice again and an
// emptied field, and then through a new window that loads it.
TEST_F(Preferences, AChosenStartProjectAsksForTheRestartOnceAndTheNextStartOpensIt)
{
    // The folder is deleted with this object, so it has to live until the project has been loaded
    // at the end of the test.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString chosen = folder.filePath(QStringLiteral("Mine.ZPrj"));
    ASSERT_TRUE(QFile::copy(Tandrel::GetApplicationDirPath() + QStringLiteral("Tandrel.ZPrj"), chosen));
    {
        // Nothing to open at start so far.
        Tandrel::SettingsArea path("Path");
        path.setValue(QStringLiteral("projectFilePath"), folder.filePath(QStringLiteral("absent.ZPrj")));
    }
    ASSERT_TRUE(WithPreferences([&](DialogPreference& dialog) {
        ShowPage(dialog, 3);
        // The field shows the stored path as it is, even though no such file exists.
        EXPECT_EQ(dialog.ProjectFilePath->text(), folder.filePath(QStringLiteral("absent.ZPrj")));
        TandrelTest::MessageBoxes().Clear();
        // Cancelled: nothing changes.
        ChooseProject(QString());
        dialog.ProjectFileOpen->click();
        // With no project folder remembered so far, the chooser starts in the application's
        // folder. The second dialog below checks the other case.
        EXPECT_EQ(m_ChooserFolder, Tandrel::GetApplicationDirPath());
        EXPECT_EQ(m_ChooserFilters, QStringList {QStringLiteral("Project File (*.ZPrj)")});
        EXPECT_TRUE(TandrelTest::MessageTexts().empty());

        // Replaces the cancelling handler and stays registered, so the second click further down
        // gets the same file again without another call.
        ChooseProject(chosen);
        dialog.ProjectFileOpen->click();
        EXPECT_EQ(dialog.ProjectFilePath->text(), chosen);
        EXPECT_EQ(StoredProject(), chosen);
        EXPECT_EQ(TandrelTest::MessageTexts(), std::vector<QString> {kRestart});
        // The same file again asks nothing.
        dialog.ProjectFileOpen->click();
        // Still the one message from the first choice, since the record was not emptied in
        // between.
        EXPECT_EQ(TandrelTest::MessageTexts().size(), 1u);

        // An emptied field, finished with Return, keeps the stored path.
        dialog.ProjectFilePath->selectAll();
        // Select and delete leave the field empty before Return is pressed, so an empty text is
        // what the dialog has to refuse to store.
        QTest::keyClick(dialog.ProjectFilePath, Qt::Key_Delete);
        QTest::keyClick(dialog.ProjectFilePath, Qt::Key_Return);
        EXPECT_EQ(StoredProject(), chosen);
        EXPECT_EQ(TandrelTest::MessageTexts().size(), 1u);
    }));

    // A folder remembered by the project commands is where the chooser
    // opens.
    {
        Tandrel::SettingsArea path("Path");
        path.setValue(QStringLiteral("CurrentProjectFilePath"), folder.path() + QLatin1Char('/'));
    }
    ASSERT_TRUE(WithPreferences([&](DialogPreference& dialog) {
        ShowPage(dialog, 3);
        ChooseProject(QString());
        dialog.ProjectFileOpen->click();
        EXPECT_EQ(m_ChooserFolder, folder.path() + QLatin1Char('/'));
    }));

    // The next start opens the chosen project: its avatar is loaded.
    m_Window.reset();
    // The library is global and outlives the window. It is emptied and set up again after the old
    // window is gone, so nothing loaded earlier can pass for the result of the next start.
    Tandrel::g_Library.Clear();
    Tandrel::g_Library.InitDefaults();
    Tandrel::g_Library.InitScene();
    m_Window = std::make_unique<TandrelKeldar>(nullptr, nullptr, nullptr, Qt::WindowFlags(), QString());
    // The new window alone loads no avatar. This makes sure that the one found below was brought
    // by LoadStartupProject.
    ASSERT_EQ(Tandrel::g_Library.GetAvatar().GetSkinRoot(), nullptr);
    Window().LoadStartupProject();
    EXPECT_NE(Tandrel::g_Library.GetAvatar().GetSkinRoot(), nullptr);
}

TEST_F(Preferences, TheGraphicOptionsPageStoresForTheNextStartAndChangesNothingNow)
{
    // The start-up dialog was shown with the first start's values.
    const DialogGraphicOption& startup = *Window().GetGraphicOptionDialog();
    // The number is the choice in the group and not a count of samples: choice 2 stands for 4
    // samples, as a later test checks on the format.
    ASSERT_EQ(startup.m_Samples, 2);
    // Remembered before the page is used, because the point is that the view keeps its setting,
    // whichever it is.
    const bool shadows = Window().GetView3D()->IsShowShadow();
    ASSERT_TRUE(WithPreferences([&](DialogPreference& dialog) {
        ShowPage(dialog, 1);
        // No keys stored: the start-up dialog's values.
        EXPECT_TRUE(dialog.ViewShadow->isChecked());
        EXPECT_TRUE(dialog.UseShader->isChecked());
        EXPECT_EQ(dialog.GetAntialiasingGroup()->checkedId(), 2);
        dialog.ViewShadow->click();
        // Each check opens the area again and reads the text form, so it sees the stored word
        // "false" and not just a missing value, which would also read as false.
        EXPECT_EQ(Tandrel::SettingsArea("Graphic Option").value(QStringLiteral("viewShadow")).toString(),
            QStringLiteral("false"));
        dialog.AntialiasingChoices[4]->click();
        EXPECT_EQ(Tandrel::SettingsArea("Graphic Option").value(QStringLiteral("samples")).toInt(), 4);
        dialog.UseShader->click();
        EXPECT_EQ(Tandrel::SettingsArea("Graphic Option").value(QStringLiteral("useShader")).toString(),
            QStringLiteral("false"));
    }));
    // The page has stored the opposite by now, but the running view and the start-up dialog's own
    // value must be as before.
    EXPECT_EQ(Window().GetView3D()->IsShowShadow(), shadows);
    EXPECT_EQ(startup.m_Samples, 2);
    // Neither the version nor "Don't show again" is the page's.
    EXPECT_FALSE(Tandrel::SettingsArea("Graphic Option").contains(QStringLiteral("registryVersion")));
    EXPECT_FALSE(Tandrel::SettingsArea("Graphic Option").contains(QStringLiteral("turnOffOption")));

    // Never accepted at start, the page's values are not used: the next
    // start shows the first start's values again.
    m_Window.reset();
    // The checks sit inside the handler and would be skipped without a sound if the dialog never
    // opened. The flag makes that a failure.
    bool shown = false;
    // Has to be registered before the window is built, because the start-up dialog runs inside the
    // window's constructor.
    m_Dialogs.Act("DialogGraphicOption", [&](QDialog& dialog) {
        auto& options = static_cast<DialogGraphicOption&>(dialog);
        shown = true;
        // The page stored shadows as off and the samples as 4, yet the dialog shows shadows on and
        // choice 2. Without an accepted start, the stored values are passed over.
        EXPECT_TRUE(options.ViewShadow->isChecked());
        EXPECT_EQ(options.GetButtonGroup()->checkedId(), 2);
        return static_cast<int>(QDialog::Rejected);
    });
    m_Window = std::make_unique<TandrelKeldar>(nullptr, nullptr, nullptr, Qt::WindowFlags(), QString());
    EXPECT_TRUE(shown);
}

TEST_F(Preferences, TheFirstStartsGraphicOptionsAreShownAndTheirOkIsUsedAndStored)
{
    m_Window.reset();
    // Emptied while no window exists, so the next one finds no graphic options at all, as on a
    // first start.
    Tandrel::SettingsArea("Graphic Option").clear();
    m_Dialogs.Act("DialogGraphicOption", [&](QDialog& dialog) {
        auto& options = static_cast<DialogGraphicOption&>(dialog);
        // The handler gets a dialog that is not yet visible, so it has to be shown and exposed
        // before it can be photographed.
        options.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&options));
        TandrelTest::SaveScreenshot(options, QStringLiteral("DialogGraphicOption"));
        EXPECT_TRUE(options.ViewShadow->isChecked());
        EXPECT_TRUE(options.UseShader->isChecked());
        EXPECT_TRUE(options.XFourButton->isChecked());
        EXPECT_FALSE(options.TurnOffOption->isChecked());
        // Clicks the real button rather than returning a code, so that whatever accepting the
        // dialog does is done. The result set by the click is then returned.
        options.buttonBox->button(QDialogButtonBox::Ok)->click();
        return options.result();
    });
    m_Window = std::make_unique<TandrelKeldar>(nullptr, nullptr, nullptr, Qt::WindowFlags(), QString());
    // Stays open to the end of the test, where it is also used to write the changed sample choice.
    Tandrel::SettingsArea stored("Graphic Option");
    EXPECT_EQ(stored.value(QStringLiteral("registryVersion")).toInt(), 1);
    EXPECT_TRUE(stored.value(QStringLiteral("viewShadow")).toBool());
    EXPECT_TRUE(stored.value(QStringLiteral("useShader")).toBool());
    EXPECT_EQ(stored.value(QStringLiteral("samples")).toInt(), 2);
    EXPECT_FALSE(stored.value(QStringLiteral("turnOffOption")).toBool());
    // The views ask for 4 samples (the driver may give fewer).
    EXPECT_EQ(TandrelKeldar::ViewFormat(Window().GetGraphicOptionDialog()->m_Samples).samples(), 4);
    // Checks the format of the widget itself, to show that the requested samples reach the view
    // and are not only worked out.
    EXPECT_EQ(Window().GetView3DWidget()->format().samples(), 4);

    // A hand-edited "samples" of 9 is "Off" on both forms.
    m_Window.reset();
    stored.setValue(QStringLiteral("samples"), 9);
    // Written out at once, because this object lives on. The inner blocks of the other tests can
    // leave that to the end of the object's life.
    stored.sync();
    // No button has the number -1 here, so a dialog that never opened cannot be mistaken for one
    // that shows "Off", which is 0.
    int startupChoice = -1;
    m_Dialogs.Act("DialogGraphicOption", [&](QDialog& dialog) {
        startupChoice = static_cast<DialogGraphicOption&>(dialog).GetButtonGroup()->checkedId();
        return static_cast<int>(QDialog::Rejected);
    });
    m_Window = std::make_unique<TandrelKeldar>(nullptr, nullptr, nullptr, Qt::WindowFlags(), QString());
    EXPECT_EQ(startupChoice, 0);
    // The dialog was rejected this time, and still the unknown 9 has become 0 in the value the
    // program works with.
    EXPECT_EQ(Window().GetGraphicOptionDialog()->m_Samples, 0);
    ASSERT_TRUE(WithPreferences([&](DialogPreference& dialog) {
        EXPECT_TRUE(dialog.AntialiasingChoices[0]->isChecked());
        EXPECT_EQ(dialog.AntialiasingChoices[0]->text(), QStringLiteral("Off"));
    }));
}

namespace {

// The program as a user starts it, quits and starts again.
class StartedPreferences : public TandrelTest::StartedProgram { };

} // namespace

TEST_F(StartedPreferences, AProjectTypedOnTheEtcPageIsTheOneTheNextStartOpens)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString chosen = folder.filePath(QStringLiteral("Mine.ZPrj"));
    ASSERT_TRUE(QFile::copy(Tandrel::GetApplicationDirPath() + QStringLiteral("Tandrel.ZPrj"), chosen));
    // Before anything is changed the program opens the supplied project. The name differs from the
    // copy's, so the title alone tells which one was loaded.
    ASSERT_EQ(Window().GetTitleText(), QStringLiteral("Tandrel.ZPrj"));
    // Forgets the dialogs and messages of the start, so that only what the preferences cause is
    // counted below.
    m_Dialogs.Clear();

    bool ran = false;
    m_Dialogs.Act("DialogPreference", [&](QDialog& dialog) {
        auto& preferences = static_cast<DialogPreference&>(dialog);
        // This fixture hands over the dialog before it is visible. Mouse and key events need it
        // shown and exposed first.
        preferences.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&preferences));
        QListWidget& pages = *preferences.SelectListWidget;
        // A list receives its mouse events through the viewport, and the rectangle of an item is
        // given in the viewport's coordinates. Sent to the list itself, the click could miss the
        // row.
        QTest::mouseClick(
            pages.viewport(), Qt::LeftButton, Qt::NoModifier, pages.visualItemRect(pages.item(3)).center());
        EXPECT_EQ(preferences.PreferenceStackedWidget->currentWidget(), preferences.Etcpage);
        QLineEdit& field = *preferences.ProjectFilePath;
        field.selectAll();
        QTest::keyClicks(&field, chosen);
        // Return finishes the edit, and this is what stores the path. The file chooser is not
        // involved, unlike in the test with the browse button.
        QTest::keyClick(&field, Qt::Key_Return);
        ran = true;
        preferences.CloseButton->click();
        return preferences.result();
    });
    Window().actionPreference->trigger();
    // All the typing happens in the handler, so the test stops here if the dialog was not opened.
    ASSERT_TRUE(ran);
    EXPECT_EQ(Tandrel::SettingsArea("Path").value(QStringLiteral("projectFilePath")).toString(), chosen);
    // Messages can be recorded in two places, by the dialog handlers and by the message box
    // record. Both are joined, so the restart notice must appear exactly once over the two.
    std::vector<QString> messages = m_Dialogs.MessageTexts();
    for (const QString& text : TandrelTest::MessageTexts())
        messages.push_back(text);
    EXPECT_EQ(messages, std::vector<QString> {kRestart});
    // Only the next start opens it.
    EXPECT_EQ(Window().GetTitleText(), QStringLiteral("Tandrel.ZPrj"));

    // The first run has to end completely before the second begins, so that the second can know
    // the project only from the settings.
    QuitProgram();
    StartProgram();
    EXPECT_EQ(Window().GetTitleText(), QStringLiteral("Mine.ZPrj"));
    // The title could change without any content. The avatar and the cloth controller show that
    // the project was really loaded.
    EXPECT_NE(Tandrel::g_Library.GetAvatar().GetSkinRoot(), nullptr);
    EXPECT_NE(Tandrel::g_Library.GetClothController(), nullptr);
}
