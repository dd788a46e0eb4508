/*
 * Sets up a fixed-size popup bar counting from 0 to 100 and keeps the label apart from the value,
 * so that either can change alone.
 */
#include "Common/TDProgressBar.h"

TDProgressBar* g_ProgressBar = nullptr;

namespace {
constexpr int kBarWidth = 300;
constexpr int kBarHeight = 30;
const QString kFormatSuffix = QStringLiteral(" - %p%");
} // namespace

TDProgressBar::TDProgressBar(QWidget* parent)
    : QProgressBar(parent)
{
    setEnabled(true);
    setRange(0, 100);
    setWindowFlags(Qt::Popup);
    resize(kBarWidth, kBarHeight);
    setStyleSheet(QStringLiteral("text-align:center;"));
}

TDProgressBar::~TDProgressBar() = default;

void TDProgressBar::Reset()
{
    m_Label.clear();
    reset();
}

void TDProgressBar::SetTextAndValue(const QString& text, int value)
{
    m_Label = text;
    SetValue(value);
}

void TDProgressBar::SetValue(int value)
{
    // Qt replaces %p with the percentage: label "Load" at 40 reads "Load - 40%".
    setFormat(m_Label + kFormatSuffix);
    setValue(value);
}
