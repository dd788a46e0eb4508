// The objects an edit of a row applies to, picked out of the elements the
// panels show (at most one object per element, in the shown order), and the
// redraws and refreshes the edit rules end with.
#include "Panels/PropertyPanels.h"

#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View2DBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Content/Arrangement.h"
#include "Ingredient/Content/Material.h"
#include "Ingredient/Content/MatMesh.h"
#include "Ingredient/Content/Pan.h"
#include "Ingredient/Content/PatternMatMesh.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Seams/SeamLinePair.h"
#include "PatternEditor/Shapes/TextureShape2D.h"

namespace Tandrel {

namespace {

// A cloth piece stands for the pattern the current garment draws with it.
Pattern* PatternOfElement(Element* element)
{
    if (auto* mesh = dynamic_cast<PatternMatMesh*>(element))
        return g_Library.FindClothControllerOf(mesh);
    return dynamic_cast<Pattern*>(element);
}

template <typename Class> std::vector<Class*> ElementsOfClass(const std::vector<Element*>& elements)
{
    std::vector<Class*> targets;
    for (Element* element : elements) {
        if (auto* target = dynamic_cast<Class*>(element))
            targets.push_back(target);
    }
    return targets;
}

} // namespace

PatternEditor* PropertyPanels::UndoEditor() const
{
    return m_MainFrame != nullptr ? m_MainFrame->GetPatternEditor() : nullptr;
}

Pattern* PropertyPanels::FirstShownPattern() const
{
    return m_PanelElements.empty() ? nullptr : PatternOfElement(m_PanelElements.front());
}

std::vector<Pattern*> PropertyPanels::PatternTargets() const
{
    std::vector<Pattern*> patterns;
    for (Element* element : m_PanelElements) {
        if (Pattern* pattern = PatternOfElement(element))
            patterns.push_back(pattern);
    }
    return patterns;
}

std::vector<TextureShape2D*> PropertyPanels::TextureTargets() const
{
    std::vector<TextureShape2D*> shapes;
    for (Element* element : m_PanelElements) {
        TextureShape2D* shape = nullptr;
        if (auto* mesh = dynamic_cast<PatternMatMesh*>(element))
            shape = g_Library.FindClothControllerOf(mesh);
        else
            shape = dynamic_cast<TextureShape2D*>(element);
        if (shape != nullptr)
            shapes.push_back(shape);
    }
    return shapes;
}

std::vector<Material*> PropertyPanels::MaterialTargets() const
{
    std::vector<Material*> materials;
    for (Element* element : m_PanelElements) {
        if (Material* material = element->GetMaterial())
            materials.push_back(material);
    }
    return materials;
}

std::vector<Shape2D*> PropertyPanels::ShapeTargets() const
{
    return ElementsOfClass<Shape2D>(m_PanelElements);
}

std::vector<Shape2D*> PropertyPanels::InnerShapeTargets() const
{
    std::vector<Shape2D*> shapes;
    for (Shape2D* shape : ShapeTargets()) {
        if (shape->GetType() == ElementType2DShape)
            shapes.push_back(shape);
    }
    return shapes;
}

std::vector<SeamLinePair*> PropertyPanels::SeamTargets() const
{
    return ElementsOfClass<SeamLinePair>(m_PanelElements);
}

std::vector<Arrangement*> PropertyPanels::ArrangementTargets() const
{
    return ElementsOfClass<Arrangement>(m_PanelElements);
}

std::vector<Pan*> PropertyPanels::PanTargets() const
{
    return ElementsOfClass<Pan>(m_PanelElements);
}

std::vector<MatMesh*> PropertyPanels::MapTargets() const
{
    std::vector<MatMesh*> meshes;
    for (Element* element : m_PanelElements) {
        MatMesh* mesh = dynamic_cast<MatMesh*>(element);
        if (mesh == nullptr) {
            if (auto* pattern = dynamic_cast<Pattern*>(element))
                mesh = pattern->GetMatMesh();
        }
        if (mesh != nullptr)
            meshes.push_back(mesh);
    }
    return meshes;
}

bool PropertyPanels::GatherArrangementPositionTargets(std::vector<Arrangement*>& points)
{
    m_ArrangementPatterns.Clear();
    bool lastIsPattern = false;
    for (Element* element : m_PanelElements) {
        Pattern* pattern = PatternOfElement(element);
        lastIsPattern = pattern != nullptr;
        if (pattern != nullptr)
            m_ArrangementPatterns.PushBack(pattern);
        else if (auto* point = dynamic_cast<Arrangement*>(element))
            points.push_back(point);
    }
    return lastIsPattern;
}

void PropertyPanels::Redraw3D()
{
    if (View3DBase* view = m_MainFrame != nullptr ? m_MainFrame->GetView3D() : nullptr)
        view->Redraw(false);
}

void PropertyPanels::Redraw2D()
{
    if (View2DBase* view = m_MainFrame != nullptr ? m_MainFrame->GetView2D() : nullptr)
        view->Redraw();
}

void PropertyPanels::RefreshPanel()
{
    const std::vector<Element*> shown = m_PanelElements;
    UpdatePropertyPanel(shown);
}

void PropertyPanels::UpdatePropertyPanel(const std::vector<Element*>& elements)
{
    UpdatePropertyBrowser(elements);
    Redraw2D();
    Redraw3D();
}

} // namespace Tandrel
