#include "PropertyBrowser/Factories/QtSliderFactory.h"

#include "Gui/PropertyBrowser/Factories/EditorWindow.h"

#include <QSlider>

#include <gtest/gtest.h>

namespace {

TEST(SliderFactory, FollowsTheRangeAndWritesEveryMove)
{
    QtSliderFactory factory;
    QtIntPropertyManager manager;
    factory.addPropertyManager(&manager);
    QtProperty* property = manager.addProperty(QStringLiteral("n"));
    manager.setRange(property, 0, 10);
    TandrelTest::EditorWindow window;
    auto* editor = window.Hold<QSlider>(factory.createEditor(property, &window));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->orientation(), Qt::Horizontal);
    EXPECT_EQ(editor->maximum(), 10);
    editor->setValue(7);
    EXPECT_EQ(manager.value(property), 7);
    manager.setRange(property, 0, 5);
    EXPECT_EQ(editor->maximum(), 5);
    EXPECT_EQ(editor->value(), 5);
}

} // namespace
