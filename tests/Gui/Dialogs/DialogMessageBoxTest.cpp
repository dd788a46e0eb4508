#include "Dialogs/DialogMessageBox.h"

#include "Common/ErrorReport.h"
#include "Dialogs/ModalDialog.h"
#include "Dialogs/TitleBar.h"
#include "Support/Screenshots.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using Tandrel::ModalDialogHookScope;

namespace {

// Runs the box for real and does the action once its modal loop runs.
Tandrel::ModalDialogHook RunAndThen(std::function<void(DialogMessageBox&)> action)
{
    return [action](QDialog& dialog) {
        auto& box = static_cast<DialogMessageBox&>(dialog);
        QTimer::singleShot(0, &box, [&box, action] { action(box); });
        return box.exec();
    };
}

// Shows the box through the program's message functions with the real
// dialog backend, closing it by the action.
int Ask(int type, std::function<void(DialogMessageBox&)> action)
{
    DialogMessageBackend backend;
    Tandrel::MessageBoxBackend* previous = Tandrel::SetMessageBoxBackend(&backend);
    const ModalDialogHookScope hook(RunAndThen(std::move(action)));
    const int result = Tandrel::ShowMessageBox(QStringLiteral("Save the changes?"), type);
    Tandrel::SetMessageBoxBackend(previous);
    return result;
}

void Click(DialogMessageBox& box, QDialogButtonBox::StandardButton which)
{
    box.GetButtonBox()->button(which)->click();
}

} // namespace

TEST(DialogMessageBox, EachKindHasItsTitleButtonsAndClosedAnswer)
{
    struct Case {
        int type;
        const char* title;
        QDialogButtonBox::StandardButtons buttons;
        int closedResult;
    };
    const Case cases[] = {
        {0, "Information", QDialogButtonBox::Ok, 0},
        {1, "Warning", QDialogButtonBox::Ok, 0},
        {2, "Question", QDialogButtonBox::Yes | QDialogButtonBox::No, 1},
        {3, "Question", QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel, 2},
    };
    for (const Case& c : cases) {
        DialogMessageBox box(QStringLiteral("text"), c.type);
        EXPECT_EQ(box.GetTitleBar()->GetTitle(), QString::fromLatin1(c.title)) << c.type;
        EXPECT_EQ(box.GetButtonBox()->standardButtons(), c.buttons) << c.type;
        EXPECT_EQ(box.GetResult(), c.closedResult) << c.type;
        EXPECT_EQ(int(box.windowFlags()), 264195) << c.type;
        EXPECT_EQ(box.size(), QSize(397, 120));
        EXPECT_EQ(box.objectName(), QStringLiteral("DialogMessageBox"));
    }
}

TEST(DialogMessageBox, ButtonsGiveZeroOneTwo)
{
    EXPECT_EQ(Ask(3, [](DialogMessageBox& b) { Click(b, QDialogButtonBox::Yes); }), 0);
    EXPECT_EQ(Ask(3, [](DialogMessageBox& b) { Click(b, QDialogButtonBox::No); }), 1);
    EXPECT_EQ(Ask(3, [](DialogMessageBox& b) { Click(b, QDialogButtonBox::Cancel); }), 2);
    EXPECT_EQ(Ask(2, [](DialogMessageBox& b) { Click(b, QDialogButtonBox::Yes); }), 0);
    EXPECT_EQ(Ask(0, [](DialogMessageBox& b) { Click(b, QDialogButtonBox::Ok); }), 0);
}

TEST(DialogMessageBox, ClosingByTheTitleBarKeepsTheClosedAnswer)
{
    const auto closeByTitleBar = [](DialogMessageBox& b) { b.GetTitleBar()->GetCloseButton()->click(); };
    EXPECT_EQ(Ask(2, closeByTitleBar), 1);
    EXPECT_EQ(Ask(3, closeByTitleBar), 2);
    EXPECT_EQ(Ask(3, [](DialogMessageBox& b) { b.reject(); }), 2); // Escape
}

TEST(DialogMessageBox, ATranslatedYesStillAnswersYes)
{
    // The answer follows the button's role, not its text.
    EXPECT_EQ(Ask(2,
                  [](DialogMessageBox& b) {
                      QPushButton* yes = b.GetButtonBox()->button(QDialogButtonBox::Yes);
                      yes->setText(QStringLiteral("&Ja"));
                      yes->click();
                  }),
        0);
}

TEST(DialogMessageBox, ALongMessageDoesNotWrapAndTheBoxGrows)
{
    const QString text(300, QLatin1Char('x'));
    DialogMessageBox box(text, 0);
    box.show();
    box.adjustSize();
    EXPECT_FALSE(box.GetMessageLabel()->wordWrap());
    EXPECT_GE(box.GetMessageLabel()->width(), box.GetMessageLabel()->sizeHint().width());
    EXPECT_GT(box.width(), 397);
    box.hide();
}

TEST(DialogMessageBox, AQuestionAskedInsideANoteScopeSaysTheNoteBeneathItsText)
{
    const QString note = QStringLiteral("Someone else asks this.\nThen the program quits.");
    struct Case {
        int type;
        bool noted;
    };
    const Case cases[] = {{3, true}, {2, true}, {0, false}, {1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        QString text;
        QString shownNote;
        bool beneath = false;
        const QuestionNoteScope scope(note);
        Ask(c.type, [&](DialogMessageBox& b) {
            text = b.GetMessageLabel()->text();
            shownNote = b.GetNoteLabel()->text();
            beneath = b.GetNoteLabel()->geometry().top() >= b.GetMessageLabel()->geometry().bottom();
            if (c.noted && c.type == 3)
                TandrelTest::SaveScreenshot(b, QStringLiteral("message-box-with-note"));
            b.reject();
        });
        EXPECT_EQ(text, QStringLiteral("Save the changes?")) << "the question keeps its text";
        EXPECT_EQ(shownNote, c.noted ? note : QString());
        EXPECT_TRUE(beneath);
    }
    // Outside the scope a question has no note.
    QString after = QStringLiteral("unset");
    Ask(3, [&](DialogMessageBox& b) {
        after = b.GetNoteLabel()->text();
        b.reject();
    });
    EXPECT_EQ(after, QString());
}
