/*
 * Paints the program's widgets in a fixed dark look on top of two stock Qt styles: Fusion draws
 * what is not handled here, and the Windows style supplies the other metrics and a few controls.
 * polish replaces the palette; after that each paint request enters at drawControl, which paints
 * the element itself or hands it to one Draw method. The shades come from DeriveColours, worked
 * out anew from the palette in the option, so a widget with its own palette gets matching shades
 * and nothing is cached between calls. Methods that change the painter's pen, brush, font or
 * transform save it first and restore it before they return.
 */
#include "Shell/TDStyle.h"

#include <QComboBox>
#include <QImage>
#include <QLinearGradient>
#include <QMainWindow>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

// One colour role with its colour in each of the three palette groups; polish writes all three, so
// no group of a listed role is left to chance.
struct PaletteEntry {
    QPalette::ColorRole role;
    QRgb active;
    QRgb inactive;
    QRgb disabled;
};

// The program's palette; roles not listed keep the default palette's.
const PaletteEntry kPalette[] = {
    {QPalette::Window, qRgb(36, 36, 36), qRgb(136, 136, 136), qRgb(36, 36, 36)},
    {QPalette::WindowText, qRgb(230, 230, 230), qRgb(230, 230, 230), qRgb(50, 50, 50)},
    {QPalette::Base, qRgb(45, 45, 45), qRgb(45, 45, 45), qRgb(45, 45, 45)},
    {QPalette::Text, qRgb(230, 230, 230), qRgb(230, 230, 230), qRgb(130, 130, 130)},
    {QPalette::AlternateBase, qRgb(65, 65, 65), qRgb(65, 65, 65), qRgb(65, 65, 65)},
    {QPalette::Highlight, qRgb(127, 184, 237), qRgb(180, 190, 207), qRgb(180, 190, 207)},
    {QPalette::Button, qRgb(55, 55, 55), qRgb(55, 55, 55), qRgb(55, 55, 55)},
    {QPalette::ButtonText, qRgb(153, 153, 153), qRgb(153, 153, 153), qRgb(153, 153, 153)},
    {QPalette::BrightText, qRgb(0, 230, 0), qRgb(0, 230, 0), qRgb(0, 230, 0)},
    {QPalette::Light, qRgb(180, 180, 180), qRgb(180, 180, 180), qRgb(180, 180, 180)},
    {QPalette::Midlight, qRgb(60, 60, 60), qRgb(60, 60, 60), qRgb(60, 60, 60)},
    {QPalette::Dark, qRgb(120, 120, 120), qRgb(120, 120, 120), qRgb(120, 120, 120)},
    {QPalette::Mid, qRgb(30, 30, 30), qRgb(30, 30, 30), qRgb(30, 30, 30)},
};

// Least width in pixels of the column that holds a check mark or icon. A wider icon column of the
// menu widens it; combo box entries don't use it.
constexpr int kMenuCheckColumn = 20;
constexpr int kMenuCheckSize = 13;
// The check square starts here, and 7 + 13 = 20, so it ends exactly where the smallest check
// column ends.
constexpr int kMenuCheckLeft = 7;
constexpr int kMenuTextGap = 5;
// Kept free at the item's right end in addition to the width reserved for shortcuts.
constexpr int kMenuRightMargin = 15;
// Taken off above and below the text: an item 30 pixels high leaves a text rectangle of 14. Taller
// text still shows, because it is drawn with TextDontClip.
constexpr int kMenuTextVerticalMargin = 8;

// The check mark of checked menu items: a 9 x 8 picture of five shades of
// white, the strokes opaque and their edges fading.
QImage MenuCheckMark()
{
    // A dot is a clear pixel; a digit is an index into kAlphas. Each row must keep nine characters
    // and there must be eight rows, as the loops below use fixed bounds.
    static const char* const kRows[] = {
        "........3", ".......14", "......142", "2....142.", "42..142..", ".4214.2..", "..442....", "...2.....",
    };
    static const int kAlphas[] = {0x55, 0xAA, 0xBB, 0xFF, 0x33};
    QImage image(9, 8, QImage::Format_Indexed8);
    // Five shades plus the clear background at index 0, which moves every shade up by one.
    image.setColorCount(6);
    image.setColor(0, qRgba(0, 0, 0, 0));
    for (int i = 0; i < 5; ++i)
        image.setColor(i + 1, qRgba(255, 255, 255, kAlphas[i]));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 9; ++x) {
            const char c = kRows[y][x];
            // Digit d lands on colour d + 1 because 0 is the clear one: '3' gives index 4, which
            // was set from kAlphas[3], the opaque white.
            image.setPixel(x, y, c == '.' ? 0 : c - '0' + 1);
        }
    }
    return image;
}

// A rectangle outline without its four corner pixels.
void DrawOpenCornerOutline(QPainter* painter, const QRect& r)
{
    // right() and bottom() of a QRect are the last pixels inside it, so with a one pixel pen the
    // outline stays within r. The caller sets the pen.
    painter->drawLine(r.left() + 1, r.top(), r.right() - 1, r.top());
    painter->drawLine(r.left() + 1, r.bottom(), r.right() - 1, r.bottom());
    painter->drawLine(r.left(), r.top() + 1, r.left(), r.bottom() - 1);
    painter->drawLine(r.right(), r.top() + 1, r.right(), r.bottom() - 1);
}

} // namespace

