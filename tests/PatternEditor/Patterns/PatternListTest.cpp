#include "PatternEditor/Patterns/PatternList.h"

#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"

#include <gtest/gtest.h>

using Tandrel::Pattern;
using Tandrel::PatternList;
using TandrelTest::BuildOutline;
using TandrelTest::SQUARE;
using TandrelTest::UNIT_TRIANGLE;

TEST(PatternList, AddCountsRegistersAndParents)
{
    std::vector<Pattern*> registered;
    PatternList::SetRegisterHook([&registered](Pattern* p) { registered.push_back(p); });
    Tandrel::PatternEditor editor;
    auto* pattern = new Pattern;
    PatternList list;
    list.Add(pattern, &editor);
    EXPECT_EQ(pattern->GetReferenceCount(), 1);
    EXPECT_EQ(pattern->GetParent(), &editor);
    EXPECT_EQ(registered, std::vector<Pattern*>({pattern}));
    EXPECT_EQ(list.FindByGid(0), pattern);
    EXPECT_EQ(list.FindByGid(5), nullptr);
    PatternList::SetRegisterHook({});
    editor.RemoveChild(pattern);
    pattern->ReleaseReference();
    delete pattern;
}

TEST(PatternList, RemoveDeletedPatternsTakesOutWholeDeletions)
{
    Pattern full, triangle, pentagon;
    BuildOutline(full, SQUARE, true);
    BuildOutline(triangle, UNIT_TRIANGLE, true);
    BuildOutline(pentagon, {{0, 0}, {10, 0}, {15, 5}, {10, 10}, {0, 10}}, true);
    for (std::size_t i = 0; i < full.GetPointList().Size(); ++i)
        full.GetPointList()[i]->SetSelected(true);
    for (auto& line : full.GetLineList())
        line->SetSelectedFlag(true);
    triangle.GetPointList()[0]->SetSelected(true);
    triangle.GetPointList()[1]->SetSelected(true);
    pentagon.GetPointList()[0]->SetSelected(true);
    PatternList list;
    for (Pattern* p : {&full, &triangle, &pentagon})
        list.PushBack(p);
    list.RemoveDeletedPatterns();
    ASSERT_EQ(list.Size(), 1u);
    EXPECT_EQ(list[0], &pentagon);
}
