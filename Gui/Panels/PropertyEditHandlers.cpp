// The edit rules of the number and switch rows: a changed row's key picks
// the rule, which applies the value to the shown objects it is for through
// their own setters, as a rule with one undo record for the edit. The
// simulation, wind, avatar, board shape, grid and editor settings change
// without undo.
#include "Panels/PropertySetters.h"

#include "Panels/FabricSliderPairs.h"
#include "Avatar/Avatar.h"
#include "Cloth/ClothController.h"
#include "Cloth/SimulationProperties.h"
#include "Ingredient/Content/Pan.h"
#include "Ingredient/Content/WindController.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Seams/SeamLinePair.h"
#include "PatternEditor/Shapes/TextureEdit.h"
#include "PatternEditor/Shapes/TextureShape2D.h"
#include "PropertyBrowser/Managers/QtDoublePropertyManager.h"
#include "PropertyBrowser/Managers/QtIntPropertyManager.h"

namespace Tandrel {

namespace {

const bool kSuppressed = true;

} // namespace

void PropertyPanels::valueChanged(QtProperty* property, double value)
{
    const QString key = m_PropertyToKey.value(property);
    if (key.isEmpty() || !m_bPanelReady)
        return;
    const float v = static_cast<float>(value);
    if (key == QLatin1String("PatternEdgeLength")) {
        const std::vector<Pattern*> patterns = PatternTargets();
        if (PatternEditor* editor = UndoEditor(); editor != nullptr && !patterns.empty())
            editor->SetMeshResolution(patterns, v);
        Redraw2D();
        Redraw3D();
        return;
    }
    if (key == QLatin1String("GridSize") || key == QLatin1String("KeyMoveUnitDistance")) {
        auto* editor = FirstShownAs<PatternEditor>();
        if (editor == nullptr)
            return;
        if (key == QLatin1String("GridSize"))
            editor->SetGridSize(v);
        else
            editor->SetKeyMoveUnitDistance(v);
        Redraw2D();
        return;
    }
    if (EditSimulationValue(key, v) || EditFabricValue(key, value) || EditTextureValue(key, v)
        || EditShapeAndBoardValue(key, v))
        return;
    EditEnvironmentValue(key, v);
}

bool PropertyPanels::EditSimulationValue(const QString& key, float value)
{
    static const char* const kKeys[]
        = {"TimeStep", "CGResidual", "AirDamping", "Gravity", "Ground Height", "Self Collision Avoidance Stiffness"};
    if (std::none_of(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return key == QLatin1String(k); }))
        return false;
    auto* simulation = FirstShownAs<SimulationProperties>();
    if (simulation == nullptr)
        return true;
    // The settings without a setter of their own are the solver record's.
    DeforZelmProperties& solver = simulation->GetSolverProperties();
    if (key == QLatin1String("TimeStep"))
        simulation->SetTimeStep(value);
    else if (key == QLatin1String("CGResidual"))
        solver.m_CGResidual = value;
    else if (key == QLatin1String("AirDamping"))
        solver.m_AirDamping = value;
    else if (key == QLatin1String("Gravity"))
        solver.m_Gravity = vec3(0.0f, value, 0.0f);
    else if (key == QLatin1String("Ground Height"))
        simulation->SetGroundHeight(value);
    else
        solver.m_AvoidanceStiffness = value;
    return true;
}

