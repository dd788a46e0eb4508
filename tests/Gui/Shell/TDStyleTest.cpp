// The program's style: its palette, its four pixel metrics, the colour
// blend, and what its menu items, tabs and bars look like in a real window.
#include "Support/ActiveWindow.h"
#include "Shell/TDStyle.h"

#include "Support/Screenshots.h"

#include <QCheckBox>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks the style at three levels: direct calls for palette, metrics and blend, one menu item
// painted into an off-screen image, and a shown window grabbed as a picture. The palette tests,
// the menu item fixture and the window test get their colours through the same helper, which lets
// the style polish a default palette, so they depend on what that polish sets. Painted results are
// judged by pixels: exact colours where the text is drawn without antialiasing, and brightness
// limits for the check mark. The styles are owned by the tests, not by the widgets using them, so
// a style has to outlive its widgets or be detached from them first.
QPalette PolishedPalette(TDStyle& style)
{
    QPalette palette;
    style.polish(palette);
    return palette;
}

TEST(TDStyle, PaletteIsDarkGreyWithALightInactiveWindow)
{
    // The colour groups are asserted separately because one role can differ between them: Window
    // is 36 when active or disabled but 136 when inactive.
    TDStyle style;
    const QPalette palette = PolishedPalette(style);
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::Window), QColor(36, 36, 36));
    EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::Window), QColor(136, 136, 136));
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Window), QColor(36, 36, 36));
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Text), QColor(130, 130, 130));
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::WindowText), QColor(50, 50, 50));
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::Highlight), QColor(127, 184, 237));
    EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::Highlight), QColor(180, 190, 207));
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::BrightText), QColor(0, 230, 0));
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::Mid), QColor(30, 30, 30));
    // Roles it does not set keep the default palette's colours.
    const QPalette plain;
    for (const QPalette::ColorRole role : {QPalette::Shadow, QPalette::HighlightedText, QPalette::Link,
             QPalette::LinkVisited, QPalette::ToolTipBase, QPalette::ToolTipText})
        EXPECT_EQ(palette.color(QPalette::Active, role), plain.color(QPalette::Active, role)) << role;
}

TEST(TDStyle, FourMetricsOfItsOwnAndTheWindowsStylesForTheRest)
{
    TDStyle style;
    EXPECT_EQ(style.pixelMetric(QStyle::PM_ButtonDefaultIndicator), 0);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_MenuBarItemSpacing), 1);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_ToolBarIconSize), 32);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_ButtonIconSize), 16);
    // The factory hands ownership to its caller, hence the unique_ptr. Comparing against a live
    // Windows style instead of fixed numbers keeps the test valid where that style's values vary
    // with the platform.
    std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
    for (const QStyle::PixelMetric metric : {QStyle::PM_ScrollBarExtent, QStyle::PM_SmallIconSize,
             QStyle::PM_TabBarBaseOverlap, QStyle::PM_SplitterWidth, QStyle::PM_DefaultFrameWidth})
        EXPECT_EQ(style.pixelMetric(metric), windows->pixelMetric(metric)) << metric;

    // A tool bar with no icon size of its own asks its style, so this shows that the metric of 32
    // reaches a real widget. The bar is declared after the style and is therefore destroyed before
    // it, which matters because setStyle takes no ownership.
    QToolBar bar;
    bar.setStyle(&style);
    EXPECT_EQ(bar.iconSize(), QSize(32, 32));
}

