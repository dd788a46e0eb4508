// The catalogue of the property panels: every group and row with its key,
// label, manager, range, decimals and enum names, built once by
// PropertyPanels::BuildPropertyTrees. Rows are appended in table order, so
// the tables read in display order.
#include "Panels/PropertyPanels.h"

#include "Cloth/SimulationProperties.h"
#include "Ingredient/Scene/Library.h"
#include "PropertyBrowser/Managers/QtBoolPropertyManager.h"
#include "PropertyBrowser/Managers/QtColorPropertyManager.h"
#include "PropertyBrowser/Managers/QtDoublePropertyManager.h"
#include "PropertyBrowser/Managers/QtEnumPropertyManager.h"
#include "PropertyBrowser/Managers/QtFilePropertyManager.h"
#include "PropertyBrowser/Managers/QtGroupPropertyManager.h"
#include "PropertyBrowser/Managers/QtIntPropertyManager.h"
#include "PropertyBrowser/Managers/QtStringPropertyManager.h"

#include <QCoreApplication>

#include <limits>
#include <span>

namespace Tandrel {

namespace {

// Builds the property panels out of constant tables. A row names the manager that creates its
// property, and its flags decide how it is labelled, limited and attached; a group entry ties a
// label and a key to one table. BuildPropertyTrees walks the groups in order, creates the
// properties, registers them by key or, without a key, by group and label, and hands the finished
// group to one of the two browsers. Placement depends on the rows before: a heading must precede
// its InSubGroup rows, and a Child row needs an attached row ahead of it. The edit rules compare
// the keys as text, so a key changed here must change there too.
enum class Manager {
    Double,
    SliderDouble,
    FabricSave,
    FabricLoad,
    SimulationSave,
    SimulationLoad,
    String,
    ImagePath,
    Color,
    Enum,
    Bool,
    SliderInt,
    Int,
    Group,
};

// Unscoped, so that flags combine with | into the plain unsigned of Row::flags; Child |
// PlainLabel, for instance, is 32 | 2 = 34.
enum RowFlag : unsigned {
    // Disables the property in the browser, so the user cannot edit it; code can still set its
    // value through the manager.
    ReadOnly = 1u << 0,
    // The label is shown as written, not translated.
    PlainLabel = 1u << 1,
    // The label is translated in the generic object context.
    ObjectContext = 1u << 2,
    // A sub-group heading; the InSubGroup rows after it go under it.
    SubGroup = 1u << 3,
    // Needs an earlier SubGroup row in the same table, because the parent pointer is still null
    // before the first heading.
    InSubGroup = 1u << 4,
    // A child of the last row that is neither a child nor detached.
    Child = 1u << 5,
    // Created and keyed, but attached to nothing and shown nowhere.
    Detached = 1u << 6,
    // Set by Ranged itself. Without it the minimum and maximum of a row are not read and the
    // manager's own limits stay in force.
    HasRange = 1u << 7,
    // The enum names are translated.
    TranslatedNames = 1u << 8,
    // The enum names are those of the scene root's simulation presets.
    SimulationPresetNames = 1u << 9,
};

// Negative, so that 0 remains a real precision: the stiffness rows ask for 0 decimals, while a row
// holding -1 keeps the manager's default.
const int kNoDecimals = -1;
// The upper bound of rows without a practical limit. It suits Double rows only: integer rows cast
// their bounds to int, and this value is far outside that range.
const double kLargestFloat = std::numeric_limits<float>::max();

// A row owns nothing: its texts are pointers and its enum names a span, so whatever they refer to
// must live as long as the tables. String literals and the name arrays below do.
struct Row {
    // Null for a row that no edit rule handles. Keys share one map across all groups, so a key
    // used twice would leave just the later row reachable by it.
    const char* key;
    const char* label;
    Manager manager;
    unsigned flags = 0;
    // Both bounds are stored as double whatever the manager; for integer rows they are cut to int
    // when the range is set.
    double minimum = 0;
    double maximum = 0;
    int decimals = kNoDecimals;
    std::span<const char* const> enumNames = {};
};

constexpr Row Plain(const char* key, const char* label, Manager manager, unsigned flags = 0)
{
    return Row {key, label, manager, flags};
}

// Decimals come before flags, so a row that needs flags but no precision has to spell out
// kNoDecimals, as the intensity rows do.
constexpr Row Ranged(const char* key, const char* label, Manager manager, double minimum, double maximum,
    int decimals = kNoDecimals, unsigned flags = 0)
{
    return Row {key, label, manager, flags | HasRange, minimum, maximum, decimals};
}

// The two zeros fill the bounds and are no range: HasRange is not set, so they are not applied.
constexpr Row WithDecimals(const char* key, const char* label, int decimals, unsigned flags = 0)
{
    return Row {key, label, Manager::Double, flags, 0, 0, decimals};
}

// With an empty name list the row gets no names during the build, unless SimulationPresetNames
// supplies them from the library.
constexpr Row Choice(const char* key, const char* label, std::span<const char* const> names, unsigned flags = 0)
{
    return Row {key, label, Manager::Enum, flags, 0, 0, kNoDecimals, names};
}

// The slider row of a fabric quantity (a position) and its value row.
constexpr Row SliderRow(const char* key, const char* label)
{
    // Of the three zeros the first two are unused bounds, but the last is a real setting: 0
    // decimals makes a position a whole number where the manager supports decimals.
    return Row {key, label, Manager::SliderDouble, InSubGroup, 0, 0, 0};
}

// Child hangs the value under the nearest attached row above, which is its slider. The two rows
// must therefore stay next to each other, slider first; another attached row between them would
// take the value row over.
constexpr Row ValueRow(const char* key, const char* label, double minimum, double maximum, int decimals)
{
    return Ranged(key, label, Manager::Double, minimum, maximum, decimals, Child | PlainLabel);
}

using M = Manager;

// The order carries meaning: EditSimulationChoice reads position 0 as stopping after the
// iterations and the other position as stopping at the residual.
const char* const kFinishingConditions[] = {"Iteration", "Residual"};
// The order carries meaning here too: EditBoardChoice stores position 0 as spherical and the other
// as planar.
const char* const kWindTypes[] = {"Spherical", "Planar"};
// The macro merely marks the texts for the translation tools. They are translated while the tree
// is built, which is why the row using them carries TranslatedNames.
const char* const kArrangementTypes[]
    = {QT_TRANSLATE_NOOP("TandrelKeldar", "Flat"), QT_TRANSLATE_NOOP("TandrelKeldar", "Curved")};

// The ID row has no key, so it is registered as "baseInfo/ID", and a change of it would not reach
// an edit rule.
const Row kInfoRows[] = {
    Plain(nullptr, "ID", M::String, ReadOnly | ObjectContext),
    Plain("Name", "Name", M::String, ObjectContext),
    Plain("ElmentType", "Element type", M::String, ReadOnly),
};

// Keys with spaces are compared literally, like the others. The time step and the residual show
// six decimals because their lower bound, 0.000001, would read as zero with fewer.
const Row kSimulationRows[] = {
    Choice("SMPINDEX", "Preset", {}, ObjectContext | SimulationPresetNames),
    Plain("LoadSimulationProperty", "Load", M::SimulationLoad),
    Plain("SaveSimulationProperty", "Save", M::SimulationSave),
    Ranged("TimeStep", "Time Step", M::Double, 0.000001, 100, 6),
    Ranged("SubStepCount", "Number of Simulation", M::Int, 1, 50),
    Choice("CGFinishingCondition", "CG Finishing Condition", kFinishingConditions),
    Ranged("CGIterationCount", "CG Iteration Count", M::Int, 1, 200),
    Ranged("CGResidual", "CG Residual", M::Double, 0.000001, 1, 6),
    Ranged("SelfColIterationCount", "Self-Collision Iteration Count", M::Int, 1, 10),
    Ranged("AirDamping", "Air Damping", M::Double, 0, kLargestFloat, 1),
    Plain("Gravity", "Gravity", M::Double),
    Plain("Ground Collision", "Ground Collision", M::Bool),
    Plain("Ground Height", "Ground Height", M::Double),
    Ranged("Number of CPU in Use", "Number of CPU in Use", M::Int, 1, 1000000),
    Plain("Avatar-Cloth Collision Detection (Triangle-Vertex)", "Avatar-Cloth Collision Detection (Triangle-Vertex)",
        M::Bool),
    Plain("Avatar-Cloth Collision Detection (Vertex-Triangle)", "Avatar-Cloth Collision Detection (Vertex-Triangle)",
        M::Bool),
    Plain("Self-Collision Detection (Vertex-Triangle)", "Self-Collision Detection (Vertex-Triangle)", M::Bool),
    Plain("Self-Collision Detection (Edge-Edge)", "Self-Collision Detection (Edge-Edge)", M::Bool),
    Plain("Proximity Detection (Vertex-Triangle)", "Proximity Detection (Vertex-Triangle)", M::Bool),
    Plain("Proximity Detection (Edge-Edge)", "Proximity Detection (Edge-Edge)", M::Bool),
    Plain("InsertSectionResolution", "Intersection Resolution", M::Bool),
    Plain("Layer-based Collision Detection", "Layer-based Collision Detection", M::Bool),
    WithDecimals("Self Collision Avoidance Stiffness", "Self Collision Avoidance Stiffness", 6),
};

// Limits written in a label are just text. The ones enforced are the two numbers of the row, so a
// changed range means changing both.
const Row kWindRows[] = {
    Plain("Wind Active", "Active", M::Bool),
    Choice("Wind Type", "Type", kWindTypes, ObjectContext),
    Plain("Wind Strength", "Strength", M::Double),
    Ranged("Wind Decay", "Decay [0~100]", M::Double, 0, 100),
    Ranged("Wind Frequency", "Frequency (s)", M::Double, 0, 100000),
    Ranged("Wind Turbulence", "Turbulence [0~100]", M::Double, 0, 100),
};

const Row kMatrixRows[] = {
    Plain("matrix0", "Row 0", M::String, ReadOnly),
    Plain("matrix1", "Row 1", M::String, ReadOnly),
    Plain("matrix2", "Row 2", M::String, ReadOnly),
};

const Row kAvatarRows[] = {
    Ranged("AvatarSkinOffset", "Skin Offset [0~100]", M::Double, 0, 100, 1),
    Ranged("AvatarStaticFriction", "Static Friction Coefficient [0.0~1.0]", M::Double, 0, 1, 2),
    Ranged("AvatarKineticFriction", "Kinetic Friction Coefficient [0.0~1.0]", M::Double, 0, 1, 2),
};

// The board row starts without names, and EditBoardChoice uses its index as a position in the
// library's board list; names filled in later must follow that list's order. The sliders run from
// 0 to 100 with 50 as zero, converted by the edit rule.
const Row kArrangementRows[] = {
    Choice("ArrangementBoard", "Arrangement BV", {}),
    Ranged("ArcLength", "X", M::SliderInt, 0, 100),
    Ranged("NormalizedHeight", "Y", M::SliderInt, 0, 100),
    Ranged("Offset", "Offset", M::SliderInt, 0, 100),
};

// Label and key may differ, as in the last row, where RadiusZ is shown as "Radius Y". Code that
// looks for a row has to go by the key.
const Row kPanRows[] = {
    Choice("NameTFMap0", "Joint Name 0", {}),
    Choice("NameTFMap1", "Joint Name 1", {}),
    WithDecimals("Height", "Height", 9),
    Plain("RadiusX", "Radius X", M::Double),
    Plain("RadiusZ", "Radius Y", M::Double),
};

const Row kMaterialRows[] = {
    Plain("MatAmbient", "Ambient Color", M::Color),
    Plain("MatDiffuse", "Diffuse Color", M::Color),
    Plain("MatSpecular", "Specular Color", M::Color),
};

const Row kMatShapeRows[] = {
    Plain("ShapeVertexCount", "Vertex Count", M::SliderInt, ReadOnly),
    Plain("ShapeElementCount", "Element Count (triangle, quad,...)", M::SliderInt, ReadOnly),
    Plain("Controller", "Controller", M::String, ReadOnly),
};

const Row kMatMeshRows[] = {
    Plain("MeshTypeString", "Mesh Type", M::String, ReadOnly),
    Plain("MeshElementCount", "Element Count (triangle, quad,...)", M::SliderInt, ReadOnly),
    Plain("IndexMeshUnified", "Optimized for Rendering", M::Bool, ReadOnly),
};

const Row kSelectionMeshRows[] = {
    Plain("PickedVertexIndex", "Vertex Index", M::SliderInt, ReadOnly),
    Plain("PickedTriangleIndex", "Triangle Index", M::SliderInt, ReadOnly),
};

const Row kShape2DRows[] = {
    Plain("ShapeIndex", "Index", M::String, ReadOnly),
    Plain("ShapeLength", "Perimeter", M::String, ReadOnly),
    WithDecimals("InnerBKScale", "Fold Strength", 1),
    Ranged("InnerRestAngle", "Fold Angle", M::SliderInt, 0, 360),
    Plain("RenderFolded", "Fold Rendering", M::Bool),
};

// The ratio is a percentage here and a fraction in the shape: 40 in the row is stored as 0.4.
const Row kSelectedLineRows[] = {
    Plain("SelectedLineLength", "Length", M::String, ReadOnly),
    Plain("IsRubberBand", "Elastic", M::Bool),
    Plain("RubberBandK", "Elasticity Strength", M::Double),
    Ranged("RubberBandRatio", "Elasticity Ratio", M::SliderInt, 0, 100),
};

const Row kPatternRows[] = {
    Ranged("PatternEdgeLength", "Particle Distance", M::Double, 1, 700, 1),
};

// The orientation runs from 0 to 360 but is stored shifted by 180 degrees, so the middle of the
// slider is angle zero.
const Row kPatternArrangementRows[] = {
    Choice("ArrangementName", "Arrangement Point", {}),
    Choice("ArrangementType", "Shape Type", kArrangementTypes, TranslatedNames),
    Ranged("ArrangementArcLength", "Position X", M::SliderInt, 0, 100),
    Ranged("ArrangementNormalizedHeight", "Position Y", M::SliderInt, 0, 100),
    Ranged("ArrangementOffset", "Offset", M::SliderInt, 0, 100),
    Ranged("ArrangementAngle", "Orientation", M::SliderInt, 0, 360),
    Plain("UpDownReverse", "Vertical Reverse", M::Bool),
    Plain("LeftRightReverse", "Horizontal Reverse", M::Bool),
};

// The two intensity rows both end up under "Color". It is the last attached row that is not a
// child, and the detached "Ambient Color" between them does not take its place. An attached row
// inserted there would become the parent of "Diffuse Intensity".
const Row kPatternMaterialRows[] = {
    Plain("GlobalMap", "Texture", M::ImagePath),
    Plain("TextureMaterialBaseColor", "Color", M::Color),
    Ranged("TextureMaterialAmbientIntensity", "Ambient Intensity", M::SliderInt, 0, 255, kNoDecimals, Child),
    Plain("TextureMaterialAmbient", "Ambient Color", M::Color, Detached),
    Ranged("TextureMaterialDiffuseIntensity", "Diffuse Intensity", M::SliderInt, 0, 255, kNoDecimals, Child),
    Plain("TextureMaterialDiffuse", "Diffuse Color", M::Color, Detached),
    Plain("AmbientMap", "Ambient Map", M::ImagePath),
    Plain("DiffuseMap", "Diffuse Map", M::ImagePath),
    Plain("TextureMaterialSpecular", "Specular Color", M::Color),
    Plain("SpecularMap", "Specular Map", M::ImagePath),
    Ranged("Shininess", "Shininess", M::SliderInt, 0, 128),
    Plain("Emission", "Emission Color", M::Color),
    Plain(nullptr, "Transparency Type", M::String, ReadOnly),
    Plain("TransparentMap", "Transparent Map", M::ImagePath),
    Ranged("Alpha", "Opacity", M::SliderInt, 0, 100),
};

// Single-precision bounds, widened to double as the rows store them.
const double kSmallestDamping = 0.000001f;
const double kSmallestDensity = 0.000001f;
// Written as a float on purpose of the comparison: a float property sitting exactly on the limit
// widens to this same double, whereas the double literal 0.2259 differs slightly and could shut
// the limit value out.
const double kLargestDensity = 0.2259f;
const double kStiffnessLimit = 1000000000;

// Two headings divide the table: the slider and value pairs follow "Detail", the single rows
// follow "Etc". Value rows do not carry InSubGroup, since their parent is the slider and not the
// heading. The pressure slider differs from the other sliders: it is an integer row with its own
// range, so its edits arrive at the integer rules.
const Row kPhysicalRows[] = {
    Choice("PhysicalPropertyName", "Preset", {}),
    Plain("loadPhysical", "Load", M::FabricLoad),
    Plain("savePhysical", "Save", M::FabricSave),
    Plain(nullptr, "Detail", M::Group, SubGroup),
    SliderRow("SuKSlider", "Stretch - Weft"),
    ValueRow("SuK", "Stiffness (g/s2)", 0, kStiffnessLimit, 0),
    SliderRow("SvKSlider", "Stretch - Warp"),
    ValueRow("SvK", "Stiffness (g/s2)", 0, kStiffnessLimit, 0),
    SliderRow("HKSlider", "Shear"),
    ValueRow("HK", "Stiffness (g/s2)", 0, kStiffnessLimit, 0),
    SliderRow("BuKSlider", "Bending - Weft"),
    ValueRow("BuK", "", 0, kStiffnessLimit, 0),
    SliderRow("BvKSlider", "Bending - Warp"),
    ValueRow("BvK", "", 0, kStiffnessLimit, 0),
    SliderRow("BLRSlider", "Buckling Ratio"),
    ValueRow("BLR", "Length Ratio [0~1]", 0, 1, 2),
    SliderRow("BucklingStiffnessSlider", "Buckling Stiffness"),
    ValueRow("BucklingStiffness", "[0~1]", 0, 1, 2),
    SliderRow("IDSSlider", "Internal Damping"),
    ValueRow("IDS", "", kSmallestDamping, 1, 6),
    SliderRow("Density1Slider", "Density"),
    ValueRow("Density1", "(g/mm2)", kSmallestDensity, kLargestDensity, 6),
    SliderRow("ClothFrictionSlider", "Friction Coefficient"),
    ValueRow("ClothFriction", "[0~1]", 0, 1, 2),
    Ranged("ClothPressureSlider", "Pressure", M::SliderInt, -100, 100, kNoDecimals, InSubGroup),
    ValueRow("ClothPressure", "", -100, 100, 2),
    Plain(nullptr, "Etc", M::Group, SubGroup),
    Ranged("Lu", "Shrinkage - Weft", M::Double, 0.01, 10, 2, InSubGroup),
    Ranged("Lv", "Shrinkage - Warp", M::Double, 0.01, 10, 2, InSubGroup),
    Ranged("Thickness", "Thickness (Simulation)", M::Double, 0.1, kLargestFloat, 1, InSubGroup),
    Ranged("VisualThickness", "Thickness (Rendering)", M::Double, 0.1, kLargestFloat, 1, InSubGroup),
    Ranged("Layer", "Layer", M::SliderInt, 0, 100, kNoDecimals, InSubGroup),
    Plain("Simulation Active", "Active", M::Bool, InSubGroup),
};

const Row kLightRows[] = {
    Plain(nullptr, "Light Type", M::String, ReadOnly),
    Plain("LightPositionDir", "Position/Direction", M::String, ReadOnly),
    Plain("AttachedOnCamera", "Attached on Camera", M::Bool, ReadOnly),
    Plain("MaterialAmbient", "Ambient Color", M::Color),
    Plain("MaterialDiffuse", "Diffuse Color", M::Color),
    Plain("MaterialSpecular", "Specular Color", M::Color),
};

// The width has no range here; EditSimulationChoice raises anything below 1 to 1 before it reaches
// the editor.
const Row kBackgroundRows[] = {
    Plain("BackgroundTextureWidth", "Width", M::Int),
    Plain("BackGroundTextureHeight", "Height", M::SliderInt, ReadOnly),
    Plain("ShowBackgroundTexture", "View", M::Bool),
};

const Row kGridRows[] = {
    Plain("ShowGrid", "Show Grid", M::Bool),
    Plain("ActivateGrid", "Activate Grid", M::Bool),
    WithDecimals("GridSize", "Unit Distance (mm)", 1),
};

const Row kKeyMoveRows[] = {
    WithDecimals("KeyMoveUnitDistance", "Stepping Distance (mm)", 1),
};

const Row kSeamLinePairRows[] = {
    WithDecimals("BKScale", "Fold Strength", 1),
    Ranged("RestAngle", "Fold Angle", M::SliderInt, 0, 360),
    Plain("ShowSeamLine", "Show", M::Bool),
    Plain("ActiveSeamLine", "Active", M::Bool),
};

// The two seam lines of a pair share these rows; none has a key.
const Row kSeamLineRows[] = {
    Plain(nullptr, "Shape ID", M::SliderInt, ReadOnly),
    Plain(nullptr, "Starting Line ID", M::SliderInt, ReadOnly),
    Plain(nullptr, "Ending Line ID", M::SliderInt, ReadOnly),
    WithDecimals(nullptr, "Starting Position (Ratio)", 2, ReadOnly),
    WithDecimals(nullptr, "Ending Position (Ratio)", 2, ReadOnly),
    Plain(nullptr, "Length", M::String, ReadOnly),
};

// The position rows follow the sub-group but lack InSubGroup, so they attach to the main group
// again. Membership comes from the flag, not from the place in the table alone.
const Row kTextureRows[] = {
    Plain("TextureAngle", "Angle", M::Double),
    Plain(nullptr, "Texture Size", M::Group, SubGroup),
    Plain("TextureScaleX", "Width", M::Double, InSubGroup),
    Plain("TextureScaleY", "Height", M::Double, InSubGroup),
    Plain("ConstrainProportions", "Lock Aspect Ratio", M::Bool, InSubGroup),
    Plain("TexturePositionX", "Position X", M::Double),
    Plain("TexturePositionY", "Position Y", M::Double),
};

// Labels repeat ("Shape", "Material" and "Arrangement" each occur twice), so the key is what
// identifies a group.
struct GroupEntry {
    const char* label;
    // Also the prefix for rows without a key. It keeps the two seam groups apart although they
    // share a table: "firstSeamLine/Length" and "secondSeamLine/Length".
    const char* key;
    bool fabric;
    // Read for groups of the basic browser; a fabric group is added with true whatever stands
    // here.
    bool expanded;
    std::span<const Row> rows;
};

// In creation order: the basic browser lists 1-15 and 18-24, the fabric
// browser 16, 17 and 25.
const GroupEntry kGroups[] = {
    {"Info", "baseInfo", false, false, kInfoRows},
    {"Simulation Property", "simulationProperty", false, true, kSimulationRows},
    {"Wind Property", "Wind", false, true, kWindRows},
    {"Matrix", "matrix", false, false, kMatrixRows},
    {"Avatar", "Avatar", false, true, kAvatarRows},
    {"Arrangement", "Arrangement", false, true, kArrangementRows},
    {"Arrangement BV", "pan", false, true, kPanRows},
    {"Material", "meterial", false, true, kMaterialRows},
    {"Shape", "matShape", false, false, kMatShapeRows},
    {"Mesh", "matMesh", false, false, kMatMeshRows},
    {"Selection", "selectionMesh", false, false, kSelectionMeshRows},
    {"Shape", "2dshape", false, true, kShape2DRows},
    {"Selected Line", "selectLine", false, true, kSelectedLineRows},
    {"Pattern", "pattern", false, true, kPatternRows},
    {"Arrangement", "patternArrangeMent", false, true, kPatternArrangementRows},
    {"Material", "patternMaterial", true, true, kPatternMaterialRows},
    {"Physical Properties", "patternMatCCon", true, true, kPhysicalRows},
    {"Light", "light", false, true, kLightRows},
    {"Background", "backgroundTexture", false, true, kBackgroundRows},
    {"Grid", "grid", false, true, kGridRows},
    {"Arrow Key Movement", "keyMove", false, true, kKeyMoveRows},
    {"Seam Lines", "seamLinePair", false, true, kSeamLinePairRows},
    {"Seam #1", "firstSeamLine", false, true, kSeamLineRows},
    {"Seam #2", "secondSeamLine", false, true, kSeamLineRows},
    {"Texture Transformation", "TextureRoot", true, true, kTextureRows},
};

// Labels of the panels go through the main window's translation context.
QString PanelText(const char* text)
{
    // Returns the text itself when no translation exists. The context must match the one in the
    // QT_TRANSLATE_NOOP marks above, or those names would stay untranslated.
    return QCoreApplication::translate("TandrelKeldar", text);
}

// PlainLabel is tested first and wins if a row carries both label flags; with neither, the main
// window's context applies.
QString RowLabel(const Row& row)
{
    if (row.flags & PlainLabel)
        return QString::fromUtf8(row.label);
    if (row.flags & ObjectContext)
        return QObject::tr(row.label);
    return PanelText(row.label);
}

} // namespace

// Must run after the managers exist, as their pointers are used unchecked, and after the library
// has its simulation presets. It clears nothing first: a second run would create a second set of
// properties and point the keys at the new ones.
void PropertyPanels::BuildPropertyTrees()
{
    // The switch has no default, so that a compiler can warn when a new Manager value lacks a
    // case. Group leaves the switch and shares the final return, which also gives every path a
    // result.
    const auto managerOf = [this](Manager manager) -> QtAbstractPropertyManager* {
        switch (manager) {
        case Manager::Double:
            return m_DoubleManager;
        case Manager::SliderDouble:
            return m_SliderDoubleManager;
        case Manager::FabricSave:
            return m_FabricSaveManager;
        case Manager::FabricLoad:
            return m_FabricLoadManager;
        case Manager::SimulationSave:
            return m_SimulationSaveManager;
        case Manager::SimulationLoad:
            return m_SimulationLoadManager;
        case Manager::String:
            return m_StringManager;
        case Manager::ImagePath:
            return m_ImagePathManager;
        case Manager::Color:
            return m_ColorManager;
        case Manager::Enum:
            return m_EnumManager;
        case Manager::Bool:
            return m_BoolManager;
        case Manager::SliderInt:
            return m_SliderIntManager;
        case Manager::Int:
            return m_IntManager;
        case Manager::Group:
            break;
        }
        return m_GroupManager;
    };

    for (const GroupEntry& entry : kGroups) {
        const QString groupKey = QString::fromLatin1(entry.key);
        QtProperty* group = m_GroupManager->addProperty(PanelText(entry.label));
        m_Groups[groupKey] = group;
        // Both pointers start anew with each group, so a row cannot land under a heading or a row
        // of the group before.
        QtProperty* subGroup = nullptr;
        QtProperty* anchor = nullptr;
        for (const Row& row : entry.rows) {
            QtAbstractPropertyManager* manager = managerOf(row.manager);
            QtProperty* property = manager->addProperty(RowLabel(row));
            // Each cast gives null for a manager of another kind. One loop can thus serve every
            // manager, and decimals or ranges on a row whose manager has neither are passed over.
            auto* doubles = qobject_cast<QtDoublePropertyManager*>(manager);
            auto* ints = qobject_cast<QtIntPropertyManager*>(manager);
            if (doubles != nullptr && row.decimals != kNoDecimals)
                doubles->setDecimals(property, row.decimals);
            if (row.flags & HasRange) {
                if (doubles != nullptr)
                    doubles->setRange(property, row.minimum, row.maximum);
                else if (ints != nullptr)
                    ints->setRange(property, static_cast<int>(row.minimum), static_cast<int>(row.maximum));
            }
            if (row.flags & ReadOnly)
                property->setEnabled(false);
            if (row.manager == Manager::Enum) {
                QStringList names;
                if (row.flags & SimulationPresetNames) {
                    // The names are read at this moment; presets the library gains later do not
                    // show up until the names are set again.
                    for (const SimulationProperties& preset : g_Library.GetSimulationPresets())
                        names << preset.GetPresetName();
                }
                for (const char* name : row.enumNames)
                    names << ((row.flags & TranslatedNames) ? PanelText(name) : QString::fromUtf8(name));
                if (!names.isEmpty())
                    m_EnumManager->setEnumNames(property, names);
            }
            if (row.key != nullptr) {
                const QString key = QString::fromLatin1(row.key);
                m_PropertyToKey[property] = key;
                m_KeyToProperty[key] = property;
            } else {
                // Uses the untranslated label, so the name of the row is the same in every
                // language, for example "patternMatCCon/Detail".
                m_UnkeyedRows[groupKey + QLatin1Char('/') + QString::fromUtf8(row.label)] = property;
            }
            // Leaves after the registration, so the property can still be found by its key, and
            // before the anchor changes, so a following Child row keeps its parent.
            if (row.flags & Detached)
                continue;
            // A child does not become the anchor itself, which lets several children follow one
            // parent.
            if (row.flags & Child) {
                anchor->addSubProperty(property);
                continue;
            }
            // A heading lacks InSubGroup and so goes under the group; being attached, it then
            // replaces the earlier heading for the rows that follow.
            QtProperty* parent = (row.flags & InSubGroup) ? subGroup : group;
            parent->addSubProperty(property);
            anchor = property;
            if (row.flags & SubGroup)
                subGroup = property;
        }
        if (entry.fabric)
            AddToFabricBrowser(group, groupKey, true);
        else
            AddToBasicBrowser(group, groupKey, entry.expanded);
    }
    // No table row creates this property, so it is null after a build.
    m_BlendColorProperty = nullptr;
}

} // namespace Tandrel
