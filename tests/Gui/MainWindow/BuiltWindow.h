// A main window as its constructor leaves it, not shown, with the user's
// part in its dialogs played by a script and its message boxes answered by
// the test environment (closed unless a test answers); optionally the sample skirt in its
// pattern editor with a cloth built from it. The scene root and the
// settings areas the window touches are cleared around each test, and the
// run mode is put back.
#pragma once

#include "MainWindow/TandrelKeldar.h"

#include "Cloth/SampleGarment.h"
#include "Common/HeadlessMessageBackend.h"
#include "Common/SettingsStore.h"
#include "Gui/Shell/ScriptedDialogs.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "Support/TestEnvironment.h"
#include "Views/View2D.h"
#include "Views/View2DWidget.h"
#include "Views/View3D.h"
#include "Views/View3DWidget.h"

#include <gtest/gtest.h>

#include <memory>

namespace TandrelTest {

class BuiltWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_RunMode = Tandrel::g_RunMode;
        ClearAreas();
        Tandrel::g_Library.Clear();
        Tandrel::g_Library.InitDefaults();
        Tandrel::g_Library.InitScene();
        m_Window = std::make_unique<TandrelKeldar>(nullptr, nullptr, nullptr, Qt::WindowFlags(), QString());
        m_Dialogs.Clear();
        MessageBoxes().Clear();
        MessageBoxes().SetAnswer(Tandrel::HeadlessMessageBackend::kAnswerClosed);
    }
    void TearDown() override
    {
        if (m_Garment != nullptr && Scene() != nullptr)
            Scene()->ClearCloth();
        m_Garment.reset();
        m_Window.reset();
        ClearAreas();
        Tandrel::g_Library.Clear();
        Tandrel::g_Library.InitDefaults();
        Tandrel::g_RunMode = m_RunMode;
        MessageBoxes().Clear();
        MessageBoxes().SetAnswer(Tandrel::HeadlessMessageBackend::kAnswerClosed);
    }

    TandrelKeldar& Window() { return *m_Window; }
    View3D* Scene() { return m_Window->GetView3DWidget()->GetScene(); }
    Tandrel::PatternEditor& Editor() { return *m_Window->GetView2DWidget()->GetScene()->GetPatternEditor(); }
    // The sample skirt in the window's editor and, with cloth, the garment
    // built from it (not simulating).
    Tandrel::SampleGarment& Dress(bool cloth)
    {
        m_Garment = std::make_unique<Tandrel::SampleGarment>(Editor());
        if (cloth) {
            EXPECT_TRUE(m_Garment->MeshPatterns());
            Scene()->RebuildCloth(Editor(), false);
            EXPECT_NE(Tandrel::g_Library.GetClothController(), nullptr);
        }
        return *m_Garment;
    }

    ScriptedDialogs m_Dialogs;
    std::unique_ptr<TandrelKeldar> m_Window;
    std::unique_ptr<Tandrel::SampleGarment> m_Garment;

private:
    static void ClearAreas()
    {
        for (const char* area : {"Graphic Option", "Path", "Language", "preference"}) {
            Tandrel::SettingsArea settings(area);
            settings.clear();
        }
    }

    int m_RunMode = 0;
};

} // namespace TandrelTest
