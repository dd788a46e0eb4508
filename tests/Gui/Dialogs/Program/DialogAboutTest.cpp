// The About box, opened by "About..." in the main window: its size and
// least size, its titles, the version text over the background picture,
// and OK closing it; in the started program, the version text against the
// picture.
#include "MainWindow/BuiltWindow.h"
#include "MainWindow/StartedProgram.h"

#include "Dialogs/Program/DialogAbout.h"
#include "Dialogs/DialogTitle.h"
#include "Support/Screenshots.h"
#include "Support/TextContrast.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using TandrelTest::BuiltWindow;

TEST_F(BuiltWindow, TheAboutBoxShowsTheVersionOverItsPictureAtSixForty)
{
    bool ran = false;
    m_Dialogs.Act("DialogAbout", [&](QDialog& dialog) {
        auto& about = static_cast<DialogAbout&>(dialog);
        about.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&about));
        ran = true;
        EXPECT_EQ(about.size(), QSize(640, 480));
        EXPECT_EQ(about.minimumSize(), QSize(540, 386));
        about.resize(300, 200);
        EXPECT_EQ(about.size(), QSize(540, 386));
        about.resize(640, 480);
        QTest::qWait(50);
        TandrelTest::SaveScreenshot(about, QStringLiteral("DialogAbout"));
        EXPECT_EQ(about.windowTitle(), QStringLiteral("About Tandrel Keldar 2"));
        EXPECT_EQ(TandrelTest::TitleOf(about), QStringLiteral("About"));
        EXPECT_TRUE(
            about.label->text().startsWith(QStringLiteral("\n\n\n\n\n\n     Version: Tandrel Keldar 2 3.83\n")));
        // The label at the top left, OK at the bottom right.
        EXPECT_LT(about.label->geometry().top(), 80);
        EXPECT_GT(about.OKButton->geometry().left(), 500);
        EXPECT_GT(about.OKButton->geometry().top(), 400);
        // The picture is drawn behind them: not the plain window colour.
        const QImage picture = about.grab().toImage();
        EXPECT_NE(picture.pixelColor(320, 300), about.palette().color(QPalette::Window));
        about.OKButton->click();
        EXPECT_FALSE(about.isVisible());
        return about.result();
    });
    Window().action_AppAbout->trigger();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(QImage(QLatin1String(DialogAbout::kPicture)).isNull());
}

namespace {

// The program as a user starts it, with its style and style sheet: the box
// as it is drawn for a person.
class StartedAbout : public TandrelTest::StartedProgram { };

} // namespace

TEST_F(StartedAbout, TheVersionTextCanBeReadOverThePicture)
{
    double contrast = 0.0;
    bool shown = false;
    m_Dialogs.Act("DialogAbout", [&](QDialog& dialog) {
        auto& about = static_cast<DialogAbout&>(dialog);
        about.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&about));
        shown = true;
        TandrelTest::SaveScreenshot(about, QStringLiteral("DialogAbout-started"));
        // The label's place with and without it: the picture behind the text.
        const QRect place = about.label->geometry();
        const QImage text = about.grab(place).toImage();
        about.label->hide();
        const QImage picture = about.grab(place).toImage();
        about.label->show();
        contrast = TandrelTest::TextContrast(text, picture);
        return static_cast<int>(QDialog::Accepted);
    });
    Window().action_AppAbout->trigger();
    ASSERT_TRUE(shown);
    EXPECT_GE(contrast, TandrelTest::kReadableContrast);
}
