#include "Dialogs/ModalDialog.h"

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
