// The one option of a DXF export: whether cutting and sewing lines swap.
// Built on the save dispatcher's stack, read after OK.
#pragma once

#include <QDialog>

class QCheckBox;
class QDialogButtonBox;

namespace Tandrel {
class TitleBar;
}

class DialogExportDxf : public QDialog {
    Q_OBJECT

public:
    explicit DialogExportDxf(QWidget* parent);
    ~DialogExportDxf() override;

    QCheckBox* ui_swapOutLine = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
    bool m_SwapLines = false;

public slots:
    void OnSwapOutLine();

private:
    Tandrel::TitleBar* m_TitleBar = nullptr;
};