TEST(TDStyle, BlendTakesPercentOfTheFirstColourAndKeepsItsAlpha)
{
    const QColor a(200, 100, 50, 77);
    const QColor b(0, 50, 250);
    // At 60 percent red is 200 * 60 / 100 + 0 * 40 / 100 = 120, green is 60 + 20 = 80 and blue is
    // 30 + 100 = 130. The alpha of 77 comes from the first colour unblended; the second one is
    // opaque.
    const QColor blend = TDStyle::BlendColors(a, b, 60);
    EXPECT_EQ(blend.red(), 120);
    EXPECT_EQ(blend.green(), 80);
    EXPECT_EQ(blend.blue(), 130);
    EXPECT_EQ(blend.alpha(), 77);
    // Each quotient truncated on its own: 99 * 50 / 100 + 50 * 99 / 100 is
    // 49 + 49, not 99.
    EXPECT_EQ(TDStyle::BlendColors(QColor(99, 99, 99), QColor(99, 99, 99), 50).red(), 98);
    // The two ends of the range must give back one input exactly. QColor::rgb() reports an opaque
    // value whatever the alpha, so only red, green and blue are compared here.
    EXPECT_EQ(TDStyle::BlendColors(a, b, 100).rgb(), a.rgb());
    EXPECT_EQ(TDStyle::BlendColors(a, b, 0).rgb(), b.rgb());
}

class StyledMenuItem : public ::testing::Test {
protected:
    // Paints one item with no widget behind it, so state, font and palette reach the style through
    // the option alone. Each call starts from a new image, which lets tests compare two states
    // without leftovers from an earlier drawing.
    QImage Draw(bool checked, bool selected, bool enabled, const QString& text = QString())
    {
        QImage image(160, 24, QImage::Format_ARGB32);
        // A new QImage has undefined contents. Black gives unpainted pixels a known value that
        // cannot raise the brightness found later.
        image.fill(Qt::black);
        QStyleOptionMenuItem item;
        item.palette = PolishedPalette(m_Style);
        // Lookups that name no colour group use the current one, so the palette has to agree with
        // the enabled flag set in the state below.
        item.palette.setCurrentColorGroup(enabled ? QPalette::Active : QPalette::Disabled);
        item.rect = image.rect();
        item.menuItemType = QStyleOptionMenuItem::Normal;
        item.checkType = QStyleOptionMenuItem::NonExclusive;
        item.checked = checked;
        item.text = text;
        item.state = QStyle::State_None;
        if (enabled)
            item.state |= QStyle::State_Enabled;
        if (selected)
            item.state |= QStyle::State_Selected;
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(14);
        // Without antialiasing the glyph pixels carry the exact pen colour. Smoothed edges would
        // be mixtures with the background, which an exact colour count misses.
        font.setStyleStrategy(QFont::NoAntialias);
        item.font = font;
        item.fontMetrics = QFontMetrics(font);
        QPainter painter(&image);
        m_Style.drawControl(QStyle::CE_MenuItem, &item, &painter, nullptr);
        return image;
    }

    // The brightest pixel of the check area (7..20 across, centred).
    static int BrightestInCheckArea(const QImage& image)
    {
        int brightest = 0;
        // The upper bounds are exclusive: rows 5 to 18 and columns 7 to 19. The 14 rows leave 5
        // free above and 5 below in the 24 pixel high image.
        for (int y = 5; y < 19; ++y)
            for (int x = 7; x < 20; ++x)
                brightest = qMax(brightest, qGray(image.pixel(x, y)));
        return brightest;
    }

    static int CountColour(const QImage& image, QRgb colour)
    {
        int count = 0;
        // Masking with 0xFFFFFF drops the alpha byte, so pixels are compared by red, green and
        // blue only. The comparison yields 0 or 1, which is added to the count.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        return count;
    }

    // GoogleTest builds a new fixture for each test, so no style state passes from one test to the
    // next.
    TDStyle m_Style;
};

TEST_F(StyledMenuItem, ACheckedItemWithoutIconShowsAWhiteCheckMarkWhetherOrNotHighlighted)
{
    // The limit of 230 also rules out a highlight fill passing for a check mark: the palette's
    // active highlight (127, 184, 237) has a qGray of only 172.
    EXPECT_GT(BrightestInCheckArea(Draw(true, false, true)), 230);
    EXPECT_GT(BrightestInCheckArea(Draw(true, true, true)), 230);
    // Unchecked: the plain menu background, window 36 lighter by 4%.
    EXPECT_LT(BrightestInCheckArea(Draw(false, false, true)), 60);
}

