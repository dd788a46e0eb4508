// The panel refresh: which groups fit the shown elements, their rows loaded
// from the objects, and the rows marked whose value differs between the
// elements. Values go in with their change announced; the edit handlers
// ignore them while m_bPanelReady is false, so a refresh never edits.
#include "Panels/PropertyPanels.h"

#include "Panels/PanelValues.h"
#include "Avatar/Avatar.h"
#include "Cloth/SimulationProperties.h"
#include "Form/TandrelKeldarClass.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View2DBase.h"
#include "Ingredient/Content/Arrangement.h"
#include "Ingredient/Content/IndexedMesh.h"
#include "Ingredient/Content/Light.h"
#include "Ingredient/Content/Material.h"
#include "Ingredient/Content/MatMesh.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Content/Pan.h"
#include "Ingredient/Content/PatternMatMesh.h"
#include "Ingredient/Content/Shape.h"
#include "Ingredient/Content/Source.h"
#include "Ingredient/Content/WindController.h"
#include "Ingredient/Scene/Controller.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Lines/Line.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Seams/SeamLinePair.h"
#include "PatternEditor/Shapes/TextureShape2D.h"
#include "PropertyBrowser/Managers/QtBoolPropertyManager.h"
#include "PropertyBrowser/Managers/QtColorPropertyManager.h"
#include "PropertyBrowser/Managers/QtDoublePropertyManager.h"
#include "PropertyBrowser/Managers/QtEnumPropertyManager.h"
#include "PropertyBrowser/Managers/QtFilePropertyManager.h"
#include "PropertyBrowser/Managers/QtIntPropertyManager.h"
#include "PropertyBrowser/Managers/QtStringPropertyManager.h"
#include "PropertyBrowser/Tree/QtTreePropertyBrowser.h"

#include <QAction>
#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace Tandrel {

namespace {

// Last argument of the managers' setValue in the row setters; false lets the change be announced.
const bool kAnnounced = false;

// Uses the translation context "TandrelKeldar", the same one under which the transparency colour
// row gets its label.
QString PanelText(const char* text)
{
    return QCoreApplication::translate("TandrelKeldar", text);
}

template <typename Value> bool Mixed(const std::set<Value>& values)
{
    return values.size() > 1;
}

// A "%1 %2 %3 %4" matrix row: the first three rows of the column-major
// local matrix, three decimals each.
QString MatrixRow(const mat4& matrix, int row)
{
    QString text = QStringLiteral("%1 %2 %3 %4");
    // Each arg() call replaces the lowest marker still left, so the columns fill from left to
    // right. Row 1 reads the elements 1, 5, 9 and 13.
    for (int column = 0; column < 4; ++column)
        text = text.arg(static_cast<double>(matrix[row + 4 * column]), 1, 'f', 3, QLatin1Char(' '));
    return text;
}

// "…mm" with one decimal.
QString Millimetres(float length, const char* unit)
{
    // The unit is appended as given, so a caller that joins several lengths passes it with a
    // trailing space. 12.34 with "mm" gives "12.3mm".
    return QString::number(static_cast<double>(length), 'f', 1) + QLatin1String(unit);
}

} // namespace

QColor ColourOfRgb(const vec3& rgb)
{
    // Cuts instead of rounding, so 0.5 becomes 127. The clamp keeps values outside 0..1 valid for
    // QColor: 1.2 would be 306 and becomes 255.
    const auto channel = [](float value) { return std::clamp(static_cast<int>(255.0f * value), 0, 255); };
    return QColor(channel(rgb.x), channel(rgb.y), channel(rgb.z), 255);
}

QColor ColourOfRgb(const vec4& rgba)
{
    // The fourth component is dropped and the result is opaque, so two colours that differ only
    // there compare as equal.
    return ColourOfRgb(vec3(rgba.x, rgba.y, rgba.z));
}

// Returns channels from 0 to 1, so 51 becomes 0.2. The colour's own alpha is not carried over.
vec3 RgbOfColour(const QColor& colour)
{
    return vec3(static_cast<float>(colour.red()) / 255.0f, static_cast<float>(colour.green()) / 255.0f,
        static_cast<float>(colour.blue()) / 255.0f);
}

vec4 RgbaOfColour(const QColor& colour)
{
    const vec3 rgb = RgbOfColour(colour);
    // The fourth component is fixed at 1, whatever alpha the colour has.
    return vec4(rgb.x, rgb.y, rgb.z, 1.0f);
}

int PercentOf(float value)
{
    // Rounds to the nearest percent, so 0.256 gives 26. A plain cast could fall one short, since
    // 0.01 has no exact float form.
    return static_cast<int>(std::lround(value / 0.01f));
}