bool PropertyPanels::EditFabricValue(const QString& key, double value)
{
    const FabricSliderPair* pair = FindFabricPairOfSlider(key);
    const bool sliderRow = pair != nullptr;
    if (pair == nullptr)
        pair = FindFabricPairOfValue(key);
    if (pair == nullptr) {
        static const std::pair<const char*, std::pair<float (Pattern::*)() const, void (Pattern::*)(float)>> kEtcRows[]
            = {
                {"Lu", {&Pattern::GetShrinkageWeft, &Pattern::OnShrinkageWeftChanged}},
                {"Lv", {&Pattern::GetShrinkageWarp, &Pattern::OnShrinkageWarpChanged}},
                {"Thickness", {&Pattern::GetThickness, &Pattern::OnThicknessChanged}},
                {"VisualThickness", {&Pattern::GetVisualThickness, &Pattern::OnVisualThicknessChanged}},
            };
        for (const auto& [rowKey, access] : kEtcRows) {
            if (key != QLatin1String(rowKey))
                continue;
            SetValuesWithUndo<Pattern, float>(PatternTargets(), access.first, access.second, static_cast<float>(value));
            if (key == QLatin1String("VisualThickness"))
                Redraw3D();
            return true;
        }
        return false;
    }
    float physical = static_cast<float>(value);
    const QString sliderKey = QString::fromLatin1(pair->sliderKey);
    if (!m_PanelElements.empty()) {
        // The partner row follows without coming back as an edit.
        if (sliderRow) {
            physical = SliderPositionToValue(sliderKey, static_cast<int>(value));
            m_DoubleManager->setValue(Key(pair->valueKey), physical, kSuppressed);
        } else if (pair->HasIntegerSlider()) {
            m_SliderIntManager->setValue(Key(pair->sliderKey), ValueToSliderPosition(sliderKey, physical), kSuppressed);
        } else {
            m_SliderDoubleManager->setValue(
                Key(pair->sliderKey), ValueToSliderPosition(sliderKey, physical), kSuppressed);
        }
    }
    SetValuesWithUndo<Pattern, float>(PatternTargets(), pair->getter, pair->setter, physical);
    UpdateClothProperties();
    return true;
}

bool PropertyPanels::EditTextureValue(const QString& key, float value)
{
    if (key == QLatin1String("TextureScaleX") || key == QLatin1String("TextureScaleY")) {
        EditTextureScale(key == QLatin1String("TextureScaleX"), value);
    } else if (key == QLatin1String("TexturePositionX")) {
        SetValuesWithUndo<TextureShape2D, float>(
            TextureTargets(), &TextureShape2D::GetTexturePositionX, &TextureShape2D::SetTexturePositionX, value);
    } else if (key == QLatin1String("TexturePositionY")) {
        SetValuesWithUndo<TextureShape2D, float>(
            TextureTargets(), &TextureShape2D::GetTexturePositionY, &TextureShape2D::SetTexturePositionY, value);
    } else if (key == QLatin1String("TextureAngle")) {
        SetValuesWithUndo<TextureShape2D, float>(
            TextureTargets(), &TextureShape2D::GetTextureAngle, &TextureShape2D::SetTextureAngle, value);
        if (PatternEditor* editor = UndoEditor())
            editor->GetTextureEdit().SetAngle(value);
    } else {
        return false;
    }
    Redraw3D();
    Redraw2D();
    return true;
}

void PropertyPanels::EditTextureScale(bool xRow, float value)
{
    const std::vector<TextureShape2D*> shapes = TextureTargets();
    TextureShape2D* first = shapes.empty() ? nullptr : shapes.front();
    if (first != nullptr && first->GetConstrainProportions()) {
        const float sx = first->GetTextureScaleX();
        const float sy = first->GetTextureScaleY();
        // The quotient in single precision, the product in double.
        const vec2 scale = xRow ? vec2(value, static_cast<float>(static_cast<double>(sy) * (value / sx)))
                                : vec2(static_cast<float>(static_cast<double>(sx) * (value / sy)), value);
        // The other row shows its new component; the pair below is the
        // edit's one record.
        m_DoubleManager->setValue(Key(xRow ? "TextureScaleY" : "TextureScaleX"), xRow ? scale.y : scale.x, kSuppressed);
        SetValuesWithUndo<TextureShape2D, vec2>(
            shapes, &TextureShape2D::GetTextureScale, &TextureShape2D::SetTextureScale, scale);
        return;
    }
    if (xRow)
        SetValuesWithUndo<TextureShape2D, float>(
            shapes, &TextureShape2D::GetTextureScaleX, &TextureShape2D::SetTextureScaleX, value);
    else
        SetValuesWithUndo<TextureShape2D, float>(
            shapes, &TextureShape2D::GetTextureScaleY, &TextureShape2D::SetTextureScaleY, value);
}

