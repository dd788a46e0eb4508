#include "PropertyBrowser/Core/QtBoolEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QMouseEvent>

namespace {
const int kLeadingMargin = 4;
}

QtBoolEdit::QtBoolEdit(QWidget* parent)
    : QWidget(parent)
    , m_CheckBox(new QCheckBox(this))
{
    auto* layout = new QHBoxLayout;
    if (QApplication::layoutDirection() == Qt::LeftToRight)
        layout->setContentsMargins(kLeadingMargin, 0, 0, 0);
    else
        layout->setContentsMargins(0, 0, kLeadingMargin, 0);
    layout->addWidget(m_CheckBox);
    setLayout(layout);
    connect(m_CheckBox, &QCheckBox::toggled, this, &QtBoolEdit::toggled);
    setFocusProxy(m_CheckBox);
    m_CheckBox->setText(tr("On"));
}

bool QtBoolEdit::isChecked() const
{
    return m_CheckBox->isChecked();
}

void QtBoolEdit::setChecked(bool checked)
{
    m_CheckBox->setChecked(checked);
    m_CheckBox->setText(checked ? tr("On") : tr("Off"));
}

void QtBoolEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::LeftButton) {
        m_CheckBox->click();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}
