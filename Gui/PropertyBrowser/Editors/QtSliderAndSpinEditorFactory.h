// Slider-and-box editors for the integer slider rows. A drag tells the
// panels its start (phase 1) and end (phase 0) and writes every position on
// the way, so the panels apply the positions live and record one undo step
// at the release.
#pragma once

#include "PropertyBrowser/Core/QtAbstractEditorFactory.h"
#include "PropertyBrowser/Editors/QtSliderAndSpinEditWidget.h"
#include "PropertyBrowser/Factories/EditorRegistry.h"
#include "PropertyBrowser/Managers/QtIntPropertyManager.h"

namespace Tandrel {
class PropertyEditHost;
}

class QtSliderAndSpinEditorFactory : public QtAbstractEditorFactory<QtIntPropertyManager> {
    Q_OBJECT

public:
    using QtAbstractEditorFactory<QtIntPropertyManager>::createEditor;
    explicit QtSliderAndSpinEditorFactory(QObject* parent = nullptr);
    ~QtSliderAndSpinEditorFactory() override;

protected:
    void connectPropertyManager(QtIntPropertyManager* manager) override;
    QWidget* createEditor(QtIntPropertyManager* manager, QtProperty* property, QWidget* parent) override;
    void disconnectPropertyManager(QtIntPropertyManager* manager) override;

private Q_SLOTS:
    void setValueEdit();
    void SliderReleaseValueChanged();
    void SliderPressValueChanged();
    void slotPropertyChanged(QtProperty* property, int value);
    void slotEditorDestroyed(QObject* object);
    void slotSetValue(int value);

private:
    QtSliderAndSpinEditWidget* SendingEditor() const { return m_Editors.editorHolding(sender()); }

    Tandrel::PropertyEditHost* m_Host;
    EditorRegistry<QtSliderAndSpinEditWidget> m_Editors;
    int m_PendingValue = 0;
};
