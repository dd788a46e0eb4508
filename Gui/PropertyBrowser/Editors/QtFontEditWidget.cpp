#include "PropertyBrowser/Editors/QtFontEditWidget.h"

#include "Common/Paths.h"
#include "Common/SettingsStore.h"
#include "Dialogs/ModalDialog.h"
#include "GuiBase/MainFrameBase.h"
#include "PropertyBrowser/Editors/EditorWidgetLayout.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace {
const int kButtonWidth = 30;
const char* const kLastImageFolderKey = "LastImageFilePath";
} // namespace

QtFontEditWidget::QtFontEditWidget(QWidget* parent)
    : QWidget(parent)
    , m_LineEdit(new QLineEdit)
    , m_Button(new QToolButton)
{
    QHBoxLayout* layout = EditorWidgets::MakeRowLayout(this);
    layout->addWidget(m_LineEdit);
    m_Button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    m_Button->setFixedWidth(kButtonWidth);
    m_Button->setText(QStringLiteral("..."));
    layout->addWidget(m_Button);
    EditorWidgets::AdoptButton(this, m_Button);
    connect(m_Button, &QToolButton::clicked, this, &QtFontEditWidget::buttonClicked);
}

QString QtFontEditWidget::ImageFileFilter()
{
    return QStringLiteral(
        "Image File (*.jpg *.jpeg *.png *.bmp *.wbmp *.psd *.ico *.tga *.tif *.tiff *.gif *.mng *.jng *.dds *.hdr "
        "*.koa *.lbm *.iff *.pbm *.pcd *.pcx *.pgm *.ppm *.ras *.cut *.xmb *.xpm *.sgi *.g3 *.exr *j2k *.jp2 *.pfm "
        "*.pict)");
}

void QtFontEditWidget::setValue(const QString& path)
{
    m_LineEdit->setText(path);
}

void QtFontEditWidget::buttonClicked()
{
    Tandrel::MainFrameBase* mainFrame = Tandrel::ProgramMainFrame();
    if (mainFrame != nullptr)
        mainFrame->RefreshViewsAndStopTimer();
    Tandrel::SettingsArea settings("Path");
    // The folder of the current path; without one, the folder last chosen.
    QString folder;
    if (m_LineEdit->text().isEmpty())
        folder = settings.value(QString::fromLatin1(kLastImageFolderKey)).toString();
    else
        Tandrel::GetDirectoryPath(m_LineEdit->text(), folder);
    const QString file = Tandrel::RunFileChooser(this, QObject::tr("Open file"), folder, ImageFileFilter(), false);
    if (!file.isEmpty()) {
        QString chosenFolder;
        Tandrel::GetDirectoryPath(file, chosenFolder);
        settings.setValue(QString::fromLatin1(kLastImageFolderKey), chosenFolder);
        m_LineEdit->setText(file);
        Q_EMIT valueChanged(file);
    }
    if (mainFrame != nullptr)
        mainFrame->RefreshViewsAndStartTimer();
}

bool QtFontEditWidget::eventFilter(QObject* object, QEvent* event)
{
    if (object == m_Button && EditorWidgets::PassConfirmKeys(event))
        return true;
    return QWidget::eventFilter(object, event);
}
