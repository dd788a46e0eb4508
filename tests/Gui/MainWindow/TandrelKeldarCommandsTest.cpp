// The window's own commands reached through their actions: edit and scene,
// avatar, background and preferences, printing, help and About.
#include "MainWindow/BuiltWindow.h"

#include "AvatarDialogs/DialogAvatarEditor.h"
#include "Common/SettingsStore.h"
#include "Dialogs/Program/DialogAbout.h"
#include "PatternEditor/Patterns/PatternList.h"
#include "Shell/DesktopOpener.h"
#include "Support/Screenshots.h"

#include <QAction>
#include <QColorDialog>
#include <QFile>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

using TandrelTest::BuiltWindow;

namespace {

// Both paste commands must leave the editor in this mode, whichever way they set the mirror flag.
constexpr int kPasteTool = 17;

// Counts page objects by searching the raw PDF bytes. A delimiter must follow "/Page", so the page
// tree node "/Type /Pages" is not counted: a file with one tree node and one "/Type /Page" line
// gives 1. This relies on page dictionaries being written uncompressed and with exactly one space
// after "/Type".
int PageCount(const QByteArray& pdf)
{
    return static_cast<int>(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page ")
        + pdf.count("/Type /Page/") + pdf.count("/Type /Page>"));
}

// A file that cannot be opened reads as empty, so the callers' check for non-empty bytes covers a
// missing file as well as an empty one.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The mirrored paste goes first so that the flag has been true before the plain paste must leave
// it false. In the reverse order, false could simply be the initial value.
TEST_F(BuiltWindow, EachPasteCommandSetsTheMirrorFlagItself)
{
    Window().action_EditMirrorPaste->trigger();
    EXPECT_TRUE(Editor().GetMirrorPaste());
    EXPECT_EQ(Editor().GetMode(), kPasteTool);
    // Without a change of tool here, the last mode check could pass on the mode left over from the
    // mirrored paste.
    Window().action_PatternEdit->trigger();
    Window().action_EditPaste->trigger();
    EXPECT_FALSE(Editor().GetMirrorPaste());
    EXPECT_EQ(Editor().GetMode(), kPasteTool);
}

TEST_F(BuiltWindow, ClearingTheScenePropsKeepsTheGarment)
{
    Tandrel::SampleGarment& garment = Dress(true);
    static_cast<void>(garment);
    // The count and the controller pointer are taken before the command, since the test compares
    // the state on both sides of it.
    const auto patterns = Editor().GetPatternList().Size();
    Tandrel::ClothController* cloth = Tandrel::g_Library.GetClothController();
    Window().actionClear_Scenes_Props->trigger();
    EXPECT_EQ(Tandrel::g_Library.GetClothController(), cloth);
    EXPECT_EQ(Editor().GetPatternList().Size(), patterns);
}

TEST_F(BuiltWindow, WithoutAvatarTheAvatarCommandsWarnAndClearingDoesNothing)
{
    ASSERT_EQ(Tandrel::g_Library.GetAvatar().GetSkinRoot(), nullptr);
    Window().actionClear_Avatar->trigger();
    EXPECT_TRUE(TandrelTest::MessageTexts().empty());
    EXPECT_TRUE(m_Dialogs.Runs().empty());

    Window().action_AccFileMaker->trigger();
    // Triggering a checkable action toggles it, so unchecking it first makes the trigger a request
    // to switch on. setChecked does not emit triggered.
    Window().actionAvatar_Sizing_Controller->setChecked(false);
    Window().actionAvatar_Sizing_Controller->trigger();
    // Comparing the whole list fixes the order of the two warnings and also rules out a third one.
    EXPECT_EQ(TandrelTest::MessageTexts(),
        (std::vector<QString> {QStringLiteral("Failed to open - No Avatar"), QStringLiteral("No Avatar")}));
    EXPECT_FALSE(Window().GetAvatarEditor()->isVisible());
    EXPECT_TRUE(m_Dialogs.Runs().empty());
}

TEST_F(BuiltWindow, TheBackgroundChooserOpensAtTheTruncatedColourAndItsChoiceComesBackExactly)
{
    Tandrel::View3DBase& view = *Window().GetView3D();
    // The components are picked to tell truncation from rounding: 0.25 * 255 = 63.75 is offered as
    // 63 and 0.5 * 255 = 127.5 as 127, where rounding would give 64 and 128.
    view.SetClearColor(vec4(0.5f, 0.25f, 1.0f, 0.5f));
    QColor offered;
    QString title;
    const QColor chosen(127, 64, 255, 200);
    const auto choose = [&](bool accept) {
        // The handler stands in for the dialog's modal run, and its return value is the result the
        // command sees. accept is captured by value because it is a parameter of the enclosing
        // call and a stored handler could outlive it.
        m_Dialogs.Act("QColorDialog", [&, accept](QDialog& dialog) {
            auto& chooser = static_cast<QColorDialog&>(dialog);
            offered = chooser.currentColor();
            title = chooser.windowTitle();
            // The new colour is set even when the dialog is about to be rejected, so the cancelled
            // run shows that a changed but unconfirmed colour is dropped.
            chooser.setCurrentColor(chosen);
            if (accept)
                chooser.accept();
            else
                chooser.reject();
            return chooser.result();
        });
        Window().actionChange_Background_Color->trigger();
    };
    choose(false);
    EXPECT_EQ(offered, QColor(127, 63, 255, 127));
    EXPECT_EQ(title, QStringLiteral("Select Color"));
    // Applying the choice would have given 127 / 255, about 0.498, which this comparison tells
    // apart from the untouched 0.5.
    EXPECT_FLOAT_EQ(view.GetClearColor().x, 0.5f);

    choose(true);
    EXPECT_FLOAT_EQ(view.GetClearColor().x, 127.0f / 255.0f);
    EXPECT_FLOAT_EQ(view.GetClearColor().y, 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(view.GetClearColor().z, 1.0f);
    EXPECT_FLOAT_EQ(view.GetClearColor().w, 200.0f / 255.0f);
}

TEST_F(BuiltWindow, ThePreferencesDialogRunsModally)
{
    Window().actionPreference->trigger();
    // Asserted rather than expected, because front() on an empty list is undefined.
    ASSERT_EQ(m_Dialogs.Runs().size(), 1u);
    EXPECT_EQ(m_Dialogs.Runs().front().className, "DialogPreference");
}

TEST_F(BuiltWindow, APageSetUpBeforeTheFirstPrintReachesThePrintedPdf)
{
    EXPECT_EQ(Window().GetPrinter(), nullptr);
    // The dialog's own modal run, which applies its choice to the printer.
    m_Dialogs.Act("QPageSetupDialog", [](QDialog& dialog) {
        // The zero timer fires only once exec() below has started its event loop, so the click and
        // the accept happen inside the modal run. If the button is not found, the dialog is still
        // accepted and the test fails at the orientation check instead of hanging.
        QTimer::singleShot(0, &dialog, [&dialog] {
            auto* landscape = dialog.findChild<QRadioButton*>(QStringLiteral("landscape"));
            if (landscape != nullptr)
                landscape->click();
            dialog.accept();
        });
        return dialog.exec();
    });
    // The form keeps its action disabled; the slot is the command.
    Window().OnPageSetup();
    QPrinter* printer = Window().GetPrinter();
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Landscape);

    QTemporaryDir folder;
    const QString blankPdf = folder.filePath(QStringLiteral("blank.pdf"));
    const QString dressedPdf = folder.filePath(QStringLiteral("dressed.pdf"));
    // Accepts at once without running the dialog, so the output format and file name set on the
    // printer below are what the print uses.
    m_Dialogs.Act("QPrintDialog", [](QDialog&) { return static_cast<int>(QDialog::Accepted); });
    // The user's choice of a PDF file, made on the shared printer.
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(blankPdf);
    Window().action_FilePrint->trigger();
    // Dressing between the two prints makes the patterns the intended difference between the
    // files.
    Dress(false);
    printer->setOutputFileName(dressedPdf);
    Window().action_FilePrint->trigger();

    // The same printer must survive both prints with its landscape setting, otherwise the page
    // setup would be lost.
    EXPECT_EQ(Window().GetPrinter(), printer);
    EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Landscape);
    const QByteArray blank = ReadFile(blankPdf);
    const QByteArray dressed = ReadFile(dressedPdf);
    ASSERT_FALSE(blank.isEmpty());
    ASSERT_FALSE(dressed.isEmpty());
    EXPECT_TRUE(blank.startsWith("%PDF"));
    EXPECT_EQ(PageCount(blank), 1);
    EXPECT_EQ(PageCount(dressed), 1);
    // The patterns add drawing to the page.
    EXPECT_GT(dressed.size(), blank.size() + 200);
}

