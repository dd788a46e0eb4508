// The main window's two property panels ("Basic" and "Fabric" of the
// "Property Editor" dock): the fourteen value managers, the editor factories,
// the two tree browsers, and the catalogue of groups and keyed properties
// built once by BuildPropertyTrees. Everything here is a Qt child of this
// object, which the main window owns. The edit handlers that apply a value
// to the shown objects are the valueChanged slots.
#pragma once

#include "PropertyBrowser/Core/PropertyEditHost.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <vector>

class QGridLayout;
class QMainWindow;
class QWidget;
class QtBoolPropertyManager;
class QtBrowserItem;
class QtCheckBoxFactory;
class QtColorEditorFactory;
class QtColorPropertyManager;
class QtDoublePropertyManager;
class QtDoubleSpinBoxFactory;
class QtEnumEditorFactory;
class QtEnumPropertyManager;
class QtFilePropertyManager;
class QtFontEditorFactory;
class QtGroupPropertyManager;
class QtIntPropertyManager;
class QtLineEditFactory;
class QtPhysicalPropertyFactory;
class QtProperty;
class QtSimulationPropertyFactory;
class QtSliderAndDoubleSpinEditorFactory;
class QtSliderAndSpinEditorFactory;
class QtSliderFactory;
class QtSpinBoxFactory;
class QtStringPropertyManager;
class QtTreePropertyBrowser;

namespace Ui {
class TandrelKeldarClass;
}

namespace Tandrel {

class Pattern;

class PropertyPanels : public QObject, public PropertyEditHost {
    Q_OBJECT

public:
    // The panel set-up on the window's form: managers with their
    // connections, factories, the basic browser on tabProperty and the
    // fabric browser on tabFabricProperty, bound to the factories; the
    // "Basic" tab becomes current. The trees are empty until
    // BuildPropertyTrees.
    PropertyPanels(QMainWindow* window, Ui::TandrelKeldarClass& form);
    ~PropertyPanels() override;

    // Creates every group and property once and adds the 25 groups to the
    // browsers; the basic groups start hidden (PropertyTreeCatalogue.cpp).
    void BuildPropertyTrees();

    // Adds a top-level group, records its items; the basic one also expands
    // or collapses it and hides it.
    void AddToBasicBrowser(QtProperty* group, const QString& key, bool expanded);
    void AddToFabricBrowser(QtProperty* group, const QString& key, bool expanded);
    void RecordBasicBrowserItems(QtBrowserItem* item);
    void RecordFabricBrowserItems(QtBrowserItem* item);

    // The highlight flag and the orange rows of the property in either
    // browser (false restores the normal colour).
    void SetPropertyHighlight(QtProperty* property, bool highlighted) override;
    void SetPropertyVisible(QtProperty* property, bool visible);

    // The fabric sliders (FabricPropertySliders.cpp): slider position and
    // physical value of the eleven slider keys ("SuKSlider" ...); 0 for any
    // other key.
    static float SliderPositionToValue(const QString& sliderKey, int position);
    static int ValueToSliderPosition(const QString& sliderKey, float value);
    // Loads the fabric of the first pattern into the "Detail" rows and the
    // fabric preset row, with signals blocked.
    void UpdatePhysicalPropertyPanel(const std::vector<Pattern*>& patterns);

    // Key look-ups: null or empty when missing.
    QtProperty* PropertyOfKey(const QString& key) const { return m_KeyToProperty.value(key, nullptr); }
    QString KeyOfProperty(QtProperty* property) const { return m_PropertyToKey.value(property); }
    // A top-level group by its group key; a row without a key by its group
    // key and its source label.
    QtProperty* Group(const QString& groupKey) const { return m_Groups.value(groupKey, nullptr); }
    QtProperty* UnkeyedRow(const QString& groupKey, const QString& label) const;

    // The edit protocol of the editors.
    void SliderValueChanged(QtProperty* property, int value, int phase) override;
    void SetSliderPressed(bool pressed) override { m_SliderPressed = pressed; }
    void SetColorValue(QtProperty* property, const QColor& colour, bool capture, bool restore) override;
    void ClearDragValues() override;

