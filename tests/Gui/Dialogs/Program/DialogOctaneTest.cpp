// The render options, opened by "Render with Octane" in the main window:
// the first opening, the film size from the direction, aspect and
// resolution, typed sizes, the checks before a rendering (renderer, output,
// whole numbers), the stored settings and the hand-over of the numbers to
// the stand-in renderer.
#include "MainWindow/OctaneWindow.h"

#include "Common/Paths.h"
#include "Common/SettingsStore.h"
#include "Dialogs/TitleBar.h"
#include "GuiBase/View3DBase.h"
#include "MainWindow/StandInRenderer.h"
#include "Support/Screenshots.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using TandrelTest::OctaneWindow;
using TandrelTest::StandInRenderer;

namespace {

// Reads the raw text of both fields, width first, so a comparison covers exactly what the user
// sees and not a parsed number. An emptied height would give "720 x ".
QString Size(const DialogOctane& dialog)
{
    return dialog.WidthLineEdit->text() + QStringLiteral(" x ") + dialog.HeightLineEdit->text();
}

class RenderOptions : public OctaneWindow {
protected:
    Tandrel::View3DBase& View() { return *Window().GetView3D(); }
    // Asks the view and not the dialog, so a test that compares it with the dialog's numbers shows
    // that a size really reached the view. The colon keeps its text apart from the " x " of Size.
    QString Frame()
    {
        return QStringLiteral("%1:%2").arg(View().GetRenderFrameWidth()).arg(View().GetRenderFrameHeight());
    }
};

} // namespace

TEST_F(RenderOptions, TheFirstOpeningShowsLandscapeSixteenByNineLowAndFramesTheView)
{
    Window().show();
    DialogOctane& options = OpenOptions();
    // Lets the event loop run so that the dialog is laid out and painted before the picture is
    // taken.
    QTest::qWait(100);
    TandrelTest::SaveScreenshot(options, QStringLiteral("DialogOctane"));
    EXPECT_EQ(options.windowTitle(), QStringLiteral("Render with Octane"));
    // As the dialog is not modal, OpenOptions can hand back a reference while it stays open, and
    // the test drives it directly instead of through a handler.
    EXPECT_FALSE(options.isModal());
    EXPECT_EQ(options.ImageDirectionCombo->currentText(), QStringLiteral("Horizontal"));
    EXPECT_EQ(options.ImageAspectCombo->currentText(), QStringLiteral("16:9"));
    EXPECT_EQ(options.ImageResolutionCombo->currentText(), QStringLiteral("Low"));
    // The film size comes from a table, not from the ratio: 720 wide at an exact 16:9 would be 405
    // high, not 429.
    EXPECT_EQ(Size(options), QStringLiteral("720 x 429"));
    EXPECT_EQ(options.SampleLineEdit->text(), QStringLiteral("1000"));
    EXPECT_EQ(options.AvatarMetarialCombo->currentText(), QStringLiteral("Default Avatar"));
    EXPECT_EQ(options.SceneCombo->currentText(), QStringLiteral("Background + Light"));
    EXPECT_FALSE(options.exitCheckBox->isChecked());
    EXPECT_TRUE(options.exePathEdit->text().isEmpty());
    EXPECT_TRUE(View().IsShowRenderFrame());
    EXPECT_EQ(Frame(), QStringLiteral("720:429"));
    EXPECT_EQ(options.ImageAspectCombo->itemText(5), QStringLiteral("4\" * 5\""));
    // Fifteen entries mean indexes 0 to 14. The next test picks rows by index, up to 13, so a row
    // added or moved in this list changes what those steps select.
    EXPECT_EQ(options.ImageAspectCombo->count(), 15);
}

