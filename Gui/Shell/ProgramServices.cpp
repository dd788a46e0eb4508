#include "Shell/ProgramServices.h"

#include "Cloth/ClothController.h"
#include "Common/ErrorReport.h"
#include "Common/HeadlessMessageBackend.h"
#include "Common/MessageBoxBackend.h"
#include "Common/TDProgressBar.h"
#include "Dialogs/DialogMessageBox.h"
#include "Files/Pacx/PacxGarmentLoading.h"
#include "GuiBase/Text.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Shapes/LabelText.h"
#include "PatternEditor/Shapes/Shape2D.h"

#include <cstdio>

namespace Tandrel {

int g_SewingThreadColour = 0;

namespace {

DialogMessageBackend g_DialogMessages;

class PrintedMessageBackend : public HeadlessMessageBackend {
public:
    PrintedMessageBackend() { SetAnswer(MessageBoxNo); }
    int Run(const QString& text, int type) override
    {
        const int result = HeadlessMessageBackend::Run(text, type);
        const bool question = type == MessageBoxYesNo || type == MessageBoxYesNoCancel;
        std::fprintf(stderr, "Message: %s%s\n", text.toLocal8Bit().constData(), question ? " [answered No]" : "");
        std::fflush(stderr);
        return result;
    }
};

PrintedMessageBackend g_PrintedMessages;

bool PrintsMessageBoxes()
{
    return qEnvironmentVariable(kMessageBoxesVariable) == QLatin1String("print");
}

Text& FontOfSize(int pointSize)
{
    if (pointSize <= LENGTH_LABEL_POINT_SIZE)
        return g_Text10;
    if (pointSize <= CLOTH_LABEL_POINT_SIZE)
        return g_Text12;
    return g_Text15;
}

void RenderText3D(Text& font, const vec3& position, const QString& text)
{
    const float at[3] = {position.x, position.y, position.z};
    font.RenderWide3D(at, reinterpret_cast<const char16_t*>(text.utf16()));
}

} // namespace

MessageBoxBackend* InstallDialogMessageBoxes()
{
    if (PrintsMessageBoxes())
        return SetMessageBoxBackend(&g_PrintedMessages);
    return SetMessageBoxBackend(&g_DialogMessages);
}

void RemoveDialogMessageBoxes(MessageBoxBackend* previous)
{
    MessageBoxBackend* installed = GetMessageBoxBackend();
    if (installed == &g_DialogMessages || installed == &g_PrintedMessages)
        SetMessageBoxBackend(previous);
}

bool PrintMessageBoxesForCommandLine()
{
    if (GetMessageBoxBackend() != &g_DialogMessages)
        return false;
    SetMessageBoxBackend(&g_PrintedMessages);
    return true;
}

void ShowMessageBoxesAfterCommandLine()
{
    if (GetMessageBoxBackend() == &g_PrintedMessages)
        SetMessageBoxBackend(&g_DialogMessages);
}

bool MessageBoxesArePrinted()
{
    return GetMessageBoxBackend() == &g_PrintedMessages;
}

void InstallDrawingServices(TDProgressBar* progressBar, QWidget* mainWindow)
{
    ShapeSceneHooks shapeHooks = Shape2D::SceneHooks();
    shapeHooks.editorCamera = [](const PatternEditor* editor) { return editor ? editor->GetCamera() : nullptr; };
    Shape2D::SetSceneHooks(shapeHooks);

    ClothController::DrawingHooks drawing;
    drawing.applicationMode = [] { return g_RunMode; };
    drawing.sewingThreadColour = [] { return g_SewingThreadColour; };
    drawing.renderText = [](const vec3& position, const QString& text) { RenderText3D(g_Text12, position, text); };
    ClothController::SetDrawingHooks(drawing);
    SetLabelRenderer([](const vec3& position, const QString& text, int pointSize) {
        RenderText3D(FontOfSize(pointSize), position, text);
    });

    if (progressBar != nullptr) {
        progressBar->setParent(mainWindow);
        progressBar->SetOwner(mainWindow);
    }
    g_ProgressBar = progressBar;
}

void RemoveDrawingServices()
{
    ShapeSceneHooks shapeHooks = Shape2D::SceneHooks();
    shapeHooks.editorCamera = nullptr;
    Shape2D::SetSceneHooks(shapeHooks);
    ClothController::SetDrawingHooks({});
    SetLabelRenderer({});
    g_ProgressBar = nullptr;
}

void InstallAvatarLoading(SceneGraph* sceneGraph)
{
    SetPacxAvatarLoader([sceneGraph](const QString& path) {
        sceneGraph->LoadAvatar(path, 1.0f, false, 0, 1, 2, false, false, false, false);
        return g_Library.GetFileRecord(SceneFileAvatar).FilePath() == path;
    });
}

void RemoveAvatarLoading()
{
    SetPacxAvatarLoader({});
}

} // namespace Tandrel
