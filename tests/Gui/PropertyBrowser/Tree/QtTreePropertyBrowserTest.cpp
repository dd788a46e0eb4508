// The tree browser in a real window: row colours, the highlight, clicks and
// keys that open editors, enabling and disabling, and the current item.
#include "PropertyBrowser/Tree/QtTreePropertyBrowser.h"

#include "Gui/PropertyBrowser/RecordingHost.h"
#include "PropertyBrowser/Factories/QtSpinBoxFactory.h"
#include "PropertyBrowser/Managers/QtGroupPropertyManager.h"
#include "PropertyBrowser/Managers/QtIntPropertyManager.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

const QColor kOrange(200, 100, 50, 255);

class TreeBrowser : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Browser.resize(400, 300);
        m_Browser.setFactoryForManager(&m_Ints, &m_Factory);
        m_Group->addSubProperty(m_First);
        m_Group->addSubProperty(m_Second);
        m_Ints.setRange(m_First, 1, 200);
        m_Ints.setValue(m_First, 150);
        m_GroupItem = m_Browser.addProperty(m_Group);
        m_Browser.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_Browser));
    }

    QTreeWidget* Tree() const { return static_cast<QTreeWidget*>(m_Browser.treeWidget()); }
    QtBrowserItem* ItemOf(QtProperty* property) const { return m_Browser.items(property).front(); }
    QRect CellRect(QtProperty* property, int column) const
    {
        QTreeWidgetItem* row = m_Browser.rowOf(ItemOf(property));
        return Tree()->visualRect(Tree()->indexFromItem(row, column));
    }
    QSpinBox* OpenEditor() const { return Tree()->viewport()->findChild<QSpinBox*>(); }
    void Click(QtProperty* property, int column)
    {
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, Qt::NoModifier, CellRect(property, column).center());
        QCoreApplication::processEvents();
    }

    TandrelTest::RecordingHost m_Host;
    QtSpinBoxFactory m_Factory {&m_Host};
    QtGroupPropertyManager m_Groups;
    QtIntPropertyManager m_Ints;
    QtProperty* m_Group = m_Groups.addProperty(QStringLiteral("Group"));
    QtProperty* m_First = m_Ints.addProperty(QStringLiteral("First"));
    QtProperty* m_Second = m_Ints.addProperty(QStringLiteral("Second"));
    QtTreePropertyBrowser m_Browser;
    QtBrowserItem* m_GroupItem = nullptr;
};

TEST_F(TreeBrowser, RowsShowNamesAndValuesAndGroupsSpanBothColumns)
{
    QTreeWidgetItem* groupRow = m_Browser.rowOf(m_GroupItem);
    ASSERT_NE(groupRow, nullptr);
    EXPECT_TRUE(groupRow->isFirstColumnSpanned());
    EXPECT_TRUE(groupRow->isExpanded());
    QTreeWidgetItem* first = m_Browser.rowOf(ItemOf(m_First));
    EXPECT_EQ(first->text(0), QStringLiteral("First"));
    EXPECT_EQ(first->text(1), QStringLiteral("150"));
    EXPECT_FALSE(first->isFirstColumnSpanned());
    EXPECT_EQ(Tree()->headerItem()->text(0), QStringLiteral("Property"));
    EXPECT_EQ(Tree()->headerItem()->text(1), QStringLiteral("Value"));

    m_Browser.clearValueText(ItemOf(m_First));
    EXPECT_TRUE(first->text(1).isEmpty());
    m_Ints.setValue(m_First, 151);
    EXPECT_EQ(first->text(1), QStringLiteral("151"));

    m_Browser.setResizeMode(QtTreePropertyBrowser::Interactive);
    m_Browser.setSplitterPosition(140);
    EXPECT_EQ(m_Browser.splitterPosition(), 140);
    EXPECT_EQ(Tree()->header()->sectionResizeMode(0), QHeaderView::Interactive);
}

