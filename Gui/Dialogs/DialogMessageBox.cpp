#include "Dialogs/DialogMessageBox.h"

#include "Common/ErrorReport.h"
#include "Dialogs/ModalDialog.h"
#include "Dialogs/TitleBar.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

constexpr int kWidth = 397;
constexpr int kHeight = 120;

QString& QuestionNote()
{
    static QString note;
    return note;
}

bool IsQuestion(int type)
{
    return type == Tandrel::MessageBoxYesNo || type == Tandrel::MessageBoxYesNoCancel;
}

} // namespace

DialogMessageBox::DialogMessageBox(const QString& text, int type, QWidget* parent)
    : QDialog(parent)
    , m_Type(type)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DialogMessageBox"));
    resize(kWidth, kHeight);
    setSizeGripEnabled(true);

    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    auto* topLabel = new QLabel(this);
    topLabel->setObjectName(QStringLiteral("label_2"));
    verticalLayout->addWidget(topLabel);
    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_MessageLabel = new QLabel(this);
    m_MessageLabel->setObjectName(QStringLiteral("label"));
    m_MessageLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_MessageLabel->setWordWrap(false);
    m_MessageLabel->setMargin(0);
    m_MessageLabel->setIndent(-1);
    verticalLayout->addWidget(m_MessageLabel);
    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_NoteLabel = new QLabel(this);
    m_NoteLabel->setObjectName(QStringLiteral("label_3"));
    m_NoteLabel->setWordWrap(true);
    verticalLayout->addWidget(m_NoteLabel);
    auto* buttonRow = new QHBoxLayout();
    buttonRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    buttonRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_ButtonBox = new QDialogButtonBox(this);
    m_ButtonBox->setObjectName(QStringLiteral("buttonBox"));
    m_ButtonBox->setOrientation(Qt::Horizontal);
    m_ButtonBox->setStandardButtons(QDialogButtonBox::Ok);
    buttonRow->addWidget(m_ButtonBox);
    verticalLayout->addLayout(buttonRow);
    QMetaObject::connectSlotsByName(this);

    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    m_TitleBar = new Tandrel::TitleBar(this, windowTitle());
    verticalLayout->setMenuBar(m_TitleBar);

    m_MessageLabel->setText(text);
    m_ButtonBox->clear();
    switch (type) {
    case Tandrel::MessageBoxInformation:
        m_TitleBar->SetTitle(tr("Information"));
        m_ButtonBox->setStandardButtons(QDialogButtonBox::Ok);
        break;
    case Tandrel::MessageBoxWarning:
        m_TitleBar->SetTitle(tr("Warning"));
        m_ButtonBox->setStandardButtons(QDialogButtonBox::Ok);
        break;
    case Tandrel::MessageBoxYesNo:
        m_TitleBar->SetTitle(tr("Question"));
        m_ButtonBox->setStandardButtons(QDialogButtonBox::Yes | QDialogButtonBox::No);
        break;
    case Tandrel::MessageBoxYesNoCancel:
        m_TitleBar->SetTitle(tr("Question"));
        m_ButtonBox->setStandardButtons(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
        break;
    default:
        break;
    }
    m_Result = Tandrel::ClosedMessageBoxResult(type);

    connect(m_ButtonBox, &QDialogButtonBox::clicked, this, &DialogMessageBox::OnClicked);
    connect(m_ButtonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_ButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void DialogMessageBox::SetNote(const QString& note)
{
    m_NoteLabel->setText(note);
    // A note takes lines of its own below the message.
    if (!note.isEmpty())
        resize(width(), std::max(height(), sizeHint().height()));
}

void DialogMessageBox::OnClicked(QAbstractButton* button)
{
    // By the button's role, not its text, which a translation changes.
    switch (m_ButtonBox->standardButton(button)) {
    case QDialogButtonBox::Ok:
    case QDialogButtonBox::Yes:
        m_Result = Tandrel::MessageBoxYes;
        break;
    case QDialogButtonBox::No:
        m_Result = Tandrel::MessageBoxNo;
        break;
    default:
        m_Result = Tandrel::MessageBoxCancel;
        break;
    }
}

void DialogMessageBox::closeEvent(QCloseEvent* event)
{
    event->accept();
}

int DialogMessageBackend::Run(const QString& text, int type)
{
    DialogMessageBox box(text, type);
    if (IsQuestion(type))
        box.SetNote(QuestionNote());
    Tandrel::RunModalDialog(box);
    return box.GetResult();
}

QuestionNoteScope::QuestionNoteScope(const QString& note)
    : m_Previous(std::exchange(QuestionNote(), note))
{
}

QuestionNoteScope::~QuestionNoteScope()
{
    QuestionNote() = std::move(m_Previous);
}