bool PropertyPanels::EditShapeAndBoardValue(const QString& key, float value)
{
    if (key == QLatin1String("BKScale")) {
        for (SeamLinePair* pair : SeamTargets())
            pair->SetBendingScale(value);
    } else if (key == QLatin1String("InnerBKScale")) {
        SetValuesWithUndo<Shape2D, float>(
            InnerShapeTargets(), &Shape2D::GetInnerBendingScale, &Shape2D::SetInnerBendingScale, value);
    } else if (key == QLatin1String("RadiusX") || key == QLatin1String("RadiusZ") || key == QLatin1String("Height")) {
        for (Pan* pan : PanTargets()) {
            if (key == QLatin1String("RadiusX"))
                pan->SetRadiusX(value);
            else if (key == QLatin1String("RadiusZ"))
                pan->SetRadiusZ(value);
            else
                pan->SetHeight(value); // no profile rebuild
        }
        Redraw3D();
    } else if (key == QLatin1String("RubberBandK")) {
        SetLineValuesWithUndo<float>(ShapeTargets(), &Shape2D::GetRubberBandStrengths,
            &Shape2D::SetSelectedRubberBandStrength, &Shape2D::SetRubberBandStrengths, value, true);
    } else {
        return false;
    }
    return true;
}

bool PropertyPanels::EditEnvironmentValue(const QString& key, float value)
{
    if (key.startsWith(QLatin1String("Wind "))) {
        auto* wind = FirstShownAs<WindController>();
        if (wind == nullptr)
            return true;
        if (key == QLatin1String("Wind Strength"))
            wind->m_Strength = value;
        else if (key == QLatin1String("Wind Decay"))
            wind->m_Decay = value;
        else if (key == QLatin1String("Wind Frequency"))
            wind->m_Frequency = value;
        else if (key == QLatin1String("Wind Turbulence"))
            wind->m_Turbulence = value;
        return true;
    }
    Avatar& avatar = g_Library.GetAvatar();
    if (key == QLatin1String("AvatarSkinOffset"))
        avatar.SetSkinOffset(value);
    else if (key == QLatin1String("AvatarStaticFriction"))
        avatar.SetStaticFriction(value);
    else if (key == QLatin1String("AvatarKineticFriction"))
        avatar.SetKineticFriction(value);
    else
        return false;
    return true;
}

void PropertyPanels::valueChanged(QtProperty* property, bool value)
{
    const QString key = m_PropertyToKey.value(property);
    if (key.isEmpty() || !m_bPanelReady)
        return;
    if (EditEditorSwitch(key, value) || EditSimulationSwitch(key, value))
        return;
    EditObjectSwitch(key, value);
}

bool PropertyPanels::EditEditorSwitch(const QString& key, bool value)
{
    if (key != QLatin1String("ShowBackgroundTexture") && key != QLatin1String("ShowGrid")
        && key != QLatin1String("ActivateGrid"))
        return false;
    auto* editor = FirstShownAs<PatternEditor>();
    if (editor == nullptr)
        return true;
    if (key == QLatin1String("ShowBackgroundTexture")) {
        editor->SetShowBackgroundTexture(value);
        if (m_MainFrame != nullptr)
            m_MainFrame->ShowElementProperty(editor);
    } else if (key == QLatin1String("ShowGrid")) {
        editor->SetViewGrid(value);
    } else {
        editor->SetGridActive(value);
    }
    Redraw2D();
    return true;
}

