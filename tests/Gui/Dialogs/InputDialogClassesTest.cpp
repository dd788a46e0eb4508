// The pattern tools' input dialogs each name their own class: the scripts
// that play the user's part find a dialog by its class name, and the
// dialog's texts are translated in its own context, not in QDialog's.
#include "Dialogs/DialogCreateCircle.h"
#include "Dialogs/DialogCreateRectangle.h"
#include "Dialogs/DialogSetLineLength.h"
#include "Dialogs/DialogTranslate.h"
#include "Dialogs/Dialog_Create_Dart.h"
#include "Dialogs/InsertMemoDlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

TEST(InputDialogClasses, EachDialogNamesItsOwnClassAndTranslationContext)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> make;
    };
    const Case cases[] = {
        {"DialogCreateRectangle",
            [] { return std::make_unique<DialogCreateRectangle>(nullptr, QString(), 500.0f, 500.0f, false); }},
        {"DialogCreateCircle", [] { return std::make_unique<DialogCreateCircle>(nullptr, 100.0f, 0.0f, 0.0f); }},
        {"DialogSetLineLength",
            [] { return std::make_unique<DialogSetLineLength>(nullptr, nullptr, 100.0f, 100.0f); }},
        {"DialogTranslate", [] { return std::make_unique<DialogTranslate>(nullptr, 100.0f, 10.0f, 0); }},
        {"Dialog_Create_Dart", [] { return std::make_unique<Dialog_Create_Dart>(nullptr); }},
        {"InsertMemoDlg", [] { return std::make_unique<InsertMemoDlg>(nullptr); }},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<QDialog> dialog = c.make();
        EXPECT_STREQ(dialog->metaObject()->className(), c.name);
    }
}