// The shades one paint call works with. DeriveColours fills them all; window, button, highlight
// and light are plain palette colours, the others are computed from window and button.
struct TDStyle::Colours {
    QColor window;
    QColor button;
    QColor dark;
    QColor darkOutline;
    QColor shadow;
    QColor tabFrame;
    QColor highlight;
    QColor light;
};

// The proxy base takes ownership of the Fusion style and forwards to it. The Windows style is a
// second, separate one that this class calls directly for metrics, check boxes, radio buttons and
// the tab shapes it does not draw itself.
TDStyle::TDStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    , m_WindowsStyle(QStyleFactory::create(QStringLiteral("Windows")))
{
}

TDStyle::~TDStyle() = default;

// percent is the share of a: 100 gives a, 0 gives b. Alpha is a's, since only red, green and blue
// are set. The two parts are cut to whole numbers separately, so the sum can be one lower than
// expected: 55 with 55 at 60 percent gives 22 + 33 = 55, but at 50 percent 27 + 27 = 54.
QColor TDStyle::BlendColors(const QColor& a, const QColor& b, int percent)
{
    QColor result = a;
    result.setRed(b.red() * (100 - percent) / 100 + percent * a.red() / 100);
    result.setGreen(b.green() * (100 - percent) / 100 + percent * a.green() / 100);
    result.setBlue(b.blue() * (100 - percent) / 100 + percent * a.blue() / 100);
    return result;
}

// Fills rect from top to bottom. When brush holds a gradient, its stops replace the two colours
// while the direction stays vertical; an empty QBrush therefore forces top and bottom to be used.
void TDStyle::FillVerticalGradient(
    QPainter* painter, const QRect& rect, const QColor& top, const QColor& bottom, const QBrush& brush)
{
    // The same x at both ends is what makes the gradient strictly vertical.
    const int x = rect.center().x();
    QLinearGradient gradient(x, rect.top(), x, rect.bottom());
    if (brush.gradient() != nullptr) {
        gradient.setStops(brush.gradient()->stops());
    } else {
        gradient.setColorAt(0, top);
        gradient.setColorAt(1, bottom);
    }
    painter->fillRect(rect, gradient);
}

TDStyle::Colours TDStyle::DeriveColours(const QPalette& palette)
{
    Colours c;
    c.window = palette.window().color();
    c.button = palette.button().color();
    // Raising the saturation can pass the top of the range, which setHsv rejects, hence the cap:
    // 200 * 1.9 = 380 becomes 255.
    c.dark.setHsv(c.button.hue(), qMin(255, static_cast<int>(c.button.saturation() * 1.9)),
        qMin(255, static_cast<int>(c.button.value() * 0.7)));
    c.darkOutline.setHsv(c.button.hue(), qMin(255, static_cast<int>(c.button.saturation() * 2.0)),
        qMin(255, static_cast<int>(c.button.value() * 0.6)));
    c.shadow = BlendColors(c.window.darker(120), c.dark.lighter(130), 60);
    c.tabFrame = BlendColors(c.window, c.dark.lighter(135), 60);
    c.highlight = palette.highlight().color();
    c.light = palette.light().color();
    return c;
}

// The palette passed in is discarded, not merged, so colours of the desktop theme that it carried
// do not mix with the table's.
void TDStyle::polish(QPalette& palette)
{
    palette = QPalette();
    for (const PaletteEntry& entry : kPalette) {
        palette.setColor(QPalette::Active, entry.role, QColor(entry.active));
        palette.setColor(QPalette::Inactive, entry.role, QColor(entry.inactive));
        palette.setColor(QPalette::Disabled, entry.role, QColor(entry.disabled));
    }
}

// Answers four metrics itself and takes the rest from the Windows style, not from Fusion, although
// Fusion does the default drawing. A metric added here changes layout as well as painting, since
// widgets use these values for their sizes too.
int TDStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_ButtonDefaultIndicator:
        return 0;
    case PM_MenuBarItemSpacing:
        return 1;
    case PM_ToolBarIconSize:
        return 32;
    case PM_ButtonIconSize:
        return 16;
    default:
        return m_WindowsStyle->pixelMetric(metric, option, widget);
    }
}

