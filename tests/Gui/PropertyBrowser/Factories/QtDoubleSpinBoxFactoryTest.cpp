#include "PropertyBrowser/Factories/QtDoubleSpinBoxFactory.h"

#include "Gui/PropertyBrowser/Factories/EditorWindow.h"
#include "Gui/PropertyBrowser/RecordingHost.h"

#include <QDoubleSpinBox>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(DoubleSpinBoxFactory, ComparesWithTheTextAtTheDecimalsAndCommitsTypedValues)
{
    TandrelTest::RecordingHost host;
    QtDoubleSpinBoxFactory factory(&host);
    QtDoublePropertyManager manager;
    factory.addPropertyManager(&manager);
    QtProperty* property = manager.addProperty(QStringLiteral("x"));
    manager.setRange(property, 0, 100);
    manager.setValue(property, 0.5);
    TandrelTest::EditorWindow window;
    auto* editor = window.Hold<QDoubleSpinBox>(factory.createEditor(property, &window));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->decimals(), 2);
    EXPECT_EQ(editor->buttonSymbols(), QAbstractSpinBox::NoButtons);
    QSignalSpy changed(&manager, &QtDoublePropertyManager::valueChanged);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(changed.count(), 0);

    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("75.25"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(manager.value(property), 75.25);

    manager.setDecimals(property, 4);
    EXPECT_EQ(editor->decimals(), 4);
    manager.setValue(property, 2.25, true);
    EXPECT_EQ(editor->value(), 75.25); // a blocked write does not reach editors
    EXPECT_TRUE(host.calls.empty());
}

} // namespace
