// The help menu's manual and tutorial pages, opened in the desktop's
// browser from configured addresses, and the About box.
#include "MainWindow/TandrelKeldar.h"

#include "ApplicationIdentity.h"
#include "Common/SettingsStore.h"
#include "Dialogs/ModalDialog.h"
#include "Dialogs/Program/DialogAbout.h"
#include "Shell/DesktopOpener.h"

#include <QUrl>

namespace {

// "preference" / "Help": one address per help slot, none by default. Read
// without writing, so an installation that sets none never opens a page.
const char* const kHelpGroup = "Help";

// An http or https address with a host; a scheme-less text is taken as an
// http one, as a typed address would be.
QUrl HelpAddress(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QUrl();
    const QUrl address = QUrl::fromUserInput(trimmed);
    const QString scheme = address.scheme();
    if (!address.isValid() || address.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QUrl();
    return address;
}

// The build number with a point after its first digit: 383 is "3.83".
QString VersionText()
{
    QString digits = QString::number(g_BuildNumber);
    digits.insert(1, QLatin1Char('.'));
    return digits;
}

} // namespace

void TandrelKeldar::OpenHelpAddress(const char* key)
{
    Tandrel::SettingsArea preference("preference");
    preference.beginGroup(QLatin1String(kHelpGroup));
    const QUrl address = HelpAddress(preference.value(QLatin1String(key)).toString());
    preference.endGroup();
    if (address.isValid())
        Tandrel::OpenDesktopAddress(address);
}

void TandrelKeldar::OnEnglishManual()
{
    OpenHelpAddress("EnglishManual");
}

void TandrelKeldar::OnKoreanManual()
{
    OpenHelpAddress("KoreanManual");
}

void TandrelKeldar::OnJapaneseManual()
{
    OpenHelpAddress("JapaneseManual");
}

void TandrelKeldar::OnChineseManual()
{
    OpenHelpAddress("ChineseManual");
}

void TandrelKeldar::OnEnglishTutorial()
{
    OpenHelpAddress("EnglishTutorial");
}

void TandrelKeldar::OnKoreanTutorial()
{
    OpenHelpAddress("KoreanTutorial");
}

void TandrelKeldar::OnKovaltMenual()
{
    OpenHelpAddress("PartnerPage");
}

QString TandrelKeldar::AboutText()
{
    return QStringLiteral("\n\n\n\n\n\n") + tr("     Version: ") + g_ProductName + QLatin1Char(' ') + VersionText()
        + QStringLiteral("\n\n     Special Thanks to: every beta-tester\n");
}

// The box is a child of the window until the next one replaces it.
void TandrelKeldar::OpenAboutBox()
{
    delete m_AboutBox;
    m_AboutBox = new DialogAbout(this, g_ProductName, AboutText());
    Tandrel::RunModalDialog(*m_AboutBox);
}
