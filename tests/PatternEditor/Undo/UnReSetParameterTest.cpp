#include "PatternEditor/Undo/UnReSetParameter.h"

#include "Ingredient/Content/Material.h"
#include "Ingredient/Content/Pan.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/EditorFixtures.h"

#include <gtest/gtest.h>

#include <memory>

using Tandrel::g_Library;
using Tandrel::Material;
using Tandrel::Pattern;
using Tandrel::PatternList;
using Tandrel::UnReSetParameter;
using TandrelTest::EditorInHeadlessWindow;
using TandrelTest::Rectangle;

namespace {

using SuKRecord = UnReSetParameter<Pattern, float>;

std::unique_ptr<SuKRecord> SetSuK(const std::vector<Pattern*>& targets, float value)
{
    std::vector<float> old;
    for (Pattern* pattern : targets)
        old.push_back(pattern->GetSuK());
    for (Pattern* pattern : targets)
        pattern->OnSuKChanged(value);
    return std::make_unique<SuKRecord>(targets, old, &Pattern::GetSuK, &Pattern::OnSuKChanged);
}

struct ThreePatterns : EditorInHeadlessWindow {
    ThreePatterns()
    {
        for (int i = 0; i < 3; ++i) {
            const float x = 300.0f * static_cast<float>(i);
            m_Targets.push_back(&AddPattern(Rectangle({x, 0}, {x + 200, 200})));
            m_Targets.back()->OnSuKChanged(1e5f * static_cast<float>(i + 1));
        }
    }
    std::vector<Pattern*> m_Targets;
};

} // namespace

TEST(UnReSetParameter, EachTargetGetsItsOwnValueBack)
{
    ThreePatterns window;
    auto record = SetSuK(window.m_Targets, 5e4f);
    EXPECT_TRUE(record->NeedsSceneTreeRefresh());
    record->Undo(&window.m_Editor);
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(window.m_Targets[i]->GetSuK(), 1e5f * static_cast<float>(i + 1)) << i;
    record->Redo(&window.m_Editor);
    for (Pattern* pattern : window.m_Targets)
        EXPECT_FLOAT_EQ(pattern->GetSuK(), 5e4f);
    // Ten more alternations end where they started.
    for (int k = 0; k < 10; ++k)
        record->Undo(&window.m_Editor);
    for (Pattern* pattern : window.m_Targets)
        EXPECT_FLOAT_EQ(pattern->GetSuK(), 5e4f);
}

TEST(UnReSetParameter, ATargetListedTwiceEndsWithTheLaterStoredValue)
{
    ThreePatterns window;
    Pattern& p = *window.m_Targets[0];
    SuKRecord record({&p, &p}, {7.0f, 9.0f}, &Pattern::GetSuK, &Pattern::OnSuKChanged);
    p.OnSuKChanged(3.0f);
    record.Undo(&window.m_Editor);
    EXPECT_FLOAT_EQ(p.GetSuK(), 9.0f);
    EXPECT_EQ(record.GetValues(), std::vector<float>({3.0f, 3.0f}));
}

TEST(UnReSetParameter, UndoAndRedoRefreshTheTreeAndNeverRemesh)
{
    ThreePatterns window;
    Tandrel::PatternEditor& editor = window.m_Editor;
    editor.ClearChangeFlags();
    editor.SetAutoSync(true);
    editor.PushUndo(SetSuK(window.m_Targets, 5e4f).release());
    editor.PushUndo(new SuKRecord({}, {}, &Pattern::GetSuK, &Pattern::OnSuKChanged));
    window.m_Frame.ClearCalls();
    editor.Undo();
    editor.Undo();
    editor.Redo();
    EXPECT_EQ(window.m_Frame.CallsOf(QStringLiteral("RefreshSceneTree")).size(), 3u);
    EXPECT_TRUE(editor.IsAutoSync());
    EXPECT_EQ(g_Library.GetClothController(), nullptr);
    for (Pattern* pattern : window.m_Targets)
        EXPECT_EQ(pattern->GetEditState(), 0);
    EXPECT_EQ(editor.GetUndoRecord(0)->MarkUpdateLevel(), 0);
}

TEST(UnReSetParameter, APatternListRecordKeepsThePatternsItWasMadeFor)
{
    ThreePatterns window;
    PatternList working(false);
    working.PushBack(window.m_Targets[0]);
    working.PushBack(window.m_Targets[1]);
    const float before = Tandrel::AverageArrangementPositionX(working);
    PatternList::ShiftArrangementPositionX(working, before + 0.25f);
    UnReSetParameter<PatternList, float> record(
        {&working}, {before}, &Tandrel::AverageArrangementPositionX, &PatternList::ShiftArrangementPositionX);
    // The window's working list moves on to another selection.
    working.Clear();
    working.PushBack(window.m_Targets[2]);
    const float third = window.m_Targets[2]->GetArrangement().GetPositionX();
    record.Undo(&window.m_Editor);
    EXPECT_NEAR(
        window.m_Targets[0]->GetArrangement().GetPositionX() + window.m_Targets[1]->GetArrangement().GetPositionX(),
        2.0f * before, 1e-4f);
    EXPECT_FLOAT_EQ(window.m_Targets[2]->GetArrangement().GetPositionX(), third);
}

TEST(UnReSetParameter, ATargetTheSceneRootCountsStaysAliveWithTheRecord)
{
    auto* material = new Material();
    g_Library.AddMaterial(material);
    const int id = material->GetId();
    material->SetShininess(10.0f);
    {
        UnReSetParameter<Material, float> record({material}, {20.0f}, &Material::GetShininess, &Material::SetShininess);
        EXPECT_EQ(material->GetReferenceCount(), 1);
        // The material is dropped as unreferenced elsewhere meanwhile.
        g_Library.GetMaterials().DeleteUnreferenced();
        ASSERT_EQ(Tandrel::Element::FindElement(id), material);
        record.Undo(nullptr);
        EXPECT_FLOAT_EQ(material->GetShininess(), 20.0f);
    }
    EXPECT_EQ(material->GetReferenceCount(), 0);
    g_Library.GetMaterials().DeleteUnreferenced();
    EXPECT_EQ(Tandrel::Element::FindElement(id), nullptr);
}

TEST(UnReSetParameter, ADeletedBoardIsPassedOverAndTheOthersStillSwap)
{
    auto* kept = new Tandrel::Pan();
    auto* deleted = new Tandrel::Pan();
    g_Library.AddPan(kept);
    g_Library.AddPan(deleted);
    kept->SetHeight(10.0f);
    deleted->SetHeight(20.0f);
    UnReSetParameter<Tandrel::Pan, float> record(
        {kept, deleted}, {1.0f, 2.0f}, &Tandrel::Pan::GetHeight, &Tandrel::Pan::SetHeight);
    // The board tree's delete frees the board the record names.
    g_Library.RemovePans({deleted});
    ASSERT_EQ(g_Library.GetPans().Size(), 1u);
    record.Undo(nullptr);
    EXPECT_FLOAT_EQ(kept->GetHeight(), 1.0f);
    record.Redo(nullptr);
    EXPECT_FLOAT_EQ(kept->GetHeight(), 10.0f);
    g_Library.RemovePans({kept});
}
