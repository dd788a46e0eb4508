// The integer spin box's commit rules: only a changed value is written; an
// unchanged value of a highlighted row is applied directly on Return, not on
// leaving the editor; the editor that finished is the one committed.
#include "PropertyBrowser/Factories/QtSpinBoxFactory.h"

#include "Gui/PropertyBrowser/Factories/EditorWindow.h"
#include "Gui/PropertyBrowser/RecordingHost.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <memory>

namespace {

using TandrelTest::EditorWindow;
using TandrelTest::RecordingHost;

class SpinBoxFactory : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Factory->addPropertyManager(&m_Manager);
        m_Manager.setRange(m_Property, 1, 200);
        m_Manager.setValue(m_Property, 150);
    }

    QSpinBox* Open(QtProperty* property)
    {
        return m_Window.Hold<QSpinBox>(m_Factory->createEditor(property, &m_Window));
    }

    void Type(QSpinBox* editor, const QString& text)
    {
        editor->selectAll();
        QTest::keyClicks(editor, text);
    }

    RecordingHost m_Host;
    std::unique_ptr<QtSpinBoxFactory> m_Factory = std::make_unique<QtSpinBoxFactory>(&m_Host);
    QtIntPropertyManager m_Manager;
    QtProperty* m_Property = m_Manager.addProperty(QStringLiteral("n"));
    EditorWindow m_Window;
};

TEST_F(SpinBoxFactory, OpensWithTheRangeAndValueAndWritesOnlyAChange)
{
    QSpinBox* editor = Open(m_Property);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->value(), 150);
    EXPECT_EQ(editor->minimum(), 1);
    EXPECT_EQ(editor->maximum(), 200);
    QSignalSpy changed(&m_Manager, &QtIntPropertyManager::valueChanged);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(changed.count(), 0);

    QSignalSpy repaint(&m_Manager, &QtAbstractPropertyManager::propertyChanged);
    Type(editor, QStringLiteral("120"));
    EXPECT_EQ(changed.count(), 0);
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(repaint.count(), 1);
    EXPECT_EQ(changed[0][1].toInt(), 120);
    EXPECT_EQ(m_Manager.value(m_Property), 120);
    EXPECT_TRUE(m_Host.calls.empty());
}

TEST_F(SpinBoxFactory, ReturnOnAnUnchangedHighlightedValueAppliesItOnce)
{
    QSpinBox* editor = Open(m_Property);
    m_Property->m_bHighlight = true;
    QSignalSpy changed(&m_Manager, &QtIntPropertyManager::valueChanged);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(changed.count(), 0);
    ASSERT_EQ(m_Host.Of("int").size(), 1u);
    EXPECT_EQ(m_Host.Of("int")[0].value.toInt(), 150);
    EXPECT_EQ(m_Host.Of("highlight").size(), 1u);
    EXPECT_FALSE(m_Property->m_bHighlight);
}

TEST_F(SpinBoxFactory, LeavingAnUnchangedHighlightedEditorDoesNothing)
{
    QSpinBox* editor = Open(m_Property);
    auto* other = new QLineEdit(&m_Window);
    m_Window.layout()->addWidget(other);
    other->show();
    m_Property->m_bHighlight = true;
    editor->setFocus();
    other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_Host.calls.empty());
    EXPECT_TRUE(m_Property->m_bHighlight);
}

TEST_F(SpinBoxFactory, RangeChangesReachOpenEditorsWithoutWritingBack)
{
    QSpinBox* editor = Open(m_Property);
    QSignalSpy changed(&m_Manager, &QtIntPropertyManager::valueChanged);
    m_Manager.setRange(m_Property, 1, 100);
    EXPECT_EQ(editor->maximum(), 100);
    EXPECT_EQ(editor->value(), 100);
    EXPECT_EQ(changed.count(), 1); // the manager's own clamp, once
    m_Manager.setSingleStep(m_Property, 5);
    EXPECT_EQ(editor->singleStep(), 5);
}

// The editor that finished is committed, even after a later editor of the
// factory is gone.
TEST_F(SpinBoxFactory, CommitsTheEditorThatFinished)
{
    QtProperty* second = m_Manager.addProperty(QStringLiteral("second"));
    QSpinBox* first = Open(m_Property);
    QSpinBox* later = Open(second);
    delete later;
    first->setFocus();
    Type(first, QStringLiteral("42"));
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_EQ(m_Manager.value(m_Property), 42);
    EXPECT_EQ(m_Manager.value(second), 0);
}

TEST_F(SpinBoxFactory, DeletingTheFactoryDeletesItsOpenEditors)
{
    QPointer<QSpinBox> first = Open(m_Property);
    QPointer<QSpinBox> second = Open(m_Property);
    m_Factory.reset();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
}

} // namespace