TEST_F(TreeBrowser, HighlightPaintsTheRowAndItsDescendantsOrange)
{
    EXPECT_EQ(m_Browser.highlightColor(m_GroupItem, true), kOrange);
    EXPECT_FALSE(m_Browser.highlightColor(m_GroupItem, false).isValid());
    m_Browser.setBackgroundColor(m_GroupItem, kOrange);
    QCoreApplication::processEvents();
    const QImage image = Tree()->viewport()->grab().toImage();
    const int x = Tree()->viewport()->width() - 4;
    // Rows 0 and 2 plain, row 1 an alternate row, lighter by 112.
    EXPECT_EQ(image.pixelColor(x, CellRect(m_Group, 0).center().y()), kOrange);
    EXPECT_EQ(image.pixelColor(x, CellRect(m_First, 1).center().y()), kOrange.lighter(112));
    EXPECT_EQ(image.pixelColor(x, CellRect(m_Second, 1).center().y()), kOrange);

    m_Browser.setBackgroundColor(m_GroupItem, m_Browser.highlightColor(m_GroupItem, false));
    QCoreApplication::processEvents();
    const QImage plain = Tree()->viewport()->grab().toImage();
    EXPECT_NE(plain.pixelColor(x, CellRect(m_Second, 1).center().y()), kOrange);
}

TEST_F(TreeBrowser, ALeftClickOnAValueOpensItsEditorOnce)
{
    Click(m_First, 0);
    EXPECT_EQ(OpenEditor(), nullptr);
    Click(m_First, 1);
    QSpinBox* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->value(), 150);
    EXPECT_EQ(editor->minimum(), 1);
    EXPECT_EQ(editor->maximum(), 200);
    Click(m_First, 1);
    EXPECT_EQ(OpenEditor(), editor);
    EXPECT_EQ(Tree()->viewport()->findChildren<QSpinBox*>().size(), 1);
}

TEST_F(TreeBrowser, ReturnOnTheNameColumnMovesToTheValueAndOpensIt)
{
    Tree()->setFocus();
    Tree()->setCurrentItem(m_Browser.rowOf(ItemOf(m_Second)), 0);
    QTest::keyClick(Tree(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(Tree()->currentIndex().column(), 1);
    ASSERT_NE(OpenEditor(), nullptr);
}

TEST_F(TreeBrowser, DisablingClosesEditorsAndEnablingSparesDisabledChildren)
{
    Click(m_First, 1);
    ASSERT_NE(OpenEditor(), nullptr);
    m_Second->setEnabled(false);
    m_Group->setEnabled(false);
    QTest::qWait(10);
    EXPECT_EQ(OpenEditor(), nullptr);
    const auto enabled
        = [this](QtProperty* property) { return bool(m_Browser.rowOf(ItemOf(property))->flags() & Qt::ItemIsEnabled); };
    EXPECT_FALSE(enabled(m_First));
    m_Group->setEnabled(true);
    EXPECT_TRUE(enabled(m_Group));
    EXPECT_TRUE(enabled(m_First));
    EXPECT_FALSE(enabled(m_Second));
    // A disabled row opens no editor.
    Click(m_Second, 1);
    EXPECT_EQ(OpenEditor(), nullptr);
}

TEST_F(TreeBrowser, TheCurrentItemFollowsTheTreeBothWays)
{
    QSignalSpy current(&m_Browser, &QtAbstractPropertyBrowser::currentItemChanged);
    m_Browser.setCurrentItem(ItemOf(m_Second));
    EXPECT_EQ(current.count(), 1);
    EXPECT_EQ(Tree()->currentItem(), m_Browser.rowOf(ItemOf(m_Second)));
    Tree()->setCurrentItem(m_Browser.rowOf(ItemOf(m_First)));
    EXPECT_EQ(m_Browser.currentItem(), ItemOf(m_First));
    ASSERT_EQ(current.count(), 2);
    // Removing the current row clears the current item.
    m_Group->removeSubProperty(m_First);
    EXPECT_EQ(m_Browser.currentItem(), nullptr);
    ASSERT_EQ(current.count(), 3);
    EXPECT_EQ(current.last()[0].value<QtBrowserItem*>(), nullptr);
}

TEST_F(TreeBrowser, HiddenRowsAndMarkedRowsWithoutValue)
{
    m_Browser.setItemVisible(ItemOf(m_First), false);
    EXPECT_FALSE(m_Browser.isItemVisible(ItemOf(m_First)));
    m_Browser.setExpanded(m_GroupItem, false);
    EXPECT_FALSE(m_Browser.isExpanded(m_GroupItem));
    m_Browser.setRootIsDecorated(false);
    m_Browser.setPropertiesWithoutValueMarked(true);
    EXPECT_FALSE(m_Browser.rowOf(m_GroupItem)->icon(0).isNull());
    // A press near the left edge of a marked group toggles it.
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, CellRect(m_Group, 0).center().y()));
    EXPECT_TRUE(m_Browser.isExpanded(m_GroupItem));
}

} // namespace
