/*
 * Checks the rules a pattern's shapes must meet and the message shown when one is broken. A table
 * of outlines and inner shapes drives the main test, which validates each entry silently and then
 * with messages. Separate tests cover a curve through its own start, a hole without area, the
 * indices named in a message and a list of patterns. Message boxes are recorded in a collector
 * shared between the tests, so it is cleared before a reporting call and again afterwards.
 */
#include "PatternEditor/Patterns/Pattern.h"

#include "PatternEditor/Lines/Line.h"
#include "PatternEditor/Patterns/PatternList.h"
#include "PatternEditor/Patterns/MeshablePattern.h"
#include "PatternEditor/Patterns/PatternMeshFixtures.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>

using Tandrel::Pattern;
using TandrelTest::MeshablePattern;
using TandrelTest::Rectangle;

namespace {

// The one message a reported check showed, empty when it showed none.
QString ShownMessage()
{
    // More than one message fails the test without stopping it, so a check that goes on reporting
    // after its first finding is caught here.
    const auto& messages = TandrelTest::MessageBoxes().Messages();
    EXPECT_LE(messages.size(), 1u);
    return messages.empty() ? QString() : messages.front().text;
}

// The closed and hole flags apply to a real inner shape. With print set, the outline is read as a
// rectangle of which corners 0 and 2 are used.
struct InternalShape {
    std::vector<vec2> outline;
    bool closed;
    bool hole;
    // A print texture on the outline's box instead of an internal shape.
    bool print = false;
};

struct ValidationCase {
    const char* name;
    std::vector<vec2> outline;
    std::vector<InternalShape> shapes;
    const char* message; // null: valid
};

// The short outline line runs from (40, 40) to (40.05, 40) and is 0.05 long. The overlapping holes
// share the square from 15 to 20. A print may hang over the edge, here from x = 30 to 50 across
// the side at 40, but one wholly outside is refused.
const ValidationCase CASES[] = {
    {"valid with hole and inner line", Rectangle(0, 0, 40, 40),
        {{Rectangle(10, 10, 20, 20), true, true}, {{{25, 5}, {25, 35}}, false, false}}, nullptr},
    {"short outline line", {{0, 0}, {40, 0}, {40, 40}, {40.05f, 40}, {0, 40}}, {},
        "Two close succesive points. Please remove or move a point."},
    {"short line on an inner shape", Rectangle(0, 0, 40, 40), {{{{5, 5}, {5, 5.05f}, {5, 30}}, false, false}},
        "Two close succesive points. Please remove or move a point."},
    {"overlapping holes", Rectangle(0, 0, 40, 40),
        {{Rectangle(5, 5, 20, 20), true, true}, {Rectangle(15, 15, 30, 30), true, true}},
        "Hole shapes should not be overlapped"},
    {"separate holes", Rectangle(0, 0, 40, 40),
        {{Rectangle(5, 5, 15, 15), true, true}, {Rectangle(15, 20, 25, 30), true, true}}, nullptr},
    {"hole outside", Rectangle(0, 0, 40, 40), {{Rectangle(50, 5, 60, 15), true, true}},
        "Hole shape should be inside of pattern."},
    {"hole crossing the outline", Rectangle(0, 0, 40, 40), {{Rectangle(30, 5, 50, 15), true, true}},
        "Boundary lines or hole shapes are intersected each other."},
    {"print beside the pattern", Rectangle(0, 0, 40, 40), {{Rectangle(50, 5, 60, 15), true, false, true}},
        "Print texture should be inside of pattern"},
    {"print half outside", Rectangle(0, 0, 40, 40), {{Rectangle(30, 5, 50, 15), true, false, true}}, nullptr},
    {"figure-eight", {{0, 0}, {40, 40}, {40, 0}, {0, 40}}, {},
        "Boundary lines or hole shapes are intersected each other."},
    // The triangulator drops a repeated point and fails on the segments
    // that end at it.
    {"hole touching the outline in a corner", Rectangle(0, 0, 40, 40), {{{{0, 0}, {10, 5}, {5, 10}}, true, true}},
        "Boundary lines or hole shapes are intersected each other."},
    // Shapes from exchange records are checked before anything looks at
    // them: an empty inner shape ended in the fatal check, non-finite or
    // huge points crashed the triangulator.
    {"inner shape without lines", Rectangle(0, 0, 40, 40), {{{}, false, false}},
        "A shape has no lines or points out of range."},
    {"outline point at 1e30", {{0, 0}, {40, 0}, {40, 1e30f}, {0, 40}}, {},
        "A shape has no lines or points out of range."},
    {"infinite outline point", {{0, 0}, {40, 0}, {INFINITY, 40}, {0, 40}}, {},
        "A shape has no lines or points out of range."},
    {"NaN point of a hole", Rectangle(0, 0, 40, 40), {{{{10, 10}, {20, 10}, {NAN, 20}}, true, true}},
        "A shape has no lines or points out of range."},
};

} // namespace