TEST_F(RenderOptions, TheDirectionAspectAndResolutionChooseTheTablesSizeTurnedToTheOrientation)
{
    DialogOctane& options = OpenOptions();
    // One change of one combo box. The pointer to member names the box without needing a dialog,
    // and the loop applies it to the open one.
    struct Step {
        const char* what;
        QComboBox* DialogOctane::*combo;
        int index;
        const char* size;
    };
    // The steps build on each other, because each changes one box and leaves the other two as they
    // were. "16:9 at High" is horizontal only because the step before it turned the film back, so
    // a step moved or removed changes the sizes expected after it.
    const Step steps[] = {
        {"Vertical", &DialogOctane::ImageDirectionCombo, 1, "429 x 720"},
        {"Horizontal again", &DialogOctane::ImageDirectionCombo, 0, "720 x 429"},
        {"16:9 at High", &DialogOctane::ImageResolutionCombo, 2, "1920 x 1080"},
        {"Square at High", &DialogOctane::ImageAspectCombo, 6, "2048 x 2048"},
        {"Square at High, vertical", &DialogOctane::ImageDirectionCombo, 1, "2048 x 2048"},
        {"1.37:1 at High, vertical", &DialogOctane::ImageAspectCombo, 13, "2664 x 3656"},
        {"4:3 at High, vertical", &DialogOctane::ImageAspectCombo, 0, "1536 x 2048"},
        {"4:3 at Middle, vertical", &DialogOctane::ImageResolutionCombo, 1, "1024 x 1280"},
        // The table's figure, not four by three.
        {"4:3 at Middle", &DialogOctane::ImageDirectionCombo, 0, "1280 x 1024"},
    };
    for (const Step& step : steps) {
        (options.*step.combo)->setCurrentIndex(step.index);
        EXPECT_EQ(Size(options), QLatin1String(step.size)) << step.what;
        // The numbers from the getters are compared with the view's frame, while Size covers the
        // texts. Together they show that fields, getters and frame agree after each step.
        const DialogOctane::FilmSize shown = {options.GetImageWidth(), options.GetImageHeight()};
        EXPECT_EQ(Frame(), QStringLiteral("%1:%2").arg(shown.width).arg(shown.height)) << step.what;
    }
    // Past the table: its last row, and High.
    EXPECT_EQ(DialogOctane::TableFilmSize(99, 7).width, 2048u);
    // An index of -1 is what a combo box without a selection reports. The table function must
    // still answer with a usable size, here 389 high at the lowest resolution.
    EXPECT_EQ(DialogOctane::TableFilmSize(-1, 0).height, 389u);
}

// Follows one typed size through the view's frame, an Escape, a second typed width and a new
// resolution, to show which of them keep it and which replace it.
TEST_F(RenderOptions, ATypedSizeFramesTheViewAndStaysUntilTheFilmChoiceChanges)
{
    DialogOctane& options = OpenOptions();
    Type(*options.WidthLineEdit, QStringLiteral("800"));
    Type(*options.HeightLineEdit, QStringLiteral("800"));
    // Return applies the size and starts nothing; Escape leaves the
    // dialog open.
    QTest::keyClick(options.WidthLineEdit, Qt::Key_Escape);
    EXPECT_TRUE(options.isVisible());
    EXPECT_TRUE(TandrelTest::MessageTexts().empty());
    // The frame follows both typed fields. 800 by 800 is also a shape that the 16:9 choice still
    // shown in the dialog could not have produced.
    EXPECT_EQ(Frame(), QStringLiteral("800:800"));
    EXPECT_EQ(Size(options), QStringLiteral("800 x 800"));

    // A typed portrait size stays portrait under "Horizontal".
    Type(*options.WidthLineEdit, QStringLiteral("400"));
    // Only the width was typed again, so the height of 800 from before must still count.
    EXPECT_EQ(Frame(), QStringLiteral("400:800"));
    EXPECT_EQ(options.ImageDirectionCombo->currentIndex(), 0);
    options.ImageResolutionCombo->setCurrentIndex(1);
    EXPECT_EQ(Size(options), QStringLiteral("1280 x 720"));
}