// Either mark is enough, and an empty list gives false. ShowShape2D uses the answer to decide
// whether the line group appears.
bool AnyItemFlagged(const std::vector<Line*>& lines)
{
    for (const Line* line : lines) {
        if (line->IsPicked() || line->IsSelected())
            return true;
    }
    return false;
}

// Shorthand that turns a literal key into the QString the lookup needs.
QtProperty* PropertyPanels::Key(const char* key) const
{
    return PropertyOfKey(QString::fromLatin1(key));
}

// For rows that have no key. They are found by their label within a group, so the label here must
// match the text the row was registered under.
QtProperty* PropertyPanels::Unkeyed(const char* groupKey, const char* label) const
{
    return UnkeyedRow(QString::fromLatin1(groupKey), QString::fromUtf8(label));
}

// Changes visibility only. Rows in a hidden group keep their old values until a later refresh
// loads them.
void PropertyPanels::ShowGroup(const char* groupKey, bool visible)
{
    SetPropertyVisible(Group(QString::fromLatin1(groupKey)), visible);
}

// Finds the manager through the row itself. A null row or a row of another type fails the cast and
// is left alone, so a wrong key or setter shows up only as a row that does not change.
void PropertyPanels::SetDoubleRow(QtProperty* property, double value)
{
    if (auto* manager
        = property != nullptr ? qobject_cast<QtDoublePropertyManager*>(property->propertyManager()) : nullptr)
        manager->setValue(property, value, kAnnounced);
}

void PropertyPanels::SetIntRow(QtProperty* property, int value)
{
    if (auto* manager
        = property != nullptr ? qobject_cast<QtIntPropertyManager*>(property->propertyManager()) : nullptr)
        manager->setValue(property, value, kAnnounced);
}

// Like SetDoubleRow, but this manager's setValue is called without the announce argument.
void PropertyPanels::SetBoolRow(QtProperty* property, bool value)
{
    if (auto* manager
        = property != nullptr ? qobject_cast<QtBoolPropertyManager*>(property->propertyManager()) : nullptr)
        manager->setValue(property, value);
}

void PropertyPanels::SetTextRow(QtProperty* property, const QString& text)
{
    if (auto* manager
        = property != nullptr ? qobject_cast<QtStringPropertyManager*>(property->propertyManager()) : nullptr)
        manager->setValue(property, text, kAnnounced);
}

// Goes straight to m_ColorManager without checking the row's type, so the row passed must be one
// of that manager's.
void PropertyPanels::SetColourRow(QtProperty* property, const QColor& colour)
{
    if (property != nullptr)
        m_ColorManager->setValue(property, colour, kAnnounced);
}

// The index counts within the names last given to SetEnumNames, so a row whose names change must
// get them first.
void PropertyPanels::SetEnumRow(QtProperty* property, int index)
{
    if (property != nullptr)
        m_EnumManager->setValue(property, index, kAnnounced);
}

void PropertyPanels::SetEnumNames(QtProperty* property, const QStringList& names)
{
    if (property != nullptr)
        m_EnumManager->setEnumNames(property, names);
}

// For load and save rows, which act as commands and should not keep a file name on display. The
// manager passed must be the one that owns the row.
void PropertyPanels::BlankFileRow(QtProperty* property, QtFilePropertyManager* manager)
{
    if (property == nullptr)
        return;
    manager->setValue(property, property->valueText());
    // A row can have an item in either browser, so both maps are asked; a row without an item
    // gives null and is skipped.
    if (QtBrowserItem* item = m_BasicBrowserItems.value(property, nullptr))
        m_BasicBrowser->clearValueText(item);
    if (QtBrowserItem* item = m_FabricBrowserItems.value(property, nullptr))
        m_FabricBrowser->clearValueText(item);
}

// Refreshes the whole panel. The first element decides most groups, and the show methods read the
// other elements from m_PanelElements, which is why the list is stored before they run. Each
// method hides its own groups when the element does not fit, so nothing from the previous
// selection stays visible.
void PropertyPanels::UpdatePropertyBrowser(const std::vector<Element*>& elements)
{
    // The caller may pass m_PanelElements itself to reload the current selection; the copy is then
    // skipped.
    if (&elements != &m_PanelElements)
        m_PanelElements = elements;
    // With nothing to show, all groups are hidden and the rows are left as they are. This return
    // must stay before the front() call, which needs a non-empty list.
    if (m_PanelElements.empty()) {
        for (auto it = m_GroupToKey.cbegin(); it != m_GroupToKey.cend(); ++it)
            SetPropertyVisible(it.key(), false);
        return;
    }
    // Stays false until the last row is loaded. An early return added between here and the line
    // that sets it back would leave the edit handlers ignoring the user.
    m_bPanelReady = false;
    Element& first = *m_PanelElements.front();
    ShowInfo(first);
    ShowSimulation(first);
    ShowWind(first);
    ShowMatrixAndAvatar(first);
    ShowArrangementPoint(first);
    ShowBoard(first);
    ShowMaterial(first);
    ShowRenderShape(first);
    // The indices the 2D shape rows show are current.
    if (PatternEditor* editor = UndoEditor())
        editor->UpdateChildIndices();
    ShowShape2D(first);
    Pattern* pattern = nullptr;
    // ShowMesh also picks the pattern, through its reference argument, so it has to run before
    // ShowPattern. It may load a mesh's material too, which ShowPattern then replaces with that of
    // the pattern.
    const MatMesh* mesh = ShowMesh(first, pattern);
    ShowPattern(pattern, mesh != nullptr);
    ShowLight(first);
    ShowEditorSettings(first);
    ShowTexturePlacement(first);
    ShowSeam(first);
    m_bPanelReady = true;
    Redraw2D();
    Redraw3D();
}

