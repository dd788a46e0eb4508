// The start-up graphic options: show shadows, use the shader program, and
// the antialiasing choice (0 off, n for 2^n samples), with "Don't show
// again". The main window creates it without a parent before the views,
// runs it unless the user turned it off, and keeps it for its lifetime;
// its values are the ones the run uses. Settings area "Graphic Option".
#pragma once

#include <QDialog>

#include <array>

class QButtonGroup;
class QCheckBox;
class QDialogButtonBox;
class QGroupBox;
class QRadioButton;
class QVBoxLayout;

namespace Tandrel {
class TitleBar;
}

class DialogGraphicOption : public QDialog {
    Q_OBJECT

public:
    // The version of the stored block; only this one is read.
    static constexpr int kRegistryVersion = 1;
    static constexpr int kSampleChoices = 6;

    DialogGraphicOption();
    ~DialogGraphicOption() override;

    // The widgets show the values.
    void ShowValues();

    bool m_ViewShadow = false;
    bool m_UseShader = false;
    int m_Samples = 0;
    bool m_TurnOffOption = false;

    // The form's widgets.
    QVBoxLayout* verticalLayout = nullptr;
    QCheckBox* ViewShadow = nullptr;
    QCheckBox* UseShader = nullptr;
    QGroupBox* AntiAliasing = nullptr;
    QRadioButton* OffButton = nullptr;
    QRadioButton* XTwoButton = nullptr;
    QRadioButton* XFourButton = nullptr;
    QRadioButton* XEightButton = nullptr;
    QRadioButton* XSixTeenButton = nullptr;
    QRadioButton* XThirtyTwoButton = nullptr;
    QCheckBox* TurnOffOption = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    QButtonGroup* GetButtonGroup() const { return m_ButtonGroup; }

public slots:
    // On OK: the values from the widgets, then the five keys stored.
    void WriteSettings();

private:
    QButtonGroup* m_ButtonGroup = nullptr;
    Tandrel::TitleBar* m_TitleBar = nullptr;
};

// Loads the stored options into the dialog: version 1 reads them (a
// samples value outside 0 to 5 reads as 0); no version, or 0 or less, gives
// the first-start values (shadow, shader, 4 samples, shown at start);
// a higher version leaves the dialog as constructed.
void ReadGraphicOptionSettings(DialogGraphicOption& dialog);

// The six antialiasing choices of both graphic option forms, by id.
using AntialiasingButtons = std::array<QRadioButton*, DialogGraphicOption::kSampleChoices>;

// The "Antialiasing" box of both forms: the six choices in a row, "X32"
// checked as the forms have it, each in the group with its choice as id.
QGroupBox* BuildAntialiasingBox(QWidget* parent, QButtonGroup& group, AntialiasingButtons& buttons);
