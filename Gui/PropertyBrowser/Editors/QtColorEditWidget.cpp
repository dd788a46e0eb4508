#include "PropertyBrowser/Editors/QtColorEditWidget.h"

#include "Dialogs/TDColorDialog.h"
#include "GuiBase/MainFrameBase.h"
#include "PropertyBrowser/Core/PropertyEditHost.h"
#include "PropertyBrowser/Core/ValueDisplay.h"
#include "PropertyBrowser/Editors/EditorWidgetLayout.h"
#include "PropertyBrowser/Managers/QtColorPropertyManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {
const int kButtonWidth = 20;
}

QtColorEditWidget::QtColorEditWidget(QWidget* parent)
    : QWidget(parent)
    , m_SwatchLabel(new QLabel)
    , m_TextLabel(new QLabel)
    , m_Button(new QToolButton)
{
    QHBoxLayout* layout = EditorWidgets::MakeRowLayout(this);
    layout->addWidget(m_SwatchLabel);
    layout->addWidget(m_TextLabel);
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Ignored));
    m_Button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    m_Button->setFixedWidth(kButtonWidth);
    m_Button->setText(QStringLiteral("..."));
    layout->addWidget(m_Button);
    EditorWidgets::AdoptButton(this, m_Button);
    connect(m_Button, &QToolButton::clicked, this, &QtColorEditWidget::buttonClicked);
}

void QtColorEditWidget::SetEditTarget(
    Tandrel::PropertyEditHost* host, QtProperty* property, QtColorPropertyManager* manager)
{
    m_Host = host;
    m_Property = property;
    m_Manager = manager;
}

void QtColorEditWidget::setValue(const QColor& colour)
{
    if (colour == m_Colour)
        return;
    m_Colour = colour;
    m_SwatchLabel->setPixmap(colorSwatchPixmap(QBrush(colour)));
    m_TextLabel->setText(colorText(colour));
}

void QtColorEditWidget::buttonClicked()
{
    Tandrel::MainFrameBase* mainFrame = Tandrel::ProgramMainFrame();
    if (mainFrame != nullptr)
        mainFrame->StopSimulationTimer();
    {
        TDColorDialog dialog(this, m_Property, m_Host);
        const bool acceptUnchanged = m_Property != nullptr && m_Property->m_bHighlight;
        if (dialog.EditColor(m_Colour, this, QString(), {}, acceptUnchanged)) {
            setValue(dialog.SelectedColour());
            if (m_Manager != nullptr)
                m_Manager->setValue(m_Property, m_Colour, true);
            if (m_Host != nullptr)
                m_Host->valueChanged(m_Property, m_Colour);
        }
    }
    if (mainFrame != nullptr)
        mainFrame->StartSimulationTimer();
}

bool QtColorEditWidget::eventFilter(QObject* object, QEvent* event)
{
    if (object == m_Button && EditorWidgets::PassConfirmKeys(event))
        return true;
    return QWidget::eventFilter(object, event);
}