void PropertyPanels::ShowInfo(Element& first)
{
    // This row has no key and is found by its label.
    SetTextRow(Unkeyed("baseInfo", "ID"), QString::number(first.GetId()));
    SetTextRow(Key("Name"), first.GetName());
    SetTextRow(Key("ElmentType"), first.GetTypeName());
    ShowGroup("baseInfo", true);
}

// Follows the scheme of the other show methods: cast the element, show the group only if the cast
// worked, and return before touching any row otherwise.
void PropertyPanels::ShowSimulation(Element& first)
{
    auto* simulation = dynamic_cast<SimulationProperties*>(&first);
    ShowGroup("simulationProperty", simulation != nullptr);
    if (simulation == nullptr)
        return;
    const QString& preset = simulation->GetPresetName();
    // Keeps the form's simulation actions in step with the preset. A preset with another name
    // leaves their check marks alone, and without a form this step is skipped.
    if (m_Form != nullptr) {
        if (preset == QLatin1String("Complete"))
            m_Form->actionComplete_Simulation->setChecked(true);
        else if (preset == QLatin1String("Normal"))
            m_Form->actionNormal_Simulation->setChecked(true);
        else if (preset == QLatin1String("Best"))
            m_Form->actionBest_Simulation->setChecked(true);
    }
    SetEnumRow(Key("SMPINDEX"), g_Library.FindSimulationPreset(preset));
    BlankFileRow(Key("LoadSimulationProperty"), m_SimulationLoadManager);
    BlankFileRow(Key("SaveSimulationProperty"), m_SimulationSaveManager);

    const DeforZelmProperties& solver = simulation->GetSolverProperties();
    SetDoubleRow(Key("TimeStep"), simulation->GetFrameTime());
    SetIntRow(Key("SubStepCount"), static_cast<int>(simulation->GetSubStepCount()));
    // The row has two choices, so any non-zero condition selects the second.
    SetEnumRow(Key("CGFinishingCondition"), solver.m_CGFinishingCondition != 0 ? 1 : 0);
    SetIntRow(Key("CGIterationCount"), solver.m_CGIterationCount);
    SetDoubleRow(Key("CGResidual"), solver.m_CGResidual);
    SetIntRow(Key("SelfColIterationCount"), solver.m_SelfCollisionIterationCount);
    SetDoubleRow(Key("AirDamping"), solver.m_AirDamping);
    // Only the vertical component of the gravity vector has a row.
    SetDoubleRow(Key("Gravity"), solver.m_Gravity.y);
    SetBoolRow(Key("Ground Collision"), solver.m_GroundCollision);
    SetDoubleRow(Key("Ground Height"), solver.m_GroundHeight);
    SetIntRow(Key("Number of CPU in Use"), static_cast<int>(simulation->GetCpuCount()));
    SetBoolRow(Key("Avatar-Cloth Collision Detection (Triangle-Vertex)"), solver.m_AvatarTriangleVertex);
    SetBoolRow(Key("Avatar-Cloth Collision Detection (Vertex-Triangle)"), solver.m_AvatarVertexTriangle);
    SetBoolRow(Key("Self-Collision Detection (Vertex-Triangle)"), solver.m_SelfCollisionVertexTriangle);
    SetBoolRow(Key("Self-Collision Detection (Edge-Edge)"), solver.m_SelfCollisionEdgeEdge);
    SetBoolRow(Key("Proximity Detection (Vertex-Triangle)"), solver.m_ProximityVertexTriangle);
    SetBoolRow(Key("Proximity Detection (Edge-Edge)"), solver.m_ProximityEdgeEdge);
    SetBoolRow(Key("InsertSectionResolution"), solver.m_IntersectionResolution);
    SetBoolRow(Key("Layer-based Collision Detection"), solver.m_LayerBasedCollision);
    SetDoubleRow(Key("Self Collision Avoidance Stiffness"), solver.m_AvoidanceStiffness);
}