// The entry point for painting. A case that returns keeps Fusion from drawing the element at all,
// so it must paint everything that should be seen. Where an option is cast, a wrong option type
// gives null and nothing is drawn.
void TDStyle::drawControl(
    ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    switch (element) {
    case CE_PushButtonLabel:
        DrawPushButtonLabel(option, painter, widget);
        return;
    case CE_CheckBox:
    case CE_RadioButton:
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            // Goes under the control and uses the full rectangle, so the hover tint reaches two
            // pixels past the narrowed control on both sides. Disabled controls get no tint.
            if ((button->state & State_MouseOver) && (button->state & State_Enabled))
                painter->fillRect(button->rect, DeriveColours(button->palette).window.lighter(104));
            // The option is const, so the narrower rectangle goes into a copy: a control 100
            // pixels wide is drawn in 96.
            QStyleOptionButton narrowed = *button;
            narrowed.rect.adjust(2, 0, -2, 0);
            m_WindowsStyle->drawControl(element, &narrowed, painter, widget);
        }
        return;
    case CE_TabBarTabShape:
        DrawTabShape(option, painter, widget);
        return;
    case CE_ProgressBarGroove:
        if (const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option)) {
            const Colours c = DeriveColours(bar->palette);
            const QRect r = bar->rect;
            const QColor outline = c.dark.lighter(110);
            painter->save();
            // The fill comes first because the outline and the inner lines lie on top of it.
            painter->fillRect(r, bar->palette.base());
            painter->setPen(outline);
            DrawOpenCornerOutline(painter, r);
            // The corners that the outline left open get a tone halfway to the window colour,
            // which makes them look rounded.
            painter->setPen(BlendColors(outline, c.window, 50));
            painter->drawPoint(r.topLeft());
            painter->drawPoint(r.topRight());
            painter->drawPoint(r.bottomLeft());
            painter->drawPoint(r.bottomRight());
            // A fainter line just inside the top and left edges makes the groove look sunken.
            painter->setPen(BlendColors(outline, bar->palette.base().color(), 50));
            painter->drawLine(r.left() + 1, r.top() + 1, r.right() - 1, r.top() + 1);
            painter->drawLine(r.left() + 1, r.top() + 1, r.left() + 1, r.bottom() - 1);
            painter->restore();
        }
        return;
    case CE_MenuItem:
        DrawMenuItem(option, painter, widget);
        return;
    // Returning without drawing keeps these areas from falling through to Fusion's painting.
    case CE_MenuVMargin:
    case CE_MenuHMargin:
    case CE_MenuEmptyArea:
        return;
    case CE_MenuBarItem:
        DrawMenuBarItem(option, painter, widget);
        return;
    case CE_MenuBarEmptyArea: {
        const Colours c = DeriveColours(option->palette);
        const QRect r = option->rect;
        // The gradient ends at twice the bottom coordinate, so only part of it shows. For a bar
        // from y = 0 to 23 it runs to 46, and the lower edge is only halfway to the darker tone.
        // DrawMenuBarItem uses the same formula, so the items and the empty area match.
        QLinearGradient gradient(r.left(), r.top(), r.left(), 2 * r.bottom());
        gradient.setColorAt(0, c.button);
        gradient.setColorAt(1, c.button.darker(110));
        painter->fillRect(r, gradient);
        // Only a menu bar placed directly in a main window gets the dividing line below it. The
        // widget may be null, so that is tested before its parent is asked for.
        if (widget != nullptr && qobject_cast<const QMainWindow*>(widget->parentWidget()) != nullptr) {
            painter->save();
            painter->setPen(BlendColors(c.window.darker(120), c.dark.lighter(140), 60));
            painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
            painter->restore();
        }
        return;
    }
    case CE_SizeGrip:
        DrawSizeGrip(option, painter);
        return;
    case CE_Splitter:
        DrawSplitter(option, painter);
        return;
    case CE_DockWidgetTitle:
        DrawDockWidgetTitle(option, painter, widget);
        return;
    case CE_ToolBar:
        DrawToolBar(option, painter);
        return;
    default:
        QProxyStyle::drawControl(element, option, painter, widget);
    }
}

// Centres icon and text as one group. The icon is placed first, then the text rectangle is cut to
// begin beside it; without an icon the text is simply centred.
void TDStyle::DrawPushButtonLabel(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (button == nullptr)
        return;
    QRect textRect = button->rect;
    int flags = Qt::AlignVCenter | Qt::TextShowMnemonic;
    // Asked through proxy() so that a style wrapped around this one can still decide whether the
    // shortcut underline shows.
    if (!proxy()->styleHint(SH_UnderlineShortcut, button, widget))
        flags |= Qt::TextHideMnemonic;
    if (!button->icon.isNull()) {
        QIcon::Mode mode = (button->state & State_Enabled) ? QIcon::Normal : QIcon::Disabled;
        if (mode == QIcon::Normal && (button->state & State_HasFocus))
            mode = QIcon::Active;
        const QIcon::State state = (button->state & State_On) ? QIcon::On : QIcon::Off;
        const QPixmap pixmap = button->icon.pixmap(button->iconSize, mode, state);
        // Layout needs logical pixels; on a high-density screen the pixmap's raw size would be
        // larger than the space it takes.
        const QSize pixmapSize = pixmap.deviceIndependentSize().toSize();
        // The 2 is the gap between icon and text. In a button 101 pixels wide from x = 0, a 16
        // pixel icon with 40 pixels of text makes a group of 58; the icon starts at 50 - 29 = 21
        // and ends at 36, and the text starts at 38.
        const int labelWidth = pixmapSize.width() + button->fontMetrics.horizontalAdvance(button->text) + 2;
        const QRect iconRect(textRect.center().x() - labelWidth / 2, textRect.center().y() - pixmapSize.height() / 2,
            pixmapSize.width(), pixmapSize.height());
        // Mirrors the icon's place inside the button for right-to-left layouts, which is why the
        // text is then cut from the other side.
        const QRect placed = visualRect(button->direction, textRect, iconRect);
        painter->drawPixmap(placed, pixmap);
        if (button->direction == Qt::RightToLeft)
            textRect.setRight(placed.left() - 2);
        else
            textRect.setLeft(placed.right() + 2);
        if (!button->text.isEmpty())
            flags |= Qt::AlignLeft;
    } else {
        flags |= Qt::AlignHCenter;
    }
    if (button->features & QStyleOptionButton::HasMenu)
        textRect.adjust(0, 0, -proxy()->pixelMetric(PM_MenuButtonIndicator, button, widget), 0);
    proxy()->drawItemText(painter, textRect, flags, button->palette, (button->state & State_Enabled) != 0,
        button->text, QPalette::ButtonText);
}

