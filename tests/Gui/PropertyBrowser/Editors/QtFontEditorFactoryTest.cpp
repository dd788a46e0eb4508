// The image-path editor: a chosen file or a typed path reaches the row; the
// unchanged path of a highlighted row is applied directly.
#include "PropertyBrowser/Editors/QtFontEditorFactory.h"

#include "ApplicationIdentity.h"
#include "Gui/PropertyBrowser/Factories/EditorWindow.h"
#include "Gui/PropertyBrowser/ModalScript.h"
#include "Gui/PropertyBrowser/RecordingHost.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class ImagePathEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Factory.addPropertyManager(&m_Manager);
        m_Manager.setValue(m_Property, QStringLiteral("/textures/old.png"));
        m_Editor = m_Window.Hold<QtFontEditWidget>(m_Factory.createEditor(m_Property, &m_Window));
        ASSERT_NE(m_Editor, nullptr);
    }

    TandrelTest::RecordingHost m_Host;
    QtFontEditorFactory m_Factory {&m_Host};
    QtStringPropertyManager m_Manager;
    QtProperty* m_Property = m_Manager.addProperty(QStringLiteral("GlobalMap"));
    TandrelTest::EditorWindow m_Window;
    QtFontEditWidget* m_Editor = nullptr;
};

TEST_F(ImagePathEditor, ATypedPathCommitsOnReturn)
{
    EXPECT_EQ(m_Editor->lineEdit()->text(), QStringLiteral("/textures/old.png"));
    m_Editor->lineEdit()->setFocus();
    m_Editor->lineEdit()->selectAll();
    QTest::keyClicks(m_Editor->lineEdit(), QStringLiteral("/textures/new.png"));
    EXPECT_EQ(m_Manager.value(m_Property), QStringLiteral("/textures/old.png"));
    QTest::keyClick(m_Editor->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(m_Manager.value(m_Property), QStringLiteral("/textures/new.png"));
    EXPECT_TRUE(m_Host.calls.empty());
}

TEST_F(ImagePathEditor, ReturnOnTheUnchangedPathOfAHighlightedRowAppliesIt)
{
    m_Property->m_bHighlight = true;
    QSignalSpy changed(&m_Manager, &QtStringPropertyManager::valueChanged);
    m_Editor->lineEdit()->setFocus();
    QTest::keyClick(m_Editor->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(changed.count(), 0);
    ASSERT_EQ(m_Host.Of("string").size(), 1u);
    EXPECT_EQ(m_Host.Of("string")[0].value.toString(), QStringLiteral("/textures/old.png"));
    EXPECT_FALSE(m_Property->m_bHighlight);
}

TEST_F(ImagePathEditor, AChosenFileIsCommittedAndItsFolderRemembered)
{
    QTemporaryDir folder;
    const QString image = folder.filePath(QStringLiteral("cloth.png"));
    QImage(4, 4, QImage::Format_RGB32).save(image);
    TandrelTest::OnNextModal([image](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(image);
        static_cast<QDialog*>(dialog)->accept();
    });
    m_Editor->button()->click();
    EXPECT_EQ(m_Manager.value(m_Property), image);
    const QString stored = QSettings(g_ProductName, QStringLiteral("Path")).value("LastImageFilePath").toString();
    EXPECT_EQ(QDir(stored).absolutePath(), QDir(folder.path()).absolutePath());
}

} // namespace
