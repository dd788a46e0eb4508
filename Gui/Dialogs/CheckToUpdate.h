// The update notice: a frameless dialog with the update service's message
// in red and the buttons "Download" and "Skip". "Download" hands the
// installer to the user: the desktop opens its address, or the program
// downloads it, checks it against the published SHA-256 and saves it where
// the user chooses; it never starts it. Start-up creates the notice, runs
// it modally and ends the program when the hand-off took place.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <QUrl>

#include <functional>

class QDialogButtonBox;
class QGridLayout;
class QIODevice;
class QTextEdit;

namespace Tandrel {
class TitleBar;
}

// The form "UpdateToCheck".
struct UpdateToCheckForm {
    QGridLayout* gridLayout = nullptr;
    QTextEdit* updateMessageBrowser = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};

// What "Download" uses of the desktop and the network; tests replace them.
struct UpdateHandOff {
    // The desktop opens the address; false when it could not.
    std::function<bool(const QUrl&)> openAddress;
    // Fetches the address into the device (DownloadToDevice).
    std::function<bool(const QUrl&, QIODevice&)> download;
    // The save-file chooser with its proposal; empty when cancelled.
    std::function<QString(QWidget* parent, const QString& proposed)> chooseTarget;
    // The folder the download is proposed in.
    std::function<QString()> downloadsFolder;

    static UpdateHandOff Desktop();
};

class CheckToUpdate : public QDialog {
    Q_OBJECT

public:
    // The kind is accepted and not used.
    CheckToUpdate(int kind, const QUrl& address, const QString& message, QWidget* parent = nullptr);
    ~CheckToUpdate() override;

    // The installer's published digest; a download that does not match it
    // is not kept.
    void SetExpectedSha256(const QByteArray& digest) { m_ExpectedSha256 = digest; }
    void SetHandOff(UpdateHandOff handOff) { m_HandOff = std::move(handOff); }

    // True once the installer has been handed over: the desktop opened its
    // address, or the verified download was saved.
    bool IsUpdateChosen() const { return m_UpdateChosen; }
    const UpdateToCheckForm& GetForm() const { return m_Form; }
    Tandrel::TitleBar* GetTitleBar() const { return m_TitleBar; }

    // The file name proposed for the download: the address's file name in
    // the downloads folder.
    static QString ProposedPath(const QUrl& address, const QString& folder);

public slots:
    void UpdateTandrel();

private:
    // Downloads into a temporary file beside the proposal, verifies it and
    // renames it to the chosen file.
    bool DownloadAndSave();

    bool m_UpdateChosen = false;
    Tandrel::TitleBar* m_TitleBar = nullptr;
    QUrl m_DownloadAddress;
    UpdateToCheckForm m_Form;
    QByteArray m_ExpectedSha256;
    UpdateHandOff m_HandOff;
};
