#include "Dialogs/ModalDialog.h"

#include "Common/Paths.h"
#include "Common/SettingsStore.h"

#include <QDialog>
#include <QFileDialog>

#include <utility>

namespace Tandrel {

namespace {

ModalDialogHook& InstalledHook()
{
    static ModalDialogHook hook;
    return hook;
}

// The suffix (without its dot) of a name filter's first pattern:
// "Project File (*.ZPrj)" gives "ZPrj", "Garment File (*.zpac *.png)"
// "zpac"; none for a pattern such as "*" or "*.*".
QString SuffixOfFirstPattern(const QString& nameFilter)
{
    const qsizetype open = nameFilter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = nameFilter.lastIndexOf(QLatin1Char(')'));
    const QString patterns = open >= 0 && close > open ? nameFilter.mid(open + 1, close - open - 1) : nameFilter;
    const QString first = patterns.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    if (!first.startsWith(QLatin1String("*.")))
        return QString();
    const QString suffix = first.mid(2);
    const bool wildcard
        = suffix.contains(QLatin1Char('*')) || suffix.contains(QLatin1Char('?')) || suffix.contains(QLatin1Char('['));
    return wildcard ? QString() : suffix;
}

} // namespace

int RunModalDialog(QDialog& dialog)
{
    // A copy: the hook may install another while it runs.
    const ModalDialogHook hook = InstalledHook();
    if (hook)
        return hook(dialog);
    return dialog.exec();
}

QString RunFileChooser(QWidget* parent, const QString& caption, const QString& folder, const QString& filter, bool save)
{
    QFileDialog chooser(parent, caption, folder, filter);
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    chooser.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (save) {
        // A name typed without any suffix gets the one of the kind saved,
        // before the chooser's own replace question looks at it.
        chooser.setDefaultSuffix(SuffixOfFirstPattern(chooser.selectedNameFilter()));
        QObject::connect(&chooser, &QFileDialog::filterSelected, &chooser,
            [&chooser](const QString& nameFilter) { chooser.setDefaultSuffix(SuffixOfFirstPattern(nameFilter)); });
    }
    if (RunModalDialog(chooser) != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return QString();
    return chooser.selectedFiles().constFirst();
}

QString RunFileChooserIn(
    QWidget* parent, const QString& caption, const char* area, const char* key, const QString& filter, bool save)
{
    SettingsArea settings(area);
    const QString path = RunFileChooser(parent, caption, settings.value(QLatin1String(key)).toString(), filter, save);
    if (!path.isEmpty()) {
        QString folder;
        GetDirectoryPath(path, folder);
        settings.setValue(QLatin1String(key), folder);
    }
    return path;
}

ModalDialogHook SetModalDialogHook(ModalDialogHook hook)
{
    return std::exchange(InstalledHook(), std::move(hook));
}

ModalDialogHookScope::ModalDialogHookScope(ModalDialogHook hook)
    : m_Previous(SetModalDialogHook(std::move(hook)))
{
}

ModalDialogHookScope::~ModalDialogHookScope()
{
    SetModalDialogHook(std::move(m_Previous));
}

} // namespace Tandrel