TEST(PatternValidation, RulesAndTheirMessages)
{
    for (const ValidationCase& c : CASES) {
        SCOPED_TRACE(c.name);
        MeshablePattern pattern(c.outline);
        for (const InternalShape& shape : c.shapes) {
            if (!shape.print) {
                pattern.AddShape(shape.outline, shape.closed, shape.hole);
                continue;
            }
            const vec2 low = shape.outline[0];
            const vec2 high = shape.outline[2];
            // The print is given by its width, height, left edge and upper edge: corners (30, 5)
            // and (50, 15) make it 20 by 10 at (30, 15).
            TandrelTest::AddPrint(pattern.Get(),
                new Tandrel::PrintTexture(nullptr, &pattern.Get(), high.x - low.x, high.y - low.y, low.x, high.y));
        }
        // The silent and the reporting run must give the same verdict. The collector is emptied
        // between them, so ShownMessage sees the second run alone.
        EXPECT_EQ(pattern.Get().Validate(false), c.message == nullptr);
        TandrelTest::MessageBoxes().Clear();
        EXPECT_EQ(pattern.Get().Validate(true), c.message == nullptr);
        EXPECT_EQ(ShownMessage(), c.message ? QString::fromLatin1(c.message) : QString());
        TandrelTest::MessageBoxes().Clear();
    }
}

TEST(PatternValidation, CurveThroughItsOwnStartIsACrossingNotACrash)
{
    // One closed spline whose second control point is its start: a sample
    // repeats the start, which the triangulator dropped and then crashed on.
    const std::vector<std::int32_t> kinds = {0, Tandrel::Line::CUBIC_CURVE, Tandrel::Line::CUBIC_CURVE,
        Tandrel::Line::CUBIC_CURVE};
    Pattern pattern({{0, 0}, {40, 0}, {0, 0}, {20, 40}}, kinds, nullptr);
    // Just the first of the four points is a corner, so the outline is one line that closes on
    // itself.
    ASSERT_EQ(pattern.GetLineList().Size(), 1u);
    TandrelTest::MessageBoxes().Clear();
    EXPECT_FALSE(pattern.Validate(true));
    EXPECT_EQ(ShownMessage(), QStringLiteral("Boundary lines or hole shapes are intersected each other."));
    TandrelTest::MessageBoxes().Clear();
}

TEST(PatternValidation, HoleWithoutAreaIsRejectedWithAMessage)
{
    MeshablePattern pattern(Rectangle(0, 0, 40, 40));
    // The points lie on y = 5, so the area is 0. They are 5, 3 and 2 apart, well clear of the 0.05
    // gaps in the close-point cases.
    pattern.AddShape({{30, 5}, {35, 5}, {32, 5}}, true, true);
    TandrelTest::MessageBoxes().Clear();
    // Calls the intersection check directly, so the message comes from it and not from another
    // rule of Validate.
    EXPECT_FALSE(pattern.Get().CheckOutlineIntersections(true));
    EXPECT_EQ(ShownMessage(), QStringLiteral("A hole shape has no area. Please remove it or move its points apart."));
    TandrelTest::MessageBoxes().Clear();
    EXPECT_FALSE(pattern.Get().Validate(false));
}

TEST(PatternValidation, DuplicatedPointsNameThePatternAndThePoints)
{
    Tandrel::Transformer2D editor;
    // Two empty patterns come first in the editor, so the tested one has child index 2, the number
    // expected in the message.
    Pattern before[2];
    editor.AddChild(&before[0]);
    editor.AddChild(&before[1]);
    std::vector<vec2> outline;
    for (int i = 0; i < 8; ++i)
        outline.emplace_back(10.0f * static_cast<float>(i), 0.0f);
    // Points 0 to 7 lie at x = 0 to 70, so this one has index 8 and is 0.05 away from point 7. The
    // message counts from zero.
    outline.emplace_back(70.05f, 0.0f);
    outline.emplace_back(40.0f, 30.0f);
    MeshablePattern pattern(outline);
    editor.AddChild(&pattern.Get());

    TandrelTest::MessageBoxes().Clear();
    EXPECT_TRUE(pattern.Get().FindCloseSuccessivePoints(true));
    EXPECT_EQ(ShownMessage(),
        QStringLiteral("Two successive points are duplicated. Please remove a point. (Pattern: 2, Points: 7 and 8)"));
    TandrelTest::MessageBoxes().Clear();
    // A pattern without points has no close pair and shows nothing.
    EXPECT_FALSE(before[0].FindCloseSuccessivePoints(true));
    EXPECT_TRUE(TandrelTest::MessageBoxes().Messages().empty());
    // The children are local objects, so the editor lets go of them before they are destroyed.
    editor.GetChildren().Clear();
}

TEST(PatternValidation, ListStopsAtTheFirstInvalidPattern)
{
    // An empty list counts as valid.
    EXPECT_TRUE(Tandrel::PatternList().ValidateAll(true));
    MeshablePattern eight({{0, 0}, {40, 40}, {40, 0}, {0, 40}});
    MeshablePattern shortLine({{0, 0}, {40, 0}, {40, 40}, {40.05f, 40}, {0, 40}});
    Tandrel::PatternList list;
    // Both patterns are invalid, for different reasons. The message of the first alone may appear,
    // which shows that the list stops there.
    list.PushBack(&eight.Get());
    list.PushBack(&shortLine.Get());
    TandrelTest::MessageBoxes().Clear();
    EXPECT_FALSE(list.ValidateAll(true));
    EXPECT_EQ(ShownMessage(), QStringLiteral("Boundary lines or hole shapes are intersected each other."));
    TandrelTest::MessageBoxes().Clear();
}
