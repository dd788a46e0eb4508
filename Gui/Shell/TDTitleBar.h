// The title bar of the program's frameless top-level frame: the logo, the
// title text, and the minimise, maximise/restore and close buttons. The
// user drags the frame by the bar and resizes it from the bar's two upper
// corners; a double click maximises or restores. A child of its frame.
#pragma once

#include <QIcon>
#include <QPoint>
#include <QRect>
#include <QWidget>

class QLabel;
class QToolButton;
class TitleFrame;

class TDTitleBar : public QWidget {
    Q_OBJECT

public:
    // How close (pixels) the mouse must be to a corner to resize.
    static constexpr int kCornerDistance = 3;

    explicit TDTitleBar(TitleFrame* frame);

    void SetTitleText(const QString& text);
    QString GetTitleText() const;
    // The maximise/restore button shows the picture of the frame's state.
    void ShowMaximizedPicture(bool maximized);

    QToolButton* GetMinimizeButton() const { return m_MinimizeButton; }
    QToolButton* GetMaximizeButton() const { return m_MaximizeButton; }
    QToolButton* GetCloseButton() const { return m_CloseButton; }
    QLabel* GetTitleLabel() const { return m_TitleLabel; }
    bool IsResizing() const { return m_Resizing; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // Sets the corner flags and the cursor from the global mouse position;
    // with the left button held it also decides whether a resize starts.
    void TestCorners(const QPoint& globalPosition, bool leftHeld);

    TitleFrame* m_Frame = nullptr;
    QLabel* m_TitleLabel = nullptr;
    QLabel* m_SecondLabel = nullptr;
    QPoint m_PressPosition;
    bool m_Resizing = false;
    bool m_NearLeft = false;
    bool m_NearRight = false;
    bool m_NearTop = false;
    QToolButton* m_MinimizeButton = nullptr;
    QToolButton* m_MaximizeButton = nullptr;
    QToolButton* m_CloseButton = nullptr;
    QIcon m_MaximizedPicture;
    QIcon m_NormalPicture;
    QRect m_PressGeometry;
    // The press from the frame's top-left corner, which a drag keeps under
    // the mouse (the bar sits inside the frame's border).
    QPoint m_PressOffset;
};