bool PropertyPanels::EditSimulationSwitch(const QString& key, bool value)
{
    using Switch = bool DeforZelmProperties::*;
    static const std::pair<const char*, Switch> kSwitches[] = {
        {"Avatar-Cloth Collision Detection (Triangle-Vertex)", &DeforZelmProperties::m_AvatarTriangleVertex},
        {"Avatar-Cloth Collision Detection (Vertex-Triangle)", &DeforZelmProperties::m_AvatarVertexTriangle},
        {"Proximity Detection (Vertex-Triangle)", &DeforZelmProperties::m_ProximityVertexTriangle},
        {"Proximity Detection (Edge-Edge)", &DeforZelmProperties::m_ProximityEdgeEdge},
        {"Self-Collision Detection (Vertex-Triangle)", &DeforZelmProperties::m_SelfCollisionVertexTriangle},
        {"Self-Collision Detection (Edge-Edge)", &DeforZelmProperties::m_SelfCollisionEdgeEdge},
        {"InsertSectionResolution", &DeforZelmProperties::m_IntersectionResolution},
        {"Layer-based Collision Detection", &DeforZelmProperties::m_LayerBasedCollision},
    };
    const bool ground = key == QLatin1String("Ground Collision");
    const auto found = std::find_if(
        std::begin(kSwitches), std::end(kSwitches), [&](const auto& row) { return key == QLatin1String(row.first); });
    if (!ground && found == std::end(kSwitches))
        return false;
    auto* simulation = FirstShownAs<SimulationProperties>();
    if (simulation == nullptr)
        return true;
    if (ground)
        simulation->SetGroundCollision(value);
    else
        simulation->GetSolverProperties().*(found->second) = value;
    return true;
}

bool PropertyPanels::EditObjectSwitch(const QString& key, bool value)
{
    if (key == QLatin1String("Simulation Active")) {
        SetValuesWithUndo<Pattern, bool>(
            PatternTargets(), &Pattern::IsSimulationActive, &Pattern::OnSimulationActiveChanged, value);
        Redraw3D();
    } else if (key == QLatin1String("UpDownReverse") || key == QLatin1String("LeftRightReverse")) {
        for (Pattern* pattern : PatternTargets()) {
            if (key == QLatin1String("UpDownReverse"))
                pattern->GetArrangement().SetUpDownReverse(value);
            else
                pattern->GetArrangement().SetLeftRightReverse(value);
            pattern->ArrangeParticles();
        }
        if (ClothController* cloth = g_Library.GetClothController()) {
            cloth->UpdateRenderData(true);
            Redraw3D();
        }
    } else if (key == QLatin1String("RenderFolded")) {
        SetValuesWithUndo<Shape2D, bool>(InnerShapeTargets(), &Shape2D::IsFolded, &Shape2D::SetFolded, value);
        Redraw3D();
    } else if (key == QLatin1String("IsRubberBand")) {
        SetLineValuesWithUndo<bool>(ShapeTargets(), &Shape2D::GetRubberBandFlags, &Shape2D::SetSelectedRubberBandFlag,
            &Shape2D::SetRubberBandFlags, value, true);
    } else if (key == QLatin1String("Wind Active")) {
        if (auto* wind = FirstShownAs<WindController>()) {
            wind->WindProperties::m_Active = value;
            Redraw3D();
        }
    } else if (key == QLatin1String("ShowSeamLine") || key == QLatin1String("ActiveSeamLine")) {
        // The editor's selected pairs, with the editor's own record.
        if (PatternEditor* editor = UndoEditor()) {
            if (key == QLatin1String("ShowSeamLine"))
                editor->SetSeamLineVisible(value);
            else
                editor->ActivateSeamLine(value);
        }
    } else if (key == QLatin1String("ConstrainProportions")) {
        SetValuesWithUndo<TextureShape2D, bool>(TextureTargets(), &TextureShape2D::GetConstrainProportions,
            &TextureShape2D::SetConstrainProportions, value);
    } else {
        return false;
    }
    return true;
}

} // namespace Tandrel
