// The pose question of a garment open: "Do you want to load Pose file,
// too?" with Yes and No. The choice of avatar (id 0 the same avatar, id 1
// one of a different size) stays hidden with 1 checked; the caller reads
// the checked id of m_ButtonGroup after Yes.
#pragma once

#include <QDialog>

class QButtonGroup;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace Tandrel {
class TitleBar;
}

class DialogPosFileLoad : public QDialog {
    Q_OBJECT

public:
    // unused: kept for the callers, which pass 0.
    DialogPosFileLoad(QWidget* parent, int unused);
    ~DialogPosFileLoad() override;

    QLabel* label = nullptr;
    QGroupBox* groupBox = nullptr;
    QRadioButton* ui_Load_Pos_same_Avatar = nullptr;
    QRadioButton* ui_Load_Pos_different_size_Avatar = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
    QButtonGroup* m_ButtonGroup = nullptr;

private:
    Tandrel::TitleBar* m_TitleBar = nullptr;
};
