// The main window's two property panels ("Basic" and "Fabric" of the
// "Property Editor" dock): the fourteen value managers, the editor factories,
// the two tree browsers, and the catalogue of groups and keyed properties
// built once by BuildPropertyTrees. Everything here is a Qt child of this
// object, which the main window owns.
//
// The panels show a list of scene elements (UpdatePropertyBrowser,
// PanelRefresh.cpp and ObjectPropertyPages.cpp) and turn every edited row
// into an edit of those elements, as a rule with one undo record per edit
// (the valueChanged slots: PropertyEditHandlers.cpp, TextAndChoiceEdits.cpp;
// colours and slider drags: ColourAndSliderEdits.cpp; the undo-recording
// setters: PropertySetters.h). They reach the views, the pattern editor and
// its undo stack through the window's Tandrel::MainFrameBase part; a window
// without one (a bare form) shows values and applies edits without undo.
#pragma once

#include "PatternEditor/Patterns/PatternList.h"
#include "PatternEditor/Undo/UnReSetParameter.h"
#include "PropertyBrowser/Core/PropertyEditHost.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <cstddef>
#include <memory>
#include <type_traits>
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
struct vec4;

namespace Ui {
class TandrelKeldarClass;
}

namespace Tandrel {

class Arrangement;
class Element;
class MainFrameBase;
class Material;
class MatMesh;
class Pan;
class Pattern;
class PatternEditor;
class SeamLinePair;
class Shape2D;
class TextureShape2D;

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

    // --- The panels for a list of elements (PanelRefresh.cpp) ---
    // Shows the groups that fit the first element (some steps look at the
    // whole list), loads their rows, highlights rows whose value differs
    // between the elements, then redraws both views. An empty list hides
    // every group and changes nothing else.
    void UpdatePropertyBrowser(const std::vector<Element*>& elements);
    // The refresh, then both views redrawn: what "refresh panel" means for
    // the edit rules.
    void UpdatePropertyPanel(const std::vector<Element*>& elements);
    // The pages of the refresh (ObjectPropertyPages.cpp).
    void UpdateMaterialProperties(Material& material, Element& owner);
    // Highlights only: the fabric rows whose values differ between the
    // shown patterns.
    void UpdateClothProperties();
    void UpdatePatternProperties(Pattern& pattern);
    void UpdateArrangementProperties(const Arrangement& arrangement, const PatternList& patterns);
    // The elements the panels show, to which every edit applies.
    const std::vector<Element*>& GetPanelElements() const { return m_PanelElements; }
    // False while a refresh loads values; the edit handlers then do
    // nothing.
    bool IsPanelReady() const { return m_bPanelReady; }

    // Key look-ups: null or empty when missing.
    QtProperty* PropertyOfKey(const QString& key) const { return m_KeyToProperty.value(key, nullptr); }
    QString KeyOfProperty(QtProperty* property) const { return m_PropertyToKey.value(property); }
    // A top-level group by its group key; a row without a key by its group
    // key and its source label.
    QtProperty* Group(const QString& groupKey) const { return m_Groups.value(groupKey, nullptr); }
    QtProperty* UnkeyedRow(const QString& groupKey, const QString& label) const;

    // The edit protocol of the editors (ColourAndSliderEdits.cpp).
    void SliderValueChanged(QtProperty* property, int value, int phase) override;
    void SetSliderPressed(bool pressed) override { m_SliderPressed = pressed; }
    void SetColorValue(QtProperty* property, const QColor& colour, bool capture, bool restore) override;
    void ClearDragValues() override;
    // Entries captured at the start of a gesture; 0 when none.
    std::size_t GetDragValueCount() const { return m_DragValueCount; }

    // The calls a colour row reads and writes a material colour through.
    template <typename Value> using MaterialGetter = typename UnReSetParameter<Material, Value>::Getter;
    template <typename Value> using MaterialSetter = typename UnReSetParameter<Material, Value>::Setter;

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
    // Applying an edit to the shown objects: the row's key picks the rule.
    void valueChanged(QtProperty* property, double value) override;
    void valueChanged(QtProperty* property, const QString& value) override;
    void valueChanged(QtProperty* property, const QColor& value) override;
    void valueChanged(QtProperty* property, int value) override;
    void valueChanged(QtProperty* property, bool value);
    // A tab switch clears the current row of the browser on the other tab.
    void InitTreeWidget(int index);

private:
    template <typename Class, typename Value> using Getter = typename UnReSetParameter<Class, Value>::Getter;
    template <typename Class, typename Value> using Setter = typename UnReSetParameter<Class, Value>::Setter;
    template <typename T> using Exactly = std::type_identity_t<T>;