// Draws the four rounded shapes with one set of coordinates: x runs along the tab, and y runs from
// 0 at the outer edge to bottom at the page side. The transform chosen in the switch maps this
// onto the real rectangle, so the drawing code never asks where the tab bar sits. Other shapes go
// to the Windows style.
void TDStyle::DrawTabShape(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    if (tab == nullptr)
        return;
    QTransform transform;
    const QRect r = tab->rect;
    bool vertical = false;
    // Tells whether an unselected tab ends in a light line at the page side; tabs on the bottom
    // and right go without it.
    bool bottomLight = true;
    switch (tab->shape) {
    case QTabBar::RoundedNorth:
        transform = QTransform::fromTranslate(r.left(), r.top());
        break;
    case QTabBar::RoundedSouth:
        // Turned half round and mirrored: the outer edge at the bottom.
        transform = QTransform(1, 0, 0, -1, r.left(), r.bottom() + 1);
        bottomLight = false;
        break;
    case QTabBar::RoundedWest:
        // A quarter turn back and mirrored: the outer edge on the left.
        transform = QTransform(0, 1, 1, 0, r.left(), r.top());
        vertical = true;
        break;
    case QTabBar::RoundedEast:
        // A quarter turn: y runs leftwards from the right edge. The + 1 is needed because the
        // first pixel row spans 0 to 1 and must fall on the last column inside the rectangle.
        transform = QTransform(0, 1, -1, 0, r.right() + 1, r.top());
        vertical = true;
        bottomLight = false;
        break;
    default:
        m_WindowsStyle->drawControl(CE_TabBarTabShape, option, painter, widget);
        return;
    }
    // Measured along the tab, not across the screen: a west tab 24 wide and 80 high has length 80
    // and thickness 24.
    const int length = vertical ? r.height() : r.width();
    const int thickness = vertical ? r.width() : r.height();
    const Colours c = DeriveColours(tab->palette);
    const bool selected = (tab->state & State_Selected) != 0;
    const bool first = tab->position == QStyleOptionTab::Beginning || tab->position == QStyleOptionTab::OnlyOneTab;
    const bool nextSelected = tab->selectedPosition == QStyleOptionTab::NextIsSelected;
    // With a gradient button brush the body fill is skipped and only the lines are drawn.
    const bool gradientButton = tab->palette.button().gradient() != nullptr;
    const QColor activeHighlight = tab->palette.color(QPalette::Active, QPalette::Highlight);
    const int overlap = proxy()->pixelMetric(PM_TabBarBaseOverlap, tab, widget);
    const int right = length - 1;
    const int bottom = thickness - 1;
    // The selected tab's side lines reach further towards the page. With thickness 24 and an
    // overlap of 2, bottom is 23, and the lines end at 22 when selected and at 21 otherwise.
    const int edgeBottom = bottom - (selected ? overlap / 2 : overlap);

    painter->save();
    // Combined with the painter's present transform, not put in its place, so an offset already
    // set on the painter still counts.
    painter->setTransform(transform, true);
    if (selected) {
        if (!gradientButton)
            FillVerticalGradient(painter, QRect(0, 2, length, thickness - 3), c.window.lighter(104), c.tabFrame,
                QBrush());
        painter->setPen(activeHighlight);
        painter->drawLine(1, 1, right - 1, 1);
        painter->drawLine(1, 2, right - 1, 2);
    } else {
        if (!gradientButton)
            FillVerticalGradient(painter, QRect(0, 2, length, thickness - 4), c.window, c.dark.lighter(120), QBrush());
        // Only unselected tabs are closed off towards the page; the selected one has no line there
        // and so appears joined to it.
        painter->setPen(c.dark);
        painter->drawLine(0, bottom - 1, right, bottom - 1);
        if (bottomLight) {
            painter->setPen(c.light);
            painter->drawLine(0, bottom, right, bottom);
        }
    }
    // Top edge, corners cut.
    painter->setPen(selected ? activeHighlight.darker(150) : c.darkOutline);
    painter->drawLine(2, 0, right - 2, 0);
    if (!selected) {
        painter->setPen(c.light);
        painter->drawLine(2, 1, right - 2, 1);
    }
    // One softer pixel at each end of the top edge bridges the cut corner.
    painter->setPen(c.dark.lighter(130));
    painter->drawPoint(1, 1);
    painter->drawPoint(right - 1, 1);
    // The border between two tabs is drawn by one of them only. Normally the earlier tab draws it
    // as its right edge; when the later one is selected, the earlier tab leaves it out and the
    // selected tab draws its own left edge. Change this test and the nextSelected test together,
    // or lines double up or go missing.
    if (first || selected) {
        painter->setPen(c.dark);
        painter->drawLine(0, 2, 0, edgeBottom);
        painter->setPen(c.light);
        painter->drawLine(1, 2, 1, edgeBottom);
    }
    if (!nextSelected) {
        painter->setPen(c.darkOutline);
        painter->drawLine(right, 2, right, edgeBottom);
        if (selected) {
            painter->setPen(c.window.darker(110));
            painter->drawLine(right - 1, 3, right - 1, edgeBottom);
        }
    }
    painter->restore();
}

