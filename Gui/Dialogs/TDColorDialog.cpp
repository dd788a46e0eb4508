/*
 * Runs a modal colour dialog that passes colour changes to the host as previews. EditColor first
 * hands over the starting colour for capture, then restores it on cancel or keeps the chosen one
 * for the caller to apply. Without a host there are no previews, but the result is the same.
 */
#include "Dialogs/TDColorDialog.h"

#include "Dialogs/ModalDialog.h"
#include "Dialogs/TitleBar.h"
#include "PropertyBrowser/Core/PropertyEditHost.h"

#include <QGridLayout>

TDColorDialog::TDColorDialog(QWidget* parent, QtProperty* property, Tandrel::PropertyEditHost* host)
    : QColorDialog(parent)
    , m_Property(property)
    , m_Host(host)
{
    // InstallTitleBar attaches the bar only to an existing layout, so there has to be one before
    // the call.
    if (layout() == nullptr)
        new QGridLayout(this);
    m_TitleBar = Tandrel::InstallTitleBar(this);
    connect(this, &QColorDialog::currentColorChanged, this, &TDColorDialog::SetColor);
}

TDColorDialog::~TDColorDialog() = default;

bool TDColorDialog::EditColor(
    const QColor& initialColour, QWidget*, const QString&, QColorDialog::ColorDialogOptions options, bool applyUnchanged)
{
    // A copy: the caller's colour may be the very value the previews change.
    const QColor initial = initialColour;
    // The program's own dialog, never the platform's: it carries the
    // program's title bar.
    setOptions(options | QColorDialog::DontUseNativeDialog);
    // Setting the initial colour previews nothing.
    disconnect(this, nullptr, this, nullptr);
    setCurrentColor(initial);
    // The disconnect also dropped the constructor's connection; this leaves exactly one, so a
    // change previews once.
    connect(this, &QColorDialog::currentColorChanged, this, &TDColorDialog::SetColor);
    if (m_FirstChange) {
        if (m_Host != nullptr)
            m_Host->SetColorValue(m_Property, initial, true, false);
        m_FirstChange = false;
    }
    if (Tandrel::RunModalDialog(*this) != QDialog::Accepted) {
        if (m_Host != nullptr)
            m_Host->SetColorValue(m_Property, initial, false, true);
        return false;
    }
    const QColor selected = selectedColor();
    // Picking another colour and returning to the first before OK also lands here: previews ran,
    // yet nothing is left to apply.
    if (!applyUnchanged && selected == initial) {
        if (m_Host != nullptr)
            m_Host->ClearDragValues();
        return false;
    }
    m_ChosenColour = selected;
    return true;
}

void TDColorDialog::SetColor(const QColor& colour)
{
    if (m_Host != nullptr)
        m_Host->SetColorValue(m_Property, colour, m_FirstChange, false);
    m_FirstChange = false;
}
