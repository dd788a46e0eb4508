#include "PropertyBrowser/Editors/QtPresetFileWidget.h"

#include "Common/Paths.h"
#include "Dialogs/ModalDialog.h"
#include "Common/SettingsStore.h"
#include "GuiBase/MainFrameBase.h"
#include "PropertyBrowser/Editors/EditorWidgetLayout.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace {
const int kButtonMaximumWidth = 1510;
}

QtPresetFileWidget::QtPresetFileWidget(
    QWidget* parent, const char* folderKey, const char* filter, const QString& buttonText)
    : QWidget(parent)
    , m_LineEdit(new QLineEdit(this))
    , m_Button(new QToolButton)
    , m_FolderKey(folderKey)
    , m_Filter(filter)
{
    // The line edit only carries the chosen path; it is never shown.
    m_LineEdit->hide();
    QHBoxLayout* layout = EditorWidgets::MakeRowLayout(this);
    m_Button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_Button->setMaximumWidth(kButtonMaximumWidth);
    m_Button->setText(buttonText);
    layout->addWidget(m_Button);
    EditorWidgets::AdoptButton(this, m_Button);
    connect(m_Button, &QToolButton::clicked, this, &QtPresetFileWidget::buttonClicked);
}

void QtPresetFileWidget::setValue(const QString& path)
{
    m_LineEdit->setText(path);
}

void QtPresetFileWidget::buttonClicked()
{
    Tandrel::MainFrameBase* mainFrame = Tandrel::ProgramMainFrame();
    if (mainFrame != nullptr)
        mainFrame->RefreshViewsAndStopTimer();
    Tandrel::SettingsArea settings("Path");
    QString folder = settings.value(QString::fromLatin1(m_FolderKey)).toString();
    if (folder.isEmpty())
        folder = Tandrel::GetApplicationDirPath();
    const QString filter = QString::fromLatin1(m_Filter);
    // The program's own chooser: the platform's dialog would bypass the
    // modal-dialog hook every other file chooser of the program runs through.
    const QString file = Tandrel::RunFileChooser(
        this, m_SaveMode ? QObject::tr("Save file") : QObject::tr("Open file"), folder, filter, m_SaveMode);
    if (!file.isEmpty()) {
        QString chosenFolder;
        Tandrel::GetDirectoryPath(file, chosenFolder);
        settings.setValue(QString::fromLatin1(m_FolderKey), chosenFolder);
        m_LineEdit->setText(QString());
        m_LineEdit->setText(file);
    }
    if (mainFrame != nullptr)
        mainFrame->RefreshViewsAndStartTimer();
}

bool QtPresetFileWidget::eventFilter(QObject* object, QEvent* event)
{
    if (object == m_Button && EditorWidgets::PassConfirmKeys(event))
        return true;
    return QWidget::eventFilter(object, event);
}