// Paints in layers: background or selection, check mark or dot, icon, text and shortcut, submenu
// arrow. Positions are worked out for left-to-right and mirrored with visualRect just before use.
// A separator is finished early with its own restore.
void TDStyle::DrawMenuItem(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (item == nullptr)
        return;
    const Colours c = DeriveColours(item->palette);
    const QColor menuBackground = c.window.lighter(104);
    const QColor selectionOutline = c.highlight.darker(125);
    const QRect r = item->rect;
    const bool reverse = item->direction == Qt::RightToLeft;
    painter->save();

    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        painter->fillRect(r, menuBackground);
        // The title's width plus a gap is taken off the line on the side where the text begins, so
        // the line does not run through it. A title of 40 pixels gives 45, and the line starts 50
        // pixels in; without a title it starts at 5.
        int textWidth = 0;
        if (!item->text.isEmpty()) {
            painter->setFont(item->font);
            proxy()->drawItemText(painter, r.adjusted(kMenuTextGap, 0, -kMenuTextGap, 0),
                Qt::AlignLeft | Qt::AlignVCenter, item->palette, (item->state & State_Enabled) != 0, item->text,
                QPalette::Text);
            textWidth = item->fontMetrics.horizontalAdvance(item->text) + kMenuTextGap;
        }
        painter->setPen(c.shadow.lighter(106));
        const int y = r.center().y();
        painter->drawLine(r.left() + kMenuTextGap + (reverse ? 0 : textWidth), y,
            r.right() - kMenuTextGap - (reverse ? textWidth : 0), y);
        painter->restore();
        return;
    }

    const bool enabled = (item->state & State_Enabled) != 0;
    // A disabled item never counts as selected, so it keeps the plain background, and every later
    // test of selected also implies enabled.
    const bool selected = (item->state & State_Selected) && enabled;
    if (selected) {
        const QRect area = r.adjusted(1, 0, -2, -1);
        FillVerticalGradient(painter, area, c.highlight, selectionOutline, item->palette.highlight());
        painter->setPen(selectionOutline);
        DrawOpenCornerOutline(painter, area);
    } else {
        painter->fillRect(r, menuBackground);
    }

    const auto* combo = qobject_cast<const QComboBox*>(widget);
    // In a menu the column is shared by all items, so texts line up: an icon width of 16 still
    // gives 20, while 28 gives 28. With a combo box the column exists only for entries that have
    // an icon, so plain entries start close to the left edge.
    int checkColumn = qMax(item->maxIconWidth, kMenuCheckColumn);
    if (combo != nullptr)
        checkColumn = item->icon.isNull() ? 0 : combo->iconSize().width();
    const bool checkable = item->checkType != QStyleOptionMenuItem::NotCheckable;
    const bool checked = item->checked;
    const bool sunken = (item->state & State_Sunken) != 0;
    // Centred on the item's height: for an item 30 high starting at y = 0 the centre is 14, so the
    // square covers 8 to 20.
    const QRect checkRect = visualRect(item->direction, r,
        QRect(r.left() + kMenuCheckLeft, r.center().y() - kMenuCheckSize / 2, kMenuCheckSize, kMenuCheckSize));
    // A pressed item counts too, so the mark shows while the button is still down.
    if (checkable && (checked || sunken)) {
        if (item->checkType & QStyleOptionMenuItem::Exclusive) {
            const QPalette::ColorRole role
                = selected ? QPalette::HighlightedText : (enabled ? QPalette::ButtonText : QPalette::Text);
            // Smoothing is wanted for the small round dot only, 13 - 8 = 5 pixels across, and is
            // switched off again before the rest of the item is drawn.
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(item->palette.brush(role));
            painter->drawEllipse(checkRect.adjusted(4, 4, -4, -4));
            painter->setRenderHint(QPainter::Antialiasing, false);
        } else if (item->icon.isNull()) {
            // Reached only without an icon; a checked item with one is shown by the pressed panel
            // behind the icon instead.
            const QImage mark = MenuCheckMark();
            painter->drawImage(checkRect.center() - QPoint(mark.width() / 2, mark.height() / 2), mark);
        }
    }

    const QRect checkColumnRect = visualRect(item->direction, r, QRect(r.left(), r.top(), checkColumn, r.height()));
    if (!item->icon.isNull()) {
        const int size = combo != nullptr ? combo->iconSize().width()
                                          : proxy()->pixelMetric(PM_SmallIconSize, option, widget);
        const QIcon::Mode mode = !enabled ? QIcon::Disabled : (selected ? QIcon::Active : QIcon::Normal);
        const QPixmap pixmap = item->icon.pixmap(QSize(size, size), mode, checked ? QIcon::On : QIcon::Off);
        const QSize pixmapSize = pixmap.deviceIndependentSize().toSize();
        QRect pixmapRect(QPoint(0, 0), pixmapSize);
        pixmapRect.moveCenter(checkColumnRect.center());
        if (checkable && checked) {
            // Drawn before the pixmap, otherwise the panel would cover the icon. On and Sunken
            // give it the pressed look, and for a selected item its button colour moves halfway to
            // the highlight so that it stands out from the selection.
            QStyleOptionButton panel;
            panel.rect = checkColumnRect.adjusted(1, 1, -1, -1);
            panel.palette = item->palette;
            panel.state = State_On | State_Sunken | (enabled ? State_Enabled : State_None);
            if (selected)
                panel.palette.setColor(QPalette::Button, BlendColors(c.window, c.highlight, 50));
            proxy()->drawPrimitive(PE_PanelButtonCommand, &panel, painter, widget);
        }
        painter->drawPixmap(pixmapRect.topLeft(), pixmap);
    }

    QColor textColour = selected ? item->palette.highlightedText().color() : item->palette.text().color();
    // Names the Disabled group outright, so the colour does not depend on which group the option's
    // palette has as its current one.
    if (!enabled)
        textColour = item->palette.color(QPalette::Disabled, QPalette::Text);
    const int tabWidth = item->reservedShortcutWidth;
    // For an item 200 wide at x = 0 with a column of 20 and 40 reserved for shortcuts, the text
    // starts at 25, is 200 - 25 - 15 - 40 + 1 = 121 wide and ends at 145; the shortcut takes 145
    // to 199.
    const int left = r.left() + checkColumn + kMenuTextGap;
    const QRect textRect(left, r.top() + kMenuTextVerticalMargin,
        r.width() - (checkColumn + kMenuTextGap) - kMenuRightMargin - tabWidth + 1,
        r.height() - 2 * kMenuTextVerticalMargin);
    const QRect visualText = visualRect(item->direction, r, textRect);
    int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip | Qt::TextSingleLine | Qt::TextShowMnemonic;
    if (!proxy()->styleHint(SH_UnderlineShortcut, item, widget))
        flags |= Qt::TextHideMnemonic;
    QString label = item->text;
    QString shortcut;
    // Label and shortcut arrive in one string split by a tab: "Open\tCtrl+O" gives "Open" and
    // "Ctrl+O". Without a tab the whole text is the label and the shortcut stays empty.
    const qsizetype tab = label.indexOf(QLatin1Char('\t'));
    if (tab >= 0) {
        shortcut = label.mid(tab + 1);
        label = label.left(tab);
    }
    // Built from the unmirrored textRect and mirrored once here; starting from visualText would
    // mirror it twice.
    const QRect shortcutRect = visualRect(
        item->direction, r, QRect(textRect.topRight(), QPoint(r.right(), textRect.bottom())));
    QFont font = item->font;
    // QFontInfo reports the size of the font really in use. A font set in pixels has a point size
    // of -1 of its own, which could not be passed on.
    font.setPointSizeF(QFontInfo(item->font).pointSizeF());
    if (item->menuItemType == QStyleOptionMenuItem::DefaultItem)
        font.setBold(true);
    painter->setFont(font);
    // The etched look is a light copy one pixel down and right. It must come before the real text,
    // which then covers most of it.
    if (!enabled && !selected && proxy()->styleHint(SH_EtchDisabledText, option, widget)) {
        painter->setPen(item->palette.light().color());
        if (!shortcut.isEmpty())
            painter->drawText(shortcutRect.translated(1, 1), flags, shortcut);
        painter->drawText(visualText.translated(1, 1), flags, label);
    }
    painter->setPen(textColour);
    if (!shortcut.isEmpty())
        painter->drawText(shortcutRect, flags, shortcut);
    painter->drawText(visualText, flags, label);

    if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
        // The arrow's square grows with the item: a height of 24 gives (24 - 4) / 2 = 10, placed 3
        // pixels from the end of the item.
        const int dimension = (r.height() - 4) / 2;
        const int x = r.left() + r.width() - 3 - dimension;
        QStyleOptionMenuItem arrow = *item;
        arrow.rect = visualRect(
            item->direction, r, QRect(x, r.top() + r.height() / 2 - dimension / 2, dimension, dimension));
        // Replaces the copied state, so the arrow primitive sees only whether the item is enabled,
        // not that it is selected or pressed.
        arrow.state = enabled ? State_Enabled : State_None;
        if (selected)
            arrow.palette.setColor(QPalette::ButtonText, arrow.palette.highlightedText().color());
        proxy()->drawPrimitive(reverse ? PE_IndicatorArrowLeft : PE_IndicatorArrowRight, &arrow, painter, widget);
    }
    painter->restore();
}

