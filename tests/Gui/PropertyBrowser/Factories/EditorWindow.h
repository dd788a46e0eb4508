// A shown, active window to hold editors made by a factory directly, so
// that they can take the keyboard focus as in the tree.
#pragma once

#include "Support/ActiveWindow.h"
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace TandrelTest {

class EditorWindow : public QWidget {
public:
    EditorWindow()
    {
        setLayout(new QVBoxLayout);
        resize(300, 120);
    }

    // Puts the editor into the window, shows it and gives it the focus.
    template <class Editor> Editor* Hold(QWidget* editor)
    {
        layout()->addWidget(editor);
        show();
        EXPECT_TRUE(ActivateWindow(this));
        editor->setFocus();
        QCoreApplication::processEvents();
        return qobject_cast<Editor*>(editor);
    }
};

} // namespace TandrelTest
