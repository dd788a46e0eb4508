#include "PropertyBrowser/Factories/QtCheckBoxFactory.h"

#include "Gui/PropertyBrowser/Factories/EditorWindow.h"

#include <QCheckBox>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(CheckBoxFactory, ATogglesIsWrittenAndAManagerChangeIsNotEchoed)
{
    QtCheckBoxFactory factory;
    QtBoolPropertyManager manager;
    factory.addPropertyManager(&manager);
    QtProperty* property = manager.addProperty(QStringLiteral("b"));
    TandrelTest::EditorWindow window;
    auto* editor = window.Hold<QtBoolEdit>(factory.createEditor(property, &window));
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->isChecked());
    QSignalSpy changed(&manager, &QtBoolPropertyManager::valueChanged);
    editor->checkBox()->click();
    EXPECT_TRUE(manager.value(property));
    EXPECT_EQ(changed.count(), 1);
    QSignalSpy toggled(editor, &QtBoolEdit::toggled);
    manager.setValue(property, false);
    EXPECT_FALSE(editor->isChecked());
    EXPECT_EQ(toggled.count(), 0);
}

} // namespace