// Paints the bar's background and the plain text first. If the item is both selected and pressed,
// as when its menu is open, a highlight box and the text are painted again on top; an item that is
// only hovered keeps the plain look.
void TDStyle::DrawMenuBarItem(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (item == nullptr)
        return;
    const Colours c = DeriveColours(item->palette);
    const QRect r = item->rect;
    painter->save();
    QLinearGradient gradient(r.left(), r.top(), r.left(), 2 * r.bottom());
    // A gradient in the palette's button brush wins over the computed one, but only its stops are
    // used, not its direction.
    if (const QGradient* own = item->palette.button().gradient()) {
        gradient.setStops(own->stops());
    } else {
        gradient.setColorAt(0, c.button);
        gradient.setColorAt(1, c.button.darker(110));
    }
    painter->fillRect(r, gradient);
    // Names QCommonStyle so that the plain text drawing runs: an unqualified call would come back
    // to this method without end, and the proxy's version would go to Fusion.
    QCommonStyle::drawControl(CE_MenuBarItem, item, painter, widget);
    const bool selected = (item->state & State_Selected) != 0;
    const bool sunken = (item->state & State_Sunken) != 0;
    if (selected && sunken) {
        const QColor outline = c.highlight.darker(125);
        // One pixel smaller on each side, which leaves the outermost ring for the outline.
        const QRect inner = r.adjusted(1, 1, -1, -1);
        FillVerticalGradient(painter, inner, c.highlight, outline, item->palette.highlight());
        painter->setPen(outline);
        DrawOpenCornerOutline(painter, r);
        int flags = Qt::AlignCenter | Qt::TextDontClip | Qt::TextSingleLine | Qt::TextShowMnemonic;
        if (!proxy()->styleHint(SH_UnderlineShortcut, item, widget))
            flags |= Qt::TextHideMnemonic;
        const bool enabled = (item->state & State_Enabled) != 0;
        painter->setPen(enabled ? item->palette.highlightedText().color() : item->palette.text().color());
        // Taking 3 off the top and 1 off the bottom moves the centred text down by one pixel.
        painter->drawText(r.adjusted(0, 3, 0, -1), flags, item->text);
    }
    painter->restore();
}

