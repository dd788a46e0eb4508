// A "Click" button that loads or saves a preset file through a file dialog.
// The chosen path goes into a hidden line edit, whose text signal the
// factory follows: first the empty text, then the path, so that choosing
// the same file again is seen as a change and loads or saves it again.
// QtSimulationPropertyWidget (".smp") and QtPhysicalPropertyWidget (".PSP")
// are its two kinds.
#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;
class QToolButton;

class QtPresetFileWidget : public QWidget {
    Q_OBJECT

public:
    // True: a save dialog; false: an open dialog.
    void SetSaveMode(bool saveMode) { m_SaveMode = saveMode; }
    bool IsSaveMode() const { return m_SaveMode; }
    QLineEdit* lineEdit() const { return m_LineEdit; }
    QToolButton* button() const { return m_Button; }

    bool eventFilter(QObject* object, QEvent* event) override;

public Q_SLOTS:
    void setValue(const QString& path);
    void buttonClicked();

Q_SIGNALS:
    void valueChanged(const QString& path);

protected:
    // folderKey: the "Path" settings key of the last folder used.
    QtPresetFileWidget(QWidget* parent, const char* folderKey, const char* filter, const QString& buttonText);

private:
    bool m_SaveMode = false;
    QLineEdit* m_LineEdit;
    QToolButton* m_Button;
    const char* m_FolderKey;
    const char* m_Filter;
};

class QtSimulationPropertyWidget : public QtPresetFileWidget {
    Q_OBJECT

public:
    explicit QtSimulationPropertyWidget(QWidget* parent = nullptr)
        : QtPresetFileWidget(parent, "CurrentSMPFilePath", "Simulation Property File (*.smp)", tr("Click"))
    {
    }
};

class QtPhysicalPropertyWidget : public QtPresetFileWidget {
    Q_OBJECT

public:
    explicit QtPhysicalPropertyWidget(QWidget* parent = nullptr)
        : QtPresetFileWidget(parent, "CurrentPSPFilePath", "Physical Property Files (*.PSP)", tr("Click"))
    {
    }
};