void PropertyPanels::ShowWind(Element& first)
{
    auto* wind = dynamic_cast<WindController*>(&first);
    ShowGroup("Wind", wind != nullptr);
    if (wind == nullptr)
        return;
    // The qualified name reads the member that belongs to the WindProperties base class.
    SetBoolRow(Key("Wind Active"), wind->WindProperties::m_Active);
    SetEnumRow(Key("Wind Type"), wind->WindProperties::m_Type);
    SetDoubleRow(Key("Wind Strength"), wind->m_Strength);
    SetDoubleRow(Key("Wind Decay"), wind->m_Decay);
    SetDoubleRow(Key("Wind Frequency"), wind->m_Frequency);
    SetDoubleRow(Key("Wind Turbulence"), wind->m_Turbulence);
}

// Handles two groups from one cast: each transform node shows its matrix, and the avatar group
// appears only when that node is also a skin root of the avatar.
void PropertyPanels::ShowMatrixAndAvatar(Element& first)
{
    auto* node = dynamic_cast<Transformer3D*>(&first);
    ShowGroup("matrix", node != nullptr);
    if (node != nullptr) {
        // The fourth row of the matrix is not shown.
        const char* rows[] = {"matrix0", "matrix1", "matrix2"};
        for (int row = 0; row < 3; ++row)
            SetTextRow(Key(rows[row]), MatrixRow(node->GetLocalMatrix(), row));
    }
    const Avatar& avatar = g_Library.GetAvatar();
    // The null test comes first, so IsSkinRoot is asked only about a real node.
    const bool skinRoot = node != nullptr && avatar.IsSkinRoot(node);
    ShowGroup("Avatar", skinRoot);
    if (!skinRoot)
        return;
    SetDoubleRow(Key("AvatarSkinOffset"), avatar.GetSkinOffset());
    // The highlight comes from the avatar, which reports whether its parts share one value; the
    // shown elements are not compared here.
    SetPropertyHighlight(Key("AvatarSkinOffset"), !avatar.IsSkinOffsetUniform());
    SetDoubleRow(Key("AvatarStaticFriction"), avatar.GetStaticFriction());
    SetPropertyHighlight(Key("AvatarStaticFriction"), !avatar.IsStaticFrictionUniform());
    SetDoubleRow(Key("AvatarKineticFriction"), avatar.GetKineticFriction());
    SetPropertyHighlight(Key("AvatarKineticFriction"), !avatar.IsKineticFrictionUniform());
}

// Links an arrangement point to its board by name, in the same way as UpdateArrangementProperties
// links a pattern to its point.
void PropertyPanels::ShowArrangementPoint(Element& first)
{
    auto* point = dynamic_cast<Arrangement*>(&first);
    ShowGroup("Arrangement", point != nullptr);
    if (point == nullptr)
        return;
    QStringList names;
    int match = -1;
    const ElementVector<Pan*>& boards = g_Library.GetPans();
    for (std::size_t i = 0; i < boards.Size(); ++i) {
        names << boards[i]->GetName();
        // No break after a match, so among boards of the same name the last one is taken.
        if (boards[i]->GetName() == point->GetBoardName())
            match = static_cast<int>(i);
    }
    // Comes after the boards, so a board's index in the library is also its index in the row.
    names << QStringLiteral("not assigned");
    QtProperty* board = Key("ArrangementBoard");
    SetEnumNames(board, names);
    const bool matched = match >= 0;
    for (const char* key : {"ArcLength", "NormalizedHeight", "Offset"})
        SetPropertyVisible(Key(key), matched);
    // Without a board the position rows are hidden, and only the "not assigned" entry is selected.
    if (!matched) {
        SetEnumRow(board, static_cast<int>(names.size()) - 1);
        return;
    }
    SetEnumRow(board, match);
    // Position 0 shows as 50 and each hundredth moves it by one: -0.2 gives 50 - 20 = 30.
    SetIntRow(Key("ArcLength"), 50 - static_cast<int>(-100.0f * point->GetPositionX()));
    SetIntRow(Key("NormalizedHeight"), 50 - static_cast<int>(-100.0f * point->GetPositionY()));
    // Cuts to a whole number before adding 100, so -0.5 becomes 0 and shows 50. The pattern's
    // offset row adds first and would show 49 for the same offset, so the two formulas are not
    // interchangeable.
    SetIntRow(Key("Offset"), (static_cast<int>(point->GetOffset()) + 100) / 2);
}

