// The program's style: Fusion under a dark grey palette, four pixel metrics
// of its own (the others from the Windows style), and its own drawing of
// push-button labels, check boxes and radio buttons, tab shapes, progress
// grooves, menu items, the menu bar, size grips, splitters, dock titles and
// tool bars. Start-up installs it before the style sheet "TDStyle.qss"; the
// application owns it.
#pragma once

#include <QProxyStyle>

#include <memory>

class TDStyle : public QProxyStyle {
    Q_OBJECT

public:
    TDStyle();
    ~TDStyle() override;

    void polish(QPalette& palette) override;
    using QProxyStyle::polish;
    void drawControl(
        ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
        const QWidget* widget = nullptr) const override;

    // A copy of a (its colour model and alpha) whose red, green and blue are
    // b * (100 - percent) / 100 + a * percent / 100, each quotient truncated.
    static QColor BlendColors(const QColor& a, const QColor& b, int percent);
    // Fills the rectangle with a vertical gradient, top to bottom, or with
    // the stops of the brush's gradient when it has one.
    static void FillVerticalGradient(
        QPainter* painter, const QRect& rect, const QColor& top, const QColor& bottom, const QBrush& brush);

private:
    // The colours every drawing derives from the option's palette.
    struct Colours;
    static Colours DeriveColours(const QPalette& palette);

    void DrawPushButtonLabel(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void DrawTabShape(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void DrawMenuItem(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void DrawMenuBarItem(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void DrawSizeGrip(const QStyleOption* option, QPainter* painter) const;
    void DrawSplitter(const QStyleOption* option, QPainter* painter) const;
    void DrawDockWidgetTitle(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void DrawToolBar(const QStyleOption* option, QPainter* painter) const;

    // Metrics and the elements the Windows style draws.
    std::unique_ptr<QStyle> m_WindowsStyle;
};
