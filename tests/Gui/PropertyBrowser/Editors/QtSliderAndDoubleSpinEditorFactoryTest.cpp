// The fabric slider rows: a drag moves only the number box; the position
// is committed once, on release.
#include "PropertyBrowser/Editors/QtSliderAndDoubleSpinEditorFactory.h"

#include "Gui/PropertyBrowser/Factories/EditorWindow.h"
#include "Gui/PropertyBrowser/RecordingHost.h"

#include <QDoubleSpinBox>
#include <QSignalSpy>
#include <QSlider>

#include <gtest/gtest.h>

namespace {

class SliderAndDoubleSpin : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Factory.addPropertyManager(&m_Manager);
        m_Manager.setDecimals(m_Property, 0);
        m_Manager.setValue(m_Property, 33.0);
        m_Editor = m_Window.Hold<QtSliderAndDoubleSpinEditWidget>(m_Factory.createEditor(m_Property, &m_Window));
        ASSERT_NE(m_Editor, nullptr);
    }

    TandrelTest::RecordingHost m_Host;
    QtSliderAndDoubleSpinEditorFactory m_Factory {&m_Host};
    QtDoublePropertyManager m_Manager;
    QtProperty* m_Property = m_Manager.addProperty(QStringLiteral("SuKSlider"));
    TandrelTest::EditorWindow m_Window;
    QtSliderAndDoubleSpinEditWidget* m_Editor = nullptr;
};

TEST_F(SliderAndDoubleSpin, OpensOnPositionsZeroToNinetyNine)
{
    EXPECT_EQ(m_Editor->slider()->maximum(), 99);
    EXPECT_EQ(m_Editor->spinBox()->maximum(), 99.0);
    EXPECT_EQ(m_Editor->spinBox()->decimals(), 0);
    EXPECT_EQ(m_Editor->slider()->value(), 33);
}

TEST_F(SliderAndDoubleSpin, ADragMovesTheBoxAndTheReleaseCommitsOnce)
{
    QSignalSpy changed(&m_Manager, &QtDoublePropertyManager::valueChanged);
    QSlider* slider = m_Editor->slider();
    slider->setSliderDown(true);
    for (int position : {40, 45, 50})
        slider->setSliderPosition(position);
    EXPECT_EQ(m_Editor->spinBox()->value(), 50.0);
    EXPECT_EQ(changed.count(), 0);
    slider->setSliderDown(false);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][1].toDouble(), 50.0);

    // After a typed value the slider follows the box and a drag still
    // commits only on release.
    QDoubleSpinBox* box = m_Editor->spinBox();
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("70"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(m_Manager.value(m_Property), 70.0);
    EXPECT_EQ(slider->value(), 70);
    changed.clear();
    slider->setSliderDown(true);
    slider->setSliderPosition(80);
    EXPECT_EQ(changed.count(), 0);
    slider->setSliderDown(false);
    EXPECT_EQ(m_Manager.value(m_Property), 80.0);
}

} // namespace
