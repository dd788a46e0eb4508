#include "AvatarDialogs/DialogSelector.h"

#include "Dialogs/TitleBar.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 277;
constexpr int kHeight = 322;
constexpr int kButtonSpacing = 6;

} // namespace

DialogSelector::DialogSelector(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DialogSelector"));
    setWindowTitle(tr("Selector"));
    resize(kWidth, kHeight);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    listWidget = new QListWidget(this);
    listWidget->setObjectName(QStringLiteral("listWidget"));
    listWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(listWidget);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(kButtonSpacing);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    okButton = new QPushButton(tr("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    cancelButton = new QPushButton(tr("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);
    m_TitleBar = Tandrel::InstallTitleBar(this);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

DialogSelector::~DialogSelector() = default;