    // The old values of a gesture with the targets they were read from.
    struct DragCaptureBase {
        virtual ~DragCaptureBase() = default;
    };
    template <typename Class, typename Value> struct DragCapture;

    void CreateManagers();
    void CreateFactories();
    QtTreePropertyBrowser* CreateBrowser(QWidget* page, QGridLayout* layout);

    // --- The undo-recording setters (PropertySetters.h). Every form does
    // nothing for an empty target list. ---
    // Reads each target's old value, then the commit form.
    template <typename Class, typename Value>
    void SetValuesWithUndo(const std::vector<Class*>& targets, Exactly<Getter<Class, Value>> getter,
        Exactly<Setter<Class, Value>> setter, const Exactly<Value>& value, bool record = true);
    // Gives every target the value; when record is set and the pattern
    // editor exists, pushes one record of the targets and their old values
    // and empties the capture.
    template <typename Class, typename Value>
    void CommitValues(const std::vector<Class*>& targets, std::vector<Value> oldValues,
        const Getter<Class, Value>& getter, const Setter<Class, Value>& setter, const Value& value, bool record);
    // The commit of a gesture: the captured values are the old values when
    // they were captured from these very targets; otherwise the targets'
    // own values are read first, as the direct form does.
    template <typename Class, typename Value>
    void CommitCapturedValues(const std::vector<Class*>& targets, Exactly<Getter<Class, Value>> getter,
        Exactly<Setter<Class, Value>> setter, const Exactly<Value>& value);
    // The value on every target, without a record (a gesture's live step).
    template <typename Class, typename Value>
    void ApplyValues(
        const std::vector<Class*>& targets, Exactly<Setter<Class, Value>> setter, const Exactly<Value>& value);
    // Replaces the capture with each target's current value.
    template <typename Class, typename Value>
    void CaptureValues(const std::vector<Class*>& targets, Exactly<Getter<Class, Value>> getter);
    // Writes the captured values back into the targets they were read from
    // and empties the capture; records nothing.
    template <typename Class, typename Value> void RestoreCapturedValues(Exactly<Setter<Class, Value>> setter);
    // The captured values, when they were read from these targets.
    template <typename Class, typename Value>
    bool TakeCapturedValues(const std::vector<Class*>& targets, std::vector<Value>& values) const;
    // A per-line list over 2D shapes: the new value goes to the selected
    // lines through apply, the record restores whole lists through
    // setList. fromCapture takes the old lists from the gesture's capture
    // when it belongs to these shapes.
    template <typename Item>
    void SetLineValuesWithUndo(const std::vector<Shape2D*>& shapes, Getter<Shape2D, std::vector<Item>> getList,
        void (Shape2D::*apply)(Item), Setter<Shape2D, std::vector<Item>> setList, Item value, bool record,
        bool fromCapture = false);
    PatternEditor* UndoEditor() const;

    // --- Target sets of the edit rules (PanelTargets.cpp), built from the
    // shown elements in order. ---
    std::vector<Pattern*> PatternTargets() const;
    std::vector<TextureShape2D*> TextureTargets() const;
    std::vector<Material*> MaterialTargets() const;
    std::vector<Shape2D*> ShapeTargets() const;
    std::vector<Shape2D*> InnerShapeTargets() const;
    std::vector<SeamLinePair*> SeamTargets() const;
    std::vector<Arrangement*> ArrangementTargets() const;
    std::vector<Pan*> PanTargets() const;
    std::vector<MatMesh*> MapTargets() const;
    // The first shown element as a pattern (a cloth piece stands for its
    // pattern), or null.
    Pattern* FirstShownPattern() const;
    // The first shown element as the class, or null.
    template <typename Class> Class* FirstShownAs() const;
    // The arrangement position rows: m_ArrangementPatterns refilled with
    // the shown patterns; true when the last shown element is a pattern
    // (the list is then the one target), else the arrangement points.
    bool GatherArrangementPositionTargets(std::vector<Arrangement*>& points);
    // The refresh actions of the rules.
    void Redraw3D();
    void Redraw2D();
    void RefreshPanel();

