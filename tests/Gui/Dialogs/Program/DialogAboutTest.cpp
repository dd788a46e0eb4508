// The About box, opened by "About..." in the main window: its size and
// least size, its titles, the version text over the background picture,
// and OK closing it.
#include "MainWindow/BuiltWindow.h"

#include "Dialogs/Program/DialogAbout.h"
#include "Dialogs/DialogTitle.h"
#include "Support/Screenshots.h"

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
