// The measurement page shared by the avatar editor's "Avatar Size" tab and
// the avatar size editor: the size-preset table with the Height and Width
// targets, the 25 body measurements as slider and spin box pairs, the four
// display units, and saving and loading the avatar size file (".avs"). The
// page keeps no values: every refresh reads the scene root's avatar and
// every commit writes it (millimetres), which re-sizes the skin. Both
// dialogs derive from it; the widgets are children of the dialog and owned
// by Qt.
#pragma once

#include <QDialog>

#include <array>
#include <vector>

class QButtonGroup;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLayout;
class QRadioButton;
class QSlider;
class QTableWidget;

namespace Tandrel {
class MainFrameBase;
}

// The chooser of the avatar sizing files (size files and body models), in
// the folder kept as "Path"/"LastAvatarSizingFilePath", which both size
// pages and the size loader share.
QString ChooseAvatarSizingFile(QWidget* parent, const QString& caption, const char* filter, bool save);

class AvatarSizePage : public QDialog {
    Q_OBJECT

public:
    // The editable measurements, in the order of their slots.
    static constexpr int kKeyCount = 25;
    // Slider positions run from 0 to this.
    static constexpr int kSliderSteps = 99;
    // Display unit codes of ConvertLength.
    enum Unit { UnitFeet = 1, UnitInch = 2, UnitCentimetre = 3, UnitMillimetre = 4 };
    // Room for a group box's title above its rows (the dialogs' style sheet
    // takes the group boxes' own margins away).
    static constexpr int kGroupMargin = 6;
    static constexpr int kGroupTitleRoom = 18;

    // Full refresh: ranges, table, targets and measurements.
    void UpdateSizeTable();
    // The show handler; the event is not read and the program passes none.
    void showEvent(QShowEvent* event) override;
    // Every measurement control from the current body.
    void OnUpdateLengthAndFatnessUI();
    void UpdateRanges();
    void ConnectSizeWidgets();
    void DisconnectSizeWidgets();
    int GetUnit() const { return m_Unit; }

    // The slider position of a value (mm) over min to max (mm), truncated;
    // 0 for an empty or inverted range.
    static int SliderPosition(float value, float minimum, float maximum);

    // The form's widgets.
    QGroupBox* groupBoxBodySpace = nullptr;
    QLabel* label_29 = nullptr;
    QDoubleSpinBox* doubleSpinBoxHeight = nullptr;
    QSlider* sliderHeight = nullptr;
    QTableWidget* tableWidgetBodySpace = nullptr;
    QSlider* sliderFatness = nullptr;
    QLabel* label_30 = nullptr;
    QDoubleSpinBox* doubleSpinBoxFatness = nullptr;
    QGroupBox* groupBoxHeight = nullptr;
    QGroupBox* groupBoxLength = nullptr;
    QGroupBox* groupBoxFatness = nullptr;
    QDoubleSpinBox* doubleSpinBoxHeadLength = nullptr;
    QDoubleSpinBox* doubleSpinBoxBackLength = nullptr;
    QGroupBox* groupBoxUnit = nullptr;
    QRadioButton* radioButtonFeet = nullptr;
    QRadioButton* radioButtonInch = nullptr;
    QRadioButton* radioButtonCentimeter = nullptr;
    QRadioButton* radioButtonMilimeter = nullptr;
    // Per key, in key order: "horizontalSlider" + key and "doubleSpinBox" +
    // key.
    std::array<QSlider*, kKeyCount> m_KeySliders {};
    std::array<QDoubleSpinBox*, kKeyCount> m_KeySpinBoxes {};

public slots:
    void OnChangeUnit();
    void OnSetBody();
    void OnSetHeightFromSlider(int position);
    void OnSetFatnessFromSlider(int position);
    void OnSetHeightFromSpin();
    void OnSetFatnessFromSpin();
    // clang-format off
    void OnUpdateToNeckFromSlider(int p) { SetSpinFromSlider(0, p); }
    void OnUpdateToWaistFromSlider(int p) { SetSpinFromSlider(1, p); }
    void OnUpdateToHipFromSlider(int p) { SetSpinFromSlider(2, p); }
    void OnUpdateToKneeFromSlider(int p) { SetSpinFromSlider(3, p); }
    void OnUpdateNeckLengthFromSlider(int p) { SetSpinFromSlider(4, p); }
    void OnUpdateArmLengthFromSlider(int p) { SetSpinFromSlider(5, p); }
    void OnUpdateUpperArmLengthFromSlider(int p) { SetSpinFromSlider(6, p); }
    void OnUpdateShoulderWidthFromSlider(int p) { SetSpinFromSlider(7, p); }
    void OnUpdateHeadFromSlider(int p) { SetSpinFromSlider(8, p); }
    void OnUpdateNeckFromSlider(int p) { SetSpinFromSlider(9, p); }
    void OnUpdateUpperChestFromSlider(int p) { SetSpinFromSlider(10, p); }
    void OnUpdateChestFromSlider(int p) { SetSpinFromSlider(11, p); }
    void OnUpdateUpperBackFromSlider(int p) { SetSpinFromSlider(12, p); }
    void OnUpdateWaistFromSlider(int p) { SetSpinFromSlider(13, p); }
    void OnUpdateHipFromSlider(int p) { SetSpinFromSlider(14, p); }
    void OnUpdateBicepFromSlider(int p) { SetSpinFromSlider(15, p); }
    void OnUpdateElbowFromSlider(int p) { SetSpinFromSlider(16, p); }
    void OnUpdateForearmFromSlider(int p) { SetSpinFromSlider(17, p); }
    void OnUpdateWristFromSlider(int p) { SetSpinFromSlider(18, p); }
    void OnUpdateHandFromSlider(int p) { SetSpinFromSlider(19, p); }
    void OnUpdateThighFromSlider(int p) { SetSpinFromSlider(20, p); }
    void OnUpdateKneeFromSlider(int p) { SetSpinFromSlider(21, p); }
    void OnUpdateCalfFromSlider(int p) { SetSpinFromSlider(22, p); }
    void OnUpdateAnkleFromSlider(int p) { SetSpinFromSlider(23, p); }
    void OnUpdateFootFromSlider(int p) { SetSpinFromSlider(24, p); }
    void OnUpdateToNeckFromSpin() { CommitMeasurement(0); }
    void OnUpdateToWaistFromSpin() { CommitMeasurement(1); }
    void OnUpdateToHipFromSpin() { CommitMeasurement(2); }
    void OnUpdateToKneeFromSpin() { CommitMeasurement(3); }
    void OnUpdateNeckLengthFromSpin() { CommitMeasurement(4); }
    void OnUpdateArmLengthFromSpin() { CommitMeasurement(5); }
    void OnUpdateUpperArmLengthFromSpin() { CommitMeasurement(6); }
    void OnUpdateShoulderWidthFromSpin() { CommitMeasurement(7); }
    void OnUpdateHeadFromSpin() { CommitMeasurement(8); }
    void OnUpdateNeckFromSpin() { CommitMeasurement(9); }
    void OnUpdateUpperChestFromSpin() { CommitMeasurement(10); }
    void OnUpdateChestFromSpin() { CommitMeasurement(11); }
    void OnUpdateUpperBackFromSpin() { CommitMeasurement(12); }
    void OnUpdateWaistFromSpin() { CommitMeasurement(13); }
    void OnUpdateHipFromSpin() { CommitMeasurement(14); }
    void OnUpdateBicepFromSpin() { CommitMeasurement(15); }
    void OnUpdateElbowFromSpin() { CommitMeasurement(16); }
    void OnUpdateForearmFromSpin() { CommitMeasurement(17); }
    void OnUpdateWristFromSpin() { CommitMeasurement(18); }
    void OnUpdateHandFromSpin() { CommitMeasurement(19); }
    void OnUpdateThighFromSpin() { CommitMeasurement(20); }
    void OnUpdateKneeFromSpin() { CommitMeasurement(21); }
    void OnUpdateCalfFromSpin() { CommitMeasurement(22); }
    void OnUpdateAnkleFromSpin() { CommitMeasurement(23); }
    void OnUpdateFootFromSpin() { CommitMeasurement(24); }
    // clang-format on

protected:
    // The two forms' differences.
    struct PageStyle {
        const char* unitCaptions[4]; // feet, inch, centimetre, millimetre
        int tableColumnWidth;
    };
    static const PageStyle kEditorStyle;
    static const PageStyle kSizeEditorStyle;

