#include "Dialogs/CheckToUpdate.h"

#include "Common/ErrorReport.h"
#include "Dialogs/ModalDialog.h"
#include "Dialogs/TitleBar.h"
#include "Shell/DesktopOpener.h"
#include "Shell/UpdateService.h"

#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTextEdit>

#include <cstdio>

namespace {

constexpr int kWidth = 271;
constexpr int kHeight = 147;

QString ChooseSaveFile(QWidget* parent, const QString& proposed)
{
    QFileDialog dialog(parent, CheckToUpdate::tr("Save File"), proposed, CheckToUpdate::tr("Installer File (*.exe)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (Tandrel::RunModalDialog(dialog) != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

// The temporary file becomes the chosen one: renamed when both lie on one
// file system, else copied through a save file that replaces the target
// only once it is complete.
bool MoveInto(QTemporaryFile& partial, const QString& target)
{
    partial.close();
    if (std::rename(QFile::encodeName(partial.fileName()).constData(), QFile::encodeName(target).constData()) == 0) {
        partial.setAutoRemove(false);
        return true;
    }
    if (!partial.open())
        return false;
    QSaveFile copy(target);
    if (!copy.open(QIODevice::WriteOnly))
        return false;
    while (!partial.atEnd()) {
        const QByteArray chunk = partial.read(1 << 20);
        if (copy.write(chunk) != chunk.size()) {
            copy.cancelWriting();
            return false;
        }
    }
    return copy.commit();
}

} // namespace

UpdateHandOff UpdateHandOff::Desktop()
{
    UpdateHandOff handOff;
    handOff.openAddress = Tandrel::OpenDesktopAddress;
    handOff.download = [](const QUrl& address, QIODevice& device) { return Tandrel::DownloadToDevice(address, device); };
    handOff.chooseTarget = ChooseSaveFile;
    handOff.downloadsFolder = [] { return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation); };
    return handOff;
}

CheckToUpdate::CheckToUpdate(int, const QUrl& address, const QString& message, QWidget* parent)
    : QDialog(parent)
    , m_DownloadAddress(address)
    , m_HandOff(UpdateHandOff::Desktop())
{
    setObjectName(QStringLiteral("UpdateToCheck"));
    resize(kWidth, kHeight);
    setStyleSheet(QString());
    setSizeGripEnabled(true);
    setWindowTitle(tr("Update Notification"));
    m_Form.gridLayout = new QGridLayout(this);
    m_Form.gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_Form.updateMessageBrowser = new QTextEdit(this);
    m_Form.updateMessageBrowser->setObjectName(QStringLiteral("updateMessageBrowser"));
    m_Form.gridLayout->addWidget(m_Form.updateMessageBrowser, 0, 0);
    m_Form.buttonBox = new QDialogButtonBox(this);
    m_Form.buttonBox->setObjectName(QStringLiteral("buttonBox"));
    m_Form.buttonBox->setOrientation(Qt::Horizontal);
    m_Form.buttonBox->setStandardButtons(QDialogButtonBox::Yes | QDialogButtonBox::No);
    m_Form.buttonBox->setCenterButtons(true);
    m_Form.gridLayout->addWidget(m_Form.buttonBox, 1, 0);
    QMetaObject::connectSlotsByName(this);

    m_Form.updateMessageBrowser->setTextColor(Qt::red);
    m_Form.updateMessageBrowser->append(message);
    m_Form.buttonBox->button(QDialogButtonBox::Yes)->setText(tr("Download"));
    m_Form.buttonBox->button(QDialogButtonBox::No)->setText(tr("Skip"));
    m_TitleBar = Tandrel::InstallTitleBar(this);

    connect(m_Form.buttonBox, &QDialogButtonBox::accepted, this, &CheckToUpdate::UpdateTandrel);
    connect(m_Form.buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_Form.buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

CheckToUpdate::~CheckToUpdate() = default;

QString CheckToUpdate::ProposedPath(const QUrl& address, const QString& folder)
{
    return folder + QLatin1Char('/') + QFileInfo(address.path()).fileName();
}

void CheckToUpdate::UpdateTandrel()
{
    if (m_HandOff.openAddress && m_HandOff.openAddress(m_DownloadAddress)) {
        m_UpdateChosen = true;
        return;
    }
    m_UpdateChosen = DownloadAndSave();
}

bool CheckToUpdate::DownloadAndSave()
{
    const QString folder = m_HandOff.downloadsFolder ? m_HandOff.downloadsFolder() : QString();
    if (folder.isEmpty() || !m_HandOff.download || !m_HandOff.chooseTarget)
        return false;
    QDir().mkpath(folder);
    QTemporaryFile partial(folder + QStringLiteral("/update-XXXXXX.part"));
    if (!partial.open()) {
        Tandrel::ShowMessage(tr("Failed to save."));
        return false;
    }
    if (!m_HandOff.download(m_DownloadAddress, partial) || !partial.flush()) {
        Tandrel::ShowMessage(tr("The update could not be downloaded."));
        return false;
    }
    partial.seek(0);
    QCryptographicHash digest(QCryptographicHash::Sha256);
    digest.addData(&partial);
    if (m_ExpectedSha256.isEmpty() || digest.result() != m_ExpectedSha256) {
        Tandrel::ShowMessage(tr("The downloaded update does not match its published checksum and was not kept."));
        return false;
    }
    const QString target = m_HandOff.chooseTarget(this, ProposedPath(m_DownloadAddress, folder));
    if (target.isEmpty())
        return false;
    if (!MoveInto(partial, target)) {
        Tandrel::ShowMessage(tr("Failed to save."));
        return false;
    }
    return true;
}