// Covers the two guards one after the other: first the validator while keys are typed, then the
// check made when the OK button is clicked.
TEST_F(RenderOptions, OnlyPositiveWholeNumbersAreTypedOrRenderedAndEveryFailureIsSaid)
{
    StandInRenderer renderer;
    DialogOctane& options = OpenOptions();
    // The validators keep what is no positive whole number out of the
    // fields.
    for (const char* typed : {"abc", "-5", "0", " 7", "1.5", "1e3", "12345678901"}) {
        Type(*options.SampleLineEdit, QLatin1String(typed));
        // The check function gets the whole raw text, without the field's filter in front of it.
        // The blank in " 7" and the eleven digits of the last entry must fail here too.
        EXPECT_FALSE(DialogOctane::IsPositiveWholeNumber(QLatin1String(typed))) << typed;
        // Refused keys may leave a shorter text behind, so the field need not be empty. If the
        // minus of "-5" is refused and the 5 taken, the field holds "5", which is allowed; what
        // may not remain is a text that fails the check.
        EXPECT_TRUE(options.SampleLineEdit->text().isEmpty()
            || DialogOctane::IsPositiveWholeNumber(options.SampleLineEdit->text()))
            << typed << " gave " << options.SampleLineEdit->text().toStdString();
    }

    // One attempt to render with the messages it must give. The messages are compared as a whole
    // list, so their order and number count as well.
    struct Case {
        const char* what;
        QString program;
        QString output;
        const char* height;
        std::vector<QString> messages;
    };
    const QString invalidProgram = QStringLiteral("Invalid Octane Executable path");
    const QString noOutput = QStringLiteral("No output image path specified. Please specify the output image path.");
    const QString notANumber
        = QStringLiteral("The width, the height and the sample count must be whole numbers above 0.");
    // The first case expects two messages, which shows that the check of the output still runs
    // after the program was refused. The later cases spoil one thing each, so that a single
    // message can be traced to its cause.
    const Case cases[] = {
        {"nothing given", QString(), QString(), "429", {invalidProgram, noOutput}},
        {"a program in capitals that does not exist", QStringLiteral("/opt/octane/OCTANE.EXE"), renderer.Output(),
            "429", {invalidProgram}},
        {"a program that may not be run", renderer.NotExecutableCopy(), renderer.Output(), "429", {invalidProgram}},
        {"an emptied height", renderer.Program(), renderer.Output(), "", {notANumber}},
        {"a height of zero", renderer.Program(), renderer.Output(), "0", {notANumber}},
    };
    for (const Case& c : cases) {
        // Drops the messages of the case before; otherwise the comparison below would see them
        // too.
        TandrelTest::MessageBoxes().Clear();
        DialogOctane& shown = OpenOptions();
        shown.exePathEdit->setText(c.program);
        shown.oupPutPathEdit->setText(c.output);
        // setText does not pass through the validator of a line edit. That is how an empty height
        // and a "0" get into the field here, so the check behind the button has to catch them
        // itself.
        shown.HeightLineEdit->setText(QLatin1String(c.height));
        shown.SampleLineEdit->setText(QStringLiteral("100"));
        shown.okButton->click();
        EXPECT_EQ(TandrelTest::MessageTexts(), c.messages) << c.what;
        // The options come back with the frame.
        EXPECT_TRUE(shown.isVisible()) << c.what;
        EXPECT_TRUE(View().IsShowRenderFrame()) << c.what;
    }
    // No arguments recorded means that none of the five attempts started the program.
    EXPECT_TRUE(renderer.Arguments(500).isEmpty());
    // The sample count of 100 stood in the field each time, yet a refused rendering must leave no
    // such key in the settings.
    EXPECT_FALSE(Tandrel::SettingsArea(DialogOctane::kSettingsArea).contains(QStringLiteral("OctaneRenderSample")));
}

// Goes the whole way of a successful rendering: choices made in the dialog, the arguments the
// program received, and the choices read back by a new window.
TEST_F(RenderOptions, RenderHandsTheNumbersOverAsSeparateArgumentsAndTheNextOpeningShowsTheChoices)
{
    StandInRenderer renderer;
    ShowWindow();
    DialogOctane& options = OpenOptions();
    // Both paths are set as text, without the chooser buttons. The end of the test relies on this
    // when it expects the renderer's path to be empty in the next run.
    options.exePathEdit->setText(renderer.Program());
    options.oupPutPathEdit->setText(renderer.Output());
    options.ImageDirectionCombo->setCurrentIndex(1);
    Type(*options.SampleLineEdit, QStringLiteral("250"));
    options.AvatarMetarialCombo->setCurrentIndex(2);
    options.SceneCombo->setCurrentIndex(2);
    options.exitCheckBox->setChecked(true);
    options.okButton->click();
    EXPECT_TRUE(TandrelTest::MessageTexts().empty());
    // A started rendering hides the dialog and takes the frame off the view, the opposite of the
    // refused attempts in the test before.
    EXPECT_FALSE(options.isVisible());
    EXPECT_FALSE(View().IsShowRenderFrame());

    const QStringList arguments = renderer.Arguments(10000);
    // Has to stop the test on failure, because the lines below index the list up to 35 and a
    // shorter list would be read past its end.
    ASSERT_EQ(arguments.size(), 36);
    EXPECT_EQ(arguments[0], QStringLiteral("-e"));
    // The option keeps its trailing blank and its value is an argument of its own, so the two are
    // never joined into one text.
    EXPECT_EQ(arguments.mid(6, 2), (QStringList {QStringLiteral("-s "), QStringLiteral("250")}));
    // Height comes before width. With the vertical direction the 720 by 429 film is turned, so 720
    // is now the height and 429 the width.
    EXPECT_EQ(arguments.mid(31, 4),
        (QStringList {QStringLiteral("--film-height "), QStringLiteral("720"), QStringLiteral("--film-width "),
            QStringLiteral("429")}));
    EXPECT_EQ(arguments[5], QStringLiteral("empty.obj"));
    EXPECT_TRUE(arguments[35].endsWith(QStringLiteral("/empty.ocs")));
    EXPECT_EQ(options.GetBackgroundObjFileName(), QString());
    // A portrait film: the horizontal angle is narrower than the vertical.
    EXPECT_LT(arguments[9].toFloat(), Window().GetView3D()->GetCamera()->GetFieldOfView());

    // The next run of the program builds the dialog from what was stored.
    m_Window.reset();
    // The old window is destroyed before this one is built, so what the new dialog shows must come
    // from the settings. Below, use next and not options, which was taken from the destroyed
    // window.
    m_Window = std::make_unique<TandrelKeldar>(nullptr, nullptr, nullptr, Qt::WindowFlags(), QString());
    DialogOctane& next = OpenOptions();
    EXPECT_TRUE(next.exitCheckBox->isChecked());
    EXPECT_EQ(next.ImageDirectionCombo->currentIndex(), 1);
    // Aspect and resolution were left at 16:9 and Low, so the stored direction alone turns 720 x
    // 429 into this size.
    EXPECT_EQ(Size(next), QStringLiteral("429 x 720"));
    EXPECT_EQ(next.SampleLineEdit->text(), QStringLiteral("250"));
    EXPECT_EQ(next.AvatarMetarialCombo->currentIndex(), 2);
    EXPECT_EQ(next.SceneCombo->currentIndex(), 2);
    // The paths are stored by the choosers only.
    EXPECT_TRUE(next.exePathEdit->text().isEmpty());
}