void PropertyPanels::ShowBoard(Element& first)
{
    auto* board = dynamic_cast<Pan*>(&first);
    ShowGroup("pan", board != nullptr);
    if (board == nullptr)
        return;
    // The map is ordered by name, so the joints are listed alphabetically and not in the order of
    // the skeleton.
    std::map<QString, Transformer3D*> skeleton;
    g_Library.GetAvatar().VisitSkinRootAll(skeleton);
    QStringList joints;
    for (const auto& [name, node] : skeleton) {
        if (node->GetType() == ElementTypeJoint)
            joints << name;
    }
    const std::pair<const char*, QString> rows[] = {
        {"NameTFMap0", board->GetFirstJointName()},
        {"NameTFMap1", board->GetSecondJointName()},
    };
    for (const auto& [key, jointName] : rows) {
        QtProperty* row = Key(key);
        SetEnumNames(row, joints);
        // indexOf gives -1 for a joint that is not in the list; the row's index is then not set.
        const int index = static_cast<int>(joints.indexOf(jointName));
        if (index >= 0)
            SetEnumRow(row, index);
    }
    SetDoubleRow(Key("Height"), board->GetHeight());
    SetDoubleRow(Key("RadiusX"), board->GetRadiusX());
    SetDoubleRow(Key("RadiusZ"), board->GetRadiusZ());
}

void PropertyPanels::ShowMaterial(Element& first)
{
    auto* material = dynamic_cast<Material*>(&first);
    ShowGroup("meterial", material != nullptr);
    if (material == nullptr)
        return;
    using Colour = const vec4& (Material::*)() const;
    const std::pair<const char*, Colour> rows[] = {
        {"MatAmbient", &Material::GetAmbient},
        {"MatDiffuse", &Material::GetDiffuse},
        {"MatSpecular", &Material::GetSpecular},
    };
    for (const auto& [key, colour] : rows) {
        // The first material's colour is the reference for the others; comparing it with itself in
        // the loop does no harm.
        const vec4& shown = (material->*colour)();
        bool uniform = true;
        for (Element* element : m_PanelElements) {
            auto* other = dynamic_cast<Material*>(element);
            // The stored colours are compared exactly, not in their 0..255 form. An element that
            // is not a material also counts as a difference.
            uniform = uniform && other != nullptr && (other->*colour)() == shown;
        }
        SetPropertyHighlight(Key(key), !uniform);
        // When the colours differ, the row shows black instead of any one material's colour, in
        // addition to the highlight.
        SetColourRow(Key(key), uniform ? ColourOfRgb(shown) : QColor(0, 0, 0, 255));
    }
}

// Shows the counts of a render shape and the kind of controller its geometry belongs to.
void PropertyPanels::ShowRenderShape(Element& first)
{
    auto* shape = dynamic_cast<MatShape*>(&first);
    ShowGroup("matShape", shape != nullptr);
    if (shape == nullptr)
        return;
    const Shape* geometry = shape->GetShape();
    int vertexCount = 0;
    const Controller* controller = nullptr;
    if (geometry != nullptr) {
        // A negative index means that the geometry has no position source; the vertex count then
        // stays 0.
        if (geometry->GetPositionSource() >= 0) {
            if (const Source* positions = geometry->GetSource(geometry->GetPositionSource()))
                vertexCount = static_cast<int>(positions->GetCount());
        }
        controller = geometry->GetOwnerController();
    }
    SetIntRow(Key("ShapeVertexCount"), vertexCount);
    SetIntRow(Key("ShapeElementCount"), static_cast<int>(shape->GetPrimitiveCount()));
    if (controller == nullptr)
        SetTextRow(Key("Controller"), PanelText("None"));
    else if (controller->GetType() == ElementTypeSkinController)
        SetTextRow(Key("Controller"), PanelText("Skin"));
    else if (controller->GetType() == ElementTypeClothController)
        SetTextRow(Key("Controller"), PanelText("Cloth"));
}

