#include "Dialogs/ClickLabel.h"

ClickLabel::ClickLabel(QWidget* parent)
    : QLabel(parent)
{
    connect(this, &ClickLabel::clicked, this, &ClickLabel::labelClicked);
}

void ClickLabel::labelClicked() { }

void ClickLabel::mousePressEvent(QMouseEvent*)
{
    emit clicked();
}
