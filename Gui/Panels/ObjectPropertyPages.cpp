// The fabric browser's pages for one object of the shown elements: the
// texture material, the physical properties of a pattern with the
// highlights over all shown patterns, and the pattern's arrangement. Values
// are loaded with their change announced, inside the refresh.
#include "Panels/PropertyPanels.h"

#include "Panels/FabricSliderPairs.h"
#include "Panels/PanelValues.h"
#include "Ingredient/Content/Arrangement.h"
#include "Ingredient/Content/Material.h"
#include "Ingredient/Content/MatMesh.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Content/PatternMatMesh.h"
#include "Ingredient/Content/Texture.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PropertyBrowser/Managers/QtColorPropertyManager.h"
#include "PropertyBrowser/Managers/QtFilePropertyManager.h"
#include "PropertyBrowser/Tree/QtTreePropertyBrowser.h"

#include <QCoreApplication>

#include <set>

namespace Tandrel {

namespace {

// A material without a texture of this kind gives an empty path, which blanks the row it is loaded
// into.
QString TexturePath(const Material& material, int kind)
{
    const Texture* texture = material.FindTexture(kind);
    return texture != nullptr ? texture->GetImagePath() : QString();
}

// The materials of the shown elements: a pattern, a render shape and a
// render mesh each give theirs (a cloth piece is both kinds of mesh and
// counts twice, which changes no count of distinct values).
std::vector<Material*> MaterialOwners(const std::vector<Element*>& elements)
{
    std::vector<Material*> materials;
    for (Element* element : elements) {
        const bool kinds[] = {dynamic_cast<Pattern*>(element) != nullptr, dynamic_cast<MatShape*>(element) != nullptr,
            dynamic_cast<MatMesh*>(element) != nullptr, dynamic_cast<PatternMatMesh*>(element) != nullptr};
        for (bool isKind : kinds) {
            // Elements without a material are left out, so callers may dereference every entry.
            if (isKind && element->GetMaterial() != nullptr)
                materials.push_back(element->GetMaterial());
        }
    }
    return materials;
}

// A cloth piece stands for the pattern that controls it, and elements of other kinds drop out. A
// pattern shown together with its own cloth piece is listed twice, which does not matter to
// callers that collect values in sets.
std::vector<Pattern*> PatternsOf(const std::vector<Element*>& elements)
{
    std::vector<Pattern*> patterns;
    for (Element* element : elements) {
        Pattern* pattern = dynamic_cast<Pattern*>(element);
        if (auto* mesh = dynamic_cast<PatternMatMesh*>(element))
            pattern = g_Library.FindClothControllerOf(mesh);
        // Covers both a failed cast and a cloth piece for which the library returned no pattern.
        if (pattern != nullptr)
            patterns.push_back(pattern);
    }
    return patterns;
}

// An empty set counts as not mixed, so a row without anything to compare is not highlighted.
template <typename Value> bool Mixed(const std::set<Value>& values)
{
    return values.size() > 1;
}

// Whether the owners' colours, in the rows' 0..255 form, differ from the
// first owner's; fewer than two owners never do.
template <typename Colour> bool ColoursDiffer(const std::vector<Material*>& owners, Colour (Material::*colour)() const)
{
    if (owners.size() < 2)
        return false;
    // Comparing after the conversion ignores differences the row cannot show: 0.5 and 0.501 both
    // become 127.
    const QColor first = ColourOfRgb((owners.front()->*colour)());
    for (Material* owner : owners) {
        if (ColourOfRgb((owner->*colour)()) != first)
            return true;
    }
    return false;
}

} // namespace

// Creates the row on first use and returns the same one afterwards. UpdateMaterialProperties calls
// it only for a colour transparency mode, so the row does not exist before such a material has
// been shown.
QtProperty* PropertyPanels::BlendColorProperty()
{
    if (m_BlendColorProperty != nullptr)
        return m_BlendColorProperty;
    // Shown in the texture material group, after the transparency type it
    // belongs to.
    m_BlendColorProperty
        = m_ColorManager->addProperty(QCoreApplication::translate("TandrelKeldar", "Transparency Color"));
    // Both maps need the entry: one leads from the key to the row, the other from the row back to
    // its key.
    const QString key = QStringLiteral("BlendColor");
    m_PropertyToKey[m_BlendColorProperty] = key;
    m_KeyToProperty[key] = m_BlendColorProperty;
    QtProperty* group = Group(QStringLiteral("patternMaterial"));
    group->insertSubProperty(m_BlendColorProperty, Unkeyed("patternMaterial", "Transparency Type"));
    // The new row came after the browser items were recorded, so the group's item is recorded
    // again to take it in. A group without an item in the fabric browser is skipped.
    if (QtBrowserItem* item = m_FabricBrowserItems.value(group, nullptr))
        RecordFabricBrowserItems(item);
    return m_BlendColorProperty;
}

// Most rows show the values of the material passed in, while the highlights compare the materials
// of all panel elements. ShowMesh and ShowPattern both come here, and the later call decides what
// the rows show.
void PropertyPanels::UpdateMaterialProperties(Material& material, Element& owner)
{
    const bool patternOwner
        = dynamic_cast<Pattern*>(&owner) != nullptr || dynamic_cast<PatternMatMesh*>(&owner) != nullptr;
    // Patterns and cloth pieces show a single map row, GlobalMap; the four separate map rows
    // appear for other owners.
    for (const char* key : {"AmbientMap", "DiffuseMap", "SpecularMap", "TransparentMap"})
        SetPropertyVisible(Key(key), !patternOwner);

    const std::vector<Material*> owners = MaterialOwners(m_PanelElements);
    std::set<QString> paths;
    QString lastPath;
    for (Material* ownerMaterial : owners) {
        // The row ends up with the path of the last owner in the list and does not read the
        // material passed in. Only owners that have a pattern texture take part in the comparison.
        lastPath = TexturePath(*ownerMaterial, TextureKindPattern);
        if (ownerMaterial->FindTexture(TextureKindPattern) != nullptr)
            paths.insert(lastPath);
    }
    SetPropertyHighlight(Key("GlobalMap"), Mixed(paths));
    SetTextRow(Key("GlobalMap"), lastPath);

    SetPropertyHighlight(Key("TextureMaterialBaseColor"), ColoursDiffer(owners, &Material::GetBaseColor));
    SetColourRow(Key("TextureMaterialBaseColor"), ColourOfRgb(material.GetBaseColor()));

    // Works on the truncated 0..255 number that the row displays, so 0.5 becomes 127 and owners
    // that differ by less than a visible step are not marked.
    const auto intensityRow = [&](const char* key, float (Material::*intensity)() const) {
        std::set<int> values;
        for (Material* ownerMaterial : owners)
            values.insert(static_cast<int>(255.0f * (ownerMaterial->*intensity)()));
        SetPropertyHighlight(Key(key), Mixed(values));
        SetIntRow(Key(key), static_cast<int>(255.0f * (material.*intensity)()));
    };
    intensityRow("TextureMaterialAmbientIntensity", &Material::GetAmbientIntensity);
    SetPropertyHighlight(Key("TextureMaterialAmbient"), ColoursDiffer(owners, &Material::GetAmbient));
    SetColourRow(Key("TextureMaterialAmbient"), ColourOfRgb(material.GetAmbient()));
    SetTextRow(Key("AmbientMap"), TexturePath(material, TextureKindAmbient));
    intensityRow("TextureMaterialDiffuseIntensity", &Material::GetDiffuseIntensity);
    SetPropertyHighlight(Key("TextureMaterialDiffuse"), ColoursDiffer(owners, &Material::GetDiffuse));
    SetColourRow(Key("TextureMaterialDiffuse"), ColourOfRgb(material.GetDiffuse()));
    SetTextRow(Key("DiffuseMap"), TexturePath(material, TextureKindDiffuse));
    SetPropertyHighlight(Key("TextureMaterialSpecular"), ColoursDiffer(owners, &Material::GetSpecular));
    SetColourRow(Key("TextureMaterialSpecular"), ColourOfRgb(material.GetSpecular()));
    SetTextRow(Key("SpecularMap"), TexturePath(material, TextureKindSpecular));

    std::set<int> shininess;
    // Compared as whole numbers because the row is an integer row: 12.2 and 12.9 count as equal.
    for (Material* ownerMaterial : owners)
        shininess.insert(static_cast<int>(ownerMaterial->GetShininess()));
    SetPropertyHighlight(Key("Shininess"), Mixed(shininess));
    SetIntRow(Key("Shininess"), static_cast<int>(material.GetShininess()));
    SetColourRow(Key("Emission"), ColourOfRgb(material.GetEmission()));

    const int mode = material.GetTransparencyMode();
    SetTextRow(Unkeyed("patternMaterial", "Transparency Type"),
        mode == TransparencyAlphaOpacity ? QStringLiteral("ALPHA_ONE") : QStringLiteral("RGB_ZERO"));
    SetTextRow(Key("TransparentMap"), TexturePath(material, TextureKindTransparent));
    // The two colour modes show the colour row and hide Alpha; other modes do the reverse. Both
    // branches set both rows, since the panel may still hold the state of the material shown
    // before.
    const bool colourTransparency = mode == TransparencyColorTransparency || mode == TransparencyColorOpacity;
    if (colourTransparency) {
        SetPropertyVisible(Key("Alpha"), false);
        QtProperty* blend = BlendColorProperty();
        SetColourRow(blend, ColourOfRgb(material.GetTransparencyColor()));
        SetPropertyVisible(blend, true);
    } else {
        std::set<int> opacities;
        for (Material* ownerMaterial : owners)
            opacities.insert(PercentOf(ownerMaterial->GetAlpha()));
        SetPropertyHighlight(Key("Alpha"), Mixed(opacities));
        SetIntRow(Key("Alpha"), PercentOf(material.GetAlpha()));
        SetPropertyVisible(Key("Alpha"), true);
        // Passes the member itself, since BlendColorProperty() would create the row just to hide
        // it.
        SetPropertyVisible(m_BlendColorProperty, false);
    }
    ShowGroup("patternMaterial", true);
}

// Sets highlights only. UpdatePatternProperties calls this and then loads the values of its own
// pattern into the rows.
void PropertyPanels::UpdateClothProperties()
{
    const std::vector<Pattern*> patterns = PatternsOf(m_PanelElements);
    for (const FabricSliderPair& pair : FabricSliderPairs()) {
        const QString sliderKey = QString::fromLatin1(pair.sliderKey);
        std::set<float> values;
        std::set<int> positions;
        for (const Pattern* pattern : patterns) {
            const float value = (pattern->*pair.getter)();
            values.insert(value);
            // The slider and its value row are judged separately. Stiffnesses of 125000 and 126000
            // both land on position 30, so the value row is highlighted and the slider is not.
            positions.insert(ValueToSliderPosition(sliderKey, value));
        }
        SetPropertyHighlight(PropertyOfKey(sliderKey), Mixed(positions));
        SetPropertyHighlight(Key(pair.valueKey), Mixed(values));
    }
    // Rows that have no slider, so one comparison of the raw values is enough.
    const std::pair<const char*, float (Pattern::*)() const> etcRows[] = {
        {"Lu", &Pattern::GetShrinkageWeft},
        {"Lv", &Pattern::GetShrinkageWarp},
        {"Thickness", &Pattern::GetThickness},
        {"VisualThickness", &Pattern::GetVisualThickness},
    };
    for (const auto& [key, getter] : etcRows) {
        std::set<float> values;
        for (const Pattern* pattern : patterns)
            values.insert((pattern->*getter)());
        SetPropertyHighlight(Key(key), Mixed(values));
    }
    std::set<int> layers;
    std::set<bool> active;
    for (const Pattern* pattern : patterns) {
        layers.insert(pattern->GetLayer());
        active.insert(pattern->IsSimulationActive());
    }
    SetPropertyHighlight(Key("Layer"), Mixed(layers));
    SetPropertyHighlight(Key("Simulation Active"), Mixed(active));
}

// Fills the fabric rows from one pattern. ShowPattern passes the pattern chosen by ShowMesh, while
// the highlights set on the way cover all shown patterns.
void PropertyPanels::UpdatePatternProperties(Pattern& pattern)
{
    QStringList presets;
    for (const PatternPhysicalProperty& preset : g_Library.GetPhysicalPropertyPresets())
        presets << preset.GetName();
    QtProperty* presetRow = Key("PhysicalPropertyName");
    // The names go in before the index, because the index counts within this list. The list is
    // rebuilt on each call and so follows changes to the library's presets.
    SetEnumNames(presetRow, presets);
    SetEnumRow(presetRow, g_Library.FindPhysicalPropertyPreset(pattern.GetPhysicalProperty().GetName()));
    BlankFileRow(Key("loadPhysical"), m_FabricLoadManager);
    BlankFileRow(Key("savePhysical"), m_FabricSaveManager);
    UpdateClothProperties();
    for (const FabricSliderPair& pair : FabricSliderPairs()) {
        const float value = (pattern.*pair.getter)();
        QtProperty* slider = Key(pair.sliderKey);
        const int position = ValueToSliderPosition(m_PropertyToKey.value(slider), value);
        // The setter must fit the row's manager: SetIntRow and SetDoubleRow skip a row of another
        // type without a message.
        if (pair.HasIntegerSlider())
            SetIntRow(slider, position);
        else
            SetDoubleRow(slider, position);
        SetDoubleRow(Key(pair.valueKey), value);
    }
    SetDoubleRow(Key("Lu"), pattern.GetShrinkageWeft());
    SetDoubleRow(Key("Lv"), pattern.GetShrinkageWarp());
    SetDoubleRow(Key("Thickness"), pattern.GetThickness());
    SetDoubleRow(Key("VisualThickness"), pattern.GetVisualThickness());
    SetIntRow(Key("Layer"), pattern.GetLayer());
    SetBoolRow(Key("Simulation Active"), pattern.IsSimulationActive());
    ShowGroup("patternMatCCon", true);
}

// Links the pattern's arrangement to a library point by name. The position and offset rows show
// averages over the patterns passed in, while type, angle and reversal come from the one
// arrangement.
void PropertyPanels::UpdateArrangementProperties(const Arrangement& arrangement, const PatternList& patterns)
{
    QStringList names;
    int match = -1;
    const ElementVector<Arrangement*>& points = g_Library.GetArrangements();
    for (std::size_t i = 0; i < points.Size(); ++i) {
        names << points[i]->GetName();
        // The loop runs on after a match, so among points of the same name the last one is
        // selected.
        if (points[i]->GetName() == arrangement.GetName())
            match = static_cast<int>(i);
    }
    // Added after the points, so that a point's index in the library is also its index in the row.
    names << QStringLiteral("not assigned");
    QtProperty* nameRow = Key("ArrangementName");
    SetEnumNames(nameRow, names);
    const char* const rows[] = {"ArrangementType", "ArrangementArcLength", "ArrangementNormalizedHeight",
        "ArrangementOffset", "ArrangementAngle", "UpDownReverse", "LeftRightReverse"};
    const bool matched = match >= 0;
    // Without a library point these rows are hidden, and the branch below then leaves their values
    // untouched.
    for (const char* key : rows)
        SetPropertyVisible(Key(key), matched);
    if (!matched) {
        SetEnumRow(nameRow, static_cast<int>(names.size()) - 1);
    } else {
        SetEnumRow(nameRow, match);
        SetEnumRow(Key("ArrangementType"), arrangement.GetArrangementType());
        // Puts position 0 at 50 and counts in hundredths: 0.25 gives 50 - (-25) = 75, and -0.5
        // gives 50 - 50 = 0. The cast cuts toward zero, so 0.255 also gives 75.
        SetIntRow(Key("ArrangementArcLength"), 50 - static_cast<int>(-100.0f * AverageArrangementPositionX(patterns)));
        SetIntRow(
            Key("ArrangementNormalizedHeight"), 50 - static_cast<int>(-100.0f * AverageArrangementPositionY(patterns)));
        // The offset is moved by 100 before the truncation here.
        SetIntRow(Key("ArrangementOffset"), static_cast<int>(AverageArrangementOffset(patterns) + 100.0f) / 2);
        // Cut toward zero first and then moved by 180: an orientation of 0 shows 180, and -90.5
        // shows 90.
        SetIntRow(Key("ArrangementAngle"), static_cast<int>(arrangement.GetOrientation()) + 180);
        SetBoolRow(Key("UpDownReverse"), arrangement.IsUpDownReverse());
        SetBoolRow(Key("LeftRightReverse"), arrangement.IsLeftRightReverse());
    }
    ShowGroup("patternArrangeMent", true);
}

} // namespace Tandrel
