// The update notice: its form, and what "Download" hands over: the
// desktop's address opener first; else a download that must match the
// published digest, saved where the user chooses and never started.
#include "Dialogs/CheckToUpdate.h"

#include "Dialogs/TitleBar.h"
#include "Support/TestEnvironment.h"

#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

const QUrl kAddress(QStringLiteral("https://updates.example.org/files/setup-384.exe"));
const QByteArray kInstaller("installer bytes");

class UpdateNotice : public ::testing::Test {
protected:
    void SetUp() override
    {
        TandrelTest::MessageBoxes().Clear();
        m_Notice.SetExpectedSha256(QCryptographicHash::hash(kInstaller, QCryptographicHash::Sha256));
        UpdateHandOff handOff;
        handOff.openAddress = [this](const QUrl& address) {
            m_Opened.append(address);
            return m_BrowserWorks;
        };
        handOff.download = [this](const QUrl&, QIODevice& device) {
            ++m_Downloads;
            device.write(m_Served);
            return m_DownloadWorks;
        };
        handOff.chooseTarget = [this](QWidget*, const QString& proposed) {
            m_Proposed.append(proposed);
            return m_Chosen;
        };
        handOff.downloadsFolder = [this] { return m_Downloads_Folder.path() + QStringLiteral("/Downloads"); };
        m_Notice.SetHandOff(handOff);
    }

    QStringList FilesInDownloads() const
    {
        return QDir(m_Downloads_Folder.path() + QStringLiteral("/Downloads")).entryList(QDir::Files);
    }

    CheckToUpdate m_Notice {1, kAddress, QStringLiteral("Build 384 is ready")};
    QTemporaryDir m_Downloads_Folder;
    QList<QUrl> m_Opened;
    QStringList m_Proposed;
    QByteArray m_Served = kInstaller;
    QString m_Chosen;
    bool m_BrowserWorks = true;
    bool m_DownloadWorks = true;
    int m_Downloads = 0;
};

TEST_F(UpdateNotice, ShowsTheMessageInRedWithDownloadAndSkip)
{
    EXPECT_EQ(m_Notice.objectName(), QStringLiteral("UpdateToCheck"));
    EXPECT_EQ(m_Notice.windowTitle(), QStringLiteral("Update Notification"));
    EXPECT_EQ(m_Notice.size(), QSize(271, 147));
    EXPECT_TRUE(m_Notice.windowFlags() & Qt::FramelessWindowHint);
    ASSERT_NE(m_Notice.GetTitleBar(), nullptr);
    EXPECT_EQ(m_Notice.GetTitleBar()->GetTitle(), QStringLiteral("Update Notification"));
    const UpdateToCheckForm& form = m_Notice.GetForm();
    EXPECT_EQ(form.updateMessageBrowser->objectName(), QStringLiteral("updateMessageBrowser"));
    EXPECT_EQ(form.updateMessageBrowser->toPlainText(), QStringLiteral("Build 384 is ready"));
    EXPECT_NE(form.updateMessageBrowser->toHtml().indexOf(QStringLiteral("#ff0000")), -1);
    EXPECT_EQ(form.buttonBox->button(QDialogButtonBox::Yes)->text(), QStringLiteral("Download"));
    EXPECT_EQ(form.buttonBox->button(QDialogButtonBox::No)->text(), QStringLiteral("Skip"));
    EXPECT_TRUE(form.buttonBox->centerButtons());
}

TEST_F(UpdateNotice, SkipHandsNothingOver)
{
    m_Notice.GetForm().buttonBox->button(QDialogButtonBox::No)->click();
    EXPECT_FALSE(m_Notice.IsUpdateChosen());
    EXPECT_TRUE(m_Opened.isEmpty());
    EXPECT_EQ(m_Notice.result(), QDialog::Rejected);
}

TEST_F(UpdateNotice, DownloadWithAWorkingBrowserNeverAsksWhereToSave)
{
    m_Notice.GetForm().buttonBox->button(QDialogButtonBox::Yes)->click();
    EXPECT_TRUE(m_Notice.IsUpdateChosen());
    EXPECT_EQ(m_Opened, QList<QUrl>({kAddress}));
    EXPECT_EQ(m_Downloads, 0);
    EXPECT_TRUE(m_Proposed.isEmpty());
    EXPECT_EQ(m_Notice.result(), QDialog::Accepted);
}

TEST_F(UpdateNotice, WithoutABrowserAVerifiedDownloadIsSavedWhereTheUserChooses)
{
    m_BrowserWorks = false;
    m_Chosen = m_Downloads_Folder.path() + QStringLiteral("/Downloads/chosen-setup.exe");
    m_Notice.UpdateTandrel();
    EXPECT_TRUE(m_Notice.IsUpdateChosen());
    ASSERT_EQ(m_Proposed.size(), 1);
    EXPECT_EQ(m_Proposed[0], m_Downloads_Folder.path() + QStringLiteral("/Downloads/setup-384.exe"));
    QFile saved(m_Chosen);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), kInstaller);
    EXPECT_FALSE(saved.permissions() & (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther))
        << "the installer is saved, never made runnable";
    EXPECT_EQ(FilesInDownloads(), QStringList({QStringLiteral("chosen-setup.exe")}));
    EXPECT_TRUE(TandrelTest::MessageBoxes().Messages().empty());
}

TEST_F(UpdateNotice, ADownloadThatDoesNotMatchItsDigestIsNotKeptAndTheProgramGoesOn)
{
    m_BrowserWorks = false;
    m_Served = "tampered bytes";
    m_Chosen = m_Downloads_Folder.path() + QStringLiteral("/Downloads/setup.exe");
    m_Notice.UpdateTandrel();
    EXPECT_FALSE(m_Notice.IsUpdateChosen());
    EXPECT_TRUE(m_Proposed.isEmpty()) << "nothing to save";
    EXPECT_TRUE(FilesInDownloads().isEmpty());
    EXPECT_EQ(TandrelTest::MessageBoxes().Messages().size(), 1);
}

TEST_F(UpdateNotice, AFailedDownloadOrACancelledChooserHandsNothingOver)
{
    m_BrowserWorks = false;
    m_DownloadWorks = false;
    m_Notice.UpdateTandrel();
    EXPECT_FALSE(m_Notice.IsUpdateChosen());
    EXPECT_TRUE(FilesInDownloads().isEmpty());
    EXPECT_EQ(TandrelTest::MessageBoxes().Messages().size(), 1);

    m_DownloadWorks = true;
    m_Chosen.clear();
    m_Notice.UpdateTandrel();
    EXPECT_FALSE(m_Notice.IsUpdateChosen());
    EXPECT_EQ(m_Proposed.size(), 1);
    EXPECT_TRUE(FilesInDownloads().isEmpty()) << "the partial download goes";
}

TEST(UpdateNoticeProposal, AnAddressEndingInASlashProposesTheFolderItself)
{
    EXPECT_EQ(CheckToUpdate::ProposedPath(QUrl(QStringLiteral("https://h.example/files/")), QStringLiteral("/d")),
        QStringLiteral("/d/"));
    EXPECT_EQ(CheckToUpdate::ProposedPath(QUrl(QStringLiteral("https://h.example/a/b.exe?x=1")), QStringLiteral("/d")),
        QStringLiteral("/d/b.exe"));
}

} // namespace
