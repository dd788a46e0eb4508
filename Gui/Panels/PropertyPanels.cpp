/*
 * Sets up the value managers, editor factories and two tree browsers of the property panels, and
 * keeps the maps that lead from a property to its row. A user's edit travels from the row's
 * manager through its valueChanged signal to the slot overload for that value type. Groups enter a
 * tree through AddToBasicBrowser or AddToFabricBrowser, which also record the browser items below
 * them. Highlighting and hiding find their rows through those records, so a row that was never
 * recorded keeps its look.
 */
#include "Panels/PropertyPanels.h"

#include "Form/TandrelKeldarClass.h"
#include "GuiBase/MainFrameBase.h"
#include "PropertyBrowser/Editors/QtColorEditorFactory.h"
#include "PropertyBrowser/Editors/QtFontEditorFactory.h"
#include "PropertyBrowser/Editors/QtPresetFileFactory.h"
#include "PropertyBrowser/Editors/QtSliderAndDoubleSpinEditorFactory.h"
#include "PropertyBrowser/Editors/QtSliderAndSpinEditorFactory.h"
#include "PropertyBrowser/Factories/QtCheckBoxFactory.h"
#include "PropertyBrowser/Factories/QtDoubleSpinBoxFactory.h"
#include "PropertyBrowser/Factories/QtEnumEditorFactory.h"
#include "PropertyBrowser/Factories/QtLineEditFactory.h"
#include "PropertyBrowser/Factories/QtSliderFactory.h"
#include "PropertyBrowser/Factories/QtSpinBoxFactory.h"
#include "PropertyBrowser/Managers/QtGroupPropertyManager.h"
#include "PropertyBrowser/Tree/QtTreePropertyBrowser.h"

#include <QGridLayout>
#include <QMainWindow>
#include <QTabWidget>