    // --- The rules of the handlers ---
    bool EditSimulationValue(const QString& key, float value);
    bool EditFabricValue(const QString& key, double value);
    bool EditTextureValue(const QString& key, float value);
    void EditTextureScale(bool xRow, float value);
    bool EditShapeAndBoardValue(const QString& key, float value);
    bool EditEnvironmentValue(const QString& key, float value);
    bool EditMaterialSlider(const QString& key, int value);
    bool EditSimulationChoice(const QString& key, int value);
    bool EditPatternChoice(const QString& key, int value);
    bool EditArrangementSlider(const QString& key, int value);
    bool EditFoldAndLineSlider(const QString& key, int value);
    bool EditBoardChoice(const QString& key, int value);
    bool EditEditorSwitch(const QString& key, bool value);
    bool EditSimulationSwitch(const QString& key, bool value);
    bool EditObjectSwitch(const QString& key, bool value);
    void EditName(const QString& text);
    void EditPresetFile(const QString& key, const QString& path);
    void EditBaseTexture(const QString& path);
    void EditTextureMap(int kind, const QString& path);
    void LoadFabricFile(const QString& path);
    void EditClothPressureSlider(int position);
    // The colour rows of materials and lights (ColourAndSliderEdits.cpp).
    bool EditLightColour(const QString& key, const QColor& colour);
    bool EditMaterialColour(const QString& key, const QColor& colour, int step);
    template <typename Value>
    void MaterialColourStep(
        int step, const MaterialGetter<Value>& getter, const MaterialSetter<Value>& setter, const Value& value);
    // A slider press captures, its release commits.
    bool GestureOfSlider(const QString& key, int value, bool press);
    template <typename Class, typename Value>
    void SliderGesture(bool press, const std::vector<Class*>& targets, const Getter<Class, Value>& getter,
        const Setter<Class, Value>& setter, const Value& value);

    // --- Row writes of the refresh: the property's own manager, signals on
    // (the handlers ignore them while the panels are not ready). ---
    void SetDoubleRow(QtProperty* property, double value);
    void SetIntRow(QtProperty* property, int value);
    void SetBoolRow(QtProperty* property, bool value);
    void SetTextRow(QtProperty* property, const QString& text);
    void SetColourRow(QtProperty* property, const QColor& colour);
    void SetEnumRow(QtProperty* property, int index);
    void SetEnumNames(QtProperty* property, const QStringList& names);
    QtProperty* Key(const char* key) const;
    QtProperty* Unkeyed(const char* groupKey, const char* label) const;
    void ShowGroup(const char* groupKey, bool visible);
    // The value column of a preset-file row shows nothing.
    void BlankFileRow(QtProperty* property, QtFilePropertyManager* manager);
    // The refresh's group steps.
    void ShowInfo(Element& first);
    void ShowSimulation(Element& first);
    void ShowWind(Element& first);
    void ShowMatrixAndAvatar(Element& first);
    void ShowArrangementPoint(Element& first);
    void ShowBoard(Element& first);
    void ShowMaterial(Element& first);
    void ShowRenderShape(Element& first);
    void ShowShape2D(Element& first);
    MatMesh* ShowMesh(Element& first, Pattern*& pattern);
    void ShowPattern(Pattern* pattern, bool meshShown);
    void ShowLight(Element& first);
    void ShowEditorSettings(Element& first);
    void ShowTexturePlacement(Element& first);
    void ShowSeam(Element& first);
    void ShowSeamLine(const char* groupKey, const class SeamLine& seam);
    QtProperty* BlendColorProperty();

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

    // The window's callbacks (views, pattern editor, timer); null for a
    // window that has none.
    MainFrameBase* m_MainFrame = nullptr;
    // The form's simulation preset actions, checked by the refresh.
    Ui::TandrelKeldarClass* m_Form = nullptr;
    // The elements shown; not owned.
    std::vector<Element*> m_PanelElements;
    bool m_bPanelReady = false;
    // The shown patterns of the last arrangement position edit; its record
    // keeps its own copy.
    PatternList m_ArrangementPatterns {false};
    // The capture of the current gesture and its entry count.
    std::unique_ptr<DragCaptureBase> m_DragValues;
    std::size_t m_DragValueCount = 0;
};

} // namespace Tandrel
