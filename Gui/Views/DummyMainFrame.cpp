#include "Views/DummyMainFrame.h"

DummyMainFrame::DummyMainFrame(QWidget* parent)
    : QMainWindow(parent)
{
    // A pane inside the main window, not a window of its own (a main
    // window always starts as one).
    setWindowFlags(Qt::Widget);
}

DummyMainFrame::~DummyMainFrame() = default;
