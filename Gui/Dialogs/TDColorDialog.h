// The program's colour dialog for a colour row of the property panels: it
// previews every colour the user picks on the row's objects through the
// panels, restores the old colour on Cancel, and tells whether a colour is
// to be applied.
#pragma once

#include <QColorDialog>

class QtProperty;

namespace Tandrel {
class PropertyEditHost;
}

class TDColorDialog : public QColorDialog {
    Q_OBJECT

public:
    // The property and the panels are kept for the preview.
    TDColorDialog(QWidget* parent, QtProperty* property, Tandrel::PropertyEditHost* host);

    // Runs the dialog modally from the initial colour (the parent and the
    // title are not used). True when a colour is to be applied: OK with a
    // new colour, or with the same colour when acceptUnchanged is set.
    bool EditColor(const QColor& initial, QWidget* parent, const QString& title,
        QColorDialog::ColorDialogOptions options, bool acceptUnchanged);
    QColor SelectedColour() const { return m_SelectedColour; }

public Q_SLOTS:
    // Live preview of the dialog's current colour.
    void SetColor(const QColor& colour);

private:
    QtProperty* m_Property;
    Tandrel::PropertyEditHost* m_Host;
    // Set until the first run has captured the row's values.
    bool m_PreviewPending = true;
    // True while the dialog itself sets its colour: no preview then.
    bool m_Initialising = false;
    QColor m_SelectedColour;
};