// Draws up to four diagonal ridges in a square set into the bottom corner, on the right, or on the
// left for right-to-left. The square's side is the smaller of width and height, so a stretched
// rectangle does not distort the ridges.
void TDStyle::DrawSizeGrip(const QStyleOption* option, QPainter* painter) const
{
    const Colours c = DeriveColours(option->palette);
    const QRect r = option->rect;
    const int side = qMin(r.width(), r.height());
    const bool reverse = option->direction == Qt::RightToLeft;
    const int x0 = reverse ? r.left() : r.right() - side + 1;
    const int y0 = r.bottom() - side + 1;
    // Ridges from the bottom edge to the outer side edge.
    auto ridge = [&](int distance) {
        const int bottom = y0 + side - 1;
        if (reverse)
            painter->drawLine(x0 + distance - 1, bottom, x0, bottom - distance + 1);
        else
            painter->drawLine(x0 + side - distance, bottom, x0 + side - 1, bottom - distance + 1);
    };
    painter->save();
    // Distances are 4, 8, 12 and 16 from the corner, each a light line with a dark one a pixel
    // nearer the corner. A grip 13 pixels wide stops after 12, as the next ridge would leave the
    // square.
    for (int i = 1; i <= 4; ++i) {
        const int distance = 4 * i;
        if (distance > side)
            break;
        painter->setPen(c.light);
        ridge(distance);
        painter->setPen(c.dark.lighter(120));
        ridge(distance - 1);
    }
    painter->restore();
}

// Fills the handle, slightly lighter under the mouse, and puts a grip of dark and light line pairs
// at its centre.
void TDStyle::DrawSplitter(const QStyleOption* option, QPainter* painter) const
{
    const Colours c = DeriveColours(option->palette);
    const QRect r = option->rect;
    const bool hovered = (option->state & State_MouseOver) && (option->state & State_Enabled);
    painter->save();
    painter->fillRect(r, hovered ? c.window.lighter(106) : c.window);
    const QColor ridge = BlendColors(c.dark.lighter(110), c.button, 40).darker(110);
    // The flag tells how the splitter lays out its panes. Side by side means an upright handle, so
    // its grip is made of short horizontal lines stacked along y.
    const bool horizontal = (option->state & State_Horizontal) != 0;
    const QPoint centre = r.center();
    // Twenty pairs in steps of two: the dark line sits at offset and the light one right after it,
    // so together they fill the 40 pixels from centre - 20 to centre + 19 without a gap.
    for (int offset = -20; offset < 20; offset += 2) {
        for (int line = 0; line < 2; ++line) {
            painter->setPen(line == 0 ? ridge : c.light);
            if (horizontal) {
                const int y = centre.y() + offset + line;
                painter->drawLine(r.left() + 4, y, r.right() - 4, y);
            } else {
                const int x = centre.x() + offset + line;
                painter->drawLine(x, r.top() + 4, x, r.bottom() - 4);
            }
        }
    }
    painter->restore();
}

