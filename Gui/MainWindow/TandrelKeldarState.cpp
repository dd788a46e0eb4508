// The side panels kept in step with the scene: the three scene trees, the
// property panel and its related elements, the keyboard focus of the two
// views, the title text, the status line and the animation editor repaint.
// Every step checks that its tree, view or editor exists, so these may run
// during construction and start-up.
#include "MainWindow/TandrelKeldar.h"

#include "AnimationEditor/AnimationEditor.h"
#include "Common/TDFileInfo.h"
#include "Ingredient/Content/PatternMatMesh.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/TransformerList.h"
#include "Panels/PropertyPanels.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Shapes/Shape2D.h"
#include "SceneTree/SelectTreeCtrl.h"
#include "Shell/TDTitleBar.h"
#include "Shell/TitleFrame.h"
#include "Views/View2D.h"
#include "Views/View2DWidget.h"
#include "Views/View3D.h"
#include "Views/View3DWidget.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>

namespace {

// The shown status line changes at most this often (ms). Each change
// repaints the status bar, and a window that holds the OpenGL views is
// composed whole for it, which costs far more than the text: while the
// ticks repaint the 3D view anyway the line rides on their frames; else it
// waits longer, since it then only repeats the timer's rate.
constexpr qint64 kStatusRefreshMs = 250;
constexpr qint64 kIdleStatusRefreshMs = 4000;

} // namespace

void TandrelKeldar::SetStatusText(const QString& text)
{
    if (m_FpsLabel == nullptr)
        return;
    m_StatusLine = text;
    // A hidden label only keeps the text, which repaints nothing.
    if (m_FpsLabel->isHidden()) {
        m_FpsLabel->setText(text);
        return;
    }
    if (text == m_FpsLabel->text())
        return;
    const View3D* scene = m_View3DWidget != nullptr ? m_View3DWidget->GetScene() : nullptr;
    const qint64 wait = scene != nullptr && scene->RepaintsEveryTick() ? kStatusRefreshMs : kIdleStatusRefreshMs;
    if (m_StatusShown.isValid() && !m_StatusShown.hasExpired(wait))
        return;
    m_FpsLabel->setText(text);
    m_StatusShown.start();
}

void TandrelKeldar::OnShowFrameRate()
{
    if (!m_StatusLine.isEmpty())
        m_FpsLabel->setText(m_StatusLine);
    m_FpsLabel->setVisible(actionShow_Frame_Rate->isChecked());
}

void TandrelKeldar::SetTitleText(const QString& text)
{
    m_TitleText = text;
    if (m_TitleFrame != nullptr)
        m_TitleFrame->GetTitleBar()->SetTitleText(text);
}

void TandrelKeldar::ShowGarmentTitle()
{
    // "NULL" marks a garment without a file: the title then names nothing.
    const Tandrel::TDFileInfo& record = Tandrel::g_Library.GetFileRecord(Tandrel::SceneFileGarment);
    SetTitleText(record.FilePath().compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0 ? QString()
                                                                                               : record.FileName());
}

void TandrelKeldar::ShowProjectTitle(const QString& projectPath)
{
    SetTitleText(QFileInfo(projectPath).fileName());
}

namespace {

// The other view's Qt scene loses focus, this one's takes it, then its pane
// holds the keyboard focus (and shows the highlight border).
void FocusView(QGraphicsScene* other, QGraphicsScene* view, QWidget* paneCentral)
{
    if (other != nullptr)
        other->clearFocus();
    if (view != nullptr)
        view->setFocus(Qt::OtherFocusReason);
    paneCentral->setFocus();
}

} // namespace

void TandrelKeldar::Focus3DView()
{
    FocusView(m_View2DWidget != nullptr ? m_View2DWidget->GetScene() : nullptr,
        m_View3DWidget != nullptr ? m_View3DWidget->GetScene() : nullptr, m_3DPaneCentral);
}

void TandrelKeldar::Focus2DView()
{
    FocusView(m_View3DWidget != nullptr ? m_View3DWidget->GetScene() : nullptr,
        m_View2DWidget != nullptr ? m_View2DWidget->GetScene() : nullptr, m_2DPaneCentral);
}

void TandrelKeldar::RedrawBothViews()
{
    if (Tandrel::View2DBase* view2D = GetView2D())
        view2D->Redraw();
    if (Tandrel::View3DBase* view3D = GetView3D())
        view3D->Redraw(false);
}

void TandrelKeldar::UpdatePropertyBrowser(const std::vector<Tandrel::Element*>& elements)
{
    if (m_PropertyPanels != nullptr)
        m_PropertyPanels->UpdatePropertyBrowser(elements);
}