// Covers all listed 2D shapes at once: index and length are joined into one text, the inner shape
// rows show one shape with highlights, and the line group combines the picked lines of all shapes.
void PropertyPanels::ShowShape2D(Element& first)
{
    Shape2D* shape = dynamic_cast<Shape2D*>(&first);
    // Inner rows apply only to shapes of the type ElementType2DShape; other classes derived from
    // Shape2D fill the index and length rows only.
    Shape2D* inner = shape != nullptr && shape->GetType() == ElementType2DShape ? shape : nullptr;
    std::vector<Shape2D*> shapes;
    std::vector<Shape2D*> innerShapes;
    for (Element* element : m_PanelElements) {
        auto* listed = dynamic_cast<Shape2D*>(element);
        if (listed == nullptr)
            continue;
        shapes.push_back(listed);
        if (listed->GetType() == ElementType2DShape)
            innerShapes.push_back(listed);
    }
    // When the first element is no 2D shape, the last one in the list stands in for it. The same
    // rule picks the inner shape below.
    if (shape == nullptr && !shapes.empty())
        shape = shapes.back();
    if (inner == nullptr && !innerShapes.empty())
        inner = innerShapes.back();
    if (shape == nullptr) {
        ShowGroup("2dshape", false);
        ShowGroup("selectLine", false);
        return;
    }
    QString indices;
    QString lengths;
    for (Shape2D* listed : shapes) {
        // Each shape adds its number and a space, so shapes 3 and 5 read "3 5 ". The lengths
        // follow the same order.
        indices += QString::number(listed->GetIndexInParent()) + QLatin1Char(' ');
        lengths += Millimetres(listed->GetOutlineLength(), "mm ");
    }
    SetTextRow(Key("ShapeIndex"), indices);
    SetTextRow(Key("ShapeLength"), lengths);

    for (const char* key : {"InnerBKScale", "InnerRestAngle", "RenderFolded"})
        SetPropertyVisible(Key(key), inner != nullptr);
    if (inner != nullptr) {
        std::set<float> scales;
        std::set<int> angles;
        for (Shape2D* listed : innerShapes) {
            scales.insert(listed->GetInnerBendingScale());
            // Collected as whole angles, the form the row shows, so fold values that lead to the
            // same angle are not marked as different.
            angles.insert(Shape2D::FoldValueToAngle(listed->GetFoldValue()));
        }
        SetDoubleRow(Key("InnerBKScale"), inner->GetInnerBendingScale());
        SetPropertyHighlight(Key("InnerBKScale"), Mixed(scales));
        SetIntRow(Key("InnerRestAngle"), Shape2D::FoldValueToAngle(inner->GetFoldValue()));
        SetPropertyHighlight(Key("InnerRestAngle"), Mixed(angles));
        SetBoolRow(Key("RenderFolded"), inner->IsFolded());
    }

    const LineList& lines = shape->GetLineList();
    // Only the lines of the chosen shape decide whether the group appears, while the loop below
    // gathers from all listed shapes.
    const bool flagged = AnyItemFlagged(std::vector<Line*>(lines.begin(), lines.end()));
    ShowGroup("selectLine", flagged);
    if (flagged) {
        float selectedLength = 0.0f;
        std::set<bool> elastic;
        std::set<float> stiffness;
        std::set<int> ratios;
        for (Shape2D* listed : shapes) {
            selectedLength += listed->GetSelectedLinesLength();
            for (const Line* line : listed->GetLineList()) {
                // Picked lines alone supply the rubber band rows. A selected but unpicked line can
                // open the group and still leave the three sets empty.
                if (!line->IsPicked())
                    continue;
                elastic.insert(line->IsRubberBand());
                stiffness.insert(line->GetRubberBandStiffness());
                // Stored as a percentage, so ratios that round to the same number count as equal.
                ratios.insert(PercentOf(line->GetRubberBandRatio()));
            }
        }
        SetTextRow(Key("SelectedLineLength"), Millimetres(selectedLength, "mm"));
        // The smallest value of each set; an empty set keeps the row.
        SetPropertyHighlight(Key("IsRubberBand"), Mixed(elastic));
        // In a mixed set false sorts before true, so the box shows unchecked together with the
        // highlight.
        if (!elastic.empty())
            SetBoolRow(Key("IsRubberBand"), *elastic.begin());
        SetPropertyHighlight(Key("RubberBandK"), Mixed(stiffness));
        if (!stiffness.empty())
            SetDoubleRow(Key("RubberBandK"), *stiffness.begin());
        SetPropertyHighlight(Key("RubberBandRatio"), Mixed(ratios));
        if (!ratios.empty())
            SetIntRow(Key("RubberBandRatio"), *ratios.begin());
    }
    ShowGroup("2dshape", true);
}

// Returns the mesh to show and hands the pattern back through the reference. The two can come from
// different elements: the mesh from the first one and the pattern from further down the list.
MatMesh* PropertyPanels::ShowMesh(Element& first, Pattern*& pattern)
{
    MatMesh* mesh = dynamic_cast<MatMesh*>(&first);
    pattern = dynamic_cast<Pattern*>(&first);
    // If the first element is no pattern, the last pattern in the list is taken.
    if (pattern == nullptr) {
        for (Element* element : m_PanelElements) {
            if (auto* listed = dynamic_cast<Pattern*>(element))
                pattern = listed;
        }
    }
    // A pattern shown alone still gets the mesh groups, filled from its own mesh.
    if (mesh == nullptr && pattern != nullptr)
        mesh = pattern->GetMatMesh();
    ShowGroup("matMesh", mesh != nullptr);
    ShowGroup("selectionMesh", mesh != nullptr);
    if (mesh == nullptr) {
        ShowGroup("patternMaterial", false);
        return nullptr;
    }
    const IndexedMesh* indexed = mesh->GetMesh();
    // A render mesh may have no indexed mesh; its three rows then keep their values while the
    // picked rows are still loaded.
    if (indexed != nullptr) {
        SetTextRow(Key("MeshTypeString"), indexed->GetKindName());
        SetIntRow(Key("MeshElementCount"), static_cast<int>(indexed->GetPrimitiveCount()));
        SetBoolRow(Key("IndexMeshUnified"), indexed->IsUnified());
    }
    SetIntRow(Key("PickedVertexIndex"), mesh->GetPickedVertex());
    SetIntRow(Key("PickedTriangleIndex"), mesh->GetPickedTriangle());
    // A cloth mesh does not load its material here. The group is hidden for now, and ShowPattern
    // shows it again if there is a pattern with a material.
    if (dynamic_cast<PatternMatMesh*>(mesh) != nullptr)
        ShowGroup("patternMaterial", false);
    else if (Material* material = mesh->GetMaterial())
        UpdateMaterialProperties(*material, *mesh);
    return mesh;
}