namespace Tandrel {

namespace {
// Width of the name column of both browsers, in pixels.
const int kNameColumnWidth = 140;
const bool kSaveMode = true;
const bool kOpenMode = false;
} // namespace

// The order matters: CreateBrowser binds managers to factories by pointer, so both sets must exist
// before the first browser is made. The cast leaves m_MainFrame null when the window is not a
// MainFrameBase.
PropertyPanels::PropertyPanels(QMainWindow* window, Ui::TandrelKeldarClass& form)
    : QObject(window)
    , m_MainFrame(dynamic_cast<MainFrameBase*>(window))
    , m_Form(&form)
{
    setObjectName(QStringLiteral("PropertyPanels"));
    CreateManagers();
    CreateFactories();
    m_BasicBrowser = CreateBrowser(form.tabProperty, form.gridLayout_100);
    m_FabricBrowser = CreateBrowser(form.tabFabricProperty, form.gridLayout_200);
    form.tabWidgetProperty->setCurrentWidget(form.tabProperty);
    // Connected last, so the tab choice above does not reach InitTreeWidget, and both browser
    // pointers are set before the slot can use them.
    connect(form.tabWidgetProperty, &QTabWidget::currentChanged, this, &PropertyPanels::InitTreeWidget);
}

PropertyPanels::~PropertyPanels() = default;

void PropertyPanels::CreateManagers()
{
    using DoubleSlot = void (PropertyPanels::*)(QtProperty*, double);
    using StringSlot = void (PropertyPanels::*)(QtProperty*, const QString&);
    using IntSlot = void (PropertyPanels::*)(QtProperty*, int);
    using BoolSlot = void (PropertyPanels::*)(QtProperty*, bool);
    using ColorSlot = void (PropertyPanels::*)(QtProperty*, const QColor&);
    // valueChanged is overloaded, so its address alone names no single function; each cast picks
    // the overload that matches a manager's signal.
    const auto onDouble = static_cast<DoubleSlot>(&PropertyPanels::valueChanged);
    const auto onString = static_cast<StringSlot>(&PropertyPanels::valueChanged);
    const auto onInt = static_cast<IntSlot>(&PropertyPanels::valueChanged);
    const auto onBool = static_cast<BoolSlot>(&PropertyPanels::valueChanged);
    const auto onColor = static_cast<ColorSlot>(&PropertyPanels::valueChanged);

    m_DoubleManager = new QtDoublePropertyManager(this);
    connect(m_DoubleManager, &QtDoublePropertyManager::valueChanged, this, onDouble);
    // Same type as m_DoubleManager, but kept apart because an editor is chosen per manager: these
    // rows get a slider with a spin box, the others a plain spin box.
    m_SliderDoubleManager = new QtDoublePropertyManager(this);
    connect(m_SliderDoubleManager, &QtDoublePropertyManager::valueChanged, this, onDouble);
    // The list holds the addresses of the members, so the assignment in the loop fills the members
    // themselves and not copies of them.
    for (QtFilePropertyManager** manager :
        {&m_FabricSaveManager, &m_FabricLoadManager, &m_SimulationSaveManager, &m_SimulationLoadManager}) {
        *manager = new QtFilePropertyManager(this);
        connect(*manager, &QtFilePropertyManager::valueChanged, this, onString);
    }
    m_StringManager = new QtStringPropertyManager(this);
    connect(m_StringManager, &QtStringPropertyManager::valueChanged, this, onString);
    m_ImagePathManager = new QtStringPropertyManager(this);
    connect(m_ImagePathManager, &QtStringPropertyManager::valueChanged, this, onString);
    m_ColorManager = new QtColorPropertyManager(this);
    connect(m_ColorManager, &QtColorPropertyManager::valueChanged, this, onColor);
    m_EnumManager = new QtEnumPropertyManager(this);
    // An enum row reports its choice as an int index, so it shares the int slot with the two int
    // managers.
    connect(m_EnumManager, &QtEnumPropertyManager::valueChanged, this, onInt);
    m_BoolManager = new QtBoolPropertyManager(this);
    connect(m_BoolManager, &QtBoolPropertyManager::valueChanged, this, onBool);
    m_SliderIntManager = new QtIntPropertyManager(this);
    connect(m_SliderIntManager, &QtIntPropertyManager::valueChanged, this, onInt);
    m_IntManager = new QtIntPropertyManager(this);
    connect(m_IntManager, &QtIntPropertyManager::valueChanged, this, onInt);
    // Has no connection here and no factory in CreateBrowser: group rows carry no value to edit.
    m_GroupManager = new QtGroupPropertyManager(this);
}

void PropertyPanels::CreateFactories()
{
    m_DoubleSpinBoxFactory = new QtDoubleSpinBoxFactory(this);
    m_SpinBoxFactory = new QtSpinBoxFactory(this);
    m_CheckBoxFactory = new QtCheckBoxFactory(this);
    m_LineEditFactory = new QtLineEditFactory(this);
    m_EnumEditorFactory = new QtEnumEditorFactory(this);
    // Serves no manager.
    m_SliderFactory = new QtSliderFactory(this);
    m_ColorEditorFactory = new QtColorEditorFactory(this);
    m_FontEditorFactory = new QtFontEditorFactory(this);
    // Save and load rows have separate managers, so each needs a factory of its own built with the
    // matching mode.
    m_FabricSaveFactory = new QtPhysicalPropertyFactory(this, kSaveMode);
    m_FabricLoadFactory = new QtPhysicalPropertyFactory(this, kOpenMode);
    m_SimulationSaveFactory = new QtSimulationPropertyFactory(this, kSaveMode);
    m_SimulationLoadFactory = new QtSimulationPropertyFactory(this, kOpenMode);
    m_SliderAndSpinFactory = new QtSliderAndSpinEditorFactory(this);
    m_SliderAndDoubleSpinFactory = new QtSliderAndDoubleSpinEditorFactory(this);
}

// Both browsers are bound to the same managers and factories, so a property gets the same kind of
// editor in either tree. A new manager with editable rows needs a binding here as well as its
// connection in CreateManagers.
QtTreePropertyBrowser* PropertyPanels::CreateBrowser(QWidget* page, QGridLayout* layout)
{
    auto* browser = new QtTreePropertyBrowser(page);
    layout->addWidget(browser);
    browser->setFactoryForManager(m_DoubleManager, m_DoubleSpinBoxFactory);
    browser->setFactoryForManager(m_SliderDoubleManager, m_SliderAndDoubleSpinFactory);
    browser->setFactoryForManager(m_StringManager, m_LineEditFactory);
    browser->setFactoryForManager(m_FabricSaveManager, m_FabricSaveFactory);
    browser->setFactoryForManager(m_FabricLoadManager, m_FabricLoadFactory);
    browser->setFactoryForManager(m_SimulationSaveManager, m_SimulationSaveFactory);
    browser->setFactoryForManager(m_SimulationLoadManager, m_SimulationLoadFactory);
    browser->setFactoryForManager(m_ColorManager, m_ColorEditorFactory);
    // Image path rows hold strings too, but take their editor from m_FontEditorFactory instead of
    // the line edit.
    browser->setFactoryForManager(m_ImagePathManager, m_FontEditorFactory);
    browser->setFactoryForManager(m_BoolManager, m_CheckBoxFactory);
    browser->setFactoryForManager(m_EnumManager, m_EnumEditorFactory);
    browser->setFactoryForManager(m_IntManager, m_SpinBoxFactory);
    browser->setFactoryForManager(m_SliderIntManager, m_SliderAndSpinFactory);
    browser->setResizeMode(QtTreePropertyBrowser::Interactive);
    browser->setSplitterPosition(kNameColumnWidth);
    return browser;
}

// The map key is the two parts joined by a slash: group key "A" and label "Width" look up
// "A/Width". The match is exact, including case, and a miss gives null.
QtProperty* PropertyPanels::UnkeyedRow(const QString& groupKey, const QString& label) const
{
    return m_UnkeyedRows.value(groupKey + QLatin1Char('/') + label, nullptr);
}

// Attach the group's rows before this call: the walk over the items records only children that
// exist at that moment.
void PropertyPanels::AddToBasicBrowser(QtProperty* group, const QString& key, bool expanded)
{
    // Stored before the null test, so the group's key stays known even when the browser returns no
    // item.
    m_GroupToKey[group] = key;
    QtBrowserItem* item = m_BasicBrowser->addProperty(group);
    if (item == nullptr)
        return;
    m_BasicBrowserItems[group] = item;
    RecordBasicBrowserItems(item);
    m_BasicBrowser->setExpanded(item, expanded);
    // The refresh shows the groups that fit the selection.
    m_BasicBrowser->setItemVisible(item, false);
}

// The last argument is ignored, and unlike a basic group this one is not hidden. The group keys go
// into the map shared with the basic browser.
void PropertyPanels::AddToFabricBrowser(QtProperty* group, const QString& key, bool)
{
    m_GroupToKey[group] = key;
    QtBrowserItem* item = m_FabricBrowser->addProperty(group);
    if (item == nullptr)
        return;
    m_FabricBrowserItems[group] = item;
    RecordFabricBrowserItems(item);
}

// Records the descendants but not the item itself, which the caller stores. For a group with a row
// that has a sub-row, the first call stores the row and the nested call the sub-row.
void PropertyPanels::RecordBasicBrowserItems(QtBrowserItem* item)
{
    for (QtBrowserItem* child : item->children()) {
        // One item is kept per property: if a property sits under two parents, the one visited
        // last replaces the earlier.
        m_BasicBrowserItems[child->property()] = child;
        if (!child->children().isEmpty())
            RecordBasicBrowserItems(child);
    }
}

void PropertyPanels::RecordFabricBrowserItems(QtBrowserItem* item)
{
    for (QtBrowserItem* child : item->children()) {
        m_FabricBrowserItems[child->property()] = child;
        if (!child->children().isEmpty())
            RecordFabricBrowserItems(child);
    }
}

// The flag lives on the property and is set even when neither browser has a row for it; the colour
// is then worked out by each browser for its own item.
void PropertyPanels::SetPropertyHighlight(QtProperty* property, bool highlighted)
{
    if (property == nullptr)
        return;
    QtBrowserItem* basicItem = m_BasicBrowserItems.value(property, nullptr);
    QtBrowserItem* fabricItem = m_FabricBrowserItems.value(property, nullptr);
    property->m_bHighlight = highlighted;
    if (basicItem != nullptr)
        m_BasicBrowser->setBackgroundColor(basicItem, m_BasicBrowser->highlightColor(basicItem, highlighted));
    if (fabricItem != nullptr)
        m_FabricBrowser->setBackgroundColor(fabricItem, m_FabricBrowser->highlightColor(fabricItem, highlighted));
}

// A property may have a row in both trees, one or none, so each map is tried separately.
void PropertyPanels::SetPropertyVisible(QtProperty* property, bool visible)
{
    if (QtBrowserItem* item = m_BasicBrowserItems.value(property, nullptr))
        m_BasicBrowser->setItemVisible(item, visible);
    if (QtBrowserItem* item = m_FabricBrowserItems.value(property, nullptr))
        m_FabricBrowser->setItemVisible(item, visible);
}

// Relies on the basic page being tab 0: index 1 clears the basic browser's current row, index 0
// the fabric browser's.
void PropertyPanels::InitTreeWidget(int index)
{
    if (index != 0)
        m_BasicBrowser->setCurrentItem(nullptr);
    else
        m_FabricBrowser->setCurrentItem(nullptr);
}

} // namespace Tandrel
