#include "PatternEditor/Undo/UnReFunction.h"

#include "PatternEditor/Shapes/Shape2D.h"
#include "PatternEditor/Undo/UndoRecordFixtures.h"

#include <gtest/gtest.h>

using Tandrel::Shape2D;
using Tandrel::UnReFunction;
using TandrelTest::MarkingRecord;

TEST(UnReFunction, PlainRecordDoesNothingAtLevelZero)
{
    UnReFunction record;
    record.Undo(nullptr);
    record.Redo(nullptr);
    EXPECT_EQ(record.GetUpdateLevel(), 0);
    EXPECT_EQ(record.MarkUpdateLevel(), 0);
    EXPECT_FALSE(record.NeedsSceneTreeRefresh());
}

TEST(UnReFunction, MarkShapeKeepsTheHigherPendingLevel)
{
    struct Case {
        int pending;
        int level;
        int expected;
    };
    const Case cases[]
        = {{0, 0, 0}, {0, 1, 1}, {3, 1, 3}, {3, 2, 3}, {2, 3, 3}, {1, 2, 2}, {0, 4, 4}, {3, 4, 4}, {4, 4, 4}};
    for (const Case& c : cases) {
        Shape2D shape;
        shape.SetEditState(c.pending);
        UnReFunction::MarkShape(&shape, c.level);
        EXPECT_EQ(shape.GetEditState(), c.expected) << c.pending << " marked with " << c.level;
    }
    UnReFunction::MarkShape(nullptr, 4);
}

TEST(UnReFunction, MarkingTwiceEqualsMarkingOnce)
{
    Shape2D shape;
    shape.SetEditState(3);
    MarkingRecord record(1, &shape);
    EXPECT_EQ(record.MarkUpdateLevel(), 1);
    EXPECT_EQ(shape.GetEditState(), 3);
    EXPECT_EQ(record.MarkUpdateLevel(), 1);
    EXPECT_EQ(shape.GetEditState(), 3);
}
