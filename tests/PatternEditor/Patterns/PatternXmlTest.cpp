#include "PatternEditor/Patterns/Pattern.h"

#include "Ingredient/Scene/Library.h"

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

// A square pattern whose four lines an import has just replaced by the
// three lines of the replacement triangle: the old ones are its previous
// lines.
void ReplaceSquareByTriangle(Pattern& pattern, Pattern& replacement)
{
    TandrelTest::BuildOutline(pattern, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    pattern.GetPreviousLines().Items() = pattern.GetOwnedLines().Items();
    pattern.GetPreviousLines().SetOwns(true);
    pattern.GetOwnedLines().Items().clear();
    pattern.GetLineList().Clear();
    pattern.GetPointList().Clear();
    TandrelTest::BuildOutline(replacement, {{0, 0}, {10, 0}, {0, 10}}, true);
    for (Line* line : replacement.GetLineList())
        pattern.GetLineList().PushBack(line);
}

} // namespace

TEST(PatternXml, SeamEndsFollowTheNewOutlineAndPairsPastItsEndAreDropped)
{
    Pattern pattern;
    Pattern replacement;
    ReplaceSquareByTriangle(pattern, replacement);
    const Tandrel::LineList& previous = pattern.GetPreviousLines();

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

TEST(PatternXml, DroppedPairsOfACountingListAreReleasedAndHoldNoLine)
{
    // The editor's list does not own its pairs: the scene root counts them.
    // A dropped pair used to stay alive, out of every list, pointing at the
    // old lines that are freed right after.
    Pattern pattern;
    Pattern replacement;
    ReplaceSquareByTriangle(pattern, replacement);
    const Tandrel::LineList& previous = pattern.GetPreviousLines();

    Tandrel::SeamLinePairList pairs;
    pairs.Add(new SeamLinePair(SeamOn(pattern, previous[0]), SeamOn(pattern, previous[3])));
    pairs.Add(new SeamLinePair(SeamOn(pattern, previous[1]), SeamOn(pattern, previous[3])));
    SeamLinePair* alone = pairs[0];
    SeamLinePair* shared = pairs[1];
    // Someone else (a cloth) counts the second pair too.
    shared->AddReference();
    const Tandrel::ElementVector<SeamLinePair*>& registered = Tandrel::g_Library.GetSeamLinePairs();
    const std::int32_t sharedId = shared->GetId();
    pattern.RelinkSeamEnds(pairs);

    EXPECT_TRUE(pairs.IsEmpty());
    EXPECT_FALSE(registered.Contains(alone)) << "nobody else held it: deleted";
    ASSERT_TRUE(registered.Contains(shared));
    EXPECT_EQ(shared->GetId(), sharedId);
    EXPECT_EQ(shared->GetReferenceCount(), 1);
    for (const SeamLine* seam : {&shared->GetFirst(), &shared->GetSecond()}) {
        EXPECT_EQ(seam->GetStartLine(), nullptr);
        EXPECT_EQ(seam->GetEndLine(), nullptr);
        EXPECT_EQ(seam->GetShape(), nullptr);
    }
    Tandrel::g_Library.ReleaseSeamLinePair(shared);
    EXPECT_FALSE(registered.Contains(shared));
    pattern.GetLineList().Clear();
}
