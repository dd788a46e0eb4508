#include "Dialogs/ModalDialog.h"

#include "Common/Paths.h"
#include "Common/SettingsStore.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

#include <utility>

namespace Tandrel {

namespace {

ModalDialogHook& InstalledHook()
{
    static ModalDialogHook hook;
    return hook;
}

// The suffixes (without their dots) of a name filter's patterns, in its
// order: "Project File (*.ZPrj)" gives "ZPrj", "Garment File (*.zpac
// *.png)" "zpac" and "png"; a pattern such as "*" or "*.*" gives none.
QStringList SuffixesOfPatterns(const QString& nameFilter)
{
    const qsizetype open = nameFilter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = nameFilter.lastIndexOf(QLatin1Char(')'));
    const QString patterns = open >= 0 && close > open ? nameFilter.mid(open + 1, close - open - 1) : nameFilter;
    QStringList suffixes;
    for (const QString& pattern : patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!pattern.startsWith(QLatin1String("*.")))
            continue;
        const QString suffix = pattern.mid(2);
        const bool wildcard = suffix.contains(QLatin1Char('*')) || suffix.contains(QLatin1Char('?'))
            || suffix.contains(QLatin1Char('[')) || suffix.isEmpty();
        if (!wildcard)
            suffixes.append(suffix);
    }
    return suffixes;
}

// Qt's chooser, whose save completes the name a person typed: one that
// does not end with a suffix of the chosen filter (in any case) gets the
// filter's first, dots in the name or not, before the chooser's own
// replace question looks at it.
class FileChooser : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        CompleteTypedName();
        QFileDialog::accept();
    }

private:
    void CompleteTypedName()
    {
        // Qt's own name box; a typed name is read from it.
        auto* nameBox = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (acceptMode() != AcceptSave || nameBox == nullptr || nameBox->text().isEmpty())
            return;
        const QStringList suffixes = SuffixesOfPatterns(selectedNameFilter());
        const QStringList files = selectedFiles();
        if (suffixes.isEmpty() || files.size() != 1)
            return;
        const QFileInfo chosen(files.constFirst());
        const QString typed = nameBox->text();
        // A folder is gone into, not saved; a file picked in the list is
        // saved as it is named.
        const QString name = chosen.fileName();
        if (chosen.isDir() || QFileInfo(typed).fileName() != name)
            return;
        for (const QString& suffix : suffixes) {
            if (name.endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive))
                return;
        }
        nameBox->setText(
            typed + (typed.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".")) + suffixes.first());
    }
};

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
    FileChooser chooser(parent, caption, folder, filter);
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    chooser.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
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
