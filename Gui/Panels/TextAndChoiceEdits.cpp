// The edit rules of the text, file, choice and integer rows: names, preset
// and texture files, fabric and simulation presets, arrangement choices and
// the integer slider rows (material sliders, arrangement positions, fold
// angles, elasticity ratio, layer, pressure). During a slider drag the
// integer rules apply each position without a record; the release records
// the whole drag (ColourAndSliderEdits.cpp).
#include "Panels/PropertySetters.h"

#include "Panels/FabricSliderPairs.h"
#include "Cloth/ClothController.h"
#include "Cloth/SimulationProperties.h"
#include "Common/ErrorReport.h"
#include "Ingredient/Content/Arrangement.h"
#include "Ingredient/Content/IndexedMesh.h"
#include "Ingredient/Content/Material.h"
#include "Ingredient/Content/MatMesh.h"
#include "Ingredient/Content/Pan.h"
#include "Ingredient/Content/PatternMatMesh.h"
#include "Ingredient/Content/Texture.h"
#include "Ingredient/Content/WindController.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Patterns/PatternPhysicalProperty.h"
#include "PatternEditor/Seams/SeamLinePair.h"
#include "PropertyBrowser/Managers/QtDoublePropertyManager.h"
#include "PropertyBrowser/Managers/QtEnumPropertyManager.h"
#include "PropertyBrowser/Managers/QtStringPropertyManager.h"

#include <QCoreApplication>

