/*
 * Lays out a fixed form of one label and one button, then installs the title bar and fills in the
 * caller's product name and text. The order matters for the two titles, which differ from then on.
 */
#include "Dialogs/Program/DialogAbout.h"

#include "Dialogs/TitleBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

const QSize kInitialSize(640, 480);
const QSize kMinimumSize(540, 386);

} // namespace

DialogAbout::DialogAbout(QWidget* parent, const QString& productName, const QString& text)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DialogAbout"));
    // The title bar keeps the form's title; the window's gets the product.
    setWindowTitle(tr("About"));
    resize(kInitialSize);
    setMinimumSize(kMinimumSize);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);

    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    auto* top = new QVBoxLayout();
    top->setObjectName(QStringLiteral("verticalLayout"));
    label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    top->addWidget(label);
    // The expanding spacer takes the spare height, which keeps the label at the top when the
    // dialog grows.
    top->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    outer->addLayout(top);
    auto* bottom = new QHBoxLayout();
    bottom->setObjectName(QStringLiteral("horizontalLayout"));
    bottom->addItem(new QSpacerItem(388, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    OKButton = new QPushButton(tr("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    bottom->addWidget(OKButton);
    outer->addLayout(bottom);
    // close() ends a visible dialog through reject(), so a modal run gives Rejected even for OK.
    connect(OKButton, &QPushButton::clicked, this, &QDialog::close);

    m_TitleBar = Tandrel::InstallTitleBar(this);
    label->setText(text);
    // This has to follow InstallTitleBar, which was given the shorter title set above; set
    // earlier, the product name would be in that title too.
    setWindowTitle(tr("About ") + productName);
    // The picture is light: the program's light label colour would not read
    // on it.
    setStyleSheet(QStringLiteral("QDialog {background-image: url(%1);} QLabel#label {color : rgb(0,0,0);}")
                      .arg(QLatin1String(kPicture)));
}

DialogAbout::~DialogAbout() = default;
