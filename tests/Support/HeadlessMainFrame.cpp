#include "Support/HeadlessMainFrame.h"

#include "Support/TestEnvironment.h"

#include "Cloth/ClothController.h"
#include "Common/TDProgressBar.h"
#include "GuiBase/InputState.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"

#include <QCoreApplication>
#include <QObject>
#include <QSettings>

namespace TandrelTest {

namespace {

// The defaults of the view-control table, in its order.
struct Binding {
    const char* key;
    int value;
};
constexpr Binding DEFAULT_BINDINGS[] = {{"AVPanning_key1", 0}, {"AVPanning_key2", 0}, {"AVPanning_mouse", 2},
    {"AVPopupMenu_key1", 0}, {"AVPopupMenu_key2", 0}, {"AVPopupMenu_mouse", 1}, {"AVRotation_key1", 0},
    {"AVRotation_key2", 0}, {"AVRotation_mouse", 1}, {"AVSelect_key1", 0}, {"AVSelect_key2", 0}, {"AVSelect_mouse", 0},
    {"AVMultiSelect_key1", 3}, {"AVMultiSelect_key2", 1}, {"AVZoom_key1", 0}, {"AVZoom_key2", 0}, {"AVZoom_mouse", 3}};

} // namespace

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
    QSettings settings(QCoreApplication::organizationName(), QStringLiteral("preference"));
    settings.beginGroup(QString::fromLatin1(VIEW_CONTROL_GROUP));
    settings.beginGroup(QString::fromLatin1(VIEW_CONTROL_SUBGROUP));
    for (const Binding& binding : DEFAULT_BINDINGS) {
        if (!settings.contains(QString::fromLatin1(binding.key)))
            settings.setValue(QString::fromLatin1(binding.key), binding.value);
    }
    if (!settings.contains(QStringLiteral("ZoomIncrement")))
        settings.setValue(QStringLiteral("ZoomIncrement"), 1.0f);
    if (!settings.contains(QStringLiteral("ZoomDirection")))
        settings.setValue(QStringLiteral("ZoomDirection"), 1);
    if (!settings.contains(QStringLiteral("AVPreset")))
        settings.setValue(QStringLiteral("AVPreset"), 0);
}

void HeadlessMainFrame::SetInput(int buttons, int modifiers)
{
    Tandrel::g_MouseButtons = buttons;
    Tandrel::g_KeyModifiers = modifiers;
}

} // namespace TandrelTest