namespace Tandrel {

namespace {

// Carries edits of text, file, choice and integer rows to the objects they change. Both
// valueChanged overloads turn the property into its key and drop the change while the panel is not
// ready; the text one picks a rule by key, the integer one asks a chain of rules until one claims
// it. Undoable rules gather targets, convert the row value to the stored unit and call
// SetValuesWithUndo; others write straight into the shown object. The slider rules share
// m_SliderPressed, which decides whether a step is recorded. A rule that writes a row itself
// passes kSuppressed, so that this does not come back as another edit.
const bool kSuppressed = true;

float FromPercent(int position)
{
    return static_cast<float>(position) * 0.01f;
}

// The arrangement position rows: 50 is the middle of the board.
float PositionOfRow(int position)
{
    // Maps 0..100 to -0.5..0.5: position 75 gives 25 / 100 = 0.25. The cast comes before the
    // division, since dividing integers would give 0 for every position between the ends.
    return static_cast<float>(position - 50) / 100.0f;
}

// Maps 0..100 to -100..100, with 50 as zero: position 75 gives 50. One slider step is therefore
// two units of offset.
float OffsetOfRow(int position)
{
    return static_cast<float>((position - 50) * 2);
}

// An empty path removes the mesh's textures of the kind; otherwise the
// image, when it loads, replaces the material's texture of that kind. A
// new kind needs the mesh's texture coordinates: a mesh without them keeps
// its textures.
void SetMeshTexture(MatMesh& mesh, int kind, const QString& path)
{
    if (path.isEmpty()) {
        mesh.RemoveTexturesOfKind(kind);
        return;
    }
    Material* material = mesh.GetMaterial();
    if (material == nullptr)
        return;
    // Looked up before the image is loaded, so a mesh that cannot take a new kind costs no file
    // access. A kind that is already present is replaced without the coordinate test.
    const bool added = material->FindTexture(kind) == nullptr;
    if (added && (mesh.GetMesh() == nullptr || mesh.GetMesh()->GetTexCoordSetCount() == 0))
        return;
    if (Texture* texture = g_Library.LoadTexture(path, QString())) {
        // The kind must be set first, because SetTexture receives just the texture and no kind.
        texture->SetKind(kind);
        mesh.SetTexture(texture);
    }
}

} // namespace

// A property without a key gives an empty string and stops here, as does a change that arrives
// while m_bPanelReady is false.
void PropertyPanels::valueChanged(QtProperty* property, const QString& value)
{
    const QString key = m_PropertyToKey.value(property);
    if (key.isEmpty() || !m_bPanelReady)
        return;
    if (key == QLatin1String("Name")) {
        EditName(m_StringManager->value(property));
    } else if (key == QLatin1String("savePhysical") || key == QLatin1String("SaveSimulationProperty")
        || key == QLatin1String("LoadSimulationProperty")) {
        EditPresetFile(key, value);
    } else if (key == QLatin1String("GlobalMap")) {
        EditBaseTexture(value);
    } else if (key == QLatin1String("AmbientMap")) {
        EditTextureMap(TextureKindAmbient, value);
    } else if (key == QLatin1String("DiffuseMap")) {
        EditTextureMap(TextureKindDiffuse, value);
    } else if (key == QLatin1String("SpecularMap")) {
        EditTextureMap(TextureKindSpecular, value);
    } else if (key == QLatin1String("TransparentMap")) {
        EditTextureMap(TextureKindTransparent, value);
    } else if (key == QLatin1String("loadPhysical")) {
        // Separate from the other preset files because loading a fabric is an undoable edit of the
        // pattern targets, while EditPresetFile writes a file or loads into the one simulation
        // object shown.
        LoadFabricFile(value);
    }
}

// Gives the same name to every shown element and records no undo step. With an empty selection the
// trees are still rebuilt, with null as the element.
void PropertyPanels::EditName(const QString& text)
{
    for (Element* element : m_PanelElements)
        element->SetName(text);
    if (m_MainFrame != nullptr)
        m_MainFrame->RebuildAllTrees(m_PanelElements.empty() ? nullptr : m_PanelElements.front());
    Redraw3D();
    Redraw2D();
}

void PropertyPanels::EditPresetFile(const QString& key, const QString& path)
{
    // The preset buttons send an empty path before every chosen one, so
    // that choosing the same file again still arrives.
    if (path.isEmpty())
        return;
    if (key == QLatin1String("savePhysical")) {
        Pattern* pattern = FirstShownPattern();
        if (pattern == nullptr)
            return;
        // The stop here and the start after the panel refresh form a pair around the file access.
        // An early return added between them would leave the timer stopped.
        if (m_MainFrame != nullptr)
            m_MainFrame->RefreshViewsAndStopTimer();
        pattern->GetPhysicalProperty().WriteFile(path);
        RefreshPanel();
        if (m_MainFrame != nullptr)
            m_MainFrame->RefreshViewsAndStartTimer();
        return;
    }
    // Reached with the two simulation keys only, since the fabric branch has returned.
    auto* simulation = FirstShownAs<SimulationProperties>();
    if (simulation == nullptr)
        return;
    if (key == QLatin1String("SaveSimulationProperty")) {
        if (m_MainFrame != nullptr)
            m_MainFrame->RefreshViewsAndStopTimer();
        simulation->Save(path);
        RefreshPanel();
        if (m_MainFrame != nullptr)
            m_MainFrame->RefreshViewsAndStartTimer();
        return;
    }
    // The remaining key is the load. It replaces values in place without an undo record, and the
    // refresh is what brings the loaded values into the rows.
    simulation->Load(path);
    RefreshPanel();
}

void PropertyPanels::EditTextureMap(int kind, const QString& path)
{
    for (MatMesh* mesh : MapTargets())
        SetMeshTexture(*mesh, kind, path);
    Redraw3D();
    Redraw2D();
}

void PropertyPanels::EditBaseTexture(const QString& path)
{
    // Sorts the selection by type: meshes get the texture at once, patterns are collected so that
    // the editor receives them in one call.
    std::vector<TextureShape2D*> patterns;
    for (Element* element : m_PanelElements) {
        if (auto* mesh = dynamic_cast<MatMesh*>(element))
            SetMeshTexture(*mesh, TextureKindPattern, path);
        else if (auto* pattern = dynamic_cast<Pattern*>(element))
            patterns.push_back(pattern);
    }
    // The patterns go through the editor, which records its own undo.
    PatternEditor* editor = UndoEditor();
    // The test for patterns matters for the deletion as well: DeleteTexture takes no list, so
    // without the test clearing the row for a mesh alone would also call on the editor to delete.
    if (!patterns.empty() && editor != nullptr) {
        if (path.isEmpty()) {
            editor->DeleteTexture();
        } else if (!editor->LoadTexture(patterns, path, true)) {
            // The row shows the base texture the patterns still have.
            for (Element* element : m_PanelElements) {
                // Plain meshes are left out. When several elements have a base texture, the row
                // ends up with the path of the last one, as each turn of the loop overwrites it.
                const bool patternOrPiece
                    = dynamic_cast<PatternMatMesh*>(element) != nullptr || dynamic_cast<Pattern*>(element) != nullptr;
                Material* material = patternOrPiece ? element->GetMaterial() : nullptr;
                if (const Texture* texture = material != nullptr ? material->FindTexture(TextureKindPattern) : nullptr)
                    m_ImagePathManager->setValue(Key("GlobalMap"), texture->GetImagePath(), kSuppressed);
            }
        }
    }
    Redraw3D();
    Redraw2D();
}

void PropertyPanels::LoadFabricFile(const QString& path)
{
    if (path.isEmpty())
        return;
    const std::vector<Pattern*> patterns = PatternTargets();
    // Tested before the file is read, so that no error message appears for an edit without
    // targets.
    if (patterns.empty())
        return;
    // Read into a local object first: the patterns are touched only after the whole file has been
    // accepted.
    PatternPhysicalProperty fabric;
    if (!fabric.ReadFile(path)) {
        // Not the default fabric on every pattern: nothing is applied.
        ShowMessageBox(QCoreApplication::translate("TandrelKeldar", "Failed to open the fabric file %1").arg(path),
            MessageBoxWarning);
        return;
    }
    SetValuesWithUndo<Pattern, PatternPhysicalProperty>(
        patterns, &Pattern::GetPhysicalProperty, &Pattern::SetPhysicalProperty, fabric);
    RefreshPanel();
}

// A rule returns true when the key is its own, even if it changed nothing, such as for an index
// out of range; that ends the search. EditBoardChoice comes last, so its result is not needed.
void PropertyPanels::valueChanged(QtProperty* property, int value)
{
    const QString key = m_PropertyToKey.value(property);
    if (key.isEmpty() || !m_bPanelReady)
        return;
    if (EditMaterialSlider(key, value) || EditSimulationChoice(key, value) || EditPatternChoice(key, value)
        || EditArrangementSlider(key, value) || EditFoldAndLineSlider(key, value))
        return;
    EditBoardChoice(key, value);
}

// The branches choose only an accessor pair and a converted value, and the one call at the end
// serves all four rows. A new row needs its pair and its conversion, and its key must not fall
// into the else.
bool PropertyPanels::EditMaterialSlider(const QString& key, int value)
{
    using Access = std::pair<float (Material::*)() const, void (Material::*)(float)>;
    Access access;
    float v = 0.0f;
    if (key == QLatin1String("Shininess")) {
        access = {&Material::GetShininess, &Material::SetShininess};
        v = static_cast<float>(value);
    } else if (key == QLatin1String("TextureMaterialAmbientIntensity")) {
        access = {&Material::GetAmbientIntensity, &Material::SetAmbientIntensity};
        // Brings 0..255 to 0..1: 51 becomes 0.2. The float divisor keeps the fraction.
        v = static_cast<float>(value) / 255.0f;
    } else if (key == QLatin1String("TextureMaterialDiffuseIntensity")) {
        access = {&Material::GetDiffuseIntensity, &Material::SetDiffuseIntensity};
        v = static_cast<float>(value) / 255.0f;
    } else if (key == QLatin1String("Alpha")) {
        access = {&Material::GetAlpha, &Material::SetAlpha};
        v = FromPercent(value);
    } else {
        return false;
    }
    // The last argument asks for an undo record. It is false while the slider is held, and true
    // for a change made without holding it.
    SetValuesWithUndo<Material, float>(MaterialTargets(), access.first, access.second, v, !m_SliderPressed);
    Redraw3D();
    return true;
}

bool PropertyPanels::EditSimulationChoice(const QString& key, int value)
{
    if (key == QLatin1String("BackgroundTextureWidth")) {
        if (auto* editor = FirstShownAs<PatternEditor>()) {
            // The lower limit is applied before the conversion to unsigned; without it -1 would
            // turn into 4294967295.
            editor->SetBackgroundTextureWidth(static_cast<std::uint32_t>(std::max(value, 1)));
            if (m_MainFrame != nullptr)
                m_MainFrame->ShowElementProperty(editor);
            Redraw2D();
        }
        return true;
    }
    static const char* const kKeys[] = {"SMPINDEX", "SubStepCount", "Number of CPU in Use", "CGFinishingCondition",
        "CGIterationCount", "SelfColIterationCount"};
    // Past this test the key is one of the six, which is why the final else below can stand for
    // SelfColIterationCount. A key added to the list without its own branch would set that count.
    if (std::none_of(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return key == QLatin1String(k); }))
        return false;
    // Without a simulation object the key still counts as handled. The changes below go straight
    // to the object or the library and push no undo record from here.
    auto* simulation = FirstShownAs<SimulationProperties>();
    if (simulation == nullptr)
        return true;
    const auto count = static_cast<unsigned>(std::max(value, 0));
    if (key == QLatin1String("SMPINDEX")) {
        // Tests value and not count: an enum without a choice gives -1, which count has already
        // raised to 0, and that would apply the first preset.
        if (value >= 0)
            g_Library.ApplySimulationPreset(count);
        RefreshPanel();
    } else if (key == QLatin1String("SubStepCount")) {
        simulation->SetSubStepCount(count);
    } else if (key == QLatin1String("Number of CPU in Use")) {
        simulation->SetCpuCount(count);
    } else if (key == QLatin1String("CGFinishingCondition")) {
        simulation->GetSolverProperties().m_CGFinishingCondition
            = value != 0 ? DeforZelmProperties::CGStopAtResidual : DeforZelmProperties::CGStopAfterIterations;
    } else if (key == QLatin1String("CGIterationCount")) {
        simulation->SetCGIterationCount(count);
    } else {
        simulation->SetSelfCollisionIterationCount(count);
    }
    return true;
}