TEST_F(BuiltWindow, ThePrintPreviewPaintsThePatternsOfTheTwoDimensionalWindow)
{
    Dress(false);
    // No real page count is negative, so -1 remains if the handler never runs or finds no preview
    // widget.
    int pages = -1;
    m_Dialogs.Act("QPrintPreviewDialog", [&](QDialog& dialog) {
        dialog.resize(800, 700);
        dialog.show();
        // The preview lays out and paints its pages from the event loop, so the wait must come
        // before the screenshot and the page count.
        QTest::qWait(300);
        TandrelTest::SaveScreenshot(dialog, QStringLiteral("MainWindow_PrintPreview"));
        if (auto* widget = dialog.findChild<QPrintPreviewWidget*>())
            pages = widget->pageCount();
        return static_cast<int>(QDialog::Rejected);
    });
    Window().action_FilePrintPreview->trigger();
    EXPECT_EQ(pages, 1);
    ASSERT_NE(Window().GetPrinter(), nullptr);
}

TEST_F(BuiltWindow, HelpOpensOnlyConfiguredWebAddressesAndNeverWeakensHttps)
{
    std::vector<QUrl> opened;
    // Collects the addresses instead of opening them, and reports success. The vector is declared
    // first so that it outlives the opener that refers to it.
    Tandrel::DesktopOpenerScope opener([&](const QUrl& address) {
        opened.push_back(address);
        return true;
    });
    struct Row {
        const char* stored;
        const char* opens; // null: nothing
    };
    const Row rows[] = {
        {"", nullptr},
        {"https://help.example.org/manual/en", "https://help.example.org/manual/en"},
        {"http://help.example.org/tutorial", "http://help.example.org/tutorial"},
        {"help.example.org/guide", "http://help.example.org/guide"},
        {"ftp://help.example.org/manual", nullptr},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
    };
    for (const Row& row : rows) {
        {
            // The inner block ends the settings object's life before the command reads the
            // address.
            Tandrel::SettingsArea preference("preference");
            preference.setValue(QStringLiteral("Help/EnglishManual"), QLatin1String(row.stored));
        }
        opened.clear();
        Window().actionEnglish_Manual->trigger();
        if (row.opens == nullptr) {
            EXPECT_TRUE(opened.empty()) << row.stored;
        } else {
            ASSERT_EQ(opened.size(), 1u) << row.stored;
            EXPECT_EQ(opened.front(), QUrl(QLatin1String(row.opens))) << row.stored;
        }
    }

    // Each help action reads its own address; the partner page has no action.
    const std::pair<QAction*, const char*> actions[] = {{Window().actionKorean_Manual, "KoreanManual"},
        {Window().actionJapanese_Manual, "JapaneseManual"}, {Window().actionChinese_Manual, "ChineseManual"},
        {Window().actionEnglish_Tutorial, "EnglishTutorial"}, {Window().actionKorean_Tutorial, "KoreanTutorial"}};
    for (const auto& [action, key] : actions) {
        opened.clear();
        action->trigger();
        // Addresses stored by earlier rounds are still in place, so an action that read one of
        // their keys would open something here and fail.
        EXPECT_TRUE(opened.empty()) << key;
        {
            Tandrel::SettingsArea preference("preference");
            preference.setValue(QLatin1String("Help/") + QLatin1String(key), QStringLiteral("https://example.org/") + QLatin1String(key));
        }
        action->trigger();
        ASSERT_EQ(opened.size(), 1u) << key;
        // The path repeats the key, for example "/KoreanManual", which shows that the action read
        // its own entry.
        EXPECT_EQ(opened.front().path(), QLatin1Char('/') + QLatin1String(key));
    }
    opened.clear();
    {
        Tandrel::SettingsArea preference("preference");
        preference.setValue(QStringLiteral("Help/PartnerPage"), QStringLiteral("https://partner.example.org/3d"));
    }
    Window().OnKovaltMenual();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front(), QUrl(QStringLiteral("https://partner.example.org/3d")));
}

TEST_F(BuiltWindow, TheAboutBoxShowsTheVersionAfterSixEmptyLines)
{
    const QString text = TandrelKeldar::AboutText();
    EXPECT_EQ(text,
        QStringLiteral("\n\n\n\n\n\n     Version: Tandrel Keldar 2 3.83\n\n     Special Thanks to: every beta-tester\n"));
    m_Dialogs.Act("DialogAbout", [](QDialog& dialog) {
        dialog.show();
        QTest::qWait(100);
        TandrelTest::SaveScreenshot(dialog, QStringLiteral("MainWindow_AboutBox"));
        return static_cast<int>(QDialog::Accepted);
    });
    Window().action_AppAbout->trigger();
    // The window still holds the box after its run has ended, which is what lets the title be read
    // here.
    ASSERT_NE(Window().GetAboutBox(), nullptr);
    EXPECT_EQ(Window().GetAboutBox()->windowTitle(), QStringLiteral("About Tandrel Keldar 2"));
    ASSERT_EQ(m_Dialogs.Runs().size(), 1u);
    EXPECT_EQ(m_Dialogs.Runs().front().className, "DialogAbout");
}