// Must run after ShowMesh, which supplies both arguments.
void PropertyPanels::ShowPattern(Pattern* pattern, bool meshShown)
{
    for (const char* key : {"pattern", "patternArrangeMent", "patternMatCCon"})
        ShowGroup(key, pattern != nullptr);
    if (pattern == nullptr) {
        // With a mesh on display the material group is left as ShowMesh set it, since it may hold
        // that mesh's material.
        if (!meshShown)
            ShowGroup("patternMaterial", false);
        return;
    }
    PatternList patterns(false);
    std::set<float> distances;
    // Collects all listed patterns, because the arrangement rows show averages over them and the
    // edge length is compared between them.
    for (Element* element : m_PanelElements) {
        if (auto* listed = dynamic_cast<Pattern*>(element)) {
            patterns.PushBack(listed);
            distances.insert(listed->GetMeshResolution());
        }
    }
    SetDoubleRow(Key("PatternEdgeLength"), pattern->GetMeshResolution());
    SetPropertyHighlight(Key("PatternEdgeLength"), Mixed(distances));
    UpdateArrangementProperties(pattern->GetArrangement(), patterns);
    // Replaces what ShowMesh may have loaded, so a pattern's material takes precedence over that
    // of a mesh.
    if (Material* material = pattern->GetMaterial())
        UpdateMaterialProperties(*material, *pattern);
    // Comes last and shows the physical property group, whose highlights read the panel elements
    // again.
    UpdatePatternProperties(*pattern);
}

void PropertyPanels::ShowLight(Element& first)
{
    auto* light = dynamic_cast<Light*>(&first);
    ShowGroup("light", light != nullptr);
    if (light == nullptr)
        return;
    const vec4 position = light->GetGLPosition();
    // As in OpenGL, w tells the two kinds apart: with w at 1 the vector is a position, otherwise
    // it is treated as a direction.
    SetTextRow(
        Unkeyed("light", "Light Type"), position.w != 1.0f ? PanelText("Directional Light") : PanelText("Point Light"));
    SetTextRow(Key("LightPositionDir"),
        QStringLiteral("%1, %2, %3")
            .arg(static_cast<double>(position.x), 0, 'f', 0)
            .arg(static_cast<double>(position.y), 0, 'f', 0)
            .arg(static_cast<double>(position.z), 0, 'f', 0));
    SetBoolRow(Key("AttachedOnCamera"), light->IsEyeFixed());
    SetColourRow(Key("MaterialAmbient"), ColourOfRgb(light->GetAmbient()));
    SetColourRow(Key("MaterialDiffuse"), ColourOfRgb(light->GetDiffuse()));
    SetColourRow(Key("MaterialSpecular"), ColourOfRgb(light->GetSpecular()));
}

void PropertyPanels::ShowEditorSettings(Element& first)
{
    auto* editor = dynamic_cast<PatternEditor*>(&first);
    // The three groups belong to the pattern editor and appear or disappear together.
    for (const char* key : {"backgroundTexture", "grid", "keyMove"})
        ShowGroup(key, editor != nullptr);
    if (editor == nullptr)
        return;
    SetIntRow(Key("BackgroundTextureWidth"), static_cast<int>(editor->GetBackgroundTextureWidth()));
    SetIntRow(Key("BackGroundTextureHeight"), static_cast<int>(editor->GetBackgroundTextureHeight()));
    SetBoolRow(Key("ShowBackgroundTexture"), editor->GetShowBackgroundTexture());
    SetBoolRow(Key("ShowGrid"), editor->GetViewGrid());
    SetBoolRow(Key("ActivateGrid"), editor->IsGridActive());
    SetDoubleRow(Key("GridSize"), editor->GetGridSize());
    SetDoubleRow(Key("KeyMoveUnitDistance"), editor->GetKeyMoveUnitDistance());
}

