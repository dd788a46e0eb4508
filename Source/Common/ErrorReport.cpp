#include "Common/ErrorReport.h"

#include "Common/MessageBoxBackend.h"
#include "Common/PerformanceTimer.h"
#include "Common/SettingsStore.h"
#include "Common/TDProgressBar.h"

#include <QCoreApplication>
#include <QObject>

#include <cstdio>
#include <cstdlib>

namespace Tandrel {

namespace {

constexpr int kFatalPauseMilliseconds = 3000;
const char* const kSupportEmailKey = "SupportEmail";
const char* const kDefaultSupportEmail = "support@tandrel-keldar.org";

FatalCheckHook g_FatalCheckHook = nullptr;
MessageBoxBackend* g_MessageBoxBackend = nullptr;

} // namespace

void CheckUnexpectedError(bool ok, const char* file, unsigned line)
{
    if (ok)
        return;
    ShowFatalErrorAndQuit(FatalErrorReport(file, line));
}

QString FatalErrorReport(const char* file, unsigned line)
{
    const QString request = QObject::tr("Please capture this screen and send it to %1 or post it at Bug Report Forum")
                                .arg(SupportEmailAddress());
    return QStringLiteral(" %1 (File: %2 Line: %3). %4")
        .arg(QObject::tr("Unexpected Error in"))
        .arg(QString::fromLocal8Bit(file))
        .arg(line)
        .arg(request);
}

void ShowFatalErrorAndQuit(const QString& text)
{
    if (g_FatalCheckHook)
        g_FatalCheckHook(text);
    else {
        ShowMessageBox(text, MessageBoxWarning);
        QCoreApplication::quit();
        Pause(kFatalPauseMilliseconds);
    }
    // The caller's next step would run on a broken invariant; nothing is
    // saved and the process ends here.
    std::abort();
}

void SetFatalCheckHook(FatalCheckHook hook)
{
    g_FatalCheckHook = hook;
}

QString SupportEmailAddress()
{
    SettingsArea settings("preference");
    return ReadOrInitialise(settings, QString::fromLatin1(kSupportEmailKey), QString::fromLatin1(kDefaultSupportEmail))
        .toString();
}

MessageBoxBackend* SetMessageBoxBackend(MessageBoxBackend* backend)
{
    MessageBoxBackend* previous = g_MessageBoxBackend;
    g_MessageBoxBackend = backend;
    return previous;
}

MessageBoxBackend* GetMessageBoxBackend()
{
    return g_MessageBoxBackend;
}

int ClosedMessageBoxResult(int type)
{
    switch (type) {
    case MessageBoxYesNo:
        return MessageBoxNo;
    case MessageBoxYesNoCancel:
        return MessageBoxCancel;
    default:
        return MessageBoxOk;
    }
}

int ShowMessage(const QString& text)
{
    ShowMessageBox(text, MessageBoxInformation);
    return MessageBoxOk;
}

int ShowMessageBox(const QString& text, int type)
{
    if (!g_MessageBoxBackend) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        return ClosedMessageBoxResult(type);
    }
    const int result = g_MessageBoxBackend->Run(text, type);
    if (type != MessageBoxYesNo && type != MessageBoxYesNoCancel)
        return MessageBoxOk;
    return result;
}

void ShowProgressBar(bool show)
{
    TDProgressBar* bar = g_ProgressBar;
    if (!bar)
        return;
    if (!show) {
        bar->Reset();
        bar->setVisible(false);
        return;
    }
    if (!bar->Owner())
        return;
    const QWidget* reference = bar->parentWidget() ? bar->parentWidget() : bar->Owner();
    const int x = reference->width() / 2 - bar->width() / 2;
    const int y = reference->height() / 2 + bar->height() / 2;
    bar->move(x, y);
    bar->Reset();
    bar->setVisible(true);
}

void SetProgress(const QString& label, int percent)
{
    if (g_ProgressBar)
        g_ProgressBar->SetTextAndValue(label, percent);
}

void SetProgressValue(int percent)
{
    if (g_ProgressBar)
        g_ProgressBar->SetValue(percent);
}

} // namespace Tandrel