bool PropertyPanels::EditPatternChoice(const QString& key, int value)
{
    if (key == QLatin1String("PhysicalPropertyName")) {
        const std::vector<Pattern*> patterns = PatternTargets();
        const std::vector<PatternPhysicalProperty>& presets = g_Library.GetPhysicalPropertyPresets();
        // The sign is tested before the cast, because a negative index converted to size_t would
        // become a huge number.
        if (value >= 0 && static_cast<std::size_t>(value) < presets.size())
            SetValuesWithUndo<Pattern, PatternPhysicalProperty>(
                patterns, &Pattern::GetPhysicalProperty, &Pattern::SetPhysicalProperty, presets[value]);
        // Runs for an invalid index too, so the rows go back to what the patterns hold.
        UpdatePhysicalPropertyPanel(patterns);
    } else if (key == QLatin1String("Layer")) {
        SetValuesWithUndo<Pattern, std::int32_t>(
            PatternTargets(), &Pattern::GetLayer, &Pattern::OnLayerChanged, value, !m_SliderPressed);
    } else if (key == QLatin1String("ArrangementName")) {
        const ElementVector<Arrangement*>& points = g_Library.GetArrangements();
        if (value >= 0 && static_cast<std::size_t>(value) < points.Size()) {
            // The patterns are written from this copy and not from the library's own object.
            const Arrangement point = *points[value];
            SetValuesWithUndo<Pattern, Arrangement>(
                PatternTargets(), [](Pattern& pattern) { return pattern.GetArrangement(); }, &Pattern::SetArrangement,
                point);
        }
        Redraw3D();
        RefreshPanel();
    } else if (key == QLatin1String("ArrangementType")) {
        // The row index is stored unchanged, so the order of the names in the catalogue fixes the
        // numbers: 0 is flat, 1 is curved.
        SetValuesWithUndo<Pattern, std::int32_t>(
            PatternTargets(), &Pattern::GetArrangementType, &Pattern::SetArrangementType, value);
        if (ClothController* cloth = g_Library.GetClothController()) {
            cloth->UpdateRenderData(true);
            Redraw3D();
        }
    } else if (key == QLatin1String("ArrangementAngle")) {
        // Shifts 0..360 to -180..180: position 270 gives 90, and position 180 gives 0.
        SetValuesWithUndo<Pattern, float>(PatternTargets(), &Pattern::GetArrangementAngle,
            &Pattern::SetArrangementAngle, static_cast<float>(value - 180), !m_SliderPressed);
        Redraw3D();
    } else if (key == QLatin1String("ClothPressureSlider")) {
        EditClothPressureSlider(value);
    } else {
        return false;
    }
    return true;
}

