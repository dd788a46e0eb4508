// The colour chooser of the property panels' colour rows: the standard
// colour dialog in a frameless window with the program's title bar. Every
// colour the user points at is previewed on the row's objects through the
// panels; Cancel puts the old colours back; OK returns the chosen colour to
// the caller, which applies it with undo. One dialog per edit, created by
// the caller on the stack.
#pragma once

#include <QColorDialog>

class QtProperty;

namespace Tandrel {
class PropertyEditHost;
class TitleBar;
}

class TDColorDialog : public QColorDialog {
    Q_OBJECT

public:
    // The property and the panels are kept for the preview; the parent and
    // the dialog's title stay for every EditColor.
    TDColorDialog(QWidget* parent, QtProperty* property, Tandrel::PropertyEditHost* host);
    ~TDColorDialog() override;

    // Runs the dialog modally from the initial colour (the parent and the
    // title are not used). True when a colour is to be applied: OK with a
    // new colour, or with the same colour when applyUnchanged is set; the
    // colour is then SelectedColour().
    bool EditColor(const QColor& initial, QWidget* parent, const QString& title,
        QColorDialog::ColorDialogOptions options, bool applyUnchanged);
    QColor SelectedColour() const { return m_ChosenColour; }
    Tandrel::TitleBar* GetTitleBar() const { return m_TitleBar; }

public Q_SLOTS:
    // Live preview of the dialog's current colour; the first one also
    // captures the objects' colours.
    void SetColor(const QColor& colour);

private:
    QtProperty* m_Property;
    Tandrel::PropertyEditHost* m_Host;
    // Set until the objects' colours have been captured.
    bool m_FirstChange = true;
    QColor m_ChosenColour;
    Tandrel::TitleBar* m_TitleBar = nullptr;
};
