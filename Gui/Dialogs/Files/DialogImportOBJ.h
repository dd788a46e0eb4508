// The options of every mesh, motion and vertex-cache exchange: placement
// (scale, unit, axes, inversions), the object type of a load, the frame
// count of a morph target, the frame rate and time scale of a cache, the
// shapes of an export or the target of a cache import. The open and save
// dispatchers build it on their stack after the file was chosen, run it
// modally and read its widgets and result members after OK; it loads and
// writes nothing. The listed shapes belong to the scene.
#pragma once

#include <QDialog>

#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QRadioButton;
class QSpinBox;

namespace Tandrel {
class MatShape;
class TitleBar;
class Transformer3D;
} // namespace Tandrel

class DialogImportOBJ : public QDialog {
    Q_OBJECT

public:
    // The modes of the dispatchers' commands (4 is not used).
    enum Mode {
        LoadColladaAvatar = 0,
        LoadObjAvatar = 1,
        LoadColladaSceneProps = 2,
        LoadObjSceneProps = 3,
        LoadMorphTarget = 5,
        LoadCollada = 6,
        LoadObj = 7,
        LoadBvh = 8,
        ImportMayaCache = 9,
        ImportPointCache = 10,
        ImportMddCache = 11,
        LoadStl = 12,
        ExportObj = 13,
        ExportObjAnimation = 14,
        ExportMayaCache = 15,
        ExportPointCache = 16,
        ExportMddCache = 17,
    };

    // root: the scene whose shapes the export and cache-import modes list;
    // may be null.
    DialogImportOBJ(QWidget* parent, int mode, Tandrel::Transformer3D* root);
    ~DialogImportOBJ() override;

    // The mode's title as the title bar shows it.
    QString GetModeTitle() const;

    QGroupBox* GroupBoxObject = nullptr;
    QCheckBox* ui_AllSelection = nullptr;
    QListWidget* ui_listWidget = nullptr;
    QCheckBox* ui_WeldingSelection = nullptr;
    QCheckBox* ui_RemoveCollpasedClothTriangle = nullptr;
    QCheckBox* ui_MatchingUVLayOut = nullptr;
    QGroupBox* groupBoxOption = nullptr;
    QRadioButton* ui_Option1 = nullptr;
    QRadioButton* ui_Option2 = nullptr;
    QRadioButton* ui_Option3 = nullptr;
    QLabel* labelFrameCount = nullptr;
    QSpinBox* ui_editFrameCount = nullptr;
    QGroupBox* FpsGroupBox = nullptr;
    QRadioButton* radioButton24 = nullptr;
    QRadioButton* radioButton30 = nullptr;
    QRadioButton* radioButton60 = nullptr;
    QDoubleSpinBox* DirectInputBox = nullptr;
    QGroupBox* groupBoxScale = nullptr;
    QDoubleSpinBox* scaleSpin = nullptr;
    QGroupBox* groupBoxUnit = nullptr;
    QCheckBox* checkBoxAutoScale = nullptr;
    QGroupBox* timeScaleGroupBox = nullptr;
    QDoubleSpinBox* timeScale = nullptr;
    QGroupBox* groupBoxAxisConversion = nullptr;
    QComboBox* comboBoxFromXTo = nullptr;
    QComboBox* comboBoxFromYTo = nullptr;
    QComboBox* comboBoxFromZTo = nullptr;
    QCheckBox* checkBoxInvertX = nullptr;
    QCheckBox* checkBoxInvertY = nullptr;
    QCheckBox* checkBoxInvertZ = nullptr;
    QGroupBox* groupBoxAnimation = nullptr;
    QRadioButton* EntireRegion = nullptr;
    QRadioButton* PlayRegion = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    // 0 avatar, 1 scenes and props, 2 morph target.
    QButtonGroup* m_ObjectTypeGroup = nullptr;
    // 0 mm, 1 cm, 2 in, 3 ft, 4 m, 5 8 ft, 6 8.6 ft.
    QButtonGroup* m_UnitGroup = nullptr;
    QButtonGroup* m_FpsGroup = nullptr;
    // Parallel to the list's rows while the dialog runs; after OK in an
    // export mode the checked shapes.
    std::vector<Tandrel::MatShape*> m_Shapes;
    // After OK in an import mode: the shape of the last checked row.
    Tandrel::MatShape* m_SelectedShape = nullptr;
    // The source axes of x, y and z; always a permutation of 0, 1, 2.
    int m_AxisX = 0;
    int m_AxisY = 1;
    int m_AxisZ = 2;
    bool m_IsImport = false;

public slots:
    void OnSetValue();
    void OnSelectMeasureUnit();
    void OnCheckAutoScale();
    void OnChangeXYZ(int index);
    void OnSelectAll();
    void OnChangeShapeListWidgetItem(QListWidgetItem* item);
    void OnSelectFps();
    void OnChangeLoadObjectTypeButtonGroup(bool checked);

private:
    void BuildForm();
    void ApplyMode();
    void FillObjectList(Tandrel::Transformer3D* root);
    void SetFrameCountRowEnabled(bool on);

    int m_Mode = 0;
    Tandrel::TitleBar* m_TitleBar = nullptr;
};
