// The plain main-window pane that holds one view inside the main window.
#pragma once

#include <QMainWindow>

class DummyMainFrame : public QMainWindow {
public:
    explicit DummyMainFrame(QWidget* parent = nullptr);
    ~DummyMainFrame() override;
};
