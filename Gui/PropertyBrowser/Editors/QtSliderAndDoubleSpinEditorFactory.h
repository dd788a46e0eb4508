// Slider-and-box editors for the fabric slider rows of a
// QtDoublePropertyManager: the slider's position (0 to 99) is the value.
// While the slider is dragged only the box follows; the position commits on
// release. A typed value commits when editing is finished.
#pragma once

#include "PropertyBrowser/Core/QtAbstractEditorFactory.h"
#include "PropertyBrowser/Editors/QtSliderAndDoubleSpinEditWidget.h"
#include "PropertyBrowser/Factories/EditorRegistry.h"
#include "PropertyBrowser/Managers/QtDoublePropertyManager.h"

namespace Tandrel {
class PropertyEditHost;
}

class QtSliderAndDoubleSpinEditorFactory : public QtAbstractEditorFactory<QtDoublePropertyManager> {
    Q_OBJECT

public:
    using QtAbstractEditorFactory<QtDoublePropertyManager>::createEditor;
    explicit QtSliderAndDoubleSpinEditorFactory(QObject* parent = nullptr);
    ~QtSliderAndDoubleSpinEditorFactory() override;

protected:
    void connectPropertyManager(QtDoublePropertyManager* manager) override;
    QWidget* createEditor(QtDoublePropertyManager* manager, QtProperty* property, QWidget* parent) override;
    void disconnectPropertyManager(QtDoublePropertyManager* manager) override;

private Q_SLOTS:
    void setValueEdit();
    void SliderReleaseValueChanged();
    void setSliderValue(int position);
    void slotPropertyChanged(QtProperty* property, double value);
    void slotEditorDestroyed(QObject* object);
    void slotSetValue(int position);

private:
    QtSliderAndDoubleSpinEditWidget* SendingEditor() const { return m_Editors.editorHolding(sender()); }
    void ConnectSlider(QtSliderAndDoubleSpinEditWidget* editor);
    void Commit(QtSliderAndDoubleSpinEditWidget* editor, double value);

    Tandrel::PropertyEditHost* m_Host;
    EditorRegistry<QtSliderAndDoubleSpinEditWidget> m_Editors;
    double m_PendingValue = 0.0;
};
