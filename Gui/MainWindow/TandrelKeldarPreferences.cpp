// The avatar commands (clearing it, the accessory map maker, the avatar
// editor on its style or size page), the 3D background colour and the
// preferences dialog. The avatar count is the number of the skin root's
// children.
#include "MainWindow/TandrelKeldar.h"

#include "Avatar/Avatar.h"
#include "AvatarDialogs/DialogAccFileMaker.h"
#include "AvatarDialogs/DialogAvatarEditor.h"
#include "Common/ErrorReport.h"
#include "Common/SettingsStore.h"
#include "Dialogs/ModalDialog.h"
#include "Dialogs/Program/DialogPreference.h"
#include "GuiBase/View2DBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"

#include <QAction>
#include <QColorDialog>
#include <QListWidget>
#include <QTabWidget>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kStylePage = 0;
constexpr int kSizePage = 1;
constexpr float kColourScale = 255.0f;

Tandrel::Transformer3D* AvatarRoot()
{
    return Tandrel::g_Library.GetAvatar().GetSkinRoot();
}

std::size_t AvatarCount(const Tandrel::Transformer3D& root)
{
    return root.GetChildren().Size();
}

// The accessory nodes of the list that no other listed accessory holds:
// deleting these takes the ones inside them along, once.
std::vector<Tandrel::Transformer3D*> OutermostAccessories(const std::vector<Tandrel::Transformer3D*>& nodes)
{
    std::vector<Tandrel::Transformer3D*> outermost;
    for (Tandrel::Transformer3D* node : nodes) {
        if (!node->IsSkipped())
            continue;
        bool inside = false;
        for (Tandrel::Transformer* parent = node->GetParent(); parent != nullptr && !inside;
             parent = parent->GetParent()) {
            const auto* holder = dynamic_cast<const Tandrel::Transformer3D*>(parent);
            inside = holder != nullptr && holder->IsSkipped()
                && std::find(nodes.begin(), nodes.end(), holder) != nodes.end();
        }
        if (!inside)
            outermost.push_back(node);
    }
    return outermost;
}

// The first item whose file path (its whatsThis text) equals the path is
// marked selected; nothing is loaded.
void SelectItemOfPath(QListWidget& list, const QString& path)
{
    for (int row = 0; row < list.count(); ++row) {
        if (list.item(row)->whatsThis() == path) {
            list.item(row)->setSelected(true);
            return;
        }
    }
}

int ColourByte(float component)
{
    return static_cast<int>(component * kColourScale);
}

} // namespace

void TandrelKeldar::OnClearAvatar()
{
    Tandrel::Transformer3D* root = AvatarRoot();
    if (root == nullptr)
        return;
    std::vector<Tandrel::Transformer3D*> nodes;
    Tandrel::CollectTransformers(root, nodes);
    // Each outermost accessory takes the ones inside it along, once; its
    // skins leave the cloth.
    if (Tandrel::View3DBase* view = GetView3D()) {
        for (Tandrel::Transformer3D* accessory : OutermostAccessories(nodes))
            Tandrel::DeleteSceneNode3D(*view, accessory);
    }
    Tandrel::g_Library.ClearAnimationData();
    MarkSceneChanged(SceneChangeAvatar);
    if (m_AvatarEditor != nullptr) {
        ResetAvatarStyleSettings();
        m_AvatarEditor->ClearListSelection();
    }
    RebuildSceneTree(nullptr);
    RedrawBothViews();
}

void TandrelKeldar::OnAccFileMaker()
{
    const Tandrel::Transformer3D* root = AvatarRoot();
    if (root == nullptr) {
        Tandrel::ShowMessageBox(tr("Failed to open - No Avatar"), Tandrel::MessageBoxWarning);
        return;
    }
    if (AvatarCount(*root) >= 2) {
        Tandrel::ShowMessageBox(
            tr("Failed to open - two or more Avatars are not allowed for making ACC file."), Tandrel::MessageBoxWarning);
        return;
    }
    RefreshViewsAndStopTimer();
    {
        DialogAccFileMaker maker(this);
        Tandrel::RunModalDialog(maker);
    }
    RefreshViewsAndStartTimer();
}

void TandrelKeldar::OnAvatarStyle()
{
    if (action_AvatarStyle->isChecked()) {
        m_AvatarEditor->avatarEditor->setCurrentIndex(kStylePage);
        const Tandrel::Transformer3D* root = AvatarRoot();
        if (root == nullptr || AvatarCount(*root) >= 2)
            m_AvatarEditor->ClearListSelection();
        Tandrel::SettingsArea settings("AvatarEditor");
        Tandrel::SettingsGroupScope group(settings, {"AvatarStyle"});
        SelectItemOfPath(*m_AvatarEditor->avatarListWidget, settings.value(QStringLiteral("TD_Current_Avatar_Path")).toString());
        SelectItemOfPath(*m_AvatarEditor->hairListWidget, settings.value(QStringLiteral("TD_Current_Hair_Path")).toString());
        SelectItemOfPath(*m_AvatarEditor->shoesListWidget, settings.value(QStringLiteral("TD_Current_Shoes_Path")).toString());
        m_AvatarEditor->activateWindow();
        m_AvatarEditor->show();
    } else {
        m_AvatarEditor->hide();
    }
    UpdateMenu();
}

void TandrelKeldar::OnAvatarSize()
{
    m_AvatarEditor->avatarEditor->setCurrentIndex(kSizePage);
    const Tandrel::Transformer3D* root = AvatarRoot();
    if (root == nullptr) {
        Tandrel::ShowMessageBox(tr("No Avatar"), Tandrel::MessageBoxWarning);
        return;
    }
    if (actionAvatar_Sizing_Controller->isChecked()) {
        m_AvatarEditor->avatarEditor->setCurrentIndex(kSizePage);
        if (AvatarCount(*root) != 1)
            m_AvatarEditor->ClearListSelection();
        m_AvatarEditor->activateWindow();
        m_AvatarEditor->show();
    } else {
        m_AvatarEditor->hide();
    }
    UpdateMenu();
}

// The chooser runs with the view timer going.
void TandrelKeldar::OnChangeBackgroundColor()
{
    Tandrel::View3DBase* view = GetView3D();
    if (view == nullptr)
        return;
    const vec4& current = view->GetClearColor();
    // The alpha channel first: without it the chooser drops the alpha.
    QColorDialog chooser(this);
    chooser.setWindowTitle(tr("Select Color"));
    chooser.setOption(QColorDialog::ShowAlphaChannel);
    chooser.setOption(QColorDialog::DontUseNativeDialog);
    chooser.setCurrentColor(
        QColor(ColourByte(current.x), ColourByte(current.y), ColourByte(current.z), ColourByte(current.w)));
    if (Tandrel::RunModalDialog(chooser) == QDialog::Accepted && chooser.selectedColor().isValid()) {
        const QColor chosen = chooser.selectedColor();
        view->SetClearColor(vec4(static_cast<float>(chosen.red()) / kColourScale,
            static_cast<float>(chosen.green()) / kColourScale, static_cast<float>(chosen.blue()) / kColourScale,
            static_cast<float>(chosen.alpha()) / kColourScale));
    }
    view->Redraw(false);
}

void TandrelKeldar::OnPreferenece()
{
    StopSimulationTimer();
    {
        DialogPreference preferences(this);
        Tandrel::RunModalDialog(preferences);
    }
    StartSimulationTimer();
}