const std::vector<Tandrel::Element*>& TandrelKeldar::GetSelectedElements() const
{
    static const std::vector<Tandrel::Element*> kNone;
    return m_PropertyPanels != nullptr ? m_PropertyPanels->GetPanelElements() : kNone;
}

void TandrelKeldar::UpdatePropertyPanel(const std::vector<Tandrel::Element*>& elements)
{
    UpdatePropertyBrowser(elements);
    RedrawBothViews();
}

void TandrelKeldar::CollectRelatedElements(Tandrel::Element* element, std::vector<Tandrel::Element*>& out)
{
    if (dynamic_cast<Tandrel::Shape2D*>(element) != nullptr) {
        Tandrel::TransformerList patterns;
        if (Tandrel::PatternEditor* editor = Get2DPatternEditor())
            editor->CollectSelectedPatterns(patterns);
        out.insert(out.end(), patterns.begin(), patterns.end());
    } else if (auto* mesh = dynamic_cast<Tandrel::PatternMatMesh*>(element)) {
        std::vector<Tandrel::Pattern*> patterns;
        mesh->CollectSelectedPatterns(patterns);
        out.insert(out.end(), patterns.begin(), patterns.end());
    }
}

void TandrelKeldar::ShowElementProperty(Tandrel::Element* element)
{
    std::vector<Tandrel::Element*> elements;
    if (dynamic_cast<Tandrel::Shape2D*>(element) != nullptr
        || dynamic_cast<Tandrel::PatternMatMesh*>(element) != nullptr)
        CollectRelatedElements(element, elements);
    else
        elements.push_back(element);
    UpdatePropertyPanel(elements);
}

void TandrelKeldar::SelectInSceneTree(Tandrel::Element* element)
{
    std::vector<Tandrel::Element*> elements;
    if (m_SceneTree != nullptr)
        elements = m_SceneTree->SetCurrentElement(element);
    UpdatePropertyPanel(elements);
}

void TandrelKeldar::SelectInTrees(Tandrel::Element* element)
{
    std::vector<Tandrel::Element*> elements;
    for (SelectTreeCtrl* tree : {m_SceneTree, m_ArrangementPointTree, m_ArrangementBVTree}) {
        if (!elements.empty())
            break;
        if (tree != nullptr)
            elements = tree->SetCurrentElement(element);
    }
    UpdatePropertyPanel(elements);
}

void TandrelKeldar::RebuildSceneTree(Tandrel::Element* select)
{
    if (m_SceneTree != nullptr)
        m_SceneTree->BuildSceneTree(&Tandrel::g_Library.GetRoot(), select);
}

void TandrelKeldar::RefreshSceneTree()
{
    if (Get2DPatternEditor() == nullptr)
        return;
    std::vector<Tandrel::Element*> selected;
    Tandrel::g_Library.GetRoot().CollectSelected(selected);
    RebuildSceneTree(selected.empty() ? nullptr : selected.front());
}

void TandrelKeldar::RebuildAllTrees(Tandrel::Element* select)
{
    using Tandrel::g_Library;
    // Only decides whether the later trees are rebuilt.
    std::vector<Tandrel::Element*> found;
    if (m_SceneTree != nullptr) {
        m_SceneTree->BuildSceneTree(&g_Library.GetRoot(), select);
        if (select != nullptr)
            m_SceneTree->CollectSelectedSiblings(select, found);
    }
    if (found.empty() && m_ArrangementPointTree != nullptr) {
        m_ArrangementPointTree->BuildPlacementTree(g_Library.GetArrangements(), select);
        if (select != nullptr)
            m_ArrangementPointTree->CollectSelectedSiblings(select, found);
    }
    if (found.empty() && m_ArrangementBVTree != nullptr)
        m_ArrangementBVTree->BuildBoardTree(g_Library.GetPans(), select);
}

void TandrelKeldar::SelectElements(const std::vector<Tandrel::Element*>& elements)
{
    const std::vector<Tandrel::Element*> copy = elements;
    if (m_SceneTree != nullptr)
        m_SceneTree->UpdateSeamLineItems(copy);
    UpdatePropertyBrowser(copy);
    RedrawBothViews();
}

void TandrelKeldar::UpdateAnimationEditor()
{
    if (m_AnimationEditor != nullptr && m_AnimationEditor->isVisible()) {
        m_AnimationEditor->FollowInstanceList();
        m_AnimationEditor->UpdateTimeLine();
    }
}
