// The modeless "Stress/Strain Map Preference" tool window: whether the
// cloth's colour map shows stress or strain, the unit stress is shown and
// typed in, the range the colour ramp spans and which deformation
// directions (weft, warp, shearing) enter the value. The settings are the
// scene root's; the dialog writes them and asks the 3D view for an unforced
// redraw. The main window creates it hidden and keeps it for its lifetime;
// its checkable action shows and hides it.
#pragma once

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QRadioButton;

namespace Tandrel {
class MainFrameBase;
class TitleBar;
} // namespace Tandrel

class DialogStretchingRatioDisplay : public QDialog {
    Q_OBJECT

public:
    // The spin boxes' range, in the unit shown.
    static constexpr double kBoundLimit = 2000.0;

    // parent: the main window; mainFrame: the same window, through which
    // the 3D view is reached.
    DialogStretchingRatioDisplay(QWidget* parent, Tandrel::MainFrameBase* mainFrame);
    ~DialogStretchingRatioDisplay() override;

    // The widgets show the scene root's settings, with the slots
    // disconnected meanwhile.
    void LoadFromGlobals();

    QGroupBox* groupBox = nullptr;
    QRadioButton* radioButtonStress = nullptr;
    QRadioButton* radioButtonStrain = nullptr;
    QDoubleSpinBox* doubleSpinBoxMin = nullptr;
    QDoubleSpinBox* doubleSpinBoxMax = nullptr;
    QGroupBox* groupBox_3 = nullptr;
    QRadioButton* radioButton_kPa = nullptr;
    QRadioButton* radioButton_gfcm2 = nullptr;
    QRadioButton* radioButton_mmHg = nullptr;
    QGroupBox* groupBox_2 = nullptr;
    QCheckBox* checkBoxWeftStretching = nullptr;
    QCheckBox* checkBoxWarpStretching = nullptr;
    QCheckBox* checkBoxShearing = nullptr;

public slots:
    void OnClickStress();
    void OnClickStrain();
    void OnClick_kPa();
    void OnClick_gfcm2();
    void OnClick_mmHg();
    // A bound that would reach or cross the other stops 1 kPa (stress) or
    // one percentage point (strain) short of it; the other never moves.
    void OnChangeMin(double value);
    void OnChangeMax(double value);
    void OnSetWeftStretching(bool on);
    void OnSetWarpStretching(bool on);
    void OnSetShearing(bool on);

protected:
    // Every showing reloads the widgets from the scene root.
    void showEvent(QShowEvent* event) override;

private:
    void BuildForm();
    // Exactly the ten connections of the slots above, each made once.
    void ConnectWidgets();
    void DisconnectWidgets();
    void SetPressureUnit(int unit);
    // Shows a bound with the widgets disconnected.
    void ShowBound(QDoubleSpinBox* box, double value);
    void Redraw();

    Tandrel::MainFrameBase* m_MainFrame = nullptr;
    Tandrel::TitleBar* m_TitleBar = nullptr;
    QButtonGroup* m_TypeGroup = nullptr;
    QButtonGroup* m_UnitGroup = nullptr;
};