void PropertyPanels::EditClothPressureSlider(int position)
{
    const float pressure = SliderPositionToValue(QStringLiteral("ClothPressureSlider"), position);
    // The value row follows without its own rule, so that the edit is one
    // record however it was made (a drag records at the release).
    if (!m_PanelElements.empty())
        m_DoubleManager->setValue(Key("ClothPressure"), pressure, kSuppressed);
    SetValuesWithUndo<Pattern, float>(
        PatternTargets(), &Pattern::GetClothPressure, &Pattern::OnClothPressureChanged, pressure, !m_SliderPressed);
    // Comes after the patterns have the new pressure, so that the update works from the new
    // values.
    UpdateClothProperties();
}

// One table serves six keys. Each line pairs a pattern row with the point row for the same
// quantity, and both use the same conversion. The first match redraws and returns, so a key must
// occur once in the table.
bool PropertyPanels::EditArrangementSlider(const QString& key, int value)
{
    using PointAccess = std::pair<float (Arrangement::*)() const, void (Arrangement::*)(float)>;
    using ListAccess = std::pair<float (*)(const PatternList&), void (*)(const PatternList&, float)>;
    struct Row {
        const char* patternKey;
        const char* pointKey;
        PointAccess point;
        // Access to a whole pattern list as if it were one object: the getter gives a single
        // average, and the setter takes one number for the list.
        ListAccess list;
        float (*convert)(int);
    };
    static const Row kRows[] = {
        {"ArrangementArcLength", "ArcLength", {&Arrangement::GetPositionX, &Arrangement::SetPositionX},
            {&AverageArrangementPositionX, &PatternList::ShiftArrangementPositionX}, &PositionOfRow},
        {"ArrangementNormalizedHeight", "NormalizedHeight", {&Arrangement::GetPositionY, &Arrangement::SetPositionY},
            {&AverageArrangementPositionY, &PatternList::ShiftArrangementPositionY}, &PositionOfRow},
        {"ArrangementOffset", "Offset", {&Arrangement::GetOffset, &Arrangement::SetOffset},
            {&AverageArrangementOffset, &PatternList::ShiftArrangementOffset}, &OffsetOfRow},
    };
    const bool record = !m_SliderPressed;
    for (const Row& row : kRows) {
        if (key == QLatin1String(row.patternKey)) {
            std::vector<Arrangement*> points;
            // True selects the list form, with m_ArrangementPatterns as the sole target and one
            // old value in the record. False edits the gathered points one by one, giving them all
            // the same value.
            if (GatherArrangementPositionTargets(points))
                SetValuesWithUndo<PatternList, float>(
                    {&m_ArrangementPatterns}, row.list.first, row.list.second, row.convert(value), record);
            else
                SetValuesWithUndo<Arrangement, float>(
                    points, row.point.first, row.point.second, row.convert(value), record);
        } else if (key == QLatin1String(row.pointKey)) {
            SetValuesWithUndo<Arrangement, float>(
                ArrangementTargets(), row.point.first, row.point.second, row.convert(value), record);
        } else {
            continue;
        }
        Redraw3D();
        return true;
    }
    return false;
}

