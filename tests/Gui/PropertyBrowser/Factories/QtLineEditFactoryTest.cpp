#include "PropertyBrowser/Factories/QtLineEditFactory.h"

#include "Gui/PropertyBrowser/Factories/EditorWindow.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(LineEditFactory, ValidatesWithThePatternAndCommitsOnFinish)
{
    QtLineEditFactory factory;
    QtStringPropertyManager manager;
    factory.addPropertyManager(&manager);
    QtProperty* property = manager.addProperty(QStringLiteral("s"));
    manager.setValue(property, QStringLiteral("12"));
    manager.setRegExp(property, QRegularExpression(QStringLiteral("[0-9]*")));
    TandrelTest::EditorWindow window;
    auto* editor = window.Hold<QLineEdit>(factory.createEditor(property, &window));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("12"));
    ASSERT_NE(editor->validator(), nullptr);

    QSignalSpy changed(&manager, &QtStringPropertyManager::valueChanged);
    QTest::keyClicks(editor, QStringLiteral("3a4"));
    EXPECT_EQ(editor->text(), QStringLiteral("1234"));
    EXPECT_EQ(changed.count(), 0);
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(manager.value(property), QStringLiteral("1234"));

    // An invalid pattern takes the validator away from open editors.
    manager.setRegExp(property, QRegularExpression(QStringLiteral("(")));
    EXPECT_EQ(editor->validator(), nullptr);
    manager.setValue(property, QStringLiteral("outside"));
    EXPECT_EQ(editor->text(), QStringLiteral("outside"));
}

} // namespace
