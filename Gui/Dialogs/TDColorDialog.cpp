#include "Dialogs/TDColorDialog.h"

#include "PropertyBrowser/Core/PropertyEditHost.h"

TDColorDialog::TDColorDialog(QWidget* parent, QtProperty* property, Tandrel::PropertyEditHost* host)
    : QColorDialog(parent)
    , m_Property(property)
    , m_Host(host)
{
    connect(this, &QColorDialog::currentColorChanged, this, &TDColorDialog::SetColor);
}

bool TDColorDialog::EditColor(
    const QColor& initial, QWidget*, const QString&, QColorDialog::ColorDialogOptions options, bool acceptUnchanged)
{
    // The program's own dialog, never the platform's: it carries the
    // program's frame.
    setOptions(options | QColorDialog::DontUseNativeDialog);
    m_Initialising = true;
    setCurrentColor(initial);
    m_Initialising = false;
    if (m_PreviewPending) {
        if (m_Host != nullptr)
            m_Host->SetColorValue(m_Property, initial, true, false);
        m_PreviewPending = false;
    }
    if (exec() != QDialog::Accepted) {
        if (m_Host != nullptr)
            m_Host->SetColorValue(m_Property, initial, false, true);
        return false;
    }
    const QColor chosen = selectedColor();
    if (!acceptUnchanged && chosen == initial) {
        if (m_Host != nullptr)
            m_Host->ClearDragValues();
        return false;
    }
    m_SelectedColour = chosen;
    return true;
}

void TDColorDialog::SetColor(const QColor& colour)
{
    if (!m_Initialising && m_Host != nullptr)
        m_Host->SetColorValue(m_Property, colour, false, false);
}