    // parent: the main window, whose callback interface the page uses when
    // it has one.
    explicit AvatarSizePage(QWidget* parent);
    ~AvatarSizePage() override;

    // Builds the page's widgets as children of page, in the context of the
    // dialog's class, and returns the page's layout: the body space on top,
    // the height and length groups left of the width group, the unit group
    // below. Then the unit buttons join one button group, centimetres.
    QLayout* SetupSizePage(QWidget* page, const PageStyle& style);

    // The show handler acts only while the page can be seen, and tells of a
    // missing grid only when the dialog reports it.
    virtual bool IsSizePageShown() const = 0;
    virtual bool ReportsMissingSizeData() const = 0;
    // The dialog's own file controls, connected (true) and disconnected
    // with the size widgets.
    virtual void LinkFileControls(bool /*on*/) { }

    // The file slots of both dialogs: the chooser in the "Path" folder
    // "LastAvatarSizingFilePath", then the avatar's size file writer or
    // reader.
    void SaveSizeFile();
    void LoadSizeFile();

    // A text translated in the context of the dialog's own class.
    QString TranslatedInDialog(const char* text) const;
    // Asks the 3D view for a redraw that a running tick may drop.
    void RequestRedraw();
    Tandrel::MainFrameBase* GetMainFrame() const { return m_MainFrame; }

    int m_Unit = UnitCentimetre;

private:
    void SetSpinFromSlider(int key, int position);
    void CommitMeasurement(int key);
    // A size change with a garment on the avatar (in simulation mode) is
    // carried by the avatar's size morph, so that the skin moves the
    // cloth instead of growing through it. Before the change:
    // the measurements (cm) and the head length (mm) the skin starts
    // from, no measurements when the change stays instant. After the change
    // and the page's refresh (which shows the new values): the skin goes
    // back to them and the view timer grows it to the new size with the
    // cloth simulating.
    struct SizeChangeOrigin {
        std::vector<float> measurements;
        float headLength = 0.0f;
    };
    SizeChangeOrigin SizeChangeStart();
    void FollowSizeChange(const SizeChangeOrigin& start);
    // The body's new size is unsaved work until a garment or project save.
    void MarkSizeChanged();
    void SetEnabledGroups(bool enabled);
    void ShowTargets();
    void LinkSizeWidgets(bool on);
    void ConnectKeySlider(int key);
    void DisconnectKeySlider(int key);

    Tandrel::MainFrameBase* m_MainFrame = nullptr;
    QButtonGroup* m_UnitGroup = nullptr;
};
