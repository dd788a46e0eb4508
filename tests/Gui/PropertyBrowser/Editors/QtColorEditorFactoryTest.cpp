// The colour editor and its dialog: what an accepted, an unchanged and a
// cancelled colour do to the row and which calls reach the panels.
#include "PropertyBrowser/Editors/QtColorEditorFactory.h"

#include "Dialogs/TDColorDialog.h"
#include "Gui/PropertyBrowser/Factories/EditorWindow.h"
#include "Gui/PropertyBrowser/ModalScript.h"
#include "Gui/PropertyBrowser/RecordingHost.h"

#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using TandrelTest::OnNextModal;

class ColorEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Factory.addPropertyManager(&m_Manager);
        m_Manager.setValue(m_Property, QColor(255, 0, 0));
        m_Editor = m_Window.Hold<QtColorEditWidget>(m_Factory.createEditor(m_Property, &m_Window));
        ASSERT_NE(m_Editor, nullptr);
    }

    // Picks the colour in the dialog (or none), then OK or Cancel.
    void RunDialog(const QColor& pick, bool accept)
    {
        OnNextModal([pick, accept](QWidget* modal) {
            auto* dialog = qobject_cast<TDColorDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            if (pick.isValid())
                dialog->setCurrentColor(pick);
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
        m_Editor->button()->click();
    }

    TandrelTest::RecordingHost m_Host;
    QtColorEditorFactory m_Factory {&m_Host};
    QtColorPropertyManager m_Manager;
    QtProperty* m_Property = m_Manager.addProperty(QStringLiteral("c"));
    TandrelTest::EditorWindow m_Window;
    QtColorEditWidget* m_Editor = nullptr;
};

TEST_F(ColorEditor, ShowsTheSwatchAndTheComponentText)
{
    const QList<QLabel*> labels = m_Editor->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[0]->pixmap().size(), QSize(16, 16));
    EXPECT_EQ(labels[1]->text(), QStringLiteral("[255, 0, 0] (255)"));
    EXPECT_EQ(m_Editor->button()->text(), QStringLiteral("..."));
    m_Manager.setValue(m_Property, QColor(0, 0, 255, 128));
    EXPECT_EQ(labels[1]->text(), QStringLiteral("[0, 0, 255] (128)"));
}

TEST_F(ColorEditor, AnAcceptedColourIsStoredSilentlyAndHandedOverOnce)
{
    QSignalSpy valueChanged(&m_Manager, &QtColorPropertyManager::valueChanged);
    QSignalSpy repaint(&m_Manager, &QtAbstractPropertyManager::propertyChanged);
    RunDialog(QColor(0, 0, 255), true);
    EXPECT_EQ(m_Manager.value(m_Property), QColor(0, 0, 255));
    EXPECT_EQ(valueChanged.count(), 0);
    EXPECT_EQ(repaint.count(), 1);
    ASSERT_FALSE(m_Host.calls.empty());
    EXPECT_EQ(m_Host.calls.front().what, "capture");
    EXPECT_EQ(m_Host.calls.front().value.value<QColor>(), QColor(255, 0, 0));
    EXPECT_FALSE(m_Host.Of("preview").empty());
    ASSERT_EQ(m_Host.Of("colour").size(), 1u);
    EXPECT_EQ(m_Host.Of("colour")[0].value.value<QColor>(), QColor(0, 0, 255));
}

TEST_F(ColorEditor, AnUnchangedColourCountsOnlyOnAHighlightedRow)
{
    RunDialog(QColor(), true);
    EXPECT_TRUE(m_Host.Of("colour").empty());
    EXPECT_EQ(m_Host.Of("clear").size(), 1u);

    m_Host.calls.clear();
    m_Property->m_bHighlight = true;
    RunDialog(QColor(), true);
    EXPECT_EQ(m_Host.Of("colour").size(), 1u);
    // The capture is made on the dialog's first run only.
    EXPECT_TRUE(m_Host.Of("capture").size() <= 1u);
}

TEST_F(ColorEditor, CancelRestoresThePreviewedRow)
{
    RunDialog(QColor(0, 255, 0), false);
    EXPECT_EQ(m_Manager.value(m_Property), QColor(255, 0, 0));
    ASSERT_EQ(m_Host.Of("restore").size(), 1u);
    EXPECT_EQ(m_Host.Of("restore")[0].value.value<QColor>(), QColor(255, 0, 0));
    EXPECT_TRUE(m_Host.Of("colour").empty());
}

TEST_F(ColorEditor, ConfirmKeysOnTheButtonTravelOnWithoutOpeningTheDialog)
{
    m_Editor->button()->setFocus();
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(m_Editor->button(), key);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_Host.calls.empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
