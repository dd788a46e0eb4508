// The range question of an animation save: the entire animation or only
// its play region, with an OK button only. The caller reads EntireRegion
// whichever way the dialog ended.
#pragma once

#include <QDialog>

class QDialogButtonBox;
class QRadioButton;

namespace Tandrel {
class TitleBar;
}

class SaveOption : public QDialog {
    Q_OBJECT

public:
    SaveOption();
    ~SaveOption() override;

    QRadioButton* EntireRegion = nullptr;
    QRadioButton* PlayRegion = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

private:
    Tandrel::TitleBar* m_TitleBar = nullptr;
};
