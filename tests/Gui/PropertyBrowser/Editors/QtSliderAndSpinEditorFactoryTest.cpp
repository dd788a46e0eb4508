// The integer slider rows: the press, drag and release protocol with the
// panels, and the slider's deafness to keys and the wheel.
#include "PropertyBrowser/Editors/QtSliderAndSpinEditorFactory.h"

#include "Gui/PropertyBrowser/Factories/EditorWindow.h"
#include "Gui/PropertyBrowser/RecordingHost.h"

#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

class SliderAndSpin : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Factory.addPropertyManager(&m_Manager);
        m_Manager.setRange(m_Property, 0, 100);
        m_Manager.setValue(m_Property, 5);
        m_Host.pressed = true;
        m_Editor = m_Window.Hold<QtSliderAndSpinEditWidget>(m_Factory.createEditor(m_Property, &m_Window));
        ASSERT_NE(m_Editor, nullptr);
    }

    TandrelTest::RecordingHost m_Host;
    QtSliderAndSpinEditorFactory m_Factory {&m_Host};
    QtIntPropertyManager m_Manager;
    QtProperty* m_Property = m_Manager.addProperty(QStringLiteral("n"));
    TandrelTest::EditorWindow m_Window;
    QtSliderAndSpinEditWidget* m_Editor = nullptr;
};

TEST_F(SliderAndSpin, OpensLimitedToTheRangeWithThePressedFlagCleared)
{
    EXPECT_EQ(m_Editor->slider()->minimum(), 0);
    EXPECT_EQ(m_Editor->slider()->maximum(), 100);
    EXPECT_EQ(m_Editor->spinBox()->maximum(), 100);
    EXPECT_EQ(m_Editor->slider()->value(), 5);
    EXPECT_EQ(m_Editor->spinBox()->value(), 5);
    EXPECT_FALSE(m_Host.pressed);
}

TEST_F(SliderAndSpin, ADragIsFramedByOnePressAndOneReleaseCall)
{
    QSignalSpy changed(&m_Manager, &QtIntPropertyManager::valueChanged);
    QSlider* slider = m_Editor->slider();
    slider->setSliderDown(true);
    for (int position : {10, 11, 12})
        slider->setSliderPosition(position);
    slider->setSliderDown(false);

    const auto calls = m_Host.Of("slider");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].phase, 1);
    EXPECT_EQ(calls[0].value.toInt(), 5);
    EXPECT_EQ(calls[1].phase, 0);
    EXPECT_EQ(calls[1].value.toInt(), 12);
    EXPECT_EQ(m_Host.pressedAtCall, (std::vector<bool> {true, true}));
    EXPECT_FALSE(m_Host.pressed);
    ASSERT_EQ(changed.count(), 3);
    EXPECT_EQ(changed[2][1].toInt(), 12);
    EXPECT_EQ(m_Editor->spinBox()->value(), 12);
}

TEST_F(SliderAndSpin, KeysAndTheWheelDoNotMoveTheSlider)
{
    QSlider* slider = m_Editor->slider();
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    QWheelEvent wheel(QPointF(5, 5), slider->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(slider, &wheel);
    EXPECT_EQ(slider->value(), 5);
    EXPECT_EQ(m_Manager.value(m_Property), 5);
}

TEST_F(SliderAndSpin, ATypedValueCommitsWithoutTheDragCalls)
{
    QSpinBox* box = m_Editor->spinBox();
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("42"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(m_Manager.value(m_Property), 42);
    EXPECT_EQ(m_Editor->slider()->value(), 42);
    EXPECT_TRUE(m_Host.Of("slider").empty());
}

} // namespace
