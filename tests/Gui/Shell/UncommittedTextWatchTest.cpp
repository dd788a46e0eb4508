// The watch of typed text nobody has committed yet: what a person typed
// into a line edit, a spin box, an editable combo box or an item view's
// open editor is held until Return takes it, the field is left or the
// editor is closed, or the program replaces it; text a validator does not
// accept stays held through Return. Typed and clicked as a person does, in
// an active window.
#include "Shell/UncommittedTextWatch.h"

#include "Support/ActiveWindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

enum class Field { Line, ThreeDigits, Spin, Combo, ItemEditor };
enum class Then { Nothing, Return, Tab, Escape, ProgramSetsText };

struct Case {
    const char* name;
    Field field;
    // The person types into the field, or only clicks it.
    bool types;
    Then then;
    bool holds;
};

// A window of the fields, made active.
class Fields {
public:
    Fields()
    {
        auto* layout = new QVBoxLayout(&m_Window);
        for (QWidget* field : std::initializer_list<QWidget*> {m_Line, m_ThreeDigits, m_Spin, m_Combo, m_Tree})
            layout->addWidget(field);
        m_ThreeDigits->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{3}")), m_ThreeDigits));
        m_Spin->setRange(0, 999);
        m_Combo->setEditable(true);
        m_Combo->addItem(QStringLiteral("Front"));
        m_Item->setFlags(m_Item->flags() | Qt::ItemIsEditable);
        m_Window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_Window));
        EXPECT_TRUE(TandrelTest::ActivateWindow(&m_Window));
    }

    // The field clicked (the item view's row clicked and F2 pressed, which
    // opens its editor); the widget that then takes the keys.
    QWidget* Focus(Field field)
    {
        QWidget* target = nullptr;
        switch (field) {
        case Field::Line:
            target = m_Line;
            break;
        case Field::ThreeDigits:
            target = m_ThreeDigits;
            break;
        case Field::Spin:
            target = m_Spin;
            break;
        case Field::Combo:
            target = m_Combo;
            break;
        case Field::ItemEditor: {
            QTest::mouseClick(
                m_Tree->viewport(), Qt::LeftButton, Qt::NoModifier, m_Tree->visualItemRect(m_Item).center());
            QTest::keyClick(m_Tree, Qt::Key_F2);
            QCoreApplication::processEvents();
            return m_Tree->viewport()->findChild<QLineEdit*>();
        }
        }
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->rect().center());
        QCoreApplication::processEvents();
        return target;
    }
    // What the program writes into the field in place of the typing.
    void ProgramSetsText(Field field, QWidget* editor)
    {
        if (field == Field::Spin)
            m_Spin->setValue(7);
        else if (field == Field::Combo)
            m_Combo->setEditText(QStringLiteral("Back"));
        else if (auto* edit = qobject_cast<QLineEdit*>(editor))
            edit->setText(QStringLiteral("123"));
    }

private:
    QWidget m_Window;
    QLineEdit* m_Line = new QLineEdit;
    QLineEdit* m_ThreeDigits = new QLineEdit;
    QSpinBox* m_Spin = new QSpinBox;
    QComboBox* m_Combo = new QComboBox;
    QTreeWidget* m_Tree = new QTreeWidget;
    QTreeWidgetItem* m_Item = new QTreeWidgetItem(m_Tree, QStringList(QStringLiteral("Front")));
};

TEST(UncommittedTextWatch, HoldsTypedTextUntilReturnTakesItTheFieldIsLeftOrTheProgramReplacesIt)
{
    const Case cases[] = {
        {"clicked, nothing typed", Field::Line, false, Then::Nothing, false},
        {"typed", Field::Line, true, Then::Nothing, true},
        {"typed, Return", Field::Line, true, Then::Return, false},
        {"typed, Tab to the next field", Field::Line, true, Then::Tab, false},
        {"typed, replaced by the program", Field::Line, true, Then::ProgramSetsText, false},
        {"two of three digits, Return", Field::ThreeDigits, true, Then::Return, true},
        {"two of three digits, Tab", Field::ThreeDigits, true, Then::Tab, false},
        {"spin box typed", Field::Spin, true, Then::Nothing, true},
        {"spin box typed, Return", Field::Spin, true, Then::Return, false},
        {"spin box typed, set by the program", Field::Spin, true, Then::ProgramSetsText, false},
        {"combo box typed", Field::Combo, true, Then::Nothing, true},
        {"combo box typed, Return", Field::Combo, true, Then::Return, false},
        {"item editor typed", Field::ItemEditor, true, Then::Nothing, true},
        {"item editor typed, Return", Field::ItemEditor, true, Then::Return, false},
        {"item editor typed, Escape", Field::ItemEditor, true, Then::Escape, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tandrel::UncommittedTextWatch watch;
        Fields fields;
        QWidget* editor = fields.Focus(c.field);
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(QApplication::focusWidget(), editor);
        if (c.types)
            QTest::keyClicks(editor, QStringLiteral("12"));
        switch (c.then) {
        case Then::Nothing:
            break;
        case Then::Return:
            QTest::keyClick(editor, Qt::Key_Return);
            break;
        case Then::Tab:
            QTest::keyClick(editor, Qt::Key_Tab);
            ASSERT_NE(QApplication::focusWidget(), editor);
            break;
        case Then::Escape:
            QTest::keyClick(editor, Qt::Key_Escape);
            break;
        case Then::ProgramSetsText:
            fields.ProgramSetsText(c.field, editor);
            break;
        }
        // An item view closes its editor from the event loop.
        QCoreApplication::processEvents();
        EXPECT_EQ(watch.HoldsText(), c.holds);
    }
}

} // namespace