// The elasticity ratio differs from the two angles: the edit goes through
// SetSelectedRubberBandRatio, while the undo record keeps the complete ratio list of each shape
// and puts it back as a whole.
bool PropertyPanels::EditFoldAndLineSlider(const QString& key, int value)
{
    const bool record = !m_SliderPressed;
    const float fold = Shape2D::FoldAngleToValue(static_cast<float>(value));
    if (key == QLatin1String("RestAngle"))
        SetValuesWithUndo<SeamLinePair, float>(
            SeamTargets(), &SeamLinePair::GetFoldValue, &SeamLinePair::SetFoldValue, fold, record);
    else if (key == QLatin1String("InnerRestAngle"))
        SetValuesWithUndo<Shape2D, float>(
            InnerShapeTargets(), &Shape2D::GetFoldValue, &Shape2D::SetFoldValue, fold, record);
    else if (key == QLatin1String("RubberBandRatio"))
        SetLineValuesWithUndo<float>(ShapeTargets(), &Shape2D::GetRubberBandRatios,
            &Shape2D::SetSelectedRubberBandRatio, &Shape2D::SetRubberBandRatios, FromPercent(value), record);
    else
        return false;
    return true;
}

bool PropertyPanels::EditBoardChoice(const QString& key, int value)
{
    if (key == QLatin1String("NameTFMap0") || key == QLatin1String("NameTFMap1")) {
        // The joint is stored by name, not by index, so the index is looked up in the names the
        // row holds now. An index outside them changes nothing, and the refresh below restores the
        // row.
        const QStringList joints = m_EnumManager->enumNames(PropertyOfKey(key));
        if (value >= 0 && value < joints.size()) {
            if (key == QLatin1String("NameTFMap0"))
                SetValuesWithUndo<Pan, QString>(
                    PanTargets(), &Pan::GetFirstJointName, &Pan::SetFirstJointName, joints[value]);
            else
                SetValuesWithUndo<Pan, QString>(
                    PanTargets(), &Pan::GetSecondJointName, &Pan::SetSecondJointName, joints[value]);
        }
        RefreshPanel();
        Redraw3D();
    } else if (key == QLatin1String("ArrangementBoard")) {
        const ElementVector<Pan*>& boards = g_Library.GetPans();
        // The board, too, is stored by name; the index counts in the library's list and is checked
        // against its size before use.
        if (value >= 0 && static_cast<std::size_t>(value) < boards.Size())
            SetValuesWithUndo<Arrangement, QString>(
                ArrangementTargets(), &Arrangement::GetBoardName, &Arrangement::SetBoardName, boards[value]->GetName());
        Redraw3D();
        RefreshPanel();
    } else if (key == QLatin1String("Wind Type")) {
        if (auto* wind = FirstShownAs<WindController>()) {
            // Written directly into the first shown wind controller, without an undo record.
            wind->WindProperties::m_Type = value != 0 ? WindProperties::Planar : WindProperties::Spherical;
            Redraw3D();
        }
    } else {
        return false;
    }
    return true;
}

} // namespace Tandrel
