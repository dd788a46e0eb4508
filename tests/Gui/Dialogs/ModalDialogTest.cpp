#include "Dialogs/ModalDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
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

namespace {

// A person at the next file chooser: once it is the modal window, the name
// typed into its name box and Save clicked; a replace question that comes
// is recorded and answered, and a chooser still up after a No is closed
// with Cancel.
class ChooserPerson {
public:
    ChooserPerson(const QString& name, QMessageBox::StandardButton replaceAnswer)
        : m_Deadline(kUpWaitMs)
    {
        QObject::connect(&m_Poll, &QTimer::timeout, [this, name, replaceAnswer] {
            QWidget* modal = QApplication::activeModalWidget();
            if (m_Deadline.hasExpired()) {
                ADD_FAILURE() << "the chooser or its question never came up as the modal window";
                m_Poll.stop();
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
            } else if (auto* question = qobject_cast<QMessageBox*>(modal);
                       question != nullptr && question->isVisible()) {
                m_Questions.append(question->text());
                QTest::mouseClick(question->button(replaceAnswer), Qt::LeftButton);
            } else if (auto* chooser = qobject_cast<QFileDialog*>(modal); chooser != nullptr && chooser->isVisible()) {
                if (m_Typed) {
                    chooser->reject();
                    m_Poll.stop();
                    return;
                }
                auto* nameBox = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                auto* buttons = chooser->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
                ASSERT_TRUE(nameBox != nullptr && buttons != nullptr && buttons->button(QDialogButtonBox::Save));
                nameBox->setFocus();
                QTest::keyClicks(nameBox, name);
                m_Typed = true;
                // Clicked from the event loop: the replace question's own
                // loop runs inside the click, and this timer cannot fire
                // while its tick runs.
                QAbstractButton* save = buttons->button(QDialogButtonBox::Save);
                QTimer::singleShot(0, save, [save] { QTest::mouseClick(save, Qt::LeftButton); });
            }
        });
        m_Poll.start(kPollMs);
    }
    const QStringList& Questions() const { return m_Questions; }

private:
    static constexpr int kUpWaitMs = 60000;
    static constexpr int kPollMs = 10;
    QTimer m_Poll;
    QDeadlineTimer m_Deadline;
    bool m_Typed = false;
    QStringList m_Questions;
};

} // namespace

TEST(FileChooser, ASavedNameWithoutASuffixOfItsKindGetsTheFirstDotsOrNotAndOthersStayAsTyped)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const struct {
        const char* filter;
        const char* typed;
        const char* saved;
    } cases[] = {
        {"Project File (*.ZPrj)", "job.v2", "job.v2.ZPrj"},
        {"Project File (*.ZPrj)", "J.Smith", "J.Smith.ZPrj"},
        {"Project File (*.ZPrj)", "client.2026", "client.2026.ZPrj"},
        {"Project File (*.ZPrj)", "job.zprj", "job.zprj"},
        {"Project File (*.ZPrj)", "job", "job.ZPrj"},
        {"Project File (*.ZPrj)", "job.", "job.ZPrj"},
        // A name of the filter's second pattern is the kind's too.
        {"Garment File (*.zpac *.png)", "look.v2", "look.v2.zpac"},
        {"Garment File (*.zpac *.png)", "look.PNG", "look.PNG"},
        {"Pose File (*.pos)", "stand.final", "stand.final.pos"},
        {"AVT File (*.avt)", "woman.west", "woman.west.avt"},
        {"Animation File (*.anm)", "walk.2", "walk.2.anm"},
        {"DXF File (*.dxf)", "panel.a", "panel.a.dxf"},
        {"OBJ File (*.obj)", "skirt.obj", "skirt.obj"},
        // A filter without a suffix takes the name as typed.
        {"All Files (*)", "notes.v2", "notes.v2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const ChooserPerson person(QLatin1String(c.typed), QMessageBox::No);
        const QString path = Tandrel::RunFileChooser(
            nullptr, QStringLiteral("Save File"), folder.path(), QLatin1String(c.filter), true);
        EXPECT_EQ(path, folder.filePath(QLatin1String(c.saved)));
        EXPECT_TRUE(person.Questions().isEmpty());
    }
}

TEST(FileChooser, TheReplaceQuestionAsksAboutTheCompletedNameAndNoKeepsTheChooserOpen)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile existing(folder.filePath(QStringLiteral("job.v2.ZPrj")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    const QString question = QStringLiteral("job.v2.ZPrj already exists.\nDo you want to replace it?");
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        const ChooserPerson person(QStringLiteral("job.v2"), answer);
        const QString path = Tandrel::RunFileChooser(
            nullptr, QStringLiteral("Save File"), folder.path(), QStringLiteral("Project File (*.ZPrj)"), true);
        EXPECT_EQ(person.Questions(), QStringList {question});
        EXPECT_EQ(path, answer == QMessageBox::Yes ? existing.fileName() : QString()) << "No, then Cancel";
    }
}
