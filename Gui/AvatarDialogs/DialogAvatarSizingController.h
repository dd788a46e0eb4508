// The "Avatar Size Editor": a frameless, modeless dialog that is nothing but
// the measurement page, with Save, Open and Close. The main window creates
// one hidden, with itself as parent, and keeps it; Close hides it and keeps
// its state (unit, enabled groups) for the next showing.
#pragma once

#include "AvatarDialogs/AvatarSizePage.h"

class QPushButton;

namespace Tandrel {
class TitleBar;
}

class DialogAvatarSizingController : public AvatarSizePage {
    Q_OBJECT

public:
    explicit DialogAvatarSizingController(QWidget* parent);
    ~DialogAvatarSizingController() override;

    QPushButton* pushButtonSave = nullptr;
    QPushButton* pushButtonOpen = nullptr;
    QPushButton* pushButtonClose = nullptr;

public slots:
    void OnSave();
    void OnLoad();

protected:
    // Every showing refreshes the page; the missing grid is told only when
    // the main window holds no avatar editor, whose page tells it.
    bool IsSizePageShown() const override { return true; }
    bool ReportsMissingSizeData() const override;
    void LinkFileControls(bool on) override;

private:
    Tandrel::TitleBar* m_TitleBar = nullptr;
};
