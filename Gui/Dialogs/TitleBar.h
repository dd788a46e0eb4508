// The title bar of every frameless dialog: the title, a close button, and
// dragging the dialog by the bar or resizing it from the bar's two upper
// corners. A child widget of its dialog, installed as the menu bar of the
// dialog's layout; it lives as long as the dialog.
#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

class QLabel;
class QToolButton;

namespace Tandrel {

class TitleBar : public QWidget {
public:
    // How close (pixels) the mouse must be to a corner to resize.
    static constexpr int kCornerDistance = 5;

    // parent: the dialog the bar moves, resizes and closes.
    TitleBar(QWidget* parent, const QString& title);

    void SetTitle(const QString& title);
    QString GetTitle() const;
    QToolButton* GetCloseButton() const { return m_CloseButton; }
    bool IsResizing() const { return m_Resizing; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // Sets the corner flags and the cursor from the global mouse position;
    // with the left button held it also decides whether a resize starts.
    void TestCorners(const QPoint& globalPosition, bool leftHeld);

    QLabel* m_TitleLabel = nullptr;
    QToolButton* m_CloseButton = nullptr;
    QPoint m_PressPosInParent;
    QPoint m_PressPos;
    QRect m_PressGeometry;
    bool m_Resizing = false;
    bool m_NearLeft = false;
    bool m_NearRight = false;
    bool m_NearTop = false;
};

// Which upper corners of a frame (global geometry) lie within distance of
// the global mouse position. The bar shows the matching resize cursor (the
// arrow elsewhere); with the left button held, resizing becomes whether the
// press is on a corner, otherwise it is left as it is.
struct FrameCorners {
    bool nearLeft = false;
    bool nearRight = false;
    bool nearTop = false;
};
FrameCorners TestFrameCorners(
    QWidget& bar, const QRect& frame, const QPoint& globalPosition, int distance, bool leftHeld, bool& resizing);

// The frameless-dialog convention: dialog and frameless window flags and a
// title bar with the dialog's window title as the menu bar of its layout
// (which must exist). Returns the bar.
TitleBar* InstallTitleBar(QWidget* dialog);

} // namespace Tandrel