TEST_F(RenderOptions, TheRendererChooserOffersAllFilesAndRemembersTheChoice)
{
    // The handler below fills these three by reference while the chooser runs, and they are
    // checked only after the click has returned. They must be declared outside the handler and
    // outlive it.
    QStringList filters;
    QString caption;
    QString folder;
    // Registered before the click, since the chooser opens and is answered inside the click
    // itself. The handler is found by the class name, which is what makes the static_cast fit.
    m_Dialogs.Act("QFileDialog", [&](QDialog& dialog) {
        auto& chooser = static_cast<QFileDialog&>(dialog);
        filters = chooser.nameFilters();
        caption = chooser.windowTitle();
        // absolutePath gives no trailing slash, while the application folder it is compared with
        // ends in one.
        folder = chooser.directory().absolutePath() + QLatin1Char('/');
        chooser.selectFile(StandInRenderer::Program());
        return static_cast<int>(QDialog::Accepted);
    });
    DialogOctane& options = OpenOptions();
    options.exeButton->click();
    EXPECT_EQ(caption, QStringLiteral("Specify Octane EXE File"));
    // The second filter lets a program be chosen whose name does not end in ".exe".
    EXPECT_EQ(filters, (QStringList {QStringLiteral("EXE File (*.exe)"), QStringLiteral("All Files (*)")}));
    EXPECT_EQ(folder, Tandrel::GetApplicationDirPath());
    EXPECT_EQ(options.exePathEdit->text(), StandInRenderer::Program());
    // The choice is stored as soon as the chooser is accepted; no rendering is needed for it.
    EXPECT_EQ(Tandrel::SettingsArea(DialogOctane::kSettingsArea).value(QLatin1String(DialogOctane::kProgramKey)),
        StandInRenderer::Program());

    // Cancelled, the output chooser changes nothing.
    m_Dialogs.Act("QFileDialog", [](QDialog&) { return static_cast<int>(QDialog::Rejected); });
    options.oupPutButton->click();
    EXPECT_TRUE(options.oupPutPathEdit->text().isEmpty());
    // Asks whether the key exists, which is stricter than an empty value: a cancelled chooser must
    // not even create it.
    EXPECT_FALSE(Tandrel::SettingsArea(DialogOctane::kSettingsArea).contains(QLatin1String(DialogOctane::kOutputKey)));
}

TEST_F(RenderOptions, CancelAndTheTitleBarsCloseButtonHideTheOptionsAndTheFrame)
{
    DialogOctane& options = OpenOptions();
    options.cancelButton->click();
    EXPECT_FALSE(options.isVisible());
    EXPECT_FALSE(View().IsShowRenderFrame());

    DialogOctane& again = OpenOptions();
    // The same address means the dialog was only hidden and is used again, so choices made before
    // a cancel can still be in its fields.
    EXPECT_EQ(&again, &options);
    EXPECT_TRUE(View().IsShowRenderFrame());
    // The title bar sits in the layout's menu bar slot, which is typed as a plain widget. The cast
    // gives null for any other widget, and the check after it ends the test before the pointer is
    // used.
    auto* bar = dynamic_cast<Tandrel::TitleBar*>(again.layout()->menuBar());
    ASSERT_NE(bar, nullptr);
    bar->GetCloseButton()->click();
    EXPECT_FALSE(again.isVisible());
    EXPECT_FALSE(View().IsShowRenderFrame());
}
