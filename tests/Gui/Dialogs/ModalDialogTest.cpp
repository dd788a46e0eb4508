#include "Dialogs/ModalDialog.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

using Tandrel::ModalDialogHookScope;
using Tandrel::RunModalDialog;

TEST(ModalDialog, AHookRunsTheDialogInPlaceOfExecAndScopesNest)
{
    QDialog dialog;
    std::vector<QDialog*> seen;
    {
        const ModalDialogHookScope outer([&](QDialog& d) {
            seen.push_back(&d);
            return int(QDialog::Accepted);
        });
        EXPECT_EQ(RunModalDialog(dialog), QDialog::Accepted);
        {
            const ModalDialogHookScope inner([](QDialog&) { return int(QDialog::Rejected); });
            EXPECT_EQ(RunModalDialog(dialog), QDialog::Rejected);
        }
        EXPECT_EQ(RunModalDialog(dialog), QDialog::Accepted);
    }
    EXPECT_EQ(seen.size(), 2u);
    // Without a hook the dialog really runs modally.
    QTimer::singleShot(0, &dialog, [&] { dialog.accept(); });
    EXPECT_EQ(RunModalDialog(dialog), QDialog::Accepted);
}

TEST(ModalDialog, WindowWorkEndsWithItsLastScopeAndTheEndIsToldFromTheEventLoop)
{
    int told = 0;
    bool runningWhenTold = true;
    Tandrel::SetWindowWorkEndedHandler([&] {
        ++told;
        runningWhenTold = Tandrel::IsWindowWorkRunning();
    });
    {
        const Tandrel::WindowWorkScope command;
        {
            // A dialog of the command: the hook runs while it is up.
            bool runningInDialog = false;
            const ModalDialogHookScope hook([&](QDialog&) {
                runningInDialog = Tandrel::IsWindowWorkRunning();
                return int(QDialog::Accepted);
            });
            QDialog dialog;
            RunModalDialog(dialog);
            EXPECT_TRUE(runningInDialog);
        }
        QCoreApplication::processEvents();
        EXPECT_TRUE(Tandrel::IsWindowWorkRunning());
        EXPECT_EQ(told, 0) << "the command still runs";
    }
    EXPECT_FALSE(Tandrel::IsWindowWorkRunning());
    EXPECT_EQ(told, 0) << "never inside the command that ended";
    QCoreApplication::processEvents();
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(runningWhenTold);
    Tandrel::SetWindowWorkEndedHandler({});
}
