#include "PatternEditor/Patterns/Pattern.h"

#include "PatternEditor/Seams/SeamLinePair.h"
#include "PatternEditor/Seams/SeamLinePairList.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"

#include <gtest/gtest.h>

using Tandrel::Line;
using Tandrel::Pattern;
using Tandrel::SeamLine;
using Tandrel::SeamLinePair;

namespace {

SeamLine SeamOn(Pattern& pattern, Line* line)
{
    SeamLine seam;
    seam.Setup(&pattern, SeamLine::DefaultColour(), line, line, 0.0f, 1.0f, true);
    return seam;
}

} // namespace

TEST(PatternXml, SeamEndsFollowTheNewOutlineAndPairsPastItsEndAreDropped)
{
    Pattern pattern;
    TandrelTest::BuildOutline(pattern, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    // The import leaves the old four lines as previous lines and builds a
    // triangle of three.
    pattern.GetPreviousLines().Items() = pattern.GetOwnedLines().Items();
    pattern.GetPreviousLines().SetOwns(true);
    pattern.GetOwnedLines().Items().clear();
    pattern.GetLineList().Clear();
    pattern.GetPointList().Clear();
    Pattern replacement;
    TandrelTest::BuildOutline(replacement, {{0, 0}, {10, 0}, {0, 10}}, true);
    const Tandrel::LineList& previous = pattern.GetPreviousLines();
    for (Line* line : replacement.GetLineList())
        pattern.GetLineList().PushBack(line);

    Tandrel::SeamLinePairList pairs(true);
    pairs.PushBack(new SeamLinePair(SeamOn(pattern, previous[0]), SeamOn(pattern, previous[2])));
    pairs.PushBack(new SeamLinePair(SeamOn(pattern, previous[1]), SeamOn(pattern, previous[3])));
    pattern.RelinkSeamEnds(pairs);

    ASSERT_EQ(pairs.Size(), 1u);
    EXPECT_EQ(pairs[0]->GetFirst().GetStartLine(), replacement.GetLineList()[0]);
    EXPECT_EQ(pairs[0]->GetSecond().GetEndLine(), replacement.GetLineList()[2]);
    EXPECT_TRUE(pattern.GetPreviousLines().IsEmpty());
    pattern.GetLineList().Clear();
    pairs.Clear();
}