// Draws a two-tone frame and the shortened title. An upright title bar is drawn by the same code
// as a flat one, after turning the painter and converting both rectangles.
void TDStyle::DrawDockWidgetTitle(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const auto* dock = qstyleoption_cast<const QStyleOptionDockWidget*>(option);
    if (dock == nullptr)
        return;
    const Colours c = DeriveColours(dock->palette);
    const bool vertical = dock->verticalTitleBar;
    QRect r = dock->rect;
    // Taken from the untouched option, so for an upright bar it is still in widget coordinates and
    // has to be converted below.
    QRect titleRect = subElementRect(SE_DockWidgetTitleBarText, option, widget);
    painter->save();
    if (vertical) {
        // Drawn as a horizontal bar turned a quarter back: the title text
        // rectangle in the turned coordinates.
        r = r.transposed();
        // The distance from the bar's bottom becomes the new x, and the distance from its left
        // becomes the new y. For a bar 20 wide and 100 high at the origin, with a text rectangle
        // at (2, 30) of 16 by 60, turn is 100 and the result is (10, 2) of 60 by 16.
        const int turn = r.left() + r.top() + r.width();
        titleRect = QRect(turn - titleRect.top() - titleRect.height(), titleRect.left() + r.top() - r.left(),
            titleRect.height(), titleRect.width());
        // These three steps turn around the bar's bottom left corner, so the title reads upwards.
        // Their order matters: the last one brings r's own top left corner to the turning point.
        painter->translate(r.left(), r.top() + r.width());
        painter->rotate(-90);
        painter->translate(-r.left(), -r.top());
    }
    // With a thin pen drawRect covers one pixel more than the rectangle's width and height. In a
    // flat bar 100 wide from x = 0, the light frame spans 1 to 99 and the shadow frame 0 to 98;
    // the shadow comes second and wins where they cross.
    painter->setPen(c.light);
    painter->drawRect(r.adjusted(1, 1, -1, -1));
    painter->setPen(c.shadow);
    painter->drawRect(r.adjusted(0, vertical ? 1 : 0, -2, -2));
    if (!dock->title.isEmpty()) {
        // titleRect is already turned here, so an upright title is shortened to the bar's height,
        // not to its narrow width.
        const QString title = dock->fontMetrics.elidedText(dock->title, Qt::ElideRight, titleRect.width());
        proxy()->drawItemText(painter, titleRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
            dock->palette, (dock->state & State_Enabled) != 0, title, QPalette::WindowText);
    }
    painter->restore();
}

// Draws edge lines only and leaves the background alone. The top line is always drawn; the other
// three depend on the dock area and on the bar's place among its neighbours.
void TDStyle::DrawToolBar(const QStyleOption* option, QPainter* painter) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionToolBar*>(option);
    if (bar == nullptr)
        return;
    const Colours c = DeriveColours(bar->palette);
    const QRect r = bar->rect;
    const bool firstLine = bar->positionOfLine == QStyleOptionToolBar::Beginning
        || bar->positionOfLine == QStyleOptionToolBar::OnlyOne;
    const bool firstInLine = bar->positionWithinLine == QStyleOptionToolBar::Beginning
        || bar->positionWithinLine == QStyleOptionToolBar::OnlyOne;
    const bool lastInLine = bar->positionWithinLine == QStyleOptionToolBar::End
        || bar->positionWithinLine == QStyleOptionToolBar::OnlyOne;
    // All edges start switched on, and the areas below only take some away, so a bar in no dock
    // area keeps its full frame. In a left-to-right top area, the first of three bars has no left
    // line, the last no right line and the middle one both.
    bool left = true;
    bool right = true;
    bool bottom = true;
    switch (bar->toolBarArea) {
    case Qt::LeftToolBarArea:
        left = !firstLine;
        break;
    case Qt::RightToolBarArea:
        right = !firstLine;
        break;
    case Qt::TopToolBarArea:
        left = !firstInLine;
        right = !lastInLine;
        break;
    case Qt::BottomToolBarArea:
        left = !firstInLine;
        right = !lastInLine;
        bottom = !firstLine;
        break;
    default:
        break;
    }
    if (bar->direction == Qt::RightToLeft)
        right = left;
    painter->save();
    painter->setPen(c.window.lighter(110));
    painter->drawLine(r.topLeft(), r.topRight());
    if (left)
        painter->drawLine(r.topLeft(), r.bottomLeft());
    // Light above and left, shadow right and below make the bar look raised. The shadow lines come
    // later and so take the corner pixels they share with the light ones.
    painter->setPen(c.shadow);
    if (right)
        painter->drawLine(r.topRight(), r.bottomRight());
    if (bottom)
        painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->restore();
}
