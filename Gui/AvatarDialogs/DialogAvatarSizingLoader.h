// The "Avatar Size Loader", the authoring tool of the avatar's sizing data:
// the main skin controller, the body matrix of preset bodies (each loaded
// from a sized COLLADA body model), their measurement values, the length
// and width definitions with their limits and joints, the body segments,
// and the avatar size file (".avs") that stores them. It keeps no data of
// its own: every list shows and every edit writes the scene root's avatar
// (millimetres). The main window creates one hidden, with itself as parent,
// and shows and hides it through the checkable "Avatar Size Loader" action.
#pragma once

#include <QDialog>

#include <cstdint>
#include <vector>

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QToolButton;

namespace Tandrel {
class Body;
class BodySegment;
class MainFrameBase;
class TitleBar;
struct GirthMeasurement;
struct LengthMeasurement;
} // namespace Tandrel

class DialogAvatarSizingLoader : public QDialog {
    Q_OBJECT

public:
    explicit DialogAvatarSizingLoader(QWidget* parent);
    ~DialogAvatarSizingLoader() override;

    // Each connection of the dialog's widgets to its slots, unique; the
    // second removes exactly those.
    void ConnectWidgets();
    void DisconnectWidgets();

    // The form's widgets.
    QLineEdit* lineEditBodySkinController = nullptr;
    QToolButton* toolButtonSkinControllerList = nullptr;
    QSpinBox* spinBoxRow = nullptr;
    QSpinBox* spinBoxColumn = nullptr;
    QPushButton* pushButtonCreateBodyMatrix = nullptr;
    QTableWidget* tableWidgetBodyMatrix = nullptr;
    QPushButton* pushButtonLoadBody = nullptr;
    QPushButton* pushButtonSetCurrentBody = nullptr;
    QTableWidget* tableWidgetLengthMeasurement = nullptr;
    QTableWidget* tableWidgetFatnessMeasurement = nullptr;
    QTabWidget* tabWidget_2 = nullptr;
    QTabWidget* tabWidget = nullptr;
    QListWidget* listWidgetLength = nullptr;
    QDoubleSpinBox* doubleSpinBoxLengthMin = nullptr;
    QDoubleSpinBox* doubleSpinBoxLengthMax = nullptr;
    QCheckBox* checkBoxFixFirstJoint = nullptr;
    QListWidget* listWidgetJointIndex = nullptr;
    QPushButton* pushButtonAddJointIndex = nullptr;
    QPushButton* pushButtonDeleteJointIndex = nullptr;
    QListWidget* listWidgetAvatarJoint = nullptr;
    QListWidget* listWidgetFatness = nullptr;
    QDoubleSpinBox* doubleSpinBoxFatnessMin = nullptr;
    QDoubleSpinBox* doubleSpinBoxFatnessMax = nullptr;
    QListWidget* listWidgetBodySegment = nullptr;
    QPushButton* pushButtonLoadBodySegment = nullptr;
    QLineEdit* lineEditVertexCount = nullptr;
    QLineEdit* lineEditJointIndex0 = nullptr;
    QToolButton* toolButtonJointIndex0 = nullptr;
    QLineEdit* lineEditJointName0 = nullptr;
    QLineEdit* lineEditJointIndex1 = nullptr;
    QToolButton* toolButtonJointIndex1 = nullptr;
    QLineEdit* lineEditJointName1 = nullptr;
    QLineEdit* lineEditFatnessIndex = nullptr;
    QToolButton* toolButtonFatnessIndex = nullptr;
    QLineEdit* lineEditFatnessName = nullptr;
    QPushButton* pushButtonSave = nullptr;
    QPushButton* pushButtonOpen = nullptr;
    QPushButton* pushButtonClose = nullptr;

public slots:
    void OnLoadBody();
    void OnCreateBodyMatrix();
    void OnSetCurrentBody();
    void OnUpdateUI();
    void OnUpdateBodyMatrix();
    void OnUpdateBody();
    void OnUpdateMeasurementList();
    void OnUpdateBodyLength();
    void OnUpdateBodyFatness();
    void OnSetBodyName();
    void OnSetFixFirstJoint();
    void OnAddJointIndex();
    void OnDeleteJointIndex();
    void OnLoadBodySegment();
    void OnUpdateBodySegmentList();
    void OnUpdateBodySegment();
    void OnSetJointIndex0();
    void OnSetJointIndex1();
    void OnSetFatnessIndex();
    void OnSetBodySkinController();
    void OnSetLengthValue();
    void OnSetFatnessValue();
    void OnSetLengthMin();
    void OnSetLengthMax();
    void OnSetFatnessMin();
    void OnSetFatnessMax();
    void OnSave();
    void OnLoad();

protected:
    // Every showing refreshes the whole dialog from the avatar.
    void showEvent(QShowEvent* event) override;

private:
    void BuildForm();
    // Makes (true) or removes (false) the connections above.
    void LinkWidgets(bool on);
    // The body of the matrix table's current cell, its grid row and column;
    // null without a current cell or outside the grid.
    Tandrel::Body* SelectedBody(int* row = nullptr, int* column = nullptr) const;
    Tandrel::LengthMeasurement* SelectedLength() const;
    Tandrel::GirthMeasurement* SelectedFatness() const;
    Tandrel::BodySegment* SelectedSegment() const;
    // A measurement table's rows: definition names and the body's values.
    template <typename Definition>
    void FillValueTable(QTableWidget* table, const char* header, const std::vector<Definition>& definitions,
        const std::vector<float>& values, void (DialogAvatarSizingLoader::*changed)());
    // Stores a typed value of the length or width table into the body.
    void StoreTableValue(QTableWidget* table, bool lengths);
    // The main skin's joint names, in joint order; one per joint.
    QStringList JointNames() const;
    // The row a selector chose among the names; -1 when cancelled or none.
    int ChooseRow(const QStringList& names, QWidget* parent, QString* text = nullptr);
    // The selected segment's joint or width index takes the row chosen
    // among the names.
    void ChooseForSegment(const QStringList& names, int32_t Tandrel::BodySegment::*field);
    void StopTimer();
    void StartTimer();

    Tandrel::MainFrameBase* m_MainFrame = nullptr;
    Tandrel::TitleBar* m_TitleBar = nullptr;
};
