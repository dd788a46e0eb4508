#include "Ingredient/Animation/KeyPose.h"

#include "Common/CNumericLocaleScope.h"
#include "Ingredient/Animation/AnimationTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using Tandrel::KeyPose;

namespace {

std::string Written(const KeyPose& key, int version)
{
    FILE* file = std::tmpfile();
    EXPECT_TRUE(key.WriteText(file, version));
    std::rewind(file);
    char text[512] = {};
    const size_t read = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    return std::string(text, read);
}

} // namespace

TEST(KeyPose, TextFormIsTheTimeAndTheMatrixRowByRowWithADotInEveryLocale)
{
    const TandrelTest::NumericLocale german("de_DE.UTF-8");
    // The record's caller holds the C numeric locale for the whole text.
    const Tandrel::CNumericLocaleScope numbers;
    mat4 m = TandrelTest::Translation(1.5f, 2.0f, 3.0f);
    m[1] = 0.25f;
    const KeyPose key(0.5f, m);
    const std::string text = Written(key, 2);
    EXPECT_EQ(text,
        "0.500000 1.000000 0.000000 0.000000 1.500000 0.250000 1.000000 0.000000 2.000000 0.000000 0.000000 "
        "1.000000 3.000000 0.000000 0.000000 0.000000 1.000000|^^|");
    FILE* file = std::tmpfile();
    std::fputs((text + text.substr(0, 10)).c_str(), file);
    std::rewind(file);
    KeyPose read;
    ASSERT_TRUE(read.ReadText(file, 2));
    EXPECT_EQ(read.m_Time, 0.5f);
    EXPECT_TRUE(TandrelTest::MatricesNear(read.m_Matrix, m, 0.0f));
    // A key cut short leaves the key as it was.
    EXPECT_FALSE(read.ReadText(file, 2));
    EXPECT_EQ(read.m_Time, 0.5f);
    std::fclose(file);
}

TEST(KeyPose, VersionOneEndsWithALineBreak)
{
    const KeyPose key(1.0f, mat4::Identity());
    const std::string text = Written(key, 1);
    EXPECT_EQ(text.back(), '\n');
    FILE* file = std::tmpfile();
    std::fputs((text + text).c_str(), file);
    std::rewind(file);
    KeyPose read;
    EXPECT_TRUE(read.ReadText(file, 1));
    EXPECT_TRUE(read.ReadText(file, 1));
    std::fclose(file);
}
