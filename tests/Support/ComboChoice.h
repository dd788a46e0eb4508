// Choosing an item of a combo box as a person does: its list opened, the
// item clicked. The test programs share one display without a window
// manager, and another program taking the focus closes an open list, so
// the choice is made again, within a bound, until the combo shows it.
#pragma once

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

namespace TandrelTest {

inline constexpr int kComboChoiceBoundMs = 20000;
inline constexpr int kComboListExposedMs = 1000;

// The combo's open list, for a look at it before the choice.
inline QAbstractItemView* OpenComboList(QComboBox& combo)
{
    combo.showPopup();
    QAbstractItemView* list = combo.view();
    return QTest::qWaitForWindowExposed(list->window(), kComboListExposedMs) ? list : nullptr;
}

// True once the item of that text was clicked and the combo shows it.
inline bool ChooseComboItem(QComboBox& combo, const QString& text)
{
    const int index = combo.findText(text);
    if (index < 0)
        return false;
    return QTest::qWaitFor(
        [&] {
            QAbstractItemView* list = combo.view();
            if (!list->isVisible() && OpenComboList(combo) == nullptr)
                return false;
            const QModelIndex item = list->model()->index(index, 0);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
            return !list->isVisible() && combo.currentText() == text;
        },
        kComboChoiceBoundMs);
}

} // namespace TandrelTest
