// The colour dialog's preview protocol against panels that keep real
// colours: Cancel after several previews gives back exactly the colours
// before; OK without a change applies nothing unless asked to; setting the
// initial colour previews nothing; the window is frameless with the
// program's title bar.
#include "Dialogs/TDColorDialog.h"

#include "Dialogs/ModalDialog.h"
#include "Dialogs/TitleBar.h"
#include "PropertyBrowser/Core/PropertyEditHost.h"

#include <QLayout>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Panels whose "objects" are one stored colour, changed by the previews
// and put back by a restore.
class ColourObjects : public Tandrel::PropertyEditHost {
public:
    void valueChanged(QtProperty*, int) override { }
    void valueChanged(QtProperty*, double) override { }
    void valueChanged(QtProperty*, const QString&) override { }
    void valueChanged(QtProperty*, const QColor&) override { }
    void SetPropertyHighlight(QtProperty*, bool) override { }
    void SliderValueChanged(QtProperty*, int, int) override { }
    void SetSliderPressed(bool) override { }
    // Capture wins over restore, and the colour passed in is used only when both are false. With
    // (10, 20, 30) captured and previews after it, a restore brings (10, 20, 30) back and uses the
    // capture up; a second restore changes nothing.
    void SetColorValue(QtProperty*, const QColor& colour, bool capture, bool restore) override
    {
        if (capture) {
            m_Captured = m_Colour;
            m_HasCapture = true;
            ++m_Captures;
        } else if (restore) {
            if (m_HasCapture)
                m_Colour = m_Captured;
            m_HasCapture = false;
        } else {
            m_Colour = colour;
            ++m_Previews;
        }
    }
    // Ends the capture but leaves the colour as the last preview set it.
    void ClearDragValues() override { m_HasCapture = false; }

    QColor m_Colour {10, 20, 30};
    QColor m_Captured;
    bool m_HasCapture = false;
    // These count the calls by kind; a restore adds to neither.
    int m_Captures = 0;
    int m_Previews = 0;
};

class ColourDialog : public ::testing::Test {
protected:
    // Runs EditColor with the user's part played by the action.
    bool Edit(bool applyUnchanged, std::function<int(TDColorDialog&)> user)
    {
        // The hook stands in for the modal loop, and the action's return value serves as the
        // dialog's result. The scope has to last until EditColor returns; the cast holds because
        // the dialog run here is m_Dialog.
        Tandrel::ModalDialogHookScope scope(
            [&](QDialog& dialog) { return user(static_cast<TDColorDialog&>(dialog)); });
        return m_Dialog.EditColor(m_Objects.m_Colour, nullptr, QString(), {}, applyUnchanged);
    }

    // Declared before m_Dialog, which is built with its address and, as members are destroyed in
    // reverse order, goes first.
    ColourObjects m_Objects;
    TDColorDialog m_Dialog {nullptr, nullptr, &m_Objects};
};

TEST_F(ColourDialog, IsFramelessWithTheProgramsTitleBar)
{
    EXPECT_TRUE(m_Dialog.windowFlags() & Qt::FramelessWindowHint);
    ASSERT_NE(m_Dialog.GetTitleBar(), nullptr);
    EXPECT_EQ(m_Dialog.layout()->menuBar(), m_Dialog.GetTitleBar());
}

TEST_F(ColourDialog, CancelAfterSeveralPreviewsRestoresTheColours)
{
    const QColor before = m_Objects.m_Colour;
    const bool apply = Edit(false, [&](TDColorDialog& dialog) {
        EXPECT_EQ(m_Objects.m_Previews, 0) << "the initial colour previews nothing";
        dialog.setCurrentColor(QColor(200, 0, 0));
        EXPECT_EQ(m_Objects.m_Colour, QColor(200, 0, 0));
        dialog.setCurrentColor(QColor(0, 200, 0));
        dialog.setCurrentColor(QColor(0, 0, 200));
        EXPECT_EQ(m_Objects.m_Colour, QColor(0, 0, 200));
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(apply);
    EXPECT_EQ(m_Objects.m_Previews, 3);
    // One capture for three previews: a new capture before each preview would end up holding (0,
    // 200, 0), and Cancel could not give back the start.
    EXPECT_EQ(m_Objects.m_Captures, 1);
    EXPECT_EQ(m_Objects.m_Colour, before);
}

TEST_F(ColourDialog, OkReturnsTheChosenColourAndLeavesTheCaptureToTheCaller)
{
    const bool apply = Edit(false, [](TDColorDialog& dialog) {
        dialog.setCurrentColor(QColor(1, 2, 3));
        dialog.accept();
        return dialog.result();
    });
    EXPECT_TRUE(apply);
    EXPECT_EQ(m_Dialog.SelectedColour(), QColor(1, 2, 3));
    // After a changed colour the capture is still open when EditColor returns; on the unchanged
    // path below it has already been ended.
    EXPECT_TRUE(m_Objects.m_HasCapture);
}

TEST_F(ColourDialog, OkWithoutAChangeAppliesNothingUnlessAskedTo)
{
    const auto acceptAsIs = [](TDColorDialog& dialog) {
        dialog.accept();
        return dialog.result();
    };
    // An accepted dialog still gives false here: the result of EditColor says whether there is
    // something to apply, not which button was pressed.
    EXPECT_FALSE(Edit(false, acceptAsIs));
    EXPECT_FALSE(m_Objects.m_HasCapture) << "the capture is discarded";

    TDColorDialog second(nullptr, nullptr, &m_Objects);
    // Installs a hook of its own, as Edit runs m_Dialog and its hook ended with that call.
    Tandrel::ModalDialogHookScope scope([&](QDialog& dialog) { return acceptAsIs(static_cast<TDColorDialog&>(dialog)); });
    EXPECT_TRUE(second.EditColor(m_Objects.m_Colour, nullptr, QString(), {}, true));
    EXPECT_EQ(second.SelectedColour(), m_Objects.m_Colour);
}

} // namespace