void PropertyPanels::ShowTexturePlacement(Element& first)
{
    auto* shape = dynamic_cast<TextureShape2D*>(&first);
    // A shape without a texture is treated like an element of another kind, so the group is hidden
    // and the rows are not touched.
    Texture* texture = shape != nullptr ? shape->GetTexture() : nullptr;
    ShowGroup("TextureRoot", texture != nullptr);
    if (texture == nullptr)
        return;
    std::set<float> positionsX, positionsY, scalesX, scalesY, angles;
    std::set<bool> locks;
    for (Element* element : m_PanelElements) {
        auto* listed = dynamic_cast<TextureShape2D*>(element);
        // Shapes without a texture are skipped, so their placement values cannot cause a
        // highlight.
        if (listed == nullptr || listed->GetTexture() == nullptr)
            continue;
        positionsX.insert(listed->GetTexturePositionX());
        positionsY.insert(listed->GetTexturePositionY());
        scalesX.insert(listed->GetTextureScaleX());
        scalesY.insert(listed->GetTextureScaleY());
        angles.insert(listed->GetTextureAngle());
        locks.insert(listed->GetConstrainProportions());
    }
    // Pairs each shown value with the address of its set. The sets are locals declared above and
    // already filled, so the pointers hold for the loop below.
    const std::pair<const char*, std::pair<float, const std::set<float>*>> rows[] = {
        {"TexturePositionX", {shape->GetTexturePositionX(), &positionsX}},
        {"TexturePositionY", {shape->GetTexturePositionY(), &positionsY}},
        {"TextureScaleX", {shape->GetTextureScaleX(), &scalesX}},
        {"TextureScaleY", {shape->GetTextureScaleY(), &scalesY}},
        {"TextureAngle", {shape->GetTextureAngle(), &angles}},
    };
    for (const auto& [key, shown] : rows) {
        SetDoubleRow(Key(key), shown.first);
        SetPropertyHighlight(Key(key), Mixed(*shown.second));
    }
    SetBoolRow(Key("ConstrainProportions"), shape->GetConstrainProportions());
    SetPropertyHighlight(Key("ConstrainProportions"), Mixed(locks));
}

// Shows the first seam pair's values and marks the rows in which the listed pairs differ. The two
// seam line groups describe the first pair only and get no highlights.
void PropertyPanels::ShowSeam(Element& first)
{
    auto* pair = dynamic_cast<SeamLinePair*>(&first);
    for (const char* key : {"seamLinePair", "firstSeamLine", "secondSeamLine"})
        ShowGroup(key, pair != nullptr);
    if (pair == nullptr)
        return;
    std::set<float> scales;
    std::set<int> angles;
    std::set<bool> shown, active;
    for (Element* element : m_PanelElements) {
        if (auto* listed = dynamic_cast<SeamLinePair*>(element)) {
            scales.insert(listed->GetBendingScale());
            // Turned into whole angles first, so the highlight matches what the row can show.
            angles.insert(Shape2D::FoldValueToAngle(listed->GetFoldValue()));
            shown.insert(listed->IsVisible());
            active.insert(listed->IsActive());
        }
    }
    SetDoubleRow(Key("BKScale"), pair->GetBendingScale());
    SetPropertyHighlight(Key("BKScale"), Mixed(scales));
    SetIntRow(Key("RestAngle"), Shape2D::FoldValueToAngle(pair->GetFoldValue()));
    SetPropertyHighlight(Key("RestAngle"), Mixed(angles));
    SetBoolRow(Key("ShowSeamLine"), pair->IsVisible());
    SetPropertyHighlight(Key("ShowSeamLine"), Mixed(shown));
    SetBoolRow(Key("ActiveSeamLine"), pair->IsActive());
    SetPropertyHighlight(Key("ActiveSeamLine"), Mixed(active));
    ShowSeamLine("firstSeamLine", pair->GetFirst());
    ShowSeamLine("secondSeamLine", pair->GetSecond());
}

// Called once for each side of the pair. Both groups use the same labels, so the group key is what
// tells their rows apart.
void PropertyPanels::ShowSeamLine(const char* groupKey, const SeamLine& seam)
{
    // A seam line without a shape shows 0 as its ID.
    SetIntRow(Unkeyed(groupKey, "Shape ID"), seam.GetShape() != nullptr ? seam.GetShape()->GetId() : 0);
    SetIntRow(Unkeyed(groupKey, "Starting Line ID"), seam.GetStartLineIndex());
    SetIntRow(Unkeyed(groupKey, "Ending Line ID"), seam.GetEndLineIndex());
    SetDoubleRow(Unkeyed(groupKey, "Starting Position (Ratio)"), seam.GetStartParameter());
    SetDoubleRow(Unkeyed(groupKey, "Ending Position (Ratio)"), seam.GetEndParameter());
    SetTextRow(Unkeyed(groupKey, "Length"), Millimetres(seam.GetLength(false), "mm"));
}

} // namespace Tandrel
