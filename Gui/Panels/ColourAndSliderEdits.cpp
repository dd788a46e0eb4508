// The gestures that change a row continuously: the colour dialog previews
// every colour on the shown objects and puts the old colours back on
// Cancel; a slider drag applies every position live. Each records one undo
// entry at its end, holding the values captured at its start.
#include "Panels/PropertySetters.h"

#include "Panels/PanelValues.h"
#include "Ingredient/Content/Arrangement.h"
#include "Ingredient/Content/Light.h"
#include "Ingredient/Content/Material.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Seams/SeamLinePair.h"

namespace Tandrel {

namespace {

// The stages of one colour edit. SetColorValue issues the first three while the dialog is open,
// and valueChanged issues Commit with the final colour. The step travels through the member
// functions as an int and is cast back in MaterialColourStep.
enum class ColourStep { Capture, Preview, Restore, Commit };

// The two phases SliderValueChanged accepts: a press captures the old values, a release commits
// the new one. Other numbers are ignored.
const int kReleasePhase = 0;
const int kPressPhase = 1;

// Adapts the four-component transparency colour to the three-component BlendColor row by dropping
// w.
vec3 TransparencyRgb(Material& material)
{
    const vec4& colour = material.GetTransparencyColor();
    return vec3(colour.x, colour.y, colour.z);
}

// The getter and setter use the panel's own accessor types, which accept a free function such as
// TransparencyRgb as well as member functions. RgbaRow needs members only and holds plain member
// pointers.
struct RgbRow {
    const char* key;
    PropertyPanels::MaterialGetter<vec3> getter;
    PropertyPanels::MaterialSetter<vec3> setter;
};

struct RgbaRow {
    const char* key;
    const vec4& (Material::*getter)() const;
    void (Material::*setter)(const vec4&);
};

// Several keys reach the same field: TextureMaterialAmbient and MatAmbient both edit the ambient
// colour. Keys are compared whole, so these stay distinct from the light keys, such as
// MaterialAmbient, which are tried first.
const RgbaRow kRgbaRows[] = {
    {"TextureMaterialAmbient", &Material::GetAmbient, &Material::SetAmbient},
    {"TextureMaterialDiffuse", &Material::GetDiffuse, &Material::SetDiffuse},
    {"TextureMaterialSpecular", &Material::GetSpecular, &Material::SetSpecular},
    {"Emission", &Material::GetEmission, &Material::SetEmission},
    {"MatAmbient", &Material::GetAmbient, &Material::SetAmbient},
    {"MatDiffuse", &Material::GetDiffuse, &Material::SetDiffuse},
    {"MatSpecular", &Material::GetSpecular, &Material::SetSpecular},
};

} // namespace

void PropertyPanels::ClearDragValues()
{
    // The captured values and their count are dropped together, so that no count outlives the
    // values it describes.
    m_DragValues.reset();
    m_DragValueCount = 0;
}

// Capture wins if both flags are set, and neither flag means a preview. A property without a key,
// or a panel that is not ready, leaves the objects untouched.
void PropertyPanels::SetColorValue(QtProperty* property, const QColor& colour, bool capture, bool restore)
{
    const QString key = m_PropertyToKey.value(property);
    if (key.isEmpty() || !m_bPanelReady)
        return;
    // A light key ends here whatever the flags say, so even a capture call writes its colour to
    // the light.
    if (EditLightColour(key, colour))
        return;
    const ColourStep step = capture ? ColourStep::Capture : restore ? ColourStep::Restore : ColourStep::Preview;
    EditMaterialColour(key, colour, static_cast<int>(step));
}

void PropertyPanels::valueChanged(QtProperty* property, const QColor& value)
{
    const QString key = m_PropertyToKey.value(property);
    if (key.isEmpty() || !m_bPanelReady)
        return;
    if (EditLightColour(key, value))
        return;
    // Goes through the same tables as the dialog steps, so the commit uses the getter and setter
    // that the capture used for this key.
    EditMaterialColour(key, value, static_cast<int>(ColourStep::Commit));
}

bool PropertyPanels::EditLightColour(const QString& key, const QColor& colour)
{
    using LightSetter = void (Light::*)(const vec4&);
    const std::pair<const char*, LightSetter> rows[] = {
        {"MaterialAmbient", &Light::SetAmbient},
        {"MaterialDiffuse", &Light::SetDiffuse},
        {"MaterialSpecular", &Light::SetSpecular},
    };
    for (const auto& [rowKey, setter] : rows) {
        if (key != QLatin1String(rowKey))
            continue;
        // Lights take every colour they are given and record nothing; a
        // cancel writes back the colour the dialog opened with.
        if (auto* light = FirstShownAs<Light>()) {
            (light->*setter)(RgbaOfColour(colour));
            Redraw3D();
        }
        // The key counts as handled even when no light is shown, which keeps the callers from
        // trying it as a material key.
        return true;
    }
    return false;
}

// Runs one stage for a single row of the colour tables. The targets are gathered afresh at each
// stage, but Restore is handed only the setter and works from what Capture stored, not from the
// current targets.
template <typename Value>
void PropertyPanels::MaterialColourStep(
    int step, const MaterialGetter<Value>& getter, const MaterialSetter<Value>& setter, const Value& value)
{
    const std::vector<Material*> targets = MaterialTargets();
    switch (static_cast<ColourStep>(step)) {
    case ColourStep::Capture:
        CaptureValues<Material, Value>(targets, getter);
        break;
    case ColourStep::Preview:
        ApplyValues<Material, Value>(targets, setter, value);
        break;
    case ColourStep::Restore:
        RestoreCapturedValues<Material, Value>(setter);
        break;
    case ColourStep::Commit:
        CommitCapturedValues<Material, Value>(targets, getter, setter, value);
        break;
    }
    Redraw3D();
}

// Finds the row for the key and converts the colour to the row's type, three components in the
// first table and four in the second. Returns false for a key in neither; both callers ignore
// that.
bool PropertyPanels::EditMaterialColour(const QString& key, const QColor& colour, int step)
{
    static const RgbRow kRgbRows[] = {
        {"TextureMaterialBaseColor", &Material::GetBaseColor, &Material::SetBaseColor},
        {"BlendColor", &TransparencyRgb, &Material::SetBlendColor},
    };
    for (const RgbRow& row : kRgbRows) {
        if (key == QLatin1String(row.key)) {
            MaterialColourStep<vec3>(step, row.getter, row.setter, RgbOfColour(colour));
            return true;
        }
    }
    for (const RgbaRow& row : kRgbaRows) {
        if (key == QLatin1String(row.key)) {
            MaterialColourStep<vec4>(step, row.getter, row.setter, RgbaOfColour(colour));
            return true;
        }
    }
    return false;
}

void PropertyPanels::SliderValueChanged(QtProperty* property, int value, int phase)
{
    const QString key = m_PropertyToKey.value(property);
    if (key.isEmpty() || !m_bPanelReady || (phase != kPressPhase && phase != kReleasePhase))
        return;
    GestureOfSlider(key, value, phase == kPressPhase);
}

// On a press only the getter matters and the value is unused; on a release the value is committed
// through the setter. Value is spelled out at each call because it cannot be deduced from member
// pointers passed as accessors.
template <typename Class, typename Value>
void PropertyPanels::SliderGesture(bool press, const std::vector<Class*>& targets, const Getter<Class, Value>& getter,
    const Setter<Class, Value>& setter, const Value& value)
{
    if (press)
        CaptureValues<Class, Value>(targets, getter);
    else
        CommitCapturedValues<Class, Value>(targets, getter, setter, value);
}

// Converts the slider position to the unit of the key's property, then captures or commits it.
// Returns false for an unknown key. The pattern layer, fold, rubber band and cloth pressure
// branches return without the 3D redraw that the others request.
bool PropertyPanels::GestureOfSlider(const QString& key, int value, bool press)
{
    using MaterialAccess = std::pair<float (Material::*)() const, void (Material::*)(float)>;
    // Built on each call because every row carries the already converted value. Position 51 gives
    // an intensity of 0.2, position 75 an alpha of 0.75, and shininess takes the position as it
    // is.
    const std::pair<const char*, std::pair<MaterialAccess, float>> materialRows[] = {
        {"Shininess", {{&Material::GetShininess, &Material::SetShininess}, static_cast<float>(value)}},
        {"TextureMaterialAmbientIntensity",
            {{&Material::GetAmbientIntensity, &Material::SetAmbientIntensity}, static_cast<float>(value) / 255.0f}},
        {"TextureMaterialDiffuseIntensity",
            {{&Material::GetDiffuseIntensity, &Material::SetDiffuseIntensity}, static_cast<float>(value) / 255.0f}},
        {"Alpha", {{&Material::GetAlpha, &Material::SetAlpha}, static_cast<float>(value) * 0.01f}},
    };
    for (const auto& [rowKey, row] : materialRows) {
        if (key == QLatin1String(rowKey)) {
            SliderGesture<Material, float>(press, MaterialTargets(), row.first.first, row.first.second, row.second);
            Redraw3D();
            return true;
        }
    }
    // Slider position 50 is the neutral middle for both: 0, 50 and 100 give positions of -0.5, 0
    // and 0.5, and offsets of -100, 0 and 100. All three values are computed for every key, and
    // only the matching branch uses them.
    const float position = static_cast<float>(value - 50) / 100.0f;
    const float offset = static_cast<float>((value - 50) * 2);
    const float fold = Shape2D::FoldAngleToValue(static_cast<float>(value));
    if (key == QLatin1String("Layer")) {
        SliderGesture<Pattern, std::int32_t>(
            press, PatternTargets(), &Pattern::GetLayer, &Pattern::OnLayerChanged, value);
        return true;
    }
    if (key == QLatin1String("ArrangementArcLength") || key == QLatin1String("ArrangementNormalizedHeight")
        || key == QLatin1String("ArrangementOffset")) {
        const bool x = key == QLatin1String("ArrangementArcLength");
        const bool y = key == QLatin1String("ArrangementNormalizedHeight");
        std::vector<Arrangement*> points;
        // Both the press and the release decide by the last shown element.
        if (GatherArrangementPositionTargets(points)) {
            // The whole pattern list is passed as a single target, read as an average and changed
            // through its Shift functions, so one value is captured for the group rather than one
            // per pattern. The pointer refers to a member and outlives this local vector.
            const std::vector<PatternList*> list {&m_ArrangementPatterns};
            if (x)
                SliderGesture<PatternList, float>(
                    press, list, &AverageArrangementPositionX, &PatternList::ShiftArrangementPositionX, position);
            else if (y)
                SliderGesture<PatternList, float>(
                    press, list, &AverageArrangementPositionY, &PatternList::ShiftArrangementPositionY, position);
            else
                SliderGesture<PatternList, float>(
                    press, list, &AverageArrangementOffset, &PatternList::ShiftArrangementOffset, offset);
        } else if (x) {
            SliderGesture<Arrangement, float>(
                press, points, &Arrangement::GetPositionX, &Arrangement::SetPositionX, position);
        } else if (y) {
            SliderGesture<Arrangement, float>(
                press, points, &Arrangement::GetPositionY, &Arrangement::SetPositionY, position);
        } else {
            SliderGesture<Arrangement, float>(press, points, &Arrangement::GetOffset, &Arrangement::SetOffset, offset);
        }
        Redraw3D();
        return true;
    }
    // The same position and offset conversions as above, but applied to the arrangements from
    // ArrangementTargets, with no group case.
    if (key == QLatin1String("ArcLength")) {
        SliderGesture<Arrangement, float>(
            press, ArrangementTargets(), &Arrangement::GetPositionX, &Arrangement::SetPositionX, position);
    } else if (key == QLatin1String("NormalizedHeight")) {
        SliderGesture<Arrangement, float>(
            press, ArrangementTargets(), &Arrangement::GetPositionY, &Arrangement::SetPositionY, position);
    } else if (key == QLatin1String("Offset")) {
        SliderGesture<Arrangement, float>(
            press, ArrangementTargets(), &Arrangement::GetOffset, &Arrangement::SetOffset, offset);
    } else if (key == QLatin1String("ArrangementAngle")) {
        // Position 180 is the zero angle: 0 gives -180 and 270 gives 90.
        SliderGesture<Pattern, float>(press, PatternTargets(), &Pattern::GetArrangementAngle,
            &Pattern::SetArrangementAngle, static_cast<float>(value - 180));
    } else if (key == QLatin1String("RestAngle")) {
        SliderGesture<SeamLinePair, float>(
            press, SeamTargets(), &SeamLinePair::GetFoldValue, &SeamLinePair::SetFoldValue, fold);
        return true;
    } else if (key == QLatin1String("InnerRestAngle")) {
        SliderGesture<Shape2D, float>(press, InnerShapeTargets(), &Shape2D::GetFoldValue, &Shape2D::SetFoldValue, fold);
        return true;
    } else if (key == QLatin1String("RubberBandRatio")) {
        // A shape holds a ratio for each of its lines, so the press captures whole vectors. The
        // release passes one setter for the selected lines and another for the full vector, which
        // a single-value commit could not express. Position 120 gives a ratio of 1.2.
        if (press)
            CaptureValues<Shape2D, std::vector<float>>(ShapeTargets(), &Shape2D::GetRubberBandRatios);
        else
            SetLineValuesWithUndo<float>(ShapeTargets(), &Shape2D::GetRubberBandRatios,
                &Shape2D::SetSelectedRubberBandRatio, &Shape2D::SetRubberBandRatios, static_cast<float>(value) * 0.01f,
                true, true);
        return true;
    } else if (key == QLatin1String("ClothPressureSlider")) {
        // The conversion takes the key as well as the position, so the scale belongs to this
        // slider and is not one of those computed above.
        SliderGesture<Pattern, float>(press, PatternTargets(), &Pattern::GetClothPressure,
            &Pattern::OnClothPressureChanged, SliderPositionToValue(key, value));
        return true;
    } else {
        return false;
    }
    // Reached by the four arrangement keys ArcLength, NormalizedHeight, Offset and
    // ArrangementAngle, on the press as well as on the release.
    Redraw3D();
    return true;
}

} // namespace Tandrel
