// The garment save form question: the garment file alone (id 0), with a
// folder of its texture images (id 1), or the zipped package (id 2). The
// caller reads the checked id of m_ButtonGroup after OK.
#pragma once

#include <QDialog>

class QButtonGroup;
class QDialogButtonBox;
class QRadioButton;

namespace Tandrel {
class TitleBar;
}

class DialogPacFileSave : public QDialog {
    Q_OBJECT

public:
    explicit DialogPacFileSave(QWidget* parent);
    ~DialogPacFileSave() override;

    QRadioButton* ui_Save_Pac = nullptr;
    QRadioButton* ui_Save_Pac_Texture = nullptr;
    QRadioButton* ui_Save_Pac_Texture_For_Zip = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
    QButtonGroup* m_ButtonGroup = nullptr;

private:
    Tandrel::TitleBar* m_TitleBar = nullptr;
};
