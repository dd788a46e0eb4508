// Real-number spin boxes (without arrow buttons) for QtDoublePropertyManager
// properties. Commits as QtSpinBoxFactory does, comparing with the value
// text at the property's decimals.
#pragma once

#include "PropertyBrowser/Core/QtAbstractEditorFactory.h"
#include "PropertyBrowser/Factories/EditorRegistry.h"
#include "PropertyBrowser/Managers/QtDoublePropertyManager.h"

#include <QDoubleSpinBox>

namespace Tandrel {
class PropertyEditHost;
}

class QtDoubleSpinBoxFactory : public QtAbstractEditorFactory<QtDoublePropertyManager> {
    Q_OBJECT

public:
    using QtAbstractEditorFactory<QtDoublePropertyManager>::createEditor;
    explicit QtDoubleSpinBoxFactory(QObject* parent = nullptr);
    ~QtDoubleSpinBoxFactory() override;

protected:
    void connectPropertyManager(QtDoublePropertyManager* manager) override;
    QWidget* createEditor(QtDoublePropertyManager* manager, QtProperty* property, QWidget* parent) override;
    void disconnectPropertyManager(QtDoublePropertyManager* manager) override;

private Q_SLOTS:
    void setValueEdit();
    void slotPropertyChanged(QtProperty* property, double value);
    void slotRangeChanged(QtProperty* property, double min, double max);
    void slotSingleStepChanged(QtProperty* property, double step);
    void slotDecimalsChanged(QtProperty* property, int prec);
    void slotSetValue(double value);
    void slotEditorDestroyed(QObject* object);

private:
    Tandrel::PropertyEditHost* m_Host;
    EditorRegistry<QDoubleSpinBox> m_Editors;
    double m_PendingValue = 0.0;
};
