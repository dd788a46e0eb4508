// Preset-file buttons for QtFilePropertyManager properties: the load and
// save rows of the simulation presets (QtSimulationPropertyFactory) and of
// the fabric presets (QtPhysicalPropertyFactory), each in save or open mode.
#pragma once

#include "PropertyBrowser/Core/QtAbstractEditorFactory.h"
#include "PropertyBrowser/Editors/QtPresetFileWidget.h"
#include "PropertyBrowser/Factories/EditorRegistry.h"
#include "PropertyBrowser/Managers/QtFilePropertyManager.h"

class QtPresetFileFactory : public QtAbstractEditorFactory<QtFilePropertyManager> {
    Q_OBJECT

public:
    using QtAbstractEditorFactory<QtFilePropertyManager>::createEditor;
    ~QtPresetFileFactory() override;
    bool IsSaveMode() const { return m_SaveMode; }

protected:
    QtPresetFileFactory(QObject* parent, bool saveMode);
    virtual QtPresetFileWidget* MakeWidget(QWidget* parent) const = 0;

    void connectPropertyManager(QtFilePropertyManager* manager) override;
    QWidget* createEditor(QtFilePropertyManager* manager, QtProperty* property, QWidget* parent) override;
    void disconnectPropertyManager(QtFilePropertyManager* manager) override;

private Q_SLOTS:
    void slotPropertyChanged(QtProperty* property, const QString& value);
    void slotEditorDestroyed(QObject* object);
    void slotSetValue(const QString& value);

private:
    bool m_SaveMode;
    EditorRegistry<QtPresetFileWidget> m_Editors;
};

class QtSimulationPropertyFactory : public QtPresetFileFactory {
    Q_OBJECT

public:
    QtSimulationPropertyFactory(QObject* parent, bool saveMode)
        : QtPresetFileFactory(parent, saveMode)
    {
    }

protected:
    QtPresetFileWidget* MakeWidget(QWidget* parent) const override { return new QtSimulationPropertyWidget(parent); }
};

class QtPhysicalPropertyFactory : public QtPresetFileFactory {
    Q_OBJECT

public:
    QtPhysicalPropertyFactory(QObject* parent, bool saveMode)
        : QtPresetFileFactory(parent, saveMode)
    {
    }

protected:
    QtPresetFileWidget* MakeWidget(QWidget* parent) const override { return new QtPhysicalPropertyWidget(parent); }
};
