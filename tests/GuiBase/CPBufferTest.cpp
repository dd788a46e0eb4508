#include "GuiBase/CPBuffer.h"

#include <gtest/gtest.h>

TEST(CPBuffer, HasNoFormOnThisWindowSystemAndStaysHarmless)
{
    EXPECT_FALSE(CPBuffer::IsAvailable());
    {
        CPBuffer buffer;
        for (int size : {4096, 2048, 1024, 512})
            EXPECT_FALSE(buffer.Init(size, size, true, 0));
        EXPECT_FALSE(buffer.IsInitialized());
        EXPECT_EQ(buffer.GetWidth(), 0);
        EXPECT_EQ(buffer.GetHeight(), 0);
    }
}
