#include "PropertyBrowser/Factories/QtEnumEditorFactory.h"

#include "Gui/PropertyBrowser/Factories/EditorWindow.h"

#include <QComboBox>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

TEST(EnumEditorFactory, OpensWithTheNamesAndIconsOfTheMomentAndWritesChoices)
{
    QtEnumEditorFactory factory;
    QtEnumPropertyManager manager;
    factory.addPropertyManager(&manager);
    QtProperty* property = manager.addProperty(QStringLiteral("e"));
    manager.setEnumNames(property, {QStringLiteral("Spherical"), QStringLiteral("Planar")});
    QPixmap red(8, 8);
    red.fill(Qt::red);
    manager.setEnumIcons(property, {{1, QIcon(red)}});
    TandrelTest::EditorWindow window;
    auto* editor = window.Hold<QComboBox>(factory.createEditor(property, &window));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->count(), 2);
    EXPECT_EQ(editor->currentText(), QStringLiteral("Spherical"));
    EXPECT_TRUE(editor->itemIcon(0).isNull());
    EXPECT_FALSE(editor->itemIcon(1).isNull());

    manager.setEnumIcons(property, {});
    EXPECT_FALSE(editor->itemIcon(1).isNull());
    editor->setCurrentIndex(1);
    EXPECT_EQ(manager.value(property), 1);
    manager.setEnumNames(property, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    EXPECT_EQ(editor->count(), 3);
    EXPECT_EQ(editor->currentIndex(), 0);

    // A property of a manager the factory does not serve opens nothing.
    QtEnumPropertyManager stranger;
    EXPECT_EQ(factory.createEditor(stranger.addProperty(QStringLiteral("x")), &window), nullptr);
}

} // namespace
