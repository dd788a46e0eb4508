// A plain main window with the form and the property panels on it, the
// property trees built, as the main window's constructor leaves them.
#pragma once

#include "Support/ActiveWindow.h"
#include "Form/TandrelKeldarClass.h"
#include "Panels/PropertyPanels.h"
#include "PropertyBrowser/Tree/QtTreePropertyBrowser.h"

#include <QMainWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace TandrelTest {

class PanelsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Window = std::make_unique<QMainWindow>();
        m_Form.setupUi(m_Window.get());
        m_Panels = new Tandrel::PropertyPanels(m_Window.get(), m_Form);
        m_Panels->BuildPropertyTrees();
    }

    void Show()
    {
        m_Window->resize(1100, 900);
        m_Window->show();
        ASSERT_TRUE(TandrelTest::ActivateWindow(m_Window.get()));
    }

    QtProperty* Key(const char* key) const { return m_Panels->PropertyOfKey(QString::fromLatin1(key)); }

    std::unique_ptr<QMainWindow> m_Window;
    Ui::TandrelKeldarClass m_Form;
    // Owned by the window.
    Tandrel::PropertyPanels* m_Panels = nullptr;
};

} // namespace TandrelTest
