#include "Support/HeadlessMainFrame.h"

#include "Support/TestEnvironment.h"

#include "Cloth/ClothController.h"
#include "Common/InputState.h"
#include "Common/SettingsStore.h"
#include "Common/TDProgressBar.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"

#include <QObject>

namespace TandrelTest {

HeadlessMainFrame::HeadlessMainFrame()
    : m_ProgressBar(std::make_unique<TDProgressBar>())
    , m_PreviousProgressBar(g_ProgressBar)
    , m_PreviousHooks(Tandrel::Shape2D::SceneHooks())
{
    WriteDefaultViewControlSettings();
    m_View2D.SetMainFrame(this);
    m_View3D.SetMainFrame(this);
    g_ProgressBar = m_ProgressBar.get();
    QObject::connect(m_ProgressBar.get(), &QProgressBar::valueChanged,
        [this](int value) { m_Progress.emplace_back(m_ProgressBar->Label(), value); });

    Tandrel::ShapeSceneHooks hooks = m_PreviousHooks;
    hooks.editorCamera = [](const Tandrel::PatternEditor* editor) { return editor ? editor->GetCamera() : nullptr; };
    hooks.deselectAll = [] { Tandrel::g_Library.DeselectAll(); };
    hooks.currentClothController = [] { return Tandrel::g_Library.GetClothController(); };
    Tandrel::ClothController::FillShapeHooks(hooks);
    Tandrel::Shape2D::SetSceneHooks(hooks);
}

HeadlessMainFrame::~HeadlessMainFrame()
{
    ReleaseEditor();
    Tandrel::Shape2D::SetSceneHooks(m_PreviousHooks);
    g_ProgressBar = m_PreviousProgressBar;
    MessageBoxes().SetAnswer(Tandrel::HeadlessMessageBackend::kAnswerClosed);
    SetInput(0, 0);
}

void HeadlessMainFrame::ShowEditor(Tandrel::PatternEditor& editor)
{
    ReleaseEditor();
    m_Editor = &editor;
    editor.SetView(&m_View2D);
    m_View2D.SetPatternEditor(&editor);
    Tandrel::g_Library.GetRoot().AddChild(&editor);
}

void HeadlessMainFrame::ReleaseEditor()
{
    if (!m_Editor)
        return;
    Tandrel::g_Library.GetRoot().RemoveChild(m_Editor);
    m_Editor->SetView(nullptr);
    m_View2D.SetPatternEditor(nullptr);
    m_Editor = nullptr;
}

std::vector<HeadlessMainFrame::Call> HeadlessMainFrame::CallsOf(const QString& kind) const
{
    std::vector<Call> calls;
    for (const Call& call : m_Calls) {
        if (call.kind == kind)
            calls.push_back(call);
    }
    return calls;
}

void HeadlessMainFrame::WriteDefaultViewControlSettings()
{
    Tandrel::SettingsArea settings("preference");
    MainFrameBase::InitViewControlSettings(settings);
}

void HeadlessMainFrame::SetInput(int buttons, int modifiers)
{
    Tandrel::g_MouseButtons = buttons;
    Tandrel::g_KeyModifiers = modifiers;
}

} // namespace TandrelTest
