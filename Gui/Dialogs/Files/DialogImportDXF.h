// The options of a pattern outline import (DXF or AAMA drawing, partner XML
// pattern file): the file's unit as a scale in percent, the curve point
// count control and whether cutting and sewing lines swap. Built on the
// open dispatcher's stack, read after OK; reads and writes nothing.
#pragma once

#include <QDialog>
#include <QString>

class QButtonGroup;
class QCheckBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QRadioButton;

namespace Tandrel {
class TitleBar;
}

class DialogImportDXF : public QDialog {
    Q_OBJECT

public:
    DialogImportDXF(const QString& path, QWidget* parent);
    ~DialogImportDXF() override;

    QRadioButton* ui_InchSelection = nullptr;
    QRadioButton* ui_MmSelection = nullptr;
    QRadioButton* ui_CmSelection = nullptr;
    QRadioButton* ui_MSelection = nullptr;
    QDoubleSpinBox* ui_ScaleValue = nullptr;
    QCheckBox* ui_changeLine = nullptr;
    QDoubleSpinBox* doubleSpinBoxPointCountControl = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    // 0 inch, 1 mm, 2 cm, 3 m.
    QButtonGroup* m_UnitGroup = nullptr;
    // Millimetres per file unit, taken from the scale field on OK.
    float m_ScaleFactor = 1.0f;
    bool m_SwapLines = false;
    QString m_FilePath;

public slots:
    void accept() override;
    void OnSelectScale();
    void OnChangeScale();
    void OnSwapOutLine();

private:
    Tandrel::TitleBar* m_TitleBar = nullptr;
};