TEST_F(StyledMenuItem, ADisabledItemsTextUsesTheDisabledTextColour)
{
    const QImage disabled = Draw(false, false, false, QStringLiteral("MMMM"));
    EXPECT_GT(CountColour(disabled, qRgb(130, 130, 130)), 10);
    // The enabled drawing is the control. Finding no pixel of 130 in it proves that those counted
    // above come from the disabled text and not from the background or a frame.
    const QImage enabled = Draw(false, false, true, QStringLiteral("MMMM"));
    EXPECT_EQ(CountColour(enabled, qRgb(130, 130, 130)), 0);
    EXPECT_GT(CountColour(enabled, qRgb(230, 230, 230)), 10);
}

TEST(TDStyleWindow, WidgetsDrawnInTheStyle)
{
    // Allocated by hand because the window, a local, is destroyed only after the last statement
    // here; the test decides itself when the style may go.
    TDStyle* style = new TDStyle;
    QMainWindow window;
    window.setStyle(style);
    QPalette palette = PolishedPalette(*style);
    window.setPalette(palette);
    auto* menu = window.menuBar()->addMenu(QStringLiteral("&File"));
    menu->addAction(QStringLiteral("Open"));
    window.menuBar()->addMenu(QStringLiteral("&Edit"));
    QToolBar* bar = window.addToolBar(QStringLiteral("Tools"));
    bar->addAction(QStringLiteral("Tool"));
    auto* central = new QWidget(&window);
    auto* layout = new QVBoxLayout(central);
    auto* tabs = new QTabWidget(central);
    tabs->addTab(new QWidget, QStringLiteral("Basic"));
    tabs->addTab(new QWidget, QStringLiteral("Fabric"));
    layout->addWidget(tabs);
    auto* check = new QCheckBox(QStringLiteral("Show Shadow"), central);
    check->setChecked(true);
    layout->addWidget(check);
    auto* progress = new QProgressBar(central);
    progress->setValue(40);
    layout->addWidget(progress);
    layout->addWidget(new QPushButton(QStringLiteral("OK"), central));
    window.setCentralWidget(central);
    auto* dock = new QDockWidget(QStringLiteral("Property Editor"), &window);
    dock->setWidget(new QWidget);
    window.addDockWidget(Qt::RightDockWidgetArea, dock);
    // A style set on a widget is not passed on to its children, so each one gets it explicitly.
    // The search is recursive and runs after the dock is added, so that the dock and its contents
    // are included.
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        widget->setStyle(style);
        widget->setPalette(palette);
    }
    window.resize(480, 320);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Two pixels in from the left and bottom of the central widget lies in the layout's margin,
    // where plain window background shows. It is computed after the window is exposed, once the
    // layout has given the widget its final size.
    const QPoint background = central->mapTo(&window, QPoint(2, central->height() - 2));
    // Active, the dark window colour (the inactive one is checked on the
    // palette: without a window manager the activation state races).
    ASSERT_TRUE(TandrelTest::ActivateWindow(&window));
    // The point is in window coordinates and is used directly as a pixel index into the picture,
    // which holds at a device pixel ratio of 1. Only this background pixel is asserted; the other
    // widgets appear in the saved screenshot.
    const QImage picture = window.grab().toImage();
    TandrelTest::SaveScreenshot(picture, QStringLiteral("style"));
    EXPECT_EQ(QColor(picture.pixel(background)), QColor(36, 36, 36));
    window.close();
    // The widgets still exist when the style is deleted, so each must drop its pointer first.
    // Otherwise their later destruction could reach a deleted style.
    for (QWidget* widget : window.findChildren<QWidget*>())
        widget->setStyle(nullptr);
    window.setStyle(nullptr);
    delete style;
}

} // namespace