    // Panel members, named as the main window names them.
    QtTreePropertyBrowser* m_BasicBrowser = nullptr;
    QtTreePropertyBrowser* m_FabricBrowser = nullptr;

    QtDoublePropertyManager* m_DoubleManager = nullptr;
    QtDoublePropertyManager* m_SliderDoubleManager = nullptr;
    QtFilePropertyManager* m_FabricSaveManager = nullptr;
    QtFilePropertyManager* m_FabricLoadManager = nullptr;
    QtFilePropertyManager* m_SimulationSaveManager = nullptr;
    QtFilePropertyManager* m_SimulationLoadManager = nullptr;
    QtStringPropertyManager* m_StringManager = nullptr;
    QtStringPropertyManager* m_ImagePathManager = nullptr;
    QtColorPropertyManager* m_ColorManager = nullptr;
    QtEnumPropertyManager* m_EnumManager = nullptr;
    QtBoolPropertyManager* m_BoolManager = nullptr;
    QtIntPropertyManager* m_SliderIntManager = nullptr;
    QtIntPropertyManager* m_IntManager = nullptr;
    QtGroupPropertyManager* m_GroupManager = nullptr;

    QMap<QtProperty*, QString> m_PropertyToKey;
    QMap<QString, QtProperty*> m_KeyToProperty;
    QMap<QtProperty*, QString> m_GroupToKey;
    QMap<QtProperty*, QtBrowserItem*> m_BasicBrowserItems;
    QMap<QtProperty*, QtBrowserItem*> m_FabricBrowserItems;
    // "Transparency Color" (key "BlendColor"), made by the panel refresh.
    QtProperty* m_BlendColorProperty = nullptr;

    // True from a slider press to the end of its release.
    bool m_SliderPressed = false;

public Q_SLOTS:
    // Applying an edit to the shown objects; the handlers come with the
    // panel edits and ignore every value until then.
    void valueChanged(QtProperty* property, double value) override;
    void valueChanged(QtProperty* property, const QString& value) override;
    void valueChanged(QtProperty* property, const QColor& value) override;
    void valueChanged(QtProperty* property, int value) override;
    void valueChanged(QtProperty* property, bool value);
    // A tab switch clears the current row of the browser on the other tab.
    void InitTreeWidget(int index);

private:
    void CreateManagers();
    void CreateFactories();
    QtTreePropertyBrowser* CreateBrowser(QWidget* page, QGridLayout* layout);

    // Factories, one of each and two of each preset kind (save, open).
    QtDoubleSpinBoxFactory* m_DoubleSpinBoxFactory = nullptr;
    QtSpinBoxFactory* m_SpinBoxFactory = nullptr;
    QtCheckBoxFactory* m_CheckBoxFactory = nullptr;
    QtLineEditFactory* m_LineEditFactory = nullptr;
    QtEnumEditorFactory* m_EnumEditorFactory = nullptr;
    QtSliderFactory* m_SliderFactory = nullptr;
    QtColorEditorFactory* m_ColorEditorFactory = nullptr;
    QtFontEditorFactory* m_FontEditorFactory = nullptr;
    QtPhysicalPropertyFactory* m_FabricSaveFactory = nullptr;
    QtPhysicalPropertyFactory* m_FabricLoadFactory = nullptr;
    QtSimulationPropertyFactory* m_SimulationSaveFactory = nullptr;
    QtSimulationPropertyFactory* m_SimulationLoadFactory = nullptr;
    QtSliderAndSpinEditorFactory* m_SliderAndSpinFactory = nullptr;
    QtSliderAndDoubleSpinEditorFactory* m_SliderAndDoubleSpinFactory = nullptr;

    // Every group by group key; rows without a key by "group key/label".
    QMap<QString, QtProperty*> m_Groups;
    QMap<QString, QtProperty*> m_UnkeyedRows;
};

} // namespace Tandrel
